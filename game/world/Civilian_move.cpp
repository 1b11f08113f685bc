// Civilian_move: legs B, A and C on the physics step; meetings and turns by delayed calls.
#include "world/Civilian_move.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

namespace {

// Of the distance from the world origin: far more than a placement's rounding through its parents.
constexpr float kFarShort = 1e-3f;

// Whether lengths under `e` are world lengths: no level from it up is scaled.
bool Unscaled(const engine::Entity* e) {
    for (; e; e = e->Parent())
        if (e->transform.localScale != engine::Vector3(1)) return false;
    return true;
}

// Where a walker at `from` stands after a step of `step` towards `to`: on it (`*landed`) when it is
// no farther, else that far along the way (or where it was, at no speed). `*length`: the way before.
engine::Vector3 StepTowards(const engine::Vector3& from, const engine::Vector3& to, float step, bool* landed,
                            float* length) {
    const engine::Vector3 d = to - from;
    *length = glm::length(d);
    *landed = *length <= step || *length == 0.0f;
    if (*landed) return to;
    return step > 0 ? from + d / *length * step : from;
}

} // namespace

void Civilian_move::Start() {
    Face(PointB.Get());
    if (TargetAgent2) TargetAgent2->SetEnabled(false);
}

void Civilian_move::FixedUpdate() {
    if (forPointB) {
        if (secondone) {
            if (Guest && PointB &&
                glm::length(Guest->transform.position() - PointB->transform.position()) < kArrived) {
                CancelInvoke("Talk");
                Invoke("Talk", kTalkTime, [this] { Talk(); });
                Trigger(Agent.Get(), "Talk");
                SetLeg(false, false, false);
            }
            return;
        }
        if (!WalkTowards(PointB.Get())) return;
        SetLeg(false, false, false);
        if (AnimationSwitch) {
            if (TargetAgent2) TargetAgent2->SetEnabled(true);
            CancelInvoke("Talk");
            Invoke("Talk", kTalkTime, [this] { Talk(); });
            Trigger(Agent.Get(), "Talk");
            Trigger(TargetAgent2.Get(), "Talk");
            if (Sweeper) Trigger(TargetSweeper.Get(), "Talk");
        } else {
            Talk();
        }
    } else if (forPointA) {
        const engine::Entity* target = secondone ? PointBSecond.Get() : PointA.Get();
        if (!WalkTowards(target)) return;
        if (secondone) Trigger(Agent.Get(), "Idle");
        Face(PointB.Get());
        SetLeg(true, false, false);
    } else if (forPointC) {
        if (!WalkTowards(PointC.Get())) return;
        if (FourTogether) {
            SetLeg(false, false, false);
            Invoke("ReverseCycle", kPauseAtC, [this] { ReverseCycle(); });
        } else {
            ReverseCycle();
        }
    }
}

void Civilian_move::Talk() {
    if (TwoTogether) {
        Trigger(Agent.Get(), "Walk");
        Face(PointC.Get());
        SetLeg(false, false, true);
    } else {
        Face(PointA.Get());
        SetLeg(false, true, false);
    }
    if (AnimationSwitch) {
        Trigger(Agent.Get(), "Walk");
        Trigger(TargetAgent2.Get(), "Walk");
        if (Sweeper) Trigger(TargetSweeper.Get(), "Sweep");
    }
}

void Civilian_move::ReverseCycle() {
    Face(secondone ? PointB.Get() : PointA.Get());
    SetLeg(false, true, false);
}

bool Civilian_move::WalkTowards(const engine::Entity* p) {
    // A missing way point is never reached.
    if (!p) return false;
    engine::Transform& t = entity()->transform;
    const float step = Speed * engine::Time::deltaTime();
    if (p->Parent() == entity()->Parent() && Unscaled(entity()->Parent())) {
        // Walker and way point side by side under parents that keep lengths (the city's walkers):
        // the same walk in their parent's frame, without going up and down the parents.
        const engine::Vector3 to = p->transform.localPosition;
        bool landed;
        float length;
        t.localPosition = StepTowards(t.localPosition, to, step, &landed, &length);
        return glm::length(to - t.localPosition) < kArrived;
    }
    const engine::Vector3 from = t.position();
    const engine::Vector3 to = p->transform.position();
    bool landed;
    float length;
    const engine::Vector3 next = StepTowards(from, to, step, &landed, &length);
    if (landed || step > 0) t.SetPosition(next);
    // The way point stays where it was unless it moves with the walker, so its place need not be
    // worked out again down its parent chain.
    if (p->IsChildOf(entity())) return At(p);
    // Put on the point: there, whatever its place reads back as through the parents.
    if (landed) return true;
    // Still well short of it after the step: the place read back through the parents differs from
    // the one set by rounding only, far less than what is left, so it cannot count as there.
    if (length - std::max(step, 0.0f) > kFarShort * (1.0f + glm::length(from) + glm::length(to)))
        return false;
    return glm::length(t.position() - to) < kArrived;
}

bool Civilian_move::At(const engine::Entity* p) const {
    return p && glm::length(entity()->transform.position() - p->transform.position()) < kArrived;
}

void Civilian_move::Face(const engine::Entity* p) {
    if (!p) return;
    engine::Vector3 target = p->transform.position();
    if (glm::length(target - entity()->transform.position()) < kArrived) return;
    entity()->transform.LookAt(target);
}

void Civilian_move::SetLeg(bool b, bool a, bool c) {
    forPointB = b;
    forPointA = a;
    forPointC = c;
}

void Civilian_move::Trigger(engine::Animator* anim, const char* name) {
    if (anim) anim->SetTrigger(name);
}

void Civilian_move::Inspect(engine::Inspector& in) const {
    in.Field("forPointB", forPointB);
    in.Field("forPointA", forPointA);
    in.Field("forPointC", forPointC);
    in.Field("Speed", Speed);
}
