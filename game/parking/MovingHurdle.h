// MovingHurdle: a hurdle that goes to and fro between two places of its level (a trolley pushed across
// the aisle, a barrier arm's cart), waiting a while at each end.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class MovingHurdle final : public engine::Component {
public:
    // --- authoring values (in its parent's space) ---
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0};
    float travelSeconds = 3; // from one end to the other
    float pauseSeconds = 2;  // standing at each end
    float startSeconds = 0;  // where in its round it starts

    // Where it stands (its parent's space) this many seconds from now; the round runs in scaled time,
    // so it stands still while the game is paused.
    engine::Vector3 LocalPositionIn(float seconds) const;
    // The same in world space.
    engine::Vector3 PositionIn(float seconds) const;
    float RoundSeconds() const { return 2 * (travelSeconds + pauseSeconds); }

    void Start() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "MovingHurdle"; }
    void Inspect(engine::Inspector& in) const override;

private:
    float clock_ = 0;
};
