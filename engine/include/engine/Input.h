// Input: keys, axes, mouse, touches and tilt, as a world system fed by backends and scripts, with the
// static facade game code reads (Input::GetKey("space"), Input::GetAxis("Horizontal"), ...).
//
// Events are queued and take effect at the input step of the next frame. A key's down and up edges
// are true during exactly the frame whose input step handled the event (from that step to the end
// of the frame, including that frame's later hooks; not the next frame's physics steps).
//
// Keys are named in lower case: letters "a".."z", digits "0".."9", "up", "down", "left", "right",
// "space", "escape", "return", "enter", "tab", "backspace", "delete", "left shift", "right shift",
// "left ctrl", "right ctrl", "left alt", "right alt", "f1".."f12". Any other name is unknown: queries
// answer false and log one warning per name.
//
// Axes: "Horizontal" (right/d minus left/a) and "Vertical" (up/w minus down/s). GetAxisRaw is -1, 0
// or 1; GetAxis moves toward the raw value at 3 units per second of unscaled time, and drops to 0
// first when the direction reverses. "Mouse X" and "Mouse Y" are this frame's mouse movement in
// pixels times 0.1. Buttons: "Horizontal" and "Vertical" (any of their keys), "Jump" (space),
// "Submit" (return, enter), "Cancel" (escape).
//
// Screen positions are pixels with the origin at the bottom-left corner and y up.
#pragma once

#include "engine/Math.h"
#include "engine/World.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class InputTape;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0}; // movement during this frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input : public WorldSystem {
public:
    explicit Input(World& world);

    // --- feeding (backends, scripts, tests) ---
    // False (with the once-per-name warning) for an unknown key name.
    bool QueueKey(const std::string& name, bool down);
    void QueueMouseButton(int button, bool down); // 0 left, 1 right, 2 middle
    void QueueMousePosition(Vector2 position);
    // A finger's step: Began, Moved, Ended or Canceled. A finger shows one of Began or Ended per
    // frame, so a tap that begins and ends between two frames is seen in two frames; several moves
    // in a frame add up.
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    // A game controller's analogue driving controls as the backend reads them: "steer" (the left
    // stick, -1..1), "throttle" and "brake" (the triggers, 0..1). Queued like keys; false for
    // another name.
    bool QueueGamepad(const std::string& axis, float value);
    // The device's acceleration in g; takes effect at once. Default (0, 0, -1): lying face up.
    void SetAcceleration(Vector3 a) { acceleration_ = a; }

    void ProcessInput() override;

    // --- this world's state ---
    bool KeyHeld(const std::string& name) const;
    bool KeyWentDown(const std::string& name) const;
    bool KeyWentUp(const std::string& name) const;
    float Axis(const std::string& name) const;
    float AxisRaw(const std::string& name) const;
    bool ButtonHeld(const std::string& name) const;
    bool ButtonWentDown(const std::string& name) const;
    bool ButtonWentUp(const std::string& name) const;
    // True when any key bound to the virtual button passes the test.
    bool AnyButtonKey(const std::string& name, bool (Input::*test)(const std::string&) const) const;
    bool MouseButtonHeld(int button) const;
    bool MouseButtonWentDown(int button) const;
    bool MouseButtonWentUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseDelta() const;
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch TouchAt(int index) const; // an error line and a default touch when out of range
    const std::vector<Touch>& Touches() const { return touches_; }
    Vector3 Acceleration() const { return acceleration_; }
    bool AnyKeyHeld() const;
    float Gamepad(const std::string& axis) const; // 0 for another name
    bool AnyKeyWentDown() const;

    // --- the facade: the current world's input (false and zeros without one) ---
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector3 acceleration();
    static bool anyKey();
    static bool anyKeyDown();
    static float GetGamepad(const std::string& axis);

    static bool IsKnownKey(const std::string& name);
    // Binds other keys to a virtual button or axis ("Horizontal": positive right, negative left;
    // "Vertical", "Jump", "Submit", "Cancel"), for the whole process. False, changing nothing, for an
    // unknown button or key.
    static bool SetButtonKeys(const std::string& name, std::vector<std::string> positive,
                              std::vector<std::string> negative = {});

    // Rate at which GetAxis follows the keys, in units per second.
    static constexpr float kAxisSpeed = 3.0f;
    static constexpr float kMouseAxisScale = 0.1f;

private:
    struct KeyState {
        bool held = false;
        int64_t downFrame = -1;
        int64_t upFrame = -1;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    struct Smoothed {
        float horizontal = 0;
        float vertical = 0;
    };

    int64_t Frame() const;
    void ExchangeWithTape(InputTape& tape);
    const KeyState* Key(const std::string& name) const;
    void ApplyTouches();
    void UpdateAxes(float dt);

    World& world_;
    std::vector<std::pair<std::string, bool>> keyQueue_;
    std::map<std::string, KeyState> keys_;
    std::vector<std::pair<int, bool>> mouseButtonQueue_;
    KeyState mouseButtons_[3];
    std::vector<Vector2> mouseMoves_;
    Vector2 mousePosition_{0, 0};
    Vector2 mouseDelta_{0, 0};
    int64_t mouseDeltaFrame_ = -1;
    std::vector<TouchEvent> touchQueue_;
    std::vector<std::pair<std::string, float>> gamepadQueue_;
    std::map<std::string, float> gamepad_;
    std::vector<Touch> touches_;
    Vector3 acceleration_{0, 0, -1};
    Smoothed axes_;
};

} // namespace engine
