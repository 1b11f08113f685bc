// BlitRenderer: whole-picture copies on the GPU, plain or through a screen shader's GLSL program,
// with the material's properties handed to the program's uniforms of the same names.
#pragma once

#include "GlProgram.h"
#include "GlTargets.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class Material;
}

namespace sdl_gl {

class BlitRenderer {
public:
    BlitRenderer() = default;
    ~BlitRenderer();
    BlitRenderer(const BlitRenderer&) = delete;
    BlitRenderer& operator=(const BlitRenderer&) = delete;

    bool Init(std::string* error);
    // Draws the source texture (0 draws clear) over the whole destination. Point filtering keeps
    // hard pixel edges when the sizes differ (pixelation); a material picks the program by its
    // shader's name, and a shader without GLSL here copies (with one warning per name). With a
    // region (fractions x, y, width, height) only that part of the source goes to the same part of
    // the destination, and the rest of the destination is left alone.
    void Blit(GLuint source, bool pointFilter, GlTargets::Target& destination,
              const engine::Material* material, const float* region = nullptr);

    // Whether a screen shader of that name has a GPU program here.
    bool Has(const std::string& shaderName) const { return programs_.count(shaderName) > 0; }

private:
    void Apply(GlProgram& program, const engine::Material& material);

    GlProgram copy_;
    std::map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::set<std::string> warned_;
    GLuint vao_ = 0;
};

} // namespace sdl_gl
