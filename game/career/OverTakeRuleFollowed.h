// OverTakeRuleFollowed: a zone that pays for keeping behind, as long as no overtake happened yet.
#pragma once

#include "engine/Component.h"

class OverTakeRuleFollowed : public engine::Component {
public:
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "OverTakeRuleFollowed"; }
};
