// BarrierAnimations: the barrier arms of one level crossing.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Animator.h"

#include <vector>

class BarrierAnimations : public engine::Component {
public:
    // The arms; the first arm's entity has the flashing signal as child 1. Authoring value.
    std::vector<engine::Ref<engine::Animator>> anim;

    // The first arm's signal, or nullptr.
    engine::Entity* Signal() const;

    std::string TypeName() const override { return "BarrierAnimations"; }
};
