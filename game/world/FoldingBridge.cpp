// FoldingBridge: only the cutscenes animate the bridge by its activation; levels drive it by trigger.
#include "world/FoldingBridge.h"

#include "engine/World.h"

void FoldingBridge::OnEnable() {
    ShowOpen(true);
}

void FoldingBridge::OnDisable() {
    ShowOpen(false);
}

void FoldingBridge::ShowOpen(bool open) {
    if (world().ActiveScene().name != kCutSceneScene) return;
    for (auto& arm : barrierAnimation)
        if (arm) arm->SetBool("SignalOn", open);
    for (auto& leaf : bridgeAnim)
        if (leaf) leaf->SetBool("ShipAllow", open);
}
