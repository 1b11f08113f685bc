// FontMetrics: SDL_ttf's own sizes for the UI font.
#include "sdl_gl/FontMetrics.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace sdl_gl {

// Measures wrapped UI text by rendering it with SDL_ttf and reading the size of the resulting
// picture, which is then thrown away. The two path functions give the font files; the text font is
// opened afresh for each measurement.
std::string UiFontPath() {
    return std::string(DRIVESCHOOL_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}

std::string UiIconFontPath() {
    return DRIVESCHOOL_ICON_FONT;
}

bool MeasureUiText(const std::string& text, int pixelSize, int wrapWidth, MeasuredText* out,
                   std::string* why) {
    // Each successful TTF_Init is paired with the TTF_Quit below, since SDL_ttf counts them.
    if (TTF_Init() != 0) {
        if (why) *why = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    bool ok = false;
    if (TTF_Font* font = TTF_OpenFont(UiFontPath().c_str(), pixelSize)) {
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                               static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0))) {
            out->width = s->w;
            out->height = s->h;
            out->lineSkip = TTF_FontLineSkip(font);
            // Rounds to the nearest whole line: height 62 with skip 30 gives (62 + 15) / 30 = 2.
            out->lines = out->lineSkip > 0 ? (out->height + out->lineSkip / 2) / out->lineSkip : 0;
            SDL_FreeSurface(s);
            ok = true;
        } else if (why) {
            *why = std::string("SDL_ttf: ") + TTF_GetError();
        }
        TTF_CloseFont(font);
    } else if (why) {
        *why = "cannot open '" + UiFontPath() + "': " + TTF_GetError();
    }
    TTF_Quit();
    return ok;
}

} // namespace sdl_gl
