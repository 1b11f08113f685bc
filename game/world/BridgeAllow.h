// BridgeAllow: the volume in front of an opening bridge: the player's arrival opens the bridge and
// sends the ship; the bridge closes once the ship has passed.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}
namespace spline {
class SplineMover;
}

class FoldingBridge;

class BridgeAllow : public engine::Component {
public:
    engine::Ref<engine::Animator> bridgeAnimation; // the scene's FoldingBridge's animator

private:
    engine::Ref<FoldingBridge> foldingBrdige;
    engine::Ref<spline::SplineMover> shipMover; // found in the level's population

    // Looks for the ship in the lesson's population while it is not known.
    void FindShip();

public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // "SignalOn" and the signal of every barrier arm at the bridge.
    void BarrierAnimationUp(bool active);

    spline::SplineMover* ShipMover() const { return shipMover.Get(); }
    std::string TypeName() const override { return "BridgeAllow"; }
};
