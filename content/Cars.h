// The ten cars as data (cars.json): their looks, prices and factory paints, the six paint colours,
// the free swatches, and the builders of the drivable template and the showroom model of a car.
#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
class World;
} // namespace engine

namespace content {

struct CarModel {
    int number = 0; // showroom position, catalogue index and CarInfo::carNumber alike
    std::string name;
    std::string model;                       // its 3D model's path ("Cars/Hatchback")
    int price = 0;                           // coins
    engine::Color color{};                   // factory paint
    engine::Vector3 size{1.8f, 1.5f, 4.2f};  // width, height, length in metres
    engine::Vector3 cabin{0.9f, 0.5f, 0.5f}; // cabin width, share of the height, share of the length
    float mass = 1200;                       // kg
    float maxspeed = 120;                    // km/h
    float torque = 300;                      // N m at the peak
    float grip = 1.0f;                       // tyre friction: cornering, braking, how far it slides
    float steerLock = 35;                    // degrees the front wheels turn at low speed
    float steerSpeed = 5;                    // steering travel per second: low is calm, high twitchy
};

// What the garage tells a buyer about a car, worked out from its tuning by the driving model itself.
struct CarFigures {
    float topSpeed = 0;      // km/h
    float zeroToHundred = 0; // seconds from a standstill to 100 km/h at full throttle (99 when never)
    int handling = 0;        // 1..10: the tyres' grip
};
CarFigures FiguresOf(const CarModel& car);
// "Top speed 180 km/h" and so on, one line a figure.
std::string FiguresText(const CarFigures& f);

struct PaintColour {
    std::string name;
    engine::Color color{};
    int price = 0; // coins; colour 0 is every car's own from the first start
};

struct CarData {
    std::vector<CarModel> cars;          // by car number
    std::vector<PaintColour> paints;     // by colour number
    std::vector<engine::Color> swatches; // the free paint swatches of the showroom

    static constexpr const char* kAssetPath = "Data/Cars";
    static constexpr int kCarCount = 10;
    static constexpr int kPaintCount = 6;
};

// "Cars/Car" + number: the drivable template of car `number`.
std::string CarTemplatePath(int number);

// The road traffic's vehicles ("Traffic/..."): every car's model, the bus and the delivery truck,
// each with a box collider of its size and its wheels as entities of their own; the traffic paints
// them. Registered with the cars.
std::vector<std::string> TrafficTemplatePaths();
// Their boxes (width, height, length), in the same order.
std::vector<engine::Vector3> TrafficTemplateSizes();
// The paints the traffic's cars come in: the cars' own colours and the garage's paints.
std::vector<engine::Color> TrafficPaints();

// The drivable car, as both driving scenes spawn it: tag and layer "Player", Rigidbody, BoxCollider,
// vehicle::CarController, CarBehavior and its finish music. Children, in this order:
//   0 Body: the car's model (0 Paint: its painted body, CarBehavior::carBody; then Glass, the
//     wheels Wheel_FL/FR/RL/RR and the dark lamp lenses)
//   1 IndicatorLeft, 2 IndicatorRight, 3 HeadLights, 4 BrakeLights: lit copies of the lenses, off
//   5 Wipers (Animator), 6 Arrow (DirectionalArrow; 0 Pointer), 7 Particles (off)
//   8 FinalCamera (off), 9 DriverHand, 10 DriverFullBody
//   11 FrontCollider ("PlayerColliderF"), 12 BackCollider ("PlayerColliderB"),
//   13 PedestrianHit ("AiHumanDead"): triggers inside the body
engine::Entity* BuildDrivableCar(engine::World& w, engine::Entity* parent, const CarModel& model);

// A car to look at (showroom and preview stage): its model, child 0 "Body" carrying the painted
// renderer itself, as the garage's paint code expects; glass, wheels and lamps follow. No physics,
// no behaviour.
engine::Entity* BuildCarModel(engine::World& w, const std::string& name, engine::Entity* parent,
                              const CarModel& model);

} // namespace content
