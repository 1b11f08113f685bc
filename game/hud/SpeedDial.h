// SpeedDial: turns the speed dial's needle and fills its ring to the speed its digits show.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Entity;
class Image;
class Text;
} // namespace engine

// The digits are the game's own speed read-out (whole units, written by the level controller), so
// the needle always agrees with the number under it. The ring runs from the bottom left, over the
// top, to the bottom right (kSweep degrees); over the speed limit it turns red.
class SpeedDial : public engine::Component {
public:
    static constexpr float kSweep = 270;

    engine::Ref<engine::Text> digits;   // the speed read-out
    engine::Ref<engine::Text> limit;    // the level's speed limit, if it has one
    engine::Ref<engine::Entity> needle; // turns about the dial's middle
    engine::Ref<engine::Image> ring;    // filled as far as the speed
    float topSpeed = 160;               // the speed at the end of the ring
    engine::Color normal{1.0f, 0.702f, 0.0f, 1};
    engine::Color over{0.922f, 0.341f, 0.341f, 1};

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    std::string TypeName() const override { return "SpeedDial"; }
    void Inspect(engine::Inspector& in) const override;

    // 0 at rest, 1 at topSpeed or more.
    float Fraction() const { return fraction_; }
    // The needle's turn about the screen's axis, degrees (counter-clockwise positive).
    static float NeedleTurn(float fraction) { return kSweep / 2 - kSweep * fraction; }

private:
    float fraction_ = 0;
};
