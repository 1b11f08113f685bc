// Scroll helpers: the level list sliding to the latest unlocked level, the selected element kept in
// view with its navigation links, and pinned anchors.
#include "game/levelselect/LevelMenuFixture.h"

#include "frontend/ScrollRectAutoScroll.h"
#include "frontend/SetAnchor.h"

#include "core/GlobalManager.h"
#include "engine/ui/EventSystem.h"

using levelselecttest::FirstLevels;
using levelselecttest::LevelMenuFixture;

namespace {

// --- ScrollChecker, on the level-selection screen ---

class ScrollCheckerTest : public LevelMenuFixture {
protected:
    // Where a level button's centre is, across the scroll view, from the view's centre.
    float OffsetInView(const std::string& grid, const std::string& scroll, int index) {
        // Both rectangles are in canvas space, so their centres can be subtracted although the
        // button sits inside content that moves.
        const engine::Rect view =
            Get("Canvas/" + grid + "/" + scroll)->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Rect button =
            Get(LevelPath(grid, index))->GetComponent<engine::RectTransform>()->CanvasRect();
        return button.center().x - view.center().x;
    }
    // The content is the element that slides. A button's own anchored position does not show the
    // scroll, so tests read this one.
    engine::RectTransform* Content(const std::string& grid, const std::string& scroll) {
        return Get("Canvas/" + grid + "/" + scroll + "/content")->GetComponent<engine::RectTransform>();
    }
};

TEST_F(ScrollCheckerTest, OpeningAModeSlidesItsListToTheLatestUnlockedLevelWithinTheSlideTime) {
    struct Case {
        const char* modeButton;
        const char* grid;
        const char* scroll;
        // A pointer to member lets the same steps fill whichever mode's unlock list the case is
        // about.
        std::vector<int> SaveData::*unlocked;
    };
    const std::vector<Case> cases = {
        {"careerModeBtn", "careerModeLevels", "careerScroll", &SaveData::Mode1_UnlockedLevel},
        {"valetModeBtn", "valetModeLevels", "valetScroll", &SaveData::Mode2_UnlockedLevel},
        {"easeParkingModeBtn", "easeModelLevels", "easeScroll", &SaveData::Mode3_UnlockedLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        SaveData& save = *SaveData::Instance;
        // The valet and ease modes have unlock flags of their own, set here so that their buttons
        // can open the lists.
        save.valetModeUnlock = save.EaseModeUnlocked = true;
        save.*c.unlocked = FirstLevels(3);
        Open(); // slide time 0.5 s
        Click(std::string("Canvas/modeSelectionPanel/") + c.modeButton);
        // Eight 100-unit buttons in an 800-unit content centred in a 400-unit view: the third
        // (centre at -150 from the view's centre) is brought to +10.
        EXPECT_EQ(manager->finalPos, engine::Vector2(160, 0));
        EXPECT_TRUE(manager->isMoveScroll);
        // Half of the 0.5 second slide. The checks ask only for a place strictly between start and
        // target, so the easing may change.
        Tick(0.25);
        const float halfway = Content(c.grid, c.scroll)->anchoredPosition.x;
        EXPECT_GT(halfway, 0.0f);
        EXPECT_LT(halfway, 160.0f) << "it slides, it does not jump";
        // Completes exactly 0.5 seconds, so the slide may not overrun its time.
        Tick(0.25);
        EXPECT_NEAR(Content(c.grid, c.scroll)->anchoredPosition.x, 160.0f, 0.01f);
        // Index 2 is the third level: its centre at -150 moved by 160 gives 10.
        EXPECT_NEAR(OffsetInView(c.grid, c.scroll, 2), 10.0f, 0.01f);
        Click("Canvas/backBtn");
    }
}

TEST_F(ScrollCheckerTest, WithoutAModeTheListSlidesToTheLastStoredTarget) {
    Open();
    // Written by hand to play the part of a target left from earlier. With no mode set, nothing
    // may replace it.
    manager->finalPos = engine::Vector2(-120, 0);
    ASSERT_FALSE(GlobalManager::Instance().isCareerMode);
    // Shown directly instead of through its mode button, which leaves isCareerMode false.
    manager->careerModeLevels->SetActive(true);
    Tick(0.6);
    EXPECT_NEAR(Content("careerModeLevels", "careerScroll")->anchoredPosition.x, -120.0f, 0.01f);
    EXPECT_EQ(manager->finalPos, engine::Vector2(-120, 0)) << "no snap without a mode";
}

TEST_F(ScrollCheckerTest, ClosingTheListPutsTheContentBackAndLogsBothPositions) {
    SaveData::Instance->Mode1_UnlockedLevel = FirstLevels(3);
    Open();
    // An odd starting place, set before the list opens, tells putting the content back from
    // resetting it to zero.
    Content("careerModeLevels", "careerScroll")->anchoredPosition = engine::Vector2(-5, 0);
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    Tick(0.6);
    Click("Canvas/backBtn");
    EXPECT_EQ(Content("careerModeLevels", "careerScroll")->anchoredPosition, engine::Vector2(-5, 0));
    // The target is still 160 although the content began at -5: it is a place to end at, not a
    // distance to travel. The whole text is matched, including its spacing and two decimals.
    EXPECT_TRUE(Logged("Initial Position (-5.00, 0.00)Final position      (160.00, 0.00)"));
}

TEST_F(ScrollCheckerTest, DraggingTheListStopsTheScrollMove) {
    Open();
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    // Makes sure the slide is under way, so the drag is what clears the flag.
    ASSERT_TRUE(manager->isMoveScroll);
    ASSERT_TRUE(Drag("Canvas/careerModeLevels/careerScroll", -40, 0));
    EXPECT_FALSE(manager->isMoveScroll);
}

// --- ScrollRectAutoScroll and SetAnchor, on a small vertical list ---

class AutoScrollTest : public testsupport::SceneFixture {
protected:
    // A 200 x 200 view over `count` 100-unit rows stacked from the top, and a "top" button above it.
    void BuildList(int count, bool withTop = true) {
        // Without withTop, top stays null and is handed to the scroll helper as null, which covers
        // a list with nothing above it.
        Build([&](engine::World& w) {
            engine::Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>();
            auto rect = [](engine::Entity* e, engine::Vector2 size) {
                auto* rt = e->AddComponent<engine::RectTransform>();
                rt->sizeDelta = size;
                return rt;
            };
            if (withTop) {
                engine::Entity* t = w.CreateEntity("top", canvas);
                rect(t, {200, 50})->anchoredPosition = {0, 200};
                top = t->AddComponent<engine::Button>();
            }
            engine::Entity* list = w.CreateEntity("list", canvas);
            rect(list, {200, 200});
            list->AddComponent<engine::Image>();
            view = list->AddComponent<engine::ScrollRect>();
            view->horizontal = false;
            engine::Entity* content = w.CreateEntity("content", list);
            auto* c = rect(content, {200, 100.0f * static_cast<float>(count)});
            // Anchored and pivoted at the top edge, so more rows lengthen the content downwards
            // and scroll position 1 shows row 0.
            c->anchorMin = c->anchorMax = c->pivot = {0.5f, 1};
            view->content = c;
            for (int i = 0; i < count; ++i) {
                engine::Entity* row = w.CreateEntity("item" + std::to_string(i), content);
                auto* r = rect(row, {200, 100});
                r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1};
                // Row i starts 100 * i below the content's top: row 3 covers 300 to 400.
                r->anchoredPosition = {0, -100.0f * static_cast<float>(i)};
                row->AddComponent<engine::Image>();
                items.push_back(row->AddComponent<engine::Button>());
            }
            // Added once the rows exist. The links are made on a frame, not here, so a test can
            // change a row's navigation between BuildList and its first Frames call.
            auto* auto_ = list->AddComponent<ScrollRectAutoScroll>();
            auto_->selectOnTop = top;
            autoScroll = auto_;
        });
    }
    // Needs a built world, so call it after BuildList.
    engine::EventSystem& events() { return world().GetOrAddSystem<engine::EventSystem>(); }

    engine::Button* top = nullptr;
    engine::ScrollRect* view = nullptr;
    ScrollRectAutoScroll* autoScroll = nullptr;
    // In order from top to bottom. BuildList appends without clearing, so call it once per test,
    // or the indexes would point at the rows of the earlier list.
    std::vector<engine::Button*> items;
};

TEST_F(AutoScrollTest, LinksTheRowsTopToBottom) {
    BuildList(4);
    engine::Button* left = top;
    items[0]->navigation.selectOnLeft = left; // the first row keeps its own side links
    // The same side link as on the first row, plus wrapAround, but on a middle row, where both
    // must be cleared.
    items[2]->navigation.selectOnLeft = left;
    items[2]->navigation.wrapAround = true;
    Frames(1);
    struct Case {
        int row;
        engine::Selectable* up;
        engine::Selectable* down;
        engine::Selectable* left;
    };
    // The first row leads up to the button above the list, and the last row leads nowhere down
    // instead of going round to the first.
    const std::vector<Case> cases = {
        {0, top, items[1], left},
        {1, items[0], items[2], nullptr},
        {2, items[1], items[3], nullptr},
        {3, items[2], nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const engine::Navigation& nav = items[static_cast<size_t>(c.row)]->navigation;
        EXPECT_EQ(nav.mode, engine::NavigationMode::Explicit);
        EXPECT_EQ(nav.selectOnUp.Get(), c.up);
        EXPECT_EQ(nav.selectOnDown.Get(), c.down);
        EXPECT_EQ(nav.selectOnLeft.Get(), c.left);
        EXPECT_EQ(nav.selectOnRight.Get(), nullptr);
        EXPECT_FALSE(nav.wrapAround);
    }
}

TEST_F(AutoScrollTest, ASingleRowOnlyGetsItsModeAndUpLink) {
    BuildList(1);
    engine::Navigation& nav = items[0]->navigation;
    // Set beforehand to show that a lone row, with no next row to link to, keeps the down link it
    // had.
    nav.selectOnDown = top;
    Frames(1);
    EXPECT_EQ(nav.mode, engine::NavigationMode::Explicit);
    EXPECT_EQ(nav.selectOnUp.Get(), top);
    EXPECT_EQ(nav.selectOnDown.Get(), top) << "left alone";
}

TEST_F(AutoScrollTest, JumpsToTheSelectedRowOnTheFirstFrame) {
    BuildList(5, false);
    // Selected before any frame has run, which is the case where the view jumps straight to the
    // row instead of easing.
    events().SetSelectedGameObject(items[4]->entity());
    Frames(1);
    // The position runs from 1 at the top to 0 at the bottom, and a row's target is 1 - row /
    // (rows - 1). Row 4 of five gives 1 - 4/4 = 0.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4f) << "the last row: the bottom";
}

TEST_F(AutoScrollTest, FollowsTheSelectionWithKeysUnlessThePointerIsOverTheView) {
    BuildList(5);
    // Uses up the first frame and its jump, so the selection made below has to be followed by
    // easing.
    Frames(1);
    ASSERT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f);

    events().SetSelectedGameObject(items[3]->entity()); // a key step would select it
    ASSERT_TRUE(Key("down", true));
    const float afterOneFrame = view->verticalNormalizedPosition();
    EXPECT_LT(afterOneFrame, 1.0f);
    // 0.25 is the target for row 3, 1 - 3/4, so being above it means the view is still on its way.
    EXPECT_GT(afterOneFrame, 0.25f) << "eased, not jumped";
    Tick(1.0);
    ASSERT_TRUE(Key("down", false));
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f - 3.0f / 4.0f, 1e-3f);

    // A finger on a row in view: the view stays where the player puts it.
    events().SetSelectedGameObject(items[0]->entity());
    // Row 3 can be pressed because it is in view: at 0.25 the 500-unit content is scrolled by 225
    // of its 300, so the 200-unit view covers 225 to 425 and the row 300 to 400.
    ASSERT_TRUE(Press("Canvas/list/content/item3")); // also selects row 3
    EXPECT_TRUE(autoScroll->isMouseOver());
    // Matches neither row 0's target of 1 nor row 3's of 0.25, so following either would move the
    // view away from it.
    view->SetVerticalNormalizedPosition(0.5f);
    Tick(0.5);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // Letting go aims at the selected row again, the pressed one.
    ASSERT_TRUE(Release("Canvas/list/content/item3"));
    EXPECT_FALSE(autoScroll->isMouseOver());
    // Ending at row 3's target, not row 0's, shows that the press changed the selection and that
    // following resumes after release.
    Tick(1.0);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f - 3.0f / 4.0f, 1e-3f);
}

TEST_F(AutoScrollTest, SetAnchorPinsItsElementEveryFrame) {
    engine::RectTransform* rt = nullptr;
    Build([&](engine::World& w) {
        engine::Entity* canvas = w.CreateEntity("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Entity* e = w.CreateEntity("badge", canvas);
        rt = e->AddComponent<engine::RectTransform>();
        auto* pin = e->AddComponent<SetAnchor>();
        // The two position values differ, as do the two pivot values, so mixing up x and y would
        // fail the checks.
        pin->x = 12;
        pin->y = -8;
        pin->aminx = pin->aminy = 1;
        pin->amaxx = pin->amaxy = 1;
        pin->apivotx = 1;
        pin->apivoty = 0.5f;
    });
    Frames(1);
    EXPECT_EQ(rt->anchoredPosition, engine::Vector2(12, -8));
    // Spoils the position, the lower anchor and the pivot after they were applied once. Pinning
    // done only at the start would pass the first check and fail the ones after the next frame.
    rt->anchoredPosition = {0, 0};
    rt->anchorMin = {0, 0};
    rt->pivot = {0, 0};
    Frames(1);
    EXPECT_EQ(rt->anchoredPosition, engine::Vector2(12, -8));
    EXPECT_EQ(rt->anchorMin, engine::Vector2(1, 1));
    EXPECT_EQ(rt->anchorMax, engine::Vector2(1, 1));
    EXPECT_EQ(rt->pivot, engine::Vector2(1, 0.5f));
}

} // namespace
