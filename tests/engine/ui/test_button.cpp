// Buttons fire on click only while active, enabled and interactable; refused clicks say why.
#include "UiTestScene.h"
#include "support/SceneFixture.h"

#include "engine/Inspector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <functional>

namespace {

using namespace engine;
using namespace uitest;

// Builds Canvas/Panel/Play/Label, with the Button on Play. The members are public because the
// setup functions in ClickCase are plain lambdas that receive a ButtonTest& and change the scene
// through it.
class ButtonTest : public testsupport::SceneFixture {
public:
    Entity* panel = nullptr;
    Entity* entity = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        Build([this](World& w) {
            Entity* canvas = AddCanvas(w, "Canvas");
            panel = AddFill(w, "Panel", canvas);
            entity = AddElement(w, "Play", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});
            button = entity->AddComponent<Button>();
            Entity* label = w.CreateEntity("Label", entity);
            label->AddComponent<RectTransform>();
            label->AddComponent<Text>()->text = "PLAY";
        });
        // Part of every test here, so clicks counts deliveries, and a test that adds its own
        // listener gets it called after or beside this one.
        button->onClick.AddListener([this] { ++clicks; });
    }
};

struct ClickCase {
    const char* name;
    // Runs on the built scene just before the click, and changes one condition at most.
    std::function<void(ButtonTest&)> setup;
    bool accepted;
    const char* reason; // a fragment of the refusal
    // Kept apart from accepted, since a click can be accepted and still reach no listener, as in
    // ListenersRemoved.
    int clicks;
};

class ButtonClickCases : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickCases, ClickFiresOnlyWhenActiveEnabledAndInteractable) {
    const ClickCase& c = GetParam();
    c.setup(*this);
    std::string why;
    EXPECT_EQ(TryClick("Canvas/Panel/Play", &why), c.accepted);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // Clicks are delivered in a frame's input step, so a refused click gets its chance to fire
    // wrongly before the count is read.
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
}

// The last argument names each instance after its case. Googletest needs these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickCases,
    ::testing::Values(
        ClickCase{"Plain", [](ButtonTest&) {}, true, "", 1},
        ClickCase{"InactiveSelf", [](ButtonTest& t) { t.entity->SetActive(false); }, false, "inactive", 0},
        ClickCase{"InactiveParent", [](ButtonTest& t) { t.panel->SetActive(false); }, false, "inactive", 0},
        ClickCase{"NotInteractable", [](ButtonTest& t) { t.button->interactable = false; }, false,
                  "not interactable", 0},
        ClickCase{"ComponentDisabled", [](ButtonTest& t) { t.button->SetEnabled(false); }, false,
                  "no pointer handler", 0},
        ClickCase{"ListenersRemoved", [](ButtonTest& t) { t.button->onClick.RemoveAllListeners(); }, true, "",
                  0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ClickIsDeliveredAtTheNextFrameAndRecheckedThere) {
    auto& events = world().GetOrAddSystem<EventSystem>();
    ASSERT_TRUE(events.Click(entity));
    EXPECT_EQ(clicks, 0) << "nothing happens before the frame's input step";
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // Hidden after the call but before delivery: dropped without a word.
    ASSERT_TRUE(events.Click(entity));
    // Click has already returned true, so the state is checked a second time at delivery: the
    // hidden panel makes Play inactive, and the count stays at 1.
    panel->SetActive(false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

TEST_F(ButtonTest, ClickOnTheLabelBubblesToTheButton) {
    // Label carries a Text but no pointer handler, so the click climbs to its parent Play.
    EXPECT_TRUE(Click("Canvas/Panel/Play/Label"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenerSwitchingAnotherButtonOffStopsItsQueuedClick) {
    Entity* other = nullptr;
    // A second Build adds to the scene that SetUp made, so panel is still valid as the parent.
    Build([&](World& w) {
        other = AddElement(w, "Other", panel, {0, 0}, {0, 0}, {0, 0}, {50, 50});
        other->AddComponent<Button>();
    });
    int otherClicks = 0;
    other->GetComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
    button->onClick.AddListener([&] { other->GetComponent<Button>()->interactable = false; });

    auto& events = world().GetOrAddSystem<EventSystem>();
    // The queue order matters: Play's click runs first, and its listener locks Other before the
    // second click is delivered in the same frame. Both clicks were accepted while both buttons
    // were still interactable.
    ASSERT_TRUE(events.Click(entity));
    ASSERT_TRUE(events.Click(other));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonTest, UnknownPathFailsWithTheLookupReason) {
    std::string why;
    EXPECT_FALSE(TryClick("Canvas/Panel/Missing", &why));
    EXPECT_NE(why.find("no entity"), std::string::npos) << why;
}

TEST_F(ButtonTest, InspectShowsTheInteractableFlag) {
    Inspector in;
    button->interactable = false;
    button->Inspect(in);
    EXPECT_EQ(in.Fields()["interactable"], false);
    // The one listener is the counter added in SetUp.
    EXPECT_EQ(in.Fields()["listeners"], 1);
}

} // namespace
