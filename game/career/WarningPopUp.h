// WarningPopUp: a wrong-lane zone. While the car is inside, the warning banner and its looping
// warning sound are on.
#pragma once

#include "engine/Component.h"

class WarningPopUp : public engine::Component {
public:
    static constexpr const char* kWarningText = "You are in wrong Lane!";

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "WarningPopUp"; }
};
