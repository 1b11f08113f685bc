// Render textures, their CPU pixel buffers and the temporary pool.
#include "engine/render/RenderTexture.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace engine {
namespace {

// Gives a texture its size, format and optional CPU pixel buffer, and recycles temporary textures
// through one process-wide pool. A texture starts uncreated; Create marks it live and, when pixels
// were asked for, fills them with the clear colour, while Release drops both. GetTemporary hands
// out a raw pointer to a texture the pool still owns, and ReleaseTemporary just marks its entry
// free for the next request of the same kind. ReleaseUnusedTemporaries advances the pool's tick
// and erases free entries that have been idle too long.
std::atomic<uint64_t> nextTextureId{1};

struct PoolEntry {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    uint64_t lastUsed = 0;
};

struct Pool {
    std::vector<PoolEntry> entries;
    // Counts calls of ReleaseUnusedTemporaries, so idle time is measured in those calls, not in
    // seconds.
    uint64_t tick = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

[[maybe_unused]] const bool kRenderTextureRegistered = RegisterProcessStateReset([] {
    // This destroys textures still in use too, so a pointer from GetTemporary must not be kept
    // across a reset.
    ThePool().entries.clear();
    ThePool().tick = 0;
});

// cpuPixels is left out of the match, so a pooled texture without pixels can serve a request for
// them; GetTemporary adds the buffer afterwards.
bool SameKind(const RenderTexture& t, const RenderTextureDescriptor& d) {
    return t.width() == d.width && t.height() == d.height && t.format == d.colorFormat &&
           t.depth == d.depthBufferBits && t.enableRandomWrite == d.enableRandomWrite;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depth_, RenderTextureFormat format_)
    : format(format_), depth(depth_), width_(width), height_(height), id_(nextTextureId++) {}

RenderTexture::RenderTexture(const RenderTextureDescriptor& d)
    : RenderTexture(d.width, d.height, d.depthBufferBits, d.colorFormat) {
    enableRandomWrite = d.enableRandomWrite;
    wantsPixels_ = d.cpuPixels;
}

bool RenderTexture::SetSize(int width, int height) {
    if (created_) {
        Log::Error("RenderTexture '" + name + "': setting the size of a created texture is not supported");
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

RenderTextureDescriptor RenderTexture::descriptor() const {
    RenderTextureDescriptor d;
    d.width = width_;
    d.height = height_;
    d.colorFormat = format;
    d.depthBufferBits = depth;
    d.enableRandomWrite = enableRandomWrite;
    d.cpuPixels = wantsPixels_;
    return d;
}

bool RenderTexture::Create() {
    if (created_) return true;
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("RenderTexture '" + name + "': cannot create a texture of " + std::to_string(width_) +
                   "x" + std::to_string(height_));
        return false;
    }
    created_ = true;
    if (wantsPixels_)
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
    return true;
}

void RenderTexture::Release() {
    // wantsPixels_ stays set, so a later Create brings back a buffer of clear pixels.
    created_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void RenderTexture::AllocatePixels() {
    wantsPixels_ = true;
    if (!created_)
        Create();
    else if (pixels_.empty())
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows lie one after another: at width 4, pixel (3, 2) is at 2 * 4 + 3 = 11. A read outside
    // the texture takes the nearest edge pixel, while SetPixel drops such a write.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color& c) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void RenderTexture::Fill(const Color& c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    RenderTextureDescriptor d;
    d.width = width;
    d.height = height;
    d.depthBufferBits = depth;
    d.colorFormat = format;
    return GetTemporary(d);
}

RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& desc) {
    RenderTextureDescriptor d = desc;
    if (d.width <= 0 || d.height <= 0) {
        Log::Error("RenderTexture.GetTemporary: invalid size " + std::to_string(d.width) + "x" +
                   std::to_string(d.height) + ", using at least 1x1");
        d.width = std::max(d.width, 1);
        d.height = std::max(d.height, 1);
    }
    Pool& pool = ThePool();
    for (auto& e : pool.entries) {
        if (e.inUse || !SameKind(*e.texture, d)) continue;
        e.inUse = true;
        e.lastUsed = pool.tick;
        // A reused texture keeps the pixels of its last user; a newly allocated buffer starts
        // clear. Callers must draw or fill before they read.
        if (d.cpuPixels && !e.texture->HasPixels()) e.texture->AllocatePixels();
        e.texture->Create();
        return e.texture.get();
    }
    auto owned = std::make_unique<RenderTexture>(d);
    owned->name = "TempBuffer " + std::to_string(owned->id());
    owned->temporary_ = true;
    owned->Create();
    // Taken before the move below empties owned.
    RenderTexture* raw = owned.get();
    pool.entries.push_back({std::move(owned), true, pool.tick});
    return raw;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    if (!texture->temporary_) {
        Log::Warning("RenderTexture.ReleaseTemporary: '" + texture->name + "' is not a temporary texture");
        return;
    }
    Pool& pool = ThePool();
    for (auto& e : pool.entries) {
        if (e.texture.get() == texture) {
            e.inUse = false;
            e.lastUsed = pool.tick;
            return;
        }
    }
}

void RenderTexture::ReleaseUnusedTemporaries(int maxIdle) {
    Pool& pool = ThePool();
    ++pool.tick;
    auto& v = pool.entries;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const PoolEntry& e) {
                               // With maxIdle 60, an entry last used at tick 10 survives tick 70,
                               // since 60 is not more than 60, and goes at 71. One in use stays
                               // however old it is.
                               return !e.inUse &&
                                      pool.tick - e.lastUsed > static_cast<uint64_t>(std::max(maxIdle, 0));
                           }),
            v.end());
}

int RenderTexture::TemporaryCount() {
    return static_cast<int>(ThePool().entries.size());
}

} // namespace engine
