// Blend events from the camera blender's brain, and the garage screen's own set-up and wiring.
#include "GarageTest.h"

#include <gtest/gtest.h>

namespace {

// Checks that camera blends are reported as one start and one finish event, and that the garage
// screen sets itself up. The fixture builds a brain with two cameras and counts the events through
// two subscriptions; a test starts a blend by switching CamB on or off and then steps frames.
// Timing is the heart of it, as the check learns of a change one frame after the brain. The last
// test uses the full garage scene instead.
class BlendEventsTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        Build([&](engine::World& w) {
            auto* cam = w.CreateEntity("MainCamera");
            brain = cam->AddComponent<camblend::CameraBrain>();
            brain->defaultBlend = {camblend::BlendStyle::Linear, 0.5f};
            check = cam->AddComponent<CheckForCameraBlending>();
            w.CreateEntity("CamA")->AddComponent<camblend::VirtualCamera>();
            camB = w.CreateEntity("CamB");
            // Once active, CamB outranks CamA, so toggling it is enough to change the live camera.
            camB->AddComponent<camblend::VirtualCamera>()->priority = 20;
            camB->SetActive(false);
        });
        // Subscribed before the first frames, so an event raised by the opening cut would be
        // counted.
        started = CheckForCameraBlending::SubscribeStarted([this] { ++starts; });
        finished = CheckForCameraBlending::SubscribeFinished([this] { ++finishes; });
        Frames(2); // the first camera is cut to, not blended
    }

    camblend::CameraBrain* brain = nullptr;
    engine::Entity* camB = nullptr;
    CheckForCameraBlending* check = nullptr;
    CheckForCameraBlending::ListenerId started = 0, finished = 0;
    int starts = 0, finishes = 0;
};

} // namespace

TEST_F(BlendEventsTest, EachBlendRaisesOneStartAndOneFinishTheFrameAfterItEnds) {
    EXPECT_EQ(starts, 0);
    camB->SetActive(true);
    Frames(1); // the brain sees the change after the check has run
    EXPECT_EQ(starts, 0);
    Frames(1);
    EXPECT_EQ(starts, 1);
    // Still inside the 0.5 s blend, so neither a second start nor a finish may come.
    Tick(0.4);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 0);
    // The check runs before the brain in each frame, so it has not yet seen the end when this loop
    // stops.
    while (brain->IsBlending())
        Frames(1);
    EXPECT_EQ(finishes, 0) << "raised on the first frame after the blend";
    Frames(1);
    EXPECT_EQ(finishes, 1);
    Tick(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(BlendEventsTest, ADisabledBrainRaisesNothing) {
    brain->SetEnabled(false);
    camB->SetActive(true);
    Tick(1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(finishes, 0);

    // Back on, the brain blends to the camera that went live meanwhile; switched off mid-blend, the
    // blend counts as over.
    brain->SetEnabled(true);
    Frames(3);
    ASSERT_EQ(starts, 1);
    brain->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(BlendEventsTest, RemovedSubscribersAreNotCalledAndNoneIsFine) {
    camB->SetActive(true);
    Frames(3);
    ASSERT_EQ(starts, 1);
    // Removed in mid-blend, so the finish that follows must not reach the counter.
    CheckForCameraBlending::UnsubscribeFinished(finished);
    Tick(1);
    EXPECT_EQ(finishes, 0);

    CheckForCameraBlending::UnsubscribeStarted(started);
    // Blends back to CamA with no subscriber left; the flag below shows that the check still
    // followed the blend to its end.
    camB->SetActive(false);
    Tick(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(check->wasBlendingLastFrame);
}

TEST_F(GarageTest, ScreenHidesItsPanelsAndWiresEveryButton) {
    Open();
    // The scene builds this button and the congratulations panel active, so hiding them is the
    // screen's own work.
    EXPECT_FALSE(Shown("GarageUI/uiPanel/buyBtn"));
    EXPECT_FALSE(Shown("GarageUI/congratsPanel"));
    EXPECT_FALSE(Shown("GarageUI/colorPanel/colorImg"));
    EXPECT_EQ(ui().camBlend.Get(), &blend());
    // Exactly one listener each: none would leave a dead button, and two would run its action
    // twice per click.
    for (auto* button : {&ui().leftBtn, &ui().rightBtn, &ui().playBtn, &ui().buyBtn, &ui().previewBtn,
                         &ui().closeBtn, &ui().customizeBtn, &ui().okBtn, &ui().resumeColorBtn,
                         &ui().buyColorBtn, &ui().GetCoinOnVideoBtn, &ui().contBtnGiftCoins})
        EXPECT_EQ((*button)->onClick.ListenerCount(), 1u) << (*button)->entity()->name;
    for (auto& swatch : ui().newUIColors)
        EXPECT_EQ(swatch->onClick.ListenerCount(), 0u) << "swatches are bound by the scene";
}
