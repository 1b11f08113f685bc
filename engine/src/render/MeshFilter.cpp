// MeshFilter fields for the inspector.
#include "engine/render/MeshFilter.h"

#include "engine/Inspector.h"

namespace engine {

void MeshFilter::Inspect(Inspector& in) const {
    in.Field("primitive", PrimitiveTypeName(primitive));
}

} // namespace engine
