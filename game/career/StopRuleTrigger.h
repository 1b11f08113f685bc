// StopRuleTrigger: a stop line. The car must come almost to a stop inside it with the display's stop
// control pressed (or any other brake input used meanwhile), then drive on forward. The first one of
// an attempt explains the rule.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CarBehavior;
class CustomBtn;

class StopRuleTrigger final : public engine::Component {
public:
    static constexpr float kHideDelay = 3.0f;
    // Below this speed reading the car counts as stopped.
    static constexpr float kStopSpeed = 6.0f;
    static constexpr const char* kInstruction = "Stop your Car to Avoid Accident.";

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "StopRuleTrigger"; }
    void Inspect(engine::Inspector& in) const override;

    // Targets of delayed calls by name.
    void FindReference();
    void OffFlyingCoins();

private:
    engine::Ref<CarBehavior> playerCar;

public:
    engine::Ref<CustomBtn> customBtn; // the display's latching stop control, found 1 s after start

private:
    bool carStop = false; // the car came almost to a stop inside the zone

    bool Pressed() const;
    void SetPressed(bool value);
    void DisableZone();
};
