// Shine effect: the sweep's timeline (delay, sweep, loop delay), unscaled play, and the band's reach.
#include "tween/ShineEffect.h"

#include "engine/Time.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Ticks a ShineEffect and reads back its location, 0 to 1 along the sweep, and the light it gives.
// SetUp gives it a looping sweep on unscaled time, which one test replaces with a single scaled
// sweep, and Brightest shows whether the band is on the widget.
class ShineEffectTest : public testsupport::SceneFixture {
protected:
    tween::ShineEffect* shine = nullptr;
    void SetUp() override {
        Build([&](World& w) { shine = w.CreateEntity("shine")->AddComponent<tween::ShineEffect>(); });
        // The level grid's preset.
        shine->effectFactor = 0.4f;
        shine->softness = 1;
        shine->rotation = 135;
        shine->width = 0.11f;
        shine->gloss = 0.66f;
        shine->brightness = 0.5f;
        shine->player = {true, true, 1.2f, 2.0f, 2.0f, true};
    }
    // Samples a 21 by 21 grid, edges included; its 0.05 spacing is finer than the 0.11 band width.
    float Brightest() const {
        float best = 0;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j)
                best = std::max(best, shine->IntensityAt({i / 20.0f, j / 20.0f}));
        return best;
    }
};

TEST_F(ShineEffectTest, SweepsAfterItsDelayAndRepeatsAfterTheLoopDelayEvenWhilePaused) {
    Time::SetTimeScale(0);
    Tick(1.9);
    EXPECT_EQ(shine->location, 0);
    EXPECT_EQ(Brightest(), 0) << "the band waits off the widget";

    Tick(0.7); // 0.6 s into the 1.2 s sweep
    EXPECT_NEAR(shine->location, 0.5f, 0.03f);
    EXPECT_NEAR(Brightest(), 0.4f, 0.05f);

    // Now 3.6 s from the start: the sweep ended at 3.2 s and the next begins at 5.2 s, so location
    // rests at 1.
    Tick(1.0); // in the loop delay
    EXPECT_EQ(shine->location, 1);
    EXPECT_EQ(Brightest(), 0);

    Tick(2.2); // 2.0 + 1.2 + 2.0 + 0.6 s from the start: halfway through the second sweep
    EXPECT_NEAR(shine->location, 0.5f, 0.03f);
    EXPECT_TRUE(shine->IsPlaying());
}

TEST_F(ShineEffectTest, SingleSweepOnScaledTimeEndsAndADisabledShineShowsNothing) {
    shine->player = {true, false, 1.0f, 0.0f, 0.0f, false};
    Time::SetTimeScale(0);
    Tick(1.0);
    EXPECT_EQ(shine->location, 0);
    Time::SetTimeScale(1);
    Tick(1.5);
    EXPECT_EQ(shine->location, 1);
    EXPECT_FALSE(shine->IsPlaying());

    // Disabling rewinds location at once, with no tick in between.
    shine->SetEnabled(false);
    EXPECT_EQ(shine->location, 0);
    EXPECT_EQ(Brightest(), 0);
    shine->SetEnabled(true);
    Tick(0.5);
    EXPECT_NEAR(shine->location, 0.5f, 0.03f) << "switching it on again starts over";
}

} // namespace
