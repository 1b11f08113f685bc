// SignalFollowed: a traffic-light zone that demands a stop on red and pays for passing on green or
// yellow. It mirrors the watched pole's lamps on the display while the car is inside.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class SignalFollowed : public engine::Component {
public:
    static constexpr float kHideDelay = 3.0f;

    // The last created zone.
    static inline engine::Ref<SignalFollowed> ins;
    // The lamps of the pole this zone watches (the pole switches them). Authoring values.
    engine::Ref<engine::Entity> redLight;
    engine::Ref<engine::Entity> yellowLight;
    engine::Ref<engine::Entity> greenLight;

    void Awake() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "SignalFollowed"; }

    // Target of delayed calls by name: the flash, the flying coin and the light display go.
    void OffFlyingCoins();
};
