// PedestrianCrossing: the approach to a zebra crossing. Its pedestrians wait at the kerb until the
// learner's car comes up, then walk across; the car must wait in the zone until they are over.
// Driving on while one is still crossing is fined, waiting for them is paid.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

class Civilian_move;

class PedestrianCrossing final : public engine::Component {
public:
    static constexpr float kHideDelay = 3.0f;
    // Below this speed reading the car counts as waiting, as at a stop line.
    static constexpr float kStopSpeed = 6.0f;
    static constexpr const char* kGaveWay = "Gave way to Pedestrian";
    static constexpr const char* kDroveOn = "Pedestrian on the Crossing";

    // The zebra in the zone's own frame: x across the road, z along it (the zone lies before it).
    // Authoring values.
    engine::Vector3 zebraCentre{0, 0, 8};
    engine::Vector3 zebraSize{14, 0.05f, 4};
    // The pedestrians who use this crossing. Left empty, the first frame takes every walker whose
    // way from A to B runs along the zebra from one side of the zone's lanes to the other.
    std::vector<engine::Ref<Civilian_move>> walkers;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    std::string TypeName() const override { return "PedestrianCrossing"; }
    void Inspect(engine::Inspector& in) const override;

    // Target of a delayed call by name.
    void OffFlyingCoins();

    // Someone has stepped onto the crossing and is not over yet.
    bool Occupied() const;
    // Nobody is crossing or waiting to cross: the car may go.
    bool Clear() const;
    // Whether this walker's way crosses the zebra in front of the zone's lanes.
    bool Crosses(const Civilian_move& walker) const;

private:
    enum class Leg { Waiting, Crossing, Over, Free };
    struct Crosser {
        engine::Ref<Civilian_move> walker;
        float speed = 0; // its own walking speed, given back when it may walk
        Leg leg = Leg::Waiting;
    };
    std::vector<Crosser> crossers_;
    bool gaveWay_ = false; // the car stood in the zone while someone crossed

    bool Any(Leg leg) const;
    void Send();
    void LetGo();
};
