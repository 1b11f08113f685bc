// The headless runner: script parsing, command dispatch and its error lines, `show` and `scene`.
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/headless/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/SceneFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <sstream>

using namespace engine;
using namespace engine::headless;
using testing::HasSubstr;

namespace {

// Script text goes through ParseScript into numbered lines, the Runner looks each command up in a
// table and plays it against a world, and what it prints is compared line by line. The parser is
// tested alone first; the other tests share a fixture that builds one small scene and runs scripts
// on a manual clock of 50 frames a second. Within a test the world, the clock and the runner's
// error count carry on from one script to the next, while the printed text is emptied after each.
TEST(ScriptParser, SplitsWordsDropsCommentsAndReportsBadLines) {
    std::istringstream in("# a comment\n"
                          "\n"
                          "wait 1.5   # trailing comment\n"
                          "click \"Canvas/play button\"\n"
                          "show \"unterminated\n"
                          "  drag steer 10 -4\n");
    std::vector<std::string> errors;
    auto lines = ParseScript(in, &errors);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "wait");
    EXPECT_THAT(lines[0].args, testing::ElementsAre("1.5"));
    // The quotes group the words and are then dropped, so a path with a space arrives as one
    // argument.
    EXPECT_THAT(lines[1].args, testing::ElementsAre("Canvas/play button"));
    EXPECT_EQ(lines[2].number, 6);
    EXPECT_THAT(lines[2].args, testing::ElementsAre("steer", "10", "-4"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("line 5: unterminated quote"));
}

struct Speedo : Component {
    float speed = 42.5f;
    std::string label = "km/h";
    void Inspect(Inspector& in) const override {
        // The names given here are the keys `show` prints; label goes out as "text", which is also
        // repeated at the top level of the entity's JSON.
        in.Field("speed", speed);
        in.Field("text", label);
    }
};

struct KeyWatcher : Component {
    int downs = 0;
    // GetKeyDown's bool adds 0 or 1 per frame, so downs counts the frames in which a press of
    // space was seen as new.
    void Update() override { downs += Input::GetKeyDown("space"); }
};

class RunnerTest : public testsupport::SceneFixture {
protected:
    CommandTable table;
    std::ostringstream out;
    // Declared after table and out, so it is destroyed before both; it is constructed from them.
    std::unique_ptr<Runner> runner;

    void SetUp() override {
        RegisterEngineCommands(table);
        // 50 frames a second makes a frame 0.02 s, the figure behind the frame counts and times
        // expected in these tests.
        runner = std::make_unique<Runner>(world(), table, out, 50.0);
        // The function is only registered here; the scene is built by LoadSceneImmediate below,
        // whose index 0 is this scene.
        world().RegisterScene("CareerMode", [](World& w) {
            Entity* hud = w.CreateEntity("HUD");
            w.CreateEntity("speedText", hud)->AddComponent<Speedo>();
            // Two entities of one name, so that a lookup of "twin" is ambiguous.
            w.CreateEntity("twin");
            w.CreateEntity("twin");
            Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>();
            // Side by side, so that a finger reaches each.
            for (const char* name : {"playBtn", "lockedBtn"}) {
                Entity* b = w.CreateEntity(name, canvas);
                // The first letter picks the side: playBtn goes to -100, lockedBtn to 100.
                b->AddComponent<RectTransform>()->anchoredPosition = {name[0] == 'p' ? -100.0f : 100.0f, 0};
                b->AddComponent<Image>();
                b->AddComponent<Button>();
            }
            w.CreateEntity("keyWatcher")->AddComponent<KeyWatcher>();
        });
        world().LoadSceneImmediate(0);
    }

    std::vector<std::string> Run(const std::string& script) {
        std::istringstream in(script);
        // Parse errors are discarded here, so the result holds only what the runner printed.
        runner->Run(ParseScript(in, nullptr));
        std::vector<std::string> lines;
        std::istringstream o(out.str());
        for (std::string l; std::getline(o, l);)
            lines.push_back(l);
        // Emptied so that the next call returns its own lines only; without it a second script in
        // the same test would begin with the first one's output.
        out.str("");
        return lines;
    }
};

TEST_F(RunnerTest, BadLinesPrintOneErrorEachAndTheScriptGoesOn) {
    // Eight lines fail in different ways and the ninth is good: its JSON at the end shows that an
    // error does not stop the script, and errorCount comes to 8.
    auto lines = Run("bogus 1\n"
                     "wait\n"
                     "wait soon\n"
                     "frames -3\n"
                     "show nothing\n"
                     "show twin\n"
                     "wait 1e20\n"
                     "until twin 1e300\n"
                     "scene\n");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_THAT(lines[0], HasSubstr("error: line 1: unknown command 'bogus'"));
    EXPECT_THAT(lines[1], HasSubstr("error: line 2: wrong arguments for 'wait': usage: wait SECONDS"));
    EXPECT_THAT(lines[2], HasSubstr("'soon' is not a number"));
    EXPECT_THAT(lines[3], HasSubstr("frames needs a count"));
    EXPECT_THAT(lines[4], HasSubstr("no entity named 'nothing'"));
    EXPECT_THAT(lines[5], HasSubstr("ambiguous"));
    // Asks longer than ten million frames are refused rather than played for ever.
    EXPECT_THAT(lines[6], HasSubstr("wait needs a number of seconds from 0 to 200000"));
    // At 50 frames a second the limit of 200000 s is 10,000,000 frames, and it holds for until's
    // timeout just as for wait.
    EXPECT_THAT(lines[7], HasSubstr("until needs a timeout from 0 to 200000 s"));
    EXPECT_EQ(lines[8], R"({"scene":"CareerMode","buildIndex":0})");
    EXPECT_EQ(runner->errorCount, 8);
}

// `seed N` starts the draws again as --seed does: the same numbers follow whatever was drawn before.
TEST_F(RunnerTest, SeedStartsTheRandomDrawsAgain) {
    Random::InitState(99);
    // The two draws happen in the order written, first before second, and the checks below repeat
    // that order.
    const int first = Random::Range(0, 1000000), second = Random::Range(0, 1000000);
    Random::Range(0, 10); // draws made before the line change nothing after it
    EXPECT_TRUE(Run("seed 99\n").empty());
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Range(0, 1000000), second);
    EXPECT_THAT(Run("seed -1\n"), testing::ElementsAre(HasSubstr("seed needs a non-negative whole number")));
}

TEST_F(RunnerTest, PrefsPrintsTheStoreOnOneLine) {
    PlayerPrefs::SetInt("levelReached", 3);
    // 0.25 has an exact binary form, so storing and printing it need not round.
    PlayerPrefs::SetFloat("Value2", 0.25f);
    auto lines = Run("prefs\n");
    ASSERT_EQ(lines.size(), 1u);
    auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["int"]["levelReached"], 3);
    EXPECT_FLOAT_EQ(j["float"]["Value2"].get<float>(), 0.25f);
}

TEST_F(RunnerTest, ClickReachesOnlyActiveInteractableButtonsAndKeysReachInput) {
    int clicks = 0;
    Get("playBtn")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // A wrongly delivered click would add 100, so the total tells which button was hit: 1 is
    // right, 101 means the locked one fired too.
    Get("lockedBtn")->GetComponent<Button>()->onClick.AddListener([&] { clicks += 100; });
    Get("lockedBtn")->GetComponent<Button>()->interactable = false;
    // Two of the five lines print something, the click on the locked button and the unknown key;
    // commands that succeed are silent.
    auto lines = Run("click playBtn\n"
                     "click lockedBtn\n"
                     "key space down\n"
                     "key space up\n"
                     "key warp down\n");
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("error: line 2:"));
    EXPECT_THAT(lines[0], HasSubstr("not interactable"));
    EXPECT_THAT(lines[1], HasSubstr("unknown key 'warp'"));
    // Exactly one: the press reached a frame's Update, and it did not count again in a later
    // frame.
    EXPECT_EQ(Get("keyWatcher")->GetComponent<KeyWatcher>()->downs, 1);
    Get("playBtn")->SetActive(false);
    lines = Run("click Canvas/playBtn\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("error: line 1:"));
    EXPECT_EQ(clicks, 1);
}

// A finger goes where the button is drawn: what lies over it there takes the press, and a button
// outside the screen or without a size cannot be pressed at all.
TEST_F(RunnerTest, PointerCommandsFailOnAControlAFingerCannotReach) {
    // The size is fixed because the cases depend on it: half of 1280 is 640, so a button at -800
    // lies past the left edge while one at -100 is on the screen.
    Device::SetScreenSize(1280, 720);
    int clicks = 0;
    Get("playBtn")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Entity* panel = nullptr;
    Build([&](World& w) {
        panel = w.CreateEntity("panel", Get("Canvas"));
        auto* rt = panel->AddComponent<RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the panel over its whole parent. Being
        // created after the buttons it lies over them, and its Image is what takes the finger.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        panel->AddComponent<Image>();
    });
    auto* play = Get("playBtn")->GetComponent<RectTransform>();
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* error; // empty: pressed
    };
    const Case cases[] = {
        {"under an open panel", [&] { panel->SetActive(true); }, "Canvas/playBtn is covered by Canvas/panel"},
        {"left of the screen",
         [&] {
             play->anchoredPosition = {-800, 0};
         },
         "Canvas/playBtn is off screen"},
        {"without a height",
         [&] {
             play->sizeDelta = {100, 0};
         },
         "Canvas/playBtn is off screen"},
        {"in reach", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Panel, place and size all go back to a reachable button before each setup, so a case
        // differs in one thing only and nothing carries over from the case before.
        panel->SetActive(false);
        play->anchoredPosition = {-100, 0};
        play->sizeDelta = {100, 100};
        c.setup();
        const int before = clicks;
        for (const char* command : {"click", "press"}) {
            const std::string line = std::string(command) + " Canvas/playBtn";
            auto lines = Run(line + "\n");
            // An empty error string has the terminator as its first character, which is false and
            // selects the branch that expects silence.
            if (*c.error) {
                ASSERT_EQ(lines.size(), 1u) << line;
                EXPECT_EQ(lines[0], std::string("error: line 1: ") + c.error) << line;
            } else {
                EXPECT_TRUE(lines.empty()) << line << ": " << testing::PrintToString(lines);
            }
        }
        // Ends the press from the loop. For the reachable button that makes the second click: one
        // from "click", one from "press" and "release" together. For the others neither went down,
        // so the count stays where it was.
        Run("release Canvas/playBtn\n");
        EXPECT_EQ(clicks - before, *c.error ? 0 : 2) << "the click, and the press let go on the button";
        EXPECT_FALSE(Get("playBtn")->GetComponent<Button>()->isPointerDown());
    }

    // A drag starts where the finger goes down too.
    Slider* volume = nullptr;
    Build([&](World& w) {
        Entity* e = w.CreateEntity("volume", Get("Canvas"));
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchoredPosition = {300, 0};
        rt->sizeDelta = {200, 40};
        e->AddComponent<Image>();
        volume = e->AddComponent<Slider>();
    });
    // The slider was added after the panel and would lie on top of it; moving the panel to the end
    // puts it over the slider, so the drag is refused and the value stays 0.
    panel->SetAsLastSibling();
    panel->SetActive(true);
    auto lines = Run("drag Canvas/volume 100 0\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "error: line 1: Canvas/volume is covered by Canvas/panel");
    EXPECT_EQ(volume->value(), 0);
    panel->SetActive(false);
    EXPECT_TRUE(Run("drag Canvas/volume 100 0\n").empty());
    // The slider is 200 wide, so from 0 a drag of 100 brings it to 100 / 200 = 0.5.
    EXPECT_NEAR(volume->value(), 0.5f, 1e-4f) << "half the slider's length";
}

TEST_F(RunnerTest, AuditPrintsOneJsonLinePerFaultOrOk) {
    Device::SetScreenSize(1280, 720);
    // The scene as built has no fault, so the two found later come from what is added below.
    EXPECT_THAT(Run("audit\n"), testing::ElementsAre("audit: ok"));
    // A panel over the whole screen with no way off it, and a button pushed off the screen.
    Build([&](World& w) {
        Entity* panel = w.CreateEntity("panel", Get("Canvas"));
        auto* rt = panel->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        panel->AddComponent<Image>();
        Entity* gone = w.CreateEntity("gone", panel);
        // Half of the 720 high screen is 360, so 900 puts the button well outside. As it is the
        // panel's only button, its loss is also what makes the panel a trap: one mistake, two
        // lines.
        gone->AddComponent<RectTransform>()->anchoredPosition = {0, 900};
        gone->AddComponent<Image>();
        gone->AddComponent<Button>();
    });
    auto lines = Run("audit\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"fault":"unreachable","path":"Canvas/panel/gone","reason":"off screen"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["fault"], "trap");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["path"], "Canvas/panel");
    EXPECT_EQ(runner->errorCount, 0) << "faults are findings, not failed lines";
}

TEST_F(RunnerTest, WaitAndFramesAdvanceTheManualClock) {
    // One second is 50 frames, and 10 more make 60; 60 times 0.02 s is 1.2 s.
    Run("wait 1\nframes 10\n");
    EXPECT_EQ(world().clock().frameCount, 60);
    EXPECT_NEAR(world().clock().time, 1.2, 1e-9);
}

TEST_F(RunnerTest, ShowPrintsFlagsLiftedWidgetFieldsAndComponentFields) {
    // Switching off the parent leaves the child's own flag on, which is why activeSelf and
    // activeInHierarchy differ below. `show` still finds the entity.
    Get("HUD")->SetActive(false);
    auto lines = Run("show HUD/speedText\nquit\nscene\n");
    ASSERT_EQ(lines.size(), 1u) << "nothing runs after quit";
    auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["path"], "HUD/speedText");
    EXPECT_EQ(j["activeSelf"], true);
    EXPECT_EQ(j["activeInHierarchy"], false);
    EXPECT_EQ(j["text"], "km/h");
    EXPECT_FLOAT_EQ(j["components"]["Speedo"]["speed"].get<float>(), 42.5f);
    EXPECT_EQ(j["components"]["Speedo"]["enabled"], true);
    EXPECT_TRUE(runner->quitRequested);
}

} // namespace

// Shows the HUD half a second after its first frame.
struct ShowsHudLater : Component {
    Ref<Entity> hud;
    void Start() override {
        Invoke("show", 0.5f, [this] {
            // The Ref is asked again when the time comes, and a null answer skips the call, so the
            // callback does not rely on the entity still being there.
            if (Entity* e = hud.Get()) e->SetActive(true);
        });
    }
};

TEST_F(RunnerTest, UntilPlaysFramesUntilAnEntityShowsOrTheTimeoutEnds) {
    Entity* hud = Get("HUD");
    hud->SetActive(false);
    // The component sits on keyWatcher, which is active, because the HUD it is to show is switched
    // off.
    Get("keyWatcher")->AddComponent<ShowsHudLater>()->hud = hud;
    // Each of the five asks prints exactly one line, JSON with the seconds played when it is
    // reached and an error otherwise, so the results can be matched by position.
    auto lines = Run("until HUD/speedText 2\n"
                     "until Canvas/none 0.1\n"
                     "until scene CareerMode\n"
                     "until scene MainMenu 0.2\n"
                     "until scene\n");
    ASSERT_EQ(lines.size(), 5u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["until"], "HUD/speedText");
    // speedText itself was never switched off; it shows once its parent HUD does, after about 0.5
    // s or 25 frames. The tolerance of 0.05 s leaves room for two frames either way.
    EXPECT_NEAR(first["seconds"].get<double>(), 0.5, 0.05);
    EXPECT_THAT(lines[1], HasSubstr("'Canvas/none' not reached in 0.1 s"));
    // CareerMode is already loaded, yet a frame is still played, 1 / 50 = 0.02 s.
    EXPECT_NEAR(nlohmann::json::parse(lines[2])["seconds"].get<double>(), 0.02, 1e-9)
        << "one frame so the scene's first-frame hooks have run";
    EXPECT_THAT(lines[3], HasSubstr("'MainMenu' not reached in 0.2 s"));
    EXPECT_THAT(lines[4], HasSubstr("until scene needs a scene name"));
}
