// The game's first scenes as built from the shipped data: the build order, every widget a controller
// holds, the grids against the catalogue, and the way back from a scene whose data did not load.
#include "content/support/GameStart.h"

#include "content/Cars.h"
#include "content/support/ContentChecks.h"
#include "content/support/Finger.h"
#include "engine/Assets.h"

#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "debrief/BestScores.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/InitLoadingManager.h"
#include "frontend/SimpleSpin.h"
#include "frontend/SplashScreenSetting.h"
#include "levelselect/LevelManager.h"
#include "quiz/MiniGameManager.h"
#include "quiz/MiniGameUiManager.h"
#include "support/SceneFixture.h"
#include "vehicle/PedalInput.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts the game for each test, walks through its scenes, and checks what a player sees, presses
// and reads there. A test typically enters a scene, finds its controller or widgets, drives them
// by clicks, taps or keys, and then reads back panels, texts or the active scene. What the tests
// write to the shared save must be there before the scene that shows it is entered. After each
// test the log is read, and a logged error or warning fails the test unless it declared its data
// broken on purpose.
class ContentScenes : public testsupport::SceneFixture {
protected:
    void SetUp() override { testsupport::StartGame(*this); }
    // Nothing on the screens is reported missing or misbuilt.
    void TearDown() override {
        if (brokenDataOnPurpose_) return;
        // ADD_FAILURE does not stop the loop, so one run lists every logged error and then every
        // warning instead of just the first.
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error: " << line;
        for (const std::string& line : log().Texts(engine::LogLevel::Warning))
            ADD_FAILURE() << "warning: " << line;
    }
    // Loads a scene by name and runs two frames before asking which scene is active. A fatal check
    // ends just this helper and not the test that called it, so a wrong scene is reported here and
    // the caller still goes on.
    void Enter(const std::string& scene) {
        world().LoadScene(scene);
        Frames(2);
        ASSERT_EQ(world().ActiveScene().name, scene);
    }
    bool brokenDataOnPurpose_ = false;
    // Finds the single object of a type in the world. The count is a non-fatal check because a
    // fatal one cannot be used in a function that returns a value. With none found it returns
    // null, so callers test the pointer before using it; with several it reports the count and
    // returns the first.
    template <class T>
    T* Only() {
        auto all = world().FindObjectsOfType<T>();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(ContentScenes, TheBuildOrderNamesEveryScene) {
    // The position in this list is the build index: "Loading" must be 0 and "ParkingMode" 6. A
    // scene put in the middle shifts the index of those after it, so the list has to follow the
    // build order exactly.
    const std::vector<std::string> order = {"Loading",   "MainMenu",   "LevelMenu",  "Garage",
                                            "CutScenes", "CareerMode", "ParkingMode"};
    for (size_t i = 0; i < order.size(); ++i) {
        // Loads by index and without running frames, unlike Enter, so name and index can be read
        // on the next line.
        world().LoadSceneImmediate(static_cast<int>(i));
        EXPECT_EQ(world().ActiveScene().name, order[i]);
        EXPECT_EQ(world().ActiveScene().buildIndex, static_cast<int>(i));
    }
}

TEST_F(ContentScenes, TheLoadingScreenHoldsItsWidgetsAndData) {
    // No scene is entered first: the test relies on the start of the game in SetUp leaving the
    // loading screen open.
    InitLoadingManager* m = Only<InitLoadingManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->loadingPanel && m->privacyPanel && m->loadTxt && m->acceptBtn && m->moreGamesBtn &&
                m->loadingBar);
    EXPECT_GT(m->totalCash, 0);
    EXPECT_FALSE(m->loadingTxts.empty());
    EXPECT_TRUE(Get("Canvas/privacyPanel")->activeInHierarchy()) << "a first start asks for consent";
}

TEST_F(ContentScenes, TheMainMenuHoldsEveryWidgetOfTheMenuWheelAndQuiz) {
    Enter("MainMenu");
    SplashScreenSetting* s = Only<SplashScreenSetting>();
    ASSERT_NE(s, nullptr);
    // Each widget is passed as its field name with the address of the reference. A new button on
    // this controller needs its own entry here to be covered.
    contenttest::ExpectHeld<engine::Ref<engine::Button>>({
        {"dailyRewardBtn", &s->dailyRewardBtn},
        {"startBtn", &s->startBtn},
        {"settingBtn", &s->settingBtn},
        {"settingbackBtn", &s->settingbackBtn},
        {"spinWheelBtn", &s->spinWheelBtn},
        {"closeSpinWatchVideoPanel", &s->closeSpinWatchVideoPanel},
        {"spinRewardVideoBtn", &s->spinRewardVideoBtn},
        {"gyroBtn", &s->gyroBtn},
        {"steerBtn", &s->steerBtn},
        {"l_r_Btn", &s->l_r_Btn},
        {"lowQuality", &s->lowQuality},
        {"mediumQuality", &s->mediumQuality},
        {"highQuality", &s->highQuality},
        {"moreGames", &s->moreGames},
        {"privacyBtn", &s->privacyBtn},
        {"rateUsBtn", &s->rateUsBtn},
        {"rateUsBtnQuitBtn", &s->rateUsBtnQuitBtn},
        {"rateUsokBtn", &s->rateUsokBtn},
        {"musicOn", &s->musicOn},
        {"soundBtn", &s->soundBtn},
        {"get1000Coins", &s->get1000Coins},
        {"addCashBtn", &s->addCashBtn},
        {"exitAndBackBtn", &s->exitAndBackBtn},
        {"noQuitBtn", &s->noQuitBtn},
        {"yesQuitBtn", &s->yesQuitBtn},
        {"laterBtn", &s->laterBtn},
        {"contBtnCoin", &s->contBtnCoin},
    });
    contenttest::ExpectHeld<engine::Ref<engine::Entity>>({
        {"dailyRewardTime", &s->dailyRewardTime},
        {"settingPanel", &s->settingPanel},
        {"rateUsPanel", &s->rateUsPanel},
        {"otherBtns", &s->otherBtns},
        {"storePanel", &s->storePanel},
        {"spinWheelPanel", &s->spinWheelPanel},
        {"spinWheelVideoNotAvail", &s->spinWheelVideoNotAvail},
        {"dailyRewardPanel", &s->dailyRewardPanel},
        {"quitPanel", &s->quitPanel},
        {"loadingScreen", &s->loadingScreen},
        {"getCoinsPanel", &s->getCoinsPanel},
        {"watchSpinWheelVideo", &s->watchSpinWheelVideo},
    });
    EXPECT_TRUE(s->spinWheelBtnRef && s->timerTxt && s->availableSpin);

    // The wheel is reached through the menu's own reference rather than by a search of the world,
    // so the checks below apply to the wheel the menu really holds.
    SimpleSpin* wheel = s->spinWheelBtnRef.Get();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->TurnButton && wheel->closeButton && wheel->watchVideoToSpin && wheel->closeCongoPopUp);
    EXPECT_TRUE(wheel->Circle && wheel->radialLayout && wheel->spinWheelNotAvail &&
                wheel->congratulationsPanel);
    EXPECT_TRUE(wheel->rewardIcon && wheel->descriptiveTxt && wheel->availableSpin && wheel->sliceTemplate);
    // The number of slices is fixed here, so adding or removing a prize in the shipped data means
    // changing this count too.
    EXPECT_EQ(wheel->spinWheelItems.size(), 8u);

    MiniGameUiManager* q = Only<MiniGameUiManager>();
    ASSERT_NE(q, nullptr);
    contenttest::ExpectHeld<engine::Ref<engine::Button>>({
        {"miniGameBtn", &q->miniGameBtn},
        {"miniGameNextBtn", &q->miniGameNextBtn},
        {"miniGameWatchVideo", &q->miniGameWatchVideo},
        {"miniGameCloseBtn", &q->miniGameCloseBtn},
        {"homeBtn", &q->homeBtn},
        {"restartBtn", &q->restartBtn},
        {"tryAgainBtn", &q->tryAgainBtn},
    });
    contenttest::ExpectHeld<engine::Ref<engine::Text>>({
        {"questionTxt", &q->questionTxt},
        {"quizScoreTxt", &q->quizScoreTxt},
        {"watchVideoScoreTxt", &q->watchVideoScoreTxt},
        {"congoDescript", &q->congoDescript},
        {"rightAnswers", &q->rightAnswers},
        {"coinEarned", &q->coinEarned},
        {"totalQuestions", &q->totalQuestions},
        {"remarksTxt", &q->remarksTxt},
    });
    EXPECT_TRUE(q->miniGamePanel && q->congratulationPanel && q->resultPanel && q->miniGameManager);
    ASSERT_FALSE(q->options.empty());
    for (const auto& option : q->options) {
        // Fatal, because the next line goes through the reference to reach the option's children.
        ASSERT_TRUE(option);
        EXPECT_EQ(option->entity()->GetChild(0)->name, "picture") << "child 0 shows the option's picture";
    }
}

TEST_F(ContentScenes, TheLevelGridsHoldOneNamedButtonPerCatalogueLevel) {
    Enter("LevelMenu");
    LevelManager* m = Only<LevelManager>();
    ASSERT_NE(m, nullptr);
    contenttest::ExpectHeld<engine::Ref<engine::Button>>({{"careerModeBtn", &m->careerModeBtn},
                                                          {"valetModeBtn", &m->valetModeBtn},
                                                          {"easeParkingModeBtn", &m->easeParkingModeBtn},
                                                          {"popUpCloseBtn", &m->popUpCloseBtn},
                                                          {"backBtn", &m->backBtn}});
    contenttest::ExpectHeld<engine::Ref<engine::Entity>>({{"loadingScreen", &m->loadingScreen},
                                                          {"modeSelectionPanel", &m->modeSelectionPanel},
                                                          {"careerModeLevels", &m->careerModeLevels},
                                                          {"valetModeLevels", &m->valetModeLevels},
                                                          {"easeModelLevels", &m->easeModelLevels},
                                                          {"unlockPopUp", &m->unlockPopUp}});
    EXPECT_TRUE(m->loadingBar && m->levelCounter_mode1 && m->levelCounter_mode2 && m->levelCounter_mode3 &&
                m->gameHeading && m->descriptionTxt);

    auto catalogue = SpawnerObjects::Get();
    ASSERT_NE(catalogue, nullptr);
    // Ties one grid's place in the scene to the controller's button list and to the level count of
    // the catalogue. The path ends in a slash so that an index can be added: level 3 of the first
    // grid is "Canvas/careerModeLevels/careerScroll/content/3".
    struct Grid {
        const char* path;
        const std::vector<engine::Ref<engine::Button>>* buttons;
        size_t levels;
    } grids[] = {
        {"Canvas/careerModeLevels/careerScroll/content/", &m->careerModeBtns, catalogue->levelsInfo.size()},
        {"Canvas/valetModeLevels/valetScroll/content/", &m->valetModeBtns,
         catalogue->valetParkingLevel.size()},
        {"Canvas/easeModelLevels/easeScroll/content/", &m->easeParkingBtns,
         catalogue->easeParkingLevels.size()},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.path);
        // Must be fatal: the loop below runs up to the catalogue's count and indexes the button
        // list with it, so a shorter list would be read past its end.
        ASSERT_EQ(g.buttons->size(), g.levels);
        // Compares the pointers themselves: entry i of the list has to be the very button on the
        // entity named i. A list of the right length in the wrong order fails.
        for (size_t i = 0; i < g.levels; ++i)
            EXPECT_EQ((*g.buttons)[i].Get(), Get(g.path + std::to_string(i))->GetComponent<engine::Button>());
    }
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    EXPECT_TRUE(Get("Canvas/careerModeLevels")->activeInHierarchy());
    // The panel in sight and the controller's own idea of the open grid are two separate states,
    // and both must follow the click.
    EXPECT_EQ(m->WhichLevelOpen(), LevelManager::kCareerGrid);
}

// A lesson's tile lights as many stars as its best finish earned; a lesson not finished shows none.
TEST_F(ContentScenes, ALessonsTileShowsTheStarsOfItsBestFinish) {
    // Stored before the scene is entered, so the result is already there when the tiles are set
    // up. Lesson 0 gets two stars; lesson 1 is left without a result for comparison.
    ASSERT_TRUE(debrief::BestScores::OfferLesson(0, 2, 75.0f));
    Enter("LevelMenu");
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    const std::string grid = "Canvas/careerModeLevels/careerScroll/content/";
    // Builds the path from the two indices, so tile 0 and star 1 give ".../content/0/stars/star1",
    // and returns a copy of that image's colour.
    auto starColour = [&](int tile, int star) {
        return Get(grid + std::to_string(tile) + "/stars/star" + std::to_string(star))
            ->GetComponent<engine::Image>()
            ->color;
    };
    const engine::Color gold = engine::palette::kGold;
    // For the first tile, stars 0 and 1 must be gold and star 2 must not, which also catches a
    // tile that lights the whole row. The second tile must have no gold at all.
    for (int star = 0; star < 3; ++star) {
        SCOPED_TRACE(star);
        EXPECT_EQ(starColour(0, star) == gold, star < 2) << "lesson 1's best earned two";
        EXPECT_FALSE(starColour(1, star) == gold) << "lesson 2 is not finished";
    }
}

// Opening a grid slides it to the mode's newest open level: that button ends wholly inside the
// list's view, where a finger reaches it, wherever it is in the grid.
TEST_F(ContentScenes, OpeningAGridBringsItsNewestLevelWhollyIntoView) {
    auto catalogue = SpawnerObjects::Get();
    ASSERT_NE(catalogue, nullptr);
    SaveData& save = *SaveData::Instance;
    save.FirstStart = false;
    // Both later modes are opened here, since a tap on a locked card brings up the lock message
    // instead of the grid.
    save.valetModeUnlock = true;
    save.EaseModeUnlocked = true;
    // Holds a pointer to the unlock list of the mode under test, so the same loop can fill a
    // different list of the save in each case.
    struct Case {
        const char* modeButton;
        const char* scroll;
        std::vector<int>* unlocked;
        int newest;
    };
    // Levels are counted from 0, so the last index is one less than the catalogue's size: 30
    // lessons give 29. Taken from the catalogue, the far end of the grid is still tested when
    // levels are added.
    const int lastCareer = static_cast<int>(catalogue->levelsInfo.size()) - 1;
    const int lastEase = static_cast<int>(catalogue->easeParkingLevels.size()) - 1;
    const Case cases[] = {
        {"careerModeBtn", "Canvas/careerModeLevels/careerScroll", &save.Mode1_UnlockedLevel, 5},
        {"careerModeBtn", "Canvas/careerModeLevels/careerScroll", &save.Mode1_UnlockedLevel, lastCareer},
        {"valetModeBtn", "Canvas/valetModeLevels/valetScroll", &save.Mode2_UnlockedLevel, 3},
        {"easeParkingModeBtn", "Canvas/easeModelLevels/easeScroll", &save.Mode3_UnlockedLevel, lastEase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scroll) + " level " + std::to_string(c.newest));
        // The career list is used by two cases, so it is emptied before it is filled. For newest
        // level 5 it then holds 0 to 5, six entries, with 5 as the highest open level.
        c.unlocked->clear();
        for (int i = 0; i <= c.newest; ++i)
            c.unlocked->push_back(i);
        // Entered again in each case, after the save is written, so that the grid is set up from
        // the new unlock list and not from the last case's.
        Enter("LevelMenu");
        Click(std::string("Canvas/modeSelectionPanel/") + c.modeButton);
        // Lets time pass for the slide before the tile is measured; its rectangle would otherwise
        // be that of a grid still on the move.
        Tick(1);
        engine::Entity* tile = Get(std::string(c.scroll) + "/content/" + std::to_string(c.newest));
        ASSERT_NE(tile, nullptr);
        const engine::Vector2 screen = engine::Canvas::ScreenSize();
        // View and tile are both measured in screen space for the same screen size, which is what
        // makes their edges comparable.
        const engine::Rect view = engine::RectTransform::ScreenRectOf(Get(c.scroll), screen);
        const engine::Rect r = engine::RectTransform::ScreenRectOf(tile, screen);
        // A tile flush with the edge of the view still counts as inside. These two checks cover
        // left and right; whether a finger gets to the tile is asked separately below.
        EXPECT_GE(r.x, view.x) << "its left edge is in view";
        EXPECT_LE(r.xMax(), view.xMax()) << "and its right edge";
        EXPECT_TRUE(contenttest::Reachable(world(), tile));
    }
}

// Each mode card says its mode's name and its real state (locked, open with its levels, completed),
// and a locked card's message names a mode whose card is on the screen.
TEST_F(ContentScenes, EachModeCardSaysItsNameAndItsRealState) {
    // The values index kWords below, so the two must keep the same order.
    enum State { Locked, Open, Completed };
    struct Case {
        State valet, ease;
    };
    const char* const kWords[] = {"Locked", "Open", "Completed"};
    // In these pairs ease parking is never open while valet is locked. The career card has no
    // state here because it is expected to be open in all four.
    for (const Case& c :
         {Case{Locked, Locked}, Case{Open, Locked}, Case{Open, Open}, Case{Completed, Open}}) {
        SCOPED_TRACE(std::string("valet ") + kWords[c.valet] + ", ease " + kWords[c.ease]);
        SaveData& save = *SaveData::Instance;
        save.valetModeUnlock = c.valet != Locked;
        save.EaseModeUnlocked = c.ease != Locked;
        // Reset in each round. One entry stands for a mode just opened ("1 / 10"); the completed
        // case adds levels 1 to 9, which makes ten entries and "10 / 10".
        save.Mode2_UnlockedLevel = {0};
        if (c.valet == Completed)
            for (int i = 1; i < 10; ++i)
                save.Mode2_UnlockedLevel.push_back(i);
        Enter("LevelMenu");
        // What a card shows: its texts in sight, each reading clean.
        auto shown = [&](const std::string& card) {
            std::vector<std::string> words;
            for (const engine::Text* t :
                 Get("Canvas/modeSelectionPanel/" + card)->GetComponentsInChildren<engine::Text>())
                if (t->entity()->activeInHierarchy() && !t->text.empty() &&
                    !contenttest::CoveredUp(world(), t)) {
                    // Reached just by texts that are active, not empty and not covered by
                    // something else, so a word hidden behind a lock or a panel does not count as
                    // said by the card.
                    words.push_back(t->text);
                    EXPECT_TRUE(contenttest::ReadsClean(world(), t));
                }
            return words;
        };
        // Compares whole texts, not parts of them: a text reading "1 / 10 levels" would not
        // satisfy a search for "1 / 10".
        auto has = [](const std::vector<std::string>& words, const std::string& w) {
            return std::find(words.begin(), words.end(), w) != words.end();
        };
        struct Card {
            const char* name;
            const char* title;
            State state;
            const char* counter;
        };
        // The career and ease counters expect one open level out of 30 and 10. This test leaves
        // those two unlock lists alone, so they come from the save as the game starts with it.
        const Card cards[] = {
            {"careerModeBtn", "Learning Mode", Open, "1 / 30"},
            {"valetModeBtn", "Modern Mode", c.valet, c.valet == Completed ? "10 / 10" : "1 / 10"},
            {"easeParkingModeBtn", "Ease Parking", c.ease, "1 / 10"}};
        std::vector<std::string> titlesOnScreen;
        for (const Card& card : cards) {
            SCOPED_TRACE(card.name);
            const std::vector<std::string> words = shown(card.name);
            EXPECT_TRUE(has(words, card.title)) << "the card names its mode";
            // Collects titles as they are seen on the screen and not from the table, because the
            // lock messages are judged against what the player can read.
            if (has(words, card.title)) titlesOnScreen.push_back(card.title);
            // Tries all three words on each card: the one for its state must be there and the
            // other two must be absent, so a completed card that also says "Open" fails.
            for (State s : {Locked, Open, Completed})
                EXPECT_EQ(has(words, kWords[s]), s == card.state) << '"' << kWords[s] << '"';
            // Works both ways: an open or completed card must show its counter, and a locked card
            // must not.
            EXPECT_EQ(has(words, card.counter), card.state != Locked) << card.counter;
        }
        // A locked card's tap says what opens it, naming a mode the player can see.
        for (const Card& card : cards) {
            // Runs as a second pass, once the titles of all three cards are gathered, since a
            // message may name a card that comes later in the table.
            if (card.state != Locked) continue;
            contenttest::Tap(*this, Get(std::string("Canvas/modeSelectionPanel/") + card.name));
            ASSERT_TRUE(Shown("Canvas/unlockPopUp"));
            const std::string message = TextOf("Canvas/unlockPopUp/descriptionTxt");
            bool named = false;
            // The title has to stand between "of " and " to", as in "of Modern Mode to", so a
            // change in the wording of the message needs a change here.
            for (const std::string& title : titlesOnScreen)
                named = named || message.find("of " + title + " to") != std::string::npos;
            EXPECT_TRUE(named) << '"' << message << "\" names no mode on the screen";
            // Closed before the loop goes on: with both modes locked a second card is tapped next,
            // and its message must be a newly opened one.
            contenttest::Tap(*this, Get("Canvas/unlockPopUp/popUpCloseBtn"));
            EXPECT_FALSE(Shown("Canvas/unlockPopUp"));
        }
    }
}

// Escape closes what is open before it asks to quit, and from level selection it goes back.
// The ad network's banner stays in the top-right corner over every scene (320 x 50 on the reference
// canvas): nothing a player must read or press may lie under it.
TEST_F(ContentScenes, NothingToReadOrPressLiesUnderTheBannerCorner) {
    const engine::Vector2 canvas(1280, 720);
    // On the 1280 x 720 canvas this covers x from 960 to 1280 and y from 670 to 720, because y
    // grows upwards from the bottom edge.
    const engine::Rect banner(canvas.x - 320, canvas.y - 50, 320, 50); // origin bottom-left
    // Two rectangles overlap when they do so on both axes. The comparisons are strict, so a button
    // whose top is exactly at 670 touches the banner's lower edge and still passes.
    auto under = [&](const engine::Entity* e) {
        const engine::Rect r = engine::RectTransform::CanvasRectOf(e, canvas);
        return r.x < banner.xMax() && r.xMax() > banner.x && r.y < banner.yMax() && r.yMax() > banner.y;
    };
    for (const char* scene : {"MainMenu", "LevelMenu", "Garage", "CutScenes", "CareerMode", "ParkingMode"}) {
        SCOPED_TRACE(scene);
        Enter(scene);
        for (const engine::Button* b : world().FindObjectsOfType<engine::Button>()) {
            EXPECT_FALSE(under(b->entity())) << b->entity()->Path();
        }
        // An empty text has nothing to read and may lie in the corner. Buttons above get no such
        // exception.
        for (const engine::Text* t : world().FindObjectsOfType<engine::Text>()) {
            EXPECT_FALSE(!t->text.empty() && under(t->entity()))
                << t->entity()->Path() << " \"" << t->text << '"';
        }
    }
}

// Buttons and pedals shown together never lie over one another, so each can be seen and pressed.
TEST_F(ContentScenes, ButtonsAndPedalsShownTogetherDoNotOverlap) {
    const engine::Vector2 canvas(1280, 720);
    for (const char* scene : {"MainMenu", "LevelMenu", "Garage", "CutScenes", "CareerMode", "ParkingMode"}) {
        SCOPED_TRACE(scene);
        Enter(scene);
        std::vector<std::pair<const engine::Entity*, engine::Rect>> shown;
        // Keeps just what is active in the scene at this moment, so panels that replace one
        // another may share the same place.
        auto add = [&](const engine::Entity* e) {
            if (e->activeInHierarchy()) shown.emplace_back(e, engine::RectTransform::CanvasRectOf(e, canvas));
        };
        for (const engine::Button* b : world().FindObjectsOfType<engine::Button>())
            add(b->entity());
        // Pedals go into the same list as the buttons, so they are compared with the buttons as
        // well as with one another.
        for (const vehicle::PedalInput* p : world().FindObjectsOfType<vehicle::PedalInput>())
            add(p->entity());
        // The inner loop starts one past the outer, so each pair is compared once and nothing is
        // compared with itself: four widgets make six pairs.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t k = i + 1; k < shown.size(); ++k) {
                const auto& [a, ra] = shown[i];
                const auto& [b, rb] = shown[k];
                // A widget nested in another lies over it by design. Both directions are asked
                // because the order in the list does not tell which of the two is the parent.
                if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
                // Strict comparisons again: a button that ends at x = 300 beside one that starts
                // at 300 shares an edge with it and does not overlap.
                const bool overlap =
                    ra.x < rb.xMax() && ra.xMax() > rb.x && ra.y < rb.yMax() && ra.yMax() > rb.y;
                EXPECT_FALSE(overlap) << a->Path() << " and " << b->Path();
            }
    }
}

TEST_F(ContentScenes, EscapeClosesTheOpenPanelFirstThenAsksToQuit) {
    Enter("MainMenu");
    // Presses and releases, so that the next call is a new press and not a key still held. The 30
    // frames give a panel time to open or close before it is checked.
    auto escape = [&] {
        Key("escape", true);
        Key("escape", false);
        Frames(30);
    };
    Click("Canvas/otherBtns/settingBtn");
    Frames(30);
    ASSERT_TRUE(Get("Canvas/settingPanel")->activeInHierarchy());
    escape();
    EXPECT_FALSE(Get("Canvas/settingPanel")->activeInHierarchy());
    EXPECT_FALSE(Get("Canvas/quitPanel")->activeInHierarchy()) << "one press, one step back";
    // The same key now has the opposite effect: with no panel open it brings up the quit question,
    // and the press after that takes it away again and leaves the player in the menu.
    escape();
    EXPECT_TRUE(Get("Canvas/quitPanel")->activeInHierarchy());
    escape();
    EXPECT_FALSE(Get("Canvas/quitPanel")->activeInHierarchy()) << "escape answers no";
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
}

// On level selection Escape answers the lock message first, then goes back from a grid to the modes,
// then from the modes to the menu.
TEST_F(ContentScenes, EscapeOnLevelSelectionClosesTheLockMessageThenTheGridThenLeaves) {
    SaveData::Instance->FirstStart = false;
    Enter("LevelMenu");
    // Unlike the helper of the main menu test, this one runs no further frames, so the checks
    // after it read the screen as soon as the release is done.
    auto escape = [&] {
        Key("escape", true);
        Key("escape", false);
    };
    auto shown = [&](const char* path) { return Get(path)->activeInHierarchy(); };
    Click("Canvas/modeSelectionPanel/valetModeBtn"); // locked on a first start
    ASSERT_TRUE(shown("Canvas/unlockPopUp"));
    escape();
    EXPECT_FALSE(shown("Canvas/unlockPopUp"));
    EXPECT_TRUE(shown("Canvas/modeSelectionPanel")) << "one press, one step back";
    // Possible because the first Escape took away just the message and left the mode cards in
    // place.
    Click("Canvas/modeSelectionPanel/careerModeBtn");
    ASSERT_TRUE(shown("Canvas/careerModeLevels"));
    escape();
    EXPECT_FALSE(shown("Canvas/careerModeLevels"));
    EXPECT_TRUE(shown("Canvas/modeSelectionPanel"));
    // Shows that the second press went back a single step and did not leave the scene along with
    // the grid.
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
    escape();
    // Leaving changes the scene, so time has to pass before the active scene's name is read.
    Tick(1);
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
}

TEST_F(ContentScenes, AGarageWithoutCarDataSaysSoAndLeadsBackToLevelSelection) {
    // Puts an empty car list in place of the shipped one under the same asset path. It has to be
    // done before the scene is entered, because the garage must find no cars when it is set up.
    engine::Assets::Register(content::CarData::kAssetPath, std::make_shared<content::CarData>());
    Enter("Garage");
    EXPECT_NE(TextOf("Canvas/notBuiltText").find("its data did not load"), std::string::npos);
    Click("Canvas/backBtn");
    // The same two frames that Enter gives a scene change, as the button leads to another scene.
    Frames(2);
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
    // The broken data is reported, not hidden.
    EXPECT_TRUE(log().Contains("the garage needs the car data"));
    // Read by TearDown, which runs after this body; without it, what the garage logs about its
    // missing data could fail the test.
    brokenDataOnPurpose_ = true;
}

} // namespace
