// GlTargets: making, resizing and collecting the GL side of render textures.
#include "GlTargets.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {

// Keeps one set of GL objects per engine render texture, keyed by the texture's id, and builds
// them only when asked. Get makes or remakes the full-size texture and framebuffer, LowView hands
// out a scaled companion, and Resolve stretches that companion back into the full texture before
// it is read. Get and FindById stamp an entry with the current tick, and Collect advances the tick
// and drops entries left idle too long. The calls here, the destructor included, need the GL
// context to be current.
GlTargets::~GlTargets() {
    for (auto& [id, t] : targets_)
        Free(t);
}

// Formats without a case of their own fall back to 8-bit RGBA, which Get may still widen.
GLenum GlTargets::InternalFormat(engine::RenderTextureFormat format) {
    switch (format) {
    case engine::RenderTextureFormat::ARGBHalf:
        return GL_RGBA16F;
    case engine::RenderTextureFormat::ARGBFloat:
        return GL_RGBA32F;
    case engine::RenderTextureFormat::RFloat:
        return GL_R32F;
    default:
        return GL_RGBA8;
    }
}

// Clamps first, so a region reaching past the edge ends at the edge. Halves round away from zero:
// 0.5 of 5 pixels is 2.5 and gives 3.
int GlTargets::FractionToPixels(float f, int size) {
    return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * static_cast<float>(size)));
}

void GlTargets::RegionPixels(const Target& t, int out[4]) {
    if (!t.partial) {
        out[0] = out[1] = 0;
        out[2] = t.width;
        out[3] = t.height;
        return;
    }
    // The far edges are rounded from position plus size, not from the size alone, so neighbouring
    // regions meet without a gap or overlap. At width 5, a left half covers 0 to 3 and a right
    // half 3 to 5; rounding each width by itself would give 3 + 3.
    out[0] = FractionToPixels(t.region[0], t.width);
    out[1] = FractionToPixels(t.region[1], t.height);
    out[2] = FractionToPixels(t.region[0] + t.region[2], t.width);
    out[3] = FractionToPixels(t.region[1] + t.region[3], t.height);
}

void GlTargets::Free(Target& t) {
    if (t.low.fbo) glDeleteFramebuffers(1, &t.low.fbo);
    if (t.low.depth) glDeleteRenderbuffers(1, &t.low.depth);
    if (t.low.texture) glDeleteTextures(1, &t.low.texture);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture) glDeleteTextures(1, &t.texture);
    // Zeroing the names makes a second Free harmless and lets Get see that the texture must be
    // built again.
    t = Target{};
}

GlTargets::Target* GlTargets::FindById(uint64_t textureId) {
    auto it = targets_.find(textureId);
    if (it == targets_.end()) return nullptr;
    // Looking an entry up counts as use, so a texture that is only read stays alive too.
    it->second.lastUsed = tick_;
    return &it->second;
}

GlTargets::Target& GlTargets::Get(const engine::RenderTexture& rt, bool withDepth) {
    Target& t = targets_[rt.id()];
    t.lastUsed = tick_;
    // A side of zero or less becomes 1, so the texture can still be allocated and attached.
    const int w = rt.width() > 0 ? rt.width() : 1, h = rt.height() > 0 ? rt.height() : 1;
    GLenum format = InternalFormat(rt.format);
    // Compute programs write through rgba16f images; signed gradients fit there too.
    if (rt.enableRandomWrite && format == GL_RGBA8) format = GL_RGBA16F;
    // A change of size or format drops the depth buffer and the companion as well, since both were
    // made to match the old texture.
    if (t.texture && (t.width != w || t.height != h || t.internalFormat != format)) Free(t);
    if (!t.texture) {
        t.width = w;
        t.height = h;
        t.internalFormat = format;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Plain glTexImage2D: texture storage needs GL 4.2 and the backend runs on 3.3.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0,
                     format == GL_R32F ? GL_RED : GL_RGBA, format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        // Passing no pixels to glTexImage2D leaves the contents undefined, so the clear gives the
        // first reader transparent black.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Depth can be added to an existing texture on a later call, and then stays until Free. Its
    // size fits because a resize has already freed the old one.
    if (withDepth && !t.depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
}

GlTargets::Target GlTargets::LowView(Target& t, float scale) {
    // Rounded, and at least 1 pixel: 1921 at scale 0.5 gives 961.
    const int w = std::max(1, static_cast<int>(std::lround(t.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(t.height * scale)));
    Target::Low& low = t.low;
    if (low.texture && (low.width != w || low.height != h)) {
        // The three objects are made together below, so a texture name implies the other two
        // exist.
        glDeleteFramebuffers(1, &low.fbo);
        glDeleteRenderbuffers(1, &low.depth);
        glDeleteTextures(1, &low.texture);
        low = Target::Low{};
    }
    if (!low.texture) {
        low.width = w;
        low.height = h;
        glGenTextures(1, &low.texture);
        glBindTexture(GL_TEXTURE_2D, low.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(t.internalFormat), w, h, 0,
                     t.internalFormat == GL_R32F ? GL_RED : GL_RGBA,
                     t.internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &low.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, low.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &low.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, low.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, low.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, low.depth);
        // Nothing has been copied into the new companion yet, so it starts out of date.
        low.older = true;
    }
    // The view only borrows the companion's names, which still belong to t.low. Passing it to Free
    // would delete them under their owner.
    Target view;
    view.texture = low.texture;
    view.depth = low.depth;
    view.fbo = low.fbo;
    view.width = w;
    view.height = h;
    view.internalFormat = t.internalFormat;
    return view;
}

void GlTargets::Resolve(Target& t) {
    if (!t.low.newer) return;
    t.low.newer = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.low.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    // Blits obey the scissor box, so a leftover one would cut the picture. The test stays off
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, t.low.width, t.low.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTargets::ResolveAll() {
    for (auto& [id, t] : targets_)
        Resolve(t);
}

void GlTargets::Collect(int maxIdle) {
    ++tick_;
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With maxIdle 2, an entry last used at tick 10 survives ticks 11 and 12 and is freed at
        // 13.
        if (tick_ - it->second.lastUsed > maxIdle) {
            Free(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace sdl_gl
