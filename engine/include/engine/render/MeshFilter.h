// MeshFilter: which mesh shape an entity shows.
#pragma once

#include "engine/Component.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class MeshFilter : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Cube;

    void Inspect(Inspector& in) const override;
};

} // namespace engine
