// Shaders by name: a registry the content fills at start-up, looked up with Shader::Find.
#pragma once

#include "engine/render/MaterialProperty.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Material;
class RenderTexture;

class Shader {
public:
    // What the shader does to a whole picture, on the CPU pixel buffers. The null backend runs it in
    // Graphics::Blit so screen effects can be checked on small pictures; drawing backends use their own.
    using CpuImplementation =
        std::function<void(const RenderTexture& src, RenderTexture& dst, const Material&)>;

    explicit Shader(std::string name, CpuImplementation cpu = {});

    std::string name;
    CpuImplementation cpuImplementation;
    // Properties every new material of this shader starts with (what the shader declares).
    std::map<std::string, MaterialProperty> defaults;

    // The registered shader of that name, or nullptr.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Registers (or replaces) a shader under its name. The registry is content, like Assets: it is
    // not part of the process-state reset.
    static std::shared_ptr<Shader> Register(std::string name, CpuImplementation cpu = {});
    static void Register(std::shared_ptr<Shader> shader);
    static void Unregister(const std::string& name);
};

} // namespace engine
