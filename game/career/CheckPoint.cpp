// CheckPoint: passing a checkpoint of the route.
#include "career/CheckPoint.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/LevelInfo.h"

#include "engine/Entity.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

// Handles a Player-tagged collider passing through: the route's sound plays, the car's particles
// start, the checkpoint switches itself off and the route is told. The route has to be set
// beforehand, or there is neither sound nor report.
void CheckPoint::SetCurrentTrackPoint(LevelInfo* route) {
    levelInfo = route;
}

void CheckPoint::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    LevelInfo* route = levelInfo.Get();
    if (route)
        if (engine::AudioSource* sound = route->checkPointSound.Get()) sound->Play();

    // The car that came through; the career controller's car when the collider sits outside it.
    CarBehavior* car = other->entity()->GetComponentInParent<CarBehavior>();
    if (!car)
        if (GameManager* gm = GameManager::ins.Get()) car = gm->currentCar.Get();
    // The car is remembered so that particlesClose hides the effect on this car, even if the
    // current car has changed by then.
    car_ = car;
    if (engine::Entity* effect = car ? car->particleEffect.Get() : nullptr) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
    }

    // The checkpoint is closed before the route is told, so ThroughCheckPoint already finds it
    // inactive.
    CloseCheckPointDelay();
    if (route) route->ThroughCheckPoint(this);
}

void CheckPoint::CloseCheckPointDelay() {
    entity()->SetActive(false);
    Invoke("particlesClose", kParticlesSeconds, [this] { particlesClose(); });
}

void CheckPoint::particlesClose() {
    if (CarBehavior* car = car_.Get())
        if (engine::Entity* effect = car->particleEffect.Get()) effect->SetActive(false);
}

void CheckPoint::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (LevelInfo* route = levelInfo.Get()) levelInfo = dynamic_cast<LevelInfo*>(lookup(route));
    // The remembered car belongs to the original's last pass, so a copy starts without one.
    car_.Reset();
}
