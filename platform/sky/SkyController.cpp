// SkyController: flash decay and writing the sky's values into the scene's look.
#include "sky/SkyController.h"

#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace sky {
namespace {

// Turns cloud, atmosphere and flash values into render settings, sky material properties and sun
// intensity. Enabling a controller makes it the current one, installs its skybox and applies its
// values at once. After that LateUpdate first lets the flash decay, then calls Apply, which
// computes each output afresh from the authored colours, so nothing builds up from frame to frame.
engine::Ref<SkyController>& Current() {
    static engine::Ref<SkyController> current;
    return current;
}

[[maybe_unused]] const bool kSkyControllerRegistered =
    engine::RegisterProcessStateReset([] { Current().Reset(); });

engine::Color Scaled(const engine::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
engine::Color Plus(const engine::Color& a, const engine::Color& b, float k) {
    return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a};
}

} // namespace

SkyController* SkyController::Instance() {
    return Current().Get();
}

void SkyController::OnEnable() {
    Current() = this;
    if (skybox) engine::RenderSettings::skybox = skybox;
    Apply();
}

void SkyController::OnDisable() {
    // Another controller may have been enabled before this one goes off; its registration must
    // stay.
    if (Current().Get() == this) Current().Reset();
    // The scene's sky (the day's, or one its scripts put up, such as the night's) goes with it.
    if (skybox) engine::RenderSettings::skybox.reset();
}

void SkyController::Flash(float intensity) {
    flashIntensity = std::max(flashIntensity, intensity);
}

float SkyController::CloudShade() const {
    // Full overcast at full opacity takes 60 % of the daylight; bright clouds give some of it back.
    float cover = std::clamp(cloudOpacity, 0.0f, 1.0f) * std::clamp(cloudCoverage, 0.0f, 1.0f);
    // With opacity 1, coverage 0.3 and brightness 1 the shade is 0.3 * 0.6 * 0.5 = 0.09, a 9 %
    // loss; full cover with brightness 0 gives 0.6.
    return cover * 0.6f * (1 - 0.5f * std::clamp(cloudBrightness, 0.0f, 1.0f));
}

void SkyController::LateUpdate() {
    // At a decay of 5, a flash of 1 falls to 0.5 after 0.1 s. The floor at zero keeps a long frame
    // from making it negative and darkening the scene.
    if (flashIntensity > 0)
        flashIntensity = std::max(0.0f, flashIntensity - flashDecay * engine::Time::deltaTime());
    Apply();
}

void SkyController::Apply() {
    const float day = std::max(0.0f, atmosphereBrightness) * (1 - CloudShade());
    const float fog = std::clamp(atmosphereFogginess, 0.0f, 1.0f);
    engine::RenderSettings::ambientLight = Plus(Scaled(ambientColor, day), flashColor, flashIntensity);
    engine::RenderSettings::fog = fog > 0;
    engine::RenderSettings::fogDensity = maxFogDensity * fog;
    // Fog follows the atmosphere brightness without the cloud shade, and takes half the flash that
    // the ambient light gets.
    engine::RenderSettings::fogColor =
        Plus(Scaled(fogColor, std::max(0.0f, atmosphereBrightness)), flashColor, flashIntensity * 0.5f);
    // Writes to the skybox now in the render settings, which may be one a script put there and not
    // this controller's own.
    if (auto& m = engine::RenderSettings::skybox) {
        m->SetFloat("_CloudOpacity", cloudOpacity);
        m->SetFloat("_CloudCoverage", cloudCoverage);
        m->SetFloat("_CloudBrightness", cloudBrightness);
        m->SetFloat("_AtmosphereFogginess", atmosphereFogginess);
        m->SetFloat("_AtmosphereBrightness", atmosphereBrightness);
        m->SetFloat("_FlashIntensity", flashIntensity);
    }
    if (sun) sun->intensity = sunIntensity * day + flashIntensity;
}

void SkyController::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    // The cast leaves `sun` null when the lookup returns null or something other than a Light.
    if (engine::Light* l = sun.Get()) sun = dynamic_cast<engine::Light*>(lookup(l));
}

void SkyController::Inspect(engine::Inspector& in) const {
    in.Field("cloudOpacity", cloudOpacity);
    in.Field("cloudCoverage", cloudCoverage);
    in.Field("cloudBrightness", cloudBrightness);
    in.Field("atmosphereFogginess", atmosphereFogginess);
    in.Field("atmosphereBrightness", atmosphereBrightness);
    in.Field("flashIntensity", flashIntensity);
}

} // namespace sky
