// GlProgram: one linked GLSL program, its uniforms looked up by name once and cached.
#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace sdl_gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Vertex and fragment stages; false with the driver's message in *error.
    bool Build(const std::string& vertex, const std::string& fragment, std::string* error);
    // A compute program (GL 4.3).
    bool BuildCompute(const std::string& compute, std::string* error);

    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }

    // -1 when the program has no such active uniform.
    GLint Location(const std::string& name);

    // Every active uniform: name (array suffix dropped), type and location.
    struct Uniform {
        std::string name;
        GLenum type;
        GLint location;
    };
    const std::vector<Uniform>& Uniforms() const { return uniforms_; }

private:
    bool Link(const std::vector<GLuint>& stages, std::string* error);
    void ListUniforms();

    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
    std::vector<Uniform> uniforms_;
};

} // namespace sdl_gl
