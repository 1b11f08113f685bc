// Fixture scenes for the front end: the loading scene, the main menu with its spin wheel and free-spin
// timer, and the persistent sound and ads front ends. Every widget entity is named like the field that
// holds it, so tests reach it by path ("Canvas/settingPanel/musicOn") and content can follow suit.
#pragma once

#include "frontend/InitLoadingManager.h"
#include "frontend/MenuBar.h"
#include "frontend/RemainingTime.h"
#include "frontend/SettingPanel.h"
#include "frontend/SimpleSpin.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "frontend/WallClock.h"
#include "frontend/spinItem.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "services/adsManager.h"
#include "widgets/ButtonHandler.h"

#include "ads/AdNetwork.h"
#include "dailyrewards/DailyRewards.h"
#include "dailyrewards/RadialLayout.h"
#include "engine/Assets.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameservices/ServiceWorker.h"
#include "support/SceneFixture.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace menutest {

using engine::Button;
using engine::Entity;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::World;

// --- widgets ---

inline Entity* Panel(World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}

inline Text* AddText(World& w, const std::string& name, Entity* parent, const std::string& value = "") {
    Text* t = w.CreateEntity(name, parent)->AddComponent<Text>();
    t->text = value;
    return t;
}

// A button with a "Label" text child.
inline Button* AddButton(World& w, const std::string& name, Entity* parent, const std::string& label = "") {
    Entity* e = w.CreateEntity(name, parent);
    Button* b = e->AddComponent<Button>();
    AddText(w, "Label", e, label);
    return b;
}

// A toggle: child 0 "On" is the on look, child 1 "Off" the off look.
inline Button* AddToggle(World& w, const std::string& name, Entity* parent) {
    Entity* e = w.CreateEntity(name, parent);
    Button* b = e->AddComponent<Button>();
    w.CreateEntity("On", e);
    w.CreateEntity("Off", e);
    return b;
}

// A choice of a button group: child 0 "Mark" (the selection mark), child 1 "Label".
inline Button* AddChoice(World& w, const std::string& name, ButtonHandler* group) {
    Entity* e = w.CreateEntity(name, group->entity());
    Button* b = e->AddComponent<Button>();
    Panel(w, "Mark", e, false);
    AddText(w, "Label", e, name);
    group->btns.push_back(b);
    return b;
}

// --- persistent front ends ---

// Clips are named after their fields and last long enough to be heard playing in a test.
inline std::shared_ptr<SoundHolder> MakeSoundHolder(int menuTracks = 4) {
    auto clip = [](const std::string& name) { return std::make_shared<engine::AudioClip>(name, 600.0f); };
    auto h = std::make_shared<SoundHolder>();
    SfxSound& s = h->sfxSounds;
    s.buttonClick = clip("buttonClick");
    s.spinWheel = clip("spinWheel");
    s.bonusSound = clip("bonusSound");
    s.failureSound = clip("failureSound");
    s.panelOpen = clip("panelOpen");
    s.loadingSound = clip("loadingSound");
    for (int i = 0; i < menuTracks; ++i)
        h->musicClip.mainMenuClip.push_back(clip("menu" + std::to_string(i)));
    return h;
}

inline SoundManager* AddSoundManager(World& w) {
    Entity* root = w.CreateEntity("SoundManager");
    SoundManager* sm = root->AddComponent<SoundManager>();
    auto source = [&](const char* name) {
        auto* s = w.CreateEntity(name, root)->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        return s;
    };
    sm->buttonSource = source("buttonSource");
    sm->effects_Source = source("effects_Source");
    sm->MusicSource = source("MusicSource");
    sm->soundHolder = MakeSoundHolder();
    return sm;
}

inline adsManager* AddAdsManager(World& w) {
    Entity* e = w.CreateEntity("adsManager");
    adsManager* ads = e->AddComponent<adsManager>();
    ads->adsType = AdsType::TestAds;
    ads->remoteConfigKeys = {{"valet_open", "false"}, {"ease_open", "false"}};
    Entity* bg = Panel(w, "BannerBg", e, false);
    ads->BannerBg = bg;
    return ads;
}

// --- the loading scene ---

inline InitLoadingManager* BuildLoadingScene(World& w, const std::vector<std::string>& hints, int totalCash) {
    Entity* canvas = w.CreateEntity("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Entity* privacyPanel = Panel(w, "privacyPanel", canvas, false);
    Entity* loadingPanel = Panel(w, "loadingPanel", canvas, false);
    auto* m = w.CreateEntity("InitLoadingManager")->AddComponent<InitLoadingManager>();
    m->privacyPanel = privacyPanel;
    m->loadingPanel = loadingPanel;
    m->acceptBtn = AddButton(w, "acceptBtn", privacyPanel, "Accept");
    m->moreGamesBtn = AddButton(w, "moreGamesBtn", privacyPanel, "More Games");
    m->loadTxt = AddText(w, "loadTxt", loadingPanel);
    Image* bar = w.CreateEntity("loadingBar", loadingPanel)->AddComponent<Image>();
    bar->type = engine::ImageType::Filled;
    bar->fillAmount = 0;
    m->loadingBar = bar;
    m->totalCash = totalCash;
    m->loadingTxts = hints;
    m->moreGamesLink = "https://example.com/more-games";
    return m;
}

// --- the main menu ---

// Eight slices: coins on 0, 1, 2, 3 and 6, one more spin on 4 and 7, nothing on 5.
inline std::vector<item> WheelItems() {
    return {{"100", "coin", 100}, {"200", "coin", 200}, {"300", "coin", 300}, {"400", "coin", 400},
            {"Spin", "spin", 0},  {"None", "none", 0},  {"600", "coin", 600}, {"Spin", "spin", 0}};
}

// Daily rewards: day n pays n * 100, except day 8, whose amount (1) is a spin.
inline std::vector<dailyrewards::Reward> DailyTable() {
    std::vector<dailyrewards::Reward> table;
    for (int day = 1; day <= 8; ++day)
        table.push_back({day == 8 ? 1 : day * 100, day == 8 ? "spin" : "coins", ""});
    return table;
}

struct MainMenuRefs {
    Ref<SplashScreenSetting> menu;
    Ref<SimpleSpin> wheel;
    Ref<RemainingTime> timer;
    Ref<UpdateCash> cash;
    Ref<dailyrewards::DailyRewards> daily;
};

// The "MainMenu" scene. Paths: Canvas/<menu field>, Canvas/settingPanel/..., Canvas/spinWheelPanel/<wheel
// field>, Canvas/spinWheelPanel/congratulationsPanel/<wheel field>.
inline MainMenuRefs BuildMainMenu(World& w) {
    MainMenuRefs refs;
    Entity* canvas = w.CreateEntity("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* s = w.CreateEntity("SplashScreenSetting")->AddComponent<SplashScreenSetting>();
    refs.menu = s;

    Entity* otherBtns = Panel(w, "otherBtns", canvas);
    s->otherBtns = otherBtns;
    s->startBtn = AddButton(w, "startBtn", otherBtns, "Play");
    s->settingBtn = AddButton(w, "settingBtn", otherBtns);
    s->spinWheelBtn = AddButton(w, "spinWheelBtn", otherBtns);
    s->dailyRewardBtn = AddButton(w, "dailyRewardBtn", otherBtns);
    s->moreGames = AddButton(w, "moreGames", otherBtns);
    s->privacyBtn = AddButton(w, "privacyBtn", otherBtns);
    s->rateUsBtn = AddButton(w, "rateUsBtn", otherBtns);
    s->addCashBtn = AddButton(w, "addCashBtn", canvas);
    s->exitAndBackBtn = AddButton(w, "exitAndBackBtn", canvas);
    s->availableSpin = AddText(w, "availableSpin", canvas);
    s->timerTxt = AddText(w, "timerTxt", canvas);
    Text* cashText = AddText(w, "cash", canvas);
    refs.cash = cashText->entity()->AddComponent<UpdateCash>();

    // Settings: authored open, so the first frame's hiding shows.
    Entity* settingPanel = Panel(w, "settingPanel", canvas, true);
    s->settingPanel = settingPanel;
    s->settingbackBtn = AddButton(w, "settingbackBtn", settingPanel);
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
    auto* marks = settingPanel->AddComponent<SettingPanel>();
    marks->arrowBtn = s->l_r_Btn->entity();
    marks->steerBtn = s->steerBtn->entity();
    marks->gyroBtn = s->gyroBtn->entity();
    marks->qualityLowBtn = s->lowQuality->entity();
    marks->qualityMedBtn = s->mediumQuality->entity();
    marks->qualityHighBtn = s->highQuality->entity();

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
    s->moreGamesUrlPath = "https://example.com/more";
    s->privacyUrlPath = "https://example.com/privacy";
    s->rateUsUrlPath = "https://example.com/rate";

    auto* daily = w.CreateEntity("DailyRewards")->AddComponent<dailyrewards::DailyRewards>();
    daily->rewards = DailyTable();
    refs.daily = daily;

    // The spin wheel.
    Entity* spinWheelPanel = Panel(w, "spinWheelPanel", canvas, false);
    s->spinWheelPanel = spinWheelPanel;
    auto* wheel = spinWheelPanel->AddComponent<SimpleSpin>();
    refs.wheel = wheel;
    s->spinWheelBtnRef = wheel;
    wheel->spinWheelPanel = spinWheelPanel;
    Entity* circle = w.CreateEntity("Circle", spinWheelPanel);
    wheel->Circle = circle;
    auto* layout = w.CreateEntity("radialLayout", circle)->AddComponent<dailyrewards::RadialLayout>();
    wheel->radialLayout = layout;
    wheel->TurnButton = AddButton(w, "TurnButton", spinWheelPanel, "Spin");
    wheel->closeButton = AddButton(w, "closeButton", spinWheelPanel, "No, Thanks");
    Button* watchVideoToSpin = AddButton(w, "watchVideoToSpin", spinWheelPanel, "Watch");
    watchVideoToSpin->entity()->SetActive(false);
    wheel->watchVideoToSpin = watchVideoToSpin;
    wheel->availableSpin = AddText(w, "availableSpin", spinWheelPanel);
    wheel->spinWheelNotAvail = Panel(w, "spinWheelNotAvail", spinWheelPanel, false);
    Entity* congrats = Panel(w, "congratulationsPanel", spinWheelPanel, false);
    wheel->congratulationsPanel = congrats;
    Entity* rewardIcon = w.CreateEntity("rewardIcon", congrats);
    rewardIcon->AddComponent<engine::RectTransform>();
    wheel->rewardIcon = rewardIcon->AddComponent<Image>();
    wheel->descriptiveTxt = AddText(w, "descriptiveTxt", congrats);
    wheel->closeCongoPopUp = AddButton(w, "closeCongoPopUp", congrats, "Claim");
    wheel->rewardIcons = {"coin", "spin"};
    wheel->sections = 8;
    wheel->spinWheelItems = WheelItems();
    // The slice template sits outside the wheel, inactive.
    Entity* slice = Panel(w, "sliceTemplate", canvas, false);
    auto* shown = slice->AddComponent<spinItem>();
    shown->icon = w.CreateEntity("icon", slice)->AddComponent<Image>();
    shown->itemname = AddText(w, "itemname", slice);
    wheel->sliceTemplate = slice;

    auto* timer = w.CreateEntity("RemainingTime")->AddComponent<RemainingTime>();
    timer->timerIntervalText = s->timerTxt;
    refs.timer = timer;

    Entity* bar = Panel(w, "menuBar", canvas, false);
    bar->AddComponent<MenuBar>();
    Panel(w, "bar", bar, true);
    return refs;
}

// --- the fixture ---

// Build order: 0 "Loading", 1 "MainMenu", 2 "LevelMenu". The sound and ads front ends are made first
// and survive every load, as in the game. The wall clock stands still at `now` unless a test moves it.
class MenuFixture : public testsupport::SceneFixture {
public:
    void SetUp() override {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        SaveData::Instance = std::make_unique<SaveData>();
        // A free spin an hour away, so no test gets one it did not ask for.
        SaveData::Instance->lastSpinTime = WallClock::ToText(now + std::chrono::hours(1));
        WallClock::SetNow([this] { return now; });
        dailyrewards::DailyRewards::SetClock([this] { return now; });
        engine::Assets::Register<engine::Picture>(
            "coin", std::make_shared<engine::Picture>(engine::Picture{"coin", 64, 64}));
        engine::Assets::Register<engine::Picture>(
            "spin", std::make_shared<engine::Picture>(engine::Picture{"spin", 512, 512}));
        Build([this](World& w) {
            sound = AddSoundManager(w);
            if (withAds) ads = AddAdsManager(w);
        });
        world().RegisterScene("Loading",
                              [this](World& w) { loading = BuildLoadingScene(w, hints, startingCoins); });
        world().RegisterScene("MainMenu", [this](World& w) { main = BuildMainMenu(w); });
        // Level selection marks the way back, as its own start does.
        world().RegisterScene("LevelMenu", [](World& w) { w.CreateEntity("LevelMenu"); });
    }

    // The menu's first frame has run.
    void EnterMainMenu() {
        world().LoadSceneImmediate(1);
        Frames(1);
    }
    void EnterLoading() {
        world().LoadSceneImmediate(0);
        Frames(1);
    }

    SplashScreenSetting& menu() { return *main.menu; }
    SimpleSpin& wheel() { return *main.wheel; }
    SaveData& record() { return *SaveData::Instance; }
    engine::AudioSource& effects() { return *sound->effects_Source; }
    engine::AudioSource& clicks() { return *sound->buttonSource; }
    engine::AudioSource& music() { return *sound->MusicSource; }
    static std::string ClipOf(const engine::AudioSource& s) { return s.clip ? s.clip->name : ""; }
    std::string TextAt(const std::string& path) {
        Entity* e = Get(path);
        Text* t = e ? e->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<no text>";
    }
    bool Shown(const std::string& path) {
        Entity* e = TryGet(path);
        return e && e->activeInHierarchy();
    }

    // The save file as written, parsed.
    nlohmann::json SavedFile() {
        std::ifstream in(QX_SaveLoad::GetSavePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    // A restart: the running process's record is dropped and the file is read into a fresh one.
    void Restart() {
        SaveData::Instance = std::make_unique<SaveData>();
        QX_SaveLoad::LoadProgress();
    }

    // Frames and service deliveries until the rewarded video is loaded.
    void UntilVideoLoaded() {
        for (int i = 0; i < 6 && !ads->isRewardVideoAvailable(); ++i) {
            Frames(1);
            gameservices::ServiceWorker::Instance().Pump();
        }
        ASSERT_TRUE(ads->isRewardVideoAvailable());
    }
    // The video on screen plays to its end and the reward is paid on the next frame.
    void WatchShownVideo() {
        ASSERT_TRUE(ads::AdNetwork::Watch());
        gameservices::ServiceWorker::Instance().Pump();
        Frames(1);
    }

    // Seeds the shared random source so that the wheel's next draw among 8 slices is `index`.
    static void NextWheelDraw(int index) {
        for (uint64_t seed = 1; seed < 10000; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 8) == index) {
                engine::Random::InitState(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << index;
    }
    // Turns the wheel so it stops after the draw `index` and lets the 4 s turn run out.
    void TurnTo(int index) {
        NextWheelDraw(index);
        Click("Canvas/spinWheelPanel/TurnButton");
        Tick(SimpleSpin::kTurnSeconds + 0.1);
    }

    WallClock::TimePoint now = WallClock::TimePoint(std::chrono::seconds(1798000000)); // a whole second
    std::vector<std::string> hints = {"h0", "h1", "h2", "h3", "h4"};
    int startingCoins = 250;
    bool withAds = true;
    SoundManager* sound = nullptr;
    adsManager* ads = nullptr;
    InitLoadingManager* loading = nullptr;
    MainMenuRefs main;
};

} // namespace menutest
