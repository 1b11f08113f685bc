// CustomBtn: a press button whose pressed state latches until a stop-line zone clears it.
#pragma once

#include "engine/Component.h"

class CustomBtn : public engine::Component {
public:
    bool isButtonPressed = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Releasing the finger leaves the flag set.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    std::string TypeName() const override { return "CustomBtn"; }
    void Inspect(engine::Inspector& in) const override;
};
