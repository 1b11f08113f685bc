// Pixelate: a screen effect that draws the picture at a low resolution and blows it up with hard
// pixel edges.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>

class Pixelate : public engine::Component {
public:
    static constexpr int kDefaultHeight = 144;

    int height = kDefaultHeight; // rows of the low-resolution picture; authoring value, at least 1
    int cachedHeight = kDefaultHeight;
    engine::Ref<engine::Camera> mainCamera; // found on the first render
    std::unique_ptr<engine::RenderTexture> screen;

    Pixelate() = default;
    // A copy starts without the low-resolution texture; it makes its own on its first renders.
    Pixelate(const Pixelate& other);

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    // Authoring-time check of height: rebuilds the low-resolution texture at a new height.
    void OnValidate();
    void OnDestroy() override;

    std::string TypeName() const override { return "Pixelate"; }
    void Inspect(engine::Inspector& in) const override;

private:
    // The low-resolution texture for the source's description: aspect * height by height, point
    // filtered.
    std::unique_ptr<engine::RenderTexture> MakeScreen(const engine::RenderTexture& source) const;
};
