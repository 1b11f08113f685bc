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
    FindCrossing();
    GlobalManager::Instance().trainAllow = false;
}

void TrainAllow::Update() {
    if (!GlobalManager::Instance().trainAllow) return;
    BarrierAnimationEnable(false);
    SetSignal(false);
}

void TrainAllow::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    // The lesson picks its population on its own first frame, which may come after this one.
    if (!FindCrossing() && GameManager::ins)
        engine::Log::Warning("TrainAllow: the lesson's population holds no crossing barriers or train");
    BarrierAnimationEnable(true);
    SetSignal(true);
    if (trainMove) trainMove->StartMove();
    // Once per level attempt.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

bool TrainAllow::FindCrossing() {
    if (barrierAnim && trainMove) return true;
    engine::Entity* population = GameManager::ins ? GameManager::ins->currentPopulationOn.Get() : nullptr;
    if (!population) return false;
    // Also while the population is switched off (small devices): the barriers then stay where
    // they are and the train does not move.
    barrierAnim = population->GetComponentInChildren<BarrierAnimations>(true);
    engine::Entity* train = population->ChildCount() > 1 ? population->GetChild(1) : nullptr;
    if (train) trainMove = train->GetComponentInChildren<spline::SplineMover>(true);
    return barrierAnim && trainMove;
}

void TrainAllow::BarrierAnimationEnable(bool active) {
    if (!barrierAnim) return;
    for (auto& arm : barrierAnim->anim)
        if (arm) arm->SetBool("SignalOn", active);
}

void TrainAllow::SetSignal(bool on) {
    if (engine::Entity* signal = barrierAnim ? barrierAnim->Signal() : nullptr) signal->SetActive(on);
}
