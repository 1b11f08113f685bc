// TrafficManager: lets the poles of one crossing take turns on the game clock.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

#include <vector>

class TrafficPole;

class TrafficManager : public engine::Component {
public:
    static inline engine::Ref<TrafficManager> ins; // the latest manager created

    std::vector<engine::Ref<TrafficPole>> poles; // in turn order. Authoring value.
    float timeTakenBetweenTrafficLight = 10;     // seconds between two turns. Authoring value.

private:
    float timefortrafficlight = 0; // game time of the next turn
    int currenttrafficlight = 0;   // the pole handled at the next turn
    int previoustrafficlight = 0;  // the pole handled at the last turn

public:
    engine::Ref<TrafficPole> currentActivePole; // the pole just sent to red

    void Awake() override;
    void Start() override;
    // Runs once per frame for the life of the scene.
    engine::Coroutine trafficlight();

    // Read-only views of the schedule, for tests and the inspector.
    float NextTurnTime() const { return timefortrafficlight; }
    int NextPoleIndex() const { return currenttrafficlight; }

    std::string TypeName() const override { return "TrafficManager"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void Turn();
};
