// "MainMenu": the menu buttons, settings, rate-us, store, quit and reward panels, the spin wheel
// with its free-spin timer, the daily rewards and the driving-theory quiz.
#include "content/Controls.h"
#include "content/SceneBuilders.h"

#include "content/ButtonRow.h"
#include "content/PanelStack.h"

#include "content/GameData.h"
#include "content/Ui.h"

#include "core/SpawnerObjects.h"
#include "dailyrewards/DailyRewardTile.h"
#include "dailyrewards/DailyRewards.h"
#include "dailyrewards/DailyRewardsInterface.h"
#include "dailyrewards/RadialLayout.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Text.h"
#include "frontend/CoverFade.h"
#include "frontend/MenuBar.h"
#include "frontend/MenuCommon.h"
#include "frontend/PanelPop.h"
#include "frontend/QualitySettingScript.h"
#include "frontend/RemainingTime.h"
#include "frontend/SettingPanel.h"
#include "frontend/SimpleSpin.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "frontend/spinItem.h"
#include "quiz/AnswerScript.h"
#include "quiz/MiniGameManager.h"
#include "quiz/MiniGameUiManager.h"
#include "widgets/ButtonHandler.h"

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::World;

// Builds the whole main menu as one canvas and wires it to the components that run it.
// BuildMainMenu makes the top-level buttons and SplashScreenSetting, then passes the canvas and
// that component to the helpers, which hang their panels on the canvas and store pointers to the
// controls. The quiz instead gets a pair of managers of its own. FrontendData is looked up once
// and may be null, so each use checks it first. Entity names matter as well as pointers: the
// Escape shortcut finds its buttons by path from the canvas, so renaming or moving one means
// changing that list.
constexpr int kQuizOptions = 3;

const engine::Color kPrimary(1.0f, 0.702f, 0.0f, 1);     // amber: what the screen is for
const engine::Color kSuccess(0.153f, 0.682f, 0.376f, 1); // kept, owned, claimed
const engine::Color kGold(0.949f, 0.788f, 0.298f, 1);    // coins and prizes
const engine::Color kTileFace(0.082f, 0.137f, 0.227f, 0.94f);

void BuildSettings(World& w, Entity* canvas, SplashScreenSetting* s) {
    // Authored open, so the first frame's hiding shows.
    Entity* settingPanel = ui::Panel(w, "settingPanel", canvas, true);
    s->settingPanel = settingPanel;
    // The card runs the panel's whole height, as its title and Back button keep to its edges.
    auto* card = ui::Card(w, "settingCard", settingPanel, {900, 0})->GetComponent<engine::RectTransform>();
    card->anchorMin = {0.5f, 0};
    card->anchorMax = {0.5f, 1};
    card->sizeDelta = {900, -60};
    ui::Label(w, "settingTitle", settingPanel, "Settings", {0.5f, 1}, {0, -70}, {600, 70}, 48);
    s->settingbackBtn = ui::Button(w, "settingbackBtn", settingPanel, "Back", kBottom, {0, 70});
    auto* controls = w.CreateEntity("controls", settingPanel)->AddComponent<ButtonHandler>();
    ui::Place(controls->entity(), kCentre, {0, 150}, {700, 80});
    s->l_r_Btn = ui::Choice(w, "l_r_Btn", "Arrows", controls, {-220, 0});
    s->steerBtn = ui::Choice(w, "steerBtn", "Steering", controls, {0, 0});
    s->gyroBtn = ui::Choice(w, "gyroBtn", "Tilt", controls, {220, 0});
    auto* quality = w.CreateEntity("quality", settingPanel)->AddComponent<ButtonHandler>();
    ui::Place(quality->entity(), kCentre, {0, 40}, {700, 80});
    s->lowQuality = ui::Choice(w, "lowQuality", "Low", quality, {-220, 0});
    s->mediumQuality = ui::Choice(w, "mediumQuality", "Medium", quality, {0, 0});
    s->highQuality = ui::Choice(w, "highQuality", "High", quality, {220, 0});
    ui::Label(w, "musicLabel", settingPanel, "Music", kCentre, {-120, -80}, {200, 50});
    s->musicOn = ui::Toggle(w, "musicOn", settingPanel, kCentre, {100, -80});
    ui::Label(w, "soundLabel", settingPanel, "Sound", kCentre, {-120, -160}, {200, 50});
    s->soundBtn = ui::Toggle(w, "soundBtn", settingPanel, kCentre, {100, -160});
    auto* marks = settingPanel->AddComponent<SettingPanel>();
    marks->arrowBtn = s->l_r_Btn->entity();
    marks->steerBtn = s->steerBtn->entity();
    marks->gyroBtn = s->gyroBtn->entity();
    marks->qualityLowBtn = s->lowQuality->entity();
    marks->qualityMedBtn = s->mediumQuality->entity();
    marks->qualityHighBtn = s->highQuality->entity();
    BuildControlsPage(w, settingPanel);
}

void BuildSmallPanels(World& w, Entity* canvas, SplashScreenSetting* s) {
    Entity* rateUsPanel = ui::Panel(w, "rateUsPanel", canvas, false);
    s->rateUsPanel = rateUsPanel;
    ui::Label(w, "rateUsText", rateUsPanel, "Enjoying the lessons? Rate us!", kCentre, {0, 80}, {800, 80},
              36);
    s->rateUsokBtn = ui::Button(w, "rateUsokBtn", rateUsPanel, "Rate Now", kCentre, {150, -60});
    s->laterBtn = ui::Button(w, "laterBtn", rateUsPanel, "Later", kCentre, {-150, -60});

    Entity* storePanel = ui::Panel(w, "storePanel", canvas, false);
    s->storePanel = storePanel;
    ui::Label(w, "storeText", storePanel, "Watch a video for 1,000 coins", kCentre, {0, 80}, {800, 80}, 36);
    s->get1000Coins = ui::Button(w, "get1000Coins", storePanel, "Get 1,000", kCentre, {150, -60});
    s->backBtnStore = ui::Button(w, "backBtnStore", storePanel, "Close", kCentre, {-150, -60});

    Entity* getCoinsPanel = ui::Panel(w, "getCoinsPanel", canvas, false);
    s->getCoinsPanel = getCoinsPanel;
    ui::Card(w, "getCoinsCard", getCoinsPanel, {860, 340}, {0, 10});
    ui::Label(w, "getCoinsText", getCoinsPanel, "You got 1,000 coins!", kCentre, {0, 80}, {800, 80}, 36);
    s->contBtnCoin = ui::Button(w, "contBtnCoin", getCoinsPanel, "Continue", kCentre, {0, -60});

    Entity* quitPanel = ui::Panel(w, "quitPanel", canvas, false);
    s->quitPanel = quitPanel;
    ui::Label(w, "quitText", quitPanel, "Do you want to quit?", kCentre, {0, 100}, {800, 80}, 40);
    s->noQuitBtn = ui::Button(w, "noQuitBtn", quitPanel, "No", kCentre, {-250, -40});
    s->yesQuitBtn = ui::Button(w, "yesQuitBtn", quitPanel, "Yes", kCentre, {0, -40});
    s->rateUsBtnQuitBtn = ui::Button(w, "rateUsBtnQuitBtn", quitPanel, "Rate Us", kCentre, {250, -40});

    Entity* watch = ui::Panel(w, "watchSpinWheelVideo", canvas, false);
    s->watchSpinWheelVideo = watch;
    ui::Label(w, "watchText", watch, "Watch a video for one more spin", kCentre, {0, 80}, {800, 80}, 36);
    s->closeSpinWatchVideoPanel =
        ui::Button(w, "closeSpinWatchVideoPanel", watch, "Close", kCentre, {-150, -60});
    s->spinRewardVideoBtn = ui::Button(w, "spinRewardVideoBtn", watch, "Watch", kCentre, {150, -60});
}

// The daily reward: a row of day tiles with each day's prize (today's lit, the claimed ones ticked),
// the wait until the next one, the claim button and a way out.
void BuildDailyReward(World& w, Entity* canvas, SplashScreenSetting* s, const FrontendData* data) {
    // Nearly opaque: the menu's own buttons must not show through the row and its faded claim.
    Entity* daily = ui::Panel(w, "dailyRewardPanel", canvas, false, ui::palette::kPanel);
    s->dailyRewardPanel = daily;
    ui::Label(w, "dailyTitle", daily, "Daily Reward", {0.5f, 1}, {0, -70}, {600, 70}, 48);
    const int days = data ? static_cast<int>(data->dailyRewards.size()) : 0;
    constexpr float kTile = 130, kPitch = 145;
    Entity* row = w.CreateEntity("days", daily);
    ui::Place(row, kCentre, {0, 40}, {kPitch * static_cast<float>(days), 200});
    for (int day = 1; day <= days; ++day) {
        Entity* tile = w.CreateEntity("day" + std::to_string(day), row);
        ui::Place(tile, {0, 0.5f}, {kPitch * (static_cast<float>(day) - 0.5f), 0}, {kTile, 190});
        auto* shown = tile->AddComponent<dailyrewards::DailyRewardTile>();
        shown->day = day;
        // Today's tile stands in an amber frame: the mark fills the tile and the face covers all
        // but its rim.
        Entity* today = w.CreateEntity("todayMark", tile);
        ui::Fill(today);
        today->AddComponent<engine::Image>()->color = kPrimary;
        today->SetActive(false);
        shown->todayMark = today;
        Entity* face = w.CreateEntity("face", tile);
        ui::Place(face, kCentre, {0, 0}, {kTile - 12, 178});
        face->AddComponent<engine::Image>()->color = kTileFace;
        shown->dayText = ui::Label(w, "dayText", tile, "", {0.5f, 1}, {0, -28}, {kTile - 16, 36}, 24);
        shown->prizeIcon = ui::Picture(w, "prizeIcon", tile, "", kCentre, {0, 5}, {56, 56});
        shown->prizeIcon->color = kGold;
        shown->prizeText = ui::Label(w, "prizeText", tile, "", {0.5f, 0}, {0, 32}, {kTile - 16, 36}, 20);
        Entity* claimed =
            ui::Picture(w, "claimedMark", tile, "UI/check", kCentre, {32, 30}, {30, 30})->entity();
        claimed->GetComponent<engine::Image>()->color = kSuccess;
        claimed->SetActive(false);
        shown->claimedMark = claimed;
    }
    engine::Button* claim = ui::Button(w, "claimBtn", daily, "Claim", kCentre, {0, -200}, {260, 80});
    engine::Text* countdown = ui::Label(w, "countdownTxt", daily, "", kCentre, {0, -110}, {600, 50}, 30);
    auto* display = countdown->entity()->AddComponent<dailyrewards::DailyRewardsInterface>();
    display->claimButton = claim;
    display->countdownPrefix = "Next reward in ";
    // The package pays through the menu's prize notification; the click is the button's own.
    claim->onClick.AddListener([] { MenuCommon::PlayButtonClick(); });
    engine::Button* close =
        ui::Button(w, "closeDailyRewardBtn", daily, "Close", kTopLeft, {100, -50}, {160, 60});
    engine::Ref<Entity> panel = daily;
    close->onClick.AddListener([panel] {
        MenuCommon::PlayButtonClick();
        MenuCommon::SetActive(panel, false);
    });
}

// Beside the daily-reward button: the wait until the next reward, or that one is ready.
// The menu's icon cards.
constexpr engine::Vector2 kCard{190, 150};

// A strip of colour across its parent's width, `height` high, its middle `y` above the parent's
// bottom; it lets the pointer through.
Entity* Strip(World& w, const std::string& name, Entity* parent, float y, float height, engine::Color c) {
    Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->anchoredPosition = {0, y};
    rt->sizeDelta = {0, height};
    auto* image = e->AddComponent<engine::Image>();
    image->color = c;
    image->raycastTarget = false;
    return e;
}

// A road along the bottom of the menu's backdrop: asphalt, a kerb and a dashed centre line.
void BuildRoadMotif(World& w, Entity* canvas) {
    Entity* road = Strip(w, "roadMotif", canvas, 75, 150, engine::Color(0.17f, 0.2f, 0.25f, 1));
    Strip(w, "kerb", road, 147, 6, engine::Color(0.78f, 0.82f, 0.86f, 1));
    for (int i = -8; i <= 8; ++i) {
        engine::Image* dash =
            ui::Picture(w, "dash", road, "", kCentre, {static_cast<float>(i) * 150, 0}, {80, 8});
        dash->color = engine::Color(0.95f, 0.95f, 0.95f, 0.8f);
        dash->raycastTarget = false;
    }
}

void BuildDailyRewardTime(World& w, Entity* otherBtns, SplashScreenSetting* s) {
    engine::Text* text =
        ui::Label(w, "dailyRewardTime", otherBtns, "", kCentre, {110, -86}, {220, 36}, ui::palette::kBody);
    text->raycastTarget = false;
    text->entity()->AddComponent<dailyrewards::DailyRewardsInterface>()->countdownPrefix = "Next in ";
    text->entity()->SetActive(false); // shown by the menu's first frame
    s->dailyRewardTime = text->entity();
}

// Drawn over every panel, as it answers whatever the player just asked for; it lets taps through.
void BuildNoVideoNotice(World& w, Entity* canvas, SplashScreenSetting* s) {
    Entity* notice = ui::Box(w, "spinWheelVideoNotAvail", canvas, false, {640, 120});
    notice->GetComponent<engine::Image>()->raycastTarget = false;
    ui::Label(w, "noticeText", notice, "No video available right now", kCentre, {0, 0}, {600, 100}, 30)
        ->raycastTarget = false;
    s->spinWheelVideoNotAvail = notice;
}

void BuildSpinWheel(World& w, Entity* canvas, SplashScreenSetting* s, const FrontendData* data) {
    Entity* spinWheelPanel = ui::Panel(w, "spinWheelPanel", canvas, false);
    s->spinWheelPanel = spinWheelPanel;
    // Switched on by the wheel while it turns: nothing leaves the panel then, the prize comes by itself.
    spinWheelPanel->AddComponent<engine::TransientPanel>()->SetEnabled(false);
    auto* wheel = spinWheelPanel->AddComponent<SimpleSpin>();
    s->spinWheelBtnRef = wheel;
    wheel->spinWheelPanel = spinWheelPanel;
    Entity* circle = w.CreateEntity("Circle", spinWheelPanel);
    ui::Place(circle, kCentre, {0, 20}, {520, 520});
    // A disc of coloured slices, one under each prize, all deep enough for white words; the audit
    // reads the disc as its blue, the lightest of them.
    auto* disc = circle->AddComponent<engine::Image>();
    disc->sprite = "spin_disc";
    disc->color = ui::palette::kSecondaryFace;
    wheel->Circle = circle;
    // The prize that stops at the pointer, on the disc's right, is the one paid.
    ui::Icon(w, "pointer", spinWheelPanel, "pointer", kCentre, {280, 20}, 64, ui::palette::kPrimary);
    Entity* radial = w.CreateEntity("radialLayout", circle);
    ui::Fill(radial);
    wheel->radialLayout = radial->AddComponent<dailyrewards::RadialLayout>();
    wheel->TurnButton = ui::Button(w, "TurnButton", spinWheelPanel, "Spin", {1, 0.5f}, {-200, -60});
    wheel->closeButton = ui::Button(w, "closeButton", spinWheelPanel, "No, Thanks", {1, 0.5f}, {-200, -160});
    engine::Button* watchVideoToSpin =
        ui::Button(w, "watchVideoToSpin", spinWheelPanel, "Watch", {1, 0.5f}, {-200, -60});
    watchVideoToSpin->entity()->SetActive(false);
    wheel->watchVideoToSpin = watchVideoToSpin;
    wheel->availableSpin =
        ui::Label(w, "availableSpin", spinWheelPanel, "", {1, 0.5f}, {-200, 60}, {300, 50});
    Entity* notAvail = ui::Box(w, "spinWheelNotAvail", spinWheelPanel, false, {520, 100}, {0, -320});
    ui::Label(w, "notAvailText", notAvail, "No spin available", kCentre, {0, 0}, {500, 80});
    wheel->spinWheelNotAvail = notAvail;
    Entity* congrats = ui::Panel(w, "congratulationsPanel", spinWheelPanel, false);
    wheel->congratulationsPanel = congrats;
    ui::Card(w, "congratulationsCard", congrats, {880, 400}, {0, -30});
    wheel->rewardIcon = ui::Picture(w, "rewardIcon", congrats, "", kCentre, {0, 80}, {128, 128});
    wheel->descriptiveTxt = ui::Label(w, "descriptiveTxt", congrats, "", kCentre, {0, -60}, {800, 70}, 36);
    wheel->closeCongoPopUp = ui::Button(w, "closeCongoPopUp", congrats, "Claim", kCentre, {0, -170});
    // "Spin Now", when a slice gives one more spin, is a copy of Claim put beside it.
    auto* buttons = congrats->AddComponent<ButtonRow>();
    buttons->y = -170;
    wheel->sections = 8;
    if (data) {
        wheel->rewardIcons = data->rewardIcons;
        wheel->spinWheelItems = data->spinWheelItems;
    }
    // The slice template sits outside the wheel, inactive.
    Entity* slice = w.CreateEntity("sliceTemplate", canvas);
    ui::Place(slice, kCentre, {0, 0}, {120, 120});
    slice->SetActive(false);
    auto* shown = slice->AddComponent<spinItem>();
    shown->icon = ui::Picture(w, "icon", slice, "", kCentre, {0, 20}, {64, 64});
    engine::Text* itemname = ui::Label(w, "itemname", slice, "", kCentre, {0, -40}, {120, 40}, 24);
    itemname->color = ui::palette::kText; // every slice of the disc is deep enough for white
    shown->itemname = itemname;
    wheel->sliceTemplate = slice;
}

void BuildQuiz(World& w, Entity* canvas, Entity* menuButtons, const FrontendData* data) {
    Entity* holder = w.CreateEntity("MiniGame");
    auto* m = holder->AddComponent<MiniGameManager>();
    auto* q = holder->AddComponent<MiniGameUiManager>();
    m->scriptableObj = SpawnerObjects::Get();
    m->miniGameUiManager = q;
    q->miniGameManager = m;
    if (data) q->remarksTxtLists = data->quizRemarks;

    q->miniGameBtn =
        ui::IconButton(w, "miniGameBtn", menuButtons, "btn_help", kCentre, {330, 20}, kCard, "Quiz");
    Entity* panel = ui::Panel(w, "miniGamePanel", canvas, false, ui::palette::kPanel);
    q->miniGamePanel = panel;
    q->questionTxt = ui::Label(w, "questionTxt", panel, "", {0.5f, 1}, {0, -120}, {1150, 150}, 30);
    q->quizScoreTxt = ui::Label(w, "quizScoreTxt", panel, "", kTopRight, {-470, -40}, {260, 50});
    q->miniGameNextBtn = ui::Button(w, "miniGameNextBtn", panel, "Next", kBottom, {200, 70});
    q->miniGameCloseBtn = ui::Button(w, "miniGameCloseBtn", panel, "Close", kTopLeft, {100, -50}, {160, 60});
    for (int i = 0; i < kQuizOptions; ++i) {
        const float x = 360.0f * static_cast<float>(i - 1);
        engine::Button* b =
            ui::Button(w, "option" + std::to_string(i), panel, "", kCentre, {x, -40}, {320, 260});
        Entity* e = b->entity();
        // Child 0 is the option's picture, child 1 its label (renamed to the option key while shown).
        // The picture takes the top of the button and the label a band of its own below it, in big
        // letters, so the answer's letter (the question lists what each letter says) is never drawn
        // over the picture.
        engine::Image* picture = ui::Picture(w, "picture", e, "", {0.5f, 1}, {0, -85}, {280, 150});
        picture->raycastTarget = false;
        picture->color = engine::Color(0.85f, 0.9f, 1, 1);
        e->GetChild(1)->SetSiblingIndex(0);
        auto* label = e->GetChild(1)->GetComponent<engine::Text>();
        ui::Place(label->entity(), {0.5f, 0}, {0, 60}, {300, 90});
        label->fontSize = 60;
        auto* marks = e->AddComponent<AnswerScript>();
        Entity* h = w.CreateEntity("highLighter", e);
        ui::Fill(h);
        marks->highLighter = h->AddComponent<engine::Image>();
        marks->highLighter->color = engine::Color(1, 1, 0.3f, 0.35f);
        h->SetActive(false);
        for (int bar = 0; bar < 3; ++bar) {
            Entity* barEntity = w.CreateEntity("bar" + std::to_string(bar), e);
            ui::Place(barEntity, {0.5f, 0}, {0, 10}, {300, 12});
            barEntity->AddComponent<engine::Image>();
            barEntity->SetActive(bar == 0);
            marks->bars.emplace_back(barEntity);
        }
        // The answer's mark: a green disc with a tick, or a red one with a cross.
        engine::Image* right =
            ui::Picture(w, "greenTick", e, "check_circle", kTopRight, {-30, -30}, {48, 48});
        right->color = ui::palette::kSuccess;
        marks->greenTick = right->entity();
        marks->greenTick->SetActive(false);
        engine::Image* wrong = ui::Picture(w, "redTick", e, "close_circle", kTopRight, {-30, -30}, {48, 48});
        wrong->color = ui::palette::kDanger;
        marks->redTick = wrong->entity();
        marks->redTick->SetActive(false);
        q->options.emplace_back(b);
    }
    Entity* result = ui::Panel(w, "resultPanel", panel, false, ui::palette::kPanel);
    q->resultPanel = result;
    q->rightAnswers = ui::Label(w, "rightAnswers", result, "", kCentre, {0, 200}, {700, 50});
    q->coinEarned = ui::Label(w, "coinEarned", result, "", kCentre, {0, 140}, {700, 50});
    q->totalQuestions = ui::Label(w, "totalQuestions", result, "", kCentre, {0, 80}, {700, 50});
    q->remarksTxt = ui::Label(w, "remarksTxt", result, "", kCentre, {0, 10}, {700, 60}, 40);
    q->watchVideoScoreTxt = ui::Label(w, "watchVideoScoreTxt", result, "", kCentre, {0, -60}, {700, 50});
    q->miniGameWatchVideo = ui::Button(w, "miniGameWatchVideo", result, "Watch Video", kCentre, {-250, -170});
    q->restartBtn = ui::Button(w, "restartBtn", result, "Restart", kCentre, {0, -170});
    q->tryAgainBtn = ui::Button(w, "tryAgainBtn", result, "Try Again", kCentre, {0, -170});
    q->tryAgainBtn->entity()->SetActive(false);
    q->homeBtn = ui::Button(w, "homeBtn", result, "Home", kCentre, {250, -170});
    // Opaque like the result it covers, so the result's texts do not show through its own.
    Entity* congrats = ui::Panel(w, "congratulationPanel", canvas, false, ui::palette::kPanel);
    q->congratulationPanel = congrats;
    q->congoDescript = ui::Label(w, "congoDescript", congrats, "", kCentre, {0, 0}, {900, 100}, 40);
    // Back to the result, from where the player goes on or home.
    q->continueBtn = ui::Button(w, "continueBtn", congrats, "Continue", kCentre, {0, -130});
    engine::Ref<Entity> reward = congrats;
    q->continueBtn->onClick.AddListener([reward] {
        MenuCommon::PlayButtonClick();
        MenuCommon::SetActive(reward, false);
    });
}

} // namespace

void BuildMainMenu(World& w) {
    auto data = engine::Assets::Load<FrontendData>(FrontendData::kAssetPath);
    if (!data) engine::Log::Error("Content: no front-end data registered");

    Entity* canvas = ui::MakeCanvas(w);
    ui::Panel(w, "background", canvas, true, ui::palette::kBackdrop);
    BuildRoadMotif(w, canvas);
    // The logo: a gold steering wheel beside the name, on an amber underline.
    ui::Label(w, "titleText", canvas, "Driving School", {0.5f, 1}, {-20, -120}, {560, 90}, 64);
    ui::Icon(w, "logoWheel", canvas, "steering", {0.5f, 1}, {-350, -120}, 76, ui::palette::kPrimary);
    engine::Image* underline =
        ui::Picture(w, "logoUnderline", canvas, "bar", {0.5f, 1}, {-50, -172}, {620, 8});
    underline->color = ui::palette::kPrimary;
    underline->raycastTarget = false;
    // The graphics quality follows the device's memory before anything is drawn.
    w.CreateEntity("QualitySettingScript")->AddComponent<QualitySettingScript>();
    auto* s = w.CreateEntity("SplashScreenSetting")->AddComponent<SplashScreenSetting>();

    Entity* otherBtns = ui::Group(w, "otherBtns", canvas);
    s->otherBtns = otherBtns;
    s->startBtn = ui::Button(w, "startBtn", otherBtns, "Play", kBottom, {0, 140}, {320, 110});
    // Around Play: the daily things as icon cards in a row above it, the links along the bottom.
    s->settingBtn =
        ui::IconButton(w, "settingBtn", otherBtns, "btn_settings", kCentre, {-330, 20}, kCard, "Settings");
    s->spinWheelBtn =
        ui::IconButton(w, "spinWheelBtn", otherBtns, "spinner", kCentre, {-110, 20}, kCard, "Spin Wheel");
    s->dailyRewardBtn =
        ui::IconButton(w, "dailyRewardBtn", otherBtns, "btn_gift", kCentre, {110, 20}, kCard, "Daily Reward");
    s->privacyBtn = ui::Button(w, "privacyBtn", otherBtns, "Privacy", kBottomLeft, {125, 50}, {200, 60});
    s->rateUsBtn = ui::Button(w, "rateUsBtn", otherBtns, "Rate Us", kBottomRight, {-345, 50}, {200, 60});
    s->moreGames = ui::Button(w, "moreGames", otherBtns, "More Games", kBottomRight, {-125, 50}, {200, 60});
    for (engine::Button* b : {s->privacyBtn.Get(), s->rateUsBtn.Get(), s->moreGames.Get()})
        b->entity()->Find("Label")->GetComponent<engine::Text>()->fontSize = ui::palette::kBody;
    s->addCashBtn = ui::Button(w, "addCashBtn", canvas, "+", kTopRight, {-60, -130}, {64, 64});
    s->exitAndBackBtn = ui::Button(w, "exitAndBackBtn", canvas, "Exit", kTopLeft, {90, -50}, {150, 70});
    // Under the spin-wheel card, one tag: the spins at hand, and under them, by a clock, the free
    // spin's countdown (or that the free spin is there), in the clock's amber. Read as one element,
    // its two lines do not read as one count said twice.
    Entity* tag = w.CreateEntity("spinInfo", canvas);
    ui::Place(tag, kCentre, {-110, -104}, {232, 76});
    auto* tagFace = tag->AddComponent<engine::Image>();
    tagFace->color = ui::palette::kPanel;
    tagFace->color.a = 1;
    tagFace->look = engine::ImageLook::Panel;
    tagFace->raycastTarget = false;
    ui::Icon(w, "clock", tag, "timer", kCentre, {-78, -18}, 20, ui::palette::kPrimary);
    s->availableSpin =
        ui::Label(w, "availableSpin", canvas, "", kCentre, {-110, -86}, {220, 36}, ui::palette::kBody);
    s->timerTxt = ui::Label(w, "timerTxt", canvas, "", kCentre, {-98, -122}, {170, 30}, ui::palette::kSmall);
    s->timerTxt->raycastTarget = false;
    s->timerTxt->color = ui::palette::kPrimary;
    ui::CoinPill(w, "cashPill", canvas, kTopRight, {-220, -130}, {240, 64});
    engine::Text* cashText = ui::Label(w, "cash", canvas, "", kTopRight, {-190, -130}, {176, 60}, 32);
    cashText->entity()->AddComponent<UpdateCash>()->countSeconds = 0.6f; // coins won count up
    if (data) {
        s->moreGamesUrlPath = data->moreGamesLink;
        s->privacyUrlPath = data->privacyUrlPath;
        s->rateUsUrlPath = data->rateUsUrlPath;
    }

    BuildDailyRewardTime(w, otherBtns, s);
    BuildSettings(w, canvas, s);
    BuildSmallPanels(w, canvas, s);
    BuildDailyReward(w, canvas, s, data.get());

    auto* daily = w.CreateEntity("DailyRewards")->AddComponent<dailyrewards::DailyRewards>();
    if (data) daily->rewards = data->dailyRewards;

    BuildSpinWheel(w, canvas, s, data.get());
    BuildQuiz(w, canvas, otherBtns, data.get());

    auto* timer = w.CreateEntity("RemainingTime")->AddComponent<RemainingTime>();
    timer->timerIntervalText = s->timerTxt;

    Entity* bar = ui::Group(w, "menuBar", canvas, false);
    bar->AddComponent<MenuBar>();
    ui::Group(w, "bar", bar, true);

    BuildNoVideoNotice(w, canvas, s);

    // The cover shown while the menu is left (and hidden when the play interstitial closes); drawn
    // over everything, so it starts hidden or the menu could never be seen.
    Entity* cover = ui::Panel(w, "loadingScreen", canvas, false, ui::palette::kBackdrop);
    ui::Label(w, "loadingText", cover, "Loading...", kCentre, {0, 0}, {600, 80}, 40);
    s->loadingScreen = cover;
    cover->AddComponent<CoverFade>(); // the menu fades out under it

    // Every pop-up pops in.
    for (const char* path :
         {"settingPanel", "rateUsPanel", "storePanel", "getCoinsPanel", "quitPanel", "watchSpinWheelVideo",
          "dailyRewardPanel", "spinWheelPanel", "spinWheelPanel/congratulationsPanel", "miniGamePanel",
          "miniGamePanel/resultPanel", "congratulationPanel"})
        if (Entity* e = canvas->Find(path)) e->AddComponent<PanelPop>();

    // Escape closes the panel on top, or asks to quit when none is open. Bottom first: a panel
    // opened from another is added after it.
    auto* panels = canvas->AddComponent<PanelStack>();
    panels->AddPaths("settingPanel", "settingPanel/settingbackBtn");
    panels->AddPaths("settingPanel/controlsPage/controlsPanel",
                     "settingPanel/controlsPage/controlsPanel/backBtn");
    panels->AddPaths("rateUsPanel", "rateUsPanel/laterBtn");
    panels->AddPaths("storePanel", "storePanel/backBtnStore");
    panels->AddPaths("getCoinsPanel", "getCoinsPanel/contBtnCoin");
    panels->AddPaths("quitPanel", "quitPanel/noQuitBtn");
    panels->AddPaths("watchSpinWheelVideo", "watchSpinWheelVideo/closeSpinWatchVideoPanel");
    panels->AddPaths("dailyRewardPanel", "dailyRewardPanel/closeDailyRewardBtn");
    panels->AddPaths("spinWheelPanel", "spinWheelPanel/closeButton");
    panels->AddPaths("spinWheelPanel/congratulationsPanel",
                     "spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    panels->AddPaths("miniGamePanel", "miniGamePanel/miniGameCloseBtn");
    panels->AddPaths("miniGamePanel/resultPanel", "miniGamePanel/resultPanel/homeBtn");
    panels->AddPaths("congratulationPanel", "congratulationPanel/continueBtn");
    panels->AddPaths("loadingScreen", ""); // the menu is being left
    panels->SetBack({s->exitAndBackBtn.Get()});

    // How else a panel is left, for the screen audit (the stack's close controls count already),
    // what goes by itself, and the notice that must show on top.
    ui::MarkExits(canvas, {"rateUsPanel/rateUsokBtn", "quitPanel/yesQuitBtn",
                           "miniGamePanel/resultPanel/restartBtn", "miniGamePanel/resultPanel/tryAgainBtn"});
    ui::MarkTransient(canvas, {"loadingScreen"});
    ui::MarkNotices(canvas, {"spinWheelVideoNotAvail", "spinWheelPanel/spinWheelNotAvail"});
}

} // namespace content
