// GlRenderBackend: ties the scene, UI, blit and compute parts to the engine's render calls.
#include "sdl_gl/GlRenderBackend.h"

#include "BlitRenderer.h"
#include "ComputeRunner.h"
#include "GlTargets.h"
#include "PassTimes.h"
#include "PrimitiveMeshes.h"
#include "SceneRenderer.h"
#include "TextCache.h"
#include "UiRenderer.h"

#include "ShaderSources.h"

#include "engine/Log.h"
#include "engine/QualitySettings.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "sdl_gl/FontMetrics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace sdl_gl {
namespace {

// GPU textures of engine textures unused this many frames are freed.
constexpr int kTargetIdleFrames = 300;
// Rendered texts unused this many frames are freed (changing numbers make a new one each frame).
constexpr int kTextIdleFrames = 90;

// The window's picture of the current world.
bool IsScreen(const engine::RenderTexture& t) {
    engine::World* w = engine::World::Current();
    engine::RenderSystem* rs = w ? w->FindSystem<engine::RenderSystem>() : nullptr;
    return rs && &rs->screen() == &t;
}

} // namespace

struct GlRenderBackend::Impl {
    GlInfo info;
    std::unique_ptr<PrimitiveMeshes> meshes;
    GlTargets targets;
    std::unique_ptr<SceneRenderer> scene;
    TextCache text;
    std::unique_ptr<UiRenderer> ui;
    BlitRenderer blit;
    std::unique_ptr<ComputeRunner> compute;
    float renderScale = 1;
    bool keepPicture = true;
    int drawableWidth = 0;
    int drawableHeight = 0;
    uint64_t screenId = 0;    // the screen texture of the last frame
    bool screenDrawn = false; // something drew into the screen this frame
    int meshDraws = 0;
    int meshCalls = 0;
    int culled = 0;
    int particles = 0;
    GlRenderBackend::Stats lastFrame;
    // The last pass: the 3D picture into the window (or the kept picture) with its edges smoothed.
    GlProgram present;
    GLint presentTexel = -1, presentUv = -1;
    // The plain copy (blowing the picture up): a program of its own, since a software renderer runs
    // both sides of a branch and the smoothing's fetches would cost every pixel.
    GlProgram copy;
    GLint copyUv = -1;
    GLuint presentVao = 0;
    // The kept picture (screenshots and tests): what the window shows, UI included.
    GLuint keptTexture = 0, keptFbo = 0;
    int keptWidth = 0, keptHeight = 0;
    // The smoothed 3D picture at its own (lower) size, when it is drawn smaller than the window:
    // smoothing the small picture costs a fraction of smoothing the blown-up one.
    GLuint smoothTexture = 0, smoothFbo = 0;
    int smoothWidth = 0, smoothHeight = 0;

    ~Impl() {
        if (presentVao) glDeleteVertexArrays(1, &presentVao);
        if (keptFbo) glDeleteFramebuffers(1, &keptFbo);
        if (keptTexture) glDeleteTextures(1, &keptTexture);
        if (smoothFbo) glDeleteFramebuffers(1, &smoothFbo);
        if (smoothTexture) glDeleteTextures(1, &smoothTexture);
    }

    // A colour texture and its framebuffer at this size, remade when the size changes.
    static void Sized(GLuint& texture, GLuint& fbo, int& width, int& height, int w, int h) {
        if (texture && (width != w || height != h)) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &texture);
            fbo = texture = 0;
        }
        if (texture) return;
        width = w;
        height = h;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }

    // Draws `texture` (w x h) over the bound framebuffer's viewport, smoothing its edges when asked.
    void DrawPresent(GLuint texture, int w, int h, bool smooth) {
        if (smooth) {
            present.Use();
            glUniform4f(presentUv, 0, 0, 1, 1);
            glUniform2f(presentTexel, 1.0f / static_cast<float>(std::max(w, 1)),
                        1.0f / static_cast<float>(std::max(h, 1)));
        } else {
            copy.Use();
            glUniform4f(copyUv, 0, 0, 1, 1);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(presentVao);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4); // the fan of the full-picture program
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The kept picture's framebuffer at this size.
    GLuint Kept(int w, int h) {
        Sized(keptTexture, keptFbo, keptWidth, keptHeight, w, h);
        return keptFbo;
    }

    bool Read(GlTargets::Target& t, Pixels* out, bool opaque) {
        out->width = t.width;
        out->height = t.height;
        out->rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> rows(out->rgba.size());
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const size_t stride = static_cast<size_t>(t.width) * 4;
        // GL rows run from the bottom; pictures from the top.
        for (int y = 0; y < t.height; ++y)
            std::copy_n(rows.data() + static_cast<size_t>(y) * stride, stride,
                        out->rgba.data() + static_cast<size_t>(t.height - 1 - y) * stride);
        if (opaque)
            for (size_t i = 3; i < out->rgba.size(); i += 4)
                out->rgba[i] = 255;
        return true;
    }
};

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() = default;

const GlInfo& GlRenderBackend::info() const {
    return impl_->info;
}

bool GlRenderBackend::Init(std::string* error) {
    Impl& m = *impl_;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m.info.version = version ? version : "";
    m.info.renderer = renderer ? renderer : "";
    glGetIntegerv(GL_MAJOR_VERSION, &m.info.major);
    glGetIntegerv(GL_MINOR_VERSION, &m.info.minor);
    if (m.info.major * 10 + m.info.minor < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the driver has " + m.info.version;
        return false;
    }
    m.info.compute = (m.info.major * 10 + m.info.minor >= 43) && glDispatchCompute != nullptr;
    m.meshes = std::make_unique<PrimitiveMeshes>();
    m.scene = std::make_unique<SceneRenderer>(*m.meshes);
    if (!m.scene->Init(error)) return false;
    std::string fontError;
    if (!m.text.Init(UiFontPath(), &fontError))
        engine::Log::Warning("UI text is not drawn: " + fontError + " (install fonts-dejavu-core)");
    else if (!m.text.InitIcons(UiIconFontPath(), &fontError))
        engine::Log::Warning("UI icons are not drawn: " + fontError +
                             " (install fonts-materialdesignicons-webfont)");
    m.ui = std::make_unique<UiRenderer>(m.text);
    if (!m.ui->Init(error)) return false;
    if (!m.blit.Init(error)) return false;
    if (!m.present.Build(glsl::kFullscreenVertex, glsl::kPresentFragment, error)) return false;
    m.presentTexel = m.present.Location("uTexel");
    m.presentUv = m.present.Location("uUvRect");
    m.present.Use();
    glUniform1i(m.present.Location("_MainTex"), 0);
    if (!m.copy.Build(glsl::kFullscreenVertex, glsl::kCopyFragment, error)) return false;
    m.copyUv = m.copy.Location("uUvRect");
    m.copy.Use();
    glUniform1i(m.copy.Location("_MainTex"), 0);
    glGenVertexArrays(1, &m.presentVao);
    if (softwareRenderer()) m.scene->SetShadowScale(0.5f);
    m.compute = std::make_unique<ComputeRunner>(m.targets, m.blit);
    m.compute->Init(m.info.compute, m.info.version);
    return true;
}

void GlRenderBackend::SetComputeAllowed(bool allowed) {
    impl_->compute->SetAllowed(allowed);
}

void GlRenderBackend::SetRenderScale(float scale) {
    impl_->renderScale = std::clamp(scale, 0.25f, 1.0f);
}

float GlRenderBackend::renderScale() const {
    return impl_->renderScale;
}

bool GlRenderBackend::softwareRenderer() const {
    const std::string& r = impl_->info.renderer;
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("swrast") != std::string::npos;
}

void GlRenderBackend::SetDrawableSize(int width, int height) {
    impl_->drawableWidth = width;
    impl_->drawableHeight = height;
}

void GlRenderBackend::DrawScene(engine::World& world, const engine::Camera& camera,
                                engine::RenderTexture& target) {
    Impl& m = *impl_;
    PassTimes::Get().Mark(m.meshDraws == 0 && m.meshCalls == 0 ? "game" : "engine");
    GlTargets::Target& t = m.targets.Get(target, true);
    const bool screen = IsScreen(target);
    if (screen) m.screenDrawn = true;
    {
        // A part-window camera drawing into a picture for its effects: they work on its part only.
        const engine::Rect r = camera.rect;
        const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
        t.partial = !whole && !screen && camera.targetTexture.get() != &target;
        const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
        t.region[0] = x0;
        t.region[1] = y0;
        t.region[2] = std::clamp(r.x + r.width, 0.0f, 1.0f) - x0;
        t.region[3] = std::clamp(r.y + r.height, 0.0f, 1.0f) - y0;
    }
    // A camera's own render texture keeps the size it was made with; the window's picture (and the
    // effects' copies of it) may be drawn smaller and blown up.
    if (m.renderScale < 0.999f && camera.targetTexture.get() != &target) {
        GlTargets::Target low = m.targets.LowView(t, m.renderScale);
        const engine::Rect r = camera.rect;
        const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
        const bool keeps = !whole || camera.clearFlags == engine::CameraClearFlags::Depth ||
                           camera.clearFlags == engine::CameraClearFlags::Nothing;
        if (keeps && t.low.older) {
            // This camera leaves some of what is there: bring the companion up to date first.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, low.fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, low.width, low.height, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        }
        m.scene->Draw(world, camera, low, world.clock().unscaledTime);
        t.low.newer = true;
        t.low.older = false;
    } else {
        m.targets.Resolve(t);
        m.scene->Draw(world, camera, t, world.clock().unscaledTime);
        t.low.older = true;
    }
    t.drawnView = true;
    m.meshDraws += m.scene->lastDrawCount();
    m.meshCalls += m.scene->lastCallCount();
    m.culled += m.scene->lastCulledCount();
    m.particles += m.scene->lastParticleCount();
}

void GlRenderBackend::Blit(const engine::RenderTexture& source, engine::RenderTexture& destination,
                           const engine::Material* material) {
    Impl& m = *impl_;
    if (&source == &destination) return;
    PassTimes::Get().Mark("engine");
    GlTargets::Target* src = m.targets.Find(source);
    if (src) m.targets.Resolve(*src);
    GlTargets::Target& dst = m.targets.Get(destination);
    if (IsScreen(destination)) m.screenDrawn = true;
    // A part-window camera's picture goes on to the same part of the destination only.
    const bool partial = src && src->partial;
    float region[4] = {0, 0, 1, 1};
    if (partial) std::copy_n(src->region, 4, region);
    m.blit.Blit(src ? src->texture : 0, source.filterMode == engine::FilterMode::Point, dst, material,
                partial ? region : nullptr);
    dst.partial = partial && !IsScreen(destination);
    dst.drawnView = false;
    std::copy_n(region, 4, dst.region);
    if (partial) {
        // Only part was replaced: the companion picture (if any) no longer matches the texture.
        dst.low.newer = false;
        dst.low.older = true;
        return;
    }
    dst.low.newer = false; // the whole picture was replaced
    dst.low.older = true;
    PassTimes::Get().Mark("blit");
}

void GlRenderBackend::Dispatch(engine::ComputeShader& program,
                               const engine::ComputeDispatchRecord& dispatch) {
    // Programs read and write whole textures: every companion picture goes into its texture first.
    impl_->targets.ResolveAll();
    impl_->compute->Dispatch(program, dispatch);
}

void GlRenderBackend::Present(const engine::RenderTexture& screen) {
    Impl& m = *impl_;
    PassTimes::Get().Mark("engine");
    GlTargets::Target& t = m.targets.Get(screen);
    m.screenId = screen.id();
    const int dw = m.drawableWidth > 0 ? m.drawableWidth : t.width;
    const int dh = m.drawableHeight > 0 ? m.drawableHeight : t.height;
    engine::World* w = engine::World::Current();
    glDisable(GL_SCISSOR_TEST);
    // Smoothed edges on every level but the lowest.
    const bool smooth = engine::QualitySettings::GetQualityLevel() > 0 && t.drawnView;
    // The 3D picture goes through one pass into its last place (the window, or the kept picture),
    // blown up and smoothed on the way; the UI is drawn over it there.
    const bool low = t.low.newer;
    GLuint picture = low ? t.low.texture : t.texture;
    const int pw = low ? t.low.width : t.width, ph = low ? t.low.height : t.height;
    bool smoothHere = smooth;
    if (m.screenDrawn && smooth && low) {
        // A small picture is smoothed at its own size, then only blown up.
        Impl::Sized(m.smoothTexture, m.smoothFbo, m.smoothWidth, m.smoothHeight, pw, ph);
        glBindFramebuffer(GL_FRAMEBUFFER, m.smoothFbo);
        glViewport(0, 0, pw, ph);
        m.DrawPresent(picture, pw, ph, true);
        picture = m.smoothTexture;
        smoothHere = false;
        PassTimes::Get().Mark("present.fxaa");
    }
    const GLuint into = m.keepPicture ? m.Kept(t.width, t.height) : 0;
    const int iw = m.keepPicture ? t.width : dw, ih = m.keepPicture ? t.height : dh;
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, iw, ih);
    if (!m.screenDrawn) {
        // No camera drew this frame: start from black rather than last frame's picture.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        m.DrawPresent(picture, pw, ph, smoothHere);
    }
    PassTimes::Get().Mark("present");
    if (w) m.ui->Draw(*w, t.width, t.height);
    PassTimes::Get().Mark("ui");
    if (m.keepPicture) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, into);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, iw, ih, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                          (dw == iw && dh == ih) ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PassTimes::Get().Mark("kept");

    m.text.EndFrame(kTextIdleFrames);
    m.targets.Collect(kTargetIdleFrames);
    m.scene->BeginFrame();
    t.drawnView = false;
    m.screenDrawn = false;
    m.lastFrame.meshDraws = m.meshDraws;
    m.lastFrame.meshCalls = m.meshCalls;
    m.meshCalls = 0;
    m.lastFrame.culled = m.culled;
    m.lastFrame.uiQuads = m.ui->lastQuadCount();
    m.meshDraws = 0;
    m.culled = 0;
    m.lastFrame.particles = m.particles;
    m.particles = 0;
}

void GlRenderBackend::SetKeepPicture(bool keep) {
    impl_->keepPicture = keep;
}

bool GlRenderBackend::ReadScreen(Pixels* out) {
    Impl& m = *impl_;
    if (!m.keepPicture || !m.keptFbo) return false;
    GlTargets::Target kept;
    kept.fbo = m.keptFbo;
    kept.width = m.keptWidth;
    kept.height = m.keptHeight;
    return m.Read(kept, out, true);
}

bool GlRenderBackend::ReadTexture(const engine::RenderTexture& texture, Pixels* out) {
    GlTargets::Target* t = impl_->targets.Find(texture);
    if (t) impl_->targets.Resolve(*t);
    return t && impl_->Read(*t, out, false);
}

GlRenderBackend::Stats GlRenderBackend::stats() const {
    Stats s = impl_->lastFrame;
    s.gpuDispatches = impl_->compute->gpuDispatchCount();
    s.passThroughs = impl_->compute->passThroughCount();
    s.textPictures = impl_->text.size();
    s.targets = impl_->targets.count();
    return s;
}

} // namespace sdl_gl
