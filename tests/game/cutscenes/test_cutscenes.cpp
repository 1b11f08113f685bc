// The cutscene scene: the level check, the objectives, the sequence with its music, level 10's skip,
// level 8's light, a skip that loads once, and the cars that set off a second after OK.
#include "CutSceneScene.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "game/support/FrontEnds.h"

#include "engine/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Two entries for the wanted level surround one for the next, so a filter that ignores the level
// or stops at the first match shows up. For level 3 the entries are 3, 4, 3: two rows are
// expected, Guide/Belt and Guide/Stop, and the text of the last match, "Stop at the line".
std::shared_ptr<SpawnerObjects> Catalogue(int level) {
    auto c = std::make_shared<SpawnerObjects>();
    c->objTemplate = cutscenescene::kRowTemplate;
    c->objectiveDetails = {{level, "Drive to the end", {"Guide/Belt"}, {"Fasten the belt"}},
                           {level + 1, "Another level", {"Guide/Other"}, {"Other"}},
                           {level, "Stop at the line", {"Guide/Stop"}, {"Stop here"}}};
    return c;
}

// Holds the set-up apart from any gtest base class, so that the plain fixture and the
// parameterised one can both inherit it next to their own gtest base.
class CutSceneHarness : public testsupport::SceneHarness {
public:
    // The registered sequence template holds a pointer to this object's sequencesBuilt. The
    // destructor body runs before the members go, so the templates are dropped while that pointer
    // is still valid.
    ~CutSceneHarness() { engine::Assets::Clear(); }

    // The cutscene scene at build index 2, past its first frame, for `level` with these levels open.
    void Open(int level, std::vector<int> unlocked, float seconds = 3, bool musicOn = true,
              bool withSequence = true) {
        // Save data, level number and templates all have to be in place before the scene loads
        // below, since the level check and the building of the sequence are over by the time Open
        // returns.
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Mode1_UnlockedLevel = std::move(unlocked);
        SaveData::Instance->GameVolume = musicOn ? 1.0f : 0.0f;
        SaveData::Instance->isMusicOn = musicOn;
        GlobalManager::Instance().careerlevelNumber = level;
        cutscenescene::RegisterRowTemplate();
        if (withSequence) cutscenescene::RegisterSequence(level, seconds, &sequencesBuilt);
        Build([&](engine::World& w) { BuildSoundManager(w); });
        // A known track is playing before the scene opens, so a test can tell "music left alone"
        // (menu) from "music changed" (a drive clip) and from silence.
        sound->PlayMusic(menuTrack);

        auto catalogue = Catalogue(level);
        // The order of registration gives the build indices: LevelMenu 0, Garage 1, CutScenes 2,
        // CareerMode 3. A scene added in front of CutScenes would make the load by index below
        // open the wrong one.
        world().RegisterScene("LevelMenu", [](engine::World&) {});
        world().RegisterScene("Garage", [](engine::World&) {});
        world().RegisterScene("CutScenes",
                              [catalogue](engine::World& w) { cutscenescene::Build(w, catalogue); });
        // An otherwise empty scene that counts its loads, so a second load is noticed even though
        // the active scene's name would stay the same.
        world().RegisterScene("CareerMode", [this](engine::World&) { ++drivingLoads; });
        world().LoadSceneImmediate(2);
        Frames(1);
    }

    std::string scene() { return world().ActiveScene().name; }
    CutSceneController& controller() { return *CutSceneController::ins; }
    // Dereferences the controller's clone, so it may be called only while the cutscene scene is
    // open and a sequence was registered for its level.
    CutScene& sequence() { return *controller().cloneCutScene; }
    // An empty string stands for a source that is not playing, which lets one comparison cover
    // both the track and silence.
    std::string MusicPlaying() {
        const engine::AudioSource& music = *sound->MusicSource;
        return music.isPlaying() ? gametest::ClipOf(music) : "";
    }

    SoundManager* sound = nullptr;
    std::shared_ptr<engine::AudioClip> menuTrack = std::make_shared<engine::AudioClip>("menu", 300);
    int sequencesBuilt = 0;
    int drivingLoads = 0;

private:
    void BuildSoundManager(engine::World& w) {
        auto holder = std::make_shared<SoundHolder>();
        // Eight clips, drive0 to drive7, make it unlikely that a shuffle hands back the same
        // order: an even shuffle would do so once in 40320 times.
        for (int i = 0; i < 8; ++i)
            holder->musicClip.gamePlayClip.push_back(gametest::Clip("drive" + std::to_string(i), 300));
        sound = gametest::AddSoundManager(w, holder);
    }
};

class CutSceneTest : public ::testing::Test, public CutSceneHarness {};

struct GateCase {
    std::vector<int> unlocked;
    int level;
    bool passes;
};

class LevelGateTest : public ::testing::TestWithParam<GateCase>, public CutSceneHarness {};

} // namespace

TEST_P(LevelGateTest, OnlyUnlockedLevelsGetTheirSequence) {
    const GateCase& c = GetParam();
    Open(c.level, c.unlocked);
    EXPECT_EQ(scene(), c.passes ? "CutScenes" : "LevelMenu");
    // The count shows that a refused level does not even instantiate its sequence, which the scene
    // name alone would not tell.
    EXPECT_EQ(sequencesBuilt, c.passes ? 1 : 0);
}

// Being in the list is not enough: 5 is in {0, 5, 4} and is still refused. Each list in these
// tests that lets its level in is either empty, for level 0, or ends with that level.
INSTANTIATE_TEST_SUITE_P(CutScenes, LevelGateTest,
                         ::testing::Values(GateCase{{}, 0, true}, GateCase{{}, 1, false},
                                           GateCase{{0, 1, 2}, 2, true}, GateCase{{0, 1, 2}, 3, false},
                                           GateCase{{0, 5, 4}, 5, false}));

// Follows the whole path: objectives, OK, timeline and music, loading screen, driving scene. The
// checks between the steps pin their order, not just the end state.
TEST_F(CutSceneTest, ObjectivesShowUntilOkThenTheSequencePlaysAndTheDrivingSceneLoads) {
    Open(3, {0, 1, 2, 3}, 3.0f);
    EXPECT_TRUE(Get("Canvas/objtivePanel")->activeSelf());
    EXPECT_EQ(controller().objtiveTxt->text, "Stop at the line") << "the last entry's text";
    engine::Entity* rows = Get("Canvas/objtivePanel/Content/Rows");
    ASSERT_EQ(rows->ChildCount(), 2);
    EXPECT_EQ(rows->GetChild(0)->GetComponent<engine::Image>()->sprite, "Guide/Belt");
    EXPECT_EQ(rows->GetChild(1)->Find("Frame/Text")->GetComponent<engine::Text>()->text, "Stop here");
    EXPECT_FALSE(sequence().TimeLineData->activeSelf());
    EXPECT_EQ(MusicPlaying(), "menu") << "nothing changes before OK";

    // Five seconds is longer than the 3 s sequence, so a timer that started with the scene instead
    // of with OK would already have left it.
    Tick(5);
    EXPECT_EQ(scene(), "CutScenes") << "the objectives wait for OK";
    // Taken by value on purpose: the click reorders the holder's own list, and a reference would
    // change along with it and compare equal.
    auto order = sound->soundHolder->musicClip.gamePlayClip;
    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_FALSE(Get("Canvas/objtivePanel")->activeSelf());
    EXPECT_TRUE(sequence().TimeLineData->activeSelf());
    const auto& shuffled = sound->soundHolder->musicClip.gamePlayClip;
    EXPECT_NE(shuffled, order) << "a new driving order";
    EXPECT_EQ(MusicPlaying(), shuffled.front()->name);

    // Stops 0.05 s short of the end, where the loading screen must still be hidden. The few frames
    // after it cross the 3 s mark but leave the background load unfinished, which is the one
    // moment when the loading screen is up, the timeline is off and the old scene is still active.
    Tick(2.95);
    ASSERT_EQ(scene(), "CutScenes");
    EXPECT_FALSE(Get("/loadingScreen")->activeSelf());
    Frames(4); // past the 3 s
    ASSERT_EQ(scene(), "CutScenes") << "the background load takes a few frames";
    EXPECT_TRUE(Get("/loadingScreen")->activeSelf());
    EXPECT_FALSE(sequence().TimeLineData->activeSelf());
    Tick(0.1);
    EXPECT_EQ(scene(), "CareerMode");
    EXPECT_EQ(drivingLoads, 1);
}

TEST_F(CutSceneTest, WithMusicOffTheSequenceRunsSilent) {
    Open(3, {0, 1, 2, 3}, 1.0f, /*musicOn=*/false);
    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_EQ(MusicPlaying(), "");
    // The 1 s sequence plus 0.3 s for the background load; the length of the sequence does not
    // depend on the music.
    Tick(1.3);
    EXPECT_EQ(scene(), "CareerMode");
}

// The sequence is registered with 3 s, yet the driving scene is reached 0.2 s after OK, so its
// time is skipped and not merely hidden behind the loading screen.
TEST_F(CutSceneTest, LevelTenGoesFromOkStraightToLoading) {
    Open(10, {0, 10}, 3.0f);
    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_TRUE(Get("/loadingScreen")->activeSelf());
    EXPECT_FALSE(sequence().TimeLineData->activeSelf());
    EXPECT_EQ(MusicPlaying(), "menu") << "no music change";
    Tick(0.2);
    EXPECT_EQ(scene(), "CareerMode");
}

TEST_F(CutSceneTest, LevelEightPlaysInTheDark) {
    Open(8, {0, 8});
    // Checked before the click as well, so that black ambient light already present could not pass
    // for the effect of OK.
    EXPECT_NE(engine::RenderSettings::ambientLight, engine::Color::Black());
    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Color::Black());
}

// Three things could end this sequence: the two calls at 0.2 s and its own timer at 0.5 s. The
// tick of 1 s afterwards runs well past the timer, so a load from any of the three beyond the
// first would raise drivingLoads to 2.
TEST_F(CutSceneTest, ASkipEndsTheSequenceOnce) {
    Open(3, {0, 1, 2, 3}, 0.5f);
    Click("Canvas/objtivePanel/objtiveBtn");
    Tick(0.2);
    sequence().CutSceneEnd();
    sequence().CutSceneEnd();
    EXPECT_TRUE(Get("/loadingScreen")->activeSelf());
    EXPECT_FALSE(sequence().TimeLineData->activeSelf());
    Tick(1.0);
    EXPECT_EQ(scene(), "CareerMode");
    EXPECT_EQ(drivingLoads, 1);
}

TEST_F(CutSceneTest, CarsSetOffOneSecondAfterOk) {
    // With 5 s the sequence is still running at the last check, about 1.6 s after OK, so the mover
    // pointer stays valid throughout.
    Open(3, {0, 1, 2, 3}, 5.0f);
    // Waiting longer than the delay before OK shows that the second is counted from OK and not
    // from the moment the sequence was instantiated.
    Tick(2);
    Click("Canvas/objtivePanel/objtiveBtn");
    auto* mover = Get("CutScene/TimeLine/Car")->GetComponent<spline::SplineMover>();
    // The checks at 0.9 s and 1.1 s bracket the one-second delay from both sides. The half second
    // after that lets the mover gain distance, so being enabled also means driving.
    Tick(0.9);
    EXPECT_FALSE(mover->enabled());
    Tick(0.2);
    EXPECT_TRUE(mover->enabled());
    Tick(0.5);
    EXPECT_GT(mover->distance, 0);
}

// Without a template there is no clone, so sequence() must not be used here. The missing asset is
// logged, the objectives still show, and OK goes directly to the loading screen instead of leaving
// the player stuck.
TEST_F(CutSceneTest, ALevelWithoutASequenceStillReachesTheDrivingScene) {
    Open(4, {0, 4}, 3.0f, true, /*withSequence=*/false);
    EXPECT_TRUE(Logged("no template registered at 'CutScenes/4'"));
    EXPECT_TRUE(Get("Canvas/objtivePanel")->activeSelf());
    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_TRUE(Get("/loadingScreen")->activeSelf());
    Tick(0.2);
    EXPECT_EQ(scene(), "CareerMode");
}
