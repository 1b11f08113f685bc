// The career level controller: level 0 from set-up to the saved result, speeding fines, camera
// views, first completions and reward cars, the valet gift, device memory, leaving the level, and
// values from the save file that the catalogue does not know.
//
// Index of this file:
// - Level zero played through
// - Camera views and speeding fines
// - Reward cars and the result
// - The valet gift
// - Lesson set-ups
// - Values from the save file that the catalogue does not know
// - Leaving the level
#include "CareerFixture.h"

#include "career/TextFormats.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "ads/AdNetwork.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/VehicleSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

using careertest::CareerFixture;

namespace {

bool Has(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Dereferences the instance without a null check, so it may be called only while the save object
// exists. It shows the values in memory; SavedJson shows what has reached the file.
SaveData& Save() {
    return *SaveData::Instance;
}

// Shared base of the plain tests and of the three parameterised suites below, so that all of them
// have the same finish helper and save-file reader.
class CareerLevel : public CareerFixture {
protected:
    // Reaches the finish spot and waits for the success panel (5 s + 5 s).
    void FinishAndWaitForSuccess() {
        // The ASSERT below returns from this helper only, so a calling test carries on after a
        // failure here. The macro also needs the helper to return void.
        gm->LevelFinish();
        // The extra 0.1 s takes the clock safely past the second 5 s wait, so the check does not
        // hang on which frame ends it.
        Tick(10.1);
        ASSERT_TRUE(Shown("completionCanvas"));
    }
    // Parses the file afresh on every call, so a result kept in a variable does not follow later
    // saves. Text that is not valid JSON throws and fails the test.
    nlohmann::json SavedJson() { return nlohmann::json::parse(SavedFile()); }
};

// ==== Level zero played through ====

TEST_F(CareerLevel, LevelZeroPlayedThrough) {
    StartLevel(0);

    // Set-up: nothing earned yet, the driving screen up, the car held at the start in view 2.
    EXPECT_EQ(TextOf("cashAmount"), "0");
    EXPECT_EQ(TextOf("levelSpeedTxt"), "60");
    EXPECT_FALSE(Shown("completionCanvas"));
    EXPECT_TRUE(Shown("popupPanel"));
    EXPECT_TRUE(Shown("extraButtons"));
    EXPECT_FALSE(ui->seatBeltBtn->interactable);
    EXPECT_FALSE(ui->camChanger->interactable);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(ui->currentCarBehavior.Get(), Car());
    EXPECT_FLOAT_EQ(gm->vehicleCam->tpsDistance, 6.69f);
    EXPECT_FALSE(Controller()->engineRunning);

    // Engine: +500, the start button done and gone, the engine sound 0.2 s after the rule sound.
    Click("startButton");
    // One rule followed is worth 500 coins. The seat belt adds another 500, which gives the 1000
    // checked further down.
    EXPECT_EQ(GlobalManager::Instance().cashValue, 500);
    EXPECT_EQ(TextOf("cashAmount"), "500");
    EXPECT_EQ(TextOf("popUpText"), "You started the Engine.");
    EXPECT_TRUE(Shown("popupImage"));
    EXPECT_TRUE(Shown("effectImg"));
    EXPECT_TRUE(Shown("flyingCoin"));
    EXPECT_EQ(ui->effectImg->color, ui->ruleFollowColor);
    EXPECT_FALSE(Shown("startButton"));
    EXPECT_TRUE(Named("startButton")->GetChild(1)->activeSelf());
    EXPECT_TRUE(Controller()->engineRunning);
    // The engine runs but the body stays kinematic, so the car cannot move yet. Only the camera
    // button, two steps later, releases it.
    EXPECT_TRUE(Body()->isKinematic);
    EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.engineStart);
    Tick(1.05);
    EXPECT_FALSE(Shown("flyingCoin")) << "the coin animation goes after 1 s";
    EXPECT_FALSE(Shown("effectImg"));
    EXPECT_TRUE(Shown("popupImage")) << "the pop-up picture stays 1.2 s";
    // The clock now stands at 1.05 + 0.2 = 1.25 s after the engine click, just past the pop-up's
    // 1.2 s and still short of the 1.5 s hint.
    Tick(0.2);
    EXPECT_FALSE(Shown("popupImage"));

    // The seat-belt hint 1.5 s after the engine.
    EXPECT_FALSE(Named("seatBeltBtn")->GetChild(0)->activeSelf());
    // 1.25 + 0.3 = 1.55 s after the engine click, so the hint due at 1.5 s has just appeared and
    // its button has become usable.
    Tick(0.3);
    EXPECT_TRUE(Named("seatBeltBtn")->GetChild(0)->activeSelf());
    EXPECT_TRUE(ui->seatBeltBtn->interactable);

    // Seat belt: +500, done mark, hint away, still held; the camera hint 1.5 s later.
    Click("seatBeltBtn");
    EXPECT_EQ(GlobalManager::Instance().cashValue, 1000);
    EXPECT_EQ(TextOf("popUpText"), "You put the seat belt.");
    EXPECT_TRUE(Named("seatBeltBtn")->GetChild(2)->activeSelf());
    EXPECT_FALSE(Named("seatBeltBtn")->GetChild(0)->activeSelf());
    EXPECT_FALSE(ui->seatBeltBtn->interactable);
    EXPECT_TRUE(Body()->isKinematic);
    // The two ticks bracket the 1.5 s delay: at 1.4 s the camera button must still be off, and at
    // 1.6 s it must be on.
    Tick(1.4);
    EXPECT_FALSE(ui->camChanger->interactable);
    Tick(0.2);
    EXPECT_TRUE(Named("camChangerGroup")->GetChild(0)->activeSelf());
    EXPECT_TRUE(ui->camChanger->interactable);

    // The camera button lets the car go.
    Click("camChanger");
    EXPECT_FALSE(Named("camChangerGroup")->GetChild(0)->activeSelf());
    EXPECT_FALSE(Body()->isKinematic);
    // The level began in view 2, the last of the three, so the first click wraps round to view 0.
    EXPECT_EQ(Save().currentCamera, 0);

    // Checkpoints in order (DriveRoute checks that only the next one is shown), then the finish.
    DriveRoute();
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(Car()->isFinalCamOn);
    EXPECT_FALSE(Controller()->canControl);
    EXPECT_FALSE(Shown("popupPanel"));
    EXPECT_FALSE(Shown("extraButtons"));
    EXPECT_FALSE(Shown("extraPauseBtn"));
    EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.gameVictory);

    // Congratulations at 5 s, the success panel 5 s later.
    Tick(4.9);
    // The four ticks stop at 4.9, 5.1, 9.9 and 10.1 s after the finish, one on each side of both 5
    // s waits. A change to either delay in the controller needs these steps to move with it.
    EXPECT_FALSE(Shown("congratsPanel"));
    Tick(0.2);
    EXPECT_TRUE(Shown("congratsPanel"));
    EXPECT_TRUE(Car()->gameFinishMusic->isPlaying());
    EXPECT_FALSE(Shown("completionCanvas"));
    // The player starts with 200 saved coins. The 1000 earned in the lesson stays apart from them
    // until the success panel, which makes the total 200 + 1000 = 1200.
    EXPECT_EQ(Save().TotalCash, 200) << "nothing is paid before the success panel";
    Tick(4.8);
    EXPECT_FALSE(Shown("completionCanvas"));
    Tick(0.2);
    EXPECT_TRUE(Shown("completionCanvas"));
    EXPECT_FALSE(Shown("congratsPanel"));
    EXPECT_TRUE(Shown("starsOnCompletion"));
    EXPECT_FALSE(Shown("patchParent"));
    EXPECT_FALSE(Car()->isFinalCamOn);

    // Paid, unlocked, logged and saved.
    EXPECT_EQ(TextOf("ruleFollowed"), "2");
    EXPECT_EQ(TextOf("totalFine"), "0");
    EXPECT_EQ(TextOf("totalCash"), "1,200");
    EXPECT_EQ(Save().TotalCash, 1200);
    EXPECT_EQ(GlobalManager::Instance().totalCashEarned, 1200);
    EXPECT_EQ(Save().Mode1_UnlockedLevel, (std::vector<int>{0, 1}));
    // Counts first completions, not cars. The reward tests below show that this count decides
    // whether a car is granted.
    EXPECT_EQ(Save().CarReward, 1);
    EXPECT_NE(AnalyticsEvents().find(R"("name":"Level 0 Completed")"), std::string::npos);
    nlohmann::json saved = SavedJson();
    EXPECT_EQ(saved["TotalCash"], 1200);
    EXPECT_EQ(saved["Mode1_UnlockedLevel"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(saved["currentCamera"], 0) << "the camera choice rides along with this save";

    // A second finish contact changes nothing.
    gm->LevelFinish();
    Tick(10.1);
    EXPECT_EQ(Save().Mode1_UnlockedLevel, (std::vector<int>{0, 1}));
    EXPECT_EQ(Save().TotalCash, 1200);
}

// ==== Camera views and speeding fines ====

TEST_F(CareerLevel, CameraButtonCyclesTheViewsAndANewLevelStartsInViewTwo) {
    struct View {
        int index;
        vehicle::CameraMode mode;
        float distance, height, nearClip;
        bool hands;
    };
    // The rows stand in click order. A level starts in view 2, so the first click gives 0, then 1,
    // then 2. View 1 repeats the distance and height of view 0 because first person leaves them as
    // they were.
    const View views[] = {
        {0, vehicle::CameraMode::TPS, 7.17f, 3.37f, 0.1f, false},
        {1, vehicle::CameraMode::FPS, 7.17f, 3.37f, 0.01f, true}, // first person keeps the distances
        {2, vehicle::CameraMode::TPS, 6.69f, 2.92f, 0.1f, false},
    };
    StartLevel(2);
    EXPECT_EQ(gm->SwitchCamIndex(), 2);
    Click("startButton");
    for (const View& v : views) {
        SCOPED_TRACE(v.index);
        Click("camChanger");
        EXPECT_EQ(Save().currentCamera, v.index);
        vehicle::VehicleCamera* cam = gm->vehicleCam.Get();
        EXPECT_EQ(cam->cameraMode, v.mode);
        EXPECT_FLOAT_EQ(cam->tpsDistance, v.distance);
        EXPECT_FLOAT_EQ(cam->tpsHeight, v.height);
        EXPECT_FLOAT_EQ(cam->nearClip, v.nearClip);
        // The hands and the full body exclude each other: first person shows only the hands, the
        // two outside views only the body.
        EXPECT_EQ(Car()->driverHand->activeSelf(), v.hands);
        EXPECT_EQ(Car()->driverFullBody->activeSelf(), !v.hands);
    }
    // The loop ended in view 2, which is also the starting view. One more click stores 0, so the
    // next level can only be in view 2 because set-up put it there, not because the saved choice
    // was read.
    Click("camChanger");
    ASSERT_EQ(Save().currentCamera, 0);

    StartLevel(3);
    EXPECT_EQ(gm->SwitchCamIndex(), 2) << "a level starts in view 2 whatever was chosen";
    EXPECT_FLOAT_EQ(gm->vehicleCam->tpsDistance, 6.69f);
    // The starting view is applied without being written to the save data, so the player's last
    // choice of 0 is still there.
    EXPECT_EQ(Save().currentCamera, 0);
}

// A fine is taken when the limit is reached, then blocked until the car has slowed down enough.
// The gap between the two speeds keeps a car hovering around 60 from being fined again and again.
TEST_F(CareerLevel, SpeedingIsFinedOnceAtTheLimitAndAgainOnlyAfterSlowingToFortySix) {
    StartLevel(4);
    GlobalManager& global = GlobalManager::Instance();
    global.cashValue = 500;
    // The test checks the growth of the total, so it does not depend on what the counter held
    // before.
    const int fineBefore = global.totalFine;
    struct Step {
        float speed;
        int cash;
    };
    // Traced through: 59 is free, 60 costs 100 (500 to 400), and 75, 50 and the second 60 cost
    // nothing because the fine is still blocked. 46 lifts the block, so the next 60 costs 100 (300
    // left); 45 lifts it again and 61 brings the cash to 200. That makes three fines, 300 in all.
    const Step steps[] = {
        {59, 500}, {60, 400}, {75, 400}, {50, 400}, {60, 400}, // 50 does not re-arm
        {46, 400}, {60, 300}, {45, 300}, {61, 200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.speed);
        SetSpeed(s.speed);
        EXPECT_EQ(global.cashValue, s.cash);
        EXPECT_EQ(TextOf("speedTxt"), TextFormats::Speed(s.speed));
    }
    EXPECT_EQ(global.totalFine, fineBefore + 300);
    EXPECT_EQ(TextOf("popUpText"), "Speed Limit Increase");
    EXPECT_EQ(TextOf("cashAmount"), "200");
    EXPECT_EQ(ui->effectImg->color, ui->ruleViolateColor);
    EXPECT_EQ(ui->popupImage->color, ui->ruleViolateColor);
}

TEST_F(CareerLevel, NoSpeedingFinesUpToLevelThreeAndNoneBelowZeroCoins) {
    struct Case {
        int level;
        int cash;
        int cashAfter;
        int fineAdded;
    };
    // Levels 0 to 3 never fine, whatever the cash. Level 4 with 0 coins is not fined and its fine
    // total does not grow either. Level 5 with exactly 100 coins can still pay and ends at 0,
    // which sets the lower bound.
    const Case cases[] = {{0, 500, 500, 0}, {1, 500, 500, 0}, {2, 500, 500, 0},
                          {3, 500, 500, 0}, {4, 0, 0, 0},     {5, 100, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        // Cash is set, and the fine total read, after StartLevel, so nothing done during set-up
        // can disturb the comparison. 150 is far above the limit, so a missing fine is due to the
        // level or the empty purse.
        GlobalManager::Instance().cashValue = c.cash;
        const int fine = GlobalManager::Instance().totalFine;
        SetSpeed(150);
        EXPECT_EQ(GlobalManager::Instance().cashValue, c.cashAfter);
        EXPECT_EQ(GlobalManager::Instance().totalFine, fine + c.fineAdded);
    }
}

// ==== Reward cars and the result ====

TEST_F(CareerLevel, RewardCarsAreGrantedOnceAtTheirLevels) {
    struct Case {
        int level;
        int image;
        int car;
    };
    // The picture number is not the car number: level 10, for example, shows carImage2 and grants
    // car 9.
    const Case cases[] = {{4, 0, 3}, {10, 2, 9}, {14, 3, 7}, {18, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The count has to equal the level number when the level is finished: with 4 at level 4
        // the car is granted and the count becomes 5. NoRewardCarWhenTheCountDoesNotMatch covers
        // the other case.
        Save().CarReward = c.level; // one first completion per level before this one
        // Leaving the next level out of the list is what makes this a first completion. At level 4
        // the finish has to add 5; if 5 were there already, neither the count nor the cars would
        // change.
        Save().Mode1_UnlockedLevel = {c.level};
        Save().PlayerUnlockNumber = {0};
        // The cars still to be won, in order. It deliberately still contains car 0, which is
        // owned, so the test also shows that the grant removes owned cars and not just the new
        // one.
        Save().TempPlayerNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        StartLevel(c.level);
        FinishAndWaitForSuccess();
        EXPECT_EQ(Save().CarReward, c.level + 1);
        EXPECT_TRUE(Shown("rewardedPanel"));
        // Goes through all four pictures, so a picture left over from the previous level in the
        // table would fail too.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown("carImage" + std::to_string(i)), i == c.image) << "picture " << i;
        EXPECT_EQ(Save().PlayerUnlockNumber, (std::vector<int>{0, c.car}));
        EXPECT_FALSE(Has(Save().TempPlayerNumbers, c.car));
        EXPECT_FALSE(Has(Save().TempPlayerNumbers, 0));
        EXPECT_TRUE(std::is_sorted(Save().TempPlayerNumbers.begin(), Save().TempPlayerNumbers.end()));

        // Played again: the next level is already unlocked, so nothing more.
        StartLevel(c.level);
        FinishAndWaitForSuccess();
        EXPECT_EQ(Save().CarReward, c.level + 1);
        EXPECT_FALSE(Shown("rewardedPanel"));
        EXPECT_EQ(Save().PlayerUnlockNumber, (std::vector<int>{0, c.car}));
    }
}

TEST_F(CareerLevel, NoRewardCarWhenTheCountDoesNotMatch) {
    Save().CarReward = 2; // levels skipped through level selection
    // Level 5 is not in the list, so this is still a first completion and the count goes from 2 to
    // 3. It does not match level 4, though, so no car is granted.
    Save().Mode1_UnlockedLevel = {0, 4};
    StartLevel(4);
    FinishAndWaitForSuccess();
    EXPECT_EQ(Save().CarReward, 3);
    EXPECT_FALSE(Shown("rewardedPanel"));
    EXPECT_TRUE(Save().PlayerUnlockNumber.empty());
}

TEST_F(CareerLevel, TheLastLevelUnlocksNothing) {
    // Level 29 has no successor. The list must not gain a 30, and the count stays at 7 because it
    // only moves together with a new unlock. The completion event is still logged.
    Save().Mode1_UnlockedLevel = {0, 29};
    Save().CarReward = 7;
    StartLevel(29);
    FinishAndWaitForSuccess();
    EXPECT_EQ(Save().Mode1_UnlockedLevel, (std::vector<int>{0, 29}));
    EXPECT_EQ(Save().CarReward, 7);
    EXPECT_NE(AnalyticsEvents().find(R"("name":"Level 29 Completed")"), std::string::npos);
}

TEST_F(CareerLevel, SuccessPanelShowsTimeAndTotal) {
    Save().TotalCash = 2300;
    StartLevel(2);
    Frames(42 * 60 + 30 - 2); // with the set-up frame and the finishing frame: 42.5 s at 60 fps
    // Set just before the finish, so that the sum is known: 2300 saved + 1500 earned = 3800. The
    // time of 42.5 s reads as minutes, seconds and hundredths, 00:42:50.
    GlobalManager::Instance().cashValue = 1500;
    gm->LevelFinish();
    Tick(10.1);
    EXPECT_EQ(TextOf("levelTime"), "00:42:50");
    EXPECT_EQ(TextOf("totalCash"), "3,800");
    EXPECT_EQ(Save().TotalCash, 3800);
}

// At the top of the int range the lesson's coins and the saved total stop there, on the display,
// in the results and in the save file, instead of turning into a large negative number.
TEST_F(CareerLevel, CoinsStopAtTheIntLimitInTheLessonTheResultsAndTheSave) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int level;
        // Each way of earning coins is a separate path in the code, so each needs its own check of
        // the limit. The fixture is passed in, which lets the lambdas stay without captures.
        std::function<void(CareerLevel&)> earn;
    };
    const Case cases[] = {
        {"engine started", 0, [](CareerLevel& t) { t.Click("startButton"); }},
        {"headlights in the night lesson", GameManager::kNightLesson,
         [](CareerLevel& t) { t.Car()->ReferenceToHeadLights(); }},
        {"wipers in the rain lesson", GameManager::kRainLesson,
         [](CareerLevel& t) {
             t.ui->wiperBtn->interactable = true;
             t.Click("wiperBtn");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(c.level);
        // Only 100 below the limit, so the 500 coins for the engine would overshoot it by 400. A
        // plain int addition would overflow, which is undefined behaviour in C++.
        GlobalManager::Instance().cashValue = kMax - 100;
        c.earn(*this);
        EXPECT_EQ(GlobalManager::Instance().cashValue, kMax);
        EXPECT_EQ(TextOf("cashAmount"), "2147483647");
    }

    // Carries on in the last level of the loop, whose cash is still at the limit. Adding that to a
    // total 5 below the limit tests the second sum, the one made on the success panel.
    Save().TotalCash = kMax - 5;
    FinishAndWaitForSuccess();
    EXPECT_EQ(TextOf("totalCash"), "2,147,483,647");
    EXPECT_EQ(SavedJson()["TotalCash"], kMax);
}

// A plain TEST, because these functions need only their argument and no game world.
TEST(CareerTextFormats, CoinsTimesAndSpeeds) {
    const std::pair<int, const char*> coins[] = {{0, "0"},        {999, "999"},           {1000, "1,000"},
                                                 {3800, "3,800"}, {1234567, "1,234,567"}, {-1500, "-1,500"}};
    for (auto [value, text] : coins)
        EXPECT_EQ(TextFormats::Coins(value), text) << value;
    // The fields are minutes, seconds and hundredths: 65.37 s gives 01:05:37. As a float, 3599.99
    // is stored slightly below that value, so cutting off its exact digits would give 98 instead
    // of 99. There is no hours field, so a full hour starts again at zero.
    const std::pair<float, const char*> times[] = {{0.0f, "00:00:00"},
                                                   {42.5f, "00:42:50"},
                                                   {65.37f, "01:05:37"},
                                                   {3599.99f, "59:59:99"},
                                                   {3600.0f, "00:00:00"}};
    for (auto [value, text] : times)
        EXPECT_EQ(TextFormats::LevelTime(value), text) << value;
    // Speeds are rounded to a whole number, not cut off: 49.4 stays at 49 and 49.5 becomes 50.
    const std::pair<float, const char*> speeds[] = {
        {0.0f, "0"}, {49.4f, "49"}, {49.5f, "50"}, {120.0f, "120"}};
    for (auto [value, text] : speeds)
        EXPECT_EQ(TextFormats::Speed(value), text) << value;
}

// ==== The valet gift ====

struct GiftCase {
    const char* name;
    bool remoteOpen;
    bool alreadyUnlocked;
    int level;
    // Kept apart from the panel flag because the two differ: a player who already had valet
    // parking keeps it but gets no panel.
    bool unlockedAfter;
    bool panel;
};

class ValetGift : public CareerLevel, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(ValetGift, ValetParkingUnlocksWithTheSuccessPanelAndSaysSo35SecondsLater) {
    const GiftCase& c = GetParam();
    SetRemoteValetOpen(c.remoteOpen);
    Save().valetModeUnlock = c.alreadyUnlocked;
    StartLevel(c.level);
    gm->LevelFinish();
    Tick(10.1);
    // The results came up about 10.0 s after the finish, so this stops at 13.4 s and the next tick
    // at 13.6 s, on either side of the 3.5 s delay. The unlock and its save must already be in
    // place at the first stop, before the panel appears.
    Tick(3.3);
    EXPECT_FALSE(Shown("congoPanel"));
    EXPECT_EQ(Save().valetModeUnlock, c.unlockedAfter);
    EXPECT_EQ(SavedJson()["valetModeUnlock"], c.unlockedAfter) << "written with the success panel";
    Tick(0.2);
    EXPECT_EQ(Save().valetModeUnlock, c.unlockedAfter);
    EXPECT_EQ(Shown("congoPanel"), c.panel);
    EXPECT_EQ(SavedJson()["valetModeUnlock"], c.unlockedAfter) << "saved in every case";
    if (c.panel) {
        Click("closeCongoPanel");
        EXPECT_FALSE(Shown("congoPanel"));
        EXPECT_TRUE(Save().valetModeUnlock);
    }
}

// Only the first case gets both the unlock and the panel. When valet parking is open by remote
// setting, the saved flag stays false; another level changes nothing. The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ValetGift,
                         ::testing::Values(GiftCase{"Level5", false, false, 5, true, true},
                                           GiftCase{"RemoteOpen", true, false, 5, false, false},
                                           GiftCase{"AlreadyUnlocked", false, true, 5, true, false},
                                           GiftCase{"OtherLevel", false, false, 6, false, false}),
                         [](const auto& info) { return info.param.name; });

// A player who goes home as soon as the results show, before the unlock panel would, keeps valet
// parking open in the save file the next start reads.
TEST_F(CareerLevel, TheValetUnlockSurvivesHomePressedAsSoonAsTheResultsShow) {
    StartLevel(GameManager::kValetGiftLevel);
    gm->LevelFinish();
    Tick(10.1);
    ASSERT_TRUE(Shown("completionCanvas"));
    // Pressed about 0.1 s after the results appear. The scene changes 2 s later, before the unlock
    // panel's 3.5 s are up, so an unlock tied to that panel would be lost.
    Click("homeBtn");
    Tick(2.1);
    ASSERT_EQ(world().ActiveScene().name, "LevelMenu");
    // Runs the clock past the moment the panel would have opened, to show that nothing still
    // pending from the old scene changes the saved flag.
    Tick(3);
    EXPECT_EQ(SavedJson()["valetModeUnlock"], true);
}

// ==== Lesson set-ups ====

TEST_F(CareerLevel, SmallDevicesDriveWithoutTrafficAndPopulationExceptLevel25) {
    struct Case {
        int memory;
        int level;
        bool traffic;
        bool population;
    };
    // 1000 MB still counts as a small device and 1001 MB does not. Level 25 goes its own way at
    // both ends: no traffic even with 4096 MB, and its population even with 512 MB.
    const Case cases[] = {
        {1000, 3, false, false}, {1001, 3, true, true}, {512, 25, false, true}, {4096, 25, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memory << " MB, level " << c.level);
        // Must be set before StartLevel, since the checks that follow look at what set-up switched
        // on or off.
        deviceMemoryMB = c.memory;
        StartLevel(c.level);
        EXPECT_EQ(Named("Traffic")->activeSelf(), c.traffic);
        EXPECT_EQ(Named("population" + std::to_string(c.level))->activeSelf(), c.population);
        if (c.traffic) {
            // The traffic works relative to the player's car, so set-up has to hand it the car of
            // this level.
            EXPECT_EQ(gm->trafficComponenet->player.Get(), Car()->entity());
        }
    }
}

TEST_F(CareerLevel, TheCarIsPaintedWithTheGarageChoiceOrItsDefaultColour) {
    struct Case {
        bool picked;
        engine::Color expected;
    };
    const engine::Color blue = engine::Color::Blue();
    const Case cases[] = {{false, {0.1f, 0.0f, 0.0f, 1.0f}}, {true, blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        GlobalManager::Instance().isColorBtnPressed = c.picked;
        // Blue is stored in both cases, so the first case shows that the button flag decides and
        // not the stored colour. Without the flag the car keeps its own default paint.
        GlobalManager::Instance().newColorSelected = blue;
        StartLevel(2);
        ASSERT_TRUE(Car()->carBody);
        EXPECT_EQ(Car()->carBody->material()->GetColor("_Color"), c.expected);
    }
}

TEST_F(CareerLevel, LessonSetUpsOfTheNightAndRainLevels) {
    StartLevel(8);
    EXPECT_FALSE(ui->headLight->interactable);
    EXPECT_EQ(engine::RenderSettings::skybox, gm->Nightskybox);
    EXPECT_FALSE(Shown("rainDrops"));
    StartLevel(9);
    EXPECT_TRUE(Shown("rainDrops"));
    EXPECT_FALSE(ui->wiperBtn->interactable);
}

TEST_F(CareerLevel, InstructionOkReleasesTheCarOrPointsAtTheLessonsButton) {
    struct Case {
        int level;
        const char* hintOf; // the button whose hint appears; nullptr: the car is let go
    };
    // Levels 1, 8 and 9 each teach one control, so OK points at that button and keeps the car held
    // until it is used. Level 3 has no such button, so OK lets the car go at once.
    const Case cases[] = {{1, "rightIndic"}, {8, "headLight"}, {9, "wiperBtn"}, {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        Body()->isKinematic = true; // a rule-alert zone held the car and opened the panel
        // Sets up by hand the state in which the zone leaves the car. The high drag must come back
        // down to 0.01, or a released car would barely roll.
        Body()->drag = 200;
        Named("instructionPanel")->SetActive(true);
        ui->instructTxt->text = "Stop at the line.";
        Click("okInstructionBtn");
        EXPECT_FALSE(Shown("instructionPanel"));
        EXPECT_EQ(TextOf("instructTxt"), " ");
        EXPECT_FALSE(Car()->leftOn || Car()->rightOn);
        if (c.hintOf) {
            EXPECT_TRUE(Named(c.hintOf)->GetChild(0)->activeSelf());
            EXPECT_TRUE(Body()->isKinematic);
        } else {
            EXPECT_FALSE(Body()->isKinematic);
            EXPECT_FLOAT_EQ(Body()->drag, 0.01f);
        }
    }
}

TEST_F(CareerLevel, WipersInTheRainLessonPayOnceAndLetTheCarGo) {
    StartLevel(9);
    Body()->isKinematic = true;
    // Level 9 starts with this button off, so the test turns it on instead of driving to the point
    // where the lesson would.
    ui->wiperBtn->interactable = true;
    Click("wiperBtn");
    EXPECT_TRUE(Named("wiperBtn")->GetChild(2)->activeSelf());
    EXPECT_FALSE(Car()->wiperAnimator->GetBool("Move_Stop"));
    EXPECT_FALSE(Body()->isKinematic);
    EXPECT_EQ(GlobalManager::Instance().cashValue, 500);
    EXPECT_EQ(TextOf("popUpText"), "Wipers in Rain.");
    // The second click switches the wipers off and the third on again. Payment belongs to the
    // first use only, so cash stays at 500 and the rule count at 1.
    Click("wiperBtn");
    EXPECT_FALSE(Named("wiperBtn")->GetChild(2)->activeSelf());
    EXPECT_TRUE(Car()->wiperAnimator->GetBool("Move_Stop"));
    Click("wiperBtn");
    EXPECT_EQ(GlobalManager::Instance().cashValue, 500) << "paid once";
    EXPECT_EQ(GlobalManager::Instance().ruleFollowed, 1);
}

// ==== Values from the save file that the catalogue does not know ====

struct GuardCase {
    const char* name;
    int level;
    int selectedCar;
    int startPoints; // -1: one per level
    int populations; // -1: one per level
    // Differs from the requested level only when that level is not in the catalogue. A bad car
    // number or a missing scene object keeps the level and replaces just that part.
    int playedLevel;
    const char* warning;
};

class SaveFileGuards : public CareerLevel, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SaveFileGuards, FallBackToLevelZeroAndCarZeroWithAWarning) {
    const GuardCase& c = GetParam();
    // The counts and the saved car have to be in place before StartLevel, which sets the level up
    // from them.
    startPointCount = c.startPoints;
    populationCount = c.populations;
    Save().selectedCar = c.selectedCar;
    StartLevel(c.level);
    EXPECT_EQ(gm->currentLevel, c.playedLevel);
    EXPECT_TRUE(log().Contains(c.warning)) << c.warning;
    ASSERT_NE(Car(), nullptr) << "the level is still playable";
    ASSERT_NE(Route(), nullptr);
    EXPECT_NE(Route()->startPoint.Get(), nullptr);
    Click("startButton");
    // Goes on to the results, because a fallback that only survives set-up could still fail at the
    // finish.
    gm->LevelFinish();
    Tick(10.1);
    EXPECT_TRUE(Shown("completionCanvas"));
}

// The short lists are cut below the index needed: one starting point leaves only index 0, and two
// populations leave 0 and 1, while level 3 asks for index 3. Every case must log its warning and
// still be playable to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileGuards,
    ::testing::Values(GuardCase{"LevelBeyondCatalogue", 99, 0, -1, -1, 0,
                                "career level 99 is not in the catalogue"},
                      GuardCase{"NegativeLevel", -1, 0, -1, -1, 0, "career level -1 is not in the catalogue"},
                      GuardCase{"UnknownCar", 2, 42, -1, -1, 2, "selectedCar 42 is out of range"},
                      GuardCase{"NegativeCar", 2, -3, -1, -1, 2, "selectedCar -3 is out of range"},
                      GuardCase{"TooFewStartPoints", 3, 0, 1, -1, 3, "no starting point for career level 3"},
                      GuardCase{"TooFewPopulations", 3, 0, -1, 2, 3, "no population for career level 3"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CareerLevel, AMissingRewardCarPictureStillGrantsTheCar) {
    // With no pictures at all, the lookup of picture 0 for level 4 fails. That may cost only the
    // picture and a log line, never the car the player has won.
    carImageCount = 0;
    Save().CarReward = 4;
    Save().Mode1_UnlockedLevel = {4};
    StartLevel(4);
    FinishAndWaitForSuccess();
    EXPECT_TRUE(Shown("rewardedPanel"));
    EXPECT_TRUE(Has(Save().PlayerUnlockNumber, 3));
    EXPECT_TRUE(log().Contains("no reward car picture 0"));
}

TEST_F(CareerLevel, AnUnknownLevelPlaysLevelZeroAndNextGoesOnToLevelOne) {
    StartLevel(99);
    gm->LevelFinish();
    Tick(10.1);
    // Next counts from the level actually played, 0 + 1 = 1, and not from the requested 99, which
    // would lead to another unknown level.
    Click("nextBtn");
    Tick(2.1);
    EXPECT_EQ(Save().Level, 1);
    EXPECT_EQ(GlobalManager::Instance().careerlevelNumber, 1);
}

// ==== Leaving the level ====

struct LeaveCase {
    const char* name;
    bool fromPause;
    const char* button;
    const char* scene;
    // Only Next moves the counter, from 3 to 4. Replay goes through the same CutScenes scene but
    // keeps level 3, so the scene name alone could not tell the two apart.
    int levelAfter;
};

class LeavingTheLevel : public CareerLevel, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheLevel, BehindTheLoadingCoverWithAnInterstitialAfterTwoSeconds) {
    const LeaveCase& c = GetParam();
    StartLevel(3);
    if (c.fromPause) {
        Click("pauseBtn");
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    } else {
        gm->LevelFinish();
        Tick(10.1);
    }
    // Makes sure no ad is showing yet, so the one found after the click was opened by that click.
    ASSERT_FALSE(ads::AdNetwork::Showing().has_value());
    Click(c.button);
    EXPECT_TRUE(Shown("loadingScreen"));
    auto shown = ads::AdNetwork::Showing();
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->format, ads::AdFormat::Interstitial);
    // Pausing set the time scale to 0. Leaving has to put it back to 1, as it is shared by all
    // scenes and the next one would otherwise start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Tick(1.9);
    EXPECT_EQ(world().ActiveScene().name, "CareerMode");
    Tick(0.2);
    EXPECT_EQ(world().ActiveScene().name, c.scene);
    EXPECT_EQ(Save().Level, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheLevel,
                         ::testing::Values(LeaveCase{"Next", false, "nextBtn", "CutScenes", 4},
                                           LeaveCase{"Replay", false, "replyBtn", "CutScenes", 3},
                                           LeaveCase{"Home", false, "homeBtn", "LevelMenu", 3},
                                           LeaveCase{"PauseReplay", true, "p_replyBtn", "CutScenes", 3},
                                           LeaveCase{"PauseHome", true, "p_homeBtn", "LevelMenu", 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CareerLevel, DriveNowTakesTheWonCarOnToTheNextLevel) {
    Save().CarReward = 4;
    Save().Mode1_UnlockedLevel = {4};
    StartLevel(4);
    FinishAndWaitForSuccess();
    // Does the work of Next as well: it selects car 3, won at level 4, and moves on to level 5.
    // Both values must be in the file right after the click, before the 2 s wait for the scene
    // change.
    Click("driveNowBtn");
    EXPECT_FALSE(Shown("rewardedPanel"));
    EXPECT_EQ(Save().selectedCar, 3);
    nlohmann::json saved = SavedJson();
    EXPECT_EQ(saved["selectedCar"], 3);
    EXPECT_EQ(saved["Level"], 5) << "the next-level counter rides along with this save";
    Tick(2.1);
    EXPECT_EQ(world().ActiveScene().name, "CutScenes");
    EXPECT_EQ(GlobalManager::Instance().careerlevelNumber, 5);
}

TEST_F(CareerLevel, ControllerAndDisplayReferencesDieWithTheScene) {
    StartLevel(3);
    // Checked first, because a reference that was never set would also be empty after the scene
    // change and would prove nothing.
    ASSERT_TRUE(GameManager::ins);
    Enter("LevelMenu");
    // These static references outlive the scene's objects. They have to test as empty once the
    // scene is gone, so that code in the menu can check them instead of reaching a destroyed
    // object.
    EXPECT_FALSE(GameManager::ins);
    EXPECT_FALSE(UIManager::ins);
}

} // namespace
