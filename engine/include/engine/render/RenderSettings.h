// Scene-wide look: ambient light, sky, fog and wet ground. Process-wide; the process-state reset restores the
// defaults.
#pragma once

#include "engine/Math.h"

#include <memory>

namespace engine {

class Material;

class RenderSettings {
public:
    static Color ambientLight;
    static std::shared_ptr<Material> skybox;
    static bool fog;
    static Color fogColor;
    static float fogDensity; // exponential fog
    static float wetness;    // 0 dry .. 1 soaked: rain darkens the roads and makes them shine

    static void Reset();
};

} // namespace engine
