// Lifter: the platform cycle, and letting the parking car go at the top.
#include "world/Lifter.h"

#include "career/CarBehavior.h"
#include "career/ParkingSceneLink.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace {

// Works on the squared length, which spares a square root: below 1e-10 means that points closer
// than 1e-5 units count as the same place.
bool Approximately(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

// The last step returns the target itself rather than a sum close to it, so the platform ends
// exactly there and Approximately recognises the arrival.
engine::Vector3 MoveTowards(const engine::Vector3& from, const engine::Vector3& to, float maxStep) {
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxStep || length == 0.0f) return to;
    return from + d / length * maxStep;
}

} // namespace

void Lifter::Start() {
    parentLifter = entity()->Parent();
    if (!parentLifter) {
        engine::Log::Error("Lifter: " + entity()->name + " is not under a lift platform");
        return;
    }
    initialValue = parentLifter->transform.position();
}

void Lifter::OnTriggerEnter(engine::Collider* other) {
    if (other && other->entity()->CompareTag("Player")) isAllow = true;
}

// coolDownTime decides the phase: it fills up to 5 at the bottom, keeps its value during the rise,
// drains to 0 at the top and stays 0 during the descent. It starts full, so with finalValue set
// the platform rises on its first update.
void Lifter::Update() {
    engine::Entity* platform = parentLifter.Get();
    if (!platform) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = platform->transform;

    if (Approximately(t.position(), initialValue)) {
        coolDownTime += dt;
        if (coolDownTime >= kWaitTime) {
            coolDownTime = kWaitTime;
            isAllow = true;
        }
        if (_collider) _collider->entity()->SetActive(false);
    }
    // Has to come before the rise below: it clears isAllow again, so a player entering the trigger
    // during the descent does not turn the platform round.
    if (coolDownTime <= 0) {
        isAllow = false;
        t.SetPosition(MoveTowards(t.position(), initialValue, kSpeed * dt));
    }
    if (isAllow && finalValue) {
        const engine::Vector3 top = finalValue->transform.position();
        t.SetPosition(MoveTowards(t.position(), top, kSpeed * dt));
        if (Approximately(t.position(), top)) {
            coolDownTime = std::max(0.0f, coolDownTime - dt);
            if (CarBehavior* car = ParkingCar()) {
                if (engine::Rigidbody* body = car->rigidbody()) body->drag = kReleasedDrag;
                // Detached so that the descending platform does not take the car along. The branch
                // runs every frame at the top; the parent test skips a car that is already free.
                if (car->entity()->Parent()) car->entity()->SetParent(nullptr, true);
            }
            if (_collider) _collider->entity()->SetActive(true);
        }
    }
}

CarBehavior* Lifter::ParkingCar() {
    // The parking scene has one player car, the one its controller made.
    if (!ParkingSceneLink::Current()) return nullptr;
    if (!parkingCar_) parkingCar_ = world().FindObjectOfType<CarBehavior>();
    return parkingCar_.Get();
}

void Lifter::Inspect(engine::Inspector& in) const {
    in.Field("isAllow", isAllow);
    in.Field("coolDownTime", coolDownTime);
}
