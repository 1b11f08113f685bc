// The parking display: the valet pop-up's timing, and the buttons that reach the controller and car.
#include "ParkingFixture.h"

#include "core/SaveData.h"

#include "engine/Time.h"

namespace parkingtest {
namespace {

using ParkingUITest = ParkingFixture;

// Checks the display from the player's side: the timed pop-up after the first valet spot, the
// buttons that leave the level and the buttons that act on the car. Presses go through Click, and
// their effects are read from the car, the active scene and the entities on screen. The pop-up
// runs in two stages, a remark and then a panel, and both count game time, so they stand still
// during a pause. Leaving also counts game time, so it first has to undo a pause.
TEST_F(ParkingUITest, ValetPopUpLastsFiveSecondsAndPausingStretchesIt) {
    StartLevel(true, 0);
    MoveCarTo(InLayout("spot0"));
    // The car is held at the spot by this drag for as long as the remark is up; it drops to 0.01
    // when the panel takes over.
    EXPECT_FLOAT_EQ(Body()->drag, 100);
    EXPECT_TRUE(Shown("successTxtForPath1"));
    EXPECT_FALSE(Shown("popupPanel"));

    // Paused for 3 s in the middle of the remark: nothing moves on.
    Tick(1.0);
    Click("pauseBtn");
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // With the second before the pause this makes 4 s, long past the end of the remark if the
    // pause did not stop it.
    Tick(3.0);
    EXPECT_TRUE(Shown("successTxtForPath1"));
    EXPECT_FALSE(Shown("popupPanel"));
    Click("p_resumeBtn");

    // Only 1.0 + 1.1 = 2.1 s of game time have passed here, just enough for the remark to give way
    // to the panel.
    Tick(1.1);
    EXPECT_FALSE(Shown("successTxtForPath1"));
    EXPECT_TRUE(Shown("popupPanel"));
    EXPECT_FLOAT_EQ(Body()->drag, 0.01f) << "the car may roll on to the second spot";
    // Game time reaches 4.9 s here and 5.1 s after the next tick, which brackets the end of the
    // pop-up at 5 s.
    Tick(2.8);
    EXPECT_TRUE(Shown("popupPanel"));
    Tick(0.2);
    EXPECT_FALSE(Shown("popupPanel"));
}

// The button name doubles as the test name, so each button may appear only once in the list.
struct LeaveCase {
    const char* panel;
    const char* button;
    const char* scene;
};

class ParkingLeaveTest : public ParkingFixture, public ::testing::WithParamInterface<LeaveCase> {};

// The home and replay buttons of the pause, failure and success panels run the same handlers.
TEST_P(ParkingLeaveTest, HomeAndReplayButtonsLeaveAfterTwoSeconds) {
    const LeaveCase& c = GetParam();
    StartLevel(true, 0);
    // The panel is opened by hand, so its buttons can be pressed without first pausing, failing or
    // winning.
    Named(c.panel)->SetActive(true);
    engine::Time::SetTimeScale(0); // as the pause panel leaves it; leaving sets it back to 1
    Click(c.button);
    EXPECT_TRUE(Shown("loadingScreen"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The parking scene must still be active after 1.9 s; the change is due by 2.1 s.
    Tick(1.9);
    EXPECT_EQ(world().ActiveScene().name, kParkingScene);
    Tick(0.2);
    EXPECT_EQ(world().ActiveScene().name, c.scene);
    // Going home or replaying must not move the player on to another level.
    EXPECT_EQ(SaveData::Instance->ValetLevelNumber, 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, ParkingLeaveTest,
                         ::testing::Values(LeaveCase{"pausePanel", "p_homeBtn", "LevelMenu"},
                                           LeaveCase{"pausePanel", "p_replyBtn", "ParkingMode"},
                                           LeaveCase{"levelFailPanel", "lvlFailHomeBtn", "LevelMenu"},
                                           LeaveCase{"levelFailPanel", "lvlFailRestartbtn", "ParkingMode"},
                                           LeaveCase{"successPanel", "homeBtn", "LevelMenu"},
                                           LeaveCase{"successPanel", "replyBtn", "ParkingMode"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ParkingUITest, CarButtonsReachThePlayerCar) {
    StartLevel(true, 0);
    CarBehavior* car = Car();
    ASSERT_NE(car, nullptr);

    Click("rightIndicatorBtn");
    EXPECT_TRUE(car->rightOn);
    EXPECT_FALSE(car->leftOn);
    // Turning one side on turns the other off, so left is pressed while right is still blinking. A
    // second press on the same side turns it off.
    Click("leftIndicatorBtn");
    EXPECT_TRUE(car->leftOn);
    EXPECT_FALSE(car->rightOn);
    Click("leftIndicatorBtn");
    EXPECT_FALSE(car->leftOn);

    Click("headLightBtn");
    EXPECT_TRUE(car->HeadLightIsOn());
    EXPECT_TRUE(Shown("HeadLights"));

    // Kept for last, because the hazard lights switch both sides on and lock the left indicator
    // button, so the presses above would no longer work.
    Click("emergencyBtn");
    EXPECT_TRUE(car->EmergencyIsOn());
    EXPECT_TRUE(car->leftOn && car->rightOn);
    EXPECT_FALSE(ui->leftIndicatorBtn->interactable);
}

TEST_F(ParkingUITest, EveryButtonIsWired) {
    StartLevel(true, 0);
    const engine::Ref<engine::Button> buttons[] = {ui->startEngineBtn,
                                                   ui->camChangerBtn,
                                                   ui->seatBeltBtn,
                                                   ui->wiperBtn,
                                                   ui->rightIndicatorBtn,
                                                   ui->leftIndicatorBtn,
                                                   ui->headLightBtn,
                                                   ui->emergencyBtn,
                                                   ui->pauseBtn,
                                                   ui->p_homeBtn,
                                                   ui->p_replyBtn,
                                                   ui->p_resumeBtn,
                                                   ui->p_gyro,
                                                   ui->p_steering,
                                                   ui->p_arrow,
                                                   ui->p_lowQualtiy,
                                                   ui->p_MediumQualtiy,
                                                   ui->p_HighQualtiy,
                                                   ui->p_musicOn,
                                                   ui->p_soundOn,
                                                   ui->lvlFailskipBtn,
                                                   ui->lvlFailHomeBtn,
                                                   ui->lvlFailRestartbtn,
                                                   ui->homeBtn,
                                                   ui->replyBtn,
                                                   ui->nextBtn,
                                                   ui->contBtn,
                                                   ui->watchVideoToMultiply,
                                                   ui->closePopupCongo,
                                                   ui->closeModeUnlockBtn};
    for (const auto& b : buttons) {
        // A fatal check, because the next line goes through the reference and a missing button
        // would crash the test.
        ASSERT_NE(b.Get(), nullptr);
        // Exactly one listener is wanted: none leaves the button dead, and two would run its
        // handler twice for each press.
        EXPECT_EQ(b->onClick.ListenerCount(), 1u) << b->entity()->name;
    }
    EXPECT_FALSE(Logged("ParkingUI: button"));
}

} // namespace
} // namespace parkingtest
