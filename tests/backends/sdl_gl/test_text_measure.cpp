// The UI model's text measurement against the window's own font as SDL_ttf lays it out: the same line
// height, widths within a per cent, and the same line breaks for the texts the screens show.
#include "sdl_gl/FontMetrics.h"

#include "engine/ui/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using engine::TextMetrics;

sdl_gl::MeasuredText Measure(const std::string& text, int px, int wrap) {
    sdl_gl::MeasuredText m;
    std::string why;
    if (!sdl_gl::MeasureUiText(text, px, wrap, &m, &why)) ADD_FAILURE() << why;
    return m;
}

TEST(TextMeasure, LinesAreAsHighAsTheFontsLineSkip) {
    for (int px : {12, 17, 20, 22, 26, 28, 30, 36, 40, 44, 56, 64, 72})
        EXPECT_EQ(TextMetrics::LinePixels(px), Measure("Hg", px, 0).lineSkip) << px << " px";
}

TEST(TextMeasure, OneLineIsAsWideAsTheFontDrawsIt) {
    const char* texts[] = {"Play",
                           "Settings",
                           "No, Thanks",
                           "Video: +1,000",
                           "Watch a video for 1,000 coins",
                           "Level : 1",
                           "0123456789",
                           "Stop the needle to multiply your reward!",
                           "WWWW iiii",
                           "km/h"};
    for (const char* text : texts) {
        for (int px : {17, 22, 28, 44}) {
            const int font = Measure(text, px, 0).width;
            const int model = TextMetrics::WidthPixels(text, px);
            // Kerning and the glyphs' overhang are left out of the model: two pixels, a per cent at most.
            EXPECT_LE(std::abs(model - font), std::max(2, font / 100)) << text << " at " << px << " px";
        }
    }
}

struct Wrapped {
    const char* text;
    int px;
    int wrap;
};

TEST(TextMeasure, WrappedTextsBreakIntoAsManyLinesAsTheFontMakes) {
    const Wrapped cases[] = {
        {"This game saves your progress on this device and shows ads. By tapping Accept you agree to our "
         "privacy policy.",
         26, 780},
        {"Enjoying the lessons? Rate us!", 36, 800},
        {"Keys handed over! Now park the car in the marked bay.", 26, 600},
        {"No video available to multiply the reward.", 26, 280},
        {"Stop the needle to multiply your reward!", 40, 400},
        {"Congratulations!", 56, 200}, // one long word, broken inside
        {"You Got 1 more chance to Spin", 36, 300},
        {"Line one\nLine two\nLine three", 22, 0}, // line breaks only
        {"Short", 28, 400},
    };
    for (const Wrapped& c : cases) {
        const sdl_gl::MeasuredText font = Measure(c.text, c.px, c.wrap);
        const engine::TextLayout model =
            TextMetrics::Layout(c.text, static_cast<float>(c.px), static_cast<float>(c.wrap));
        EXPECT_EQ(static_cast<int>(model.lines.size()), font.lines)
            << c.text << " at " << c.px << " px in " << c.wrap;
        EXPECT_NEAR(model.height, font.height, 1.0) << c.text;
    }
}

} // namespace
