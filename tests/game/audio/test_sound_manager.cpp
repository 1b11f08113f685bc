// The sound front end: its operations, the music rules per scene and event, volumes, persistence.
#include "audio/MusicMenu.h"
#include "audio/SoundHolder.h"
#include "audio/SoundManager.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "game/support/FrontEnds.h"

#include "engine/Assets.h"
#include "engine/Random.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using engine::AudioClip;
using engine::AudioSource;
using Kind = SoundManager::LevelKind;

namespace {

// The default of 100 s is far longer than a test ticks, so a track that is found silent was
// stopped and did not simply run out.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, float length = 100) {
    return std::make_shared<AudioClip>(name, length);
}

// A holder with eight tracks a list.
std::shared_ptr<SoundHolder> MakeHolder() {
    auto h = std::make_shared<SoundHolder>();
    // The numbered names make the order visible. An even shuffle of eight tracks leaves them all
    // in place once in 40320 times, so the tests can take a changed order as the sign of a
    // shuffle.
    for (int i = 0; i < 8; ++i) {
        h->musicClip.mainMenuClip.push_back(MakeClip("menu" + std::to_string(i)));
        h->musicClip.gamePlayClip.push_back(MakeClip("drive" + std::to_string(i)));
    }
    h->sfxSounds.buttonClick = MakeClip("click", 0.2f);
    h->sfxSounds.gameVictory = MakeClip("victory", 3);
    h->sfxSounds.bonusSound = MakeClip("bonus", 1);
    return h;
}

// The manager and the fixture share one holder, and the manager's rules shuffle its lists in
// place. That is how a test sees a shuffle: it compares the holder's order before and after the
// call.
class SoundManagerTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SaveData::Instance = std::make_unique<SaveData>();
        holder = MakeHolder();
        Build([&](engine::World& w) { sm = gametest::AddSoundManager(w, holder); });
    }

    // Sets the switch and the stored volume together, so a rule finds the same answer whichever of
    // the two it reads.
    void SetMusic(bool on) {
        SaveData::Instance->isMusicOn = on;
        SaveData::Instance->GameVolume = on ? 1.0f : 0.0f;
    }
    // Copies the names out, so a snapshot keeps its order when the list is shuffled afterwards.
    std::vector<std::string> Names(const SoundManager::ClipList& list) {
        std::vector<std::string> out;
        for (auto& c : list)
            out.push_back(c->name);
        return out;
    }
    AudioSource& music() { return *sm->MusicSource; }
    AudioSource& effects() { return *sm->effects_Source; }
    AudioSource& button() { return *sm->buttonSource; }

    std::shared_ptr<SoundHolder> holder;
    SoundManager* sm = nullptr;
};

// What the music source should be doing after a rule ran.
enum class Music { Silent, MenuFront, DriveFront, PriorGoesOn };
// Both kinds put the victory clip on the effects source at once. With Delayed its time stays at 0
// until 0.2 s are over; with AtOnce it has moved on by the next frame.
enum class Victory { None, Delayed, AtOnce };

// One row of the table: the state set up before the rule, the call itself, and what must be true
// one frame later.
struct MusicRule {
    const char* name;
    bool musicOn;
    bool priorPlaying; // a track other than the lists' plays before the rule
    bool fromLevelSel; // GlobalManager.isComingFromLevelSel
    std::function<void(SoundManager&)> rule;
    Music music;
    bool menuShuffled;
    bool driveShuffled;
    bool effectsStopped; // the click and effect that were playing have stopped
    bool loopOff;        // the button source's loop is off afterwards
    // Rows without a victory clip leave this out and get None, which also turns on the check of
    // the effects source against effectsStopped.
    Victory victory = Victory::None;
};

// The rows run one after another on the same manager and holder, so what one row leaves behind is
// there for the next. The loop therefore resets the sources for each row and judges the lists by
// their change, not by a fixed order.
TEST_F(SoundManagerTest, MusicRulesBySceneAndEvent) {
    // Two patterns run through the table. MainMenuStartMusic shuffles the menu list unless the
    // player comes from level selection, even when music is off and nothing plays. The career
    // rules fall silent with music off, while the parking ones start a track regardless.
    const MusicRule rules[] = {
        {"main menu, first start", true, false, false, [](SoundManager& s) { s.MainMenuStartMusic(); },
         Music::MenuFront, true, false, true, false},
        {"main menu, back from level selection, track playing", true, true, true,
         [](SoundManager& s) { s.MainMenuStartMusic(); }, Music::PriorGoesOn, false, false, true, false},
        {"main menu, back after a level (music was stopped)", true, false, true,
         [](SoundManager& s) { s.MainMenuStartMusic(); }, Music::MenuFront, false, false, true, false},
        {"main menu, music off", false, true, false, [](SoundManager& s) { s.MainMenuStartMusic(); },
         Music::Silent, true, false, true, false},
        {"career set-up", true, true, false, [](SoundManager& s) { s.CareerSetupMusic(); },
         Music::PriorGoesOn, false, true, false, false},
        {"career start, music on", true, true, false, [](SoundManager& s) { s.CareerStartMusic(); },
         Music::DriveFront, false, false, false, false},
        {"career start, music off", false, true, false, [](SoundManager& s) { s.CareerStartMusic(); },
         Music::Silent, false, false, false, false},
        {"parking start, music off: always plays", false, true, false,
         [](SoundManager& s) { s.ParkingStartMusic(); }, Music::DriveFront, false, true, false, false},
        {"career pause, music on", true, true, false, [](SoundManager& s) { s.PauseMusic(Kind::Career); },
         Music::MenuFront, false, false, true, true},
        {"career pause, music off", false, true, false, [](SoundManager& s) { s.PauseMusic(Kind::Career); },
         Music::Silent, false, false, true, true},
        {"parking pause, music off: always plays", false, true, false,
         [](SoundManager& s) { s.PauseMusic(Kind::Parking); }, Music::MenuFront, false, false, true, true},
        {"career resume, music on", true, true, false, [](SoundManager& s) { s.ResumeMusic(Kind::Career); },
         Music::DriveFront, false, false, false, false},
        {"career resume, music off", false, false, false,
         [](SoundManager& s) { s.ResumeMusic(Kind::Career); }, Music::Silent, false, false, false, false},
        {"parking resume, music off: always plays", false, true, false,
         [](SoundManager& s) { s.ResumeMusic(Kind::Parking); }, Music::DriveFront, false, false, false,
         false},
        {"career completed", true, true, false, [](SoundManager& s) { s.LevelCompletedMusic(Kind::Career); },
         Music::Silent, false, false, true, true, Victory::Delayed},
        {"parking completed", true, true, false,
         [](SoundManager& s) { s.LevelCompletedMusic(Kind::Parking); }, Music::Silent, false, false, false,
         true, Victory::AtOnce},
        {"reward-multiplier panel, music off: always plays", false, true, false,
         [](SoundManager& s) { s.RewardMultiplierMusic(); }, Music::MenuFront, false, false, false, false},
        {"menu music toggle on", true, true, false, [](SoundManager& s) { s.MainMenuMusicToggle(true); },
         Music::MenuFront, false, false, false, false},
        {"menu music toggle off", false, true, false, [](SoundManager& s) { s.MainMenuMusicToggle(false); },
         Music::Silent, false, false, false, false},
    };
    // This clip is in neither list, so it cannot be mistaken for the front track that a rule
    // should have started.
    auto prior = MakeClip("prior");
    auto click = MakeClip("long click");
    auto effect = MakeClip("long effect");
    for (const MusicRule& r : rules) {
        SCOPED_TRACE(r.name);
        SetMusic(r.musicOn);
        GlobalManager::Instance().isComingFromLevelSel = r.fromLevelSel;
        // Ends whatever the previous row left playing; without it a row with priorPlaying false
        // would not start from silence.
        music().Stop();
        if (r.priorPlaying) {
            music().clip = prior;
            music().Play();
        }
        button().clip = click;
        // Looping is switched on here so that a rule which clears it can be told from one that
        // leaves it alone.
        button().loop = true;
        button().Play();
        effects().clip = effect;
        effects().Play();
        // Brings the prior track to half a second. After the rule and one more frame, a track that
        // went on reads above 0.5 and one that was restarted reads below 0.1.
        Tick(0.5);
        // Taken afresh for each row, as earlier rows may already have changed the order.
        const auto menuBefore = Names(holder->musicClip.mainMenuClip);
        const auto driveBefore = Names(holder->musicClip.gamePlayClip);
        const int playsBefore = music().playCount();

        r.rule(*sm);
        Frames(1);

        EXPECT_EQ(Names(holder->musicClip.mainMenuClip) != menuBefore, r.menuShuffled);
        EXPECT_EQ(Names(holder->musicClip.gamePlayClip) != driveBefore, r.driveShuffled);
        switch (r.music) {
        case Music::Silent:
            EXPECT_FALSE(music().isPlaying());
            break;
        case Music::MenuFront:
            EXPECT_TRUE(music().isPlaying());
            // The front is read after the rule has run, so where the rule shuffles, the track must
            // come from the new order and not from the old one.
            EXPECT_EQ(music().clip, holder->musicClip.mainMenuClip.front());
            EXPECT_LT(music().time(), 0.1f) << "started from its beginning";
            break;
        case Music::DriveFront:
            EXPECT_TRUE(music().isPlaying());
            EXPECT_EQ(music().clip, holder->musicClip.gamePlayClip.front());
            EXPECT_LT(music().time(), 0.1f);
            break;
        case Music::PriorGoesOn:
            EXPECT_TRUE(music().isPlaying());
            EXPECT_EQ(music().clip, prior);
            // The play count also shows a second Play() on the same clip, which comparing clips
            // would miss.
            EXPECT_EQ(music().playCount(), playsBefore) << "not restarted";
            EXPECT_GT(music().time(), 0.5f);
            break;
        }
        EXPECT_EQ(!button().isPlaying(), r.effectsStopped);
        // A victory row has the effects source playing again, so isPlaying no longer tells whether
        // the old effect stopped; the clip is checked below instead.
        if (r.victory == Victory::None) {
            EXPECT_EQ(!effects().isPlaying(), r.effectsStopped);
        }
        EXPECT_EQ(!button().loop, r.loopOff);
        if (r.victory != Victory::None) {
            EXPECT_EQ(effects().clip, holder->sfxSounds.gameVictory);
            EXPECT_TRUE(effects().isPlaying());
            if (r.victory == Victory::Delayed) {
                EXPECT_EQ(effects().time(), 0.0f) << "still waiting out its 0.2 s";
                // Added to the frame already run, 0.25 s carries the source past its 0.2 s delay,
                // so its time must then have moved.
                Tick(0.25);
            }
            EXPECT_GT(effects().time(), 0.0f);
        }
    }
}

TEST_F(SoundManagerTest, EffectsSourcePlaysOneClipAtATime) {
    auto first = MakeClip("first", 5);
    auto second = MakeClip("second", 5);
    sm->PlaySFX(first);
    Tick(0.1);
    sm->PlaySFX(second);
    EXPECT_EQ(effects().clip, second);
    // No tick lies between the call and this check, so the time must be exactly 0.
    EXPECT_EQ(effects().time(), 0.0f) << "the first stopped at once, the second starts over";

    // A delayed clip right after PlaySFX: only the delayed one is heard.
    sm->PlaySFX(first);
    sm->PlaySoundSFXWithDelay(second, 0.2f);
    EXPECT_EQ(effects().clip, second);
    Tick(0.1);
    // Had the first clip still been running, its time would be about 0.1 here. Another 0.2 s makes
    // 0.3 in all, past the delay, and the second clip is then under way.
    EXPECT_EQ(effects().time(), 0.0f);
    Tick(0.2);
    EXPECT_EQ(effects().clip, second);
    EXPECT_GT(effects().time(), 0.0f);
}

TEST_F(SoundManagerTest, StopAllSfxLeavesTheMusicAndPlayMusicRestartsTheSameClip) {
    sm->PlayMusic(holder->musicClip.mainMenuClip[0]);
    sm->PlayButtonSFX(holder->sfxSounds.buttonClick);
    sm->PlaySFX(holder->sfxSounds.bonusSound);
    // The click lasts 0.2 s, so after 0.1 s it is still sounding and only StopAllSFX can account
    // for its silence.
    Tick(0.1);
    sm->StopAllSFX();
    EXPECT_FALSE(button().isPlaying());
    EXPECT_FALSE(effects().isPlaying());
    EXPECT_TRUE(music().isPlaying());

    Tick(1);
    ASSERT_GT(music().time(), 1.0f);
    // The track stands at about 1.1 s, so a time of 0 shows that the same clip is started over and
    // not left to play on.
    sm->PlayMusic(holder->musicClip.mainMenuClip[0]);
    EXPECT_EQ(music().time(), 0.0f);
    sm->StopMusic();
    EXPECT_FALSE(music().isPlaying());
}

// A rule that finds no track must leave the source without a clip instead of reading the front of
// an empty list.
TEST_F(SoundManagerTest, EmptyMusicListLeavesTheMusicSourceSilent) {
    holder->musicClip.mainMenuClip.clear();
    holder->musicClip.gamePlayClip.clear();
    EXPECT_EQ(sm->CurrentMenuTrack(), nullptr);
    sm->MainMenuStartMusic();
    // The parking rules play even with music off, so silence after them can come only from the
    // empty lists.
    sm->ParkingStartMusic();
    sm->PauseMusic(Kind::Parking);
    EXPECT_EQ(music().clip, nullptr);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(SoundManagerTest, RandomSoundEffectDrawsAClipAndAPitchThatStays) {
    SoundManager::ClipList clips = {MakeClip("a", 1), MakeClip("b", 1), MakeClip("c", 1)};
    std::set<std::string> drawn;
    // With three clips drawn evenly, the chance that 60 draws miss one of them is below one in a
    // billion, so the check for all three names does not depend on a seed.
    for (int i = 0; i < 60; ++i) {
        sm->RandomSoundEffect(clips);
        EXPECT_GE(button().pitch, 0.95f);
        EXPECT_LE(button().pitch, 1.05f);
        EXPECT_TRUE(button().isPlaying());
        drawn.insert(button().clip->name);
    }
    EXPECT_EQ(drawn.size(), 3u);
    const float pitch = button().pitch;
    sm->PlayButtonSFX(holder->sfxSounds.buttonClick);
    // PlayButtonSFX does not set the pitch back, so an ordinary click sounds at whatever pitch the
    // last random effect drew.
    EXPECT_EQ(button().pitch, pitch);
}

TEST_F(SoundManagerTest, ShuffleIsARepeatablePermutation) {
    auto run = [&] {
        engine::Random::InitState(7);
        // Shuffles a copy, so both runs start from the same order and the holder's list stays as
        // the reference for the checks below.
        auto list = holder->musicClip.gamePlayClip;
        SoundManager::ShuffleList(list);
        return Names(list);
    };
    auto once = run();
    // Seeding must also restart the stream the shuffle draws from, or the second run would go on
    // where the first ended and give another order.
    EXPECT_EQ(once, run());
    auto sorted = once;
    std::sort(sorted.begin(), sorted.end());
    // Works without sorting the right-hand side, because drive0 to drive7 are already in
    // alphabetical order and have not been shuffled here. Equality means that no track was lost or
    // doubled.
    EXPECT_EQ(sorted, Names(holder->musicClip.gamePlayClip));
    EXPECT_NE(once, Names(holder->musicClip.gamePlayClip));
}

// The music's order and a click's pitch come from a stream of their own: a list of another length or
// more clicks leave the game's draws (the wheel's prizes, the quiz's order) as the seed gives them.
TEST_F(SoundManagerTest, ShufflesAndClickPitchesLeaveTheGamesDrawsAlone) {
    // Seeds, shuffles a list of the given length, plays the given number of random clicks, then
    // returns the next eight draws of the game.
    auto gameDrawsAfter = [&](size_t tracks, int clicks) {
        engine::Random::InitState(11);
        SoundManager::ClipList list;
        for (size_t i = 0; i < tracks; ++i)
            list.push_back(MakeClip("track" + std::to_string(i), 1));
        SoundManager::ShuffleList(list);
        for (int i = 0; i < clicks; ++i)
            sm->RandomSoundEffect(list);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(engine::Random::Range(0, 1000));
        return draws;
    };
    const auto base = gameDrawsAfter(3, 0);
    // If the shuffle used the game's own stream, seven tracks would take more numbers from it than
    // three, and the eight draws after it would shift. The next line tests the same for five
    // clicks.
    EXPECT_EQ(gameDrawsAfter(7, 0), base);
    EXPECT_EQ(gameDrawsAfter(3, 5), base);
}

TEST_F(SoundManagerTest, VolumesFollowTheSettings) {
    struct Case {
        Kind kind;
        bool music, effects;
        float musicVolume, clickVolume;
        bool musicStops;
    };
    // The second and third cases differ in what music off does: a career level stops the track, a
    // parking level lets it run on at volume 0. With music on, both set it to 0.5.
    for (Case c :
         {Case{Kind::Career, true, true, 0.5f, 1, false}, Case{Kind::Career, false, false, 0, 0, true},
          Case{Kind::Parking, false, true, 0, 1, false}, Case{Kind::Parking, true, false, 0.5f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << (c.kind == Kind::Career ? "career" : "parking") << " music "
                                        << c.music << " effects " << c.effects);
        SetMusic(c.music);
        SaveData::Instance->isSoundEffectOn = c.effects;
        // Started again for each case, so that a stop made by LevelSoundVolumes can be seen.
        sm->PlayMusic(holder->musicClip.gamePlayClip[0]);
        sm->LevelSoundVolumes(c.kind);
        EXPECT_EQ(music().volume, c.musicVolume);
        EXPECT_EQ(music().isPlaying(), !c.musicStops);
        EXPECT_EQ(button().volume, c.clickVolume);
        EXPECT_EQ(effects().volume, c.clickVolume);
        // Silent, not skipped: clicks still play at volume 0.
        sm->PlayButtonSFX(holder->sfxSounds.buttonClick);
        EXPECT_TRUE(button().isPlaying());
    }

    SaveData::Instance->isSoundEffectOn = false;
    // A value that is neither 0 nor 1, so any write to the effects volume by MenuScreenVolumes
    // would show.
    effects().volume = 0.3f;
    sm->MenuScreenVolumes();
    EXPECT_EQ(button().volume, 0.0f);
    EXPECT_EQ(effects().volume, 0.3f) << "the garage and level selection leave the effects source alone";

    sm->EffectsToggle(true);
    EXPECT_EQ(button().volume, 1.0f);
    EXPECT_EQ(effects().volume, 1.0f);
    // Switching effects on also plays the button click, at the volume just restored.
    EXPECT_EQ(button().clip, holder->sfxSounds.buttonClick);
    EXPECT_TRUE(button().isPlaying());
    // Gives the effects source something to stop; the click from the toggle above is still playing
    // on the button source, as no time has passed.
    sm->PlaySFX(holder->sfxSounds.bonusSound);
    sm->EffectsToggle(false);
    EXPECT_EQ(button().volume, 0.0f);
    EXPECT_EQ(effects().volume, 0.0f);
    EXPECT_FALSE(button().isPlaying());
    EXPECT_FALSE(effects().isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchedOnInTheMenuAfterASilentLevelIsHeard) {
    // A lesson played with music off leaves the source at volume 0.
    SetMusic(false);
    sm->LevelSoundVolumes(Kind::Career);
    ASSERT_EQ(music().volume, 0.0f);

    // Back in the menu, switching music on plays the menu track at the source's own volume.
    sm->MainMenuStartMusic();
    EXPECT_EQ(music().volume, 0.0f) << "music off: the menu leaves the volume alone";
    SetMusic(true);
    // Here the toggle does two things: it starts the menu track and lifts the volume from 0 to 1.
    sm->MainMenuMusicToggle(true);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().volume, 1.0f);

    // Switched on in the pause panel of a silent lesson, the source stays at 0 there; the menu
    // after it is heard.
    SetMusic(false);
    sm->LevelSoundVolumes(Kind::Career);
    // Only the setting changes here, with no toggle call, so the source is still at 0 when the
    // menu starts and MainMenuStartMusic must lift it.
    SetMusic(true);
    sm->MainMenuStartMusic();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().volume, 1.0f);

    // A lesson with music on keeps its 0.5 in the menu, as the menu sets no volume of its own.
    sm->LevelSoundVolumes(Kind::Career);
    sm->MainMenuStartMusic();
    // The menu raises the volume only from 0. A source already at 0.5 is left there, where the one
    // at 0 above went to 1.
    EXPECT_EQ(music().volume, 0.5f);
}

// The manager that exists first must stay the Instance through a scene load, with its music
// unbroken, while the one the new scene brings removes itself.
TEST(SoundManagerScenes, FirstInstanceSurvivesLoadsAndACopyDestroysItself) {
    testsupport::SceneHarness h;
    auto holder = MakeHolder();
    auto scene = [&](engine::World& w) { gametest::AddSoundManager(w, holder); };
    h.LoadScene("MainMenu", scene);
    SoundManager* first = SoundManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    first->PlayMusic(holder->musicClip.mainMenuClip[0]);
    // Puts a second on the track before the load, so a restart during the load would show as a
    // time below 1.
    h.Tick(1);

    h.world().LoadScene("MainMenu"); // the same scene again brings a second SoundManager
    // The load is only requested above; these frames let it happen and let the surplus manager go
    // before the count.
    h.Frames(2);
    EXPECT_EQ(SoundManager::Instance.Get(), first);
    EXPECT_EQ(h.world().FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(first->MusicSource->isPlaying());
    EXPECT_GT(first->MusicSource->time(), 1.0f) << "the menu track played on through the load";
}

// Unlike SoundManager, a second MusicMenu does not give way: it takes over inst and both live on
// until the next load, which only the first survives.
TEST(SoundManagerScenes, MusicMenuKeepsOnlyItsFirstEntity) {
    testsupport::SceneHarness h;
    h.world().RegisterScene("A",
                            [](engine::World& w) { w.CreateEntity("Music")->AddComponent<MusicMenu>(); });
    h.world().RegisterScene("B", [](engine::World&) {});
    // Index 0 is scene A, the first one registered. The immediate load has inst set by the next
    // line, without a frame in between.
    h.world().LoadSceneImmediate(0);
    MusicMenu* first = MusicMenu::inst.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->carColors.empty());

    h.world().LoadScene("A");
    h.Frames(1);
    MusicMenu* second = MusicMenu::inst.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a later instance becomes inst";
    EXPECT_EQ(h.world().FindObjectsOfType<MusicMenu>().size(), 2u) << "and is not destroyed";

    h.world().LoadScene("B");
    h.Frames(1);
    auto left = h.world().FindObjectsOfType<MusicMenu>();
    ASSERT_EQ(left.size(), 1u) << "only the first one was made persistent";
    EXPECT_EQ(left[0], first);
    // inst does not fall back to the surviving first one; it follows the latest, and reads as
    // empty once that is destroyed.
    EXPECT_FALSE(MusicMenu::inst) << "the latest one went with its scene";
}

TEST(SoundHolderData, ClipsAreFoundByNameInTheAssetRegistry) {
    testsupport::SceneHarness h;
    // Create also registers the clip under its name, which is what the paths in the JSON below are
    // matched against.
    auto click = AudioClip::Create("Sounds/click", 0.2f);
    auto menu = AudioClip::Create("Music/menu", 60);
    // Holds one good path and one unknown path for both a single clip and a list, an entry of the
    // wrong type, and an empty list.
    const auto doc = engine::JsonData::parse(R"({
        "sfxSounds": {"buttonClick": "Sounds/click", "bonusSound": "Sounds/missing", "levelFail": 3},
        "musicClip": {"mainMenuClip": ["Music/menu", "Music/missing"], "gamePlayClip": []}
    })");
    engine::JsonFaults faults("sounds.json");
    auto holder = SoundHolder::FromJson(engine::JsonIn(doc, faults));
    EXPECT_EQ(holder->sfxSounds.buttonClick, click);
    EXPECT_EQ(holder->sfxSounds.bonusSound, nullptr);
    // An unknown path in a list is dropped, not kept as a null entry, so the list holds playable
    // clips only; a single field is left null.
    ASSERT_EQ(holder->musicClip.mainMenuClip.size(), 1u);
    EXPECT_EQ(holder->musicClip.mainMenuClip[0], menu);
    EXPECT_TRUE(h.Logged("SoundHolder: no clip 'Sounds/missing' for bonusSound"));
    EXPECT_TRUE(h.Logged("SoundHolder: no clip 'Music/missing' for mainMenuClip"));
    // The two kinds of trouble go to different places: a clip that is not registered is logged,
    // while a value of the wrong type is collected in faults. The empty gamePlayClip list counts
    // as neither.
    EXPECT_EQ(faults.Lines(),
              std::vector<std::string>{"sounds.json: sfxSounds.levelFail: expected a clip path"});
}

} // namespace
