// RuleFeedback: what every rule zone and hazard does to the shared counters and the career display
// when it pays, fines, hides its flash or holds the car.
#pragma once

#include <string>

namespace engine {
class Collider;
class Component;
} // namespace engine

class CarBehavior;

class RuleFeedback {
public:
    static constexpr int kReward = 500;
    static constexpr int kFine = 100;
    // Drag added (per second of the current frame) to stop a held car on the spot.
    static constexpr float kHoldDrag = 2000.0f;

    // The collider's entity carries this tag.
    static bool Tagged(const engine::Collider* other, const char* tag);
    static bool IsPlayer(const engine::Collider* other) { return Tagged(other, "Player"); }
    // The career controller's car, or nullptr outside a career level.
    static CarBehavior* PlayerCar();
    // The car's route arrow says it faces away from its next target.
    static bool WrongWay(const CarBehavior* car);
    // The vehicle package's speed reading of the car (0 without one).
    static float Speed(const CarBehavior* car);

    // Sound, pop-up, +500 coins and one rule, follow colours, flying coin.
    static void Reward(const std::string& text);
    // Violation sound, pop-up in white, -100 coins (never below 0), violation colours.
    static void Fine(const std::string& text);
    // Takes a fine from the level's coins: none at 0 coins, and only a taken fine counts in totalFine.
    static void ChargeFine();
    // The controller's pop-up routine (pop-up picture for a moment).
    static void PopUp();
    static void SetPopUpText(const std::string& text);
    // The coin read-out shows the level's coins.
    static void ShowCoins();
    // The flash picture shown; the flash and (optionally) the pop-up picture take the colour.
    static void Flash(bool followed, bool tintPopUp);
    static void ShowFlyingCoin();
    // Target of the zones' delayed OffFlyingCoins: the flying coin and the flash picture go.
    static void HideFlyingCoins();
    // Stops the car where it is until the instruction's OK lets it go.
    static void HoldCar();
    // The instruction panel with this text.
    static void ShowInstruction(const std::string& text);
};
