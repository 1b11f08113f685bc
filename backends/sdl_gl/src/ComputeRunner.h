// ComputeRunner: runs compute dispatches on the GPU (GL 4.3), one GLSL program per kernel, with the
// bound textures and parameters handed over by name; without compute it passes "read" to "write".
#pragma once

#include "BlitRenderer.h"
#include "GlProgram.h"
#include "GlTargets.h"

#include "engine/render/ComputeShader.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sdl_gl {

class ComputeRunner {
public:
    ComputeRunner(GlTargets& targets, BlitRenderer& blit) : targets_(targets), blit_(blit) {}

    // Whether the driver can run compute programs, and its version for the warning when not.
    void Init(bool available, const std::string& driverVersion);
    // Off makes every dispatch a pass-through (as on a driver without compute), for tests.
    void SetAllowed(bool allowed) { allowed_ = allowed; }
    bool active() const { return available_ && allowed_; }

    void Dispatch(engine::ComputeShader& program, const engine::ComputeDispatchRecord& dispatch);
    int gpuDispatchCount() const { return gpuDispatches_; }
    int passThroughCount() const { return passThroughs_; }

private:
    struct Kernel {
        std::unique_ptr<GlProgram> program;
        bool failed = false;
        // Uniforms that take parameters: location, GL type and the parameter's name id.
        struct Param {
            GLint location;
            GLenum type;
            int nameId;
        };
        std::vector<Param> params;
        struct TextureSlot {
            std::string name;
            GLint location;
            bool image;
        };
        std::vector<TextureSlot> textures;
        GLint region = -1; // "uRegion": the pixels the pass reads and writes (x0, y0, x1, y1 inclusive)
    };

    Kernel& KernelFor(engine::ComputeShader& program, int kernel);
    void PassThrough(engine::ComputeShader& program, int kernel);

    GlTargets& targets_;
    BlitRenderer& blit_;
    bool available_ = false;
    bool allowed_ = true;
    std::string driverVersion_;
    bool warnedUnavailable_ = false;
    std::set<uint64_t> warnedPrograms_;
    std::map<std::pair<uint64_t, int>, Kernel> kernels_;
    int gpuDispatches_ = 0;
    int passThroughs_ = 0;
};

} // namespace sdl_gl
