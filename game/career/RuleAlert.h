// RuleAlert: an instruction zone that stops the car and explains the next rule, once per attempt.
#pragma once

#include "engine/Component.h"

#include <string>

class RuleAlert : public engine::Component {
public:
    std::string instructionTxt; // the instruction shown. Authoring value.

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "RuleAlert"; }
    void Inspect(engine::Inspector& in) const override;
};
