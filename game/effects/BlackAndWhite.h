// BlackAndWhite: a screen effect that turns the picture grey; the parking level switches it on when
// the player fails.
#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

class BlackAndWhite : public engine::Component {
public:
    static constexpr const char* kShaderName = "Hidden/BlackAndWhite";

    enum class Mode { PerceivedBrightness = 0, AverageValue = 1 };

    Mode conversionMode = Mode::PerceivedBrightness;         // authoring value
    std::shared_ptr<engine::Material> blackAndWhiteMaterial; // authoring value, else made on the first frame

    void Start() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

    std::string TypeName() const override { return "BlackAndWhite"; }
    void Inspect(engine::Inspector& in) const override;
};
