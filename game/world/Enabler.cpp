// Enabler: swaps two chunks as the player crosses the seam.
#include "world/Enabler.h"

#include "engine/World.h"
#include "engine/physics/Collider.h"

void Enabler::Start() {
    StartCoroutine(SearchForObjects(), "SearchForObjects");
}

engine::Coroutine Enabler::SearchForObjects() {
    for (;;) {
        if (objectToClose) co_return;
        // Find by name sees only active entities.
        objectToClose = world().Find(kEnterFallback);
        co_await engine::NextFrame();
    }
}

void Enabler::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    if (objectToInstantiate) objectToInstantiate->SetActive(false);
    if (objectToClose) objectToClose->SetActive(true);
}

void Enabler::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    if (objectToInstantiate) {
        objectToInstantiate->SetActive(true);
    } else {
        // Only remembered for the next time; not shown now.
        objectToInstantiate = world().Find(kExitFallback);
    }
    if (objectToClose) objectToClose->SetActive(false);
}
