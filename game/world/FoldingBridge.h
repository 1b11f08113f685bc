// FoldingBridge: the opening bridge's leaves and barrier arms; in the cutscenes it opens while shown.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Animator.h"

#include <vector>

class FoldingBridge : public engine::Component {
public:
    static constexpr const char* kCutSceneScene = "CutScenes";

    // Barrier arms; each arm's entity has its signal as child 1. Authoring value.
    std::vector<engine::Ref<engine::Animator>> barrierAnimation;
    std::vector<engine::Ref<engine::Animator>> bridgeAnim; // the leaves. Authoring value.

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "FoldingBridge"; }

private:
    void ShowOpen(bool open);
};
