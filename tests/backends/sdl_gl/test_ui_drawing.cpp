// The UI over the picture: canvases scaled to the window, images and their looks, fill bars, texts,
// buttons in their states, sliders and clipped scroll views, drawn where the layout puts them.
#include "DesktopFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using testsupport::Near;

namespace {

// Draws small canvases and checks that the pixels agree with the rectangles the layout reports.
// Place positions each element, ScreenRect finds it on the screen after a build, and Count or
// AtScreen then looks at the Shot inside the rectangle and just beside it. An error in either the
// layout or the drawing therefore shows up as a mismatch. The scenes set up no camera, so places
// without UI are expected to be black.
constexpr Color kOrange{1, 0.55f, 0.1f, 1};
constexpr Color kYellow{1, 0.9f, 0.1f, 1};

// One point serves as both anchors and as the pivot, so pos is the distance between a corner of
// the element and the same corner of its parent, with y upwards. Anchor (1, 0), pos (-40, 40) and
// size 200 x 80 in a 1280 x 720 canvas put the right edge at 1240, the left at 1040 and the bottom
// at 40.
RectTransform* Place(Entity* e, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

class UiDrawing : public testsupport::DesktopFixture {
protected:
    // Screen rectangle of an entity, origin bottom left.
    Rect ScreenRect(const std::string& path) {
        return RectTransform::ScreenRectOf(Get(path), {kWidth, kHeight});
    }

    // How many pixels inside r are within tol of the colour.
    static int Count(const sdl_gl::Pixels& p, const Rect& r, const Color& c, float tol = 0.08f) {
        // The bounds are cut to whole pixels and the upper ones are left out, so a 200 x 80
        // rectangle gives at most 16000.
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                n += Near(p.AtScreen(x, y), c, tol);
        return n;
    }

    // The positions and sizes below are in units of the reference resolution. At the default they
    // equal window pixels.
    void BuildHud(Vector2 reference = {1280, 720}) {
        Build([&](World& w) {
            Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>()->referenceResolution = reference;
            canvas->AddComponent<RectTransform>();

            Entity* play = w.CreateEntity("PlayButton", canvas);
            Place(play, {1, 0}, {-40, 40}, {200, 80});
            play->AddComponent<Image>()->color = kOrange;
            play->GetComponent<Image>()->sprite = "btn_play";
            play->AddComponent<Button>();

            Entity* speed = w.CreateEntity("SpeedText", canvas);
            Place(speed, {0, 1}, {40, -40}, {300, 60});
            auto* t = speed->AddComponent<Text>();
            t->text = "120";
            t->fontSize = 48;
            t->color = kYellow;

            // Two white buttons that differ only in place and in interactable, so a difference in
            // their colour can come only from the disabled look.
            Entity* off = w.CreateEntity("LockedButton", canvas);
            Place(off, {0, 0}, {40, 40}, {160, 60});
            off->AddComponent<Image>()->color = Color::White();
            off->AddComponent<Button>()->interactable = false;
            Entity* on = w.CreateEntity("OpenButton", canvas);
            Place(on, {0, 0}, {240, 40}, {160, 60});
            on->AddComponent<Image>()->color = Color::White();
            on->AddComponent<Button>();
        });
    }
};

TEST_F(UiDrawing, ButtonAndTextAreDrawnWhereTheLayoutPutsThem) {
    BuildHud();
    sdl_gl::Pixels p = Shot("ui_hud");
    const Rect button = ScreenRect("PlayButton");
    EXPECT_EQ(button, Rect(1040, 40, 200, 80)) << "bottom-right anchor, 40 px in";
    // Orange fills the button except its rounded corners and its play glyph, and nothing spills out.
    const int inside = Count(p, button, kOrange);
    // Of 200 x 80 = 16000 pixels, more than 9600 but fewer than 15520 must be orange. The upper
    // bound fails if the corners are square and the glyph is missing.
    EXPECT_GT(inside, int(button.width * button.height * 0.6f));
    EXPECT_LT(inside, int(button.width * button.height * 0.97f)) << "corners and glyph";
    EXPECT_EQ(Count(p, Rect(button.x - 20, button.y, 20, button.height), kOrange), 0);
    // The 60 x 40 patch is centred in the button: (200 - 60) / 2 = 70 and (80 - 40) / 2 = 20.
    EXPECT_GT(Count(p, Rect(button.x + 70, button.y + 20, 60, 40), Color(0.12f, 0.12f, 0.14f), 0.1f), 50)
        << "a dark play glyph in the middle";

    const Rect speed = ScreenRect("SpeedText");
    EXPECT_EQ(speed, Rect(40, 620, 300, 60));
    // Upper-left aligned digits: yellow ink in the rect's left part, none right of it or below it.
    EXPECT_GT(Count(p, Rect(speed.x, speed.y, 120, speed.height), kYellow, 0.15f), 200);
    // Three digits at this size have to fit in the left half of the 300 pixel wide rectangle, so
    // the right half stays empty.
    EXPECT_EQ(Count(p, Rect(speed.x + 150, speed.y, 150, speed.height), kYellow, 0.15f), 0);
    EXPECT_EQ(Count(p, Rect(speed.x, speed.y - 40, speed.width, 40), kYellow, 0.15f), 0);
}

TEST_F(UiDrawing, CanvasScalesTheReferenceLayoutToTheWindow) {
    BuildHud({640, 360}); // the window is twice the reference: everything doubles
    sdl_gl::Pixels p = Shot("ui_scaled");
    const Rect button = ScreenRect("PlayButton");
    // The scale is 1280 / 640 = 2, so the margin of 40 becomes 80 and the size 400 x 160. The left
    // edge is then 1280 - 80 - 400 = 800.
    EXPECT_EQ(button, Rect(1280 - 80 - 400, 80, 400, 160));
    EXPECT_GT(Count(p, button, kOrange), int(button.width * button.height * 0.6f));
    const Rect speed = ScreenRect("SpeedText");
    // Twice as tall digits: ink reaches well below the top 48 pixels.
    EXPECT_GT(Count(p, Rect(speed.x, speed.yMax() - 96, 200, 40), kYellow, 0.15f), 100);
}

TEST_F(UiDrawing, ButtonsLookPressedAndDisabled) {
    BuildHud();
    // The rectangle is asked for before the first shot, so a frame is run first.
    Frames(1);
    // 20 pixels in from the left and half way up the 80 pixel height lies on plain orange, clear
    // of the rounded corners and of the glyph in the middle.
    const Vector2 edge = ScreenRect("PlayButton").min() + Vector2(20, 40);
    Color normal = Shot("ui_button_normal").AtScreen(int(edge.x), int(edge.y));
    // The press is held while the next picture is taken. If it did not land, comparing the colours
    // would mean nothing, so the test ends here.
    ASSERT_TRUE(Press("PlayButton"));
    Color pressed = Shot("ui_button_pressed").AtScreen(int(edge.x), int(edge.y));
    Release("PlayButton");
    EXPECT_TRUE(Near(normal, kOrange)) << testing::PrintToString(normal);
    EXPECT_LT(pressed.r, normal.r - 0.15f) << "pressed is darker";

    sdl_gl::Pixels p = Shot("ui_button_disabled");
    Color open =
        p.AtScreen(int(ScreenRect("OpenButton").center().x), int(ScreenRect("OpenButton").center().y));
    Color locked =
        p.AtScreen(int(ScreenRect("LockedButton").center().x), int(ScreenRect("LockedButton").center().y));
    EXPECT_TRUE(Near(open, Color::White()));
    EXPECT_LT(locked.r, 0.5f) << "dimmed and half see-through over black";
    // The lower bound tells a dimmed button from one that is not drawn at all.
    EXPECT_GT(locked.r, 0.1f);
}

TEST_F(UiDrawing, FillBarsSlidersAndClippedScrollViews) {
    Build([&](World& w) {
        Entity* canvas = w.CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        Entity* bar = w.CreateEntity("FuelBar", canvas);
        Place(bar, {0.5f, 0.5f}, {0, 200}, {400, 40});
        auto* img = bar->AddComponent<Image>();
        img->color = Color(0, 1, 0, 1);
        img->type = ImageType::Filled;
        img->fillMethod = FillMethod::Horizontal;
        // A quarter of the 400 pixel width is 100, counted from the left. The samples at 10 and 40
        // percent therefore fall on either side of the end.
        img->fillAmount = 0.25f;

        Entity* slider = w.CreateEntity("Volume", canvas);
        Place(slider, {0.5f, 0.5f}, {0, 100}, {400, 40});
        // The handle is expected at 75 percent of the width, which is why the samples below are
        // taken at 50 percent for the fill, 95 for the bare track and 75 for the handle.
        slider->AddComponent<Slider>()->SetValue(0.75f);

        Entity* view = w.CreateEntity("List", canvas);
        Place(view, {0.5f, 0.5f}, {0, -150}, {300, 200});
        auto* scroll = view->AddComponent<ScrollRect>();
        Entity* content = w.CreateEntity("Content", view);
        // Pinned by its top edge, the 600 high content hangs 400 pixels below the 200 high view,
        // which gives the clipping something to cut off.
        auto* crt = Place(content, {0.5f, 1}, {0, 0}, {300, 600});
        content->AddComponent<Image>()->color = Color(1, 0, 1, 1);
        scroll->content = crt;
    });
    sdl_gl::Pixels p = Shot("ui_bars");
    const Rect bar = ScreenRect("FuelBar");
    EXPECT_TRUE(Near(p.AtScreen(int(bar.x + bar.width * 0.1f), int(bar.center().y)), Color(0, 1, 0)));
    EXPECT_TRUE(Near(p.AtScreen(int(bar.x + bar.width * 0.4f), int(bar.center().y)), Color::Black()));

    const Rect s = ScreenRect("Volume");
    Color filled = p.AtScreen(int(s.x + s.width * 0.5f), int(s.center().y));
    Color empty = p.AtScreen(int(s.x + s.width * 0.95f), int(s.center().y));
    EXPECT_GT(filled.b, 0.8f) << "fill up to the value";
    EXPECT_LT(empty.b, 0.3f) << "bare track past it";
    // The bare track must still stand out from the black background.
    EXPECT_GT(empty.b, 0.05f);
    Color handle = p.AtScreen(int(s.x + s.width * 0.75f), int(s.center().y));
    EXPECT_TRUE(Near(handle, Color(0.97f, 0.97f, 0.97f))) << "the handle sits at the value";

    const Rect view = ScreenRect("List");
    const Rect content = ScreenRect("Canvas/List/Content");
    // Black below the view proves clipping only if the content really is taller than the view.
    ASSERT_GT(content.height, view.height);
    EXPECT_TRUE(Near(p.AtScreen(int(view.center().x), int(view.center().y)), Color(1, 0, 1)));
    EXPECT_TRUE(Near(p.AtScreen(int(view.center().x), int(view.y - 20)), Color::Black())) << "clipped below";
    EXPECT_TRUE(Near(p.AtScreen(int(view.center().x), int(view.yMax() + 20)), Color::Black()))
        << "clipped above";
}

TEST_F(UiDrawing, RoundSpritesAndRadialFills) {
    Build([&](World& w) {
        Entity* canvas = w.CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        Entity* knob = w.CreateEntity("Knob", canvas);
        Place(knob, {0.5f, 0.5f}, {-200, 0}, {200, 200});
        knob->AddComponent<Image>()->sprite = "circle_knob";
        Entity* timer = w.CreateEntity("Timer", canvas);
        Place(timer, {0.5f, 0.5f}, {200, 0}, {200, 200});
        auto* img = timer->AddComponent<Image>();
        img->type = ImageType::Filled;
        img->fillMethod = FillMethod::Radial360;
        img->fillOrigin = 2; // top
        img->fillClockwise = true;
        img->fillAmount = 0.25f;
        // "back" is a word of its own: a background panel gets no arrow.
        Entity* panel = w.CreateEntity("Panel", canvas);
        Place(panel, {0.5f, 0.5f}, {0, -250}, {300, 120});
        panel->AddComponent<Image>()->sprite = "panel_background";
    });
    sdl_gl::Pixels p = Shot("ui_round");
    const Rect k = ScreenRect("Knob");
    EXPECT_TRUE(Near(p.AtScreen(int(k.center().x), int(k.center().y)), Color::White()));
    // 5 pixels in from both sides is 95 * 1.41, about 134 pixels from the centre and so outside
    // the radius of 100.
    EXPECT_TRUE(Near(p.AtScreen(int(k.x + 5), int(k.y + 5)), Color::Black())) << "a circle has no corners";
    const Rect t = ScreenRect("Timer");
    // A quarter turn clockwise from the top: the upper right quarter only.
    EXPECT_TRUE(Near(p.AtScreen(int(t.x + t.width * 0.75f), int(t.y + t.height * 0.75f)), Color::White()));
    // The two quarters next to the filled one are tested. A fill running anticlockwise would
    // colour the upper left, and one starting at the right would colour the lower right.
    EXPECT_TRUE(Near(p.AtScreen(int(t.x + t.width * 0.25f), int(t.y + t.height * 0.75f)), Color::Black()));
    EXPECT_TRUE(Near(p.AtScreen(int(t.x + t.width * 0.75f), int(t.y + t.height * 0.25f)), Color::Black()));
    const Rect panel = ScreenRect("Panel");
    // All 260 x 80 = 20800 inner pixels must be pure white, so even a small glyph would fail the
    // test. The margin of 20 keeps the panel's edges and corners out of the count.
    EXPECT_EQ(Count(p, Rect(panel.x + 20, panel.y + 20, panel.width - 40, panel.height - 40), Color::White(),
                    0.01f),
              int((panel.width - 40) * (panel.height - 40)));
}

} // namespace
