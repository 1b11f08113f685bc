// Light: a directional, point or spot light the drawing backend lights meshes with.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;     // point and spot lights
    float spotAngle = 60; // degrees across a spot light's cone; it shines along the entity's forward

    void Inspect(Inspector& in) const override;
};

} // namespace engine
