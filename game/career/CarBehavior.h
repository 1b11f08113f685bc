// CarBehavior: the player car's own gear (lamps, wipers, cruise control, finish camera, driver models)
// and its reactions to what it touches: the finish spot, parking hazards, lifts and traffic.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Button;
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace vehicle {
class CarController;
}

class DirectionalArrow;
class GameManager;

// One component serves both driving scenes. Where the career controller exists it reports to it and
// writes the career display; otherwise it reports to the parking scene through ParkingSceneLink.
// The indicators tell the scenes apart by the active scene's name, as the parking display and the
// career display keep their indicator buttons in different places.
class CarBehavior : public engine::Component {
public:
    static constexpr const char* kCareerScene = "CareerMode";
    // Drag that lets a held car roll again.
    static constexpr float kReleasedDrag = 0.01f;
    // Degrees per physics step the finish camera circles the car, times the step length.
    static constexpr float kFinalCamDegreesPerSecond = 30.0f;
    // Cruise control switched off caps the car at this speed.
    static constexpr float kCruiseOffMaxSpeed = 50.0f;
    // A parking level's bay is won only by a car standing in it: slower than this, in metres per second.
    static constexpr float kParkedSpeed = 0.25f;

    engine::Ref<GameManager> gameManager; // found on the first frame; empty in the parking scene
    engine::Ref<DirectionalArrow> directionalArrow;
    // Lamp entities: 0 the left indicator, 1 the right. Authoring value.
    std::vector<engine::Ref<engine::Entity>> indicators;
    engine::Ref<vehicle::CarController> carController;
    engine::Ref<engine::Entity> headLights; // authoring value
    engine::Ref<engine::Entity> BrakeLight; // authoring value
    // Bool "Move_Stop" true stops the wipers.
    engine::Ref<engine::Animator> wiperAnimator;
    bool isCruisePress = false;
    // Indicator toggle state, flipped by every indicator press.
    bool isOn = false;

private:
    bool headLightOn = false;

public:
    // Always equal to whether the left and right lamp entities are lit.
    bool leftOn = false;
    bool rightOn = false;
    engine::Ref<engine::MeshRenderer> carBody; // authoring value, or found by carBodyMat
    engine::Ref<engine::AudioSource> gameFinishMusic;

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    bool movingFrwd = false;
    engine::Ref<engine::Entity> particleEffect; // authoring value
    bool isFinalCamOn = false;
    engine::Ref<engine::Entity> finalCamera;    // authoring value
    engine::Ref<engine::Entity> driverHand;     // first-person driver model. Authoring value.
    engine::Ref<engine::Entity> driverFullBody; // third-person driver model. Authoring value.

private:
    bool isEmergencyPressed = false;
    bool iscollided = false;  // a contact with a traffic car is in progress
    bool isCashAdded = false; // the night lesson's headlight reward was paid

public:
    // --- hooks ---
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "CarBehavior"; }
    void Inspect(engine::Inspector& in) const override;

    // --- buttons and switches ---
    // Indicator button: 0 left, 1 right; any other value does nothing.
    void Indicators(int i);
    // Every lamp on (hazard) or off.
    void BothIndicators(bool isActive);
    // Hazard-light button of the parking display.
    void EmergencyButtonReference();
    void ReferenceToHeadLights();
    void HeadLightOnOff(bool isActive);
    void BrakeLightReference(bool isActive);
    void CruiseController();
    // carBody = the mesh renderer of the first child of the first child.
    void carBodyMat();
    // Targets of delayed calls by name: hide the career display's flying coin and effect picture.
    void HideUIReference();
    void HideUIFromGameManager();

    // --- timed routines ---
    engine::Coroutine ShowConfetti(engine::Entity* ob);
    engine::Coroutine CollisionDelay(engine::Entity* collidedObject);

    // Read-only views of the private state, for the displays and tests.
    bool HeadLightIsOn() const { return headLightOn; }
    // Whether the car stands still with its whole body inside the bay's lines: the box of the bay's
    // trigger, on the ground plane.
    bool ParkedIn(const engine::Collider* bay) const;
    bool EmergencyIsOn() const { return isEmergencyPressed; }
    engine::Rigidbody* rigidbody() const;

private:
    bool InCareerScene() const;
    // Lamp i on or off, keeping leftOn/rightOn equal to the lamp.
    void SetLamp(int i, bool lit);
    bool LampLit(int i) const;
    void StartTick();
    void StopTick();
    // The on marks (third children) of the indicator buttons of whichever display this scene has.
    void ShowMarks(bool left, bool right);
    void SetHazardInteractable(bool interactable);
    void ReleaseCar();
    void OnParkingSpot(engine::Collider* volume);
    bool IsTouching(const engine::Collider* volume) const;
    void Celebrate(engine::Entity* spot);
    void OnTrafficContact(engine::Entity* traffic);

    // A volume met by several of the car's colliders counts once, until the car has left it.
    struct Touching {
        engine::Ref<engine::Collider> volume;
        int count = 0;
    };
    std::vector<Touching> touching_;
    // The parking level's bay the car is in, waiting for it to stand still inside the lines.
    engine::Ref<engine::Collider> bay_;
    // Valet spots already counted in this attempt, for layouts that do not list their spots.
    std::vector<engine::Ref<engine::Entity>> countedSpots_;
    bool missingLampsReported_ = false;
};
