// ComputeShader: a compute program loaded by path, its kernels found by name, its parameters and
// texture bindings, and dispatches by thread-group counts (recorded per frame for tests).
//
//   auto program = ComputeShader::Load("ConvolutionKernels/GaussianBlur");
//   int pass = program->FindKernel("FirstPass");
//   program->SetInt("radius", 5);
//   program->SetTexture(pass, "read", &source);
//   program->SetTexture(pass, "write", &target);
//   program->Dispatch(pass, source.width() / 32 + 1, source.height() / 32 + 1, 1);
//
// Programs are content: they are registered by path in the asset registry (Assets), like templates.
// A drawing backend that runs programs on the graphics processor derives from both RenderBackend and
// ComputeBackend; without one (headless, tests) a dispatch runs the kernel's CPU implementation on
// the textures' pixel buffers, if it has one, and otherwise only records the dispatch.
#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class ComputeShader;
class RenderTexture;

// What one dispatch asked for.
struct ComputeDispatchRecord {
    static constexpr int kMaxTextures = 4;
    struct TextureSlot {
        int nameId = -1;      // ComputeShader::PropertyToID of the slot's name
        uint64_t texture = 0; // RenderTexture::id()
    };

    uint64_t program = 0; // ComputeShader::id()
    int kernel = -1;
    int threadGroupsX = 0;
    int threadGroupsY = 0;
    int threadGroupsZ = 0;
    // The first kMaxTextures textures bound to the kernel, in binding order.
    std::array<TextureSlot, kMaxTextures> textures{};
    int textureCount = 0;

    // The id of the texture bound under that name, or 0.
    uint64_t TextureId(std::string_view name) const;
};

// Dispatches of one frame (the frame count of the world that was current).
struct ComputeStats {
    int64_t frame = -1;
    int dispatchCount = 0;
    std::vector<ComputeDispatchRecord> dispatches;
};

// Runs dispatches. This base class is the CPU path used headless and in tests.
class ComputeBackend {
public:
    virtual ~ComputeBackend() = default;
    // Runs one dispatch while the kernel's textures are bound. The base runs the kernel's CPU
    // implementation when it has one (ComputeShader::RunOnCpu); otherwise nothing happens.
    virtual void Dispatch(ComputeShader& program, const ComputeDispatchRecord& dispatch);

    // The current world's drawing backend when it also runs compute programs, else the CPU path.
    static ComputeBackend& Active();
};

class ComputeShader {
public:
    using Parameter = std::variant<int, float, bool, Vector4>;
    // A kernel's stand-in on the CPU: reads and writes the pixel buffers of the bound textures.
    using CpuKernel = std::function<void(ComputeShader& program, const ComputeDispatchRecord& dispatch)>;

    explicit ComputeShader(std::string name);
    ComputeShader(const ComputeShader&) = delete;
    ComputeShader& operator=(const ComputeShader&) = delete;

    // The program's path, for messages.
    std::string name;
    // The program text, for backends that compile it (the desktop backend: a GLSL compute shader).
    std::string source;

    // A process-unique number, for records of who dispatched what.
    uint64_t id() const { return id_; }

    // --- declaring (content) ---
    // Adds a kernel and returns its index; a second kernel of the same name replaces the first's CPU
    // implementation and keeps its index.
    int AddKernel(std::string kernelName, CpuKernel cpu = {});
    // A CPU kernel that copies the texture bound as `from` into the one bound as `to` (nearest pixel
    // when sizes differ; a destination without a pixel buffer gets one when the source has one):
    // the headless stand-in of a program whose result should show the picture unchanged.
    static CpuKernel PassThrough(std::string from = "read", std::string to = "write");

    // --- kernels ---
    // The kernel's index, or -1 (with an error line) when the program has none of that name.
    int FindKernel(std::string_view kernelName) const;
    bool HasKernel(std::string_view kernelName) const;
    int KernelCount() const { return static_cast<int>(kernels_.size()); }
    // Empty for an index out of range.
    const std::string& KernelName(int kernel) const;

    // --- parameters: shared by every kernel, kept until changed ---
    // Names are interned once; the id overloads and repeated names allocate nothing.
    static int PropertyToID(std::string_view propertyName);
    void SetInt(std::string_view propertyName, int value) { Set(PropertyToID(propertyName), value); }
    void SetFloat(std::string_view propertyName, float value) { Set(PropertyToID(propertyName), value); }
    void SetBool(std::string_view propertyName, bool value) { Set(PropertyToID(propertyName), value); }
    void SetVector(std::string_view propertyName, const Vector4& value) {
        Set(PropertyToID(propertyName), value);
    }
    void Set(int nameId, const Parameter& value);
    // Getters of a parameter never set, or set as another type, return zeros / false.
    int GetInt(std::string_view propertyName) const;
    float GetFloat(std::string_view propertyName) const;
    bool GetBool(std::string_view propertyName) const;
    Vector4 GetVector(std::string_view propertyName) const;
    bool HasParameter(std::string_view propertyName) const;
    const Parameter* FindParameter(int nameId) const;

    // --- textures: bound per kernel ---
    // The caller owns the texture. A binding lasts for the kernel's next dispatch only, so a kernel
    // never reads a texture that has gone since; bind before every dispatch. A texture that is not
    // created is created. nullptr removes the binding.
    void SetTexture(int kernel, std::string_view propertyName, RenderTexture* texture);
    // nullptr when nothing is bound there (also for a bad kernel index).
    RenderTexture* GetTexture(int kernel, std::string_view propertyName) const;

    // --- running ---
    // Runs the kernel over threadGroupsX x threadGroupsY x threadGroupsZ thread groups, then drops the
    // kernel's texture bindings. A bad kernel index or a group count below 1 runs nothing (error line).
    // Every dispatch that runs is recorded in this frame's stats.
    void Dispatch(int kernel, int threadGroupsX, int threadGroupsY, int threadGroupsZ);
    // The kernel's CPU implementation for that dispatch, if it has one (the CPU backend's work).
    void RunOnCpu(const ComputeDispatchRecord& dispatch);

    // --- the registry (Assets, by path) ---
    // Makes an empty program named `path` and registers it there (replacing any before it).
    static std::shared_ptr<ComputeShader> Register(const std::string& path);
    // The program registered at that path, or nullptr with an error line.
    static std::shared_ptr<ComputeShader> Load(const std::string& path);

    // --- stats ---
    static const ComputeStats& stats();
    static int64_t totalDispatchCount();

private:
    struct Binding {
        int nameId;
        RenderTexture* texture;
    };
    struct Kernel {
        std::string name;
        CpuKernel cpu;
        std::vector<Binding> textures;
    };

    uint64_t id_;
    std::vector<Kernel> kernels_;
    std::vector<std::pair<int, Parameter>> parameters_;
};

} // namespace engine
