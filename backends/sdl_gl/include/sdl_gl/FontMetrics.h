// FontMetrics: the window's UI font measured by SDL_ttf itself, the way the window lays out a Text,
// so the UI model's own measurement (engine/ui/TextMetrics.h) can be checked against it.
#pragma once

#include <string>

namespace sdl_gl {

struct MeasuredText {
    int width = 0;    // the picture SDL_ttf draws (with wrapping: its lines' width, or the wrap width)
    int height = 0;   // all its lines
    int lines = 0;    // height / lineSkip
    int lineSkip = 0; // one line's height
};

// The font the window draws its UI text with.
std::string UiFontPath();
// The icon font's file (Material Design Icons).
std::string UiIconFontPath();

// Text at pixelSize wrapped at wrapWidth pixels (0: only at line breaks), left-aligned; false with the
// reason when the font cannot be used.
bool MeasureUiText(const std::string& text, int pixelSize, int wrapWidth, MeasuredText* out,
                   std::string* why);

} // namespace sdl_gl
