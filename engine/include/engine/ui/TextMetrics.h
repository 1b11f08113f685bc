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
// A text that does not fit its box at its own size is drawn smaller (FitPixelSize): first on the
// lines it has, down to three quarters of its size, then wrapped on whole words, down to half of it.
// The window draws at that size and the screen audit measures it, so both judge the same lines.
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
    // The same in pixels: a pixelSize font wrapped at wrapPixels (0: no wrapping).
    static TextLayout LayoutPixels(std::string_view utf8, int pixelSize, int wrapPixels);

    // The pixel size a text of fontSize units is drawn at in a box of boxWidth x boxHeight units,
    // `scale` pixels to the unit: its own size when its lines fit the box unwrapped; else the largest
    // size down to 3/4 of it at which they do; else the largest size down to half of it at which they
    // fit wrapped on whole words (no word broken); else the largest at which the wrapped lines are no
    // taller than the box; else half its size. Never below 6 pixels unless asked for smaller.
    static int FitPixelSize(std::string_view utf8, float fontSize, float boxWidth, float boxHeight,
                            float scale = 1);

    // Where a Text's lines are drawn on a screen of this size, in screen pixels: its box narrowed to
    // the laid-out lines by its alignment (taller than the box when they do not fit). The layout, in
    // pixels, lands in *layout.
    static Rect InkRect(const Text& text, Vector2 screenSize, TextLayout* layout = nullptr);
};

} // namespace engine
