// Pixelate: a screen effect that draws the picture at a low resolution and blows it up with hard
// pixel edges.
#include "effects/Pixelate.h"

#include "engine/Inspector.h"
#include "engine/render/Graphics.h"

#include <algorithm>

Pixelate::Pixelate(const Pixelate& other)
    : engine::Component(other), height(other.height), cachedHeight(other.cachedHeight) {}

std::unique_ptr<engine::RenderTexture> Pixelate::MakeScreen(const engine::RenderTexture& source) const {
    engine::RenderTextureDescriptor desc = source.descriptor();
    const engine::Camera* cam = mainCamera.Get();
    const float aspect = cam ? cam->aspect() : 1.0f;
    desc.height = height;
    desc.width = std::max(1, static_cast<int>(aspect * static_cast<float>(height)));
    auto texture = std::make_unique<engine::RenderTexture>(desc);
    texture->filterMode = engine::FilterMode::Point;
    return texture;
}

void Pixelate::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // The first frame finds the camera and the second makes the small texture; both pass the picture on
    // untouched.
    if (!mainCamera) {
        mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
        engine::Graphics::Blit(source, destination);
        return;
    }
    if (!screen) {
        screen = MakeScreen(source);
        engine::Graphics::Blit(source, destination);
        return;
    }
    engine::Graphics::Blit(source, *screen);
    engine::Graphics::Blit(*screen, destination);
}

void Pixelate::OnValidate() {
    height = std::max(height, 1);
    if (height == cachedHeight || !screen) return;
    // A texture from before the change is rebuilt from its own description at the new size.
    engine::RenderTextureDescriptor desc = screen->descriptor();
    screen->Release();
    const engine::Camera* cam = mainCamera.Get();
    const float aspect =
        cam ? cam->aspect() : static_cast<float>(desc.width) / static_cast<float>(desc.height);
    desc.height = height;
    desc.width = std::max(1, static_cast<int>(aspect * static_cast<float>(height)));
    screen = std::make_unique<engine::RenderTexture>(desc);
    screen->filterMode = engine::FilterMode::Point;
    cachedHeight = height;
}

void Pixelate::OnDestroy() {
    if (screen) screen->Release();
    screen.reset();
}

void Pixelate::Inspect(engine::Inspector& in) const {
    in.Field("height", height);
    in.Field("cachedHeight", cachedHeight);
    in.Field("screenWidth", screen ? screen->width() : 0);
    in.Field("screenHeight", screen ? screen->height() : 0);
}
