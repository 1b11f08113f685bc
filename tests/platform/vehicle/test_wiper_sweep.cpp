// The wipers sweep while they are switched on: the blades swing up the glass and back, mirror
// images of each other, and once switched off they finish the stroke and rest where they started.
#include "vehicle/WiperSweep.h"

#include "engine/Entity.h"
#include "engine/render/Animator.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class WiperSweepTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        Entity* wipers = world().CreateEntity("Wipers");
        left = world().CreateEntity("Wiper_L", wipers);
        right = world().CreateEntity("Wiper_R", wipers);
        left->transform.localRotation = QuaternionFromEuler({-60, 0, 0}); // leaning back with the glass
        right->transform.localRotation = left->transform.localRotation;
        rest = left->transform.localRotation;
        animator = wipers->AddComponent<Animator>();
        animator->SetBool("Move_Stop", true);
        sweep = wipers->AddComponent<vehicle::WiperSweep>();
        Frames(1);
    }
    // Degrees a blade is turned from its rest.
    float Turned(Entity* blade) const {
        const float d = std::abs(glm::dot(blade->transform.localRotation, rest));
        return glm::degrees(2 * std::acos(std::min(d, 1.0f)));
    }
    Entity* left = nullptr;
    Entity* right = nullptr;
    Quaternion rest{1, 0, 0, 0};
    Animator* animator = nullptr;
    vehicle::WiperSweep* sweep = nullptr;
};

TEST_F(WiperSweepTest, TheBladesRestWhileTheWipersAreOff) {
    Tick(2);
    EXPECT_NEAR(Turned(left), 0, 0.01f);
    EXPECT_NEAR(Turned(right), 0, 0.01f);
}

TEST_F(WiperSweepTest, SwitchedOnTheBladesSweepUpAndBackAndParkWhenSwitchedOff) {
    animator->SetBool("Move_Stop", false);
    float most = 0;
    bool backDown = false;
    for (int i = 0; i < 66; ++i) { // one stroke and a bit
        Frames(1);
        most = std::max(most, Turned(left));
        backDown = backDown || (most > 80 && Turned(left) < 10);
        // Mirror images: the right blade turns as far, the other way round the glass.
        EXPECT_NEAR(Turned(right), Turned(left), 0.05f);
    }
    EXPECT_NEAR(most, sweep->sweep, 2.0f) << "up to the top of the stroke";
    EXPECT_TRUE(backDown) << "and back down again";
    // Turned opposite ways: the two rotations from rest are not the same one.
    Tick(0.25);
    const Quaternion l = glm::inverse(rest) * left->transform.localRotation;
    const Quaternion r = glm::inverse(rest) * right->transform.localRotation;
    EXPECT_NEAR(l.z, -r.z, 1e-4f);
    EXPECT_GT(std::abs(l.z), 0.1f);

    // Switched off mid-stroke: the stroke runs out, then the blades rest.
    Tick(0.3);
    ASSERT_GT(Turned(left), 10);
    animator->SetBool("Move_Stop", true);
    Tick(1.5);
    EXPECT_NEAR(Turned(left), 0, 0.5f);
    EXPECT_NEAR(Turned(right), 0, 0.5f);
}

} // namespace
