// DissolveSphere: dissolves a car body in the garage by lowering its shader's cut-off height once,
// keeping the colour panel's buy and apply buttons blocked until the dissolve has ended.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

class DissolveSphere : public engine::Component {
public:
    static constexpr const char* kCutoffProperty = "_CutoffHeight";

    // The last one created.
    static inline engine::Ref<DissolveSphere> ins;

    std::shared_ptr<engine::Material> mat; // the renderer's own material instance
    bool isAllow = true;                   // the dissolve is still to run
    // --- authoring values ---
    float Speed = 0;        // cut-off decrease per frame and routine
    float initialValue = 0; // cut-off before and after the dissolve
    float finalValue = 0;   // cut-off at which the dissolve ends

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    engine::Coroutine ShaderEffect();

    std::string TypeName() const override { return "DissolveSphere"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void Begin();
};
