// Civilian_move: a pedestrian walking between way points, talking, idling and sweeping at the stops,
// alone or with a partner, a sweeper or a guest.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}

class Civilian_move : public engine::Component {
public:
    static constexpr float kTalkTime = 8.0f; // seconds of talk at B
    static constexpr float kPauseAtC = 5.0f; // seconds at C with FourTogether
    static constexpr float kArrived = 1e-5f; // units from a point that count as there

    // Way points; B is the meeting point. Authoring values.
    engine::Ref<engine::Entity> PointA;
    engine::Ref<engine::Entity> PointB;
    engine::Ref<engine::Entity> PointC;
    engine::Ref<engine::Entity> PointBSecond; // where a secondone walks instead of A. Authoring value.
    float Speed = 10;                         // units per second. Authoring value.
    engine::Ref<engine::Animator> Agent;
    engine::Ref<engine::Animator> TargetAgent2; // a partner; off until the pair meets
    engine::Ref<engine::Animator> TargetSweeper;
    bool AnimationSwitch = false; // talk at B, with partner and sweeper
    bool Sweeper = false;
    bool TwoTogether = false;          // after B on to C instead of back to A
    bool FourTogether = false;         // wait at C before turning back
    engine::Ref<engine::Entity> Guest; // for secondone: who comes to B
    bool secondone = false;            // wait at B for Guest, return to PointBSecond

    // The current leg; none while a delayed call is pending.
    bool forPointB = true;
    bool forPointA = false;
    bool forPointC = false;

    void Start() override;
    void FixedUpdate() override;

    // Ends a meeting and starts the next leg (also a delayed call).
    void Talk();
    // Turns back from C (also a delayed call).
    void ReverseCycle();

    std::string TypeName() const override { return "Civilian_move"; }
    void Inspect(engine::Inspector& in) const override;

private:
    // One step towards p; true on arrival.
    bool WalkTowards(const engine::Entity* p);
    bool At(const engine::Entity* p) const;
    void Face(const engine::Entity* p);
    void SetLeg(bool b, bool a, bool c);
    static void Trigger(engine::Animator* anim, const char* name);
};
