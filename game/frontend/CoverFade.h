// CoverFade: a cover (the loading screens shown while a scene is left) that fades in over a quarter
// of a second on real time, so the screen behind fades out under it instead of vanishing at once.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Graphic;
}

class CoverFade : public engine::Component {
public:
    static constexpr float kSeconds = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string TypeName() const override { return "CoverFade"; }

private:
    void Apply(float t);

    // The cover's graphics and what it holds, each with its own opacity, reached at the end.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> graphics_;
    float elapsed_ = -1; // seconds since shown; below 0 when not fading
};
