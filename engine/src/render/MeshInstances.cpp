// MeshInstances: adding copies and the inspector's view.
#include "engine/render/MeshInstances.h"

#include "engine/Inspector.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Keeps each copy as one finished matrix that scales, then turns about y, then moves. Inspect
// reports how many there are, with the mesh name and draw distance.
void MeshInstances::Add(const Vector3& position, float yawDegrees, const Vector3& scale) {
    Matrix4 m = glm::translate(Matrix4(1), position) *
                glm::mat4_cast(QuaternionFromEuler({0, yawDegrees, 0})) * glm::scale(Matrix4(1), scale);
    placements.push_back(m);
}

void MeshInstances::Inspect(Inspector& in) const {
    in.Field("mesh", mesh ? mesh->name : std::string());
    in.Field("copies", static_cast<int>(placements.size()));
    in.Field("drawDistance", drawDistance);
    // Zero or less leaves the row out.
    if (lampRange > 0) in.Field("lampRange", lampRange);
}

} // namespace engine
