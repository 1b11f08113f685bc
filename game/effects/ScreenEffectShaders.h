// ScreenEffectShaders: CPU versions of the two screen shaders, for headless runs and tests; the
// drawing backend brings its own GPU versions under the same names.
#pragma once

#include "engine/Math.h"

class ScreenEffectShaders {
public:
    // Registers "Hidden/Posterize" and "Hidden/BlackAndWhite" in the shader registry.
    static void Register();

    // One channel value in 0..1 mapped to one of `bins` evenly spaced levels from 0 to 1 (a single
    // level is 0).
    static float PosterizeChannel(float value, int bins);
    // The grey of a pixel: its perceived brightness, or the average of its three channels.
    static float Grey(const engine::Color& c, bool luminance);
};
