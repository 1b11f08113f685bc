// TextCache: strings and icon glyphs rendered with SDL2_ttf into GL textures, kept while in use.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace sdl_gl {

class TextCache {
public:
    enum class Align { Left, Center, Right };

    // A rendered picture: a one-channel coverage texture.
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the font file; false with a reason (text then draws nothing).
    bool Init(const std::string& fontPath, std::string* error);
    bool ready() const { return !fontPath_.empty(); }
    // Opens the icon font, whose glyphs sit in the private-use area; false with a reason (icons then
    // fall back to nothing, the shapes still draw).
    bool InitIcons(const std::string& fontPath, std::string* error);

    // The text at a pixel size, wrapped at wrapWidth pixels (0: one line per line break).
    // nullptr for empty text or when the font is missing.
    const Entry* Text(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // One character (an icon), or nullptr when the font has no such glyph.
    const Entry* Glyph(uint32_t codepoint, int pixelSize);
    bool HasGlyph(uint32_t codepoint);

    // Ends a frame: drops pictures unused for maxIdle frames.
    void EndFrame(int maxIdle);
    size_t size() const { return texts_.size() + glyphs_.size(); }

private:
    TTF_Font* Font(int pixelSize);
    TTF_Font* IconFont(int pixelSize);
    // The font that draws a code point: the icon font's private-use area, else the text font.
    TTF_Font* FontFor(uint32_t codepoint, int pixelSize);
    GLuint Upload(void* surface, int* w, int* h);

    std::string fontPath_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::string iconPath_;
    std::unordered_map<int, TTF_Font*> iconFonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> texts_;
    std::map<std::pair<uint32_t, int>, Entry> glyphs_;
    int64_t frame_ = 0;
};

} // namespace sdl_gl
