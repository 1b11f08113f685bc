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
    // Found in the lesson's population (the train under its child 1) on the first frame, or on the
    // player's arrival when the lesson had not picked its population yet.
    engine::Ref<BarrierAnimations> barrierAnim;
    engine::Ref<spline::SplineMover> trainMove;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // "SignalOn" of every barrier arm.
    void BarrierAnimationEnable(bool active);

    std::string TypeName() const override { return "TrainAllow"; }

private:
    // Whether both the barriers and the train are known, looking for them when not.
    bool FindCrossing();
    void SetSignal(bool on);
};
