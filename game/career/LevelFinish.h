// LevelFinish: a zone that stops the engine of the player car driving into it.
#pragma once

#include "engine/Component.h"

class LevelFinish : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "LevelFinish"; }
};
