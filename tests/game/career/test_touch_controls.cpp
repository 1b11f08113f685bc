// The game's touch controls on top of the vehicle package: the look-around drag, the latching press
// button, the chosen-button marks of a group and the engine that starts with its scene.
#include "career/CustomBtn.h"
#include "career/EngineStart.h"
#include "career/MobileUIDrag.h"
#include "widgets/ButtonHandler.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/FixtureLayout.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"
#include "vehicle/PedalInput.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSceneRegistry.h"
#include "vehicle/VehicleSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A 1280 x 720 screen with the accelerator in the lower right and the driving camera.
class MobileDragTest : public testsupport::SceneFixture {
protected:
    // Follows from the layout in SetUp: the middle of a 1280 x 720 screen is (640, 360), and the
    // anchored offset (500, -250) moves it to (1140, 110). With a size of 100 x 100 the pedal
    // covers x 1090 to 1190 and y 60 to 160. Change the two together.
    const Vector2 kPedal{1140, 110}; // centre of the accelerator on screen
    // Lies well left of the pedal's rectangle, so a touch here meets no control.
    const Vector2 kFree{300, 400};   // open road
    vehicle::VehicleCamera* cam = nullptr;

    void SetUp() override {
        // Set before the scene is built, since kPedal holds only for this screen size.
        Device::SetScreenSize(1280, 720);
        Build([&](World& w) {
            Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
            Entity* pedal = w.CreateEntity("accelrator", canvas);
            auto* rect = pedal->AddComponent<RectTransform>();
            rect->sizeDelta = Vector2(100, 100);
            rect->anchoredPosition = Vector2(500, -250);
            pedal->AddComponent<Image>();
            pedal->AddComponent<Button>();
            pedal->AddComponent<vehicle::PedalInput>();

            cam = w.CreateEntity("VehicleCamera")->AddComponent<vehicle::VehicleCamera>();
            w.CreateEntity("Drag")->AddComponent<MobileUIDrag>();
        });
        // The only link made here between the drag component and the camera; the Drag entity
        // itself is given no reference to it.
        vehicle::VehicleSceneRegistry::SetActivePlayerCamera(cam);
        // Lets the new components go through one frame before a finger is queued.
        Frames(1);
    }

    // A finger's step, given to both the touch input and the UI event system as a device does.
    void Finger(int id, TouchPhase phase, Vector2 at) {
        // Both queues must get the same id and position, or the two would disagree about which
        // finger is on a control. Note the argument order: the id comes first here and last in the
        // pointer calls.
        world().GetOrAddSystem<Input>().QueueTouch(id, phase, at);
        auto& events = world().GetOrAddSystem<EventSystem>();
        // Any phase other than Began and Moved counts as a lift for the event system.
        if (phase == TouchPhase::Began)
            events.QueuePointerDown(at, id);
        else if (phase == TouchPhase::Moved)
            events.QueuePointerMove(at, id);
        else
            events.QueuePointerUp(at, id);
    }
};

// Each row plays touch down, one frame, a move of 20 pixels, one frame, then lifts. The expected
// result is read from the camera: either both orbit values change or neither does.
TEST_F(MobileDragTest, ADragTurnsTheViewOnlyWhenNoTouchIsOnAButtonOrLifting) {
    struct Case {
        const char* name;
        bool pedalFinger;     // a second finger holds the accelerator
        bool pedalFirst;      // ... and it touched down first
        bool dragOnPedal;     // the moving finger is the one on the accelerator
        bool liftWhileMoving; // the moving finger lifts in the same frame
        bool keyboard;        // the keyboard controller type
        bool turns;
    };
    // The flags follow the order of the struct's fields. Only the first row turns the view, and
    // each later row adds a single obstacle to it, apart from the third, which repeats the second
    // with the touch order swapped.
    const Case cases[] = {
        {"one finger on open road", false, false, false, false, false, true},
        {"pedal held, drag on open road", true, false, false, false, false, false},
        {"pedal held first, drag on open road", true, true, false, false, false, false},
        {"finger moving on the pedal", false, false, true, false, false, false},
        {"drag that lifts this frame", false, false, false, true, false, false},
        {"keyboard controls", false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every pass, so the keyboard row's choice cannot carry over into another row.
        vehicle::VehicleSettings::SetControllerType(c.keyboard ? vehicle::ControllerType::Keyboard
                                                               : vehicle::ControllerType::Mobile);
        // All rows share one scene and camera, so the values start afresh. The smoothing starts at
        // 10, away from the 40 a drag sets, so a write to it shows.
        cam->orbitX = 0;
        cam->orbitSmooth = 10;
        const Vector2 start = c.dragOnPedal ? kPedal : kFree;
        if (c.pedalFinger && c.pedalFirst) Finger(0, TouchPhase::Began, kPedal);
        // Ids are handed out in order of touching down. When the pedal finger came first it holds
        // id 0 and the mover is 1; in every other row the mover is 0 and a pedal finger, if
        // present, is 1.
        const int mover = c.pedalFinger && c.pedalFirst ? 1 : 0;
        Finger(mover, TouchPhase::Began, start);
        if (c.pedalFinger && !c.pedalFirst) Finger(1, TouchPhase::Began, kPedal);
        // The touches land in a frame of their own, so the move below belongs to fingers that are
        // already down.
        Frames(1);

        Finger(mover, TouchPhase::Moved, start + Vector2(20, 0));
        // Queued without a frame in between, so the move and the lift reach the drag together.
        if (c.liftWhileMoving) Finger(mover, TouchPhase::Ended, start + Vector2(20, 0));
        Frames(1);
        if (c.turns) {
            // The 20 pixels moved to the right, times the camera's own speed, with no scaling by
            // frame time.
            EXPECT_FLOAT_EQ(cam->orbitX, 20 * cam->orbitXSpeed);
            EXPECT_FLOAT_EQ(cam->orbitSmooth, 40.0f);
        } else {
            EXPECT_FLOAT_EQ(cam->orbitX, 0.0f);
            EXPECT_FLOAT_EQ(cam->orbitSmooth, 10.0f);
        }

        // Every finger lifts before the next case.
        if (!c.liftWhileMoving) Finger(mover, TouchPhase::Ended, start + Vector2(20, 0));
        // The pedal finger has whichever of the ids 0 and 1 the mover does not.
        if (c.pedalFinger) Finger(mover == 0 ? 1 : 0, TouchPhase::Ended, kPedal);
        Frames(2);
    }
}

TEST_F(MobileDragTest, FindsTheScenesRegistryAndIsTheLiveInstance) {
    ASSERT_NE(MobileUIDrag::ins.Get(), nullptr);
    // The fixture never assigns sceneRegistry, so the component must have found it by itself.
    EXPECT_EQ(MobileUIDrag::ins->sceneRegistry.Get(), vehicle::VehicleSceneRegistry::Find());
    EXPECT_FALSE(MobileUIDrag::ins->IsPointerOverUI(0));
}

TEST(CustomBtnTest, PressLatchesAndReleaseKeepsIt) {
    testsupport::SceneHarness h;
    CustomBtn* btn = nullptr;
    h.Build([&](World& w) {
        engine::Entity* canvas = w.CreateEntity("Canvas");
        testsupport::MakeCanvas(canvas);
        engine::Entity* e = w.CreateEntity("customBtn", canvas);
        testsupport::PlaceControl(e);
        btn = e->AddComponent<CustomBtn>();
    });
    h.Frames(1);
    ASSERT_TRUE(h.Press("customBtn"));
    EXPECT_TRUE(btn->isButtonPressed);
    ASSERT_TRUE(h.Release("customBtn"));
    // Several frames pass after the release, so a latch that was dropped by a later update would
    // show up too.
    h.Frames(5);
    EXPECT_TRUE(btn->isButtonPressed) << "only a stop-line zone clears it";
}

class ButtonHandlerTest : public testsupport::SceneFixture {
protected:
    ButtonHandler* group = nullptr;
    // An entity that is neither a child of the row nor listed in the group's buttons.
    Entity* outsider = nullptr;

    void SetUp() override {
        Build([&](World& w) {
            Entity* row = w.CreateEntity("Controls");
            group = row->AddComponent<ButtonHandler>();
            // Two picture buttons around a text button.
            for (const char* name : {"Arrows", "Wheel", "Tilt"}) {
                Entity* b = w.CreateEntity(name, row);
                // The order of the names gives the indices the tests use: 0 is Arrows, 1 is Wheel
                // and 2 is Tilt.
                group->btns.emplace_back(b->AddComponent<Button>());
                // The mark must be made before the label: the helpers below read the mark as child
                // 0 and the label as child 1.
                w.CreateEntity("Mark", b);
                Entity* label = w.CreateEntity("Label", b);
                // Labels start grey, which is neither the chosen black nor the cleared white, so
                // both results need a real write.
                if (std::string(name) == "Wheel")
                    label->AddComponent<Text>()->color = Color::Grey();
                else
                    label->AddComponent<Image>()->color = Color::Grey();
            }
            outsider = w.CreateEntity("Elsewhere");
        });
    }
    bool Mark(int i) { return group->btns[i]->entity()->GetChild(0)->activeSelf(); }
    Color Label(int i) { return ColorOf(group->btns[i]->entity()->GetChild(1)); }
};

TEST_F(ButtonHandlerTest, TheChosenButtonIsMarkedBlackAndTheOthersCleared) {
    // The second pass goes from Wheel to Arrows without a reset, which shows that the earlier
    // choice loses its mark and its black label.
    for (int chosen : {1, 0}) {
        group->buttonPressed(group->btns[chosen]->entity());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(chosen) + "/" + std::to_string(i));
            EXPECT_EQ(Mark(i), i == chosen);
            EXPECT_EQ(Label(i), i == chosen ? Color::Black() : Color::White());
        }
    }
    // Arrows and Tilt are both cleared in the first pass, when Wheel is chosen. Wheel is cleared
    // in the second, yet its name must stay out of the log.
    EXPECT_TRUE(Logged("name     Arrows"));
    EXPECT_TRUE(Logged("name     Tilt"));
    EXPECT_FALSE(Logged("name     Wheel")) << "a text label is whitened without a log line";
}

TEST_F(ButtonHandlerTest, AnEntityOutsideTheGroupClearsEveryMark) {
    // Tilt is chosen first so that there is a mark to clear.
    group->buttonPressed(group->btns[2]->entity());
    group->buttonPressed(outsider);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Mark(i)) << i;
        EXPECT_EQ(Label(i), Color::White()) << i;
    }
}

TEST(EngineStartTest, TheEngineRunsAndTheCarAcceptsInputAfterTheFirstFrame) {
    testsupport::SceneHarness h;
    vehicle::CarController* car = nullptr;
    h.Build([&](World& w) {
        Entity* e = w.CreateEntity("Car");
        e->AddComponent<Rigidbody>();
        car = e->AddComponent<vehicle::CarController>();
        // Starts out refusing input, so the check after the frame proves that the start sequence
        // changed it.
        car->canControl = false;
        car->engineRunning = true; // whatever the template says, the start sequence ends running
        e->AddComponent<EngineStart>()->carController = car;
        // A second component without a car: it must report this in the log and leave the wired
        // car's start undisturbed.
        w.CreateEntity("Unwired")->AddComponent<EngineStart>();
    });
    h.Frames(1);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_TRUE(h.Logged("has no car controller set"));
}

} // namespace
