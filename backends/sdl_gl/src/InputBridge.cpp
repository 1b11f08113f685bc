// InputBridge: key names, pointer and finger bookkeeping, gamepad and tilt.
#include "sdl_gl/InputBridge.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sdl_gl {
namespace {

// Turns SDL events into queued engine input and, for mouse and touch, UI pointer events as well.
// Handle takes one event at a time, and ToScreen converts positions with the sizes last given to
// SetWindowSize. Keyboard keys and pad buttons share one set of held names, while the left mouse
// button and real touches draw finger ids from one pool, so that set and those ids must change
// together with what is queued. ReleaseAll ends whatever is held and forgets it. Tilt from keys or
// stick reaches the engine as an acceleration.
constexpr float kStickDeadZone = 0.12f;
constexpr float kKeyTilt = 0.6f; // g, like a phone held at a steady angle

} // namespace

// Returns a string literal, so the pointer stays valid; null means the key has no name here, and
// Handle drops it.
const char* InputBridge::KeyName(int k) {
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const fkeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                        "f7", "f8", "f9", "f10", "f11", "f12"};
    // SDL's codes for letters, digits and F1 to F12 each run without gaps, so the difference is
    // the table index: SDLK_c - SDLK_a = 2 gives "c".
    if (k >= SDLK_a && k <= SDLK_z) return letters[k - SDLK_a];
    if (k >= SDLK_0 && k <= SDLK_9) return digits[k - SDLK_0];
    if (k >= SDLK_F1 && k <= SDLK_F12) return fkeys[k - SDLK_F1];
    switch (k) {
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_SPACE:
        return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button
        return "escape";
    case SDLK_RETURN:
        return "return";
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_TAB:
        return "tab";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_DELETE:
        return "delete";
    case SDLK_LSHIFT:
        return "left shift";
    case SDLK_RSHIFT:
        return "right shift";
    case SDLK_LCTRL:
        return "left ctrl";
    case SDLK_RCTRL:
        return "right ctrl";
    case SDLK_LALT:
        return "left alt";
    case SDLK_RALT:
        return "right alt";
    default:
        return nullptr;
    }
}

void InputBridge::SetWindowSize(int ww, int wh, int dw, int dh) {
    // At least 1 in each direction, because ToScreen divides by the window size.
    windowW_ = std::max(ww, 1);
    windowH_ = std::max(wh, 1);
    drawableW_ = std::max(dw, 1);
    drawableH_ = std::max(dh, 1);
}

engine::Vector2 InputBridge::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // Takes the middle of the window pixel and flips y, since SDL counts from the top and the
    // result from the bottom. In an 800x600 window with a 1600x1200 drawable, (0, 0) becomes (1,
    // 1199).
    return {(x + 0.5f) * sx, (static_cast<float>(windowH_) - y - 0.5f) * sy};
}

float InputBridge::tilt() const {
    // The bracket keys win over the stick; with neither or both held keyTilt_ is 0 and the stick
    // counts.
    if (keyTilt_ != 0) return static_cast<float>(keyTilt_) * kKeyTilt;
    return stickTilt_;
}

void InputBridge::ApplyTilt(engine::World& world) {
    if (auto* input = world.FindSystem<engine::Input>()) {
        // Keeps the vector at length 1 for tilts within one g: x = 0.6 gives z = -0.8. The max
        // stops a negative root if x goes beyond 1.
        const float x = tilt();
        // Lying face up, tipped sideways by the tilt.
        input->SetAcceleration({x, 0.0f, -std::sqrt(std::max(1.0f - x * x, 0.0f))});
    }
}

int InputBridge::FreeFinger() const {
    // Finds the lowest id in use by neither mouse nor touch: with the mouse on 0 and a touch on 1
    // it returns 2. A mouseFinger_ of -1 matches nothing, and the loop ends because only finitely
    // many ids are taken.
    for (int id = 0;; ++id) {
        bool used = id == mouseFinger_;
        for (auto& [sdlId, finger] : fingers_)
            used = used || finger == id;
        if (!used) return id;
    }
}

void InputBridge::ReleaseAll(engine::World& world) {
    auto* input = world.FindSystem<engine::Input>();
    auto* events = world.FindSystem<engine::EventSystem>();
    if (input) {
        // The releases go out before the set is cleared, as it is the only record of which names
        // are down.
        for (const std::string& k : heldKeys_)
            input->QueueKey(k, false);
        for (const char* axis : {"steer", "throttle", "brake"})
            input->QueueGamepad(axis, 0);
    }
    heldKeys_.clear();
    if (mouseFinger_ >= 0) {
        if (input) {
            input->QueueMouseButton(0, false);
            input->QueueTouch(mouseFinger_, engine::TouchPhase::Canceled, mousePos_);
        }
        if (events) events->QueuePointerUp(mousePos_);
        mouseFinger_ = -1;
    }
    for (auto& [sdlId, finger] : fingers_) {
        // fingerPos_ has an entry for every id in fingers_, because Handle adds and erases them
        // together; a cancelled touch therefore ends where it was last seen.
        if (input) input->QueueTouch(finger, engine::TouchPhase::Canceled, fingerPos_[sdlId]);
        if (events) events->QueuePointerUp(fingerPos_[sdlId], finger);
    }
    fingers_.clear();
    fingerPos_.clear();
    keyTilt_ = 0;
    leftDown_ = rightDown_ = false;
    ApplyTilt(world);
}

void InputBridge::Handle(engine::World& world, const SDL_Event& e) {
    auto* input = world.FindSystem<engine::Input>();
    auto* events = world.FindSystem<engine::EventSystem>();
    switch (e.type) {
    case SDL_QUIT:
        engine::Application::Quit();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Auto-repeat is no new press.
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        // The brackets only tilt and are never queued as keys. Holding both cancels out: 1 - 1 =
        // 0.
        if (k == SDLK_LEFTBRACKET || k == SDLK_RIGHTBRACKET) {
            (k == SDLK_LEFTBRACKET ? leftDown_ : rightDown_) = down;
            keyTilt_ = (rightDown_ ? 1 : 0) - (leftDown_ ? 1 : 0);
            ApplyTilt(world);
            break;
        }
        const char* name = KeyName(k);
        if (!name || !input) break;
        // Queues only real changes: a name already held gives no second press, and one not held
        // gives no release, as when the key comes up after ReleaseAll has emptied the set.
        if (down ? heldKeys_.insert(name).second : heldKeys_.erase(name) > 0) input->QueueKey(name, down);
        break;
    }
    case SDL_MOUSEMOTION: {
        // SDL also reports touches as mouse events under this id. The finger cases handle them, so
        // taking them here would count each touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mousePos_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (input) {
            input->QueueMousePosition(mousePos_);
            // The mouse moves a finger only while the left button holds one; otherwise it just
            // hovers.
            if (mouseFinger_ >= 0) input->QueueTouch(mouseFinger_, engine::TouchPhase::Moved, mousePos_);
        }
        if (events) events->QueuePointerMove(mousePos_);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Any button besides left and right, side buttons included, counts as 2, the middle one.
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                 : 2;
        mousePos_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (input) {
            // The position is queued ahead of the button, so the press follows the place it
            // belongs to.
            input->QueueMousePosition(mousePos_);
            input->QueueMouseButton(button, down);
        }
        const engine::PointerButton pb = button == 0   ? engine::PointerButton::Left
                                         : button == 1 ? engine::PointerButton::Right
                                                       : engine::PointerButton::Middle;
        if (events) {
            if (down)
                events->QueuePointerDown(mousePos_, engine::EventSystem::kMousePointerId, pb);
            else
                events->QueuePointerUp(mousePos_, engine::EventSystem::kMousePointerId, pb);
        }
        // Other buttons have no touch counterpart.
        if (button != 0) break;
        // The left button is the first free finger.
        if (down && mouseFinger_ < 0) {
            mouseFinger_ = FreeFinger();
            if (input) input->QueueTouch(mouseFinger_, engine::TouchPhase::Began, mousePos_);
        } else if (!down && mouseFinger_ >= 0) {
            // Ended needs the id, so it is queued before the id is given back.
            if (input) input->QueueTouch(mouseFinger_, engine::TouchPhase::Ended, mousePos_);
            mouseFinger_ = -1;
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives touches as fractions of the window: x = 0.5 in an 800 wide window is 400
        // before ToScreen.
        const engine::Vector2 pos =
            ToScreen(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_));
        // SDL's finger ids can be any 64-bit number, so each is mapped to a small one for as long
        // as the touch lasts.
        const int64_t sdlId = e.tfinger.fingerId;
        auto it = fingers_.find(sdlId);
        if (e.type == SDL_FINGERDOWN) {
            if (it != fingers_.end()) break;
            // Picked before the touch enters fingers_, so the search sees only the ids of other
            // touches.
            int finger = FreeFinger();
            fingers_[sdlId] = finger;
            fingerPos_[sdlId] = pos;
            if (input) input->QueueTouch(finger, engine::TouchPhase::Began, pos);
            if (events) events->QueuePointerDown(pos, finger);
        } else if (it != fingers_.end()) {
            fingerPos_[sdlId] = pos;
            if (e.type == SDL_FINGERMOTION) {
                if (input) input->QueueTouch(it->second, engine::TouchPhase::Moved, pos);
                if (events) events->QueuePointerMove(pos, it->second);
            } else {
                if (input) input->QueueTouch(it->second, engine::TouchPhase::Ended, pos);
                if (events) events->QueuePointerUp(pos, it->second);
                // Erased last, since the calls above still read the id through the iterator.
                fingers_.erase(it);
                fingerPos_.erase(sdlId);
            }
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // SDL sends axis and button events only for controllers that have been opened.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // Through SDL's game-controller mapping: the left stick steers (and tilts, for the tilt
        // controls), the right trigger is the throttle and the left one the brake, each as far as
        // it is pressed.
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // Small values become 0 and the rest pass unscaled, so output starts at 0.12: 3000 / 32767
        // = 0.09 gives 0, 16384 gives 0.5. The clamp catches -32768, which lands just below -1.
        const float dead = std::fabs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stickTilt_ = dead;
            ApplyTilt(world);
            if (input) input->QueueGamepad("steer", dead);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            if (input) input->QueueGamepad("throttle", std::max(dead, 0.0f));
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
            if (input) input->QueueGamepad("brake", std::max(dead, 0.0f));
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Pad buttons borrow key names and go through the same held set, so to the engine they are
        // key presses. Buttons left at null are ignored.
        const char* name = nullptr;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            name = "up";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            name = "down";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            name = "left";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            name = "right";
            break;
        case SDL_CONTROLLER_BUTTON_A:
            name = "space";
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            name = "escape";
            break;
        default:
            break;
        }
        if (name && input && (down ? heldKeys_.insert(name).second : heldKeys_.erase(name) > 0))
            input->QueueKey(name, down);
        break;
    }
    default:
        break;
    }
}

} // namespace sdl_gl
