// The player's driving controls, the scene registry, the driving camera and the runner's drive/car commands.
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/headless/Runner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"
#include "vehicle/KeyBindings.h"
#include "vehicle/MobileControlsPanel.h"
#include "vehicle/PedalInput.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleCommands.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleSceneRegistry.h"
#include "vehicle/VehicleSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

using namespace engine;
using namespace vehicle;

namespace {

// Feeds the driving controls from pedals, wheel, tilt, gamepad, keys, scripted input and runner
// commands, and checks what reaches the car, the scene registry and the camera. The helpers put a
// drivable car or a pedal into a scene; a test then presses or scripts a control, runs frames or
// simulated seconds, and reads the result back. Input readings, settings, key bindings and the
// registry are reached through static calls, so the tests pass no reference to them between
// objects. Giving the camera a target also makes that car the player's.
CarController* MakeControlledCar(World& w, const std::string& name, Vector3 at = Vector3(0)) {
    Entity* e = w.CreateEntity(name);
    e->transform.localPosition = at;
    auto* rb = e->AddComponent<Rigidbody>();
    rb->mass = 1400;
    // The `car` command test expects to read this value back.
    rb->drag = 0.01f;
    e->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
    auto* car = e->AddComponent<CarController>();
    // With the engine already running, a test can apply throttle at once without a starting step.
    car->engineRunning = true;
    return car;
}

PedalInput* MakePedal(World& w, PedalRole role) {
    // The pedal is not handed to any reader; being in the scene with its role set is enough for
    // VehicleInput::ReadMobile to count it.
    auto* p = w.CreateEntity(PedalRoleName(role))->AddComponent<PedalInput>();
    p->role = role;
    return p;
}

using VehicleControlsTest = testsupport::SceneFixture;

// The steering widget follows the mode setting, but not behind the pause panel: a mode chosen while
// the game is paused shows once it goes on.
TEST_F(VehicleControlsTest, MobileControlsSwapWithTheModeOnceTheGameGoesOn) {
    // Set before the scene is built, so the first frame already has to show the buttons and hide
    // the wheel.
    VehicleSettings::SetMobileInputMode(MobileInputMode::TouchButtons);
    Entity *buttons = nullptr, *wheel = nullptr;
    Build([&](World& w) {
        auto* panel = w.CreateEntity("MobileControls")->AddComponent<MobileControlsPanel>();
        buttons = w.CreateEntity("TouchButtons", panel->entity());
        wheel = w.CreateEntity("SteeringWheel", panel->entity());
        panel->touchButtons = buttons;
        panel->steeringWheel = wheel;
    });
    Frames(1);
    ASSERT_TRUE(buttons->activeSelf());
    ASSERT_FALSE(wheel->activeSelf());

    // Frames still run at time scale 0, so the panel itself has to hold the change back.
    Time::SetTimeScale(0);
    VehicleSettings::SetMobileInputMode(MobileInputMode::SteeringWheel);
    Frames(2);
    EXPECT_TRUE(buttons->activeSelf()) << "unchanged while paused";
    EXPECT_FALSE(wheel->activeSelf());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(wheel->activeSelf());
}

TEST_F(VehicleControlsTest, PedalPressedFlagFollowsTheFingerAndCanBeCleared) {
    PedalInput* gas = nullptr;
    Build([&](World& w) { gas = MakePedal(w, PedalRole::Throttle); });
    PointerEventData press;
    // The handlers are called directly, so no canvas or hit test is involved; the half second
    // after it gives the pedal time to travel to its full 1.0.
    gas->OnPointerDown(press);
    Tick(0.5);
    EXPECT_TRUE(gas->pressed);
    EXPECT_FLOAT_EQ(gas->input, 1.0f);
    EXPECT_FLOAT_EQ(VehicleInput::ReadMobile().throttle, 1.0f);

    gas->Clear(); // as cruise control does when it ends
    EXPECT_FALSE(gas->pressed);
    // Read with no frame since Clear, so the throttle must drop at once rather than ease off. No
    // pointer-up was sent either: the half second that follows shows that the forgotten finger
    // does not press the pedal again.
    EXPECT_EQ(VehicleInput::ReadMobile().throttle, 0);
    Tick(0.5);
    EXPECT_EQ(gas->input, 0);

    gas->OnPointerDown(press);
    // Down and up come without a frame between them, so the flag has to follow the events and not
    // the update.
    gas->OnPointerUp(press);
    EXPECT_FALSE(gas->pressed);
}

TEST_F(VehicleControlsTest, EachMobileModeSteersFromItsOwnControl) {
    PedalInput *left = nullptr, *right = nullptr;
    SteeringWheel* wheel = nullptr;
    Build([&](World& w) {
        left = MakePedal(w, PedalRole::SteerLeft);
        right = MakePedal(w, PedalRole::SteerRight);
        wheel = w.CreateEntity("wheel")->AddComponent<SteeringWheel>();
    });
    PointerEventData e;
    // All three kinds of control are deflected at the same time and to different values, so a mode
    // that read another mode's control would give a wrong number.
    right->OnPointerDown(e); // the right button held
    wheel->OnPointerDown(e);
    // The drag is half the pixels needed for full lock. With a maximum of 200 degrees and 0.5
    // degrees per pixel, for example, it is -200 pixels, which turns the wheel -100 degrees and
    // gives a steer of -0.5.
    e.delta = Vector2(-wheel->maximumSteeringAngle / wheel->degreesPerPixel / 2, 0); // wheel half left
    wheel->OnDrag(e);
    world().GetOrAddSystem<Input>().SetAcceleration(Vector3(-1.0f, 0, -0.5f)); // tilted hard left
    Tick(0.5);

    struct Case {
        MobileInputMode mode;
        float steer;
    };
    for (Case c : {Case{MobileInputMode::TouchButtons, 1.0f}, Case{MobileInputMode::SteeringWheel, -0.5f},
                   Case{MobileInputMode::Tilt, -1.0f}}) {
        // No frame runs between the cases, so a new mode must count from the very next reading.
        VehicleSettings::SetMobileInputMode(c.mode);
        EXPECT_NEAR(VehicleInput::ReadMobile().steer, c.steer, 1e-4f) << VehicleSettings::Name(c.mode);
    }

    // Let go, the wheel springs back to the centre.
    wheel->OnPointerUp(e);
    Tick(1);
    // Compared exactly: the spring has to land on the centre, not just come close to it.
    EXPECT_EQ(wheel->input(), 0);
}

TEST_F(VehicleControlsTest, OnlyTheActivePlayerVehicleTakesThePlayersControls) {
    CarController *player = nullptr, *other = nullptr;
    Build([&](World& w) {
        player = MakeControlledCar(w, "player");
        // The same car as the player's, 10 m to the side so that the two do not touch;
        // registration is the one thing that tells them apart.
        other = MakeControlledCar(w, "other", Vector3(10, 0, 0));
    });
    VehicleSceneRegistry::RegisterPlayerVehicle(player);
    // The first value is the throttle and the second the brake.
    VehicleInput::SetScripted({1, 0, 0, 0});
    Tick(2);
    EXPECT_GT(player->speed, 10.0f);
    EXPECT_EQ(other->speed, 0);

    VehicleInput::SetScripted({0, 1, 0, 0}); // held until changed
    Tick(6);
    // ForwardSpeed carries a sign, so a value below zero means rolling backwards and not merely
    // standing still.
    EXPECT_LT(player->ForwardSpeed(), 0) << "held brake stops, then reverses";
}

TEST(VehicleRegistryTest, TheRegistryAndItsAnswersDieWithTheScene) {
    testsupport::SceneHarness h;
    CarController* car = nullptr;
    VehicleCamera* cam = nullptr;
    h.LoadScene("Drive", [&](World& w) {
        car = MakeControlledCar(w, "car");
        cam = w.CreateEntity("cam")->AddComponent<VehicleCamera>();
    });
    // Neither object is registered by hand: setting the target has to make the car the active
    // vehicle and this camera the active one.
    cam->SetTarget(car);
    EXPECT_EQ(VehicleSceneRegistry::ActivePlayerVehicle(), car);
    EXPECT_EQ(VehicleSceneRegistry::ActivePlayerCamera(), cam);

    // Loading the next scene destroys the car and the camera, so from here on `car` and `cam`
    // dangle and must not be used.
    h.LoadScene("Menu", [](World& w) { w.CreateEntity("menu"); });
    EXPECT_EQ(VehicleSceneRegistry::ActivePlayerVehicle(), nullptr);
    EXPECT_EQ(VehicleSceneRegistry::ActivePlayerCamera(), nullptr);
    // Asked last on purpose of order: it also shows that the two queries above did not create a
    // registry in the new scene.
    EXPECT_EQ(VehicleSceneRegistry::Find(), nullptr);
}

class VehicleCameraTest : public testsupport::SceneFixture {
protected:
    CarController* car = nullptr;
    VehicleCamera* cam = nullptr;
    Camera* render = nullptr;
    void SetUp() override {
        Build([&](World& w) {
            car = MakeControlledCar(w, "car", Vector3(5, 0, 5));
            car->transform().SetEulerAngles(Vector3(0, 90, 0)); // facing +x
            Entity* e = w.CreateEntity("cam");
            cam = e->AddComponent<VehicleCamera>();
            render = e->AddComponent<Camera>();
        });
        cam->SetTarget(car);
    }
    Vector3 CamPos() { return cam->transform().position(); }
};

TEST_F(VehicleCameraTest, ThirdPersonSitsBehindAndAboveTheCarLookingAtIt) {
    cam->tpsDistance = 7.17f;
    cam->tpsHeight = 3.37f;
    cam->nearClip = 0.1f;
    Frames(2);
    // The car stands at x = 5 facing +x, so behind it means 5 - 7.17 = -2.17.
    EXPECT_NEAR(CamPos().x, 5 - 7.17f, 1e-3f);
    EXPECT_NEAR(CamPos().y, 3.37f, 1e-3f);
    EXPECT_NEAR(CamPos().z, 5, 1e-3f);
    // The view aims at a point 1 m above the car's origin; a dot product over 0.999 allows an
    // error of about 2.5 degrees.
    Vector3 toCar = glm::normalize(Vector3(5, 1, 5) - CamPos());
    EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.999f);
    EXPECT_FLOAT_EQ(render->nearClipPlane, 0.1f);

    // A negative sideways offset moves the view to the car's left (towards +z here).
    cam->tpsSidewaysOffset = -2.53f;
    Frames(2);
    EXPECT_NEAR(CamPos().z, 5 + 2.53f, 1e-3f);
}

TEST_F(VehicleCameraTest, FirstPersonSitsInTheDriversSeatFacingAhead) {
    cam->cameraMode = CameraMode::FPS;
    cam->nearClip = 0.01f;
    Frames(1);
    // The seat offset is in the car's own space, so it has to be turned with the car before it can
    // be compared with a world position.
    Vector3 seat = car->transform().TransformPoint(cam->fpsOffset);
    EXPECT_NEAR(glm::distance(CamPos(), seat), 0, 1e-3f);
    EXPECT_GT(glm::dot(cam->transform().forward(), Vector3(1, 0, 0)), 0.999f);
    EXPECT_FLOAT_EQ(render->nearClipPlane, 0.01f);
}

TEST_F(VehicleCameraTest, AFingerDragOrbitsTheViewAndItEasesThere) {
    Frames(2);
    Vector3 before = CamPos();
    cam->orbitSmooth = 40;
    cam->Drag(Vector2(360, 0)); // 90 degrees at 0.25 per pixel
    Frames(1);
    // Taken one frame after the drag, while the view is still on its way; the two distance checks
    // at the end need this middle position.
    Vector3 part = CamPos();
    Frames(30);
    Vector3 after = CamPos();
    // Swung a quarter turn round the car: from its back to its side.
    EXPECT_NEAR(glm::distance(Vector3(after.x, 0, after.z), Vector3(5, 0, 5)), cam->tpsDistance, 1e-2f);
    // Level with the car along its length, which holds on either side of it; the direction of the
    // swing is not checked.
    EXPECT_NEAR(after.x, 5, 0.05f);
    EXPECT_GT(glm::distance(part, before), 0.1f);
    EXPECT_GT(glm::distance(after, part), 0.1f) << "eased, not jumped";
}

TEST_F(VehicleCameraTest, TheCameraFollowsTheCarItWasGiven) {
    // The fixture's SetTarget has already made this car the player's, so scripted input reaches it
    // without registering it.
    VehicleInput::SetScripted({1, 0, 0, 0});
    Tick(3);
    EXPECT_GT(car->transform().position().x, 10.0f);
    EXPECT_LT(CamPos().x, car->transform().position().x - 3);
    EXPECT_NEAR(CamPos().z, car->transform().position().z, 0.5f);
}

TEST_F(VehicleControlsTest, DriveAndCarCommandsDriveThePlayersCarAndReportIt) {
    CarController* car = nullptr;
    // Neither registered nor given a camera: the commands have to find the car in the scene by
    // themselves.
    Build([&](World& w) { car = MakeControlledCar(w, "car"); });
    headless::CommandTable table;
    headless::RegisterEngineCommands(table);
    RegisterVehicleCommands(table);
    std::ostringstream out;
    headless::Runner runner(world(), table, out);
    // The scripts share one runner, so its error count adds up from one call to the next.
    auto run = [&](const std::string& text) {
        std::istringstream in(text);
        runner.Run(headless::ParseScript(in, nullptr));
    };

    run("car\ndrive 1 0 0.5\nwait 2\ncar\n");
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Checked before parsing, because an error message in place of a report would make the JSON
    // parser throw.
    ASSERT_EQ(runner.errorCount, 0) << out.str();
    auto a = nlohmann::json::parse(first);
    auto b = nlohmann::json::parse(second);
    EXPECT_EQ(a["speed"], 0.0);
    EXPECT_EQ(a["engineRunning"], true);
    EXPECT_EQ(a["kinematic"], false);
    // The drag is stored as the float 0.01f, which widens to about 0.0099999998. The report must
    // therefore give the short decimal value for this comparison to hold.
    EXPECT_DOUBLE_EQ(a["drag"].get<double>(), 0.01);
    EXPECT_GT(b["speed"].get<double>(), 15.0);
    EXPECT_GT(b["heading"].get<double>(), 10.0) << "steered right";
    // A left turn fails one of the two bounds whether it is reported as a negative angle or as one
    // just under 360.
    EXPECT_LT(b["heading"].get<double>(), 180.0);
    EXPECT_GT(b["position"][2].get<double>(), 5.0);
    EXPECT_EQ(runner.errorCount, 0);

    // Empties the output, so the searches below see the messages of this script alone.
    out.str("");
    run("drive 2 0 0\ndrive 0 0 -3\ndrive x 0 0\n");
    // One error for each line: a refused command does not stop the script.
    EXPECT_EQ(runner.errorCount, 3);
    EXPECT_NE(out.str().find("THROTTLE must be between 0 and 1"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("STEER must be between -1 and 1"), std::string::npos) << out.str();
}

TEST(VehicleCommandsTest, CarWithoutACarIsAnError) {
    testsupport::SceneHarness h;
    headless::CommandTable table;
    RegisterVehicleCommands(table);
    std::ostringstream out;
    headless::Runner runner(h.world(), table, out);
    std::istringstream in("car\n");
    runner.Run(headless::ParseScript(in, nullptr));
    EXPECT_EQ(runner.errorCount, 1);
    EXPECT_NE(out.str().find("no car in the scene"), std::string::npos) << out.str();
}

} // namespace

namespace {

// A game controller's stick and triggers, and a rebound key, reach the driving controls; the
// strongest control of each kind wins, as between the keyboard and the on-screen pedals.
TEST_F(VehicleControlsTest, AGameControllerAndReboundKeysDriveThroughTheSameReading) {
    // An empty scene has no pedals or wheel that could add to the reading.
    Build([](World&) {});
    Input& input = world().GetOrAddSystem<Input>();
    input.QueueGamepad("throttle", 0.7f);
    input.QueueGamepad("brake", 0.25f);
    input.QueueGamepad("steer", -0.6f);
    EXPECT_FALSE(input.QueueGamepad("rudder", 1.0f));
    // Queued input takes effect when a frame runs, so the reading has to come after it.
    Frames(1);
    DriverInputs in = VehicleInput::Read();
    EXPECT_FLOAT_EQ(in.throttle, 0.7f);
    EXPECT_FLOAT_EQ(in.brake, 0.25f);
    EXPECT_FLOAT_EQ(in.steer, -0.6f);
    // Back to zero, or the held 0.7 would win as the strongest throttle and hide what the keys do.
    input.QueueGamepad("throttle", 0);
    input.QueueGamepad("brake", 0);
    input.QueueGamepad("steer", 0);

    // The throttle's first key rebound to T: T drives, W no longer does.
    ASSERT_TRUE(KeyBindings::Bind(DriveAction::Throttle, 0, "t"));
    // A refused name must leave the binding as it was; T still drives further down.
    EXPECT_FALSE(KeyBindings::Bind(DriveAction::Throttle, 0, "no such key"));
    input.QueueKey("w", true);
    Tick(1);
    EXPECT_EQ(VehicleInput::Read().throttle, 0) << "W is no throttle key any more";
    input.QueueKey("w", false);
    input.QueueKey("t", true);
    Tick(1);
    EXPECT_GT(VehicleInput::Read().throttle, 0.9f);
    // The same key on the brake too: both show the clash.
    ASSERT_TRUE(KeyBindings::Bind(DriveAction::Brake, 1, "t"));
    // Two actions share T, but each answer lists just the other one, not the action that was asked
    // about.
    ASSERT_EQ(KeyBindings::ConflictsOf(DriveAction::Throttle, 0).size(), 1u);
    EXPECT_EQ(KeyBindings::ConflictsOf(DriveAction::Throttle, 0)[0], DriveAction::Brake);
    EXPECT_EQ(KeyBindings::ConflictsOf(DriveAction::Brake, 1)[0], DriveAction::Throttle);
    EXPECT_TRUE(KeyBindings::ConflictsOf(DriveAction::SteerLeft, 0).empty());
    KeyBindings::ResetToDefaults();
    EXPECT_EQ(KeyBindings::Key(DriveAction::Throttle, 0), "w");
}

} // namespace
