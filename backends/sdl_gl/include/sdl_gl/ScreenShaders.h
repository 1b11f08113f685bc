// ScreenShaders: registers the screen shaders "Hidden/BlackAndWhite" and "Hidden/Posterize" in the
// engine's shader registry (game code finds them by name), with the properties they declare and
// CPU versions of what their GLSL programs do, for pictures kept in memory (headless, tests).
#pragma once

namespace sdl_gl {

class ScreenShaders {
public:
    // Leaves a shader already registered under one of the names alone (content may bring its own).
    static void Register();
};

} // namespace sdl_gl
