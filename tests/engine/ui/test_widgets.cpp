// Widget values: fill amount and slider clamping, slider and scroll-view dragging, native size.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Picture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <limits>

namespace {

using namespace engine;
using namespace uitest;

// Every comparison with NaN is false, so a plain clamp can let it through; the fill amount and the
// slider both have to turn it into 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// fillAmount is written like a plain field but limits what it is given, and a new image starts
// full.
TEST(FillAmount, StaysWithinZeroAndOne) {
    Image image;
    EXPECT_EQ(image.fillAmount, 1.0f);
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {kNaN, 0.0f}};
    for (auto [set, want] : cases) {
        image.fillAmount = set;
        EXPECT_EQ(image.fillAmount, want) << "set " << set;
    }
    image.fillAmount = 0.9f;
    // Compound assignment is limited as well: 0.9 + 0.5 would be 1.4.
    image.fillAmount += 0.5f;
    EXPECT_EQ(image.fillAmount, 1.0f);
}

TEST(SliderValue, ClampsRoundsAndNotifiesOnlyOnChange) {
    Slider s;
    s.minValue = 0;
    s.maxValue = 10;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Each value differs from the one before it once clamped, so all four steps send an event. NaN
    // ends at 0, which is also the minimum here.
    const std::pair<float, float> cases[] = {{4, 4}, {-5, 0}, {15, 10}, {kNaN, 0}};
    for (auto [set, want] : cases) {
        s.SetValue(set);
        EXPECT_EQ(s.value(), want) << "set " << set;
    }
    EXPECT_EQ(seen, (std::vector<float>{4, 0, 10, 0}));

    s.SetValue(0); // unchanged: no event
    // Moves the value to 7 silently: the count below stays at four.
    s.SetValueWithoutNotify(7);
    EXPECT_EQ(s.value(), 7);
    EXPECT_EQ(seen.size(), 4u);

    // Nothing sets the value here. The 7 from before is limited to the new maximum when it is
    // read, so the slider stands at its full length.
    s.maxValue = 5; // the read value follows the new range
    EXPECT_EQ(s.value(), 5);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);

    s.wholeNumbers = true;
    s.SetValue(3.6f);
    EXPECT_EQ(s.value(), 4);
}

// Puts an empty canvas in the scene before each test, which then adds its own widgets with a
// second Build. Layout is in canvas units but Drag takes screen pixels, so distances differ by the
// factor of 1.5.
class WidgetScene : public testsupport::SceneFixture {
public:
    Entity* canvas = nullptr;
    void SetUp() override {
        Device::SetScreenSize(1920, 1080); // 1.5 pixels per canvas unit
        Build([this](World& w) { canvas = AddCanvas(w, "Canvas"); });
    }
};

TEST_F(WidgetScene, DraggingASliderMovesItsValueAlongItsLength) {
    Slider* slider = nullptr;
    Build([&](World& w) {
        // 200 units long, so 300 pixels on this screen.
        Entity* e = AddElement(w, "Volume", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
        slider = e->AddComponent<Slider>();
    });
    // Set before the listener is added, so that only the drags are counted.
    slider->SetValue(0.5f);
    int events = 0;
    slider->onValueChanged.AddListener([&](float) { ++events; });

    EXPECT_TRUE(Drag("Canvas/Volume", 75, 0)); // a quarter of 300 pixels
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    EXPECT_EQ(events, 1);
    // Drag reports that the slider took the gesture, not that its value changed.
    EXPECT_TRUE(Drag("Canvas/Volume", 0, 75)); // across the slider: nothing
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    EXPECT_TRUE(Drag("Canvas/Volume", 1000, 0));
    EXPECT_EQ(slider->value(), 1.0f);

    slider->direction = SliderDirection::RightToLeft;
    // With the direction reversed, a move to the right lowers the value: 150 of 300 pixels takes
    // it from 1 to 0.5.
    EXPECT_TRUE(Drag("Canvas/Volume", 150, 0));
    EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);

    slider->interactable = false;
    std::string why;
    // A switched-off slider refuses the drag, and the reason comes back through the last argument.
    EXPECT_FALSE(Drag("Canvas/Volume", -150, 0, &why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
    EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);
}

TEST_F(WidgetScene, ScrollViewPositionClampsAndFollowsTheContent) {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Build([&](World& w) {
        // The view is 400 by 300 and its content 600 by 900, so the content can travel 200 units
        // sideways and 600 up. The positions below are parts of these two distances.
        Entity* view = AddElement(w, "Levels", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 100});
        scroll = view->AddComponent<ScrollRect>();
        // Top-anchored content three times the view's height, a little wider too.
        Entity* c = AddElement(w, "Content", view, {0, 1}, {0, 1}, {0, 1}, {600, 900});
        content = c->GetComponent<RectTransform>();
        scroll->content = content;
    });
    EXPECT_EQ(scroll->normalizedPosition(), Vector2(0, 1)) << "left edge and top edge showing";
    std::vector<Vector2> seen;
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });

    // 1 is the top and 0 the bottom, so going to 0 lifts the content by the full 600.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
    scroll->SetVerticalNormalizedPosition(-3); // clamped: already there, no event
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
    // x is clamped from 2 to 1, the right edge, which moves the content 200 to the left. Both axes
    // change in one call and send a single event.
    scroll->SetNormalizedPosition({2, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -200);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300);
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 0}, {1, 0.5f}}));

    // Dragging the list where it shows, by screen pixels: 1.5 pixels per unit; a drag past the end
    // stops at the edge.
    scroll->horizontal = false;
    // 150 pixels down is 100 units, so the content goes from 300 to 200. The sideways part is
    // ignored, but the drag still succeeds.
    EXPECT_TRUE(Drag("Canvas/Levels", 300, -150));
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -200) << "horizontal scrolling is off";
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600.0f, 1e-5f);
    EXPECT_TRUE(Drag("Canvas/Levels", 0, -5000));
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_TRUE(Drag("Canvas/Levels", 0, 5000));
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST_F(WidgetScene, NativeSizeComesFromTheRegisteredPicture) {
    Assets::Register<Picture>("UI/coin", std::make_shared<Picture>(Picture{"UI/coin", 64, 48}));
    Image* image = nullptr;
    Build([&](World& w) {
        // Anchored from 0.2 to 0.8 of the canvas, so the image starts out stretched. SetNativeSize
        // has to bring the anchors together, or the picture's size would be added to that span.
        image = AddElement(w, "Coin", canvas, {0.2f, 0.3f}, {0.8f, 0.9f}, {0.5f, 0.5f}, {0, 0})
                    ->GetComponent<Image>();
    });
    image->sprite = "UI/coin";
    image->SetNativeSize();
    RectTransform* rt = image->rectTransform();
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    EXPECT_EQ(rt->CanvasRect().size(), Vector2(64, 48));

    // An unknown picture is logged and leaves the last size as it was.
    image->sprite = "UI/missing";
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, Vector2(64, 48));
    EXPECT_TRUE(Logged("no picture named 'UI/missing'"));
    // The registry is reached through static calls and outlives this scene, so the picture is
    // removed for the tests that follow.
    Assets::Clear();
}

} // namespace
