// GarageDissolve: the garage dissolves one car into the next. When the player browses on, the car
// left behind melts away from the roof down (a DissolveSphere on its body) while the view flies to
// the next, and stands whole again once gone. The cut-off lives on a body only while it melts, so
// a car standing still keeps its shadow and its plain shading. Off at the lowest quality.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

class DissolveSphere;

class GarageDissolve : public engine::Component {
public:
    // --- authoring values ---
    float frames = 36;   // frames a car takes to melt away (the dissolve steps once a frame)
    float height = 2.4f; // from the car's floor to above its roof, metres

    void LateUpdate() override;
    int Melting() const { return static_cast<int>(melting_.size()); }

    std::string TypeName() const override { return "GarageDissolve"; }

private:
    void Melt(int carIndex);

    int shown_ = -1; // the car the garage showed last frame
    std::vector<engine::Ref<DissolveSphere>> melting_;
};
