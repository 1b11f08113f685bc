// TextCache: SDL2_ttf rendering, upload as coverage textures, and eviction of unused pictures.
#include "TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace sdl_gl {
namespace {
// Font and IconFont clamp each request into this range before looking it up, so sizes 1 and 4
// share one opened font and 900 draws at 400. The picture keys keep the size that was asked for.
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;
} // namespace

// The GL context must still be current here, since textures are deleted. Fonts are closed before
// TTF_Quit, and a filled fontPath_ marks that Init succeeded, so the library is not shut down by a
// cache that never got it running.
TextCache::~TextCache() {
    for (auto& [k, e] : texts_)
        glDeleteTextures(1, &e.texture);
    for (auto& [k, e] : glyphs_)
        glDeleteTextures(1, &e.texture);
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    for (auto& [size, f] : iconFonts_)
        TTF_CloseFont(f);
    if (!fontPath_.empty()) TTF_Quit();
}

bool TextCache::Init(const std::string& fontPath, std::string* error) {
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Opening a trial size proves the file usable, and the font is kept as the size 16 entry.
    // fontPath_ is set only afterwards, so ready() and Font() stay off after a failure.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        if (error) *error = "cannot open font '" + fontPath + "': " + TTF_GetError();
        TTF_Quit();
        return false;
    }
    fontPath_ = fontPath;
    fonts_[16] = probe;
    return true;
}

bool TextCache::InitIcons(const std::string& fontPath, std::string* error) {
    // SDL_ttf is started by Init alone, so the text font has to be opened first.
    if (fontPath_.empty()) {
        if (error) *error = "no text font";
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        if (error) *error = "cannot open icon font '" + fontPath + "': " + TTF_GetError();
        return false;
    }
    iconPath_ = fontPath;
    iconFonts_[16] = probe;
    return true;
}

TTF_Font* TextCache::IconFont(int pixelSize) {
    if (iconPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = iconFonts_.find(pixelSize);
    if (it != iconFonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(iconPath_.c_str(), pixelSize);
    // A failed open is stored as nullptr too, so the same size is not tried again on later calls.
    iconFonts_[pixelSize] = f;
    return f;
}

TTF_Font* TextCache::FontFor(uint32_t codepoint, int pixelSize) {
    constexpr uint32_t kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;
    // The range alone decides, both ends included: 0xF156 goes to the icon font even if the text
    // font has it, and gives nullptr when no icon font was opened.
    if (codepoint >= kPrivateUseFirst && codepoint <= kPrivateUseLast) return IconFont(pixelSize);
    return Font(pixelSize);
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (fontPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    fonts_[pixelSize] = f;
    return f;
}

GLuint TextCache::Upload(void* surfacePtr, int* w, int* h) {
    auto* src = static_cast<SDL_Surface*>(surfacePtr);
    // On a little-endian machine this format's bytes run R, G, B, A, hence the offset of 3 when
    // alpha is read below. Upload owns the surface it is given and frees it even when the
    // conversion fails.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(src);
    if (!s) return 0;
    // Coverage is the alpha of the white text SDL_ttf draws.
    std::vector<uint8_t> alpha(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // GL rows run upward; the text's top row goes last.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        // With a height of 3, y = 0 goes to row 2 and y = 2 to row 0. The source steps by pitch
        // because its rows may be padded; the output is packed.
        uint8_t* out = alpha.data() + static_cast<size_t>(s->h - 1 - y) * static_cast<size_t>(s->w);
        for (int x = 0; x < s->w; ++x)
            out[x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are packed single bytes. With GL's default alignment of 4, a picture 13 wide would be
    // read 16 bytes per row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, *w, *h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

const TextCache::Entry* TextCache::Text(const std::string& text, int pixelSize, int wrapWidth, Align align) {
    if (text.empty()) return nullptr;
    // Negative widths share the entry of 0. Colour is not part of the key, as only coverage is
    // stored and the tint comes when drawing.
    auto key = std::make_tuple(text, pixelSize, std::max(wrapWidth, 0), static_cast<int>(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(pixelSize);
    if (!f) return nullptr;
    // Alignment is a setting of the font, which texts of the same size share, so it is set again
    // before each render.
    TTF_SetFontWrappedAlign(f, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!s) return nullptr;
    Entry e;
    e.texture = Upload(s, &e.width, &e.height);
    if (!e.texture) return nullptr;
    e.lastUsed = frame_;
    // Map nodes do not move, so the pointer stays valid while other entries are added, until
    // EndFrame drops this one.
    return &(texts_[key] = e);
}

bool TextCache::HasGlyph(uint32_t codepoint) {
    TTF_Font* f = FontFor(codepoint, 16);
    return f && TTF_GlyphIsProvided32(f, codepoint);
}

const TextCache::Entry* TextCache::Glyph(uint32_t codepoint, int pixelSize) {
    auto key = std::make_pair(codepoint, pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = FontFor(codepoint, pixelSize);
    if (!f || !TTF_GlyphIsProvided32(f, codepoint)) return nullptr;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    Entry e;
    e.texture = Upload(s, &e.width, &e.height);
    if (!e.texture) return nullptr;
    e.lastUsed = frame_;
    return &(glyphs_[key] = e);
}

void TextCache::EndFrame(int maxIdle) {
    // Counting first makes a picture used in this frame 1 old. With maxIdle 2, one last used in
    // frame 10 is 2 old after frame 11 and goes after frame 12, when its age is 3.
    ++frame_;
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > maxIdle) {
                glDeleteTextures(1, &it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(texts_);
    sweep(glyphs_);
}

} // namespace sdl_gl
