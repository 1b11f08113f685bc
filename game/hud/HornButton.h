// HornButton: the horn sounds while a finger holds this button, whose "On" look is lit meanwhile.
#pragma once

#include "engine/Component.h"

#include <string>

class HornButton : public engine::Component {
public:
    bool held() const { return held_; }

    void OnPointerDown(engine::PointerEventData&) override { Hold(true); }
    void OnPointerUp(engine::PointerEventData&) override { Hold(false); }
    void OnDisable() override { Hold(false); }
    std::string TypeName() const override { return "HornButton"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void Hold(bool on);
    bool held_ = false;
};
