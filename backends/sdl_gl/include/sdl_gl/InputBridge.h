// InputBridge: SDL events into the engine's input and UI events. The mouse acts as the first finger
// (touches and UI pointer both), real touches are further fingers, keys keep their engine names
// (arrows and WASD drive, space brakes, Escape is back and pause), and tilt comes from a gamepad's
// left stick or the [ and ] keys. Screen positions are flipped to the engine's bottom-left origin.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

union SDL_Event;

namespace engine {
class World;
}

namespace sdl_gl {

class InputBridge {
public:
    // Window size in points and its drawable size in pixels (they differ on high-density screens).
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Feeds one event into the world's Input and EventSystem (queued for the next frame).
    void Handle(engine::World& world, const SDL_Event& event);
    // Lets go of every held key, button and finger (the window lost focus).
    void ReleaseAll(engine::World& world);

    // The engine's name of an SDL key code, or nullptr for a key the engine does not know.
    static const char* KeyName(int sdlKeycode);
    // A window point as an engine screen position (pixels from the bottom left, at pixel centres).
    engine::Vector2 ToScreen(float windowX, float windowY) const;

    // Tilt currently asked for, -1 (left) .. 1 (right), as the x of the acceleration.
    float tilt() const;
    int heldFingerCount() const { return static_cast<int>(fingers_.size()) + (mouseFinger_ >= 0 ? 1 : 0); }

private:
    int FreeFinger() const;
    void ApplyTilt(engine::World& world);

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::set<std::string> heldKeys_;
    int mouseFinger_ = -1;           // the finger the pressed mouse plays, or -1
    std::map<int64_t, int> fingers_; // SDL finger id -> engine finger id
    std::map<int64_t, engine::Vector2> fingerPos_;
    engine::Vector2 mousePos_{0, 0};
    float stickTilt_ = 0;
    int keyTilt_ = 0; // -1, 0, 1 from [ and ]
    bool leftDown_ = false, rightDown_ = false;
};

} // namespace sdl_gl
