// ParkingSceneLink: what the player car needs from the parking scene's controller and display. The
// parking controller implements it and registers itself; the car reaches it through Current().
#pragma once

#include "engine/Entity.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Button;
class Component;
} // namespace engine

class ParkingSceneLink {
public:
    virtual ~ParkingSceneLink() = default;

    // The live link, or nullptr: the career scene, or a parking scene whose controller is gone.
    static ParkingSceneLink* Current();
    // The parking controller registers itself on creation; `owner` must also be a ParkingSceneLink.
    // The link dies with that component, like the scene's other static references.
    static void Register(engine::Component* owner);

    // --- the parking display's in-car buttons (nullptr when not authored) ---
    virtual engine::Button* LeftIndicatorButton() = 0;
    virtual engine::Button* RightIndicatorButton() = 0;
    virtual engine::Button* HeadLightButton() = 0;
    virtual engine::Button* EmergencyButton() = 0;
    // The valet pop-up shown at an intermediate spot; it lets the braked car roll again.
    virtual void ShowPopUp() = 0;

    // --- the parking controller ---
    virtual void LevelFinish() = 0;
    virtual void LevelFail() = 0;

    // --- the current level's layout ---
    // Counts one more valet spot reached and returns the count; -1 when there is no valet layout.
    virtual int CountParkingPoint() = 0;
    // The valet spots reached so far; -1 when there is no valet layout.
    virtual int ParkingPointsReached() = 0;
    // The valet layout's guide paths, in order (empty without a valet layout).
    virtual std::vector<engine::Ref<engine::Entity>> ParkingPaths() = 0;
    // The valet layout's spots in the order they are reached (empty when the layout does not list them).
    virtual std::vector<engine::Ref<engine::Entity>> ParkingSpots() = 0;
    // The ease layout's lift platform, or nullptr.
    virtual engine::Entity* EaseElevator() = 0;
};
