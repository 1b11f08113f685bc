// TrafficPole: one light pole's lamp sequence and the stop line whose layer holds or lets traffic pass.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/physics/LayerMask.h"

class TrafficPole final : public engine::Component {
public:
    // The go phase its manager hands out: pre-green yellow, green, closing yellow.
    static constexpr float kGoPhase = 10.0f;
    static constexpr float kGreenFrom = 8.0f;  // green once no more than this is left
    static constexpr float kYellowFrom = 3.0f; // closing yellow once no more than this is left
    // Traffic stops for obstacles on "Player" and drives through "StopCollider".
    static constexpr const char* kRedLayer = "Player";
    static constexpr const char* kGoLayer = "StopCollider";

    // The lit lamps; exactly the active ones are visible. Authoring values.
    engine::Ref<engine::Entity> redLight;
    engine::Ref<engine::Entity> yellowLight;
    engine::Ref<engine::Entity> greenLight;
    engine::Ref<engine::Entity> StopCollider; // across the lane at the stop line. Authoring value.
    float greenTime = 0;                      // seconds left of the go phase; start value authored
    bool isOn = true;                         // in the go phase

    void Start() override;
    // Runs once per frame for the life of the scene.
    engine::Coroutine LightTransition();

    std::string TypeName() const override { return "TrafficPole"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void SetLamps(bool red, bool yellow, bool green);
    void SetStopLayer(const engine::NamedLayer& layer);
};
