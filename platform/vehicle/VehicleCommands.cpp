// The driving commands of the headless runner.
#include "vehicle/VehicleCommands.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleSceneRegistry.h"

#include <cmath>

namespace vehicle {

namespace {

using engine::headless::Runner;

// The car the player drives: the registered one, else the first car of the scene.
CarController* PlayerCar(engine::World& world) {
    // Gives the headless runner one command that feeds driver inputs to the player's car and one
    // that prints its state as JSON. The drive command stores its values in VehicleInput, which
    // CarController reads in its physics step, so the car does not move within the command itself.
    if (CarController* car = VehicleSceneRegistry::ActivePlayerVehicle()) return car;
    return world.FindObjectOfType<CarController>();
}

double Rounded(double v) {
    // Keeps three decimals, so -0.0004 rounds to negative zero and is then returned as plain 0.
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r; // no "-0"
}

bool ArgInRange(const std::string& word, const char* name, double lo, double hi, double* out,
                std::string* error) {
    // The value is written to out before the range check, so callers must use it only when this
    // returns true.
    if (!engine::headless::ArgDouble(word, out, error)) return false;
    // The message below can name only the ranges 0 to 1 and -1 to 1; another range would need new
    // wording.
    if (*out < lo || *out > hi) {
        *error = std::string(name) + " must be between " + (lo < 0 ? "-1" : "0") + " and 1";
        return false;
    }
    return true;
}

} // namespace

void RegisterVehicleCommands(engine::headless::CommandTable& table) {
    table.Add({"drive", "drive THROTTLE BRAKE STEER", 3, 3, [](Runner& r, const auto& a, std::string* e) {
                   double throttle, brake, steer;
                   // All three words are checked before anything is stored, so a bad one leaves
                   // the previous inputs in force.
                   if (!ArgInRange(a[0], "THROTTLE", 0, 1, &throttle, e) ||
                       !ArgInRange(a[1], "BRAKE", 0, 1, &brake, e) ||
                       !ArgInRange(a[2], "STEER", -1, 1, &steer, e))
                       return false;
                   DriverInputs in;
                   in.throttle = static_cast<float>(throttle);
                   in.brake = static_cast<float>(brake);
                   in.steer = static_cast<float>(steer);
                   // The inputs reach only the active player vehicle, hence the registration that
                   // follows. The engine is not started here, and a car with a stopped engine gets
                   // no drive.
                   VehicleInput::SetScripted(in);
                   // A scene with a car but no driving camera: that car is the one driven.
                   if (!VehicleSceneRegistry::ActivePlayerVehicle())
                       if (CarController* car = PlayerCar(r.world()))
                           VehicleSceneRegistry::RegisterPlayerVehicle(car);
                   return true;
               }});
    table.Add({"car", "car", 0, 0, [](Runner& r, const auto&, std::string* e) {
                   CarController* car = PlayerCar(r.world());
                   if (!car) {
                       *e = "no car in the scene";
                       return false;
                   }
                   const engine::Transform& t = car->transform();
                   engine::Vector3 p = t.position();
                   engine::Vector3 f = t.forward();
                   double heading = std::atan2(f.x, f.z) * 180.0 / 3.14159265358979;
                   // Moves the result of atan2 from -180..180 to a compass-like range: -90 becomes
                   // 270.
                   if (heading < 0) heading += 360;
                   engine::Rigidbody* rb = car->rigidbody();
                   // The ordered type prints the keys in the order they are added here.
                   nlohmann::ordered_json j;
                   j["position"] = {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
                   j["heading"] = Rounded(heading);
                   // The controller's own km/h figure, which its Update sets to 0 for a kinematic
                   // body.
                   j["speed"] = Rounded(car->speed);
                   j["engineRunning"] = car->engineRunning;
                   // A car without a body still gets a full report, with false and 0 standing in.
                   j["kinematic"] = rb ? rb->isKinematic : false;
                   j["drag"] = rb ? Rounded(rb->drag) : 0.0;
                   r.PrintJson(j);
                   return true;
               }});
}

} // namespace vehicle
