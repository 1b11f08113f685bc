// The parking level controller: set-up, winning valet and ease levels, failing and skipping, unlocks,
// the ways out of a level and the mode gift.
#include "ParkingFixture.h"

#include "parking/ParkingLevelInfo.h"

#include "career/TextFormats.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "effects/BlackAndWhite.h"

#include "ads/AdNetwork.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

namespace parkingtest {
namespace {

using ParkingManagerTest = ParkingFixture;

// Plays whole parking levels through the scene's own buttons and triggers, from set-up to the
// panels after a win or a failure. Each test first shapes the save record, then calls StartLevel,
// moves or parks the car, and lets time run until the delayed panels appear. Results are read from
// the controller, the panels and the record, and in places from the save file or the analytics
// log. Leaving a level loads a scene after about two seconds, and the tests then reach the new
// controller through ParkingManager::ins. Level numbers count from 0 throughout.
SaveData& Save() {
    return *SaveData::Instance;
}

TEST_F(ParkingManagerTest, ValetLevelIsWonThroughBothSpots) {
    // Level 2 is the highest one open, so winning it should add 3 to this list.
    Save().Mode2_UnlockedLevel = {0, 1, 2};
    StartLevel(true, 2);

    // Set-up: the layout of level 2, the car on its start with the parking tuning.
    EXPECT_EQ(pm->currentLevelNumber, 2);
    EXPECT_EQ(pm->modenumber, 2);
    // The label counts from 1 and the index from 0, so index 2 reads as level 3.
    EXPECT_EQ(TextOf("levelNumberTxt"), "Level : 3");
    ASSERT_NE(Layout(), nullptr);
    EXPECT_EQ(Layout()->name, "ValetLevel2");
    ASSERT_NE(Car(), nullptr);
    // Spawn points lie one spacing apart along z, so level 2 starts at twice the spacing.
    EXPECT_FLOAT_EQ(Car()->entity()->transform.position().z, 2 * kLevelSpacing);
    vehicle::CarController* c = Controller();
    // These values come from the level's set-up and not from the car, so changing the parking
    // tuning means changing them here too.
    EXPECT_FLOAT_EQ(c->finalRatio, 1.5f);
    EXPECT_FLOAT_EQ(c->maxEngineTorque, 500);
    EXPECT_FLOAT_EQ(c->maxEngineTorqueAtRPM, 500);
    EXPECT_FLOAT_EQ(c->brakeTorque, 80000);
    EXPECT_FLOAT_EQ(c->maxspeed, 25);
    EXPECT_FLOAT_EQ(c->downForce, 30);
    EXPECT_FLOAT_EQ(c->engineInertia, 0.75f);
    EXPECT_EQ(pm->spawnPoints.size(), static_cast<size_t>(valetLevelCount));

    // The first spot is an intermediate stop: the pop-up, and the second path.
    MoveCarTo(InLayout("spot0"));
    auto* info = Layout()->GetComponent<ParkingLevelInfo>();
    // The count of reached spots tells a stop from the finish: 1 leaves the level running, 2 ends
    // it.
    EXPECT_EQ(info->parkingPoints, 1);
    EXPECT_FALSE(pm->isGameOver);
    EXPECT_FALSE(InLayout("path0")->activeSelf());
    EXPECT_TRUE(InLayout("path1")->activeSelf());
    EXPECT_TRUE(Shown("successTxtForPath1"));
    // Waits out the remark and the pop-up of the first stop, so neither is still running when the
    // second spot is reached.
    Tick(ParkingUI::kRemarkTime + ParkingUI::kPopupTime);

    // The second spot ends the level.
    MoveCarTo(InLayout("spot1"));
    EXPECT_EQ(info->parkingPoints, 2);
    EXPECT_TRUE(pm->isGameOver);
    EXPECT_TRUE(Car()->isFinalCamOn);
    // The heavy drag brings the car to rest on the spot; a crash sets 1000 instead.
    EXPECT_FLOAT_EQ(Body()->drag, 2000);
    EXPECT_FALSE(c->canControl);
    EXPECT_FALSE(Shown("carAllButtons"));
    const float wonAt = pm->timer;
    // Just past the 3.5 seconds between the win and the congratulation.
    Tick(3.6);
    EXPECT_FLOAT_EQ(pm->timer, wonAt) << "the timer stops with the win";
    EXPECT_TRUE(Shown("congratsPanel"));
    EXPECT_EQ(Save().Mode2_UnlockedLevel, (std::vector<int>{0, 1, 2, 3}));

    // The reward panel follows five seconds after the congratulation.
    Tick(5.0);
    ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    // The reward is drawn at random from 500 to 999, so the test checks the range and then works
    // with the amount drawn.
    const int earned = pm->cashEarned;
    EXPECT_GE(earned, 500);
    EXPECT_LT(earned, 1000);
    Click("contBtn");
    EXPECT_TRUE(Shown("successPanel"));
    EXPECT_FALSE(Shown("completionCanvas"));
    // The coins are paid on leaving the reward panel, on top of the 200 at the start: a draw of
    // 640 gives 840.
    EXPECT_EQ(Save().TotalCash, 200 + earned);
    EXPECT_EQ(TextOf("totalCash"), TextFormats::Coins(200 + earned));
    EXPECT_EQ(TextOf("totalTimeSpend"), TextFormats::LevelTime(pm->timer));
    // The remark is picked from two texts, so either is accepted.
    const std::string remark = TextOf("remarkTxt");
    EXPECT_TRUE(remark == "Great!" || remark == "Superb!") << remark;
    EXPECT_NE(AnalyticsEvents().find("parking mode 2 level 2"), std::string::npos);
    // Looks for the text as the file lays it out, with one space after the colon, so a change of
    // JSON layout would break it.
    EXPECT_NE(SavedFile().find("\"TotalCash\": " + std::to_string(200 + earned)), std::string::npos);
}

TEST_F(ParkingManagerTest, EaseLevelIsWonAndNextLoadsTheFollowingLevel) {
    Save().Mode3_UnlockedLevel = {0, 1};
    Save().TotalCash = 1500;
    StartLevel(false, 1);
    EXPECT_EQ(pm->modenumber, 3);
    EXPECT_EQ(Layout()->name, "EaseLevel1");
    EXPECT_FALSE(Shown("peopleForMode2"));

    ParkCar();
    EXPECT_TRUE(pm->isGameOver);
    ToSuccessPanel();
    EXPECT_EQ(Save().Mode3_UnlockedLevel, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Save().TotalCash, 1500 + pm->cashEarned);
    EXPECT_NE(AnalyticsEvents().find("parking mode 3 level 1"), std::string::npos);

    Click("nextBtn");
    EXPECT_TRUE(Shown("loadingScreen"));
    // The next level's number is stored by the click, before the scene loads, because the new
    // controller takes its level from the record.
    EXPECT_EQ(Save().easeParkingLevelNumber, 2);
    Tick(2.1);
    EXPECT_EQ(world().ActiveScene().name, kParkingScene);
    EXPECT_EQ(ParkingManager::ins->currentLevelNumber, 2);
    // The new controller starts with no earnings, so the old level's reward can't be paid twice.
    EXPECT_EQ(ParkingManager::ins->cashEarned, 0);
}

TEST_F(ParkingManagerTest, HurdleFailsTheLevelAndAVideoSkipsIt) {
    StartLevel(true, 0);
    // The skip at the end needs a loaded video, so loading is finished before the crash.
    UntilVideoLoaded();
    auto* effect = Named("FailEffect")->GetComponent<BlackAndWhite>();

    MoveCarTo(InLayout("hurdle"));
    EXPECT_FLOAT_EQ(Body()->drag, 1000);
    EXPECT_FALSE(pm->isGameOver);
    // The failure comes in two steps: the screen effect is on by 0.3 seconds, the panel only
    // later, by 1.8.
    Tick(0.3);
    EXPECT_TRUE(effect->enabled());
    EXPECT_FALSE(Shown("levelFailPanel"));
    Tick(1.5);
    EXPECT_TRUE(Shown("levelFailPanel"));
    EXPECT_FALSE(Shown("carAllButtons"));
    EXPECT_EQ(TextOf("levelFailTotalCoin"), "200");
    // The time run varies, so only the length of the text is checked.
    EXPECT_EQ(TextOf("levelFailTimeSpend").size(), 8u);

    Click("lvlFailskipBtn");
    // The flag and the reward type are set before the video plays, so that its end can be told
    // apart from other rewards; the multiplied reward uses type 6.
    EXPECT_TRUE(pm->skipLevel);
    EXPECT_EQ(GlobalManager::Instance().rewardType, 4);
    WatchShownVideo();
    EXPECT_TRUE(Shown("loadingScreen"));
    Tick(2.1);
    EXPECT_EQ(world().ActiveScene().name, kParkingScene);
    // Skipping advances and unlocks like a win: level 0 leads to 1.
    EXPECT_EQ(Save().ValetLevelNumber, 1);
    EXPECT_EQ(Save().Mode2_UnlockedLevel, (std::vector<int>{0, 1}));
    EXPECT_EQ(ParkingManager::ins->currentLevelNumber, 1);
    EXPECT_EQ(Save().TotalCash, 200) << "a skipped level pays nothing";
}

TEST_F(ParkingManagerTest, NoVideoShowsTheNoticeForOneAndAHalfSeconds) {
    StartLevel(true, 0);
    // Raises the event directly, so no ad has to fail first.
    adsManager::AdNotAvailable.Invoke();
    Frames(1);
    EXPECT_TRUE(Shown("noVideoAvailable"));
    // 1.4 seconds lies just inside the notice's time and the further 0.2 just beyond it.
    Tick(1.4);
    EXPECT_TRUE(Shown("noVideoAvailable"));
    Tick(0.2);
    EXPECT_FALSE(Shown("noVideoAvailable"));
}

TEST_F(ParkingManagerTest, FailureKeepsTheTimerAndALaterFinishStillWins) {
    StartLevel(false, 0);
    MoveCarTo(InLayout("hurdle"));
    Tick(2.0);
    ASSERT_TRUE(Shown("levelFailPanel"));
    const float afterFail = pm->timer;
    Tick(1.0);
    // A crash doesn't stop the clock as a win does, so one more second must show.
    EXPECT_NEAR(pm->timer, afterFail + 1.0f, 0.05f);

    ParkCar();
    EXPECT_TRUE(pm->isGameOver);
    ToSuccessPanel();
    EXPECT_TRUE(Shown("successPanel"));
}

TEST_F(ParkingManagerTest, ASecondLevelFinishDoesNothing) {
    StartLevel(false, 0);
    ParkCar();
    ASSERT_TRUE(pm->isGameOver);
    // A marker value: a second finish that ran in full would set the drag to 2000 again.
    Body()->drag = 5;
    pm->LevelFinish();
    EXPECT_FLOAT_EQ(Body()->drag, 5);
    ToSuccessPanel();
    // One celebration, one reward: the base reward was drawn once.
    EXPECT_GE(pm->cashEarned, 500);
    EXPECT_LT(pm->cashEarned, 1000);
    EXPECT_EQ(Save().Mode3_UnlockedLevel, (std::vector<int>{0, 1}));
}

// The name serves only as the test's suffix, where the framework allows just letters, digits and
// underscores.
struct LastLevelCase {
    bool valet;
    const char* name;
};

class ParkingLastLevelTest : public ParkingFixture, public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(ParkingLastLevelTest, WinningTheLastLevelLeadsToTheLevelMenuAndAReturnPlaysTheLastLevel) {
    const bool valet = GetParam().valet;
    const int count = valet ? valetLevelCount : easeLevelCount;
    // A reference into the live record, so it shows what the win changes. It holds only while the
    // same record stays in place.
    std::vector<int>& unlocked = valet ? Save().Mode2_UnlockedLevel : Save().Mode3_UnlockedLevel;
    unlocked.clear();
    for (int i = 0; i < count; ++i)
        unlocked.push_back(i);
    // A copy, taken before the level starts, to compare with the list after the win.
    const std::vector<int> before = unlocked;

    StartLevel(valet, count - 1);
    ParkCar();
    ToSuccessPanel();
    EXPECT_EQ(unlocked, before) << "the last level unlocks nothing";
    Click("nextBtn");
    int& saved = valet ? Save().ValetLevelNumber : Save().easeParkingLevelNumber;
    // One past the last index: with four levels, 0 to 3, the stored number is 4.
    EXPECT_EQ(saved, count);
    Tick(2.1);
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
    EXPECT_TRUE(valet ? Save().isLastLevelPlayed_mode2 : Save().isLastLevelPlayed_mode3);

    // Back in the parking scene with the number past the catalogue: the last level plays.
    Enter(kParkingScene);
    Frames(1); // its first frame
    ASSERT_NE(ParkingManager::ins.Get(), nullptr);
    // The number past the end is brought back to the last level, where the car and layout exist.
    EXPECT_EQ(ParkingManager::ins->currentLevelNumber, count - 1);
    EXPECT_NE(Layout(), nullptr);
    EXPECT_NE(Car(), nullptr);
    EXPECT_TRUE(Logged("is not in the catalogue, playing level " + std::to_string(count - 1)));
}

INSTANTIATE_TEST_SUITE_P(Modes, ParkingLastLevelTest,
                         ::testing::Values(LastLevelCase{true, "Valet"}, LastLevelCase{false, "Ease"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingManagerTest, MissingSpawnPointsStartTheCarAtTheLastOne) {
    // Has to be set before StartLevel builds the scene. Three points have indexes 0 to 2, so level
    // 5 falls back to index 2.
    valetSpawnCount = 3;
    Save().Mode2_UnlockedLevel = {0, 1, 2, 3, 4, 5};
    StartLevel(true, 5);
    EXPECT_EQ(pm->currentLevelNumber, 5);
    ASSERT_NE(Car(), nullptr);
    EXPECT_FLOAT_EQ(Car()->entity()->transform.position().z, 2 * kLevelSpacing);
    EXPECT_TRUE(Logged("no spawn point for level 5, using the last of 3"));
}

TEST_F(ParkingManagerTest, ReplayThenNextLoadsTheLevelAfterTheReplayedOne) {
    Save().Mode2_UnlockedLevel = {0, 1, 2, 3, 4};
    StartLevel(true, 1);
    ParkCar();
    ToSuccessPanel();
    Click("replyBtn");
    Tick(2.1);
    ASSERT_EQ(world().ActiveScene().name, kParkingScene);
    // The replay stores its own level, so Next leads to 2 and not to the level after the highest
    // open one.
    EXPECT_EQ(Save().ValetLevelNumber, 1);
    EXPECT_EQ(ParkingManager::ins->currentLevelNumber, 1);

    ParkCar();
    ToSuccessPanel();
    Click("nextBtn");
    Tick(2.1);
    ASSERT_EQ(world().ActiveScene().name, kParkingScene);
    EXPECT_EQ(ParkingManager::ins->currentLevelNumber, 2);
    // Level 2 was already open, and winning level 1 twice must not add it again.
    EXPECT_EQ(Save().Mode2_UnlockedLevel, (std::vector<int>{0, 1, 2, 3, 4}));
}

struct MemoryCase {
    int memoryMB;
    bool decorationShown;
};

class ParkingMemoryTest : public ParkingFixture, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(ParkingMemoryTest, ValetDecorationNeedsMoreThan1000MB) {
    // Read while the level sets itself up, so it comes before StartLevel.
    deviceMemoryMB = GetParam().memoryMB;
    StartLevel(true, 0);
    const bool on = GetParam().decorationShown;
    EXPECT_EQ(Shown("decor0"), on);
    EXPECT_EQ(Shown("decor1"), on);
    EXPECT_EQ(Shown("peopleForMode2"), on);
}

// 1000 and 1001 stand on either side of the limit, which itself counts as too little.
INSTANTIATE_TEST_SUITE_P(Devices, ParkingMemoryTest,
                         ::testing::Values(MemoryCase{1000, false}, MemoryCase{1001, true},
                                           MemoryCase{512, false}));

struct GiftCase {
    int level;
    bool remoteFlag;
    bool alreadyUnlocked;
    bool panelShown;
};

class ParkingGiftTest : public ParkingFixture, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(ParkingGiftTest, EaseModeOpensAfterWinningValetLevelIndex5) {
    const GiftCase& c = GetParam();
    SetRemoteSwitches(c.remoteFlag, false);
    Save().EaseModeUnlocked = c.alreadyUnlocked;
    // The list already holds 0, so adding 1 up to the level opens all levels to be played.
    for (int i = 1; i <= c.level; ++i)
        Save().Mode2_UnlockedLevel.push_back(i);
    StartLevel(true, c.level);
    ParkCar();
    ToSuccessPanel();
    EXPECT_FALSE(Shown("congratsModeUnlockPanel"));
    // The unlock panel follows the success panel after about a second, so it is hidden before this
    // wait.
    Tick(1.1);
    EXPECT_EQ(Shown("congratsModeUnlockPanel"), c.panelShown);
    EXPECT_EQ(Save().EaseModeUnlocked, c.alreadyUnlocked || c.panelShown);
    if (c.panelShown) {
        Click("closeModeUnlockBtn");
        EXPECT_FALSE(Shown("congratsModeUnlockPanel"));
    }
}

// Levels 4 and 6 show that only index 5 gives the mode. With the remote flag off the panel shows
// even if ease is already open; with it on, only if ease is still closed.
INSTANTIATE_TEST_SUITE_P(Gift, ParkingGiftTest,
                         ::testing::Values(GiftCase{4, false, false, false}, GiftCase{6, false, false, false},
                                           GiftCase{5, false, false, true}, GiftCase{5, false, true, true},
                                           GiftCase{5, true, false, true}, GiftCase{5, true, true, false}));

// Going home as soon as the success panel shows, before the unlock panel would, keeps ease parking
// open in the save file the next start reads.
TEST_F(ParkingManagerTest, TheEaseUnlockSurvivesHomePressedAsSoonAsTheSuccessPanelShows) {
    for (int i = 1; i <= ParkingManager::kEaseGiftLevel; ++i)
        Save().Mode2_UnlockedLevel.push_back(i);
    StartLevel(true, ParkingManager::kEaseGiftLevel);
    ParkCar();
    ToSuccessPanel();
    ASSERT_TRUE(Shown("successPanel"));
    // Pressed within the second before the unlock panel, so the unlock must not depend on that
    // panel.
    Click("homeBtn");
    Tick(2.1);
    ASSERT_EQ(world().ActiveScene().name, "LevelMenu");
    // Gives any delayed step time to run after the scene change, so a late overwrite of the file
    // would show.
    Tick(3);
    EXPECT_EQ(nlohmann::json::parse(SavedFile())["EaseModeUnlocked"], true);
}

TEST_F(ParkingManagerTest, AnEaseWinNeverOpensAMode) {
    Save().Mode3_UnlockedLevel = {0, 1, 2, 3};
    StartLevel(false, 3); // the last ease level; index 5 does not exist in ease
    // Puts the gift's index into the valet number while an ease level runs, so a check that
    // ignored the mode would wrongly open it.
    Save().ValetLevelNumber = 5;
    ParkCar();
    ToSuccessPanel();
    Tick(1.1);
    EXPECT_FALSE(Shown("congratsModeUnlockPanel"));
    EXPECT_FALSE(Save().EaseModeUnlocked);
}

TEST_F(ParkingManagerTest, ThePaintChosenInTheGarageColoursTheCar) {
    // The choice is carried by the global manager and read when the car is set up, so both values
    // precede StartLevel.
    GlobalManager::Instance().isColorBtnPressed = true;
    GlobalManager::Instance().newColorSelected = {0.2f, 0.4f, 0.6f, 1.0f};
    StartLevel(true, 0);
    ASSERT_NE(Car(), nullptr);
    engine::MeshRenderer* body = Car()->carBody.Get();
    ASSERT_NE(body, nullptr);
    const engine::Color paint = body->material()->GetColor("_Color");
    EXPECT_FLOAT_EQ(paint.g, 0.4f);
    EXPECT_FLOAT_EQ(paint.b, 0.6f);
}

} // namespace
} // namespace parkingtest
