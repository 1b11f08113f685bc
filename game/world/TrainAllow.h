// TrainAllow: the volume in front of a level crossing: the player's arrival closes the barriers and
// sends the train; the barriers open once the train has passed.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace spline {
class SplineMover;
}

class BarrierAnimations;

class TrainAllow : public engine::Component {
public:
    engine::Ref<BarrierAnimations> barrierAnim; // found on the first frame in the level's population
    engine::Ref<spline::SplineMover> trainMove; // found on the first frame under population child 1

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // "SignalOn" of every barrier arm.
    void BarrierAnimationEnable(bool active);

    std::string TypeName() const override { return "TrainAllow"; }

private:
    void SetSignal(bool on);
};
