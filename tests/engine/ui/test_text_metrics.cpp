// Text measurement without a font library: where lines break, how tall a text is, and where its
// lines sit in its box.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

#include <gmock/gmock.h>

namespace {

using namespace engine;
using testing::ElementsAre;

TEST(TextMetricsLayout, BreaksAfterTheLastSpaceThatFitsAndInsideAWordTooWideForTheBox) {
    // At 20 px: "a" is 13 px, a space 7 px, "W" 22 px.
    EXPECT_EQ(TextMetrics::WidthPixels("a", 20), 13);
    EXPECT_EQ(TextMetrics::WidthPixels(" ", 20), 7);
    EXPECT_EQ(TextMetrics::WidthPixels("W", 20), 22);

    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa aaa", 100, {"aaa aaa"}},           // 85 px: fits
        {"aaa aaa", 60, {"aaa", "aaa"}},         // breaks at the space
        {"aaa aaa aaa", 95, {"aaa aaa", "aaa"}}, // the last space that fits
        {"WWWWW", 50, {"WW", "WW", "W"}},        // no space: inside the word
        {"aa\nbb", 0, {"aa", "bb"}},             // no width: only at line breaks
        {"aa\nbb cc", 45, {"aa", "bb", "cc"}},   // both
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        const TextLayout l = TextMetrics::Layout(c.text, 20, c.wrap);
        EXPECT_EQ(l.lines, c.lines) << c.text << " in " << c.wrap;
        EXPECT_FLOAT_EQ(l.height, static_cast<float>(c.lines.size() * 24)) << "24 px a line at 20 px";
    }
}

TEST(TextMetricsLayout, ScaleGrowsTheFontInWholePixelsAndAnswersInUnits) {
    // Twice the pixels per unit: 40 px letters, 47 px lines, back in units halved.
    const TextLayout l = TextMetrics::Layout("aaa", 20, 0, 2);
    EXPECT_EQ(TextMetrics::PixelSize(20, 2), 40);
    EXPECT_EQ(TextMetrics::LinePixels(40), 47);
    EXPECT_FLOAT_EQ(l.height, 23.5f);
    EXPECT_FLOAT_EQ(l.width, static_cast<float>(TextMetrics::WidthPixels("aaa", 40)) / 2);
}

class InkRectTest : public testsupport::SceneFixture {};

TEST_F(InkRectTest, LinesSitInTheirBoxByTheAlignmentAndGrowPastItWhenTheyDoNotFit) {
    Device::SetScreenSize(1280, 720);
    Text* text = nullptr;
    Build([&](World& w) {
        Entity* canvas = uitest::AddCanvas(w, "Canvas");
        Entity* box = w.CreateEntity("Label", canvas);
        auto* rt = box->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {100, 100};
        rt->sizeDelta = {200, 100};
        text = box->AddComponent<Text>();
        text->text = "aaa";
        text->fontSize = 20;
    });
    const float w = static_cast<float>(TextMetrics::WidthPixels("aaa", 20));
    struct Case {
        TextAnchor alignment;
        Rect ink;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, Rect(100, 176, w, 24)},
        {TextAnchor::MiddleCenter, Rect(200 - w / 2, 138, w, 24)},
        {TextAnchor::LowerRight, Rect(300 - w, 100, w, 24)},
    };
    for (const Case& c : cases) {
        text->alignment = c.alignment;
        EXPECT_EQ(TextMetrics::InkRect(*text, {1280, 720}), c.ink) << TextAnchorName(c.alignment);
    }

    // Shrunk to 14 px: five lines of 17 px fit the 100 px box (two words share a line only at the
    // end, as SDL_ttf wants room for the space after a line's last word).
    text->text = "aaa aaa aaa aaa aaa aaa";
    text->alignment = TextAnchor::MiddleCenter;
    text->rectTransform()->sizeDelta = {60, 100};
    TextLayout layout;
    Rect ink = TextMetrics::InkRect(*text, {1280, 720}, &layout);
    EXPECT_THAT(layout.lines, ElementsAre("aaa", "aaa", "aaa", "aaa", "aaa aaa"));
    EXPECT_FLOAT_EQ(ink.height, 85);

    // Even at half its size (10 px: three lines of 12) it is taller than a 30 px box: it grows past
    // it, centred on it, for the audit to see.
    text->rectTransform()->sizeDelta = {60, 30};
    ink = TextMetrics::InkRect(*text, {1280, 720}, &layout);
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(ink.height, 36);
    EXPECT_FLOAT_EQ(ink.center().y, 115);
}

TEST(TextMetricsFit, ShrinksOnItsOwnLinesFirstThenWrapsOnWholeWords) {
    // At 20 px "aaa aaa aaa" is 131 px wide on one 24 px line.
    struct Case {
        const char* text;
        float w, h;
        int px;
        const char* why;
    };
    const Case cases[] = {
        {"aaa", 200, 100, 20, "fits at its own size"},
        {"aaa aaa aaa", 200, 24, 20, "one line exactly as tall as the box"},
        {"aaa aaa aaa", 110, 30, 15, "one line at 3/4 of the size rather than two"},
        {"aaa aaa aaa", 60, 60, 17, "too wide at 3/4 on one line: three lines of whole words"},
        {"aa\nbb", 100, 30, 12, "a line break is kept: two lines shrunk into the height"},
        {"WWWWWWWWWW", 50, 200, 20,
         "a word wider than any size's box: broken, at the largest size the height takes"},
        {"aaa aaa aaa aaa aaa aaa", 60, 30, 10, "no size fits: half of it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMetrics::FitPixelSize(c.text, 20, c.w, c.h), c.px) << c.why;
    EXPECT_EQ(TextMetrics::FitPixelSize("aaa aaa", 5, 10, 10), 5)
        << "a text of 6 px or less is left as it is";
    EXPECT_EQ(TextMetrics::FitPixelSize("aaa aaa aaa", 10, 55, 15, 2), 15)
        << "in pixels at two to the unit: as 20 px in a 110 x 30 box";
}

} // namespace
