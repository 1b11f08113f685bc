// MeshInstances: many copies of one mesh shown by a single entity, each at its own placement in the
// entity's space, drawn with the entity's MeshRenderer materials. Scenery (a street's trees and lamps,
// a block's buildings) costs one entity instead of one per copy: every walk over a scene's entities
// stays short, and the renderer still culls and batches the copies one by one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

class MeshInstances : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<Matrix4> placements; // in the entity's space
    // Copies farther than this from the camera are not drawn (0: however far): a bench a street
    // away is a few pixels the software renderer would still pay for.
    float drawDistance = 0;
    // Copies farther than farDistance show farMesh instead, when there is one (a model's far look,
    // Model::FarMesh): its sub-meshes take the same material slots.
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 0;
    // Each copy carries a lamp that lights up after dark (street lamps): a point light at
    // lampOffset in the copy's own space. A range of 0 means no lamps.
    Vector3 lampOffset{0};
    Color lampColor{1, 0.85f, 0.6f, 1};
    float lampRange = 0;

    void Add(const Vector3& position, float yawDegrees = 0, const Vector3& scale = Vector3(1));

    void Inspect(Inspector& in) const override;
    std::string TypeName() const override { return "MeshInstances"; }
};

} // namespace engine
