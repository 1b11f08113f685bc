// Light fields for the inspector.
#include "engine/render/Light.h"

#include "engine/Inspector.h"

namespace engine {

void Light::Inspect(Inspector& in) const {
    in.Field("type", type == LightType::Directional ? "Directional" : "Point");
    in.Field("color", color);
    in.Field("intensity", intensity);
    in.Field("range", range);
}

} // namespace engine
