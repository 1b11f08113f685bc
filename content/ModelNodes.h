// The node names the game looks for in its models, and which of them each kind of model (the
// "kind" of an entry in models.json) must have. A modeller's replacement file keeps these names.
#pragma once

#include <string>
#include <vector>

namespace content::nodes {

// Road vehicles.
inline constexpr const char* kBody = "Body";
inline constexpr const char* kGlass = "Glass";
inline constexpr const char* kWheels[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
inline constexpr const char* kHeadLights[2] = {"HeadLight_L", "HeadLight_R"};
inline constexpr const char* kBrakeLights[2] = {"BrakeLight_L", "BrakeLight_R"};
// Each side's indicator group and its front and rear lamps.
inline constexpr const char* kIndicators[2] = {"Indicator_L", "Indicator_R"};
inline constexpr const char* kIndicatorLamps[2][2] = {{"Indicator_FL", "Indicator_RL"},
                                                      {"Indicator_FR", "Indicator_RR"}};
inline constexpr const char* kMirrors[2] = {"Mirror_L", "Mirror_R"};
inline constexpr const char* kBumpers[2] = {"Bumper_F", "Bumper_R"};
inline constexpr const char* kPlates[2] = {"Plate_F", "Plate_R"};
inline constexpr const char* kWipers[2] = {"Wiper_L", "Wiper_R"};

// People.
inline constexpr const char* kHead = "Head";
inline constexpr const char* kArms[2] = {"Arm_L", "Arm_R"};
inline constexpr const char* kLegs[2] = {"Leg_L", "Leg_R"};

// Traffic lights.
inline constexpr const char* kPole = "Pole";
inline constexpr const char* kArm = "Arm";
inline constexpr const char* kSignalHead = "Head";
inline constexpr const char* kSignalLamps[3] = {"Lamp_Red", "Lamp_Yellow", "Lamp_Green"};

// The railway barrier, the bridge, the ship, signs and street lamps.
inline constexpr const char* kPost = "Post";
inline constexpr const char* kBoom = "Boom";
inline constexpr const char* kLamp = "Lamp";
inline constexpr const char* kDeck = "Deck";
inline constexpr const char* kHull = "Hull";
inline constexpr const char* kFace = "Face";

// The materials a car's paint and parts go by.
inline constexpr const char* kPaint = "Paint";

} // namespace content::nodes

namespace content {

// The nodes a model of this kind must have for the game to move, light and paint it; empty for
// kinds that are only looked at (buildings, trees, props). An unknown kind gives {"?"}.
std::vector<std::string> RequiredModelNodes(const std::string& kind);

} // namespace content
