// "ParkingMode": the chosen valet or ease level. The controller loads the mode's environment and the
// level layout from the templates of parking.json; this builder makes what stays the same for every
// level: the heads-up display with its panels, the follow camera, the start points and the covers.
#include "content/KeyboardShortcuts.h"
#include "content/ModelKit.h"
#include "content/PanelStack.h"
#include "content/SceneBuilders.h"

#include "content/DrivingHud.h"
#include "content/ParkingData.h"
#include "content/PausePanel.h"
#include "content/Ui.h"
#include "content/UiCards.h"

#include "career/Indicator.h"
#include "core/SpawnerObjects.h"
#include "effects/BlackAndWhite.h"
#include "garage/CameraControlScript.h"
#include "hud/CoinCount.h"
#include "hud/LevelClock.h"
#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"
#include "parking/rewardSlider.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/MobileControlsPanel.h"
#include "vehicle/PedalInput.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleCamera.h"

#include <iterator>

#include <algorithm>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vector2;
using engine::World;

engine::Text* Caption(World& w, const std::string& name, Entity* parent, const std::string& text,
                      int fontSize = 22) {
    // The zero position and size are only placeholders, because Fill sets the layout from the
    // parent straight afterwards. The text takes no raycasts, so a tap on the letters reaches the
    // button beneath.
    engine::Text* t = ui::Label(w, name, parent, text, kCentre, {0, 0}, {0, 0}, fontSize);
    ui::Fill(t->entity());
    t->raycastTarget = false;
    return t;
}

engine::Button* PanelButton(World& w, const std::string& name, Entity* parent, const std::string& label,
                            Vector2 position, Vector2 size = {220, 70}) {
    // The anchor is fixed to the centre, so positions are offsets from the middle of the panel.
    // With the default width of 220, buttons placed 260 apart, as in the bottom row of the pause
    // panel, leave a gap of 40.
    return ui::Button(w, name, parent, label, kCentre, position, size);
}

// --- the in-level buttons and the driving controls ---

// The same places and looks as the lessons' (content/DrivingHud.h): the same control means the same
// thing in both modes.
void BuildCarButtons(World& w, Entity* hud, ParkingUI* u) {
    Entity* car = ui::Group(w, "carAllButtons", hud);
    u->carAllButtons = car;

    Entity* engineGroup = w.CreateEntity("startEngineGroup", car);
    ui::Place(engineGroup, kBottomRight, hud::EngineStartAt(), {148, 148});
    u->startEngineBtn = hud::EngineStart(w, "startEngineBtn", engineGroup, "Start Engine", kCentre, {0, 0});

    // The first level's tip: a ring round the camera button, and its words on a card to its left,
    // under the top bar.
    Entity* camGroup = w.CreateEntity("camChangerGroup", car);
    ui::Place(camGroup, kTopRight, hud::ToggleAt(hud::Row::Camera), {96, 96});
    engine::Image* camHint = ui::Icon(w, "Hint", camGroup, "ring", kCentre, {0, 0}, 90, ui::palette::kGold);
    camHint->entity()->SetActive(false);
    Entity* tip = w.CreateEntity("tip", camHint->entity());
    ui::Place(tip, {0, 0.5f}, {-160, -70}, {300, 48});
    auto* card = tip->AddComponent<engine::Image>();
    card->color = ui::palette::kPanel;
    card->look = engine::ImageLook::Panel;
    card->raycastTarget = false;
    Caption(w, "Label", tip, "Change the camera view", 20);
    u->camChangerBtn = ui::RoundToggle(w, "camChangerBtn", camGroup, "camera", kCentre, {0, 0});
    // The camera's number, on a badge at the button's left.
    Entity* badge = w.CreateEntity("camBadge", car);
    ui::Place(badge, kTopRight, hud::ToggleAt(hud::Row::Camera) + Vector2(-44, -8), {30, 30});
    auto* badgeFace = badge->AddComponent<engine::Image>();
    badgeFace->sprite = "round";
    badgeFace->color = ui::palette::kSecondaryFace;
    badgeFace->raycastTarget = false;
    u->camNumberText =
        ui::Label(w, "camNumberText", badge, "0", kCentre, {0, 0}, {28, 26}, ui::palette::kSmall);
    u->camNumberText->raycastTarget = false;

    u->seatBeltBtn =
        ui::RoundToggle(w, "seatBeltBtn", car, "belt", kTopRight, hud::ToggleAt(hud::Row::SeatBelt));
    u->wiperBtn = ui::RoundToggle(w, "wiperBtn", car, "wiper", kTopRight, hud::ToggleAt(hud::Row::Wipers));
    u->leftIndicatorBtn = ui::RoundToggle(w, "leftIndicatorBtn", car, "indicator_left", kTopRight,
                                          hud::ToggleAt(hud::Row::LeftIndicator));
    u->leftIndicatorBtn->entity()->AddComponent<Indicator>()->value = 0;
    u->rightIndicatorBtn = ui::RoundToggle(w, "rightIndicatorBtn", car, "indicator_right", kTopRight,
                                           hud::ToggleAt(hud::Row::RightIndicator));
    u->rightIndicatorBtn->entity()->AddComponent<Indicator>()->value = 1;
    u->headLightBtn =
        ui::RoundToggle(w, "headLightBtn", car, "lights", kTopRight, hud::ToggleAt(hud::Row::Lights));
    // The hazard lights: child 0 the off look, child 1 the on look.
    u->emergencyBtn =
        ui::RoundSwitch(w, "emergencyBtn", car, "warning", kTopRight, hud::ToggleAt(hud::Row::Extra));
    hud::Horn(w, car);

    u->pauseBtn = hud::PauseButton(w, "pauseBtn", car);
    car->AddComponent<LevelClock>()->text = hud::ClockPill(w, car);
    car->AddComponent<CoinCount>()->text = hud::CoinsPill(w, car, "coins", "coinsTxt");
    hud::Map(w, car);

    // The camera's height, on a strip at the left edge that a finger drags: up brings the camera
    // down, down lifts it.
    Entity* height = w.CreateEntity("cameraHeight", car);
    ui::Place(height, {0, 0.5f}, {ui::palette::kSafeMargin + 28, 0}, {56, 150});
    auto* strip = height->AddComponent<engine::Image>();
    strip->color = ui::palette::kPanel;
    strip->look = engine::ImageLook::Panel;
    height->AddComponent<CameraControlScript>();
    engine::Text* up = ui::Label(w, "up", height, "\u25B2", kTop, {0, -22}, {50, 36}, 26);
    up->raycastTarget = false;
    engine::Text* down = ui::Label(w, "down", height, "\u25BC", kBottom, {0, 22}, {50, 36}, 26);
    down->raycastTarget = false;
    engine::Image* icon = ui::Icon(w, "cameraIcon", height, "camera", kCentre, {0, 0}, 40);
    icon->raycastTarget = false;

    // Touch steering and pedals of the vehicle package; the panel shows the chosen steering.
    Entity* drive = ui::Group(w, "drivingControls", car);
    auto* panel = drive->AddComponent<vehicle::MobileControlsPanel>();
    // A pedal takes the finger itself, not through a button.
    auto pedal = [&w](const std::string& name, Entity* parent, vehicle::PedalRole role,
                      const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                      const std::string& icon) {
        Entity* e = w.CreateEntity(name, parent);
        ui::Place(e, anchor, position, size);
        hud::PedalLook(w, e, label, icon, false);
        e->AddComponent<vehicle::PedalInput>()->role = role;
        return e;
    };
    Entity* buttons = ui::Group(w, "touchButtons", drive);
    const Vector2 arrow{hud::kSteerArrow, hud::kSteerArrow};
    pedal("steerLeft", buttons, vehicle::PedalRole::SteerLeft, "", kBottomLeft, hud::SteerArrowAt(false),
          arrow, "left");
    pedal("steerRight", buttons, vehicle::PedalRole::SteerRight, "", kBottomLeft, hud::SteerArrowAt(true),
          arrow, "right");
    panel->touchButtons = buttons;
    Entity* wheel = hud::Wheel(w, "steeringWheel", drive);
    wheel->AddComponent<vehicle::SteeringWheel>();
    panel->steeringWheel = wheel;
    Entity* pedals = ui::Group(w, "pedals", drive);
    using hud::Pedal;
    pedal("throttle", pedals, vehicle::PedalRole::Throttle, "Gas", kBottomRight,
          hud::PedalAt(Pedal::Throttle), hud::PedalSize(Pedal::Throttle), "pedal");
    pedal("brake", pedals, vehicle::PedalRole::Brake, "Brake", kBottomRight, hud::PedalAt(Pedal::Brake),
          hud::PedalSize(Pedal::Brake), "pedal");
    pedal("handbrake", pedals, vehicle::PedalRole::Handbrake, "", kBottomRight,
          hud::PedalAt(Pedal::Handbrake), hud::PedalSize(Pedal::Handbrake), "parking");
    panel->pedals = pedals;
}

void BuildReadouts(World& w, Entity* hud, ParkingUI* u) {
    Entity* rear = w.CreateEntity("rearViewCam", hud);
    // Where the lessons' mirror shows: under the top bar, over the middle of the road behind.
    ui::Place(rear, kTop, {0, -250}, {320, 108});
    rear->AddComponent<engine::Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.85f);
    Caption(w, "Label", rear, "Rear view", 20);
    rear->SetActive(false);
    u->rearViewCam = rear;
    hud::Dial(w, hud, "speedTxt");
    u->speedTxt = hud->Find("Speedometer/speedTxt")->GetComponent<engine::Text>();
    u->levelNumberTxt = hud::ObjectivePill(w, hud, "levelNumberTxt", "Level : 1");
    u->levelNumberTxt->fontSize = ui::palette::kHeading;
    engine::Text* remark = ui::Label(w, "successTxtForPath1", hud, "", kCentre, {0, 160}, {800, 90}, 56);
    remark->color = Color::Yellow();
    remark->entity()->SetActive(false);
    u->successTxtForPath1 = remark;
}

void BuildFailAndNotices(World& w, Entity* hud, ParkingUI* u) {
    Entity* fail = ui::Panel(w, "levelFailPanel", hud, false, Color(0.25f, 0.02f, 0.02f, 0.8f));
    u->levelFailPanel = fail;
    u->levelFailTotalCoin = ui::Label(w, "levelFailTotalCoin", fail, "0", kCentre, {150, 40}, {300, 60}, 36);
    u->levelFailTimeSpend =
        ui::Label(w, "levelFailTimeSpend", fail, "00:00:00", kCentre, {150, 110}, {300, 60}, 36);
    u->lvlFailskipBtn = PanelButton(w, "lvlFailskipBtn", fail, "Skip Level (Video)", {0, -80}, {320, 76});
    u->lvlFailRestartbtn = PanelButton(w, "lvlFailRestartbtn", fail, "Restart", {-200, -190});
    u->lvlFailHomeBtn = PanelButton(w, "lvlFailHomeBtn", fail, "Home", {200, -190});
    ui::Label(w, "failTitle", fail, "You hit an obstacle!", kTop, {0, -150}, {900, 90}, 60);
    ui::Label(w, "coinsLabel", fail, "Total coins", kCentre, {-150, 40}, {300, 60}, 32);
    ui::Label(w, "timeLabel", fail, "Time", kCentre, {-150, 110}, {300, 60}, 32);

    // The notices pass taps through: for their two seconds the buttons under them still work.
    Entity* noVideo = ui::Box(w, "noVideoAvailable", hud, false, {600, 120}, {0, -220});
    noVideo->GetComponent<engine::Image>()->raycastTarget = false;
    Caption(w, "Label", noVideo, "No video available right now. Try again later.", 26);
    u->noVideoAvailable = noVideo;
    Entity* noVideoTxt = ui::Box(w, "noVideoAvailableTxt", hud, false, {600, 120}, {0, -220});
    noVideoTxt->GetComponent<engine::Image>()->raycastTarget = false;
    Caption(w, "Label", noVideoTxt, "No video available.", 26);
    u->noVideoAvailableTxt = noVideoTxt;
    Entity* noVideoReward = ui::Box(w, "noVideoAvailableRewardMultipler", hud, false, {600, 120}, {0, -220});
    noVideoReward->GetComponent<engine::Image>()->raycastTarget = false;
    Caption(w, "Label", noVideoReward, "No video available to multiply the reward.", 26);
    u->noVideoAvailableRewardMultipler = noVideoReward;

    Entity* congo = ui::Panel(w, "congratsPopup", hud, false);
    u->congratsPopup = congo;
    ui::Card(w, "congratsCard", congo, {960, 420}, {0, 35});
    u->detailTxtCongo = ui::Label(w, "detailTxtCongo", congo, "", kCentre, {0, 40}, {900, 80}, 36);
    u->closePopupCongo = PanelButton(w, "closePopupCongo", congo, "Collect", {0, -100});
    ui::Label(w, "congoTitle", congo, "Congratulations!", kCentre, {0, 160}, {800, 90}, 56);

    Entity* unlock = ui::Panel(w, "congratsModeUnlockPanel", hud, false);
    u->congratsModeUnlockPanel = unlock;
    ui::Card(w, "unlockCard", unlock, {960, 320}, {0, -10});
    u->closeModeUnlockBtn = PanelButton(w, "closeModeUnlockBtn", unlock, "OK", {0, -100});
    ui::Label(w, "unlockText", unlock, "Ease Parking mode unlocked!", kCentre, {0, 60}, {900, 90}, 50);

    // The valet stop on the way: the drop-off is done, now park the car.
    Entity* popup = ui::Box(w, "popupPanel", hud, false, {640, 140}, {0, 200});
    Caption(w, "Label", popup, "Keys handed over! Now park the car in the marked bay.", 26);
    u->popupPanel = popup;
    Entity* congrats = ui::Panel(w, "congratsPanel", hud, false, Color(0, 0, 0, 0.3f));
    ui::Label(w, "congratsText", congrats, "Parked!", kCentre, {0, 180}, {800, 100}, 72)->color =
        Color::Yellow();
    u->congratsPanel = congrats;
}

void BuildPause(World& w, Entity* hud, ParkingUI* u) {
    BuildPausePanel(w, hud, u, "Restart");
}

void BuildSuccess(World& w, Entity* hud, ParkingUI* u) {
    Entity* success = ui::Panel(w, "successPanel", hud, false, Color(0.02f, 0.15f, 0.05f, 0.85f));
    u->successPanel = success;
    u->homeBtn = PanelButton(w, "homeBtn", success, "Home", {-260, -230});
    u->replyBtn = PanelButton(w, "replyBtn", success, "Replay", {0, -230});
    u->nextBtn = PanelButton(w, "nextBtn", success, "Next", {260, -230});
    u->totalTimeSpend = ui::Label(w, "totalTimeSpend", success, "", kCentre, {160, 90}, {300, 56}, 34);
    u->levelCashEarned = ui::Label(w, "levelCashEarned", success, "", kCentre, {160, 20}, {300, 56}, 34);
    u->totalCash = ui::Label(w, "totalCash", success, "", kCentre, {160, -50}, {300, 56}, 34);
    u->remarkTxt = ui::Label(w, "remarkTxt", success, "", kCentre, {0, 190}, {760, 80}, 56);
    u->remarkTxt->color = Color::Yellow();
    ui::Label(w, "timeLabel", success, "Time", kCentre, {-150, 90}, {300, 56}, 30);
    ui::Label(w, "levelCashLabel", success, "Reward", kCentre, {-150, 20}, {300, 56}, 30);
    ui::Label(w, "totalCashLabel", success, "Total coins", kCentre, {-150, -50}, {300, 56}, 30);
}

// The multiplier, top to bottom: the celebration's stars (their own canvas, see BuildParkingMode),
// the title, the base reward, the zones over the needle's bar, the amount the needle points at, stop,
// then no thanks and the video. Each has its own row, so the stars cover no figure.
void BuildRewardMultiplier(World& w, Entity* hud, ParkingUI* u) {
    Entity* reward = ui::Panel(w, "rewardMultiplerPanel", hud, false);
    u->rewardMultiplerPanel = reward;
    auto* needle = reward->AddComponent<rewardSlider>();
    needle->startMoving = true;

    Entity* bar = w.CreateEntity("slider", reward);
    ui::Place(bar, kCentre, {0, -10}, {800, 70});
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 2.5f;
    slider->interactable = false; // the needle moves on its own; the player only stops it
    needle->slider = slider;
    // The zones over the bar, in slider units out of 2.5.
    struct Zone {
        const char* name;
        float from, to;
        Color tint;
    };
    const Zone zones[] = {{"zone2xLow", 0, 0.5f, Color(0.3f, 0.5f, 0.9f, 1)},
                          {"zone3xLow", 0.5f, 0.97f, Color(0.2f, 0.8f, 0.4f, 1)},
                          {"zone5x", 0.97f, 1.53f, Color(1, 0.75f, 0.1f, 1)},
                          {"zone3xHigh", 1.53f, 2.0f, Color(0.2f, 0.8f, 0.4f, 1)},
                          {"zone2xHigh", 2.0f, 2.5f, Color(0.3f, 0.5f, 0.9f, 1)}};
    const char* labels[] = {"2x", "3x", "5x", "3x", "2x"};
    for (size_t i = 0; i < std::size(zones); ++i) {
        const Zone& z = zones[i];
        const float width = (z.to - z.from) / 2.5f * 800;
        const float centre = ((z.from + z.to) / 2 / 2.5f - 0.5f) * 800;
        Entity* band = w.CreateEntity(z.name, bar);
        ui::Place(band, kCentre, {centre, 60}, {width - 4, 44});
        auto* image = band->AddComponent<engine::Image>();
        image->color = z.tint;
        image->raycastTarget = false;
        // The zones are bright: their figures are dark.
        Caption(w, "Label", band, labels[i], 26)->color = ui::palette::kInkOnLight;
    }
    needle->rewardWillBe = ui::Label(w, "rewardWillBe", reward, "", kCentre, {0, -85}, {400, 60}, 40);
    needle->rewardAfterTxt = ui::Label(w, "rewardAfterTxt", reward, "", kCentre, {0, -138}, {500, 46}, 30);
    ui::Label(w, "rewardCaption", reward, "Reward", kCentre, {-120, 110}, {220, 60}, 30);
    needle->levelCash = ui::Label(w, "levelCash", reward, "", kCentre, {110, 110}, {220, 60}, 44);
    needle->stopSliderBtn = PanelButton(w, "stopSliderBtn", reward, "STOP", {0, -198});
    needle->stopSliderBtn->onClick.AddListener([ref = engine::Ref<rewardSlider>(needle)] {
        if (rewardSlider* s = ref.Get()) s->StopBtnReference();
    });
    u->contBtn = PanelButton(w, "contBtn", reward, "No Thanks", {-250, -285});
    u->watchVideoToMultiply =
        PanelButton(w, "watchVideoToMultiply", reward, "Watch Video", {250, -285}, {260, 70});
    u->watchVideoToMultiply->entity()->SetActive(false);
    ui::Label(w, "rewardTitle", reward, "Stop the needle to multiply your reward!", kTop, {0, -185},
              {1000, 56}, 38);
}

Entity* BuildHud(World& w) {
    Entity* hud = ui::MakeCanvas(w, "HUD");
    // The display wires its buttons on creation, so every field is set here before the hooks run.
    auto* u = hud->AddComponent<ParkingUI>();
    BuildCarButtons(w, hud, u);
    BuildReadouts(w, hud, u);
    BuildPause(w, hud, u);
    BuildSuccess(w, hud, u);
    BuildRewardMultiplier(w, hud, u);
    // Last, so drawn on top: the notices and pop-ups that answer what happens on the results panels
    // (the multiplied reward's congratulations, a mode unlocked, no video to watch).
    BuildFailAndNotices(w, hud, u);

    // How else a panel is left, for the screen audit (the panel stack's close controls below count
    // already), what goes by itself and the notices that must show on top.
    ui::MarkExits(hud, {"pausePanel/p_homeBtn", "pausePanel/p_replyBtn", "levelFailPanel/lvlFailskipBtn",
                        "levelFailPanel/lvlFailRestartbtn", "successPanel/replyBtn", "successPanel/nextBtn"});
    ui::MarkTransient(hud, {"congratsPanel"});
    ui::MarkNotices(hud, {"noVideoAvailable", "noVideoAvailableTxt", "noVideoAvailableRewardMultipler"});

    // The same keys as in the lessons.
    hud->AddComponent<KeyboardShortcuts>()->BindCabin({
        .engineStart = u->startEngineBtn.Get(),
        .seatBelt = u->seatBeltBtn.Get(),
        .leftIndicator = u->leftIndicatorBtn.Get(),
        .rightIndicator = u->rightIndicatorBtn.Get(),
        .headLights = u->headLightBtn.Get(),
        .wipers = u->wiperBtn.Get(),
        .camera = u->camChangerBtn.Get(),
        .ok = {u->closePopupCongo.Get(), u->closeModeUnlockBtn.Get(), u->contBtn.Get(), u->nextBtn.Get()},
    });
    // Escape resumes from the pause panel, pauses with nothing open, and otherwise answers the panel
    // on top (the scene adds its own canvases' covers).
    auto* panels = hud->AddComponent<PanelStack>();
    panels->Add(u->levelFailPanel.Get(), u->lvlFailHomeBtn.Get());
    panels->Add(u->congratsPanel.Get(), nullptr); // the car has just parked
    panels->Add(u->successPanel.Get(), u->homeBtn.Get());
    panels->Add(u->rewardMultiplerPanel.Get(), u->contBtn.Get());
    panels->Add(u->congratsPopup.Get(), u->closePopupCongo.Get());
    panels->Add(u->congratsModeUnlockPanel.Get(), u->closeModeUnlockBtn.Get());
    panels->Add(u->pausePanel.Get(), u->p_resumeBtn.Get());
    panels->SetBack({u->pauseBtn.Get()});
    return hud;
}

// Child i is the start of level i, so the order of the list must be kept. An empty list still
// gives a valid parent, only without children.
Entity* BuildSpawnPoints(World& w, const std::string& name, const std::vector<ParkingStart>& starts) {
    Entity* parent = w.CreateEntity(name);
    for (size_t i = 0; i < starts.size(); ++i) {
        Entity* p = w.CreateEntity("spawn" + std::to_string(i), parent);
        p->transform.SetPosition(starts[i].position);
        // Yaw is in degrees and turns about the vertical axis only, so every start stands level.
        p->transform.SetEulerAngles({0, starts[i].yaw, 0});
    }
    return parent;
}

// Valet attendants by the drop-off booth; only devices with memory to spare show them.
Entity* BuildPeople(World& w) {
    Entity* people = w.CreateEntity("peopleForMode2");
    for (int i = 0; i < 3; ++i) {
        Entity* person =
            PersonModel(w, "attendant" + std::to_string(i), people, static_cast<uint32_t>(i + 3));
        person->transform.SetPosition({-36.0f + 1.5f * static_cast<float>(i), 0, 25.0f});
        person->transform.SetEulerAngles({0, 90, 0}); // facing the lot
    }
    people->SetActive(false);
    return people;
}

} // namespace

void BuildParkingMode(World& w) {
    auto catalogue = SpawnerObjects::Get();
    auto data = engine::Assets::Load<ParkingData>(ParkingData::kAssetPath);
    if (!catalogue) engine::Log::Error("Content: ParkingMode has no level catalogue");
    if (!data) engine::Log::Error("Content: ParkingMode has no parking data (parking.json)");

    Entity* sun = w.CreateEntity("Sun");
    sun->transform.SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    Entity* root = w.CreateEntity("ParkingManager");
    auto* pm = root->AddComponent<ParkingManager>();
    pm->scriptableObjects = catalogue;
    if (data) pm->remarksTxt = data->remarks;

    Entity* hud = BuildHud(w);
    ParkingUI* ui = hud->GetComponent<ParkingUI>();
    ui->parkingManager = pm;
    pm->parkingUi = ui;
    pm->rewardMultipler = ui->rewardMultiplerPanel->GetComponent<rewardSlider>();

    // The black-and-white fail effect sits on the camera itself: only the camera's own components
    // post-process its picture.
    Entity* cam = w.CreateEntity("VehicleCamera");
    cam->transform.SetPosition({0, 3, -7});
    cam->AddComponent<engine::Camera>()->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1);
    pm->vehicleCam = cam->AddComponent<vehicle::VehicleCamera>();
    cam->AddComponent<BlackAndWhite>()->SetEnabled(false);
    auto* control = hud->GetComponentInChildren<CameraControlScript>(true);
    control->vehicleCam = pm->vehicleCam;
    pm->cc = control;

    Entity* completion = ui::MakeCanvas(w, "completionCanvas");
    completion->GetComponent<engine::Canvas>()->sortingOrder = 1;
    pm->completionCanvas = completion;
    // The celebration's stars sit in the top row of the reward multiplier, over no figure of it.
    Entity* stars = ui::Group(w, "starsOnCompletion", completion);
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = ui::Picture(w, "star" + std::to_string(i), stars, "star", kTop,
                                          {-130.0f + 130.0f * static_cast<float>(i), -100}, {80, 80});
        star->color = ui::palette::kGold;
        star->raycastTarget = false;
    }
    // They light one after another when the result shows; a finished level earns all three until
    // the game keeps a count of its own.
    ui::FillStarsInTurn(w, stars, 3);
    stars->SetActive(false);
    pm->starsOnCompletion = stars;
    completion->SetActive(false);

    Entity* loading = ui::MakeCanvas(w, "loadingScreen");
    loading->GetComponent<engine::Canvas>()->sortingOrder = 10;
    ui::Panel(w, "cover", loading, true, Color(0.05f, 0.08f, 0.12f, 1));
    ui::Label(w, "loadingText", loading, "Loading...", kCentre, {0, 0}, {600, 100}, 56);
    loading->SetActive(false);
    ui::MarkTransient(loading, {"cover"});
    pm->loadingScreen = loading;
    // The stars are decoration over the results and let the pointer through, so they do not hold
    // Escape: that goes on answering the panel under them (the multiplier's No Thanks, say).
    if (auto* panels = hud->GetComponent<PanelStack>())
        panels->Add(loading, nullptr); // the level is being left
    pm->peopleForMode2 = BuildPeople(w);

    pm->parentSpawnPoints_valetParking =
        BuildSpawnPoints(w, "SpawnValet", data ? data->valetSpawns : std::vector<ParkingStart>{});
    pm->parentSpawnPoints_easeParking =
        BuildSpawnPoints(w, "SpawnEase", data ? data->easeSpawns : std::vector<ParkingStart>{});
}

} // namespace content
