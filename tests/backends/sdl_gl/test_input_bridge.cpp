// Window events into the engine: key names, the mouse as the first finger and as the UI pointer
// (with the y flip), touches as further fingers, tilt from keys and the gamepad, focus loss.
#include "support/SceneFixture.h"

#include "sdl_gl/InputBridge.h"

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The event is zeroed and only the key code is filled in, not the scan code, so the bridge has to
// go by the key code.
SDL_Event KeyEvent(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL_Event is a union, so the member that belongs to the type must be the one filled. Positions
// are in window pixels with y running down, and the button is the left one.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives touch positions as fractions of the window, from 0 to 1, unlike the mouse's pixels.
// Tests that aim at a pixel divide by the window's size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(InputBridgeKeys, EngineNamesForDrivingAndMenuKeys) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {{SDLK_UP, "up"},
                 {SDLK_w, "w"},
                 {SDLK_a, "a"},
                 {SDLK_SPACE, "space"},
                 {SDLK_ESCAPE, "escape"},
                 {SDLK_AC_BACK, "escape"},
                 {SDLK_RETURN, "return"},
                 {SDLK_KP_ENTER, "enter"},
                 {SDLK_LSHIFT, "left shift"},
                 {SDLK_F12, "f12"},
                 {SDLK_7, "7"}};
    // The name must also be one the engine knows, or the key would arrive under a name that no
    // query could ask for. Escape and the back key share a name, while the two Enter keys keep
    // separate ones.
    for (const Case& c : cases) {
        ASSERT_NE(sdl_gl::InputBridge::KeyName(c.key), nullptr) << c.name;
        EXPECT_STREQ(sdl_gl::InputBridge::KeyName(c.key), c.name);
        EXPECT_TRUE(Input::IsKnownKey(c.name)) << c.name;
    }
    // A key without an engine name gives null, so callers have to check before using the result.
    EXPECT_EQ(sdl_gl::InputBridge::KeyName(SDLK_PRINTSCREEN), nullptr);
}

class InputBridgeTest : public testsupport::SceneFixture {
protected:
    // GoogleTest builds a new fixture for each test, so held keys, fingers and tilt in the bridge
    // don't carry over.
    sdl_gl::InputBridge bridge;
    int clicks = 0;

    void SetUp() override {
        // Both sizes are equal, so one window unit is one screen pixel and the tests need no
        // scaling.
        bridge.SetWindowSize(1280, 720, 1280, 720);
        Build([&](World& w) {
            Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>();
            // A button in the top-left corner: SDL's y runs down, the engine's up.
            Entity* b = w.CreateEntity("Pause", canvas);
            auto* rt = b->AddComponent<RectTransform>();
            // Anchors and pivot at (0, 1) pin the button to the top left. It covers x 0 to 100 and
            // engine y 620 to 720, which is SDL y 0 to 100.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
            rt->sizeDelta = {100, 100};
            b->AddComponent<Image>();
            b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        });
    }
    // Events go straight to the bridge, not through SDL's queue. Most checks run a frame after
    // sending, so that the engine's input takes them in.
    void Send(const SDL_Event& e) { bridge.Handle(world(), e); }
};

TEST_F(InputBridgeTest, KeysArriveByNameAndRepeatsAreIgnored) {
    Send(KeyEvent(SDLK_w, true));
    // The same key again, marked as a repeat from holding it down.
    Send(KeyEvent(SDLK_w, true, true));
    Send(KeyEvent(SDLK_SPACE, true));
    Frames(1);
    EXPECT_TRUE(Input::GetKey("w"));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Send(KeyEvent(SDLK_w, false));
    Frames(1);
    EXPECT_FALSE(Input::GetKey("w"));
    // No release was sent for the space bar, so letting go of one key must leave the other held.
    EXPECT_TRUE(Input::GetKey("space"));
}

TEST_F(InputBridgeTest, MouseIsTheFirstFingerAndClicksButtonsWhereTheyAreDrawn) {
    // The position is the middle of the pixel: x is 50 + 0.5, and y is flipped to 720 - 50 - 0.5 =
    // 669.5, which lies on the button.
    EXPECT_EQ(bridge.ToScreen(50, 50), Vector2(50.5f, 669.5f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The pointer moves ten pixels but stays on the button, so the release still counts as a
    // click.
    Send(Mouse(SDL_MOUSEMOTION, 60, 50));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Send(Mouse(SDL_MOUSEBUTTONUP, 60, 50));
    // Two frames are run so that the release is handled and the lifted finger is gone from the
    // touch list by the time it is counted.
    Frames(2);
    EXPECT_EQ(clicks, 1) << "press and release over the top-left button";
    EXPECT_EQ(Input::touchCount(), 0);

    // The same click at the bottom left misses it.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 670));
    // Press and release arrive before the same frame. SDL y 670 becomes 49.5 in the engine, far
    // below the button's lower edge at 620.
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 670));
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputBridgeTest, TouchesAreFurtherFingersAndPressButtons) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 600, 400)); // finger 0
    // SDL's ids are arbitrary, so the bridge gives out small numbers of its own. With the mouse as
    // 0, id 77 becomes 1 and id 78 becomes 2. Only 77 is over the button, at pixel (40, 40).
    Send(Finger(SDL_FINGERDOWN, 77, 40.0f / 1280, 40.0f / 720));
    Send(Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    EXPECT_EQ(bridge.heldFingerCount(), 3);
    Send(Finger(SDL_FINGERUP, 77, 40.0f / 1280, 40.0f / 720));
    Frames(2);
    EXPECT_EQ(clicks, 1) << "the finger tapped the button";
    // A finger that lifted frees its number for the next one.
    Send(Finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f));
    Frames(1);
    // The touch is looked for by number and phase, because its place in the list is not part of
    // what is tested.
    bool sawOne = false;
    for (const Touch& t : world().FindSystem<Input>()->Touches())
        sawOne = sawOne || (t.fingerId == 1 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(sawOne);
}

TEST_F(InputBridgeTest, TiltFromBracketKeysAndTheGamepadStick) {
    Send(KeyEvent(SDLK_RIGHTBRACKET, true));
    // No frame is run here: tilt can be read as soon as the event is handled.
    EXPECT_GT(Input::acceleration().x, 0.5f);
    EXPECT_FALSE(Input::GetKey("right")) << "tilt keys are not driving keys";
    Send(KeyEvent(SDLK_RIGHTBRACKET, false));
    EXPECT_EQ(Input::acceleration().x, 0.0f);
    EXPECT_NEAR(Input::acceleration().z, -1.0f, 1e-6f) << "flat again";

    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // Stick values run from -32768 to 32767, so this is half way to the left. The tolerance leaves
    // open which of the two ends the bridge divides by.
    stick.caxis.value = -16384;
    Send(stick);
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 0.01f);
    stick.caxis.value = 1000; // inside the dead zone
    Send(stick);
    EXPECT_EQ(Input::acceleration().x, 0.0f);
}

// Through SDL's game-controller events: the stick steers and the triggers are throttle and brake,
// each as far as it is pressed; losing the focus lets go of them.
TEST_F(InputBridgeTest, TheGameControllersStickSteersAndItsTriggersDriveAndBrake) {
    // Each call sends one axis only, and the others keep their last value. Triggers run from 0 to
    // 32767, so 16384 is about half and 24576 on the stick about three quarters.
    auto axis = [this](SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        Send(e);
    };
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 24576);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetGamepad("throttle"), 1.0f);
    EXPECT_NEAR(Input::GetGamepad("brake"), 0.5f, 0.01f);
    EXPECT_NEAR(Input::GetGamepad("steer"), 0.75f, 0.01f);
    // Only the stick is moved back. Both triggers are still pressed when ReleaseAll is called, so
    // the zeros at the end are its doing.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 1000); // inside the dead zone
    Frames(1);
    EXPECT_EQ(Input::GetGamepad("steer"), 0.0f);
    bridge.ReleaseAll(world()); // what losing the window's focus does
    Frames(1);
    EXPECT_EQ(Input::GetGamepad("throttle"), 0.0f);
    EXPECT_EQ(Input::GetGamepad("brake"), 0.0f);
}

TEST_F(InputBridgeTest, LosingFocusLetsGoOfEverything) {
    Send(KeyEvent(SDLK_LEFT, true));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 600, 400));
    Frames(1);
    // Asserted first: if the key had not been held, the checks after the release would prove
    // nothing.
    ASSERT_TRUE(Input::GetKey("left"));
    // No key or button release was sent, as happens when another window takes the focus. The
    // bridge has to end both itself, or they would stay held.
    bridge.ReleaseAll(world());
    Frames(1);
    EXPECT_FALSE(Input::GetKey("left"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(bridge.heldFingerCount(), 0);
}

} // namespace
