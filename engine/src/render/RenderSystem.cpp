// The renderer: cameras in depth order, each with its post-render chain.
#include "engine/render/RenderSystem.h"

#include "engine/Device.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <unordered_set>

namespace engine {
namespace {

RenderBackend& SharedNullBackend() {
    static RenderBackend backend;
    return backend;
}

// Free temporaries unused for this many frames are dropped.
constexpr int kTemporaryIdleFrames = 60;

} // namespace

RenderSystem::RenderSystem(World& world)
    : world_(world), backend_(std::shared_ptr<RenderBackend>(), &SharedNullBackend()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::OnSceneLoaded() {
    if (scenesLoaded_++ > 0) sceneLoadedTime_ = world_.clock().unscaledTime;
}

void RenderSystem::SetBackend(std::shared_ptr<RenderBackend> backend) {
    if (backend)
        backend_ = std::move(backend);
    else
        backend_ = std::shared_ptr<RenderBackend>(std::shared_ptr<RenderBackend>(), &SharedNullBackend());
}

RenderBackend& RenderSystem::ActiveBackend() {
    World* w = World::Current();
    RenderSystem* s = w ? w->FindSystem<RenderSystem>() : nullptr;
    return s ? s->backend() : SharedNullBackend();
}

// Rebuilt when the device size or the pixel request changes, which destroys the old texture; don't
// keep the returned reference across frames. A device size of 0x0 gives a 1x1 texture, because
// Create refuses sizes below one.
RenderTexture& RenderSystem::screen() {
    int w = std::max(Device::screenWidth(), 1), h = std::max(Device::screenHeight(), 1);
    if (!screen_ || screen_->width() != w || screen_->height() != h || screen_->HasPixels() != screenPixels) {
        screen_ = std::make_unique<RenderTexture>(w, h, 24);
        screen_->name = "Screen";
        if (screenPixels) screen_->AllocatePixels();
        screen_->Create();
    }
    return *screen_;
}

void RenderSystem::Render() {
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->entity() && &c->entity()->world() == &world_) cameras.emplace_back(c);
    // A hook run for one camera may destroy or disable a later one, so each handle is resolved and
    // tested again just before its draw.
    for (auto& ref : cameras)
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) RenderCamera(*c);
    backend_->Present(screen());
    RenderTexture::ReleaseUnusedTemporaries(kTemporaryIdleFrames);
    ++framesRendered_;
}

void RenderSystem::RenderCamera(Camera& camera) {
    Graphics::CountCameraRender();
    // Keep the target alive even if a hook clears the camera's field.
    std::shared_ptr<RenderTexture> target = camera.targetTexture;
    RenderTexture& final = target ? *target : screen();
    if (!final.IsCreated()) final.Create();

    // Post-render hooks of this camera's entity, in component order.
    std::vector<Component*> hooked = world_.RenderImageHooks();
    std::unordered_set<Component*> hookSet(hooked.begin(), hooked.end());
    std::vector<Ref<Component>> hooks;
    // Only switched-on effects count: a camera whose effects are all off draws straight into its
    // target, without a temporary picture and a copy of it.
    for (auto& c : camera.entity()->Components())
        if (hookSet.count(c.get()) && !c->IsDestroyMarked() && c->isActiveAndEnabled())
            hooks.emplace_back(c.get());

    if (hooks.empty()) {
        backend_->DrawScene(world_, camera, final);
        return;
    }

    RenderTextureDescriptor desc = final.descriptor();
    desc.cpuPixels = final.HasPixels();
    std::vector<RenderTexture*> temps;
    RenderTexture* current = RenderTexture::GetTemporary(desc);
    temps.push_back(current);
    backend_->DrawScene(world_, camera, *current);

    for (size_t i = 0; i < hooks.size(); ++i) {
        Component* hook = hooks[i].Get();
        if (!hook || !hook->isActiveAndEnabled()) continue; // switched off by an earlier hook
        RenderTexture* dst = &final;
        if (i + 1 < hooks.size()) {
            dst = RenderTexture::GetTemporary(desc);
            temps.push_back(dst);
        }
        hook->OnRenderImage(*current, *dst);
        current = dst;
    }
    if (current != &final) Graphics::Blit(*current, final);
    for (RenderTexture* t : temps)
        RenderTexture::ReleaseTemporary(t);
}

} // namespace engine
