// Solid shapes for the scene builders: a primitive with its own material, placed in its parent.
#pragma once

#include "engine/Math.h"
#include "engine/render/PrimitiveType.h"

#include <string>

namespace engine {
class Entity;
class World;
} // namespace engine

namespace content {

// A primitive of `type` at `localPosition` in `parent`, `scale` large, in colour c (its own
// material, so tinting it tints nothing else).
engine::Entity* Solid(engine::World& w, engine::PrimitiveType type, const std::string& name,
                      engine::Entity* parent, engine::Vector3 localPosition, engine::Vector3 scale,
                      engine::Color c, bool active = true);

} // namespace content
