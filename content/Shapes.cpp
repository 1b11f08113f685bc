/*
 * Creates one primitive entity and sets its place, size, colour and active state in a single call,
 * handing the entity back for further wiring.
 */
#include "content/Shapes.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::Entity* Solid(engine::World& w, engine::PrimitiveType type, const std::string& name,
                      engine::Entity* parent, engine::Vector3 localPosition, engine::Vector3 scale,
                      engine::Color c, bool active) {
    engine::Entity* e = engine::CreatePrimitive(w, type, name, parent);
    e->transform.localPosition = localPosition;
    e->transform.localScale = scale;
    // A primitive without a MeshRenderer is still placed and returned, only without the colour.
    if (auto* r = e->GetComponent<engine::MeshRenderer>()) r->material()->SetColor("_Color", c);
    e->SetActive(active);
    return e;
}

} // namespace content
