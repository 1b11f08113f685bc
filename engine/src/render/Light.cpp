// Light fields for the inspector.
#include "engine/render/Light.h"

#include "engine/Inspector.h"

namespace engine {

// Reports a light's settings to the inspector; a type that is neither Directional nor Point is
// shown as Spot, and the cone angle appears for spots alone.
void Light::Inspect(Inspector& in) const {
    in.Field("type", type == LightType::Directional ? "Directional"
                     : type == LightType::Point     ? "Point"
                                                    : "Spot");
    in.Field("color", color);
    in.Field("intensity", intensity);
    in.Field("range", range);
    if (type == LightType::Spot) in.Field("spotAngle", spotAngle);
}

} // namespace engine
