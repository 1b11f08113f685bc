// BridgeAllow: bridge up and the ship away on the player's arrival, bridge down after the ship.
#include "world/BridgeAllow.h"

#include "world/FoldingBridge.h"

#include "career/GameManager.h"
#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "spline/SplineMover.h"

// A one-shot trigger works the bridge animator, the barrier signals and the ship; a shared flag
// later undoes the first two. The player's entry sets the animator's "ShipAllow" and starts the
// ship. Once GlobalManager's shipAllow is true, Update clears that bool and turns the signals off.
void BridgeAllow::Start() {
    foldingBrdige = world().FindObjectOfType<FoldingBridge>();
    if (foldingBrdige)
        bridgeAnimation = foldingBrdige->GetComponent<engine::Animator>();
    else
        engine::Log::Warning("BridgeAllow: the scene has no FoldingBridge");
    // A value still true from before would make Update lower the bridge again right after the
    // player's entry raises it.
    GlobalManager::Instance().shipAllow = false;
    FindShip();
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void BridgeAllow::Update() {
    // Only Start clears the flag here, so the lowering repeats each frame while it stays set.
    if (!GlobalManager::Instance().shipAllow) return;
    if (bridgeAnimation) bridgeAnimation->SetBool("ShipAllow", false);
    BarrierAnimationUp(false);
}

void BridgeAllow::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    if (bridgeAnimation) bridgeAnimation->SetBool("ShipAllow", true);
    BarrierAnimationUp(true);
    // The lesson picks its population on its own first frame, which may come after this one.
    FindShip();
    if (shipMover) shipMover->StartMove();
    // Once per level attempt.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void BridgeAllow::FindShip() {
    // A ship once found is kept; without a population shipMover stays empty for the retry on
    // entry.
    if (shipMover) return;
    engine::Entity* population = GameManager::ins ? GameManager::ins->currentPopulationOn.Get() : nullptr;
    if (population) shipMover = population->GetComponentInChildren<spline::SplineMover>(true);
}

void BridgeAllow::BarrierAnimationUp(bool active) {
    if (!foldingBrdige) return;
    for (auto& arm : foldingBrdige->barrierAnimation) {
        if (!arm) continue;
        arm->SetBool("SignalOn", active);
        engine::Entity* armEntity = arm->entity();
        // An arm with fewer than two children gets only the animator bool.
        if (armEntity->ChildCount() > 1) armEntity->GetChild(1)->SetActive(active);
    }
}
