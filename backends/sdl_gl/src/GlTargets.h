// GlTargets: the GL texture, depth buffer and framebuffer behind each engine RenderTexture.
#pragma once

#include "engine/render/RenderTexture.h"

#include <GL/glew.h>

#include <cstdint>
#include <unordered_map>

namespace sdl_gl {

class GlTargets {
public:
    struct Target {
        GLuint texture = 0;
        GLuint depth = 0; // renderbuffer, made when something draws with depth
        GLuint fbo = 0;
        int width = 0;
        int height = 0;
        GLenum internalFormat = GL_RGBA8;
        int64_t lastUsed = 0;
        // Set when the picture holds the view of a camera that covers only part of the window: its
        // rectangle as fractions of the size (x, y, width, height). Effects work on that part and
        // copy only it onward, so the rest of the window keeps what other cameras drew there.
        bool partial = false;
        float region[4] = {0, 0, 1, 1};
        // The picture is a camera's view as drawn (not an effect's output): its edges may be
        // smoothed, where an effect's hard pixels must stay as they are.
        bool drawnView = false;
        // A smaller companion the 3D scene is drawn into when the render scale is below 1; it is
        // blown up into the texture before anything reads it.
        struct Low {
            GLuint texture = 0;
            GLuint depth = 0;
            GLuint fbo = 0;
            int width = 0;
            int height = 0;
            bool newer = false; // holds a picture the texture does not have yet
            bool older = false; // the texture was written since: the companion is out of date
        } low;
    };

    GlTargets() = default;
    ~GlTargets();
    GlTargets(const GlTargets&) = delete;
    GlTargets& operator=(const GlTargets&) = delete;

    // The GL side of a texture, (re)made when its size or format changed. New textures are clear.
    Target& Get(const engine::RenderTexture& texture, bool withDepth = false);
    // The GL side if it exists, else nullptr (a texture nothing drew into yet).
    Target* Find(const engine::RenderTexture& texture) { return FindById(texture.id()); }
    Target* FindById(uint64_t textureId);
    // The texture's companion at this scale (made or resized as needed), as a target to draw into.
    Target LowView(Target& t, float scale);
    // Blows the companion's picture up into the texture if it is newer.
    void Resolve(Target& t);
    void ResolveAll();
    // Frees the GL side of textures not used for maxIdle calls of this function. Engine textures
    // say nothing when they go, so textures that are neither drawn into nor read for that long are
    // taken for gone.
    void Collect(int maxIdle);
    size_t count() const { return targets_.size(); }

    static GLenum InternalFormat(engine::RenderTextureFormat format);
    // The region in pixels of this target (x0, y0, x1, y1, ends exclusive), rounded as viewports
    // are; the whole target when it is not partial.
    static void RegionPixels(const Target& t, int out[4]);
    // Rounds a fraction of a size the way camera viewports are.
    static int FractionToPixels(float fraction, int size);

private:
    void Free(Target& t);
    std::unordered_map<uint64_t, Target> targets_;
    int64_t tick_ = 0;
};

} // namespace sdl_gl
