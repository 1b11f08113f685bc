// A career level with the player car moved to a quiet side lane (away from the route's checkpoints),
// its route arrow pointing far ahead along +z, and helpers that lay trigger zones across that lane
// and drive the real car body through them.
//
// The lane runs along +z at x = kLaneX. A zone laid at z spans z +- depth / 2; the car is 4.2 m long,
// so it is inside a zone of depth 2 at z while its centre is within z +- 3.1.
// Facing +z is the right way; facing -z is the wrong way (the arrow's target lies behind).
#pragma once

#include "CareerFixture.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"

#include <string>

namespace careertest {

class RuleZoneFixture : public CareerFixture {
public:
    static constexpr float kLaneX = 200.0f;
    static constexpr int kLevel = 2; // an ordinary lesson: no speed limit, OK lets the car go

    void SetUp() override;

    // A trigger zone across the lane at z, with component T on it; call Arm() once all are laid.
    template <class T>
    T* Lay(const std::string& name, float z, float depth = 2.0f, const std::string& tag = "Untagged") {
        T* zone = nullptr;
        Build([&](engine::World& w) {
            engine::Entity* e = w.CreateEntity(name);
            e->tag = tag;
            e->transform.SetPosition({kLaneX, 0, z});
            auto* box = e->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {10, 3, depth};
            zone = e->AddComponent<T>();
        });
        return zone;
    }
    // Runs the zones' first frame and the 1 s after which they look up the car and the display.
    void Arm();

    // Puts the still car on the lane at z, facing +z (forward) or -z.
    void PlaceCar(float z, bool facingPlusZ = true);
    // Rolls the car along the lane at vz metres per second (world z; negative is towards -z) until
    // its centre passes z, then keeps it rolling a few frames so the trigger events are in, and
    // (unless told to keep rolling) stops it. Fails the test if the car never gets there (for
    // example, while it is held).
    void DriveTo(float z, float vz, bool stopThere = true);
    // Rolls at vz for this many seconds, then stops.
    void Roll(float vz, double seconds);
    float CarZ() const;

    // The car's trigger colliders in front and behind, tagged as the overtaking zones expect.
    void FitBumpers();
    engine::BoxCollider* frontBumper = nullptr;
    engine::BoxCollider* backBumper = nullptr;

    // The level's counters.
    static int Cash();
    static int Fines();
    static int Rules();
    static void SetCash(int coins);

private:
    void Push(float vz);
};

} // namespace careertest
