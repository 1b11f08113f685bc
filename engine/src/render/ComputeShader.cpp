// Compute programs: kernels, parameters, bindings, the CPU path and the per-frame dispatch records.
#include "engine/render/ComputeShader.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

namespace engine {
namespace {

// Holds named compute kernels with their parameters and texture bindings, and runs them through
// the active backend. Dispatch checks its arguments, copies the kernel's texture ids into a
// record, hands that to the backend and then drops the bindings, so textures must be bound again
// before each dispatch while parameters stay. The base backend comes back through RunOnCpu to the
// kernel's CPU function. Property names become integer ids shared by all programs. Completed
// dispatches are counted per frame and in total, in state that a process reset clears.
std::atomic<uint64_t> nextId{1};

struct StatsState {
    ComputeStats frame;
    int64_t total = 0;
};

StatsState& ComputeStatsGlobals() {
    static StatsState s;
    return s;
}

[[maybe_unused]] const bool kComputeShaderRegistered = RegisterProcessStateReset([] {
    // The same -1 that CurrentStats uses when there is no world, so a world's frame 0 still counts
    // as a new frame.
    ComputeStatsGlobals().frame.frame = -1;
    ComputeStatsGlobals().frame.dispatchCount = 0;
    ComputeStatsGlobals().frame.dispatches.clear();
    ComputeStatsGlobals().total = 0;
});

// Interned property names. Ids are stable for the process, like the names programs declare, so the
// table is not part of the process-state reset.
std::map<std::string, int, std::less<>>& Names() {
    // std::less<> lets a string_view be looked up without building a string first.
    static std::map<std::string, int, std::less<>> names;
    return names;
}

// Rolls over on demand: the first call in a new frame empties the record, so three dispatches in
// frame 7 read as none in frame 8. Without a world everything gathers under frame -1.
ComputeStats& CurrentStats() {
    ComputeStats& s = ComputeStatsGlobals().frame;
    World* w = World::Current();
    int64_t now = w ? w->clock().frameCount : -1;
    if (s.frame != now) {
        s.frame = now;
        s.dispatchCount = 0;
        s.dispatches.clear(); // keeps its capacity: a steady frame allocates nothing here
    }
    return s;
}

ComputeBackend& CpuBackend() {
    static ComputeBackend backend;
    return backend;
}

// Gives KernelName something to return by reference that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

// Searches the name table without adding to it, so asking for an unknown name leaves no entry. 0
// means the name is unknown or was not bound in this dispatch.
uint64_t ComputeDispatchRecord::TextureId(std::string_view name) const {
    auto& names = Names();
    auto it = names.find(name);
    if (it == names.end()) return 0;
    for (int i = 0; i < textureCount; ++i)
        if (textures[static_cast<size_t>(i)].nameId == it->second)
            return textures[static_cast<size_t>(i)].texture;
    return 0;
}

void ComputeBackend::Dispatch(ComputeShader& program, const ComputeDispatchRecord& dispatch) {
    program.RunOnCpu(dispatch);
}

// Asked at each dispatch, so a change of render backend takes effect at the next one. A render
// backend that is not also a ComputeBackend leaves the work to the CPU.
ComputeBackend& ComputeBackend::Active() {
    if (auto* b = dynamic_cast<ComputeBackend*>(&RenderSystem::ActiveBackend())) return *b;
    return CpuBackend();
}

ComputeShader::ComputeShader(std::string n) : name(std::move(n)), id_(nextId++) {}

// Adding a name again swaps its CPU function but keeps its index and bindings, so indices callers
// already hold stay valid.
int ComputeShader::AddKernel(std::string kernelName, CpuKernel cpu) {
    for (size_t i = 0; i < kernels_.size(); ++i) {
        if (kernels_[i].name == kernelName) {
            kernels_[i].cpu = std::move(cpu);
            return static_cast<int>(i);
        }
    }
    kernels_.push_back({std::move(kernelName), std::move(cpu), {}});
    return static_cast<int>(kernels_.size()) - 1;
}

// A kernel that copies one bound texture to another, resizing by nearest pixel. The names are
// captured by value because the function outlives this call.
ComputeShader::CpuKernel ComputeShader::PassThrough(std::string from, std::string to) {
    return
        [from = std::move(from), to = std::move(to)](ComputeShader& program, const ComputeDispatchRecord& d) {
            RenderTexture* src = program.GetTexture(d.kernel, from);
            RenderTexture* dst = program.GetTexture(d.kernel, to);
            if (!src || !dst || src == dst || !src->HasPixels()) return;
            if (!dst->HasPixels()) dst->AllocatePixels();
            const int64_t sw = src->width(), sh = src->height(), dw = dst->width(), dh = dst->height();
            for (int64_t y = 0; y < dh; ++y) {
                // Samples at pixel centres: shrinking 4 rows to 2 reads rows 1 and 3, and growing
                // 2 to 4 reads 0, 0, 1, 1. The result stays below sh, and the 64-bit products
                // leave room for large sizes.
                int sy = static_cast<int>(((2 * y + 1) * sh) / (2 * dh));
                for (int64_t x = 0; x < dw; ++x) {
                    int sx = static_cast<int>(((2 * x + 1) * sw) / (2 * dw));
                    dst->SetPixel(static_cast<int>(x), static_cast<int>(y), src->GetPixel(sx, sy));
                }
            }
        };
}

// A miss is logged and gives -1, which SetTexture and Dispatch then refuse. HasKernel asks the
// same without logging.
int ComputeShader::FindKernel(std::string_view kernelName) const {
    for (size_t i = 0; i < kernels_.size(); ++i)
        if (kernels_[i].name == kernelName) return static_cast<int>(i);
    Log::Error("ComputeShader '" + name + "': no kernel named '" + std::string(kernelName) + "'");
    return -1;
}

bool ComputeShader::HasKernel(std::string_view kernelName) const {
    return std::any_of(kernels_.begin(), kernels_.end(),
                       [&](const Kernel& k) { return k.name == kernelName; });
}

const std::string& ComputeShader::KernelName(int kernel) const {
    if (kernel < 0 || kernel >= KernelCount()) return EmptyName();
    return kernels_[static_cast<size_t>(kernel)].name;
}

int ComputeShader::PropertyToID(std::string_view propertyName) {
    auto& names = Names();
    auto it = names.find(propertyName);
    if (it != names.end()) return it->second;
    // Entries are never removed, so the table's size is always the next free id.
    int next = static_cast<int>(names.size());
    names.emplace(std::string(propertyName), next);
    return next;
}

// Replaces the whole value, its type included, so a name holds one parameter at a time.
void ComputeShader::Set(int nameId, const Parameter& value) {
    for (auto& [id, v] : parameters_) {
        if (id == nameId) {
            v = value;
            return;
        }
    }
    parameters_.emplace_back(nameId, value);
}

const ComputeShader::Parameter* ComputeShader::FindParameter(int nameId) const {
    for (auto& [id, v] : parameters_)
        if (id == nameId) return &v;
    return nullptr;
}

namespace {
// Does not convert between types: a parameter stored as an int reads as 0 through GetFloat, just
// like one never set.
template <class T>
T ParameterAs(const ComputeShader::Parameter* p) {
    if (p)
        if (auto* v = std::get_if<T>(p)) return *v;
    return T{};
}
} // namespace

int ComputeShader::GetInt(std::string_view propertyName) const {
    return ParameterAs<int>(FindParameter(PropertyToID(propertyName)));
}

float ComputeShader::GetFloat(std::string_view propertyName) const {
    return ParameterAs<float>(FindParameter(PropertyToID(propertyName)));
}

bool ComputeShader::GetBool(std::string_view propertyName) const {
    return ParameterAs<bool>(FindParameter(PropertyToID(propertyName)));
}

Vector4 ComputeShader::GetVector(std::string_view propertyName) const {
    const Parameter* p = FindParameter(PropertyToID(propertyName));
    if (p)
        if (auto* v = std::get_if<Vector4>(p)) return *v;
    return Vector4(0);
}

// True whatever type is stored, which tells a parameter set to zero from one never set.
bool ComputeShader::HasParameter(std::string_view propertyName) const {
    return FindParameter(PropertyToID(propertyName)) != nullptr;
}

// Binds for the next dispatch of this kernel only; null removes the binding. The pointer is kept
// as it is, so the texture must live until that dispatch is over.
void ComputeShader::SetTexture(int kernel, std::string_view propertyName, RenderTexture* texture) {
    if (kernel < 0 || kernel >= KernelCount()) {
        Log::Error("ComputeShader '" + name + "': SetTexture on kernel index " + std::to_string(kernel) +
                   ", which does not exist");
        return;
    }
    const int nameId = PropertyToID(propertyName);
    auto& list = kernels_[static_cast<size_t>(kernel)].textures;
    auto it = std::find_if(list.begin(), list.end(), [&](const Binding& b) { return b.nameId == nameId; });
    if (!texture) {
        if (it != list.end()) list.erase(it);
        return;
    }
    if (!texture->IsCreated()) texture->Create();
    if (it != list.end())
        it->texture = texture;
    else
        list.push_back({nameId, texture});
}

RenderTexture* ComputeShader::GetTexture(int kernel, std::string_view propertyName) const {
    if (kernel < 0 || kernel >= KernelCount()) return nullptr;
    const int nameId = PropertyToID(propertyName);
    for (const Binding& b : kernels_[static_cast<size_t>(kernel)].textures)
        if (b.nameId == nameId) return b.texture;
    return nullptr;
}

void ComputeShader::Dispatch(int kernel, int threadGroupsX, int threadGroupsY, int threadGroupsZ) {
    if (kernel < 0 || kernel >= KernelCount()) {
        Log::Error("ComputeShader '" + name + "': Dispatch of kernel index " + std::to_string(kernel) +
                   ", which does not exist");
        return;
    }
    if (threadGroupsX < 1 || threadGroupsY < 1 || threadGroupsZ < 1) {
        Log::Error("ComputeShader '" + name + "': Dispatch of '" + KernelName(kernel) + "' with " +
                   std::to_string(threadGroupsX) + "x" + std::to_string(threadGroupsY) + "x" +
                   std::to_string(threadGroupsZ) + " thread groups; every count must be at least 1");
        return;
    }
    Kernel& k = kernels_[static_cast<size_t>(kernel)];
    ComputeDispatchRecord r;
    r.program = id_;
    r.kernel = kernel;
    r.threadGroupsX = threadGroupsX;
    r.threadGroupsY = threadGroupsY;
    r.threadGroupsZ = threadGroupsZ;
    for (const Binding& b : k.textures) {
        // Bindings past the limit are left out of the record, though a CPU kernel still finds them
        // through GetTexture.
        if (r.textureCount == ComputeDispatchRecord::kMaxTextures) break;
        r.textures[static_cast<size_t>(r.textureCount++)] = {b.nameId, b.texture->id()};
    }

    // Must come before the clearing below, since CPU kernels fetch their textures from these
    // bindings while they run.
    ComputeBackend::Active().Dispatch(*this, r);
    kernels_[static_cast<size_t>(kernel)].textures.clear();

    // Reached only by dispatches that passed the checks; refused ones are not counted.
    ComputeStats& s = CurrentStats();
    ++s.dispatchCount;
    ++ComputeStatsGlobals().total;
    s.dispatches.push_back(r);
}

void ComputeShader::RunOnCpu(const ComputeDispatchRecord& dispatch) {
    if (dispatch.kernel < 0 || dispatch.kernel >= KernelCount()) return;
    // Called in place (a copy would allocate every frame); an implementation only reads bindings
    // and parameters and writes pixels, it declares no kernels.
    const CpuKernel& cpu = kernels_[static_cast<size_t>(dispatch.kernel)].cpu;
    // A kernel without a CPU function does nothing here, yet its dispatch is still recorded.
    if (cpu) cpu(*this, dispatch);
}

std::shared_ptr<ComputeShader> ComputeShader::Register(const std::string& path) {
    auto program = std::make_shared<ComputeShader>(path);
    Assets::Register<ComputeShader>(path, program);
    return program;
}

// Logs a path with no program and returns null, so callers must check.
std::shared_ptr<ComputeShader> ComputeShader::Load(const std::string& path) {
    auto program = Assets::Load<ComputeShader>(path);
    if (!program) Log::Error("ComputeShader: no compute program registered at '" + path + "'");
    return program;
}

// Refers to the shared record, which later dispatches and the next frame's first call change; copy
// it to keep a frame's figures.
const ComputeStats& ComputeShader::stats() {
    return CurrentStats();
}

int64_t ComputeShader::totalDispatchCount() {
    return ComputeStatsGlobals().total;
}

} // namespace engine
