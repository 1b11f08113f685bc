// CarInfo: a showroom car's number, price and the body colour last applied in the colour panel.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class Entity;
class Renderer;
} // namespace engine

class CarInfo : public engine::Component {
public:
    // --- authoring values ---
    int carNumber = 0; // stored in SaveData::PlayerUnlockNumber once bought
    int carPrice = 0;  // coins

    // The body colour last applied in the colour panel.
    engine::Color carColor{1, 1, 1, 1};

    // Copies the car's current body colour into carColor.
    void GetColor();

    // --- the body convention of showroom cars and preview copies ---
    // The first child entity carries the body renderer; "_Color" of that renderer's own material
    // instance is the paint. A car without one is an authoring error: these log a warning, read
    // white and paint nothing.
    static engine::Renderer* BodyRenderer(engine::Entity* car);
    static engine::Color BodyColor(engine::Entity* car);
    static void SetBodyColor(engine::Entity* car, const engine::Color& color);

    std::string TypeName() const override { return "CarInfo"; }
    void Inspect(engine::Inspector& in) const override;
};
