// The front end's fixture scenes (see MenuFixture.h).
#include "MenuFixture.h"

#include "frontend/MenuBar.h"
#include "frontend/SettingPanel.h"
#include "frontend/spinItem.h"

#include "core/QX_SaveLoad.h"
#include "widgets/ButtonHandler.h"

#include "ads/AdNetwork.h"
#include "dailyrewards/RadialLayout.h"
#include "engine/Assets.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "gameservices/ServiceWorker.h"
#include "support/FixtureLayout.h"

#include <fstream>
#include <sstream>

namespace menutest {

// ----------------------------------------------------------------------------------------------
// Widgets
// ----------------------------------------------------------------------------------------------

Entity* Panel(World& w, const std::string& name, Entity* parent, bool active) {
    // Tests tell an opened panel from one that was never touched by this starting state, so a
    // panel that menu code is expected to open is created with active false.
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}

// Texts show, but a finger goes through them.
Text* AddText(World& w, const std::string& name, Entity* parent, const std::string& value) {
    Text* t = testsupport::PassThrough(w.CreateEntity(name, parent)->AddComponent<Text>());
    t->text = value;
    return t;
}

// Each control in a box of its own, where a finger reaches it.
Button* AddButton(World& w, const std::string& name, Entity* parent, const std::string& label) {
    Entity* e = w.CreateEntity(name, parent);
    testsupport::PlaceControl(e);
    Button* b = e->AddComponent<Button>();
    AddText(w, "Label", e, label);
    return b;
}

// On is created before Off because the two looks are found by child position, not just by name.
// Neither is hidden here, so a look that a test finds hidden was hidden by menu code.
Button* AddToggle(World& w, const std::string& name, Entity* parent) {
    Entity* e = w.CreateEntity(name, parent);
    testsupport::PlaceControl(e);
    Button* b = e->AddComponent<Button>();
    w.CreateEntity("On", e);
    w.CreateEntity("Off", e);
    return b;
}

// The group comes in as a ButtonHandler rather than an Entity because the new button has to join
// it twice: as a child of the group's entity, which gives it its path, and in btns. Mark is
// created first so that it is child 0, which SettingChoices reads to see what is selected, and it
// starts hidden so that a visible mark was put there by menu code.
Button* AddChoice(World& w, const std::string& name, ButtonHandler* group) {
    Entity* e = w.CreateEntity(name, group->entity());
    testsupport::PlaceControl(e);
    Button* b = e->AddComponent<Button>();
    Panel(w, "Mark", e, false);
    AddText(w, "Label", e, name);
    group->btns.push_back(b);
    return b;
}

// ----------------------------------------------------------------------------------------------
// The sound front end
// ----------------------------------------------------------------------------------------------

std::shared_ptr<SoundHolder> MakeSoundHolder(int menuTracks) {
    // Long enough to be heard playing all through a test.
    auto clip = [](const std::string& name) { return gametest::Clip(name, 600.0f); };
    // Clips carry the names of their fields, so a test can compare ClipOf with a plain string such
    // as "buttonClick" and know which effect was played.
    auto h = std::make_shared<SoundHolder>();
    SfxSound& s = h->sfxSounds;
    s.buttonClick = clip("buttonClick");
    s.spinWheel = clip("spinWheel");
    s.bonusSound = clip("bonusSound");
    s.failureSound = clip("failureSound");
    s.panelOpen = clip("panelOpen");
    s.loadingSound = clip("loadingSound");
    // The default of 4 gives menu0 to menu3, and a count of zero leaves the list empty. Distinct
    // names matter, because the test for unshuffled music compares the list by name.
    for (int i = 0; i < menuTracks; ++i)
        h->musicClip.mainMenuClip.push_back(clip("menu" + std::to_string(i)));
    return h;
}

// ----------------------------------------------------------------------------------------------
// The loading scene
// ----------------------------------------------------------------------------------------------

InitLoadingManager* BuildLoadingScene(World& w, const std::vector<std::string>& hints, int totalCash) {
    Entity* canvas = w.CreateEntity("Canvas");
    testsupport::MakeCanvas(canvas);
    // Both panels start hidden, so the one a test sees was chosen by the manager: privacyPanel
    // before consent, loadingPanel after it.
    Entity* privacyPanel = Panel(w, "privacyPanel", canvas, false);
    Entity* loadingPanel = Panel(w, "loadingPanel", canvas, false);
    // The fields are filled in after AddComponent returns, so code that ran inside that call would
    // not see them yet. The same holds for the components of the main menu.
    auto* m = w.CreateEntity("InitLoadingManager")->AddComponent<InitLoadingManager>();
    m->privacyPanel = privacyPanel;
    m->loadingPanel = loadingPanel;
    m->acceptBtn = AddButton(w, "acceptBtn", privacyPanel, "Accept");
    m->moreGamesBtn = AddButton(w, "moreGamesBtn", privacyPanel, "More Games");
    m->loadTxt = AddText(w, "loadTxt", loadingPanel);
    Image* bar = testsupport::PassThrough(w.CreateEntity("loadingBar", loadingPanel)->AddComponent<Image>());
    bar->type = engine::ImageType::Filled;
    // Starting from an empty bar means that a fill seen by a test was put there by the manager.
    bar->fillAmount = 0;
    m->loadingBar = bar;
    // On a first start this is the amount the record is seeded with, 250 by the fixture's default,
    // whatever TotalCash held before.
    m->totalCash = totalCash;
    m->loadingTxts = hints;
    m->moreGamesLink = "https://example.com/more-games";
    return m;
}

// ----------------------------------------------------------------------------------------------
// The main menu
// ----------------------------------------------------------------------------------------------

std::vector<item> WheelItems() {
    // A slice's position here is the index that NextWheelDraw and TurnTo take: TurnTo(6) stops on
    // 600 coins and TurnTo(5) on nothing. The list must keep eight entries, to agree with the
    // sections set in BuildMainMenu and the range drawn in NextWheelDraw. The second field, when
    // it is "coin" or "spin", is also the name of a picture registered in SetUp.
    return {{"100", "coin", 100}, {"200", "coin", 200}, {"300", "coin", 300}, {"400", "coin", 400},
            {"Spin", "spin", 0},  {"None", "none", 0},  {"600", "coin", 600}, {"Spin", "spin", 0}};
}

// The entry for a day sits at index day - 1, so 700 coins for day 7 are entry 6 and the single
// spin of day 8 is entry 7. The kind is spelled "coins" here, while the wheel's slices say "coin".
std::vector<dailyrewards::Reward> DailyTable() {
    std::vector<dailyrewards::Reward> table;
    for (int day = 1; day <= 8; ++day)
        table.push_back({day == 8 ? 1 : day * 100, day == 8 ? "spin" : "coins", ""});
    return table;
}

// Builds the whole menu under one Canvas, wires the widgets into their components by hand and
// returns refs to the five components that tests call directly. The entity names are a contract:
// Click, Get and TextOf find widgets by paths such as Canvas/otherBtns/startBtn, so renaming or
// moving an entity breaks the tests that use it.
MainMenuRefs BuildMainMenu(World& w) {
    MainMenuRefs refs;
    Entity* canvas = w.CreateEntity("Canvas");
    testsupport::MakeCanvas(canvas);
    auto* s = w.CreateEntity("SplashScreenSetting")->AddComponent<SplashScreenSetting>();
    refs.menu = s;

    // These buttons share a parent because they come and go together: opening the settings hides
    // otherBtns as a whole.
    Entity* otherBtns = Panel(w, "otherBtns", canvas);
    s->otherBtns = otherBtns;
    s->startBtn = AddButton(w, "startBtn", otherBtns, "Play");
    s->settingBtn = AddButton(w, "settingBtn", otherBtns);
    s->spinWheelBtn = AddButton(w, "spinWheelBtn", otherBtns);
    s->dailyRewardBtn = AddButton(w, "dailyRewardBtn", otherBtns);
    s->moreGames = AddButton(w, "moreGames", otherBtns);
    s->privacyBtn = AddButton(w, "privacyBtn", otherBtns);
    s->rateUsBtn = AddButton(w, "rateUsBtn", otherBtns);
    // The cash and exit buttons sit directly on the canvas, not in otherBtns, so they stay on
    // screen while the settings are open. The exit-and-back test depends on that for its first
    // press.
    s->addCashBtn = AddButton(w, "addCashBtn", canvas);
    s->exitAndBackBtn = AddButton(w, "exitAndBackBtn", canvas);
    s->availableSpin = AddText(w, "availableSpin", canvas);
    s->timerTxt = AddText(w, "timerTxt", canvas);
    Text* cashText = AddText(w, "cash", canvas);
    // UpdateCash sits on the same entity as the text it fills, so tests can read the result at
    // Canvas/cash.
    refs.cash = cashText->entity()->AddComponent<UpdateCash>();

    // Settings: authored open, so the first frame's hiding shows.
    Entity* settingPanel = Panel(w, "settingPanel", canvas, true);
    s->settingPanel = settingPanel;
    s->settingbackBtn = AddButton(w, "settingbackBtn", settingPanel);
    // Controls and quality are two separate groups, each with its own three choices. The group
    // names are part of the paths that SettingChoices builds, and it walks the children of one
    // group to check that a single mark is shown.
    auto* controls = w.CreateEntity("controls", settingPanel)->AddComponent<ButtonHandler>();
    s->l_r_Btn = AddChoice(w, "l_r_Btn", controls);
    s->steerBtn = AddChoice(w, "steerBtn", controls);
    s->gyroBtn = AddChoice(w, "gyroBtn", controls);
    auto* quality = w.CreateEntity("quality", settingPanel)->AddComponent<ButtonHandler>();
    s->lowQuality = AddChoice(w, "lowQuality", quality);
    s->mediumQuality = AddChoice(w, "mediumQuality", quality);
    s->highQuality = AddChoice(w, "highQuality", quality);
    s->musicOn = AddToggle(w, "musicOn", settingPanel);
    s->soundBtn = AddToggle(w, "soundBtn", settingPanel);
    // Filled in only now because it takes the entities of the choice buttons, which have to exist
    // first. The names differ in one place: arrowBtn is the l_r_Btn choice.
    auto* marks = settingPanel->AddComponent<SettingPanel>();
    marks->arrowBtn = s->l_r_Btn->entity();
    marks->steerBtn = s->steerBtn->entity();
    marks->gyroBtn = s->gyroBtn->entity();
    marks->qualityLowBtn = s->lowQuality->entity();
    marks->qualityMedBtn = s->mediumQuality->entity();
    marks->qualityHighBtn = s->highQuality->entity();

    // The pop-ups from here on start hidden, so a visible one was opened by a click or a reward.
    // The loading screen further down is the exception.
    Entity* rateUsPanel = Panel(w, "rateUsPanel", canvas, false);
    s->rateUsPanel = rateUsPanel;
    s->rateUsokBtn = AddButton(w, "rateUsokBtn", rateUsPanel);
    s->laterBtn = AddButton(w, "laterBtn", rateUsPanel);
    Entity* storePanel = Panel(w, "storePanel", canvas, false);
    s->storePanel = storePanel;
    s->get1000Coins = AddButton(w, "get1000Coins", storePanel);
    Entity* getCoinsPanel = Panel(w, "getCoinsPanel", canvas, false);
    s->getCoinsPanel = getCoinsPanel;
    s->contBtnCoin = AddButton(w, "contBtnCoin", getCoinsPanel);
    Entity* quitPanel = Panel(w, "quitPanel", canvas, false);
    s->quitPanel = quitPanel;
    s->noQuitBtn = AddButton(w, "noQuitBtn", quitPanel);
    s->yesQuitBtn = AddButton(w, "yesQuitBtn", quitPanel);
    s->rateUsBtnQuitBtn = AddButton(w, "rateUsBtnQuitBtn", quitPanel);
    Entity* watchSpinWheelVideo = Panel(w, "watchSpinWheelVideo", canvas, false);
    s->watchSpinWheelVideo = watchSpinWheelVideo;
    s->closeSpinWatchVideoPanel = AddButton(w, "closeSpinWatchVideoPanel", watchSpinWheelVideo);
    s->spinRewardVideoBtn = AddButton(w, "spinRewardVideoBtn", watchSpinWheelVideo);
    s->spinWheelVideoNotAvail = Panel(w, "spinWheelVideoNotAvail", canvas, false);
    s->dailyRewardPanel = Panel(w, "dailyRewardPanel", canvas, false);
    s->dailyRewardTime = Panel(w, "dailyRewardTime", canvas, false);
    s->loadingScreen = Panel(w, "loadingScreen", canvas, true);
    // The three addresses differ, so a test can tell from the last opened one which link a button
    // follows. The two rate-us buttons share one address.
    s->moreGamesUrlPath = "https://example.com/more";
    s->privacyUrlPath = "https://example.com/privacy";
    s->rateUsUrlPath = "https://example.com/rate";

    auto* daily = w.CreateEntity("DailyRewards")->AddComponent<dailyrewards::DailyRewards>();
    daily->rewards = DailyTable();
    refs.daily = daily;

    // The spin wheel.
    Entity* spinWheelPanel = Panel(w, "spinWheelPanel", canvas, false);
    s->spinWheelPanel = spinWheelPanel;
    // The wheel component lives on the very panel that it also holds as spinWheelPanel, so hiding
    // the panel hides the component's own entity.
    auto* wheel = spinWheelPanel->AddComponent<SimpleSpin>();
    refs.wheel = wheel;
    // Despite its name this field holds the wheel component, not a button.
    s->spinWheelBtnRef = wheel;
    wheel->spinWheelPanel = spinWheelPanel;
    Entity* circle = w.CreateEntity("Circle", spinWheelPanel);
    wheel->Circle = circle;
    auto* layout = w.CreateEntity("radialLayout", circle)->AddComponent<dailyrewards::RadialLayout>();
    wheel->radialLayout = layout;
    wheel->TurnButton = AddButton(w, "TurnButton", spinWheelPanel, "Spin");
    wheel->closeButton = AddButton(w, "closeButton", spinWheelPanel, "No, Thanks");
    Button* watchVideoToSpin = AddButton(w, "watchVideoToSpin", spinWheelPanel, "Watch");
    // AddButton has no parameter for the starting state, so the button is hidden afterwards.
    watchVideoToSpin->entity()->SetActive(false);
    wheel->watchVideoToSpin = watchVideoToSpin;
    // This is a second text named availableSpin. Its parent keeps the paths apart:
    // Canvas/availableSpin is the menu's, Canvas/spinWheelPanel/availableSpin the wheel's.
    wheel->availableSpin = AddText(w, "availableSpin", spinWheelPanel);
    wheel->spinWheelNotAvail = Panel(w, "spinWheelNotAvail", spinWheelPanel, false);
    Entity* congrats = Panel(w, "congratulationsPanel", spinWheelPanel, false);
    wheel->congratulationsPanel = congrats;
    Entity* rewardIcon = w.CreateEntity("rewardIcon", congrats);
    rewardIcon->AddComponent<engine::RectTransform>();
    wheel->rewardIcon = testsupport::PassThrough(rewardIcon->AddComponent<Image>());
    wheel->descriptiveTxt = AddText(w, "descriptiveTxt", congrats);
    wheel->closeCongoPopUp = AddButton(w, "closeCongoPopUp", congrats, "Claim");
    // These names match the pictures registered in SetUp and the kinds used in WheelItems, so a
    // new kind of prize needs an entry in all three places.
    wheel->rewardIcons = {"coin", "spin"};
    // Must equal the number of entries in WheelItems and the upper bound drawn in NextWheelDraw.
    wheel->sections = 8;
    wheel->spinWheelItems = WheelItems();
    // The slice template sits outside the wheel, inactive.
    Entity* slice = Panel(w, "sliceTemplate", canvas, false);
    auto* shown = slice->AddComponent<spinItem>();
    shown->icon = testsupport::PassThrough(w.CreateEntity("icon", slice)->AddComponent<Image>());
    shown->itemname = AddText(w, "itemname", slice);
    wheel->sliceTemplate = slice;

    // The timer writes to the menu's own timerTxt, so this has to come after that text was created
    // above.
    auto* timer = w.CreateEntity("RemainingTime")->AddComponent<RemainingTime>();
    timer->timerIntervalText = s->timerTxt;
    refs.timer = timer;

    // The outer entity is hidden while its child "bar" is active, so a test can show the outer one
    // and vary the child on its own.
    Entity* bar = Panel(w, "menuBar", canvas, false);
    bar->AddComponent<MenuBar>();
    Panel(w, "bar", bar, true);
    return refs;
}

// ----------------------------------------------------------------------------------------------
// The fixture
// ----------------------------------------------------------------------------------------------

void MenuFixture::SetUp() {
    // With manual delivery, service results arrive only when a test pumps them. A test that never
    // pumps therefore never gets a video, which is how the no-video notice is reached.
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
    // A new record for each test keeps coins, spins and settings from leaking into the next one.
    // It is in place before the front ends and scenes are built.
    SaveData::Instance = std::make_unique<SaveData>();
    // A free spin an hour away, so no test gets one it did not ask for.
    SaveData::Instance->lastSpinTime = WallClock::ToText(now + std::chrono::hours(1));
    // Both clocks read the member at each call instead of a copy, so a test that changes now moves
    // the wall clock and the daily rewards together.
    WallClock::SetNow([this] { return now; });
    dailyrewards::DailyRewards::SetClock([this] { return now; });
    engine::Assets::Register<engine::Picture>(
        "coin", std::make_shared<engine::Picture>(engine::Picture{"coin", 64, 64}));
    engine::Assets::Register<engine::Picture>(
        "spin", std::make_shared<engine::Picture>(engine::Picture{"spin", 512, 512}));
    // With withAds off, ads stays null, so UntilVideoLoaded must not be called in such a test.
    Build([this](World& w) {
        sound = gametest::AddSoundManager(w, MakeSoundHolder());
        if (withAds) ads = gametest::AddAdsManager(w);
    });
    // The order of registration fixes the scene indices that EnterLoading and EnterMainMenu pass
    // as 0 and 1. Each builder runs when its scene is loaded, so hints or startingCoins set in the
    // test body still count, and loading and main are refreshed on every load.
    world().RegisterScene("Loading",
                          [this](World& w) { loading = BuildLoadingScene(w, hints, startingCoins); });
    world().RegisterScene("MainMenu", [this](World& w) { main = BuildMainMenu(w); });
    // Level selection marks the way back, as its own start does.
    world().RegisterScene("LevelMenu", [](World& w) { w.CreateEntity("LevelMenu"); });
}

void MenuFixture::EnterMainMenu() {
    world().LoadSceneImmediate(1);
    Frames(1);
}

void MenuFixture::EnterLoading() {
    world().LoadSceneImmediate(0);
    Frames(1);
}

// Parsing is told not to throw, so a file that is missing, empty or malformed comes back as a
// discarded value. Tests can ask is_discarded() to learn whether a readable save exists.
nlohmann::json MenuFixture::SavedFile() {
    std::ifstream in(QX_SaveLoad::GetSavePath());
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Changes that were not saved are lost with the old record, so a test that wants to keep them must
// call SaveProgress first.
void MenuFixture::Restart() {
    SaveData::Instance = std::make_unique<SaveData>();
    QX_SaveLoad::LoadProgress();
}

// Each round runs a frame, so the game can ask for a video, and then delivers what the services
// have ready. The loop stops as soon as a video is there and gives up after six rounds, so a video
// that never loads fails the test instead of hanging it.
void MenuFixture::UntilVideoLoaded() {
    for (int i = 0; i < 6 && !ads->isRewardVideoAvailable(); ++i) {
        Frames(1);
        gameservices::ServiceWorker::Instance().Pump();
    }
    ASSERT_TRUE(ads->isRewardVideoAvailable());
}

// Needs a video on screen, or the first assertion fails. The order matters: the video ends, the
// pump delivers that news, and only the frame after it pays the reward.
void MenuFixture::WatchShownVideo() {
    ASSERT_TRUE(ads::AdNetwork::Watch());
    gameservices::ServiceWorker::Instance().Pump();
    Frames(1);
}

// Tries seeds from 1 up until one makes the first draw equal index, then sets that seed again,
// because the trial draw has already used up the number. The wheel must be the next to draw: any
// other draw in between shifts the result. The range must stay equal to the wheel's number of
// slices.
void MenuFixture::NextWheelDraw(int index) {
    for (uint64_t seed = 1; seed < 10000; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, 8) == index) {
            engine::Random::InitState(seed);
            return;
        }
    }
    FAIL() << "no seed draws " << index;
}

// The wheel panel has to be open with its turn button usable, since the turn starts with a real
// click. The extra 0.1 s carries the clock safely past the end of the turn, so the prize is
// settled on return.
void MenuFixture::TurnTo(int index) {
    NextWheelDraw(index);
    Click("Canvas/spinWheelPanel/TurnButton");
    Tick(SimpleSpin::kTurnSeconds + 0.1);
}

} // namespace menutest
