// SetAnchor: pins its element's anchors, pivot and anchored position, on the first frame and every frame.
#pragma once

#include "engine/Component.h"

class SetAnchor : public engine::Component {
public:
    // Authoring values.
    float x = 0, y = 0;             // anchored position
    float aminx = 0, aminy = 0;     // minimum anchor
    float amaxx = 0, amaxy = 0;     // maximum anchor
    float apivotx = 0, apivoty = 0; // pivot

    void Start() override;
    void Update() override;
    void Inspect(engine::Inspector& in) const override;

private:
    void Apply();
};
