// TrafficCar: one AI car of the road traffic, driving its lane of the road graph.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>

namespace engine {
class Rigidbody;
}

namespace traffic {

class RoadTraffic;
class RoadGraph;
struct Lane;

// Each physics step: follow the lane (steering at a point ahead on it), aim for the lane's speed
// limit, and look ahead with a box as wide as the car on the traffic's obstacle layers: slow down
// so as to stop `stopGap` metres short of whatever is there. A trigger the car already stands in
// does not stop it (it is past that line). Before a lane that gives way (into a roundabout) a car
// waits at the line while traffic on the lanes it gives way to comes up to the join. Cars standing in a ring,
// each waiting for the next, are let go: two by priority to the right, a longer ring by one of them being put
// back on the road elsewhere.
class TrafficCar : public engine::Component {
public:
    engine::Ref<RoadTraffic> owner;
    int lane = 0;
    int nextLane = -1;
    float distance = 0;                   // metres along the lane
    float speed = 0;                      // m/s along the heading
    float targetSpeed = 0;                // m/s wanted this step
    float obstacleDistance = -1;          // metres from the front to the obstacle ahead, -1 when clear
    bool blocked = false;                 // held by an obstacle
    engine::Ref<engine::Entity> obstacle; // what it slows or stops for, null when clear
    engine::Vector3 size{0};              // its box (width, height, length); zero: the traffic's carSize

    // Puts the car on a lane at a distance, facing along it, standing still.
    void PlaceOnLane(int laneIndex, float distanceAlong);

    void FixedUpdate() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "TrafficCar"; }
    void Inspect(engine::Inspector& out) const override;

private:
    friend class RoadTraffic;
    uint64_t rng_ = 0;
    int PickNext(int fromLane);
    // Whether a car on a lane that `joining` gives way to is coming up to where it joins them.
    bool MustGiveWay(const Lane& joining) const;
    // Whether this car (at pos, heading f) drives on past `other`, which stands waiting for it.
    bool HasWayOver(const TrafficCar& other, const engine::Vector3& pos, const engine::Vector3& f) const;
    // Whether the cars this one waits for, each waiting for the next, lead back to this one.
    bool WaitsInRing() const;
    // Whether the queue this car waits in ends at a light's stop line or a barrier (not at the
    // player's car, nor at a car that is moving).
    bool HeldByALight(engine::Entity* player) const;
    float queueTime_ = 0; // seconds waited in a queue no light holds
    float ringTime_ = 0;  // seconds stood in such a ring
    float stuckTime_ = 0; // seconds stood still wanting to go with nothing in the way
    // Looks ahead for obstacles (and, near the player, along its own way on for the player's car),
    // setting `obstacleDistance` and `obstacle`; true when the player's car holds it from aside.
    bool LookAhead(const engine::Vector3& pos, const engine::Vector3& f, float fromPlayer);
    // Away from the player a car looks ahead every other step, the cars taking turns; in between it
    // keeps what it saw, that much nearer for the way it has come. Nobody near enough can tell, and
    // the look is most of what a car costs a step.
    bool lookTurn_ = true;
    // The traffic car `obstacle` belongs to, found when the obstacle was seen: rings are followed
    // through every blocked car every step, and finding a component up an entity's parents is slow.
    const TrafficCar* ObstacleCar() const;
    void SetObstacle(engine::Entity* e, const TrafficCar* car);
    engine::Ref<const TrafficCar> obstacleCar_;
    engine::Ref<engine::Entity> obstacleCarOf_; // the obstacle obstacleCar_ was found for
    engine::Rigidbody* Body();
    mutable engine::Ref<engine::Rigidbody> rb_;
};

} // namespace traffic
