// TrainStopper: the volume at the end of the train's path; the train reaching it opens the crossing.
#pragma once

#include "engine/Component.h"

class TrainStopper : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "TrainStopper"; }
};
