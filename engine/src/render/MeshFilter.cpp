// MeshFilter fields for the inspector.
#include "engine/render/MeshFilter.h"

#include "engine/Inspector.h"
#include "engine/render/Mesh.h"

namespace engine {

// Reports name, triangle count and bounds when a mesh is set, and otherwise falls back to the name
// of the primitive shape.
void MeshFilter::Inspect(Inspector& in) const {
    if (mesh) {
        in.Field("mesh", mesh->name);
        in.Field("triangles", static_cast<int>(mesh->triangleCount()));
        in.Field("boundsMin", mesh->boundsMin);
        in.Field("boundsMax", mesh->boundsMax);
    } else {
        in.Field("primitive", PrimitiveTypeName(primitive));
    }
}

} // namespace engine
