// StopCar: the engine is toggled through the vehicle's own kill-or-start operation.
#include "world/StopCar.h"

#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

void StopCar::OnEnable() {
    if (vehicle::CarController* car = carController.Get()) {
        car->canControl = false;
        car->engineRunning = true;
        car->KillOrStartEngine(); // running -> stopped
    }
    isAllow = true;
}

void StopCar::Start() {
    if (carController) rb = carController->rigidbody();
}

void StopCar::Update() {
    if (!isAllow) return;
    if (engine::Rigidbody* body = Body()) body->drag = kDragPerSecond * engine::Time::deltaTime();
}

void StopCar::OnDisable() {
    if (vehicle::CarController* car = carController.Get()) {
        car->canControl = true;
        car->engineRunning = false;
        car->KillOrStartEngine(); // stopped -> running
    }
    isAllow = false;
    if (engine::Rigidbody* body = Body()) body->drag = kReleasedDrag;
}

engine::Rigidbody* StopCar::Body() {
    // Switched off before its first frame, the body is still reachable through the controller.
    if (!rb && carController) rb = carController->rigidbody();
    return rb.Get();
}
