// ParticleRenderer: draws the engine's particle systems (rain, sparks, confetti) with one instanced
// call per system and no per-particle data: the vertex program works out where particle i of a
// system is from its birth time, a hash of its number and the system's settings.
#pragma once

#include "GlProgram.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Camera;
class ParticleSystem;
class World;
} // namespace engine

namespace sdl_gl {

class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string* error);

    // Draws every playing system the camera sees into the bound target, blended over what is there
    // and depth-tested against it. Returns the particles drawn.
    int Draw(engine::World& world, const engine::Camera& camera, const glm::mat4& viewProj,
             const glm::mat4& view);
    int lastCallCount() const { return calls_; }

    // How many particles of a system are alive at its current play time (what Draw draws).
    static int AliveCount(const engine::ParticleSystem& system);

private:
    struct Uniforms {
        GLint viewProj, model, camRight, camUp, camPos, newest, newestAge, rate, lifetime, speed, size, color,
            gravity, randomDir, stretch, boxScale;
    };
    GlProgram program_;
    Uniforms u_{};
    GLuint vao_ = 0;
    int calls_ = 0;
};

} // namespace sdl_gl
