// The window's state kept around the game: the pause while the window is in the background (time,
// sound, the notice, and what the game's own pause and scene starts do meanwhile), and the size and
// full-screen choice read back from the preferences.
#include "AppOptions.h"
#include "FocusPause.h"
#include "WindowPlacement.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the background pause by calling it directly on a small scene, and the choice of window
// placement through parsed arguments and stored preferences. The fixture builds a canvas with one
// button that counts its presses, then creates the pause in that world, so losing and regaining
// the focus are plain calls that need no desktop. The pause tests read their results from the
// engine-wide clock and sound state. The placement test uses no scene: it stores a placement,
// parses a command line and checks what is chosen from the two.
class FocusPauseTest : public testsupport::SceneFixture {
protected:
    app::FocusPause* pause = nullptr;
    int presses = 0;
    void SetUp() override {
        engine::Device::SetScreenSize(1280, 720);
        Build([&](engine::World& w) {
            engine::Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::RectTransform>();
            engine::Entity* b = w.CreateEntity("Button", canvas);
            auto* rt = b->AddComponent<engine::RectTransform>();
            rt->sizeDelta = {300, 100};
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>()->onClick.AddListener([this] { ++presses; });
        });
        // Needs the world that Build has just made; one frame then runs before a test's body
        // starts.
        pause = app::FocusPause::Create(world());
        Frames(1);
    }
};

TEST_F(FocusPauseTest, HoldsTimeAndSoundBehindANoticeThatCatchesTheClickAndGivesThemBack) {
    // Moves the clock off its starting value, so that a clock reset by the pause would not pass
    // for one standing still.
    Tick(1);
    const float before = engine::Time::time();
    pause->FocusLost();
    Tick(2);
    EXPECT_FLOAT_EQ(engine::Time::time(), before) << "the game's clock stands still";
    EXPECT_TRUE(engine::AudioListener::pause) << "every sound holds where it is";
    EXPECT_TRUE(Shown("FocusPause/Notice"));
    EXPECT_EQ(TextOf(Get("FocusPause/Notice/Title")), app::FocusPause::kNotice);
    std::string why;
    // The reason is checked as well as the refusal, since a click that failed for some other cause
    // would also return false.
    EXPECT_FALSE(TryClick("Canvas/Button", &why)) << "the click that brings the window back presses nothing";
    EXPECT_THAT(why, testing::HasSubstr("covered"));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(Logged("the game is paused at"));

    pause->FocusGained();
    Tick(1);
    // Only the second after the focus returned counts: had the two held seconds run too, the clock
    // would read before + 3.
    EXPECT_NEAR(engine::Time::time(), before + 1, 0.05) << "the game goes on from where it stood";
    EXPECT_FALSE(engine::AudioListener::pause);
    EXPECT_FALSE(Shown("FocusPause/Notice"));
    EXPECT_TRUE(Click("Canvas/Button"));
    EXPECT_EQ(presses, 1);
}

// What the time scale and the sound come back to, whatever the game did before and during the pause.
TEST_F(FocusPauseTest, TheFocusComingBackRestoresWhatTheGameHadAskedFor) {
    struct Case {
        const char* what;
        float scaleBefore;
        bool soundHeldBefore;
        // Zero is a real scale the game may set, so a negative value marks the rows that set
        // nothing.
        float scaleSetWhilePaused; // < 0: none
        float scaleAfter;
        bool soundHeldAfter;
    };
    // In the last row the scale is 0 when the focus goes and the game sets 1 while away: it still
    // reads 0 during the pause, and the return gives 1, not the earlier 0.
    const std::vector<Case> cases = {
        {"a running lesson", 1, false, -1, 1, false},
        {"the game's own pause panel was open", 0, false, -1, 0, false},
        {"the sound was already held", 1, true, -1, 1, true},
        {"a slow-motion moment", 0.5f, false, -1, 0.5f, false},
        {"a scene started while away (it sets 1)", 0, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One pause object serves every row, so both settings are written afresh and nothing
        // carries over from the row before.
        engine::Time::SetTimeScale(c.scaleBefore);
        engine::AudioListener::pause = c.soundHeldBefore;
        pause->FocusLost();
        Frames(1);
        if (c.scaleSetWhilePaused >= 0) {
            engine::Time::SetTimeScale(c.scaleSetWhilePaused);
            Frames(2);
            EXPECT_EQ(engine::Time::timeScale(), 0) << "held while the window is away";
        }
        pause->FocusGained();
        // No frame runs after FocusGained, so both values must be back by the time it returns.
        EXPECT_EQ(engine::Time::timeScale(), c.scaleAfter);
        EXPECT_EQ(engine::AudioListener::pause, c.soundHeldAfter);
    }
}

app::AppOptions Parse(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("driveschool")};
    for (auto& a : args)
        argv.push_back(a.data());
    app::AppOptions o;
    std::string error;
    EXPECT_TRUE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) << error;
    return o;
}

TEST(WindowPlacement, TheCommandLineWinsOverWhatWasKeptAndToolsIgnoreIt) {
    struct Case {
        std::vector<std::string> args;
        int keptW, keptH, keptFull; // keptW 0: nothing kept
        int w, h;
        // True when the size came from the preferences, even if full screen came from the command
        // line, as in the fourth row.
        bool full, kept;
    };
    // A size on the command line also drops the kept full-screen choice: 640x360 over a kept
    // full-screen 900x600 opens as a plain window.
    const std::vector<Case> cases = {
        {{}, 0, 0, 0, 1280, 720, false, false},
        {{}, 900, 600, 1, 900, 600, true, true},
        {{"--size", "640x360"}, 900, 600, 1, 640, 360, false, false},
        {{"--fullscreen"}, 900, 600, 0, 900, 600, true, true},
        {{"--size", "640x360", "--fullscreen"}, 900, 600, 0, 640, 360, true, false},
        // A kept size --size would refuse is no size at all.
        {{}, 5, 99999, 0, 1280, 720, false, false},
        // Screenshots and benchmarks draw what their flags say, never what the last play left.
        {{"--screenshot", "x.png"}, 900, 600, 1, 1280, 720, false, false},
        {{"--bench-frames", "10"}, 900, 600, 1, 1280, 720, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " kept " + std::to_string(c.keptW) + "x" +
                     std::to_string(c.keptH));
        // Rows that keep nothing would otherwise read what an earlier row or test stored.
        engine::PlayerPrefs::DeleteAll();
        if (c.keptW) {
            app::WindowPlacement kept;
            kept.width = c.keptW;
            kept.height = c.keptH;
            kept.fullscreen = c.keptFull != 0;
            app::RememberWindowPlacement(kept);
        }
        const app::WindowPlacement p = app::ChooseWindowPlacement(Parse(c.args));
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.fullscreen, c.full);
        EXPECT_EQ(p.kept, c.kept);
    }
    engine::PlayerPrefs::DeleteAll();
}

} // namespace
