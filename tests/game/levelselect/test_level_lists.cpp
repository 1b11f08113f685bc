// The simple level lists: buttons locked past "levelReached", and the components that load a scene.
#include "levelselect/Level_comoplete_tut.h"
#include "levelselect/Level_manager.h"
#include "levelselect/ModeSelection.h"

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "support/FixtureLayout.h"
#include "support/SceneFixture.h"

#include <optional>

namespace {

// Covers two simple ways through level lists: buttons opened according to a stored number, and
// components that load another scene. Three scenes are registered, and their order matters:
// "Levels" must sit at index 1, where EnterLevels loads it, and "Next" directly after it, where
// the mode button leads. Each load of "Levels" runs the builder again and refills the pointers.
class LevelLists : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        world().RegisterScene("Menu", [](engine::World&) {});
        world().RegisterScene("Levels", [this](engine::World& w) {
            auto* list = w.CreateEntity("Level_manager")->AddComponent<Level_manager>();
            for (int i = 0; i < 4; ++i) {
                buttons[i] = w.CreateEntity("level" + std::to_string(i + 1))->AddComponent<engine::Button>();
                list->levelButtons.emplace_back(buttons[i]);
            }
            auto* mode = w.CreateEntity("ModeSelection")->AddComponent<ModeSelection>();
            engine::Entity* canvas = w.CreateEntity("Canvas");
            testsupport::MakeCanvas(canvas);
            engine::Entity* careerBtn = w.CreateEntity("careerBtn", canvas);
            testsupport::PlaceControl(careerBtn);
            mode->careerBtn = careerBtn->AddComponent<engine::Button>();
            tut = w.CreateEntity("Level_comoplete_tut")->AddComponent<Level_comoplete_tut>();
            // Here name holds the scene that Level() will load.
            tut->name = "Menu";
        });
        world().RegisterScene("Next", [](engine::World&) {});
    }
    void EnterLevels() {
        world().LoadSceneImmediate(1);
        Frames(1);
    }
    // Valid until the next scene change; EnterLevels has to run before they are used.
    engine::Button* buttons[4] = {};
    Level_comoplete_tut* tut = nullptr;
};

TEST_F(LevelLists, ButtonsPastTheLevelReachedAreLocked) {
    struct Case {
        // Empty stands for a key that was never stored, which opens one level. 9 is more than the
        // four buttons and simply opens them all.
        std::optional<int> levelReached;
        int open;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, 1}, {3, 3}, {9, 4}}) {
        SCOPED_TRACE(c.levelReached.value_or(-1));
        // Preferences outlast a scene load, so the empty case has to delete the key explicitly.
        if (c.levelReached)
            engine::PlayerPrefs::SetInt("levelReached", *c.levelReached);
        else
            engine::PlayerPrefs::DeleteKey("levelReached");
        EnterLevels();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(buttons[i]->interactable, i < c.open) << "button " << i + 1;
    }
}

TEST_F(LevelLists, ModeSelectionGoesOnAndTheTutorialLoadsItsScene) {
    EnterLevels();
    Click("careerBtn");
    EXPECT_EQ(world().ActiveScene().name, "Next");
    // The click left "Levels", so the scene is entered again to get a live tut.
    EnterLevels();
    tut->Level();
    // The requested load is carried out during the next frame.
    Frames(1);
    EXPECT_EQ(world().ActiveScene().name, "Menu");
}

} // namespace
