// Layout on a scaled canvas and hit testing: anchors and pivot, topmost element, canvas order.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace engine;
using namespace uitest;

class HitTest : public testsupport::SceneFixture {
public:
    EventSystem& events() { return world().GetOrAddSystem<EventSystem>(); }
    std::string HitName(float x, float y) {
        Entity* e = events().RaycastAt({x, y});
        return e ? e->name : "";
    }
};

TEST_F(HitTest, AnchorsAndPivotPlaceElementsOnTheScaledCanvas) {
    Device::SetScreenSize(1920, 1080); // 1.5 screen pixels per canvas unit
    Entity *corner = nullptr, *bar = nullptr, *child = nullptr;
    Build([&](World& w) {
        Entity* canvas = AddCanvas(w, "Canvas");
        // Top-right corner, pivot at its own top-right, 20 units in from both edges.
        corner = AddElement(w, "Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -20});
        // Stretched along the bottom, 10 units in from each side, 50 tall.
        bar = AddElement(w, "Bar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {-20, 50}, {0, 10});
        // Centred in the corner element, left half of it.
        child = AddElement(w, "Half", corner, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0});
    });
    EXPECT_EQ(corner->GetComponent<RectTransform>()->CanvasRect(), Rect(1060, 600, 200, 100));
    EXPECT_EQ(corner->GetComponent<RectTransform>()->ScreenRect(), Rect(1590, 900, 300, 150));
    EXPECT_EQ(bar->GetComponent<RectTransform>()->ScreenRect(), Rect(15, 15, 1890, 75));
    EXPECT_EQ(child->GetComponent<RectTransform>()->ScreenRect(), Rect(1590, 900, 150, 150));
    EXPECT_EQ(corner->GetComponent<RectTransform>()->rect(), Rect(-200, -100, 200, 100));

    EXPECT_EQ(HitName(1600, 1000), "Half");
    EXPECT_EQ(HitName(1800, 1000), "Corner");
    EXPECT_EQ(HitName(1589, 1000), "");
    EXPECT_EQ(HitName(1000, 20), "Bar");
    EXPECT_EQ(HitName(1000, 14), "");

    // Sizing along stretched anchors accounts for the parent's width.
    bar->GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 600);
    EXPECT_EQ(bar->GetComponent<RectTransform>()->CanvasRect(), Rect(340, 10, 600, 50));

    // A wider screen: the canvas grows sideways, and edge-anchored elements follow the edge.
    Device::SetScreenSize(2400, 1080);
    const float scale = corner->GetComponent<RectTransform>()->rootCanvas()->ScaleFactor({2400, 1080});
    EXPECT_NEAR(scale, std::sqrt(2400.0f / 1280.0f * 1.5f), 1e-4f);
    EXPECT_NEAR(corner->GetComponent<RectTransform>()->ScreenRect().xMax(), 2400 - 20 * scale, 1e-3f);
}

// Expand keeps the whole reference canvas on any screen shape: the smaller ratio wins, so the canvas
// is at least 1280 x 720 units and the spare room goes to one axis.
TEST(CanvasScale, ExpandFitsTheReferenceOnEveryShape) {
    Canvas canvas;
    canvas.scaleMode = Canvas::ScaleMode::Expand;
    struct Case {
        Vector2 screen, size;
    };
    for (const Case& c : {Case{{1920, 1080}, {1280, 720}}, Case{{1024, 768}, {1280, 960}},
                          Case{{2560, 1080}, {2560 / 1.5f, 720}}, Case{{640, 720}, {1280, 1440}}}) {
        const Vector2 size = canvas.CanvasSize(c.screen);
        EXPECT_NEAR(size.x, c.size.x, 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.size.y, 1e-2f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(HitTest, ElementScaleShrinksAboutThePivot) {
    Entity* e = nullptr;
    Build([&](World& w) {
        e = AddElement(w, "Badge", AddCanvas(w, "Canvas"), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100});
    });
    e->transform.localScale = Vector3(0.5f, 0.5f, 1);
    EXPECT_EQ(e->GetComponent<RectTransform>()->CanvasRect(), Rect(100, 100, 50, 50));
}

TEST_F(HitTest, TopmostIsTheLaterSiblingThenTheLaterCanvas) {
    Device::SetScreenSize(1280, 720);
    Entity *under = nullptr, *over = nullptr;
    Canvas *hud = nullptr, *popup = nullptr;
    Build([&](World& w) {
        Entity* popupRoot = AddCanvas(w, "Popup", 5); // created first, drawn last
        popup = popupRoot->GetComponent<Canvas>();
        AddElement(w, "Window", popupRoot, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
        Entity* hudRoot = AddCanvas(w, "Hud", 0);
        hud = hudRoot->GetComponent<Canvas>();
        under = AddElement(w, "Under", hudRoot, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100});
        over = AddElement(w, "Over", hudRoot, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {150, 100});
        AddElement(w, "Back", hudRoot, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
    });
    EXPECT_EQ(HitName(170, 150), "Over");
    EXPECT_EQ(HitName(120, 150), "Under");

    over->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName(170, 150), "Under");
    over->GetComponent<Image>()->raycastTarget = true;
    over->SetActive(false);
    EXPECT_EQ(HitName(170, 150), "Under");
    over->SetActive(true);
    over->SetSiblingIndex(0); // now drawn first, so under the other
    EXPECT_EQ(HitName(170, 150), "Under");

    EXPECT_EQ(HitName(550, 550), "Window") << "higher sorting order wins though created earlier";
    popup->sortingOrder = 0;
    EXPECT_EQ(HitName(550, 550), "Back") << "same order: the later canvas is on top";
    popup->SetEnabled(false);
    EXPECT_EQ(Canvas::InDrawOrder(world()), std::vector<Canvas*>{hud});
}

TEST_F(HitTest, ScreenPressAndReleaseClickTheButtonUnderThePointer) {
    Device::SetScreenSize(1920, 1080);
    int clicks = 0;
    Build([&](World& w) {
        Entity* canvas = AddCanvas(w, "Canvas");
        Entity* b = AddElement(w, "Play", canvas, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -20});
        b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    });
    events().QueuePointerDown({1600, 950});
    events().QueuePointerUp({1600, 950});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // Released outside the button: no click.
    events().QueuePointerDown({1600, 950});
    events().QueuePointerMove({1500, 950});
    events().QueuePointerUp({1500, 950});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // Pressed outside and released inside: no click either.
    events().QueuePointerDown({1500, 950});
    events().QueuePointerUp({1600, 950});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

} // namespace
