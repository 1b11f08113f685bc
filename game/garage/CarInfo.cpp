// CarInfo: the body colour helpers shared by the showroom and the preview stage.
#include "garage/CarInfo.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Reads and writes a car's paint through the renderer on its first child. Getter and setter share
// one lookup, so they agree on which part is the body.
void CarInfo::GetColor() {
    carColor = BodyColor(entity());
}

engine::Renderer* CarInfo::BodyRenderer(engine::Entity* car) {
    // A null car returns quietly; the warning below needs its name.
    if (!car) return nullptr;
    engine::Entity* body = car->ChildCount() > 0 ? car->GetChild(0) : nullptr;
    engine::Renderer* renderer = body ? body->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) engine::Log::Warning("Car '" + car->name + "' has no body renderer on its first child");
    return renderer;
}

engine::Color CarInfo::BodyColor(engine::Entity* car) {
    engine::Renderer* body = BodyRenderer(car);
    // The white fallback also reaches carColor through GetColor, so a car without a body renderer
    // is recorded as white.
    return body ? body->material()->GetColor("_Color") : engine::Color::White();
}

void CarInfo::SetBodyColor(engine::Entity* car, const engine::Color& color) {
    if (engine::Renderer* body = BodyRenderer(car)) body->material()->SetColor("_Color", color);
}

void CarInfo::Inspect(engine::Inspector& in) const {
    in.Field("carNumber", carNumber);
    in.Field("carPrice", carPrice);
    in.Field("carColor", carColor);
}
