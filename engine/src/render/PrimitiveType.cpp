// Primitive shape names and the primitive entity helper.
#include "engine/render/PrimitiveType.h"

#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Cube";
}

Entity* CreatePrimitive(World& world, PrimitiveType type, const std::string& name, Entity* parent) {
    Entity* e = world.CreateEntity(name.empty() ? PrimitiveTypeName(type) : name, parent);
    e->AddComponent<MeshFilter>()->primitive = type;
    // Each primitive gets its own material, so tinting one never tints another.
    e->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Standard"));
    return e;
}

} // namespace engine
