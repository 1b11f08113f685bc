// CarSounds: engine layers, tyres, horn and knocks of the player car, worked out every frame from
// the driving model and the body.
#include "audio/CarSounds.h"

#include "audio/SoundManager.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Ref<CarSounds>& PlayerRef() {
    static engine::Ref<CarSounds> player;
    return player;
}

[[maybe_unused]] const bool kCarSoundsRegistered =
    engine::RegisterProcessStateReset([] { PlayerRef().Reset(); });

constexpr float kPi = 3.14159265f;
constexpr float kFadeIn = 0.25f;    // seconds for the running engine to come up once it catches
constexpr float kRunDown = 0.45f;   // seconds for a stopped engine to die away
constexpr float kShiftLift = 0.16f; // the throttle lifted while a gear changes
constexpr float kBumpGap = 0.2f;    // one bump per knock, not one per contact point

// Moves a value towards a target by at most rate * dt.
float Toward(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

void Loop(engine::AudioSource* s, float volume, float pitch) {
    if (!s) return;
    s->volume = volume;
    s->pitch = pitch;
    s->loop = true;
    if (volume > 0 && !s->isPlaying() && s->clip) s->Play();
    if (volume <= 0 && s->isPlaying()) s->Stop();
}

} // namespace

CarSounds* CarSounds::Player() {
    return PlayerRef().Get();
}

float CarSounds::PitchScaleFor(float torque) {
    return std::clamp(std::pow(350.0f / std::max(torque, 50.0f), 0.3f), 0.75f, 1.2f);
}

void CarSounds::OnEnable() {
    PlayerRef() = this;
}

void CarSounds::OnDisable() {
    if (PlayerRef().Get() == this) PlayerRef().Reset();
}

vehicle::CarController* CarSounds::Controller() {
    if (!controller_ && entity()) controller_ = entity()->GetComponent<vehicle::CarController>();
    return controller_.Get();
}

void CarSounds::BeltClick() {
    if (engine::AudioSource* s = oneShots.Get(); s && seatBeltClip) s->PlayOneShot(seatBeltClip);
}

void CarSounds::Bump(float impactSpeed) {
    if (impactSpeed < bumpSpeed || sinceBump_ < kBumpGap) return;
    sinceBump_ = 0;
    // A touch at walking pace is a soft knock; 12 m/s (43 km/h) and more is the full crash.
    const float scale = std::clamp(impactSpeed / 12.0f, 0.12f, 1.0f);
    if (engine::AudioSource* s = oneShots.Get(); s && impactClip) s->PlayOneShot(impactClip, scale);
}

void CarSounds::OnCollisionEnter(const engine::Collision& collision) {
    Bump(glm::length(collision.relativeVelocity));
}

void CarSounds::HoldAll(bool paused) {
    for (auto* s : {lowOn.Get(), lowOff.Get(), highOn.Get(), highOff.Get(), tyres.Get(), horn.Get()}) {
        if (!s) continue;
        if (paused)
            s->Pause();
        else
            s->UnPause();
    }
}

void CarSounds::Update() {
    // A paused game is silent; the pause panel plays its own music.
    const bool paused = engine::Time::timeScale() <= 0;
    if (paused != paused_) {
        paused_ = paused;
        HoldAll(paused);
    }
    if (paused) return;
    const float dt = engine::Time::deltaTime();
    sinceBump_ += dt;
    const float effects = SoundManager::IsSoundEffectOn() ? 1.0f : 0.0f;
    if (engine::AudioSource* s = oneShots.Get()) s->volume = effects;
    UpdateEngine(dt, effects);
    UpdateTyres(dt, effects);
    UpdateHorn(effects);
}

void CarSounds::UpdateEngine(float dt, float effects) {
    vehicle::CarController* car = Controller();
    const bool running = car && car->engineRunning;
    if (running && !running_) sinceStart_ = 0;
    if (!running && running_) runDownRevs_ = car ? std::max(car->engineRPM, car->minEngineRPM) : lowRevs;
    running_ = running;
    sinceStart_ += dt;

    float revs = car ? car->engineRPM : 0.0f;
    if (running) {
        // Silent while the starter cranks (its own clip), then up to full.
        if (sinceStart_ >= catchDelay) level_ = Toward(level_, 1, dt / kFadeIn);
        revs = std::max(revs, car->minEngineRPM);
    } else {
        level_ = Toward(level_, 0, dt / kRunDown);
        // Running down: the revs sag as it dies.
        runDownRevs_ = Toward(runDownRevs_, lowRevs * 0.3f, dt * 2500);
        revs = runDownRevs_;
    }

    // A gear change: a clunk and a moment off the throttle.
    const int gear = car ? car->currentGear : 0;
    if (running && gear_ >= 0 && gear != gear_) {
        shiftDip_ = kShiftLift;
        if (engine::AudioSource* s = oneShots.Get(); s && gearShiftClip && level_ > 0.5f)
            s->PlayOneShot(gearShiftClip);
    }
    gear_ = gear;
    shiftDip_ = std::max(0.0f, shiftDip_ - dt);

    float gas = 0;
    if (car && running) gas = car->reverse ? car->brakeInput : car->throttleInput;
    if (shiftDip_ > 0) gas *= 0.2f;
    load_ = Toward(load_, std::clamp(gas, 0.0f, 1.0f), dt * 6);

    // Equal-power crossfades: revs from the low layers into the high, throttle from shut to open.
    const float x = std::clamp((revs - lowRevs) / (highRevs - lowRevs), 0.0f, 1.0f);
    const float low = std::cos(x * kPi / 2), high = std::sin(x * kPi / 2);
    const float open = std::sqrt(0.1f + 0.9f * load_), shut = std::sqrt(0.9f * (1 - load_));
    const float master = level_ * (0.75f + 0.25f * load_) * effects;
    const float lowPitch = std::clamp(pitchScale * revs / lowRevs, 0.2f, 4.0f);
    const float highPitch = std::clamp(pitchScale * revs / highRevs, 0.2f, 4.0f);
    Loop(lowOn.Get(), master * low * open, lowPitch);
    Loop(lowOff.Get(), master * low * shut, lowPitch);
    Loop(highOn.Get(), master * high * open, highPitch);
    Loop(highOff.Get(), master * high * shut, highPitch);
}

void CarSounds::UpdateTyres(float dt, float effects) {
    vehicle::CarController* car = Controller();
    engine::Rigidbody* rb = car ? car->rigidbody() : nullptr;
    float target = 0;
    if (car && rb && !rb->isKinematic) {
        const float v = car->ForwardSpeed();
        // Sideways pull of the turn (speed x yaw rate) past what the tyres hold quietly.
        const float sideways = std::fabs(v * rb->angularVelocity.y);
        target = std::clamp((sideways - squealAcceleration) / 3.0f, 0.0f, 1.0f);
        // Stamping on the brake at speed.
        const float pedal = car->reverse ? car->throttleInput : car->brakeInput;
        if (pedal > 0.6f && std::fabs(v) > 6.0f)
            target = std::max(target, std::clamp((pedal - 0.6f) / 0.4f, 0.0f, 1.0f) *
                                          std::min(1.0f, std::fabs(v) / 12));
    }
    squeal_ = Toward(squeal_, target, dt * (target > squeal_ ? 8.0f : 4.0f));
    Loop(tyres.Get(), squeal_ * effects, 0.92f + 0.16f * squeal_);
}

void CarSounds::UpdateHorn(float effects) {
    const bool held = hornHeld || engine::Input::GetKey("h");
    Loop(horn.Get(), held ? effects : 0.0f, 1);
}

void CarSounds::Inspect(engine::Inspector& in) const {
    in.Field("engineLevel", level_);
    in.Field("load", load_);
    in.Field("squeal", squeal_);
    in.Field("pitchScale", pitchScale);
}
