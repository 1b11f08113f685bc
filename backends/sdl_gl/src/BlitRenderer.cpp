// BlitRenderer: the full-screen triangle and the material-to-uniform bridge.
#include "BlitRenderer.h"

#include "ShaderSources.h"

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <variant>

namespace sdl_gl {

// Needs the GL context to be current if Init made the vertex array; without it the name is 0 and
// no GL call is made here.
BlitRenderer::~BlitRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Builds the plain copy first, then one program per screen shader, and stops at the first that
// fails, naming the shader in the error. The keys must match the shader names that materials
// carry, since Blit looks them up by those.
bool BlitRenderer::Init(std::string* error) {
    if (!copy_.Build(glsl::kFullscreenVertex, glsl::kCopyFragment, error)) return false;
    const std::pair<const char*, const char*> screenShaders[] = {
        {"Hidden/BlackAndWhite", glsl::kBlackAndWhiteFragment},
        {"Hidden/Posterize", glsl::kPosterizeFragment},
    };
    for (auto& [name, fragment] : screenShaders) {
        auto p = std::make_unique<GlProgram>();
        std::string why;
        if (!p->Build(glsl::kFullscreenVertex, fragment, &why)) {
            if (error) *error = std::string(name) + ": " + why;
            return false;
        }
        programs_[name] = std::move(p);
    }
    glGenVertexArrays(1, &vao_);
    return true;
}

// Goes through the program's uniforms, not the material's properties, so a property without a
// uniform is ignored and a uniform without a property keeps its last value. The program must
// already be in use, as glUniform calls act on the current one.
void BlitRenderer::Apply(GlProgram& program, const engine::Material& material) {
    const auto& props = material.properties();
    for (const GlProgram::Uniform& u : program.Uniforms()) {
        // Blit sets this one itself, to the texture unit.
        if (u.name == "_MainTex") continue;
        auto it = props.find(u.name);
        if (it == props.end()) continue;
        const engine::MaterialProperty& v = it->second;
        // Each value is held both as a number and as a vector, so the property's type need not
        // match the uniform's: a colour given to a float uniform passes its red.
        float f = 0;
        engine::Vector4 vec(0);
        if (auto* pf = std::get_if<float>(&v))
            f = *pf, vec = engine::Vector4(*pf);
        else if (auto* pi = std::get_if<int>(&v))
            f = static_cast<float>(*pi), vec = engine::Vector4(f);
        else if (auto* pc = std::get_if<engine::Color>(&v))
            vec = {pc->r, pc->g, pc->b, pc->a}, f = pc->r;
        else if (auto* pv = std::get_if<engine::Vector4>(&v))
            vec = *pv, f = pv->x;
        else
            continue;
        switch (u.type) {
        case GL_INT:
        case GL_BOOL:
            // Rounds to the nearest whole number, so 2.6 becomes 3 and not 2.
            glUniform1i(u.location, static_cast<GLint>(std::lround(f)));
            break;
        case GL_FLOAT:
            glUniform1f(u.location, f);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, vec.x, vec.y, vec.z, vec.w);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, vec.x, vec.y, vec.z);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, vec.x, vec.y);
            break;
        default:
            break;
        }
    }
}

void BlitRenderer::Blit(GLuint source, bool pointFilter, GlTargets::Target& dst,
                        const engine::Material* material, const float* region) {
    GlProgram* program = &copy_;
    if (material && material->shader) {
        const std::string& name = material->shader->name;
        auto it = programs_.find(name);
        if (it != programs_.end()) {
            program = it->second.get();
        } else if (warned_.insert(name).second) {
            engine::Log::Warning("Graphics.Blit: no GPU program for shader '" + name +
                                 "', copying the picture");
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    const float whole[4] = {0, 0, 1, 1};
    const float* r = region ? region : whole;
    const int x0 = GlTargets::FractionToPixels(r[0], dst.width),
              y0 = GlTargets::FractionToPixels(r[1], dst.height);
    // The far edge is converted by itself, not as a width, so regions 0..0.5 and 0.5..1 meet at
    // the same pixel.
    const int x1 = GlTargets::FractionToPixels(r[0] + r[2], dst.width);
    const int y1 = GlTargets::FractionToPixels(r[1] + r[3], dst.height);
    // A region that covers no whole pixel draws nothing.
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not limit glClear, so the scissor is what keeps a clear inside the region.
    if (region) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Earlier drawing may have left these on, and each could drop or mix pixels of the copy.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!source) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    program->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    const GLint filter = pointFilter ? GL_NEAREST : GL_LINEAR;
    // The filter belongs to the texture and outlasts this call, so every blit that draws sets it
    // again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Unit 0, matching the glActiveTexture call above.
    glUniform1i(program->Location("_MainTex"), 0);
    glUniform4f(program->Location("uUvRect"), r[0], r[1], r[2], r[3]);
    if (material && program != &copy_) Apply(*program, *material);
    // A core profile refuses to draw without a bound vertex array, even one with no attributes set
    // up, like this one.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4); // the fan of the full-picture program
    glBindVertexArray(0);
    // Left on, it would clip later draws and clears.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace sdl_gl
