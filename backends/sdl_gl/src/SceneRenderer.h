// SceneRenderer: draws what one camera sees into a GL target — the sun's shadow map first, then
// opaque meshes front to back, the sky where nothing was drawn, see-through meshes back to front
// and the particles.
//
// Entities show a built-in shape or a mesh asset (a model's part, one item per sub-mesh with the
// renderer's material of that slot). Every material kind (lit or not, its "_BaseMap" pattern or picture,
// point lights reaching the object,
// "_CutoffHeight", fog) gets a program of its own, built on first use, so the software rasteriser
// never runs code a pixel does not need. Objects of one kind and shape are drawn in one instanced
// call: a software renderer pays dearly for every call.
#pragma once

#include "GlProgram.h"
#include "GlTargets.h"
#include "ModelMeshes.h"
#include "ParticleRenderer.h"
#include "PrimitiveMeshes.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Material;
class World;
} // namespace engine

namespace sdl_gl {

class SceneRenderer {
public:
    explicit SceneRenderer(const PrimitiveMeshes& meshes);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string* error);
    // A new picture starts: the shadow map is drawn again by the next camera.
    void BeginFrame() { ++frame_; }
    // The shadow map's size is scaled by this, and its reach a little (a software renderer pays for
    // every texel and every caster).
    void SetShadowScale(float scale) { shadowScale_ = scale; }

    // Draws into the camera's viewport rectangle of the target, clearing it as the camera asks.
    void Draw(engine::World& world, const engine::Camera& camera, GlTargets::Target& target, double time);

    int lastDrawCount() const { return drawCount_; } // objects
    int lastCallCount() const { return callCount_; } // instanced draw calls
    int lastCulledCount() const { return culledCount_; }
    int lastParticleCount() const { return particleCount_; }

    // Which generated picture stands for a "_BaseMap" texture name (0 none).
    static int PatternOf(const std::string& textureName);
    // Point lights one object is lit by at most.
    static constexpr int kMaxPointLights = 4;

private:
    struct MeshProgram {
        GlProgram program;
        bool failed = false;
        int64_t frameStamp = -1; // the Draw call whose shared uniforms it has
        GLint viewProj, skyAmbient, groundAmbient, lightDir, lightColor, pointCount, pointPosRange,
            pointColor, pointSpot, cameraPos, fogColor, fogDensity, night, wet, shadowMatrix;
    };
    // The sun's shadow map: a depth texture compared as it is read, drawn once a frame by the first
    // camera that sees the sun and shared by later ones (the mirror).
    struct ShadowMap {
        GLuint texture = 0;
        GLuint fbo = 0;
        int size = 0;
        glm::mat4 matrix{1};   // world to [0,1] map coordinates and depth
        glm::mat4 viewProj{1}; // world to the light's clip space
        glm::vec3 centre{0};
        float reach = 0; // metres from the centre that it covers
        int64_t frame = -1;
    };
    struct SkyUniforms {
        GLint invViewProj, zenith, horizon, ground, brightness, fogginess, cloudCoverage, cloudOpacity,
            cloudBrightness, flash, stars, sunDir, sunColor, time;
    };

    // The program of a material kind (see the key in the .cpp), built on first use; nullptr when it
    // does not build.
    MeshProgram* ProgramFor(int key);
    // Sizes the map for the quality level; false when the level draws no shadows.
    bool PrepareShadowMap(int size);
    void DrawSky(const engine::Material& sky, const glm::mat4& proj, const glm::mat4& view,
                 const glm::vec3& sunDir, const glm::vec3& sunColor, double time);

    const PrimitiveMeshes& meshes_;
    ModelMeshes models_; // mesh assets and model pictures
    std::array<std::unique_ptr<MeshProgram>, 256> programs_{};
    GlProgram shadowProgram_;
    GLint shadowViewProj_ = -1;
    ShadowMap shadow_;
    int64_t frame_ = 0; // Draw calls since the last BeginFrame
    ParticleRenderer particles_;
    GlProgram sky_;
    SkyUniforms su_{};
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0; // every drawn copy of this view, refilled per Draw
    size_t instanceCapacity_ = 0;
    int64_t drawStamp_ = 0;
    std::string lastError_;
    int drawCount_ = 0;
    int callCount_ = 0;
    size_t transparentFrom = 0; // the first batch of see-through objects in the current Draw
    int culledCount_ = 0;
    int particleCount_ = 0;
    float shadowScale_ = 1;
};

} // namespace sdl_gl
