// The shader registry.
#include "engine/render/Shader.h"

#include <utility>

namespace engine {
namespace {
// Keeps shaders in a map by name, built on first use so that static initialisers in other source
// files can register into it.
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}
} // namespace

Shader::Shader(std::string n, CpuImplementation cpu)
    : name(std::move(n)), cpuImplementation(std::move(cpu)) {}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string name, CpuImplementation cpu) {
    auto shader = std::make_shared<Shader>(std::move(name), std::move(cpu));
    Register(shader);
    return shader;
}

// A shader with the same name is replaced in the registry; code that already holds the old one
// keeps it alive through its shared pointer.
void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    Registry()[shader->name] = std::move(shader);
}

void Shader::Unregister(const std::string& name) {
    Registry().erase(name);
}

} // namespace engine
