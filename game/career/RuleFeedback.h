// RuleFeedback: what every rule zone and hazard does to the shared counters and the career display
// when it pays, fines, hides its flash or holds the car.
#pragma once

#include <string>

namespace engine {
class Collider;
class Component;
} // namespace engine

class CarBehavior;

// How a fine meets a level whose coins are already at 0 (the coins never go below 0).
enum class FineRule {
    TakenOnly,     // nothing is taken at 0 coins, and only a taken fine counts in totalFine
    AlwaysCounted, // counts in totalFine even when there were no coins left to take (overtaking)
    NotCounted,    // takes coins but never counts in totalFine (hitting traffic)
};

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

    // The level's coins change only here, and the coin read-out follows at once.
    // A level starts with no coins and no rule followed (the fines add up over the run).
    static void StartLevelCoins();
    // +500 coins (held at the int limit) and one rule followed; the attempt's record notes `what`.
    static void PayReward(const std::string& what);
    // -100 coins, never below 0, counted in totalFine as the rule says; the record notes `what`.
    static void ChargeFine(FineRule rule, const std::string& what);
    // The controller's pop-up routine (pop-up picture for a moment).
    static void PopUp();
    static void SetPopUpText(const std::string& text);
    // The flash picture shown; the flash and (optionally) the pop-up picture take the colour.
    static void Flash(bool followed, bool tintPopUp);
    static void ShowFlyingCoin();
    // Target of the zones' delayed OffFlyingCoins: the flying coin and the flash picture go.
    static void HideFlyingCoins();
    // Stops the car where it is until the instruction's OK lets it go.
    static void HoldCar();
    // The instruction panel with this text.
    static void ShowInstruction(const std::string& text);

private:
    // The coin read-out shows the level's coins.
    static void ShowCoins();
    // The attempt's record takes the event, with the car's place and speed and the level's clock.
    static void Record(bool kept, const std::string& what, int coins);
};
