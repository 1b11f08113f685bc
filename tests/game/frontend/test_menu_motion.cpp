// The menus' motion: pop-ups grow into place about their middle, loading covers fade in, coins
// count up to a new amount.
#include "frontend/CoverFade.h"
#include "frontend/PanelPop.h"
#include "frontend/UpdateCash.h"

#include "core/SaveData.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Entity;
using engine::Vector2;

// Tests save pointers to entities and components inside the Build callback and use them after it
// returns, while Tick and Frames move the game on between checks.
class MenuMotion : public testsupport::SceneFixture {
protected:
    Entity* canvas = nullptr;
    // Has to run before a Placed call that passes canvas as the parent, since it is what sets that
    // pointer.
    void MakeCanvas(engine::World& w) {
        canvas = w.CreateEntity("Canvas");
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {1280, 720};
        canvas->AddComponent<engine::RectTransform>();
    }
    // Equal anchors make an element of fixed size, with sizeDelta as its width and height. Anchors
    // from {0, 0} to {1, 1} with a zero sizeDelta stretch it over its parent instead.
    static engine::RectTransform* Placed(engine::World& w, const std::string& name, Entity* parent,
                                         Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                                         Vector2 size) {
        Entity* e = w.CreateEntity(name, parent);
        auto* rt = e->AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
};

// The content grows about the panel's middle as one piece: a button 200 to the right starts at 9/10
// of that and of its size, and ends where it was; a panel of its own stretched over the pop-up keeps
// its size.
TEST_F(MenuMotion, APopUpsContentGrowsAboutItsMiddleAndEndsWhereItWas) {
    engine::Device::SetScreenSize(1280, 720);
    Entity* panel = nullptr;
    engine::RectTransform* button = nullptr;
    engine::RectTransform* inner = nullptr;
    Build([&](engine::World& w) {
        MakeCanvas(w);
        panel = Placed(w, "panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->entity();
        button = Placed(w, "button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -100}, {220, 70});
        inner = Placed(w, "inner", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        panel->AddComponent<PanelPop>();
        // Hidden while still building, so the SetActive(true) below is the showing that starts the
        // pop.
        panel->SetActive(false);
    });
    panel->SetActive(true);
    auto* pop = panel->GetComponent<PanelPop>();
    // No frame runs between the showing and these checks, so the small starting pose has to be set
    // as the panel becomes active. Setting it on the next update would leave the content at full
    // size until then.
    EXPECT_TRUE(pop->Popping());
    EXPECT_FLOAT_EQ(button->entity()->transform.localScale.x, PanelPop::kFrom);
    // Position shrinks with size: at 9/10 the offset (200, -100) becomes (180, -90), which keeps
    // the button in line with the panel's middle.
    EXPECT_NEAR(button->anchoredPosition.x, 200 * PanelPop::kFrom, 1e-3);
    EXPECT_NEAR(button->anchoredPosition.y, -100 * PanelPop::kFrom, 1e-3);
    EXPECT_FLOAT_EQ(inner->entity()->transform.localScale.x, 1) << "a stretched child keeps its size";
    Tick(PanelPop::kSeconds + 0.05);
    EXPECT_FALSE(pop->Popping());
    EXPECT_FLOAT_EQ(button->entity()->transform.localScale.x, 1);
    // Compared exactly, unlike the starting offsets, so no rounding left over from the scaling is
    // accepted at the end.
    EXPECT_EQ(button->anchoredPosition, Vector2(200, -100));
    // In between it grows, in a few whole steps.
    EXPECT_LT(PanelPop::ScaleAt(0.03f), PanelPop::ScaleAt(0.09f));
    EXPECT_FLOAT_EQ(PanelPop::ScaleAt(1), 1);
}

TEST_F(MenuMotion, ACoverFadesInToItsOwnOpacityAndWhatItHoldsWithIt) {
    Entity* cover = nullptr;
    engine::Image* face = nullptr;
    engine::Text* words = nullptr;
    Build([&](engine::World& w) {
        MakeCanvas(w);
        cover = Placed(w, "cover", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->entity();
        face = cover->AddComponent<engine::Image>();
        // An opacity other than 1 tells a fade to the cover's own value from a fade to fully
        // opaque. The words keep their default colour, so the two end at different values, 0.9 and
        // 1.
        face->color = engine::Color(0.1f, 0.2f, 0.35f, 0.9f);
        Entity* label = Placed(w, "words", cover, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80})->entity();
        words = label->AddComponent<engine::Text>();
        words->text = "Loading...";
        cover->AddComponent<CoverFade>();
        cover->SetActive(false);
    });
    cover->SetActive(true);
    EXPECT_FLOAT_EQ(face->color.a, 0);
    EXPECT_FLOAT_EQ(words->color.a, 0);
    // An even fade would stand at 0.45 here, half of 0.9. The bounds of 0.2 and 0.7 leave room for
    // easing and for whole frame steps.
    Tick(CoverFade::kSeconds / 2);
    EXPECT_GT(face->color.a, 0.2f);
    EXPECT_LT(face->color.a, 0.7f);
    Tick(CoverFade::kSeconds);
    EXPECT_FLOAT_EQ(face->color.a, 0.9f);
    EXPECT_FLOAT_EQ(words->color.a, 1);
    // Shown again and hidden half-way, it keeps its own opacity for the next time.
    cover->SetActive(false);
    cover->SetActive(true);
    Tick(CoverFade::kSeconds / 2);
    // Hiding has to put the full opacity back. If the half-faded value stayed in the colour, a
    // later showing could take it for the cover's own and end too faint.
    cover->SetActive(false);
    EXPECT_FLOAT_EQ(face->color.a, 0.9f);
}

TEST_F(MenuMotion, CoinsCountUpToANewAmountAndTheFirstAmountShowsAtOnce) {
    UpdateCash* cash = nullptr;
    engine::Text* text = nullptr;
    // The save is in place before the scene is built, so the first frame already finds 500 to
    // show.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->TotalCash = 500;
    Build([&](engine::World& w) {
        Entity* e = w.CreateEntity("cash");
        text = e->AddComponent<engine::Text>();
        cash = e->AddComponent<UpdateCash>();
        cash->countSeconds = 0.6f;
    });
    Frames(1);
    EXPECT_EQ(text->text, "500") << "the first amount is not counted";
    SaveData::Instance->TotalCash = 1500;
    cash->CheckCashTxt();
    // A third of the 0.6 seconds, so the count must be strictly between the old and new amounts.
    Tick(0.2);
    EXPECT_GT(cash->Shown(), 500);
    EXPECT_LT(cash->Shown(), 1500);
    EXPECT_EQ(text->text, UpdateCash::Format(cash->Shown()));
    // Brings the total to 0.8 seconds, past the end of the count.
    Tick(0.6);
    EXPECT_EQ(text->text, "1,500");

    cash->countSeconds = 0;
    SaveData::Instance->TotalCash = 100;
    cash->CheckCashTxt();
    // No frame runs after CheckCashTxt, so the call itself must write the text. The amount also
    // falls here, from 1500 to 100.
    EXPECT_EQ(text->text, "100") << "with no count it shows at once";
}

} // namespace
