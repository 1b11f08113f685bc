// WeatherManager: targets from the three settings, then a frame-rate independent step towards them.
#include "world/WeatherManager.h"

#include "audio/SoundManager.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "sky/SkyController.h"

#include <algorithm>

namespace {
// Each frame the weather settings are turned into target values, and the live sky, rain emission
// and road wetness are moved part of the way towards them. Start must run before the first Update,
// because it records the scene's authored levels that later targets are scaled from. The three
// setting steps then write targets, switch the rain, its sound and the lightning directly, and
// leave the gradual change to Fade. The sky controller and the particle system hold the current
// values, so the fields here are where the fade is heading, not where it is.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
} // namespace

float WeatherManager::GetRainEmission() const {
    return RainParticleSystem ? RainParticleSystem->emission.rateOverTimeMultiplier : 0.0f;
}

void WeatherManager::SetRainEmission(float value) {
    if (RainParticleSystem) RainParticleSystem->emission.rateOverTimeMultiplier = value;
}

void WeatherManager::Start() {
    // The scene starts with its authored look and fades from there.
    if (sky::SkyController* sky = sky::SkyController::Instance()) {
        cloudOpacity = sky->cloudOpacity;
        cloudCoverage = sky->cloudCoverage;
        cloudBrightness = sky->cloudBrightness;
        atmosphereFog = sky->atmosphereFogginess;
        atmosphereBrightness = sky->atmosphereBrightness;
    } else {
        engine::Log::Warning("WeatherManager: the scene has no sky");
    }
    // Read outside the sky branch, so rain keeps its authored base even in a scene without a sky.
    rainEmission = rainEmissionMax = GetRainEmission();
    cloudOpacityMax = cloudOpacity;
    cloudBrightnessMax = cloudBrightness;
    atmosphereBrightnessMax = atmosphereBrightness;
}

void WeatherManager::Update() {
    UpdateRain();
    UpdateClouds();
    UpdateAtmosphere();
    Fade();
}

void WeatherManager::UpdateRain() {
    auto* audio = GetComponent<engine::AudioSource>();
    // The rain drums on the roof as loud as the weather says, and not at all with sound effects off.
    const float effects = SoundManager::IsSoundEffectOn() ? 1.0f : 0.0f;
    switch (Rain) {
    case RainType::Heavy:
        if (audio) audio->volume = effects;
        // Set every frame: the lightning repeats as often as its animation lets it.
        SetThunderTrigger("Lightening");
        // Scaled from the stored base, not from the live rate, so repeating it every frame does
        // not compound: a base of 100 gives 985 here and 585 for light rain.
        rainEmission = rainEmissionMax * kHeavyRainEmission;
        ShowRain(true);
        if (SkyLightening) SkyLightening->SetActive(true);
        break;
    case RainType::Light:
        rainEmission = rainEmissionMax * kLightRainEmission;
        if (audio) {
            // This case runs every frame, so playback is started just when the source is not
            // already playing.
            if (!audio->isPlaying()) audio->Play();
            audio->volume = 0.5f * effects;
        }
        ShowRain(true);
        break;
    case RainType::None:
        rainEmission = 0;
        // The rain entity goes off at once; the emission rate still fades towards 0 behind it.
        ShowRain(false);
        SetThunderTrigger("ProperLight");
        if (SkyLightening) SkyLightening->SetActive(false);
        if (audio) audio->Pause();
        break;
    }
}

void WeatherManager::UpdateClouds() {
    float coverage = 0;
    switch (Clouds) {
    case CloudType::None:
        coverage = 0;
        break;
    case CloudType::Few:
        coverage = 0.1f;
        break;
    case CloudType::Scattered:
        coverage = 0.3f;
        break;
    case CloudType::Broken:
        coverage = 0.6f;
        break;
    case CloudType::Overcast:
        coverage = 1;
        break;
    }
    cloudOpacity = Clouds == CloudType::None ? 0.0f : cloudOpacityMax;
    cloudCoverage = coverage;
}

void WeatherManager::UpdateAtmosphere() {
    // Both start from the authored levels each frame, so leaving Storm restores them without the
    // other cases having to.
    cloudBrightness = cloudBrightnessMax;
    atmosphereBrightness = atmosphereBrightnessMax;
    switch (Atmosphere) {
    case AtmosphereType::Clear:
        atmosphereFog = 0;
        break;
    case AtmosphereType::Storm:
        atmosphereBrightness = atmosphereBrightnessMax * 0.5f;
        cloudBrightness = cloudBrightnessMax * 0.3f;
        atmosphereFog = 1;
        break;
    case AtmosphereType::Dust:
        atmosphereFog = 0.5f;
        break;
    case AtmosphereType::Fog:
        atmosphereFog = 1;
        break;
    }
}

void WeatherManager::Fade() {
    // The share of the remaining gap closed this frame: 0.02 s with a FadeTime of 10 gives 0.002,
    // so the change slows as it nears the target. The clamp stops a very long frame from
    // overshooting, and a FadeTime of 0 or less jumps straight to the target.
    const float t = FadeTime > 0 ? std::clamp(engine::Time::deltaTime() / FadeTime, 0.0f, 1.0f) : 1.0f;
    if (sky::SkyController* sky = sky::SkyController::Instance()) {
        sky->cloudOpacity = Lerp(sky->cloudOpacity, cloudOpacity, t);
        sky->cloudCoverage = Lerp(sky->cloudCoverage, cloudCoverage, t);
        sky->cloudBrightness = Lerp(sky->cloudBrightness, cloudBrightness, t);
        sky->atmosphereFogginess = Lerp(sky->atmosphereFogginess, atmosphereFog, t);
        sky->atmosphereBrightness = Lerp(sky->atmosphereBrightness, atmosphereBrightness, t);
    }
    SetRainEmission(Lerp(GetRainEmission(), rainEmission, t));
    // The roads are wet as soon as it rains and dry off slowly after.
    const float wet = Rain == RainType::Heavy ? 1.0f : Rain == RainType::Light ? 0.6f : 0.0f;
    float& shown = engine::RenderSettings::wetness;
    // The larger value wins, so wetness rises at once but falls gradually: going from heavy to
    // light rain with t at 0.002, it moves from 1 to 0.9992, not straight to 0.6.
    shown = std::max(wet, Lerp(shown, wet, t));
}

void WeatherManager::SetThunderTrigger(const char* trigger) {
    if (!Thunder) return;
    if (auto* anim = Thunder->GetComponent<engine::Animator>()) anim->SetTrigger(trigger);
}

void WeatherManager::ShowRain(bool shown) {
    if (RainParticleSystem) RainParticleSystem->entity()->SetActive(shown);
}

void WeatherManager::Inspect(engine::Inspector& in) const {
    in.Field("Rain", static_cast<int>(Rain));
    in.Field("Clouds", static_cast<int>(Clouds));
    in.Field("Atmosphere", static_cast<int>(Atmosphere));
    in.Field("rainEmission", rainEmission);
    in.Field("cloudCoverage", cloudCoverage);
    in.Field("atmosphereFog", atmosphereFog);
}
