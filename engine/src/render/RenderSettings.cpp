// Scene-wide look and its reset to a fresh process.
#include "engine/render/RenderSettings.h"

#include "engine/ProcessState.h"
#include "engine/render/Material.h"

namespace engine {

// Keeps the scene-wide look in static fields, so one set serves the whole process. The starting
// values stand here and again in Reset, and both lists must agree for a reset to match a fresh
// start.
Color RenderSettings::ambientLight{0.212f, 0.227f, 0.259f, 1};
std::shared_ptr<Material> RenderSettings::skybox;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::wetness = 0;

void RenderSettings::Reset() {
    ambientLight = Color(0.212f, 0.227f, 0.259f, 1);
    skybox.reset();
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    fogDensity = 0.01f;
    wetness = 0;
}

namespace {
[[maybe_unused]] const bool kRenderSettingsRegistered = RegisterProcessStateReset(&RenderSettings::Reset);
} // namespace

} // namespace engine
