// The built-in mesh shapes a MeshFilter can carry, and a helper that makes an entity of one.
#pragma once

#include <string>

namespace engine {

class Entity;
class World;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

const char* PrimitiveTypeName(PrimitiveType type);

// An entity with a MeshFilter of that shape and a MeshRenderer with its own "Standard" material.
Entity* CreatePrimitive(World& world, PrimitiveType type, const std::string& name = {},
                        Entity* parent = nullptr);

} // namespace engine
