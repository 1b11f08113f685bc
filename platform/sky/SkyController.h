// SkyController: the scene's sky values (clouds, atmosphere, flash) and their effect on its look.
//
// Every frame, after the frame's hooks have changed the values, the controller writes them to the
// scene-wide render settings (ambient light and fog), to the sky material's float properties
// "_CloudOpacity", "_CloudCoverage", "_CloudBrightness", "_AtmosphereFogginess",
// "_AtmosphereBrightness" and "_FlashIntensity", and to the sun's intensity when it has one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Light.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace sky {

class SkyController : public engine::Component {
public:
    // --- clouds (0..1) ---
    float cloudOpacity = 1;
    float cloudCoverage = 0.3f;
    float cloudBrightness = 1;
    // --- atmosphere ---
    float atmosphereFogginess = 0;  // 0 clear .. 1 thick fog
    float atmosphereBrightness = 1; // daylight multiplier
    // --- lightning ---
    float flashIntensity = 0; // falls by flashDecay per second to 0
    float flashDecay = 5;
    engine::Color flashColor = engine::Color::White();

    // --- the clear-day look the values scale (authoring) ---
    engine::Color ambientColor{0.212f, 0.227f, 0.259f, 1};
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float maxFogDensity = 0.05f; // fog density at fogginess 1
    engine::Ref<engine::Light> sun;
    float sunIntensity = 1;
    // The scene's sky material: the scene's skybox while the controller is on (a scene without a
    // sky of its own does not keep the last one's).
    std::shared_ptr<engine::Material> skybox;

    // The sky of the running scene (the last one activated), or nullptr.
    static SkyController* Instance();

    // Lights the sky up; overlapping flashes keep the brighter one.
    void Flash(float intensity = 1);
    // How much the clouds dim the daylight, 0..1.
    float CloudShade() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;

    std::string TypeName() const override { return "SkyController"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void Apply();
};

} // namespace sky
