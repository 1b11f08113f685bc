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

    // Six lines of 24 px in a 100 px box: taller than the box, centred on it.
    text->text = "aaa aaa aaa aaa aaa aaa";
    text->alignment = TextAnchor::MiddleCenter;
    text->rectTransform()->sizeDelta = {60, 100};
    TextLayout layout;
    const Rect ink = TextMetrics::InkRect(*text, {1280, 720}, &layout);
    EXPECT_EQ(layout.lines.size(), 6u);
    EXPECT_FLOAT_EQ(ink.height, 144);
    EXPECT_FLOAT_EQ(ink.center().y, 150);
}

} // namespace
