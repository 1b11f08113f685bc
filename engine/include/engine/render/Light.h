// Light: a directional or point light the drawing backend lights meshes with.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10; // point lights only

    void Inspect(Inspector& in) const override;
};

} // namespace engine
