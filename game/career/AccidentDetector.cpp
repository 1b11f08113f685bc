// AccidentDetector: the pedestrian's reaction to being hit.
#include "career/AccidentDetector.h"

#include "career/RuleFeedback.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSceneRegistry.h"

void AccidentDetector::Start() {
    Anim = GetComponent<engine::Animator>();
    Audio = GetComponent<engine::AudioSource>();
}

void AccidentDetector::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::Tagged(other, kHitTag)) return;
    const vehicle::CarController* car = vehicle::VehicleSceneRegistry::ActivePlayerVehicle();
    if (!car || car->speed < kHitSpeed) return;
    engine::Device::Vibrate();
    if (engine::AudioSource* audio = Audio.Get()) audio->PlayOneShot(audioClip);
    if (engine::Animator* anim = Anim.Get()) anim->SetTrigger("Dead");
    // The walker lives with the world's set pieces; it is found by name so this stays independent of it.
    for (auto& c : entity()->Components())
        if (c.get() != this && c->TypeName() == kWalkerType) c->SetEnabled(false);
    world().Destroy(entity(), kRemoveDelay);
}
