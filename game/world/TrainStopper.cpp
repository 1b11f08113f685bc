// TrainStopper: only the train itself counts as having passed.
#include "world/TrainStopper.h"

#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/physics/Collider.h"

void TrainStopper::OnTriggerEnter(engine::Collider* other) {
    if (other && other->entity()->CompareTag("Train")) GlobalManager::Instance().trainAllow = true;
}
