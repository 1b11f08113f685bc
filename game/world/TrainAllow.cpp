// TrainAllow: barriers down and the train away on the player's arrival, barriers up after the train.
#include "world/TrainAllow.h"

#include "world/BarrierAnimations.h"

#include "career/GameManager.h"
#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "spline/SplineMover.h"

void TrainAllow::Start() {
    engine::Entity* population = GameManager::ins ? GameManager::ins->currentPopulationOn.Get() : nullptr;
    if (population) {
        barrierAnim = population->GetComponentInChildren<BarrierAnimations>();
        engine::Entity* train = population->ChildCount() > 1 ? population->GetChild(1) : nullptr;
        if (train) trainMove = train->GetComponentInChildren<spline::SplineMover>();
    } else if (GameManager::ins) {
        // A lesson without its population cannot close the crossing; outside a lesson (the city
        // behind a cutscene) there is nothing to close it for.
        engine::Log::Warning("TrainAllow: no career population to find the crossing in");
    }
    GlobalManager::Instance().trainAllow = false;
}

void TrainAllow::Update() {
    if (!GlobalManager::Instance().trainAllow) return;
    BarrierAnimationEnable(false);
    SetSignal(false);
}

void TrainAllow::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    BarrierAnimationEnable(true);
    SetSignal(true);
    if (trainMove) trainMove->StartMove();
    // Once per level attempt.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void TrainAllow::BarrierAnimationEnable(bool active) {
    if (!barrierAnim) return;
    for (auto& arm : barrierAnim->anim)
        if (arm) arm->SetBool("SignalOn", active);
}

void TrainAllow::SetSignal(bool on) {
    if (engine::Entity* signal = barrierAnim ? barrierAnim->Signal() : nullptr) signal->SetActive(on);
}
