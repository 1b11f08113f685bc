// A walker's limbs: the legs swing forward and back in step with the ground covered, each arm with
// the other side's leg, wider at walking pace than at a shuffle, and they settle when it stands;
// with nothing drawing the models (headless) they are not posed, and take the same pose once drawn.
#include "world/WalkCycle.h"

#include "world/Civilian_move.h"

#include "engine/Entity.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

// A backend that draws the models (as the window's does), drawing nothing here.
class ModelDrawingBackend : public RenderBackend {
public:
    bool DrawsModels() const override { return true; }
};

class WalkCycleTest : public testsupport::SceneFixture {
protected:
    Entity* person = nullptr;
    WalkCycle* cycle = nullptr;
    Entity* limbs[4] = {}; // left leg, right leg, left arm, right arm

    void SetUp() override {
        Drawn(true);
        Build([&](World& w) {
            person = w.CreateEntity("person");
            cycle = person->AddComponent<WalkCycle>();
            const char* names[4] = {"Leg_L", "Leg_R", "Arm_L", "Arm_R"};
            for (int i = 0; i < 4; ++i) {
                limbs[i] = w.CreateEntity(names[i], person);
                limbs[i]->transform.localPosition = Vector3(i % 2 ? 0.1f : -0.1f, i < 2 ? 0.9f : 1.45f, 0);
            }
            cycle->legs = {limbs[0], limbs[1]};
            cycle->arms = {limbs[2], limbs[3]};
        });
        Frames(1);
    }
    void Drawn(bool on) {
        world().GetOrAddSystem<RenderSystem>().SetBackend(on ? std::make_shared<ModelDrawingBackend>()
                                                             : nullptr);
    }
    // How far forward (+z) a limb's far end (a metre down it) swings, in the person's space.
    float Reach(int i) const { return (limbs[i]->transform.localRotation * Vector3(0, -1, 0)).z; }
    // Walks at a speed for a while, moving the person straight ahead.
    void Walk(float speed, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int k = 0; k < frames; ++k) {
            person->transform.localPosition += Vector3(0, 0, speed / 60.0f);
            Frames(1);
        }
    }
};

TEST_F(WalkCycleTest, LegsSwingOppositeEachOtherAndEachArmWithTheOtherLeg) {
    Walk(1.4f, 1.0);
    float widest = 0;
    int opposite = 0, checked = 0;
    for (int k = 0; k < 60; ++k) {
        Walk(1.4f, 1.0 / 60);
        const float left = Reach(0), right = Reach(1);
        widest = std::max(widest, std::fabs(left));
        if (std::fabs(left) < 0.05f) continue;
        ++checked;
        opposite += (left > 0) != (right > 0);
        // The left arm goes with the right leg, the right arm with the left.
        EXPECT_EQ(Reach(2) > 0, right > 0) << "frame " << k;
        EXPECT_EQ(Reach(3) > 0, left > 0) << "frame " << k;
    }
    EXPECT_GT(checked, 30);
    EXPECT_EQ(opposite, checked) << "a leg forward while the other is back";
    EXPECT_GT(widest, std::sin(glm::radians(cycle->legSwing)) * 0.8f) << "a full stride at walking pace";
}

TEST_F(WalkCycleTest, TheSwingFollowsTheGroundCoveredAndSettlesWhenStanding) {
    // One full swing of a leg per stride walked: after whole strides it is back where it started.
    Walk(1.2f, 2.0);
    const float before = cycle->phaseSwing();
    Walk(1.2f, cycle->stride / 1.2);
    EXPECT_NEAR(cycle->phaseSwing(), before, 0.08f);
    // A slow shuffle swings less than a walk.
    Walk(0.3f, 2.0);
    EXPECT_LT(cycle->amount(), 0.4f);
    // Standing, the limbs come back to hang straight.
    Walk(0, 2.0);
    EXPECT_LT(cycle->amount(), 0.01f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Reach(i), 0.0f, 0.02f) << "limb " << i;
}

TEST_F(WalkCycleTest, APedestrianWalkingItsLegSwingsItsLimbs) {
    Entity* a = nullptr;
    Entity* b = nullptr;
    Build([&](World& w) {
        a = w.CreateEntity("A");
        b = w.CreateEntity("B");
        b->transform.localPosition = Vector3(0, 0, 20);
        auto* walker = person->AddComponent<Civilian_move>();
        walker->PointA = a;
        walker->PointB = b;
        walker->Speed = 1.4f;
        walker->Agent = person->AddComponent<Animator>();
    });
    Tick(2);
    EXPECT_GT(cycle->amount(), 0.8f) << "walking from A to B";
    float widest = 0;
    for (int k = 0; k < 60; ++k) {
        Frames(1);
        widest = std::max(widest, std::fabs(Reach(0)));
    }
    EXPECT_GT(widest, 0.3f);
}

TEST_F(WalkCycleTest, UndrawnLimbsStayPutAndTakeThePoseOfTheirSwingOnceDrawn) {
    Drawn(false);
    Walk(1.4f, 1.5);
    EXPECT_GT(cycle->amount(), 0.8f) << "the walk is followed undrawn";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Reach(i), 0.0f) << "limb " << i << " posed with nothing drawing it";
    Drawn(true);
    Walk(1.4f, 1.0 / 60);
    // The left leg reaches forward by the sine of its swing's angle, the right one back as far.
    const float swing = cycle->phaseSwing() * cycle->amount();
    const float reach = std::sin(glm::radians(swing * cycle->legSwing));
    EXPECT_GT(std::fabs(reach), 0.01f);
    EXPECT_NEAR(Reach(0), reach, 1e-4f);
    EXPECT_NEAR(Reach(1), -reach, 1e-4f);
}

} // namespace
