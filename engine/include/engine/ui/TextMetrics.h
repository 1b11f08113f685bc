// TextMetrics: how much room a Text takes, worked out without a font library, so that headless runs
// and tests can tell a label that no longer fits its box.
//
// The numbers are the window's font, DejaVu Sans Bold (2048 units to the em: ascender 1901,
// descender 483, no line gap), laid out the way the window's SDL_ttf does it:
//  - the text is drawn at round(fontSize * scale) pixels and wrapped at the box's width;
//  - a line breaks after its last space, tab or line break that fits, or inside a word that is wider
//    than the box on its own (so a text never gets wider than its box, only taller);
//  - each line is ceil(2384 / 2048 * pixels) high;
//  - each character advances by its own width rounded to whole pixels (the font's hinting does the
//    same); kerning is left out, which the backend's tests show costs a pixel or two, a per cent at
//    most (tests/backends/sdl_gl/test_text_measure.cpp measures it against SDL_ttf).
// Characters outside the table count as wide as a digit.
#pragma once

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text;

struct TextLayout {
    std::vector<std::string> lines;
    float width = 0;  // the widest line, in the units asked for
    float height = 0; // every line's height together
};

class TextMetrics {
public:
    // The font's size in pixels for a text of fontSize units drawn `scale` pixels to the unit.
    static int PixelSize(float fontSize, float scale = 1);
    // The height of one line at that pixel size.
    static int LinePixels(int pixelSize);
    // The width of one line (no wrapping; line breaks count as nothing), in pixels.
    static int WidthPixels(std::string_view utf8, int pixelSize);

    // Lays out text of fontSize units in a box wrapWidth units wide (0: no wrapping), `scale` pixels
    // to the unit; the sizes come back in units.
    static TextLayout Layout(std::string_view utf8, float fontSize, float wrapWidth, float scale = 1);

    // Where a Text's lines are drawn on a screen of this size, in screen pixels: its box narrowed to
    // the laid-out lines by its alignment (taller than the box when they do not fit). The layout, in
    // pixels, lands in *layout.
    static Rect InkRect(const Text& text, Vector2 screenSize, TextLayout* layout = nullptr);
};

} // namespace engine
