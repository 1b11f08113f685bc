// CarSounds: the player car's own sounds: the engine loop that follows the revs and the throttle,
// the tyres squealing, the horn, the seat-belt click, a bump on contact and the gear changes.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>

namespace vehicle {
class CarController;
}

// The engine is four looping layers (low and high revs, throttle open and shut) played at once:
// each is pitched to the revs (rpm / the revs it was made at, times pitchScale, lower for a bigger
// engine), the revs crossfade low into high and the throttle crossfades shut into open, so both
// pitch and tone follow the engine from idle to the red line. It fades in when the starter catches
// (catchDelay after the engine is switched on) and runs down when the engine stops. Everything is
// silent while the game is paused and at volume 0 while sound effects are off.
class CarSounds : public engine::Component {
public:
    // --- authoring values ---
    engine::Ref<engine::AudioSource> lowOn, lowOff, highOn, highOff; // engine layers, looping
    engine::Ref<engine::AudioSource> tyres;                          // squeal, looping
    engine::Ref<engine::AudioSource> horn;                           // looping while held
    engine::Ref<engine::AudioSource> oneShots;                       // belt, bumps, gear changes
    std::shared_ptr<engine::AudioClip> seatBeltClip, impactClip, gearShiftClip;
    float pitchScale = 1;                  // 1 for a middling engine; below 1 deeper
    float lowRevs = 1500, highRevs = 4500; // the revs the layers were made at
    float catchDelay = 0.7f;               // seconds of cranking before the engine runs
    float squealAcceleration = 5.5f;       // m/s^2 sideways before the tyres squeal
    float bumpSpeed = 0.8f;                // m/s of impact below which a touch makes no sound

    // The drivable car's sounds in the running scene, or nullptr.
    static CarSounds* Player();
    // The seat belt fastened.
    void BeltClick();
    // An impact at this speed (m/s): louder the harder.
    void Bump(float impactSpeed);
    // Held by the horn key (H) or a horn button.
    bool hornHeld = false;

    // What the engine is doing, for tests and the inspector.
    float engineLevel() const { return level_; }
    float squeal() const { return squeal_; }

    // The pitch scale for an engine of this peak torque (N m): the bigger, the deeper.
    static float PitchScaleFor(float torque);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    std::string TypeName() const override { return "CarSounds"; }
    void Inspect(engine::Inspector& in) const override;

private:
    vehicle::CarController* Controller();
    void UpdateEngine(float dt, float effects);
    void UpdateTyres(float dt, float effects);
    void UpdateHorn(float effects);
    void HoldAll(bool paused);

    engine::Ref<vehicle::CarController> controller_;
    bool running_ = false;
    float sinceStart_ = 0;
    float level_ = 0; // 0 silent .. 1 running
    float load_ = 0;  // the throttle as heard, smoothed
    float runDownRevs_ = 0;
    int gear_ = -1;
    float shiftDip_ = 0; // seconds left of the throttle lift of a gear change
    float squeal_ = 0;
    float sinceBump_ = 1;
    bool paused_ = false;
};
