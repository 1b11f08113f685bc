// ShipTrigger: only the ship itself counts as having passed.
#include "world/ShipTrigger.h"

#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/physics/Collider.h"

void ShipTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other && other->entity()->CompareTag("Ship")) GlobalManager::Instance().shipAllow = true;
}
