// The screen audit on tiny screens, one per fault it knows and a few that must pass: a clean screen
// reports nothing, each broken one exactly its fault.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace engine;
using uitest::AddCanvas;

const Color kBackdrop(0.08f, 0.14f, 0.23f, 1); // #15233A
// The same blue at 94 % opacity, the default face of FullScreen panels. Panels in this colour hide
// the title under them: no case expects the two to be read together.
const Color kPanel(0.08f, 0.14f, 0.23f, 0.94f);
const Color kAmber(1, 0.7f, 0, 1);          // #FFB300
const Color kDarkText(0.1f, 0.1f, 0.1f, 1); // #1A1A1A

// The Image makes the box solid to the audit as well as visible: a later sibling box drawn over a
// button is named as what covers it, as "sticker" and "banner" are below.
Entity* Box(World& w, const std::string& name, Entity* parent, Vector2 position, Vector2 size, Color colour) {
    Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchoredPosition = position; // from the parent's middle
    rt->sizeDelta = size;
    e->AddComponent<Image>()->color = colour;
    return e;
}

// Starts as a zero-size Box and then moves the anchors to the parent's corners. A stretched rect
// is the anchor span plus sizeDelta, so a sizeDelta of {0, 0} fills the parent exactly, whatever
// its size.
Entity* FullScreen(World& w, const std::string& name, Entity* parent, Color colour = kPanel) {
    Entity* e = Box(w, name, parent, {0, 0}, {0, 0}, colour);
    auto* rt = e->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return e;
}

// Centred 22 px text in a box of the given size, white unless told otherwise. The position is
// measured from the parent's middle, as for Box, so a label at {0, 0} with its button's size
// covers the button's face.
Text* Label(World& w, const std::string& name, Entity* parent, const std::string& value, Vector2 position,
            Vector2 size, Color colour = Color::White()) {
    Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    auto* t = e->AddComponent<Text>();
    t->text = value;
    t->fontSize = 22;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = colour;
    // Labels lie on top of the buttons they name, so they must not catch the pointer themselves.
    t->raycastTarget = false;
    return t;
}

// An amber button with a dark label that fits it.
Button* AddButton(World& w, const std::string& name, Entity* parent, Vector2 position,
                  const std::string& label = "OK", Vector2 size = {160, 60}) {
    Entity* e = Box(w, name, parent, position, size, kAmber);
    // An empty label makes no Text at all, so a case about the button's shape, such as ZeroSize,
    // doesn't get a text fault on top.
    if (!label.empty()) Label(w, "Label", e, label, {0, 0}, size, kDarkText);
    // The Button is returned rather than its entity: cases go through entity() to mark it with
    // ClosesPanel, or hand it to a TestBackKey as the control.
    return e->AddComponent<Button>();
}

// Tells the audit which control the back key presses. A case adds it to the canvas and sets
// control, which may be a button inside the open panel or one behind it.
struct TestBackKey : BackKey {
    Ref<Selectable> control;
    Selectable* BackControl() override { return control.Get(); }
};

// A screen every case starts from: a backdrop, a title and a button, all as they should be.
struct Base {
    Entity* canvas = nullptr;
    Button* play = nullptr;
};

// Siblings are drawn in the order they are created, so the opaque backdrop comes first and
// whatever a case adds to the canvas lies over all three. The title spans y 220 to 280 and the
// button y -230 to -170, clear of each other and inside the 360 units from the middle to each
// edge.
Base BuildBase(World& w) {
    Base b;
    b.canvas = AddCanvas(w, "Canvas");
    FullScreen(w, "backdrop", b.canvas, kBackdrop);
    Label(w, "title", b.canvas, "Driving School", {0, 250}, {600, 60});
    b.play = AddButton(w, "play", b.canvas, {0, -200}, "Play");
    return b;
}

// A reward pop-up and a full-screen results panel, both hidden: the cases open them in either order.
void RewardAndResults(World& w, Base& b) {
    // Created before the results, so the reward stays under them whichever is opened first. Both
    // buttons sit at {0, -80} from the middle of the canvas, so "replay" lies exactly over
    // "driveNow" when both show.
    Entity* reward = Box(w, "reward", b.canvas, {0, 0}, {600, 300}, kBackdrop);
    AddButton(w, "driveNow", reward, {0, -80}, "Drive");
    reward->SetActive(false);
    Entity* results = FullScreen(w, "results", b.canvas);
    // ClosesPanel gives the results a way out; without it both cases would also have to expect a
    // trap.
    AddButton(w, "replay", results, {0, -80}, "Replay")->entity()->AddComponent<ClosesPanel>();
    results->SetActive(false);
}

// One fault a case must produce. The path is the entity's names from the canvas down, joined with
// slashes.
struct Expected {
    std::string fault;
    std::string path;
    // Split at the first "=": "by=Canvas/sticker" asks for the detail "by" with the value
    // "Canvas/sticker". When empty, only the fault and the path are compared.
    std::string detail; // "key=value" of one detail, or empty
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct AuditCase {
    const char* name;
    // Adds to the finished base screen while the scene is being built; may be null, as for the
    // clean screen.
    std::function<void(World&, Base&)> build;
    std::function<void(World&, Base&)> after; // what the player then opens, in order, or none
    // In the order the audit reports them, since the test compares by index. An empty list means
    // the screen must pass.
    std::vector<Expected> faults;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// AuditCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const AuditCase& c, std::ostream* os) {
    *os << c.name;
}

// SceneFixture is already a test fixture, so the parameter comes in through WithParamInterface
// instead of TestWithParam, which would bring a second Test base.
class ScreenAuditCases : public testsupport::SceneFixture, public ::testing::WithParamInterface<AuditCase> {};

// Builds the base screen plus the case's additions, lets the player's steps run, audits once and
// compares the whole list. As an extra fault fails too, each case also proves that the title and
// the play button raise nothing unexpected.
TEST_P(ScreenAuditCases, ReportsExactlyTheFaultsOfTheScreen) {
    const AuditCase& c = GetParam();
    Device::SetScreenSize(1280, 720);
    Base base;
    Build([&](World& w) {
        base = BuildBase(w);
        // Calling an empty std::function throws, so cases without a build or an after step are
        // skipped here and below.
        if (c.build) c.build(w, base);
    });
    // Runs once the scene is built, because the order in which panels are switched on is what the
    // last two cases test: the same scene gives one fault or none depending on it.
    if (c.after) c.after(world(), base);

    const std::vector<AuditFault> faults = AuditScreen(world(), {1280, 720});
    std::vector<std::string> seen, wanted;
    for (const AuditFault& f : faults)
        seen.push_back(f.ToJson().dump());
    // Fatal on purpose: the loop below indexes both lists with the same i, so they must be equally
    // long. The message shows every fault found as JSON.
    ASSERT_EQ(faults.size(), c.faults.size()) << testing::PrintToString(seen);
    for (size_t i = 0; i < faults.size(); ++i) {
        const Expected& e = c.faults[i];
        EXPECT_EQ(faults[i].fault, e.fault) << seen[i];
        EXPECT_EQ(faults[i].path, e.path) << seen[i];
        if (e.detail.empty()) continue;
        const auto eq = e.detail.find('=');
        const std::string key = e.detail.substr(0, eq), value = e.detail.substr(eq + 1);
        // Also fatal, so a detail that isn't there ends the test with the fault's JSON and is
        // never read on the next line.
        ASSERT_TRUE(faults[i].details.contains(key)) << seen[i];
        EXPECT_EQ(faults[i].details[key].get<std::string>(), value) << seen[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAuditCases,
    ::testing::Values(
        AuditCase{"Clean", nullptr, nullptr, {}},
        AuditCase{"CoveredByABox",
                  [](World& w, Base& b) {
                      // The sticker spans x -150 to 150 and y -250 to -150, so it hides the whole
                      // play button, 160 by 60 around the same point.
                      Box(w, "sticker", b.canvas, {0, -200}, {300, 100}, kBackdrop);
                  },
                  nullptr,
                  {{"unreachable", "Canvas/play", "by=Canvas/sticker"}}},
        AuditCase{"OffScreen",
                  [](World& w, Base& b) {
                      // The canvas reaches 640 units to each side and this button spans x -880 to
                      // -720, so no part of it shows. Its label is out of sight too, yet only the
                      // button is reported.
                      AddButton(w, "gone", b.canvas, {-800, 0});
                  },
                  nullptr,
                  {{"unreachable", "Canvas/gone", "reason=off screen"}}},
        AuditCase{"ZeroSize",
                  [](World& w, Base& b) {
                      AddButton(w, "flat", b.canvas, {300, 0}, "", {160, 0});
                  },
                  nullptr,
                  {{"unreachable", "Canvas/flat", "reason=zero size"}}},
        AuditCase{"ScrolledOutOfItsView",
                  [](World& w, Base& b) {
                      // The view shows x -200 to 200. The content is 1200 wide and centred at 400,
                      // so it runs from -200 to 1000: "first" is centred at -100, inside the view,
                      // and "last" at 900, far past its right edge. Only "last" is a fault,
                      // although it belongs to a list that scrolls.
                      Entity* view = Box(w, "list", b.canvas, {0, 0}, {400, 100}, kBackdrop);
                      auto* scroll = view->AddComponent<ScrollRect>();
                      Entity* content = w.CreateEntity("content", view);
                      scroll->content = content->AddComponent<RectTransform>();
                      scroll->content->sizeDelta = {1200, 100};
                      scroll->content->anchoredPosition = {400, 0}; // its left third shows
                      AddButton(w, "first", content, {-500, 0}, "1", {180, 60});
                      AddButton(w, "last", content, {500, 0}, "3", {180, 60});
                  },
                  nullptr,
                  {{"unreachable", "Canvas/list/content/last", "reason=off screen"}}},
        AuditCase{"TextTooLongForItsBox",
                  [](World& w, Base& b) {
                      // Text may shrink to half its size before it grows past its box. Even at 11
                      // px this sentence needs more room than 120 by 30 gives.
                      Label(w, "hint", b.canvas, "A sentence far too long for its little box", {300, 100},
                            {120, 30});
                  },
                  nullptr,
                  {{"overflow", "Canvas/hint", ""}}},
        AuditCase{"TextCutOffByTheScreen",
                  [](World& w, Base& b) {
                      // The box spans x 560 to 760 and the screen ends at 640. The centred word
                      // sits around 660, so the edge cuts through it although it fits its own box.
                      Label(w, "edge", b.canvas, "Coins", {660, 100}, {200, 40});
                  },
                  nullptr,
                  {{"overflow", "Canvas/edge", "reason=cut off"}}},
        AuditCase{"TextOverText",
                  [](World& w, Base& b) {
                      // The same box as the title's. The text drawn later is the one reported, and
                      // the one under it is named in "other".
                      Label(w, "subtitle", b.canvas, "Lesson 1", {0, 250}, {600, 60});
                  },
                  nullptr,
                  {{"overlap", "Canvas/subtitle", "other=Canvas/title"}}},
        // An "on" face that lets the label under it show through: both words read at once.
        AuditCase{"ALabelShowingThroughItsButtonsFace",
                  [](World& w, Base& b) {
                      // At 60 % opacity the face doesn't hide "Play". It is a child of the button
                      // and covers all of it, yet the button is not reported as unreachable: its
                      // own children don't block it.
                      Entity* face =
                          Box(w, "On", b.play->entity(), {0, 0}, {160, 60}, Color(0.1f, 0.3f, 0.15f, 0.6f));
                      Label(w, "Label", face, "ON", {0, 0}, {160, 60});
                  },
                  nullptr,
                  {{"overlap", "Canvas/play/On/Label", "other=Canvas/play/Label"}}},
        // A lock drawn over a card's sign hides it: only "Locked" shows.
        AuditCase{"ALockCoverHidingWhatIsUnderIt",
                  [](World& w, Base& b) {
                      // At 92 % the cover counts as hiding what is under it, while the 60 % face
                      // above and the 75 % dim below do not. A change to the audit's limit has to
                      // stay between 75 and 92 % for these cases to hold.
                      Entity* cover = Box(w, "lock", b.play->entity(), {0, 0}, {160, 60},
                                          Color(0.04f, 0.06f, 0.1f, 0.92f));
                      Label(w, "lockedText", cover, "Locked", {0, 0}, {160, 60});
                  },
                  nullptr,
                  {}},
        AuditCase{"APopUpOverATextIsNoOverlap",
                  [](World& w, Base& b) {
                      // The pop-up spans y 200 to 300 and is opaque, so the title at 220 to 280 is
                      // gone behind it even though the message takes the very same place.
                      Entity* pop = Box(w, "popup", b.canvas, {0, 250}, {700, 100}, kBackdrop);
                      Label(w, "message", pop, "Well done", {0, 0}, {600, 60});
                  },
                  nullptr,
                  {}},
        // The screen under a pop-up's 75 % dim still reads through it, under the pop-up's heading.
        AuditCase{"WordsReadingThroughADimmedPopUp",
                  [](World& w, Base& b) {
                      Entity* dim = FullScreen(w, "settings", b.canvas, Color(0, 0, 0, 0.75f));
                      Label(w, "heading", dim, "Settings", {0, 250}, {600, 60});
                      // The way out keeps a trap fault from joining the overlap this case is
                      // about.
                      AddButton(w, "back", dim, {0, -150}, "Back")->entity()->AddComponent<ClosesPanel>();
                  },
                  nullptr,
                  {{"overlap", "Canvas/settings/heading", "other=Canvas/title"}}},
        AuditCase{"APopUpsOwnCardHidesTheScreenUnderIt",
                  [](World& w, Base& b) {
                      Entity* dim = FullScreen(w, "settings", b.canvas, Color(0, 0, 0, 0.75f));
                      // Same dim and same heading as in the case before, but the opaque card spans
                      // y -320 to 320 and so lies between the heading and the title.
                      Entity* card = Box(w, "card", dim, {0, 0}, {800, 640}, kBackdrop);
                      Label(w, "heading", card, "Settings", {0, 250}, {600, 60});
                      AddButton(w, "back", card, {0, -150}, "Back")->entity()->AddComponent<ClosesPanel>();
                  },
                  nullptr,
                  {}},
        AuditCase{"PaleTextOnAPaleBox",
                  [](World& w, Base& b) {
                      // White on this near-white has a contrast of only about 1.1 : 1. The fault
                      // names the text's colour, which is Label's default white.
                      Entity* swatch =
                          Box(w, "swatch", b.canvas, {300, 0}, {200, 80}, Color(0.95f, 0.95f, 0.95f, 1));
                      Label(w, "mark", swatch, "SELECTED", {0, 0}, {200, 80});
                  },
                  nullptr,
                  {{"contrast", "Canvas/swatch/mark", "colour=#FFFFFF"}}},
        // The same pale label on a button that is switched off for now: an inactive control's text
        // is not judged.
        AuditCase{"PaleTextOnASwitchedOffButton",
                  [](World& w, Base& b) {
                      Entity* swatch =
                          Box(w, "swatch", b.canvas, {300, 0}, {200, 80}, Color(0.95f, 0.95f, 0.95f, 1));
                      Label(w, "mark", swatch, "SELECTED", {0, 0}, {200, 80});
                      // The button is on the label's parent, so the audit has to look up from the
                      // text to find the control it belongs to.
                      swatch->AddComponent<Button>()->interactable = false;
                  },
                  nullptr,
                  {}},
        AuditCase{"PanelWithoutAWayOut",
                  [](World& w, Base& b) {
                      // The only button in the store has no ClosesPanel, so the panel itself is
                      // reported. The play button behind it is not: a control under an open panel
                      // is expected to be out of reach.
                      Entity* store = FullScreen(w, "store", b.canvas);
                      AddButton(w, "buy", store, {0, 0}, "Buy");
                  },
                  nullptr,
                  {{"trap", "Canvas/store", ""}}},
        AuditCase{"PanelWithACloseButton",
                  [](World& w, Base& b) {
                      Entity* store = FullScreen(w, "store", b.canvas);
                      AddButton(w, "buy", store, {0, 0}, "Buy");
                      // The one difference from the trap above: a reachable button marked
                      // ClosesPanel. The mark counts, not the entity's name.
                      AddButton(w, "close", store, {0, -150}, "Close")->entity()->AddComponent<ClosesPanel>();
                  },
                  nullptr,
                  {}},
        AuditCase{
            "PanelWhoseCloseButtonIsCovered",
            [](World& w, Base& b) {
                Entity* store = FullScreen(w, "store", b.canvas);
                AddButton(w, "close", store, {0, -150}, "Close")->entity()->AddComponent<ClosesPanel>();
                // Created after the button and larger than it, so it takes every press meant for
                // it. A way out that can't be reached is none, hence two faults, the button's
                // before the panel's.
                Box(w, "banner", store, {0, -150}, {400, 120}, kBackdrop);
            },
            nullptr,
            {{"unreachable", "Canvas/store/close", "by=Canvas/store/banner"}, {"trap", "Canvas/store", ""}}},
        AuditCase{"PanelThatEscapeCloses",
                  [](World& w, Base& b) {
                      Entity* store = FullScreen(w, "store", b.canvas);
                      Button* close = AddButton(w, "close", store, {0, -150}, "Close");
                      close->entity()->AddComponent<ClosesPanel>();
                      Box(w, "banner", store, {0, -150}, {400, 120}, kBackdrop);
                      // The back key presses the covered button without needing the pointer, so
                      // the trap is gone while the button is still reported as unreachable.
                      b.canvas->AddComponent<TestBackKey>()->control = close;
                  },
                  nullptr,
                  {{"unreachable", "Canvas/store/close", "by=Canvas/store/banner"}}},
        AuditCase{"EscapePressingSomethingBehindThePanelIsNoWayOut",
                  [](World& w, Base& b) {
                      // The play button is marked as closing a panel and the back key does press
                      // it, but it lies outside "daily" and under it, so that panel still counts
                      // as a trap.
                      b.play->entity()->AddComponent<ClosesPanel>();
                      b.canvas->AddComponent<TestBackKey>()->control = b.play;
                      FullScreen(w, "daily", b.canvas);
                  },
                  nullptr,
                  {{"trap", "Canvas/daily", ""}}},
        AuditCase{
            "ACoverThatGoesByItself",
            [](World& w, Base& b) { FullScreen(w, "loading", b.canvas)->AddComponent<TransientPanel>(); },
            nullptr,
            {}},
        AuditCase{"NoticeUnderAPanel",
                  [](World& w, Base& b) {
                      // Created before the wheel and therefore drawn under it. The wheel has its
                      // own close button, so the hidden notice is the only fault.
                      Entity* notice = Box(w, "noVideo", b.canvas, {0, 0}, {500, 80}, kBackdrop);
                      notice->AddComponent<Notice>();
                      Label(w, "Label", notice, "No video available", {0, 0}, {480, 60});
                      Entity* wheel = FullScreen(w, "wheel", b.canvas);
                      AddButton(w, "close", wheel, {0, -150}, "Close")->entity()->AddComponent<ClosesPanel>();
                  },
                  nullptr,
                  {{"notice under panel", "Canvas/noVideo", "under=Canvas/wheel"}}},
        AuditCase{"NoticeOverAPanel",
                  [](World& w, Base& b) {
                      Entity* wheel = FullScreen(w, "wheel", b.canvas);
                      AddButton(w, "close", wheel, {0, -150}, "Close")->entity()->AddComponent<ClosesPanel>();
                      // Now created last, so it is drawn on top. It spans y -40 to 40 and leaves
                      // the close button, y -180 to -120, free.
                      Entity* notice = Box(w, "noVideo", b.canvas, {0, 0}, {500, 80}, kBackdrop);
                      notice->AddComponent<Notice>();
                      Label(w, "Label", notice, "No video available", {0, 0}, {480, 60});
                  },
                  nullptr,
                  {}},
        // The results panel opens first, then a reward drawn under it: the player never sees it.
        AuditCase{
            "PopUpShownAfterThePanelOverIt",
            RewardAndResults,
            [](World&, Base& b) {
                // The reward opens while the results already cover it. The fault names "replay",
                // the topmost thing over the button, and not the panel it stands on.
                b.canvas->Find("results")->SetActive(true);
                b.canvas->Find("reward")->SetActive(true);
            },
            {{"unreachable", "Canvas/reward/driveNow", "by=Canvas/results/replay"}}},
        // The same two opened the other way round: the reward is simply behind the results.
        AuditCase{
            "PopUpShownBeforeThePanelOverIt",
            RewardAndResults,
            [](World&, Base& b) {
                b.canvas->Find("reward")->SetActive(true);
                b.canvas->Find("results")->SetActive(true);
            },
            {}}),
    [](const ::testing::TestParamInfo<AuditCase>& info) { return std::string(info.param.name); });

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black gives
// 1.05 / 0.05 = 21, the order of the colours doesn't matter and a colour against itself gives 1.
TEST(ContrastRatio, FollowsTheRelativeLuminanceFormula) {
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio(Color::Grey(), Color::Grey()), 1.0f, 1e-6f);
    // #767676 on white is the lightest grey that passes 4.5 : 1.
    const float g = 118.0f / 255.0f;
    // The luminance of this grey is about 0.181, and 1.05 / 0.231 is about 4.54.
    EXPECT_NEAR(ContrastRatio(Color(g, g, g, 1), Color::White()), 4.54f, 0.01f);
    // White on the amber primary fails; the palette's dark text on it passes.
    EXPECT_LT(ContrastRatio(Color::White(), kAmber), 4.5f);
    // Amber has a luminance of about 0.53, which gives about 9.7 with the dark text and only about
    // 1.8 with white.
    EXPECT_GT(ContrastRatio(kDarkText, kAmber), 4.5f);
}

// Compares the dumped string, not the parsed values, so the order of the keys is part of the test:
// fault, path, then the details as they were given. Sorted keys would put "by" first.
TEST(AuditFaultJson, PutsTheKindAndThePathFirst) {
    AuditFault f{"unreachable", "Canvas/play", {{"reason", "covered"}, {"by", "Canvas/panel"}}};
    EXPECT_EQ(f.ToJson().dump(),
              R"({"fault":"unreachable","path":"Canvas/play","reason":"covered","by":"Canvas/panel"})");
}

} // namespace
