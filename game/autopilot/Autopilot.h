// Autopilot: a careful learner at the wheel of the player car, for soak runs and headless scripts.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include "autopilot/ParkingPlanner.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Collider;
class Rigidbody;
} // namespace engine

namespace vehicle {
class CarController;
}

class CarBehavior;

// Drives with the player's own controls only: the pedals and steering the scripted driver sets
// (vehicle::VehicleInput, as the `drive` command does) and the display's buttons (engine, seat belt,
// camera hint, instruction OK, indicators, headlights, wipers, the stop control), pressed through the
// event system like a finger.
//
// Where it goes: in a career lesson the route's checkpoint to reach next, then the finish spot; in
// valet parking the first spot, a wait while the car is held there, then the second; in ease parking
// the spot (by way of the lift when the spot stands above the car). A bay is parked in by a planned
// drive (ParkingPlanner): forwards and backwards legs around the hurdles to standing inside its lines,
// waiting for moving hurdles to pass; with no plan to be had it stops with its middle on the bay's
// middle, and backs out to try again when that did not win the level. A target
// off to the side is reached the way a road grid allows: on along the current heading until abreast of it,
// then a square turn.
//
// How: under the lesson's speed limit, slower into turns and onto the finish; stops for red lights
// (a stop line of its own approach on the "Player" layer, or a yellow it would not be through
// before red, while it can still stop), for closed level crossings and bridges (their stop lines
// on the "Player" layer), for the closing distance to traffic or anything else ahead on the
// "TrafficCar"/"Player" layers, for traffic in the lane a turn goes into, and for parking hurdles; stops
// fully inside stop-line zones and presses the stop control; waits with its nose short of a zebra
// crossing until the people waiting at it or crossing it are over; indicates before turn zones and
// square turns.
// When it has wanted to move but stood still for a few seconds it reverses out and tries again. Once the
// level is over (finish reached or failure panel shown) it holds the car still and does nothing more; the
// next scene is the script's business.
class Autopilot : public engine::Component {
public:
    // --- tuning (km/h and metres) ---
    float cruiseSpeed = 32;      // on the open road, under the lesson's limit
    float limitMargin = 8;       // kept below a lesson's speed limit
    float turnSpeed = 12;        // through a square turn
    float arriveSpeed = 8;       // onto a finish or parking spot
    float parkingSpeed = 12;     // anywhere in the parking scene
    float comfortBraking = 2.5f; // m/s^2 the speed plan stops with
    float followGap = 3.5f;      // metres left to the obstacle ahead
    float stuckSeconds = 3.0f;   // standing still while wanting to move, before reversing out
    float reverseSeconds = 2.5f;

    // What the autopilot is doing, for the `autopilot` status line and tests.
    std::string state = "idle";
    // Reversing manoeuvres so far (stuck recoveries).
    int reversals = 0;
    // Legs driven backwards along planned parking drives.
    int reverseLegs = 0;
    // The last target it drove for, and the planned path towards it.
    engine::Ref<engine::Entity> target;
    std::vector<engine::Vector3> path;
    // What it last slowed or stopped for (a traffic car, a light's stop collider, a hurdle), or null.
    engine::Ref<engine::Entity> blocker;

    // Switches the autopilot on (a surviving entity in the current world) or off (the scripted
    // driver is cleared). Several calls with the same value change nothing.
    static void SetOn(bool on);
    static Autopilot* Live();

    void FixedUpdate() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Autopilot"; }
    void Inspect(engine::Inspector& in) const override;

private:
    struct Car {
        CarBehavior* behavior = nullptr;
        vehicle::CarController* controller = nullptr;
        engine::Rigidbody* body = nullptr;
        engine::Entity* entity = nullptr;
        engine::Vector3 position{0, 0, 0};
        engine::Vector3 forward{0, 0, 1}; // on the ground plane, normalised
        engine::Vector3 right{1, 0, 0};
        float halfLength = 2.1f;
        float halfWidth = 0.9f;
        float speedKmh = 0; // signed: negative when rolling backwards
    };
    struct Inputs {
        float throttle = 0, brake = 0, steer = 0, handbrake = 0;
    };

    bool FindCar(Car* car) const;
    bool LevelOver() const;
    // One press of a display button this step at most; false when nothing was pressed.
    bool PressHudButtons(const Car& car);
    bool Press(engine::Entity* e);
    bool Press(const engine::Ref<engine::Button>& b);

    engine::Entity* CareerTarget(bool* isFinal) const;
    // *isBay: the target is the level's bay, to be parked in (not the valet drop-off or a lift).
    engine::Entity* ParkingTarget(const Car& car, bool* isBay) const;
    void Plan(const Car& car, engine::Entity* to);
    // Steering towards a point some metres ahead on the path; *turnAhead: metres to the path's corner.
    float SteerOnPath(const Car& car, float* headingError, float* cornerDistance, float* targetDistance);

    // Metres from the front bumper to the nearest thing the car must stop for, or a large number.
    float ObstacleAhead(const Car& car, float lookahead, std::string* what, engine::Entity** which) const;
    // Metres from the front bumper to where it waits for traffic in the lane a square turn goes
    // into, or a large number when that lane is clear by the corner.
    float TrafficRoundCorner(const Car& car, const engine::Vector3& corner, const engine::Vector3& out,
                             float toCorner, engine::Entity** which) const;
    // The next turn: its corner, the way out of it and the metres to it along the heading; false
    // when the way on is straight.
    bool NextTurn(const Car& car, engine::Entity* to, float cornerDistance, engine::Vector3* corner,
                  engine::Vector3* out, float* toCorner) const;
    // Metres from the car's centre to the middle of the next armed stop-line zone, or a large number.
    float StopLineAhead(const Car& car, engine::Entity** zone) const;
    // Metres from the front bumper to the zebra of the next armed crossing ahead with people at it,
    // or a large number.
    float CrossingAhead(const Car& car, engine::Entity** zone) const;
    void Indicate(const Car& car, float cornerDistance);

    // --- parking in a bay by a planned drive (AutopilotParking.cpp) ---
    // Drives this step towards standing in the bay, backwards where the plan says so; false when no
    // plan could be made and the plain way should be tried.
    bool ParkByPlan(const Car& car, engine::Entity* bay, float dt);
    // The planning problem from where the car stands into the bay; `room` 0 plans roomy, 1 tighter.
    parkingplan::Problem ParkingProblem(const Car& car, engine::Entity* bay, int room) const;
    // Whether a moving hurdle will be where the next metres of the plan take the car.
    bool MoverInTheWay(const Car& car, size_t segmentEnd) const;

    Inputs SpeedControl(const Car& car, float wantedKmh) const;
    void Apply(const Car& car, const Inputs& in);

    bool switchedOff_ = false; // SetOn(false) ran; the entity is waiting for the end of the frame
    float pressCooldown_ = 0;
    float stuckTime_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 0;
    float stopLineWait_ = 0;
    float bayWait_ = 0; // standing at the bay's middle without the level being won
    bool stopLinePressed_ = false;
    bool finished_ = false;
    bool engineAsked_ = false;
    float lastSteer_ = 0;
    size_t pathIndex_ = 0;
    int cornerIndex_ = -1;  // index in path of the square turn's corner, -1 without one
    int ownIndicator_ = -1; // the lamp it switched on itself: 0 left, 1 right
    engine::Ref<engine::Entity> stopLineZone_;
    std::vector<engine::Ref<engine::Entity>> stopLinesDone_;
    engine::Ref<engine::Entity> carEntity_;
    // The planned drive into the bay, the step reached, and how it has gone.
    std::vector<parkingplan::Step> plan_;
    size_t planStep_ = 0;
    engine::Ref<engine::Entity> planBay_;
    int replans_ = 0;
    float planStand_ = 0; // standing at the end of a leg (changing gear) or in the bay unjudged
    float planCheck_ = 0; // seconds to the next look along the plan for something new in the way
    bool planGaveUp_ = false;
    bool lastLegReverse_ = false;
};
