// Level selection: the three level-button looks, the mode buttons with their unlock rules and lock
// pop-up, remote switches, the back button, and what choosing a level stores and loads.
#include "LevelMenuFixture.h"

#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "engine/FileIO.h"
#include "engine/Time.h"

using levelselecttest::FirstLevels;
using levelselecttest::kAuthoredTextColor;
using levelselecttest::LevelMenuFixture;
using levelselecttest::LevelMenuLayout;

namespace {

// Opens the level-selection screen for prepared save data, presses its buttons and checks looks,
// flags, the saved file and the active scene. The tests write to SaveData and GlobalManager first
// and then call Open, because the screen works out its looks while it starts. Both objects outlive
// a scene load, so tests that loop over cases set the fields they depend on again before each
// Open. Widgets are reached by child position, which ties the tests to the layout built in
// LevelMenuFixture.h.
class LevelSelect : public LevelMenuFixture {
protected:
    engine::Entity* Level(const std::string& grid, int index) { return Get(LevelPath(grid, index)); }

    static bool On(engine::Entity* e) { return e && e->activeSelf(); }

    // What the player sees on a level button: 'L' locked, 'S' select, 'C' completed, '?' a mix.
    char Look(engine::Entity* b, bool career) {
        // Child 2 is the status group in both layouts: tick, lock icon, select marker and text, in
        // that order.
        engine::Entity* status = b->GetChild(2);
        // Career buttons have a frame in front of the lock cover; parking buttons start with the
        // cover.
        engine::Entity* cover = b->GetChild(career ? 1 : 0);
        const std::string text = TextOf(status->GetChild(3));
        const bool interactable = b->GetComponent<engine::Button>()->interactable;
        const bool tick = On(status->GetChild(0)), lock = On(status->GetChild(1)),
                   select = On(status->GetChild(2));
        // Cover and highlight are left out on purpose: the highlight of a completed button depends
        // on the mode, and a test of its own checks it.
        if (text == "Completed" && tick && !lock && !select) return 'C';
        if (text == "Locked" && lock && !select && On(cover) && !interactable && !On(b->GetChild(3)))
            return 'L';
        // Buttons are named by zero-based index, while the career text counts from one: button "3"
        // reads "Level 4".
        const int n = std::stoi(b->name);
        const std::string selectText = career ? "Level " + std::to_string(n + 1) : "Select";
        // The glow animator is built disabled, so finding it enabled proves that the screen
        // started it.
        const bool animated = b->GetChild(3)->GetChild(0)->GetComponent<engine::Animator>()->enabled();
        if (text == selectText && select && !On(cover) && interactable && animated) return 'S';
        return '?';
    }

    std::string Looks(const std::string& grid, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += Look(Level(grid, i), grid == "careerModeLevels");
        return out;
    }

    // Reads the save file back as a record.
    SaveData SavedRecord() {
        SaveData saved;
        auto text = engine::ReadFile(QX_SaveLoad::GetSavePath());
        // Stops at a missing file before reading its text. A failure is recorded but does not end
        // the test, and the caller then gets a record that may hold only defaults.
        EXPECT_TRUE(text && QX_SaveLoad::FromJson(*text, saved));
        return saved;
    }
};

TEST_F(LevelSelect, LevelButtonLooksFollowTheUnlockedLevels) {
    struct Case {
        const char* grid;
        // With levels 0 to 3 unlocked, 0 to 2 count as completed because a later level is open, 3
        // is the one to play, and 4 to 7 stay locked.
        std::vector<int> unlocked;
        const char* looks;
    };
    const std::vector<Case> cases = {
        {"careerModeLevels", {0}, "SLLLLLLL"},
        {"careerModeLevels", FirstLevels(4), "CCCSLLLL"},
        {"careerModeLevels", FirstLevels(8), "CCCCCCCC"}, // the last one is done as soon as it opens
        {"valetModeLevels", {0}, "SLLLLLLL"},
        {"valetModeLevels", FirstLevels(4), "CCCSLLLL"},
        {"valetModeLevels", FirstLevels(8), "CCCCCCCC"},
        {"easeModelLevels", {0}, "SLLLLLLL"},
        {"easeModelLevels", FirstLevels(4), "CCCSLLLL"},
        {"easeModelLevels", FirstLevels(8), "CCCCCCCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " with " << c.unlocked.size() << " unlocked");
        SaveData& save = *SaveData::Instance;
        // Puts all three modes back to the first level, so that nothing is left over from the case
        // before.
        save.Mode1_UnlockedLevel = save.Mode2_UnlockedLevel = save.Mode3_UnlockedLevel = {0};
        std::string grid = c.grid;
        (grid == "careerModeLevels"  ? save.Mode1_UnlockedLevel
         : grid == "valetModeLevels" ? save.Mode2_UnlockedLevel
                                     : save.Mode3_UnlockedLevel) = c.unlocked;
        Open();
        EXPECT_EQ(Looks(c.grid, 8), c.looks);
        if (grid != "careerModeLevels") {
            engine::Entity* first = Level(c.grid, 0);
            EXPECT_EQ(TextOf(first->GetChild(5)), "1") << "level-number text";
            EXPECT_EQ(TextOf(Level(c.grid, 7)->GetChild(5)), "8");
            const engine::Color badge = first->GetChild(6)->GetComponent<engine::Image>()->color;
            // One unlocked level means the first button is still to be played and its badge is
            // black; with more, it is completed and takes the completion colour.
            EXPECT_EQ(badge, c.unlocked.size() > 1 ? manager->completionColor : engine::Color::Black());
        }
    }
}

TEST_F(LevelSelect, LockedParkingButtonsHideTheBadgeAndWhitenTheirTexts) {
    Open();
    // The fixture unlocks level 0 only, so button 3 is locked.
    engine::Entity* locked = Level("valetModeLevels", 3);
    EXPECT_FALSE(locked->GetChild(6)->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(On(locked->GetChild(2)->GetChild(0))) << "no tick";
    // Children 4 and 5 are the caption and the level number. Both are authored yellow, so white
    // can only come from the screen.
    EXPECT_EQ(ColorOf(locked->GetChild(4)), engine::Color::White());
    EXPECT_EQ(ColorOf(locked->GetChild(5)), engine::Color::White());
}

TEST_F(LevelSelect, CompletedLooksDifferByModeAndRule) {
    // All levels unlocked: button 6 is completed as a predecessor, button 7 as the last one.
    SaveData& save = *SaveData::Instance;
    save.Mode1_UnlockedLevel = save.Mode2_UnlockedLevel = save.Mode3_UnlockedLevel = FirstLevels(8);
    Open();
    struct Case {
        const char* grid;
        // A button can be completed by either of two rules, and the rules leave highlight and
        // shine in different states. These columns pin down the combination for each mode.
        bool predecessorHighlight, predecessorShine, lastHighlight, lastShine;
    };
    const std::vector<Case> cases = {
        {"careerModeLevels", false, false, false, false},
        {"valetModeLevels", false, true, true, false},
        {"easeModelLevels", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const bool career = std::string(c.grid) == "careerModeLevels";
        engine::Entity* predecessor = Level(c.grid, 6);
        engine::Entity* last = Level(c.grid, 7);
        EXPECT_EQ(On(predecessor->GetChild(3)), c.predecessorHighlight);
        EXPECT_EQ(On(last->GetChild(3)), c.lastHighlight);
        // The one thing all three modes share here: the status text turns white under both rules.
        for (engine::Entity* done : {predecessor, last})
            EXPECT_EQ(ColorOf(done->GetChild(2)->GetChild(3)), engine::Color::White()) << done->name;
        // Child 1 of a career button is its lock cover, which carries no shine effect to ask.
        if (!career) {
            EXPECT_EQ(predecessor->GetChild(1)->GetComponent<tween::ShineEffect>()->enabled(),
                      c.predecessorShine);
            EXPECT_EQ(last->GetChild(1)->GetComponent<tween::ShineEffect>()->enabled(), c.lastShine);
        }
    }
}

TEST_F(LevelSelect, FirstFrameResetsTheModeFlagsAndMarksTheVisit) {
    GlobalManager& global = GlobalManager::Instance();
    // Everything is set to the opposite of what the first frame should leave behind, so that each
    // check below sees a real change.
    global.isCareerMode = global.isValetParking = global.isEaseMode = true;
    engine::Time::SetTimeScale(0);
    sound->buttonSource->loop = true;
    // Turned off here so that the click source must end up at volume 0.
    SaveData::Instance->isSoundEffectOn = false;
    Open();
    EXPECT_TRUE(global.isComingFromLevelSel);
    EXPECT_FALSE(global.isCareerMode || global.isValetParking || global.isEaseMode);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(sound->buttonSource->loop);
    EXPECT_EQ(sound->buttonSource->volume, 0.0f);
    EXPECT_EQ(TextOf("Canvas/gameHeading"), "SELECT GAME MODE");
    EXPECT_EQ(manager->WhichLevelOpen(), LevelManager::kModePanel);
}

TEST_F(LevelSelect, ModeButtonsShowCountersLocksAndCompletion) {
    struct Case {
        const char* name;
        std::vector<int> career, valet, ease;
        bool valetUnlocked, easeUnlocked;
        // Unlocked levels over the number of buttons in the grid: six unlocked of eight gives "6 /
        // 8".
        const char* careerCounter;
        bool careerCompleted;
        const char* valetCounter; // nullptr: the counter is hidden (locked)
        bool valetCompleted;
        const char* easeCounter;
        bool easeCompleted;
    };
    const std::vector<Case> cases = {
        {"first start", {0}, {0}, {0}, false, false, "1 / 8", false, nullptr, false, nullptr, false},
        {"valet open",
         FirstLevels(6),
         FirstLevels(3),
         {0},
         true,
         false,
         "6 / 8",
         false,
         "3 / 8",
         false,
         nullptr,
         false},
        {"everything played", FirstLevels(8), FirstLevels(8), FirstLevels(8), true, true, "8 / 8", true,
         "8 / 8", true, "8 / 8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = *SaveData::Instance;
        save.Mode1_UnlockedLevel = c.career;
        save.Mode2_UnlockedLevel = c.valet;
        save.Mode3_UnlockedLevel = c.ease;
        save.valetModeUnlock = c.valetUnlocked;
        save.EaseModeUnlocked = c.easeUnlocked;
        Open();

        engine::Entity* career = Get("Canvas/modeSelectionPanel/careerModeBtn");
        EXPECT_EQ(manager->levelCounter_mode1->text, c.careerCounter);
        EXPECT_EQ(On(career->GetChild(1)->GetChild(0)), c.careerCompleted);
        // Mark 0 is the completed mark and mark 2 the open mark; exactly one of the two may show.
        EXPECT_EQ(On(career->GetChild(1)->GetChild(2)), !c.careerCompleted);
        // Compares two truth values, so "Completed" appearing too early fails just like its
        // absence.
        EXPECT_EQ(TextOf(career->GetChild(2)) == "Completed", c.careerCompleted);
        EXPECT_EQ(ColorOf(career->GetChild(2)),
                  c.careerCompleted ? engine::Color::White() : kAuthoredTextColor);

        auto checkParking = [&](const std::string& button, engine::Text* counter, const char* expected,
                                bool completed) {
            SCOPED_TRACE(button);
            engine::Entity* b = Get("Canvas/modeSelectionPanel/" + button);
            engine::Entity* marks = b->GetChild(3);
            // The expected counter doubles as the lock state: nullptr stands for a locked mode.
            const bool open = expected != nullptr;
            // The screen switches the counter's parent on and off, not the text itself.
            EXPECT_EQ(On(counter->entity()->Parent()), open);
            if (open) {
                EXPECT_EQ(counter->text, expected);
            }
            EXPECT_EQ(On(b->GetChild(2)), !open) << "lock cover";
            // Cover and counter exclude each other: a locked mode shows the cover, an open one the
            // counter.
            if (!open) {
                EXPECT_TRUE(On(marks->GetChild(1))) << "lock mark";
            }
            if (open) {
                EXPECT_TRUE(b->GetComponent<engine::Button>()->interactable);
            }
            EXPECT_EQ(TextOf(b->GetChild(4)) == "Completed", completed);
            EXPECT_EQ(ColorOf(b->GetChild(4)), completed ? engine::Color::White() : kAuthoredTextColor);
            // When the mode is completed its open mark alone remains; the lock and select marks
            // both go off.
            if (completed) {
                EXPECT_TRUE(On(marks->GetChild(0)));
                EXPECT_FALSE(On(marks->GetChild(1)));
                EXPECT_FALSE(On(marks->GetChild(2)));
            }
            if (!open) {
                EXPECT_FALSE(On(marks->GetChild(0)));
            }
        };
        checkParking("valetModeBtn", manager->levelCounter_mode2.Get(), c.valetCounter, c.valetCompleted);
        checkParking("easeParkingModeBtn", manager->levelCounter_mode3.Get(), c.easeCounter, c.easeCompleted);
    }
}

TEST_F(LevelSelect, LockedModeShowsItsPopUpAndKeepsTheLevelHeading) {
    struct Case {
        const char* button;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"valetModeBtn", "Complete 6 Levels of Learning Mode to Unlock this mode"},
        {"easeParkingModeBtn", "Complete 6 Levels of Modern Mode to Unlock this mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Neither mode has been unlocked, so each button answers with its own message, which names
        // the mode to be played before it.
        Open();
        sound->buttonSource->Stop();
        // Counted before the press, so that sounds from opening the screen do not matter.
        const int clicks = sound->buttonSource->playCount();
        Click(std::string("Canvas/modeSelectionPanel/") + c.button);
        EXPECT_TRUE(On(Get("Canvas/unlockPopUp")));
        EXPECT_EQ(manager->descriptionTxt->text, c.message);
        EXPECT_EQ(manager->gameHeading->text, "SELECT GAME LEVEL") << "the heading changes first";
        EXPECT_TRUE(On(Get("Canvas/modeSelectionPanel"))) << "the mode panel stays";
        EXPECT_EQ(manager->WhichLevelOpen(), LevelManager::kModePanel);
        EXPECT_EQ(sound->buttonSource->playCount(), clicks) << "no click for a locked mode";
        // A refused press must not set a mode flag, since the flags tell later code which mode was
        // chosen.
        EXPECT_FALSE(GlobalManager::Instance().isValetParking || GlobalManager::Instance().isEaseMode);

        Click("Canvas/unlockPopUp/popUpCloseBtn");
        EXPECT_FALSE(On(Get("Canvas/unlockPopUp")));
        EXPECT_EQ(manager->gameHeading->text, "SELECT GAME LEVEL") << "closing does not restore it";
    }
}

TEST_F(LevelSelect, RemoteValetSwitchOpensForGoodRemoteEaseSwitchOnlyWhileOn) {
    SetRemoteSwitches(true, true);
    Open();
    // The valet switch is copied into the save record, which is why the mode stays open after the
    // switch is withdrawn.
    EXPECT_TRUE(SaveData::Instance->valetModeUnlock);
    EXPECT_TRUE(SavedRecord().valetModeUnlock) << "saved by the screen";
    EXPECT_FALSE(SaveData::Instance->EaseModeUnlocked) << "the ease switch is not written down";
    EXPECT_TRUE(manager->levelCounter_mode2->entity()->Parent()->activeSelf());
    EXPECT_TRUE(manager->levelCounter_mode3->entity()->Parent()->activeSelf());
    // The saved ease flag is still false at this point, so the remote switch alone lets this press
    // through.
    Click("Canvas/modeSelectionPanel/easeParkingModeBtn");
    EXPECT_TRUE(On(Get("Canvas/easeModelLevels")));
    EXPECT_TRUE(GlobalManager::Instance().isEaseMode);

    // The second Open meets the record written by the first one: valet is now open through the
    // saved flag, while ease has nothing to fall back on.
    SetRemoteSwitches(false, false); // both switches withdrawn
    Open();
    EXPECT_TRUE(manager->levelCounter_mode2->entity()->Parent()->activeSelf()) << "valet stays open";
    EXPECT_FALSE(manager->levelCounter_mode3->entity()->Parent()->activeSelf()) << "ease closes again";
    Click("Canvas/modeSelectionPanel/valetModeBtn");
    EXPECT_TRUE(On(Get("Canvas/valetModeLevels")));
    EXPECT_TRUE(GlobalManager::Instance().isValetParking);
    EXPECT_EQ(manager->WhichLevelOpen(), LevelManager::kValetGrid);
}

TEST_F(LevelSelect, BackButtonClosesTheOpenGridOrLeavesTheMenu) {
    SaveData::Instance->valetModeUnlock = true;
    SaveData::Instance->EaseModeUnlocked = true;
    struct Case {
        const char* button;
        const char* grid;
        int which;
        // Pointer to the flag that this mode sets, so one loop body can check all three modes.
        bool GlobalManager::*flag;
    };
    const std::vector<Case> cases = {
        {"careerModeBtn", "careerModeLevels", LevelManager::kCareerGrid, &GlobalManager::isCareerMode},
        {"valetModeBtn", "valetModeLevels", LevelManager::kValetGrid, &GlobalManager::isValetParking},
        {"easeParkingModeBtn", "easeModelLevels", LevelManager::kEaseGrid, &GlobalManager::isEaseMode},
    };
    // Opened once for all cases: each round has to end on the mode panel, or the next mode button
    // could not be clicked.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        Click(std::string("Canvas/modeSelectionPanel/") + c.button);
        EXPECT_EQ(manager->WhichLevelOpen(), c.which);
        EXPECT_TRUE(GlobalManager::Instance().*c.flag);
        EXPECT_TRUE(On(Get(std::string("Canvas/") + c.grid)));
        EXPECT_FALSE(On(Get("Canvas/modeSelectionPanel")));
        EXPECT_EQ(manager->gameHeading->text, "SELECT GAME LEVEL");

        Click("Canvas/backBtn");
        EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
        EXPECT_EQ(manager->WhichLevelOpen(), LevelManager::kModePanel);
        // Going back must also clear the flag, otherwise two modes would be marked as chosen in
        // the next round.
        EXPECT_FALSE(GlobalManager::Instance().*c.flag);
        EXPECT_FALSE(On(Get(std::string("Canvas/") + c.grid)));
        EXPECT_TRUE(On(Get("Canvas/modeSelectionPanel")));
        EXPECT_EQ(manager->gameHeading->text, "SELECT GAME MODE");
    }
    Click("Canvas/backBtn");
    EXPECT_EQ(world().ActiveScene().name, "MainMenu") << "from the mode panel, back leaves the screen";
}

TEST_F(LevelSelect, CareerModeSelectsTheHighestLevelReached) {
    SaveData::Instance->Mode1_UnlockedLevel = {0, 1, 2, 3};
    // Starts at 0, so the 3 below must come from pressing the mode button, before any level is
    // chosen.
    SaveData::Instance->Level = 0;
    Open();
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    EXPECT_EQ(SaveData::Instance->Level, 3);
}

TEST_F(LevelSelect, ChoosingALevelStoresItInItsOwnModeSavesAndLoadsTheGarage) {
    struct Case {
        const char* modeButton;
        const char* grid;
        // The field of the save record that belongs to this mode; the other two must stay as they
        // were.
        int SaveData::*stored;
    };
    const std::vector<Case> cases = {
        {"careerModeBtn", "careerModeLevels", &SaveData::Level},
        {"valetModeBtn", "valetModeLevels", &SaveData::ValetLevelNumber},
        {"easeParkingModeBtn", "easeModelLevels", &SaveData::easeParkingLevelNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        SaveData& save = *SaveData::Instance;
        save.valetModeUnlock = save.EaseModeUnlocked = true;
        save.Mode1_UnlockedLevel = save.Mode2_UnlockedLevel = save.Mode3_UnlockedLevel = FirstLevels(3);
        // 1 differs from the chosen index 2, so a write to the wrong field shows up.
        save.Level = save.ValetLevelNumber = save.easeParkingLevelNumber = 1;
        // Reset in every round, because the career case leaves 2 here and the parking cases must
        // find it unchanged.
        GlobalManager::Instance().careerlevelNumber = 0;
        Open();
        Click(std::string("Canvas/modeSelectionPanel/") + c.modeButton);
        // With three levels unlocked, index 2 is the highest open button and can be pressed.
        Click(LevelPath(c.grid, 2));
        EXPECT_TRUE(manager->loadingScreen->activeSelf()) << "the loading cover is up while the garage loads";
        // Read before any further frames, so the choice must be in the file by the time the click
        // returns.
        const SaveData saved = SavedRecord();
        for (int SaveData::*field :
             {&SaveData::Level, &SaveData::ValetLevelNumber, &SaveData::easeParkingLevelNumber}) {
            EXPECT_EQ(save.*field, field == c.stored ? 2 : 1);
            EXPECT_EQ(saved.*field, save.*field) << "saved at once";
        }
        // The global level number follows career choices only; a parking level leaves it at 0.
        EXPECT_EQ(GlobalManager::Instance().careerlevelNumber, c.stored == &SaveData::Level ? 2 : 0);
        // Gives the load time to finish before the active scene is checked.
        Frames(5);
        EXPECT_EQ(world().ActiveScene().name, "Garage");
    }
}

TEST_F(LevelSelect, UnlockAllLevelOpensEveryModeAndLevel) {
    LevelMenuLayout layout;
    layout.unlockAllLevel = true;
    // Shorter than the other grids, so that the unlocked list has to follow the real number of
    // buttons and not a fixed eight.
    layout.valetLevels = 4;
    Open(layout);
    // Read from the file rather than from memory, which shows that the screen saved what it
    // unlocked.
    const SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Mode1_UnlockedLevel, FirstLevels(8));
    EXPECT_EQ(saved.Mode2_UnlockedLevel, FirstLevels(4));
    EXPECT_EQ(saved.Mode3_UnlockedLevel, FirstLevels(8));
    EXPECT_TRUE(saved.valetModeUnlock && saved.EaseModeUnlocked);
    // With every level open there is no "select" button left: the last one counts as completed
    // too.
    EXPECT_EQ(Looks("valetModeLevels", 4), "CCCC");
    EXPECT_EQ(manager->levelCounter_mode3->text, "8 / 8");
}

} // namespace
