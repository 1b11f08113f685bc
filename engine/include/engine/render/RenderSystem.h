// RenderSystem: draws every enabled camera at the end of the frame and runs its post-render chain.
#pragma once

#include "engine/World.h"

#include <cstdint>
#include <memory>

namespace engine {

class Camera;
class RenderBackend;
class RenderTexture;

// Added with world.GetOrAddSystem<RenderSystem>() when the world is set up (systems are not added
// from hooks). Last in the frame, for each enabled camera in depth order:
//  - the backend draws the scene into a source picture: a temporary like the camera's target when the
//    camera's entity carries post-render hooks, else straight into the target;
//  - the hooks (enabled components of that entity overriding OnRenderImage, in component order)
//    run one after another, each from the previous one's output into a fresh temporary, the last one
//    into the target (the camera's targetTexture, else the screen);
//  - the temporaries go back to the pool.
// Hooks run from the frame their component is enabled, even before its Start. After all cameras the
// backend presents the screen.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    void Render() override;
    void OnSceneLoaded() override;

    // nullptr puts the null backend back.
    void SetBackend(std::shared_ptr<RenderBackend> backend);
    RenderBackend& backend() const { return *backend_; }

    // The window's picture, sized to the device screen.
    RenderTexture& screen();
    // Give the screen a CPU pixel buffer (screenshots of the null backend). Off: a headless run keeps
    // no picture in memory.
    bool screenPixels = false;

    int64_t framesRendered() const { return framesRendered_; }
    // The clock's unscaled time when the last scene was built over another: the window fades a new
    // scene in from then. Long ago when none was, so the first scene a window shows is not faded.
    double sceneLoadedTime() const { return sceneLoadedTime_; }

    // The backend of the current world's RenderSystem, else a null backend.
    static RenderBackend& ActiveBackend();

private:
    void RenderCamera(Camera& camera);

    World& world_;
    std::shared_ptr<RenderBackend> backend_;
    std::unique_ptr<RenderTexture> screen_;
    int64_t framesRendered_ = 0;
    double sceneLoadedTime_ = -1e9;
    int scenesLoaded_ = 0;
};

} // namespace engine
