// LevelFinish: the engine-stop zone.
#include "career/LevelFinish.h"

#include "engine/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

void LevelFinish::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    // The car is the body the collider moves with; a collider without one may sit on the car itself.
    engine::Rigidbody* body = other->attachedRigidbody();
    engine::Entity* car = body ? body->entity() : other->entity();
    if (auto* controller = car->GetComponentInParent<vehicle::CarController>()) controller->KillEngine();
}
