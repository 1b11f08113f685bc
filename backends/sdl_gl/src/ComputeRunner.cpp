// ComputeRunner: building kernels from program text, binding and dispatching, the pass-through.
#include "ComputeRunner.h"

#include "ConvolutionPrograms.h"

#include "engine/Log.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <variant>

namespace sdl_gl {

// Runs compute dispatch records on the GPU. Dispatch takes a kernel from KernelFor, which builds
// it on first use and remembers it by program id and kernel index, then uploads parameters, binds
// textures, dispatches and sets a barrier for later readers. When compute is not active or the
// kernel has no program, PassThrough copies the picture instead, so later passes still find
// something to read. Init only stores what it is told and makes no GL call.
void ComputeRunner::Init(bool available, const std::string& driverVersion) {
    available_ = available;
    driverVersion_ = driverVersion;
}

ComputeRunner::Kernel& ComputeRunner::KernelFor(engine::ComputeShader& program, int kernel) {
    Kernel& k = kernels_[{program.id(), kernel}];
    // Failures are remembered like successes, so a broken kernel is not rebuilt on every dispatch.
    // Source text changed later under the same id is not picked up either.
    if (k.program || k.failed) return k;
    std::string body = program.source;
    // The program's own text wins; the built-in one of that name only fills a gap.
    if (body.empty())
        if (const char* builtIn = BuiltInComputeSource(program.name)) body = builtIn;
    if (body.empty()) {
        k.failed = true;
        // The set is keyed by program, not kernel, and shared with the build warning below, so
        // several failing kernels of one program warn once.
        if (warnedPrograms_.insert(program.id()).second)
            engine::Log::Warning("ComputeShader '" + program.name +
                                 "': no GPU program text, passing the picture through");
        return k;
    }
    // The version line must come first, so the body may not bring its own. The KERNEL_ define
    // selects this kernel's code in a text shared by several, and the #line directive makes
    // compile errors count from the body's first line. Groups are 32 by 32 pixels: a 256 by 256
    // picture takes 8 by 8 of them.
    const std::string text =
        "#version 430 core\nlayout(local_size_x = 32, local_size_y = 32, local_size_z = 1) in;\n"
        "#define KERNEL_" +
        program.KernelName(kernel) + " 1\n#line 1\n" + body;
    auto p = std::make_unique<GlProgram>();
    std::string why;
    if (!p->BuildCompute(text, &why)) {
        k.failed = true;
        if (warnedPrograms_.insert(program.id()).second)
            engine::Log::Warning("ComputeShader '" + program.name + "' kernel '" +
                                 program.KernelName(kernel) +
                                 "' does not build, passing the picture through: " + why);
        return k;
    }
    // Sorts the uniforms once at build time, so Dispatch can look parameters up by id without
    // asking GL for locations again.
    for (const GlProgram::Uniform& u : p->Uniforms()) {
        bool sampler = u.type == GL_SAMPLER_2D;
        bool image = u.type == GL_IMAGE_2D;
        if (sampler || image)
            k.textures.push_back({u.name, u.location, image});
        else if (u.name == "uRegion")
            k.region = u.location;
        else
            k.params.push_back({u.location, u.type, engine::ComputeShader::PropertyToID(u.name)});
    }
    k.program = std::move(p);
    return k;
}

void ComputeRunner::PassThrough(engine::ComputeShader& program, int kernel) {
    // Counts the call even when the checks below leave nothing to copy.
    ++passThroughs_;
    engine::RenderTexture* read = program.GetTexture(kernel, "read");
    engine::RenderTexture* write = program.GetTexture(kernel, "write");
    // With one texture for both, the picture is already where it belongs.
    if (!read || !write || read == write) return;
    // Find may come back empty for a texture with no target yet; source 0 then makes Blit clear
    // the destination.
    GlTargets::Target* src = targets_.Find(*read);
    blit_.Blit(src ? src->texture : 0, false, targets_.Get(*write), nullptr);
}

void ComputeRunner::Dispatch(engine::ComputeShader& program, const engine::ComputeDispatchRecord& d) {
    if (!active()) {
        if (!warnedUnavailable_) {
            warnedUnavailable_ = true;
            engine::Log::Warning("Compute programs need OpenGL 4.3 (the driver has " + driverVersion_ +
                                 "): convolution effects pass the picture through");
        }
        PassThrough(program, d.kernel);
        return;
    }
    Kernel& k = KernelFor(program, d.kernel);
    if (!k.program) {
        PassThrough(program, d.kernel);
        return;
    }
    k.program->Use();
    for (const Kernel::Param& param : k.params) {
        const engine::ComputeShader::Parameter* v = program.FindParameter(param.nameId);
        // An unset parameter leaves the uniform at the value it had in the last dispatch.
        if (!v) continue;
        float f = 0;
        engine::Vector4 vec(0);
        if (auto* pi = std::get_if<int>(v))
            f = static_cast<float>(*pi);
        else if (auto* pf = std::get_if<float>(v))
            f = *pf;
        else if (auto* pb = std::get_if<bool>(v))
            f = *pb ? 1.0f : 0.0f;
        else if (auto* pv = std::get_if<engine::Vector4>(v))
            vec = *pv, f = pv->x;
        switch (param.type) {
        case GL_INT:
        case GL_BOOL:
            // Cuts the fraction off, unlike the rounding in BlitRenderer: 2.7 becomes 2.
            glUniform1i(param.location, static_cast<GLint>(f));
            break;
        case GL_FLOAT:
            glUniform1f(param.location, f);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(param.location, vec.x, vec.y, vec.z, vec.w);
            break;
        default:
            break;
        }
    }
    // A part-window camera's picture: the programs read and write only its part, so nothing from
    // outside it (other cameras' leftovers) bleeds in, and the result keeps the part.
    engine::RenderTexture* readTex = program.GetTexture(d.kernel, "read");
    engine::RenderTexture* writeTex = program.GetTexture(d.kernel, "write");
    GlTargets::Target* readTarget = readTex ? targets_.Find(*readTex) : nullptr;
    if (k.region >= 0) {
        int r[4] = {0, 0, 1, 1};
        if (readTarget)
            GlTargets::RegionPixels(*readTarget, r);
        else if (writeTex)
            r[2] = writeTex->width(), r[3] = writeTex->height();
        // The last two numbers are the last pixel inside, not one past it: a whole 640 by 480
        // picture gives 0, 0, 639, 479.
        glUniform4i(k.region, r[0], r[1], r[2] - 1, r[3] - 1);
    }
    // The written picture inherits the part of the one read, so the next pass finds the same
    // limits. A texture processed in place already carries its own.
    if (writeTex && readTex != writeTex) {
        GlTargets::Target& w = targets_.Get(*writeTex);
        w.partial = readTarget && readTarget->partial;
        if (readTarget) std::copy_n(readTarget->region, 4, w.region);
    }
    // GL numbers texture units and image units separately, so each kind counts from 0.
    GLint unit = 0, imageUnit = 0;
    for (const Kernel::TextureSlot& slot : k.textures) {
        engine::RenderTexture* tex = program.GetTexture(d.kernel, slot.name);
        if (slot.image) {
            GLuint id = tex ? targets_.Get(*tex).texture : 0;
            // The binding must use a format compatible with the texture's own; the fallback only
            // accompanies id 0, where nothing is bound.
            GLenum format = tex ? targets_.Get(*tex).internalFormat : GL_RGBA16F;
            glBindImageTexture(static_cast<GLuint>(imageUnit), id, 0, GL_FALSE, 0, GL_READ_WRITE, format);
            glUniform1i(slot.location, imageUnit++);
        } else {
            GlTargets::Target* t = tex ? targets_.Find(*tex) : nullptr;
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, t ? t->texture : 0);
            glUniform1i(slot.location, unit++);
        }
    }
    glDispatchCompute(static_cast<GLuint>(d.threadGroupsX), static_cast<GLuint>(d.threadGroupsY),
                      static_cast<GLuint>(d.threadGroupsZ));
    // The next pass (or a blit) reads what this one wrote.
    glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT |
                    GL_FRAMEBUFFER_BARRIER_BIT);
    // Makes unit 0 active again, so code that binds a texture without choosing a unit does not
    // land on the last one used here.
    glActiveTexture(GL_TEXTURE0);
    ++gpuDispatches_;
}

} // namespace sdl_gl
