// WeatherManager: fades the sky, the rain and the lightning towards the scene's authored weather.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace engine {
class ParticleSystem;
}

enum class RainType { None = 0, Light = 1, Heavy = 2 };
enum class CloudType { None = 0, Few = 1, Scattered = 2, Broken = 3, Overcast = 4 };
enum class AtmosphereType { Clear = 0, Storm = 1, Dust = 2, Fog = 3 };

// Its entity also carries the rain's audio source.
class WeatherManager : public engine::Component {
public:
    static constexpr float kLightRainEmission = 5.85f; // x the authored emission
    static constexpr float kHeavyRainEmission = 9.85f;

    engine::Ref<engine::ParticleSystem> RainParticleSystem; // authoring value
    float FadeTime = 10;                                    // fade time constant, seconds. Authoring value.
    RainType Rain = RainType::None;                         // authoring value
    CloudType Clouds = CloudType::None;                     // authoring value
    AtmosphereType Atmosphere = AtmosphereType::Clear;      // authoring value

    // The authored sky and rain, read on the first frame.
    float cloudOpacityMax = 0;
    float cloudBrightnessMax = 0;
    float atmosphereBrightnessMax = 0;
    float rainEmissionMax = 0;

    // The current targets.
    float cloudOpacity = 0;
    float cloudCoverage = 0;
    float cloudBrightness = 0;
    float atmosphereFog = 0;
    float atmosphereBrightness = 0;
    float rainEmission = 0;

    engine::Ref<engine::Entity> Thunder;       // lightning animation, driven by triggers. Authoring value.
    engine::Ref<engine::Entity> SkyLightening; // the sky flash of heavy rain. Authoring value.

    // The rain's emission-rate multiplier; 0 without a particle system.
    float GetRainEmission() const;
    // Does nothing without a particle system.
    void SetRainEmission(float value);

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "WeatherManager"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void UpdateRain();
    void UpdateClouds();
    void UpdateAtmosphere();
    void Fade();
    void SetThunderTrigger(const char* trigger);
    void ShowRain(bool shown);
};
