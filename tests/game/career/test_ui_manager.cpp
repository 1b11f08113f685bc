// The career heads-up display's wiring: the indicator buttons differ only by their Indicator value,
// the car buttons reach the car given at set-up, and a button left out of the authoring is reported
// without costing the others their handlers.
#include "CareerFixture.h"

#include "career/Indicator.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "support/FixtureLayout.h"

using careertest::CareerFixture;

namespace {

class HudWiring : public CareerFixture {};

TEST_F(HudWiring, IndicatorButtonsAreToldApartOnlyByTheirIndicatorValue) {
    StartLevel(3);
    Named("leftIndic")->GetComponent<Indicator>()->value = 1;
    Named("rightIndic")->GetComponent<Indicator>()->value = 0;
    Click("leftIndic");
    EXPECT_TRUE(Car()->rightOn);
    EXPECT_FALSE(Car()->leftOn);
    Click("rightIndic");
    EXPECT_TRUE(Car()->leftOn);
    EXPECT_FALSE(Car()->rightOn);
}

TEST_F(HudWiring, CarButtonsReachTheCarOfTheLevel) {
    StartLevel(3);
    ASSERT_EQ(ui->currentCarBehavior.Get(), Car());
    Click("headLight");
    EXPECT_TRUE(Car()->HeadLightIsOn());
    Click("cruiseBtn");
    EXPECT_TRUE(Car()->isCruisePress);
}

TEST(HudWiringAlone, ButtonsLeftOutAreReportedAndAClickWithoutControllerIsHarmless) {
    testsupport::SceneHarness scene;
    scene.Build([](engine::World& w) {
        engine::Entity* root = w.CreateEntity("HUD");
        testsupport::MakeCanvas(root);
        auto* hud = root->AddComponent<UIManager>();
        engine::Entity* start = w.CreateEntity("startButton", root);
        testsupport::PlaceControl(start);
        hud->startButton = start->AddComponent<engine::Button>();
    });
    scene.Frames(1);
    EXPECT_TRUE(scene.Logged("UIManager: button 'cruiseBtn' is not set"));
    EXPECT_TRUE(scene.Logged("UIManager: button 'driveNowBtn' is not set"));
    EXPECT_FALSE(scene.Logged("'startButton' is not set"));
    scene.Click("startButton");
    EXPECT_TRUE(scene.Logged("UIManager: no career controller for EngineStartButton"));
}

} // namespace
