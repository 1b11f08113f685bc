// Input: the queue of key, mouse and touch events, per-frame edges, axes and the static facade.
#include "engine/Input.h"

#include "engine/InputTape.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace engine {
namespace {

// Asked on every key query of every frame: hashed.
const std::unordered_set<std::string>& KnownKeys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> k = {
            "up",          "down",      "left",       "right",     "space",    "escape",
            "return",      "enter",     "tab",        "backspace", "delete",   "left shift",
            "right shift", "left ctrl", "right ctrl", "left alt",  "right alt"};
        for (char c = 'a'; c <= 'z'; ++c)
            k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c)
            k.insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i)
            k.insert("f" + std::to_string(i));
        return k;
    }();
    return keys;
}

// An axis subtracts the negative side from the positive one, while a button query treats both
// lists alike.
struct Binding {
    std::vector<std::string> positive;
    std::vector<std::string> negative;
};

std::map<std::string, Binding> DefaultButtons() {
    return {
        {"Horizontal", {{"right", "d"}, {"left", "a"}}},
        {"Vertical", {{"up", "w"}, {"down", "s"}}},
        {"Jump", {{"space"}, {}}},
        {"Submit", {{"return", "enter"}, {}}},
        {"Cancel", {{"escape"}, {}}},
    };
}

// The player may bind other keys to the virtual buttons (the controls page).
std::map<std::string, Binding>& Buttons() {
    static std::map<std::string, Binding> buttons = DefaultButtons();
    return buttons;
}
// Assigning a fresh map also drops the player's bindings. A pointer obtained from ButtonBinding
// must not be kept across this.
[[maybe_unused]] const bool buttonsReset = RegisterProcessStateReset([] { Buttons() = DefaultButtons(); });

// Points into the shared map, so a later SetButtonKeys shows through it; null means no such
// button.
const Binding* ButtonBinding(const std::string& name) {
    auto it = Buttons().find(name);
    return it == Buttons().end() ? nullptr : &it->second;
}

std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}
[[maybe_unused]] const bool warnedReset = RegisterProcessStateReset([] { Warned().clear(); });

void WarnOnce(const std::string& what, const std::string& name) {
    // insert reports true only for a new entry, so a misspelt name asked for each frame logs once.
    // The kind is part of the entry: "Foo" as an axis and "Foo" as a button warn separately.
    if (Warned().insert(what + "\n" + name).second)
        Log::Warning("Input: unknown " + what + " '" + name + "'");
}

// Lands exactly on the target instead of overshooting: with a step of 0.25, 0.5 towards 1 gives
// 0.75, and 0.9 towards 1 gives 1.
float MoveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Looked up again on each call, so the facade follows a change of world. Null when there is no
// world or it has no Input; callers then answer with a neutral value.
Input* Current() {
    World* w = World::Current();
    return w ? w->FindSystem<Input>() : nullptr;
}

} // namespace

Input::Input(World& world) : world_(world) {}

bool Input::IsKnownKey(const std::string& name) {
    return KnownKeys().count(name) != 0;
}

// Edges are stored as the frame number they happened in and compared with this one. They expire by
// themselves when the count moves on, so nothing has to clear them.
int64_t Input::Frame() const {
    return world_.clock().frameCount;
}

// ----------------------------------------------------------------------------------------------
// Feeding
// ----------------------------------------------------------------------------------------------

bool Input::QueueKey(const std::string& name, bool down) {
    // Refused before it can reach keys_, where applying an event creates an entry for its name.
    if (!IsKnownKey(name)) {
        WarnOnce("key name", name);
        return false;
    }
    keyQueue_.emplace_back(name, down);
    return true;
}

void Input::QueueMouseButton(int button, bool down) {
    // ProcessInput uses the number as an index into mouseButtons_ without another check, so the
    // range has to hold here.
    if (button < 0 || button > 2) {
        Log::Warning("Input: no mouse button " + std::to_string(button));
        return;
    }
    mouseButtonQueue_.emplace_back(button, down);
}

void Input::QueueMousePosition(Vector2 position) {
    mouseMoves_.push_back(position);
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    touchQueue_.push_back({fingerId, phase, position});
}

// Drains the queues into the state that queries read. The tape comes first because a replay swaps
// the queues' contents, and the axes come last because they read the key state set here. Run it
// once per frame: a second run would overwrite the mouse delta and age the touches again.
void Input::ProcessInput() {
    const int64_t frame = Frame();
    if (InputTape* tape = InputTape::Current()) ExchangeWithTape(*tape);
    // Only a change of state stamps a frame, so a repeated "down" for a held key makes no new
    // edge. A press and release queued together stamp both frames: the key reads as not held, yet
    // both its down and up edges are reported.
    auto apply = [frame](KeyState& k, bool down) {
        if (down && !k.held) {
            k.held = true;
            k.downFrame = frame;
        } else if (!down && k.held) {
            k.held = false;
            k.upFrame = frame;
        }
    };
    for (auto& [name, down] : keyQueue_)
        apply(keys_[name], down);
    keyQueue_.clear();
    for (auto& [button, down] : mouseButtonQueue_)
        apply(mouseButtons_[button], down);
    mouseButtonQueue_.clear();

    Vector2 delta(0, 0);
    // Steps add up over the frame: from (10, 10), moves to (15, 10) and (15, 30) give a delta of
    // (5, 20).
    for (Vector2 p : mouseMoves_) {
        delta += p - mousePosition_;
        mousePosition_ = p;
    }
    mouseMoves_.clear();
    mouseDelta_ = delta;
    mouseDeltaFrame_ = frame;

    // The last queued value for an axis wins and stays until another arrives, so a steady stick
    // needs no repeated events.
    for (const auto& [axis, value] : gamepadQueue_)
        gamepad_[axis] = value;
    gamepadQueue_.clear();

    ApplyTouches();
    UpdateAxes(static_cast<float>(world_.clock().unscaledDeltaTime));
}

bool Input::QueueGamepad(const std::string& axis, float value) {
    // An unknown axis is refused without a warning; the return value is the only sign.
    if (axis != "steer" && axis != "throttle" && axis != "brake") return false;
    // Steering runs both ways, the pedals only one: steer -1.5 becomes -1, while throttle -0.5
    // becomes 0.
    const float lo = axis == "steer" ? -1.0f : 0.0f;
    gamepadQueue_.emplace_back(axis, std::clamp(value, lo, 1.0f));
    return true;
}

float Input::Gamepad(const std::string& axis) const {
    auto it = gamepad_.find(axis);
    // An axis that was never fed reads as at rest.
    return it == gamepad_.end() ? 0.0f : it->second;
}

float Input::GetGamepad(const std::string& axis) {
    World* w = World::Current();
    Input* in = w ? w->FindSystem<Input>() : nullptr;
    return in ? in->Gamepad(axis) : 0.0f;
}

// Recording copies the queues to the tape and leaves them for ProcessInput to apply. In any other
// mode the queues are emptied and refilled from the tape's payload, so live events of that frame
// are dropped.
void Input::ExchangeWithTape(InputTape& tape) {
    // What this input step is about to apply, as the tape keeps it; a replay applies the recorded
    // queues instead, touches held over from the frame before included.
    nlohmann::json payload;
    if (tape.mode() == InputTape::Mode::Recording) {
        // A frame without events leaves no entry on the tape.
        if (keyQueue_.empty() && mouseButtonQueue_.empty() && mouseMoves_.empty() && touchQueue_.empty() &&
            gamepadQueue_.empty())
            return;
        payload = nlohmann::json::object();
        // push_back turns the missing member into an array, so an empty queue leaves no member at
        // all. The replay side reads such a gap as an empty array.
        for (const auto& [name, down] : keyQueue_)
            payload["keys"].push_back({name, down});
        for (const auto& [button, down] : mouseButtonQueue_)
            payload["buttons"].push_back({button, down});
        for (Vector2 p : mouseMoves_)
            payload["moves"].push_back({p.x, p.y});
        for (const TouchEvent& t : touchQueue_)
            payload["touches"].push_back({t.fingerId, static_cast<int>(t.phase), t.position.x, t.position.y});
        for (const auto& [axis, value] : gamepadQueue_)
            payload["gamepad"].push_back({axis, value});
        tape.Exchange(world_.clock().frameCount, "input", &payload);
        return;
    }
    tape.Exchange(world_.clock().frameCount, "input", &payload);
    keyQueue_.clear();
    mouseButtonQueue_.clear();
    mouseMoves_.clear();
    touchQueue_.clear();
    gamepadQueue_.clear();
    // Anything but an object means no input for this frame; the queues stay empty.
    if (!payload.is_object()) return;
    for (const auto& g : payload.value("gamepad", nlohmann::json::array()))
        gamepadQueue_.emplace_back(g[0].get<std::string>(), g[1].get<float>());
    for (const auto& k : payload.value("keys", nlohmann::json::array()))
        keyQueue_.emplace_back(k[0].get<std::string>(), k[1].get<bool>());
    // Recorded buttons bypass QueueMouseButton, so the index is forced into range here: 5 becomes
    // 2.
    for (const auto& b : payload.value("buttons", nlohmann::json::array()))
        mouseButtonQueue_.emplace_back(std::clamp(b[0].get<int>(), 0, 2), b[1].get<bool>());
    for (const auto& m : payload.value("moves", nlohmann::json::array()))
        mouseMoves_.emplace_back(m[0].get<float>(), m[1].get<float>());
    // The phase is clamped to 0..4 before the cast, so a stray number on the tape cannot become a
    // value outside that range.
    for (const auto& t : payload.value("touches", nlohmann::json::array()))
        touchQueue_.push_back({t[0].get<int>(), static_cast<TouchPhase>(std::clamp(t[1].get<int>(), 0, 4)),
                               Vector2(t[2].get<float>(), t[3].get<float>())});
}

// Shows a finger's Began for a whole frame before anything else happens to it, so code polling
// once per frame cannot miss a quick tap. With Began, Moved and Ended queued together, frame 10
// reports Began and the other two wait. Frame 11 applies both and reports Ended, and frame 12
// drops the touch.
void Input::ApplyTouches() {
    // Last frame's ended touches are gone; the others stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    // Taken out of the member first, because the loop puts postponed events back into touchQueue_.
    // The clear matters as a moved-from vector has no guaranteed contents.
    std::vector<TouchEvent> events = std::move(touchQueue_);
    touchQueue_.clear();
    std::set<int> waiting; // fingers whose remaining events wait for the next frame, in order
    for (const TouchEvent& ev : events) {
        // Once one event of a finger is postponed, its later ones must follow, or they would
        // overtake it.
        if (waiting.count(ev.fingerId)) {
            touchQueue_.push_back(ev);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&ev](const Touch& t) { return t.fingerId == ev.fingerId; });
        // Moved is not in this list, so several moves, or a move and then the end, merge into one
        // frame.
        const bool settledThisFrame =
            it != touches_.end() && (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended ||
                                     it->phase == TouchPhase::Canceled);
        if (settledThisFrame) {
            waiting.insert(ev.fingerId);
            touchQueue_.push_back(ev);
            continue;
        }
        switch (ev.phase) {
        case TouchPhase::Began:
            // A second Began for a finger already down is ignored and leaves the touch as it was.
            if (it == touches_.end())
                touches_.push_back({ev.fingerId, ev.position, Vector2(0, 0), TouchPhase::Began, 1});
            break;
        case TouchPhase::Stationary:
            break; // standing still is what a touch does without events
        case TouchPhase::Moved:
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (it == touches_.end()) break; // a finger we never saw go down
            // Added rather than assigned, so two moves in one frame, x from 0 to 4 and then to 10,
            // report a delta of 10.
            it->deltaPosition += ev.position - it->position;
            it->position = ev.position;
            // An ended touch stays in the list for the rest of this frame; the next call erases
            // it.
            it->phase = ev.phase;
            break;
        }
    }
}

void Input::UpdateAxes(float dt) {
    auto follow = [dt](float current, float raw) {
        // With the axis at 0.8 and only the opposite key held, it restarts from 0 and heads for -1
        // in the same step. Releasing the keys gives raw 0, which skips the snap and glides back.
        if (raw != 0 && current != 0 && (raw > 0) != (current > 0))
            current = 0; // reversing snaps through zero
        return MoveTowards(current, raw, kAxisSpeed * dt);
    };
    axes_.horizontal = follow(axes_.horizontal, AxisRaw("Horizontal"));
    axes_.vertical = follow(axes_.vertical, AxisRaw("Vertical"));
}

// ----------------------------------------------------------------------------------------------
// State
// ----------------------------------------------------------------------------------------------

const Input::KeyState* Input::Key(const std::string& name) const {
    // Only known keys are ever fed, so a key with a state is known.
    if (auto it = keys_.find(name); it != keys_.end()) return &it->second;
    // Null covers both an unknown name and a known key with no events so far; only the former
    // warns.
    if (!IsKnownKey(name)) WarnOnce("key name", name);
    return nullptr;
}

bool Input::KeyHeld(const std::string& name) const {
    const KeyState* k = Key(name);
    return k && k->held;
}

bool Input::KeyWentDown(const std::string& name) const {
    const KeyState* k = Key(name);
    // Holds for the whole frame and for any number of callers, since asking does not consume the
    // edge.
    return k && k->downFrame == Frame();
}

// Rebinds an existing button or axis and cannot add a new name. The keys are all checked before
// anything is stored, so a refused call leaves the old binding whole.
bool Input::SetButtonKeys(const std::string& name, std::vector<std::string> positive,
                          std::vector<std::string> negative) {
    auto it = Buttons().find(name);
    if (it == Buttons().end()) return false;
    for (const auto* keys : {&positive, &negative})
        for (const std::string& k : *keys)
            if (!IsKnownKey(k)) return false;
    // Replaces both sides at once; an empty list leaves that side without keys.
    it->second = {std::move(positive), std::move(negative)};
    return true;
}

bool Input::KeyWentUp(const std::string& name) const {
    const KeyState* k = Key(name);
    return k && k->upFrame == Frame();
}

float Input::AxisRaw(const std::string& name) const {
    // Mouse axes come from this frame's movement, not from bindings, and are not limited to -1..1.
    if (name == "Mouse X") return MouseDelta().x * kMouseAxisScale;
    if (name == "Mouse Y") return MouseDelta().y * kMouseAxisScale;
    if (name != "Horizontal" && name != "Vertical") {
        WarnOnce("axis", name);
        return 0;
    }
    // Not checked for null: both names are in the default bindings, and nothing in this file
    // erases an entry.
    const Binding* b = ButtonBinding(name);
    auto any = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](const std::string& k) { return KeyHeld(k); });
    };
    // Opposite keys cancel out, 1 - 1 = 0, while two keys on the same side still give 1.
    return (any(b->positive) ? 1.0f : 0.0f) - (any(b->negative) ? 1.0f : 0.0f);
}

// Only the two key axes are smoothed; the mouse axes, and the warning for an unknown name, come
// from AxisRaw.
float Input::Axis(const std::string& name) const {
    if (name == "Horizontal") return axes_.horizontal;
    if (name == "Vertical") return axes_.vertical;
    return AxisRaw(name);
}

// Runs one of the key tests over the keys of both sides, so "Horizontal" asked as a button answers
// for left as well as right.
bool Input::AnyButtonKey(const std::string& name, bool (Input::*test)(const std::string&) const) const {
    const Binding* b = ButtonBinding(name);
    if (!b) {
        WarnOnce("button", name);
        return false;
    }
    for (const auto* keys : {&b->positive, &b->negative})
        for (const std::string& k : *keys)
            if ((this->*test)(k)) return true;
    return false;
}

bool Input::ButtonHeld(const std::string& name) const {
    return AnyButtonKey(name, &Input::KeyHeld);
}
// Edges belong to keys, not to the button as a whole: pressing "enter" while "return" is held
// reports Submit going down again.
bool Input::ButtonWentDown(const std::string& name) const {
    return AnyButtonKey(name, &Input::KeyWentDown);
}
// Likewise, releasing one of two held keys reports the button going up while ButtonHeld is still
// true.
bool Input::ButtonWentUp(const std::string& name) const {
    return AnyButtonKey(name, &Input::KeyWentUp);
}

bool Input::MouseButtonHeld(int button) const {
    // A number outside 0..2 reads as not pressed, without a warning.
    return button >= 0 && button < 3 && mouseButtons_[button].held;
}

bool Input::MouseButtonWentDown(int button) const {
    return button >= 0 && button < 3 && mouseButtons_[button].downFrame == Frame();
}

bool Input::MouseButtonWentUp(int button) const {
    return button >= 0 && button < 3 && mouseButtons_[button].upFrame == Frame();
}

Vector2 Input::MouseDelta() const {
    // A delta from an earlier frame reads as zero, which covers queries made after the frame count
    // moves on but before ProcessInput runs.
    return mouseDeltaFrame_ == Frame() ? mouseDelta_ : Vector2(0, 0);
}

// The index is a place in the current list, not a finger id. Places shift when ended touches are
// erased, so follow a finger across frames by its fingerId.
Touch Input::TouchAt(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(TouchCount()) + " touches)");
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

// Counts keys and mouse buttons; touches and gamepad axes have no part in it.
bool Input::AnyKeyHeld() const {
    for (auto& [name, k] : keys_)
        if (k.held) return true;
    for (const KeyState& m : mouseButtons_)
        if (m.held) return true;
    return false;
}

bool Input::AnyKeyWentDown() const {
    const int64_t frame = Frame();
    for (auto& [name, k] : keys_)
        if (k.downFrame == frame) return true;
    // Compares stamps instead of held, so a press released within the same frame still counts.
    for (const KeyState& m : mouseButtons_)
        if (m.downFrame == frame) return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
// Facade
// ----------------------------------------------------------------------------------------------

bool Input::GetKey(const std::string& name) {
    Input* in = Current();
    if (!in) {
        // The name is checked even with no Input to ask, so a misspelt key is still reported.
        if (!IsKnownKey(name)) WarnOnce("key name", name);
        return false;
    }
    return in->KeyHeld(name);
}

bool Input::GetKeyDown(const std::string& name) {
    Input* in = Current();
    if (!in) {
        if (!IsKnownKey(name)) WarnOnce("key name", name);
        return false;
    }
    return in->KeyWentDown(name);
}

bool Input::GetKeyUp(const std::string& name) {
    Input* in = Current();
    if (!in) {
        if (!IsKnownKey(name)) WarnOnce("key name", name);
        return false;
    }
    return in->KeyWentUp(name);
}

float Input::GetAxis(const std::string& name) {
    Input* in = Current();
    // Without an Input the name goes unchecked, and a wrong one quietly reads 0.
    return in ? in->Axis(name) : 0.0f;
}

float Input::GetAxisRaw(const std::string& name) {
    Input* in = Current();
    return in ? in->AxisRaw(name) : 0.0f;
}

bool Input::GetButton(const std::string& name) {
    Input* in = Current();
    return in && in->ButtonHeld(name);
}

bool Input::GetButtonDown(const std::string& name) {
    Input* in = Current();
    return in && in->ButtonWentDown(name);
}

bool Input::GetButtonUp(const std::string& name) {
    Input* in = Current();
    return in && in->ButtonWentUp(name);
}

bool Input::GetMouseButton(int button) {
    Input* in = Current();
    return in && in->MouseButtonHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
    Input* in = Current();
    return in && in->MouseButtonWentDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    Input* in = Current();
    return in && in->MouseButtonWentUp(button);
}

Vector3 Input::mousePosition() {
    Input* in = Current();
    Vector2 p = in ? in->MousePosition() : Vector2(0, 0);
    // z is always 0; the mouse position has only two components.
    return {p.x, p.y, 0};
}

int Input::touchCount() {
    Input* in = Current();
    return in ? in->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    Input* in = Current();
    if (!in) {
        // Reports the same kind of error as TouchAt, so an index used without checking touchCount
        // shows up in the log here too.
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (0 touches)");
        return {};
    }
    return in->TouchAt(index);
}

Vector3 Input::acceleration() {
    Input* in = Current();
    // The fallback is a unit vector along -z rather than zero, so code that takes a direction from
    // it still gets one.
    return in ? in->Acceleration() : Vector3(0, 0, -1);
}

bool Input::anyKey() {
    Input* in = Current();
    return in && in->AnyKeyHeld();
}

bool Input::anyKeyDown() {
    Input* in = Current();
    return in && in->AnyKeyWentDown();
}

} // namespace engine
