// The side-lane career level of the rule-zone tests (see RuleZoneFixture.h).
#include "RuleZoneFixture.h"

#include "career/DirectionalArrow.h"

#include "core/GlobalManager.h"

#include "engine/Math.h"

#include <glm/gtc/quaternion.hpp>

namespace careertest {

// Starts an ordinary level, moves the car to a side lane and drives it by writing its body's
// velocity instead of using the pedals. SetUp must have a car before it hands over control, aims
// the route arrow far ahead and places the car at z = 0. Tests then lay zones, call Arm, and move
// with DriveTo or Roll, both of which go through Push frame by frame. The counters are read
// straight from GlobalManager.
void RuleZoneFixture::SetUp() {
    CareerFixture::SetUp();
    StartLevel(kLevel);
    ASSERT_NE(Car(), nullptr);
    // Nobody at the wheel: the test pushes the body, the package still reads its speed.
    Controller()->externalController = true;
    Build([&](engine::World& w) {
        engine::Entity* ahead = w.CreateEntity("FarAhead");
        ahead->transform.SetPosition({kLaneX, 0, 1000});
        Car()->directionalArrow->target = ahead;
    });
    PlaceCar(0);
}

void RuleZoneFixture::Arm() {
    // A tenth of a second more than the 1 s the zones wait, so the lookup is surely over.
    Tick(1.1);
}

void RuleZoneFixture::PlaceCar(float z, bool facingPlusZ) {
    engine::Entity* car = Car()->entity();
    car->transform.SetPosition({kLaneX, 0, z});
    car->transform.SetRotation(
        glm::angleAxis(facingPlusZ ? 0.0f : glm::pi<float>(), engine::Vector3(0, 1, 0)));
    // Clears any leftover motion, which would otherwise carry the car off its new place during the
    // frames below.
    Body()->velocity = {0, 0, 0};
    Frames(3);
}

void RuleZoneFixture::Push(float vz) {
    // Written anew for every frame, so drag or a contact can slow the car for one frame at most.
    Body()->velocity = {0, 0, vz};
    Frames(1);
}

void RuleZoneFixture::DriveTo(float z, float vz, bool stopThere) {
    // A limit against endless loops when the car is held: 3000 frames are 50 s at 60 frames a
    // second.
    for (int i = 0; i < 3000; ++i) {
        // The sign of vz decides which side counts as arrived. A speed of zero matches neither
        // case and ends in the failure below.
        if ((vz > 0 && CarZ() >= z) || (vz < 0 && CarZ() <= z)) {
            for (int k = 0; k < 3; ++k)
                Push(vz);
            if (stopThere) {
                Body()->velocity = {0, 0, 0};
                Frames(3);
            }
            return;
        }
        Push(vz);
    }
    ADD_FAILURE() << "the car did not reach z = " << z << " (it is at " << CarZ() << ")";
}

void RuleZoneFixture::Roll(float vz, double seconds) {
    // Rounds to the nearest whole frame: 0.33 s is 19.8 frames and becomes 20.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i)
        Push(vz);
    Body()->velocity = {0, 0, 0};
    Frames(3);
}

float RuleZoneFixture::CarZ() const {
    return Car()->entity()->transform.position().z;
}

void RuleZoneFixture::FitBumpers() {
    Build([&](engine::World& w) {
        auto bumper = [&](const char* name, const char* tag, float z) {
            engine::Entity* e = w.CreateEntity(name, Car()->entity());
            e->tag = tag;
            e->transform.localPosition = {0, 0, z};
            auto* box = e->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {1.6f, 1.0f, 0.6f};
            return box;
        };
        // Centred 1.8 m ahead and 0.6 m deep, it covers 1.5 to 2.1 m, ending level with the nose
        // of the 4.2 m car. The rear one mirrors it.
        frontBumper = bumper("FrontBumper", "PlayerColliderF", 1.8f);
        backBumper = bumper("BackBumper", "PlayerColliderB", -1.8f);
    });
    Frames(2);
}

int RuleZoneFixture::Cash() {
    return GlobalManager::Instance().cashValue;
}

int RuleZoneFixture::Fines() {
    return GlobalManager::Instance().totalFine;
}

int RuleZoneFixture::Rules() {
    return GlobalManager::Instance().ruleFollowed;
}

void RuleZoneFixture::SetCash(int coins) {
    GlobalManager::Instance().cashValue = coins;
}

} // namespace careertest
