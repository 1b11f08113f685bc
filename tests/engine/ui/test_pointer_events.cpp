// Pointer hooks: enter and exit along the hierarchy, bubbling to the nearest handler, selection,
// press and release by script, and a drag taken by a scroll view cancelling a button's click.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;
using namespace uitest;
using Strings = std::vector<std::string>;

// The scene shared by these tests. In screen pixels, Panel covers x 100 to 500 and y 100 to 300, A
// covers x 100 to 200 and B x 300 to 400, both with y 100 to 200. Background fills the rest.
class PointerEvents : public testsupport::SceneFixture {
public:
    // All three hover probes append here, so the list shows the order of calls across entities.
    Strings calls;
    Entity *canvas = nullptr, *panel = nullptr, *a = nullptr, *b = nullptr, *background = nullptr;

    EventSystem& events() { return world().GetOrAddSystem<EventSystem>(); }

    void SetUp() override {
        // At this size one canvas unit is one screen pixel, so the tests can use layout numbers as
        // pointer positions.
        Device::SetScreenSize(1280, 720);
        Build([this](World& w) {
            canvas = AddCanvas(w, "Canvas");
            // As the first sibling it is drawn below Panel and is hit only where Panel is not.
            background = AddFill(w, "Background", canvas);
            panel = AddElement(w, "Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100});
            a = AddElement(w, "A", panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
            b = AddElement(w, "B", panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 0});
            a->AddComponent<Button>();
            b->AddComponent<Button>();
            // HoverProbe handles no presses, so it does not change where clicks go.
            panel->AddComponent<HoverProbe>()->out = &calls;
            a->AddComponent<HoverProbe>()->out = &calls;
            b->AddComponent<HoverProbe>()->out = &calls;
        });
    }
    void MoveMouse(float x, float y) {
        // Queued input takes effect only when a frame runs.
        events().QueuePointerMove({x, y});
        Frames(1);
    }
};

TEST_F(PointerEvents, EnterAndExitGoToEveryEntityUpToTheCommonAncestor) {
    MoveMouse(150, 150); // over A, inside Panel
    // The innermost entity is entered first, then its ancestors.
    EXPECT_EQ(calls, (Strings{"Enter:A", "Enter:Panel"}));
    EXPECT_EQ(events().PointerEnterOf(), a);
    calls.clear();

    MoveMouse(350, 150); // over B: Panel stays entered
    EXPECT_EQ(calls, (Strings{"Exit:A", "Enter:B"}));
    calls.clear();

    MoveMouse(50, 50); // over the background only
    // Background is a sibling of Panel, so the common ancestor is now Canvas and Panel is left as
    // well.
    EXPECT_EQ(calls, (Strings{"Exit:B", "Exit:Panel"}));
    EXPECT_EQ(events().PointerEnterOf(), background);
    calls.clear();

    // The UI moves under a still mouse: the pointer's element follows on the next frame.
    MoveMouse(150, 150);
    calls.clear();
    // No move is queued: the frame tests the last position, (150, 150), again and finds Panel
    // where A was.
    a->SetActive(false);
    Frames(1);
    EXPECT_EQ(events().PointerEnterOf(), panel);
    EXPECT_TRUE(events().IsPointerOverGameObject());
}

TEST_F(PointerEvents, ScriptClickEntersAndLeavesLikeAFinger) {
    EXPECT_TRUE(Click("Canvas/Panel/A"));
    // The scripted pointer does not stay after the click, so the exits follow at once.
    EXPECT_EQ(calls, (Strings{"Enter:A", "Enter:Panel", "Exit:A", "Exit:Panel"}));
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(PointerEvents, PressSelectsAnInteractableWidgetAndOtherPressesClearIt) {
    EXPECT_TRUE(Click("Canvas/Panel/A"));
    EXPECT_EQ(events().currentSelectedGameObject(), a);

    events().QueuePointerDown({50, 50}); // the background is no widget
    events().QueuePointerUp({50, 50});
    Frames(1);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);

    // Something must be selected first, or the null check below would pass without the press doing
    // anything.
    events().SetSelectedGameObject(b);
    EXPECT_EQ(events().currentSelectedGameObject(), b);
    a->GetComponent<Button>()->interactable = false;
    events().QueuePointerDown({150, 150}); // a locked widget takes no selection
    // No release is queued, which shows that the press alone clears the selection.
    Frames(1);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(PointerEvents, EventsBubbleToTheNearestHandlerOnly) {
    Strings log;
    // This probe handles every pointer hook, so a press or click that got past A's Button would
    // land in log.
    panel->AddComponent<PointerProbe>()->out = &log;
    int aClicks = 0;
    a->GetComponent<Button>()->onClick.AddListener([&] { ++aClicks; });

    EXPECT_TRUE(Click("Canvas/Panel/A"));
    EXPECT_EQ(aClicks, 1);
    // Calling rfind with position 0 tests for a prefix. Enter and exit are let through because
    // they go to each ancestor, not just to the nearest handler.
    for (const std::string& s : log)
        EXPECT_TRUE(s.rfind("Enter", 0) == 0 || s.rfind("Exit", 0) == 0) << s << " reached the panel";

    // A plain image inside the panel has no handler of its own: the panel gets everything.
    Build([&](World& w) { AddElement(w, "Icon", panel, {1, 1}, {1, 1}, {1, 1}, {20, 20}); });
    log.clear();
    EXPECT_TRUE(Click("Canvas/Panel/Icon"));
    EXPECT_EQ(log, (Strings{"Enter:Panel", "Down:Panel", "Up:Panel", "Click:Panel", "Exit:Panel"}));

    std::string why;
    // Neither Background nor Canvas above it handles presses, so the click is refused with a
    // reason.
    EXPECT_FALSE(TryClick("Canvas/Background", &why));
    EXPECT_NE(why.find("no pointer handler"), std::string::npos) << why;
}

TEST_F(PointerEvents, PressHoldsUntilReleaseAndSeveralCanBeHeld) {
    auto* buttonA = a->GetComponent<Button>();
    auto* buttonB = b->GetComponent<Button>();
    int clicks = 0;
    buttonA->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(Press("Canvas/Panel/A"));
    EXPECT_TRUE(Press("Canvas/Panel/B"));
    // Frames that pass without a release must neither end a press nor turn it into a click.
    Frames(3);
    EXPECT_TRUE(buttonA->isPointerDown());
    EXPECT_TRUE(buttonB->isPointerDown());
    EXPECT_EQ(clicks, 0);

    std::string why;
    EXPECT_FALSE(Press("Canvas/Panel/A", &why));
    EXPECT_NE(why.find("already pressed"), std::string::npos) << why;

    EXPECT_TRUE(Release("Canvas/Panel/A"));
    EXPECT_FALSE(buttonA->isPointerDown());
    EXPECT_TRUE(buttonB->isPointerDown());
    EXPECT_EQ(clicks, 1) << "press and release on the same button is a click";

    EXPECT_FALSE(Release("Canvas/Panel/A", &why));
    EXPECT_NE(why.find("not pressed"), std::string::npos) << why;

    // A held widget hidden meanwhile is let go, and the call says so.
    b->SetActive(false);
    EXPECT_FALSE(Release("Canvas/Panel/B", &why));
    EXPECT_NE(why.find("inactive"), std::string::npos) << why;
    b->SetActive(true);
    EXPECT_FALSE(buttonB->isPointerDown());
    // This works only because the failed release still ended the hold. Otherwise it would be
    // refused as already pressed.
    EXPECT_TRUE(Press("Canvas/Panel/B"));
}

TEST_F(PointerEvents, DragTakenByAScrollViewCancelsTheButtonsClick) {
    Strings log;
    ScrollRect* scroll = nullptr;
    Entity* item = nullptr;
    Build([&](World& w) {
        Entity* view = AddElement(w, "View", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {700, 100});
        scroll = view->AddComponent<ScrollRect>();
        // The content is 600 units tall in a view of 200, which leaves 400 units to scroll. The
        // expected positions below divide by that.
        Entity* content = AddElement(w, "Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 600});
        scroll->content = content->GetComponent<RectTransform>();
        scroll->horizontal = false;
        // The second row, so it stays in view while the list moves up under the finger.
        item = AddElement(w, "Item", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, -100});
        item->AddComponent<Button>();
        // The probe has no drag hooks, so a drag that starts on Item goes up to the ScrollRect.
        item->AddComponent<PressProbe>()->out = &log;
    });
    int clicks = 0;
    item->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(Drag("Canvas/View/Content/Item", 0, 40));
    EXPECT_EQ(clicks, 0);
    // Item still gets its Up after losing the drag, but no Click.
    EXPECT_EQ(log, (Strings{"Enter:Item", "Down:Item", "Up:Item", "Exit:Item"}));
    EXPECT_FALSE(item->GetComponent<Button>()->isPointerDown());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 40.0f / 400.0f, 1e-4f);

    // Through the screen: movement below the drag threshold still clicks.
    const Vector2 at = item->GetComponent<RectTransform>()->ScreenRect().center();
    events().QueuePointerDown(at);
    events().QueuePointerMove(at + Vector2(0, 5));
    events().QueuePointerUp(at + Vector2(0, 5));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    events().QueuePointerDown(at);
    events().QueuePointerMove(at + Vector2(0, 30));
    events().QueuePointerUp(at + Vector2(0, 30));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // The two real drags add up, 40 + 30 = 70, giving 0.825. The 5 pixel move in between stayed
    // under the threshold and scrolled nothing.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 70.0f / 400.0f, 1e-4f);
}

} // namespace
