// Posterize: a screen effect that reduces every colour channel to a few levels.
#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

class Posterize : public engine::Component {
public:
    static constexpr const char* kShaderName = "Hidden/Posterize";

    int numberOfBins = 10;                               // levels per channel; authoring value, at least 1
    std::shared_ptr<engine::Material> posterizeMaterial; // made on the first render

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    // Authoring-time check: at least one level.
    void OnValidate();

    std::string TypeName() const override { return "Posterize"; }
    void Inspect(engine::Inspector& in) const override;
};
