// GlProgram: compiling, linking and uniform lookup.
#include "GlProgram.h"

namespace sdl_gl {
namespace {

// Returns a shader the caller must delete or pass to Link, or 0 after a failure, with nothing left
// to free.
GLuint Compile(GLenum stage, const std::string& text, std::string* error) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the closing zero and may be 0, so at least one byte is kept.
    // Going through c_str() below drops the padding.
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = "shader compile failed: " + std::string(log.c_str());
    glDeleteShader(s);
    return 0;
}

} // namespace

// The GL context must still be current when a built program is destroyed.
GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& vertex, const std::string& fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // Link, which would otherwise delete the stages, is not reached here.
        glDeleteShader(vs);
        return false;
    }
    return Link({vs, fs}, error);
}

bool GlProgram::BuildCompute(const std::string& compute, std::string* error) {
    GLuint cs = Compile(GL_COMPUTE_SHADER, compute, error);
    if (!cs) return false;
    return Link({cs}, error);
}

// Takes over the shaders and deletes them whether linking works or not. The old program is
// replaced only after success, so a failed rebuild leaves the previous one usable.
bool GlProgram::Link(const std::vector<GLuint>& stages, std::string* error) {
    GLuint p = glCreateProgram();
    for (GLuint s : stages)
        glAttachShader(p, s);
    glLinkProgram(p);
    for (GLuint s : stages) {
        // A shader that is still attached would only be marked for deletion, so it is detached
        // first.
        glDetachShader(p, s);
        glDeleteShader(s);
    }
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = "program link failed: " + std::string(log.c_str());
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so those of the old one must go.
    locations_.clear();
    ListUniforms();
    return true;
}

void GlProgram::ListUniforms() {
    uniforms_.clear();
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    char name[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL lists an array as "name[0]"; it is stored as "name", so lookups need no suffix.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        GLint loc = glGetUniformLocation(id_, name);
        uniforms_.push_back({n, type, loc});
        locations_[n] = loc;
    }
}

// Misses are cached too: a name the program lacks asks the driver once and then gives -1 from the
// map.
GLint GlProgram::Location(const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name.c_str());
    locations_.emplace(name, loc);
    return loc;
}

} // namespace sdl_gl
