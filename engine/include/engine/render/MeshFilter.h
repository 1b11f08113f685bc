// MeshFilter: which mesh an entity shows: a mesh asset (a model's part) or a built-in shape.
#pragma once

#include "engine/Component.h"
#include "engine/render/PrimitiveType.h"

#include <memory>

namespace engine {

class Mesh;

class MeshFilter : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    // When set, shown instead of the primitive; its sub-meshes take the renderer's material slots in
    // order (the last slot serves any sub-mesh beyond the list).
    std::shared_ptr<Mesh> mesh;

    void Inspect(Inspector& in) const override;
};

} // namespace engine
