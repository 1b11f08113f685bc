// CheckPoint: one checkpoint of a career route; passing it plays the route's sound and the car's
// particles and reveals the next one.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CarBehavior;
class LevelInfo;

class CheckPoint : public engine::Component {
public:
    static constexpr float kParticlesSeconds = 1.0f;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "CheckPoint"; }

    void SetCurrentTrackPoint(LevelInfo* levelInfo);
    // Hides this checkpoint and the car's particles 1 s later.
    void CloseCheckPointDelay();
    // Target of a delayed call by name: hides the car's particle effect.
    void particlesClose();

    LevelInfo* Route() const { return levelInfo.Get(); }

private:
    engine::Ref<LevelInfo> levelInfo;
    engine::Ref<CarBehavior> car_; // the car whose particles are showing
};
