// MeshRenderer: draws the entity's MeshFilter shape with the renderer's materials.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

} // namespace engine
