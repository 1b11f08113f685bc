// DelayInCarCutScene: a car of a cutscene that sets off along its path one second after it first
// became active.
#pragma once

#include "spline/SplineMover.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

class DelayInCarCutScene : public engine::Component {
public:
    static constexpr float kStartDelay = 1.0f;

    engine::Ref<spline::SplineMover> pathMover; // disabled in the asset

    void Start() override;
    void DelayStart();

    std::string TypeName() const override { return "DelayInCarCutScene"; }
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
};
