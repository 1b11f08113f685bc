// "CareerMode": the city, the chosen lesson's route, the player car, traffic and the driving HUD.
//
// Index of this file:
// - Buttons and pedals
// - The HUD
// - Walkers and the sky
// - The scene
// - Registering the city and the lessons
//
// Roots, in build order:
//   City               the shared city (no AI traffic in the lesson without traffic)
//   Sky                sky::SkyController with its Sun; night lesson: dark sky and low sun
//   Weather            rain lesson only: WeatherManager with heavy rain, thunder and the rain sound
//   GameManager        GameManager, wired to everything below
//   VehicleCamera      "MainCamera": Camera + vehicle::VehicleCamera; child rainDrops (off)
//   rearViewCam (off)  a small mirror camera riding on the car
//   Traffic            the city's traffic component, or an empty one when the city has none
//   patchParent        the lesson's road pieces (catalogue levelData)
//   warningAudio       the looping wrong-lane warning
//   StartPoints/start<i>, Populations/population<i> (off): one per lesson from lessons.json; the
//                      lesson being played has City/Population instead (train, barriers, ship)
//   HUD                canvas with UIManager; children named after UIManager's fields, with the
//                      child orders the display relies on (see BuildHud)
#include "content/GameData.h"
#include "content/KeyboardShortcuts.h"
#include "content/ModelKit.h"
#include "content/PanelStack.h"
#include "content/SceneBuilders.h"

#include "content/CareerLessons.h"
#include "content/City.h"
#include "content/Debrief.h"
#include "content/DrivingHud.h"
#include "content/LessonRearView.h"
#include "content/PausePanel.h"
#include "content/Ui.h"
#include "content/UiCards.h"

#include "career/AccidentDetector.h"
#include "career/CustomBtn.h"
#include "career/GameManager.h"
#include "career/Indicator.h"
#include "career/MobileUIDrag.h"
#include "career/UIManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "effects/EdgeGlow.h"
#include "world/Civilian_move.h"
#include "world/WeatherManager.h"

#include "hud/LevelClock.h"
#include "hud/SpeedDial.h"

#include "audio/ThunderSound.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sky/SkyController.h"
#include "sky/SkyFlash.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/MobileControlsPanel.h"
#include "vehicle/PedalInput.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleCamera.h"

#include <algorithm>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vector2;
using engine::World;

// ==== Buttons and pedals ====

Entity* Shown(Entity* e, bool active) {
    e->SetActive(active);
    return e;
}

// A pedal or steering button: a finger on it presses it; it sinks like a button.
vehicle::PedalInput* Pedal(World& w, const std::string& name, Entity* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, vehicle::PedalRole role, const std::string& word,
                           const std::string& icon) {
    Entity* e = w.CreateEntity(name, parent);
    ui::Place(e, anchor, position, size);
    hud::PedalLook(w, e, word, icon, true);
    e->AddComponent<engine::Button>();
    auto* pedal = e->AddComponent<vehicle::PedalInput>();
    pedal->role = role;
    return pedal;
}

// ==== The HUD ====

// The top bar, the dial and the limit, the map, the toggles, the steering and the pedals, the
// pop-ups and the start-sequence buttons.
UIManager* BuildHud(World& w, GameManager* gm, const std::string& objective) {
    Entity* hud = ui::MakeCanvas(w, "HUD");
    auto* u = hud->AddComponent<UIManager>();
    u->gameManager = gm;
    u->ruleFollowColor = Color(0.2f, 0.85f, 0.3f, 0.45f);
    u->ruleViolateColor = Color(0.9f, 0.15f, 0.1f, 0.45f);

    // The flash lies under every widget: a thin glow along the screen's edges, the view left clear.
    engine::Image* flash = ui::Picture(w, "effectImg", hud, "", kCentre, {0, 0}, {0, 0});
    ui::Fill(flash->entity());
    flash->raycastTarget = false;
    flash->entity()->AddComponent<EdgeGlow>();
    u->effectImg = flash;
    flash->entity()->SetActive(false);

    // The top bar: pause, the lesson's coins, its clock and its objective.
    Entity* pauseFrame = ui::Group(w, "extraPauseBtn", hud);
    u->extraPauseBtn = pauseFrame;
    u->pauseBtn = hud::PauseButton(w, "pauseBtn", pauseFrame);
    u->cashAmount = hud::CoinsPill(w, hud, "Coins", "cashAmount");
    u->cashAmount->text = "0";
    hud->AddComponent<LevelClock>()->text = hud::ClockPill(w, hud);
    hud::ObjectivePill(w, hud, "objectiveTxt", objective);
    u->flyingCoin =
        Shown(ui::Picture(w, "flyingCoin", hud, "coin", kTopLeft, {140, -130}, {56, 56})->entity(), false);
    hud::Map(w, hud);

    // Start sequence: the engine, beside the pedals until it runs; the seat belt, top of the column's
    // cabin rows.
    u->startButton =
        hud::EngineStart(w, "startButton", hud, "ENGINE START", kBottomRight, hud::EngineStartAt());
    u->startButton->entity()->AddComponent<engine::Animator>();
    u->seatBeltBtn =
        ui::RoundToggle(w, "seatBeltBtn", hud, "belt", kTopRight, hud::ToggleAt(hud::Row::SeatBelt), "Done");

    // The driving extras, shown once the car is placed.
    Entity* extras = ui::Group(w, "extraButtons", hud, false);
    u->extraButtons = extras;
    // The view's hint is a ring round its button.
    Entity* camGroup = w.CreateEntity("camChangerGroup", extras);
    ui::Place(camGroup, kTopRight, hud::ToggleAt(hud::Row::Camera), {96, 96});
    ui::Icon(w, "Hint", camGroup, "ring", kCentre, {0, 0}, 90, ui::palette::kGold)
        ->entity()
        ->SetActive(false);
    u->camChanger = ui::RoundToggle(w, "camChanger", camGroup, "camera", kCentre, {0, 0});
    u->headLight =
        ui::RoundToggle(w, "headLight", extras, "lights", kTopRight, hud::ToggleAt(hud::Row::Lights));
    u->leftIndic = ui::RoundToggle(w, "leftIndic", extras, "indicator_left", kTopRight,
                                   hud::ToggleAt(hud::Row::LeftIndicator));
    u->leftIndic->entity()->AddComponent<Indicator>()->value = 0;
    u->rightIndic = ui::RoundToggle(w, "rightIndic", extras, "indicator_right", kTopRight,
                                    hud::ToggleAt(hud::Row::RightIndicator));
    u->rightIndic->entity()->AddComponent<Indicator>()->value = 1;
    u->wiperBtn = ui::RoundToggle(w, "wiperBtn", extras, "wiper", kTopRight, hud::ToggleAt(hud::Row::Wipers));
    u->cruiseBtn =
        ui::RoundToggle(w, "cruiseBtn", extras, "cruise", kTopRight, hud::ToggleAt(hud::Row::Extra));
    hud::Horn(w, extras);

    // Pedals and steering, swapped by the package's mobile input mode.
    Entity* controls = ui::Group(w, "MobileControls", hud);
    auto* panel = controls->AddComponent<vehicle::MobileControlsPanel>();
    Entity* pedals = ui::Group(w, "Pedals", controls);
    panel->pedals = pedals;
    using Spot = hud::Pedal;
    vehicle::PedalInput* throttle =
        Pedal(w, "accelrator", pedals, kBottomRight, hud::PedalAt(Spot::Throttle),
              hud::PedalSize(Spot::Throttle), vehicle::PedalRole::Throttle, "Gas", "pedal");
    u->accelrator = throttle->entity()->GetComponent<engine::Button>();
    // The brake latches for the stop lines.
    vehicle::PedalInput* brake =
        Pedal(w, "customBtn", pedals, kBottomRight, hud::PedalAt(Spot::Brake), hud::PedalSize(Spot::Brake),
              vehicle::PedalRole::Brake, "Brake", "pedal");
    u->customBtn = brake->entity()->AddComponent<CustomBtn>();
    Pedal(w, "handbrake", pedals, kBottomRight, hud::PedalAt(Spot::Handbrake),
          hud::PedalSize(Spot::Handbrake), vehicle::PedalRole::Handbrake, "", "parking");
    Entity* touch = ui::Group(w, "TouchButtons", controls);
    panel->touchButtons = touch;
    const Vector2 arrow{hud::kSteerArrow, hud::kSteerArrow};
    Pedal(w, "steerLeft", touch, kBottomLeft, hud::SteerArrowAt(false), arrow, vehicle::PedalRole::SteerLeft,
          "", "left");
    Pedal(w, "steerRight", touch, kBottomLeft, hud::SteerArrowAt(true), arrow, vehicle::PedalRole::SteerRight,
          "", "right");
    Entity* wheel = hud::Wheel(w, "SteeringWheel", controls);
    wheel->AddComponent<vehicle::SteeringWheel>();
    panel->steeringWheel = wheel;
    panel->tiltControls = ui::Group(w, "TiltControls", controls);

    // Read-outs.
    hud::Dial(w, hud, "speedTxt");
    u->speedTxt = hud->Find("Speedometer/speedTxt")->GetComponent<engine::Text>();
    u->levelSpeedTxt = hud::LimitSign(w, hud, "levelSpeedTxt");
    hud->Find("Speedometer")->GetComponent<SpeedDial>()->limit = u->levelSpeedTxt.Get();

    // Pop-ups. The game's rule pop-up draws nothing itself: the toast at the top shows its words.
    Entity* popup = ui::Group(w, "popupPanel", hud);
    u->popupPanel = Shown(popup, false);
    engine::Image* popupImage = ui::Picture(w, "popupImage", popup, "", kTop, {0, -132}, {480, 60});
    popupImage->raycastTarget = false;
    u->popupImage = popupImage;
    popupImage->entity()->SetActive(false);
    u->popUpText = ui::Label(w, "popUpText", popupImage->entity(), "", kCentre, {0, 0}, {400, 56}, 20);
    u->popUpText->raycastTarget = false;
    hud::Toast(w, popup, popupImage, u->popUpText.Get(), u->ruleFollowColor, u->ruleViolateColor);
    Entity* warning = w.CreateEntity("warningPopup", hud);
    ui::Place(warning, kTop, {0, -200}, {520, 60});
    auto* warningFace = warning->AddComponent<engine::Image>();
    warningFace->color = Color(0.9f, 0.6f, 0.0f, 0.92f);
    warningFace->look = engine::ImageLook::Pill;
    u->warningPopup = Shown(warning, false);
    u->warningTxt = ui::Label(w, "warningTxt", warning, "", kCentre, {0, 0}, {480, 52}, 26);
    u->warningTxt->color = ui::palette::kInkOnLight;
    Entity* instruction = ui::Box(w, "instructionPanel", hud, false, {720, 320});
    u->instructionPanel = instruction;
    u->instructTxt = ui::Label(w, "instructTxt", instruction, "", kCentre, {0, 50}, {660, 160}, 32);
    u->okInstructionBtn = ui::Button(w, "okInstructionBtn", instruction, "OK", kCentre, {0, -100});

    // The traffic light ahead, under the map: its three lamps in a row.
    Entity* signal = w.CreateEntity("signalLightPanel", hud);
    ui::Place(signal, kTopLeft, {116, -280}, {184, 64});
    auto* signalFace = signal->AddComponent<engine::Image>();
    signalFace->color = Color(0.05f, 0.05f, 0.05f, 0.85f);
    signalFace->look = engine::ImageLook::Pill;
    signal->AddComponent<engine::Animator>();
    u->signalLightPanel = signal;
    u->redLight = ui::Picture(w, "redLight", signal, "round", kCentre, {-56, 0}, {48, 48});
    u->redLight->color = Color::Red();
    u->yellowLight = ui::Picture(w, "yellowLight", signal, "round", kCentre, {0, 0}, {48, 48});
    u->yellowLight->color = Color::Yellow();
    u->greenLight = ui::Picture(w, "greenLight", signal, "round", kCentre, {56, 0}, {48, 48});
    u->greenLight->color = Color::Green();
    signal->SetActive(false);

    Entity* pause = BuildPausePanel(w, hud, u, "Replay");

    // Results.
    Entity* congrats = ui::Panel(w, "congratsPanel", hud, false, Color(0, 0, 0, 0.4f));
    u->congratsPanel = congrats;
    ui::Label(w, "title", congrats, "Well Driven!", kCentre, {0, 40}, {900, 120}, 72)->color =
        Color::Yellow();
    Entity* completion = ui::Panel(w, "completionCanvas", hud, false, Color(0.08f, 0.12f, 0.2f, 0.92f));
    ui::Label(w, "title", completion, "Lesson Complete", {0.5f, 1}, {0, -70}, {800, 80}, 52);
    auto row = [&](const char* name, const char* caption, float y) {
        ui::Label(w, std::string(name) + "Caption", completion, caption, kCentre, {-160, y}, {320, 50}, 30);
        return ui::Label(w, name, completion, "", kCentre, {160, y}, {320, 50}, 30);
    };
    u->levelTime = row("levelTime", "Time", 140);
    u->ruleFollowed = row("ruleFollowed", "Rules followed", 80);
    u->totalFine = row("totalFine", "Fines", 20);
    u->totalCash = row("totalCash", "Total coins", -40);
    u->nextBtn = ui::Button(w, "nextBtn", completion, "Next", kCentre, {375, -200});
    u->homeBtn = ui::Button(w, "homeBtn", completion, "Home", kCentre, {-375, -200});
    u->replyBtn = ui::Button(w, "replyBtn", completion, "Replay", kCentre, {-125, -200});
    Entity* stars = w.CreateEntity("starsOnCompletion", completion);
    ui::Place(stars, {0.5f, 1}, {0, -150}, {360, 80});
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = ui::Picture(w, "star" + std::to_string(i), stars, "star", kCentre,
                                          {(i - 1) * 110.0f, 0}, {80, 80});
        star->color = ui::palette::kGold;
        star->raycastTarget = false;
    }
    // They light one after another when the result shows; the debrief paints those the attempt did
    // not earn dim.
    ui::FillStarsInTurn(w, stars, 3);
    stars->SetActive(false);
    gm->completionCanvas = completion;
    gm->starsOnCompletion = stars;
    // The debrief of the attempt, opened from the results.
    const DebriefWidgets debrief = BuildDebrief(w, hud, completion, stars, {125, -200});

    // What the result gives comes after it, so it is drawn over it and takes the finger first: Modern
    // Mode opened, a car won.
    // Each is a card on a dimmed screen: the result waits behind it until its button is pressed.
    auto gift = [&](const std::string& name, Vector2 size) {
        Entity* panel = ui::Panel(w, name, hud, false, Color(0, 0, 0, 0.6f));
        Color card = ui::palette::kPanel;
        card.a = 1; // the result's words must not show through
        ui::Box(w, "card", panel, true, size)->GetComponent<engine::Image>()->color = card;
        return panel;
    };
    Entity* congo = gift("congoPanel", {760, 340});
    u->congoPanel = congo;
    ui::Label(w, "message", congo, "Modern Mode is unlocked!", kCentre, {0, 60}, {700, 120}, 40);
    u->closeCongoPanel = ui::Button(w, "closeCongoPanel", congo, "OK", kCentre, {0, -100});
    Entity* rewarded = gift("rewardedPanel", {820, 460});
    u->rewardedPanel = rewarded;
    for (int i = 0; i < 4; ++i) {
        engine::Image* car = ui::Picture(w, "carImage" + std::to_string(i), rewarded,
                                         "RewardCars/Car" + std::to_string(i), kCentre, {0, 50}, {480, 240});
        car->entity()->SetActive(false);
        u->carImages.emplace_back(car);
    }
    ui::Label(w, "message", rewarded, "You won a new car!", kCentre, {0, 190}, {700, 60}, 36);
    u->driveNowBtn = ui::Button(w, "driveNowBtn", rewarded, "Drive Now", kCentre, {0, -170});

    Entity* cover = ui::Panel(w, "loadingScreen", hud, false, ui::palette::kBackdrop);
    ui::Label(w, "loadingText", cover, "Loading...", kCentre, {0, 0}, {600, 80}, 44);
    gm->loadingScreen = cover;

    // How else a panel is left, for the screen audit (the panel stack's close controls below count
    // already), and what goes by itself.
    ui::MarkExits(hud, {"pausePanel/p_homeBtn", "pausePanel/p_replyBtn", "completionCanvas/nextBtn",
                        "completionCanvas/replyBtn"});
    ui::MarkTransient(hud, {"congratsPanel", "loadingScreen"});

    hud->AddComponent<MobileUIDrag>();

    // The cabin's controls on keys (arrows or WASD drive, space brakes).
    hud->AddComponent<KeyboardShortcuts>()->BindCabin({
        .engineStart = u->startButton.Get(),
        .seatBelt = u->seatBeltBtn.Get(),
        .leftIndicator = u->leftIndic.Get(),
        .rightIndicator = u->rightIndic.Get(),
        .headLights = u->headLight.Get(),
        .wipers = u->wiperBtn.Get(),
        .camera = u->camChanger.Get(),
        .cruise = u->cruiseBtn.Get(),
        .ok = {u->okInstructionBtn.Get(), u->closeCongoPanel.Get(), u->driveNowBtn.Get(), u->nextBtn.Get()},
    });
    // Escape resumes from the pause panel, pauses with nothing open, and otherwise answers the panel
    // on top. Bottom first: the result, then what it tells on top of it.
    auto* panels = hud->AddComponent<PanelStack>();
    panels->Add(instruction, u->okInstructionBtn.Get());
    panels->Add(pause, u->p_resumeBtn.Get());
    panels->Add(congrats, nullptr); // counts up to the result
    panels->Add(completion, u->homeBtn.Get());
    panels->Add(debrief.panel, debrief.closeBtn);
    panels->Add(congo, u->closeCongoPanel.Get());
    panels->Add(rewarded, u->driveNowBtn.Get());
    panels->Add(cover, nullptr); // the lesson is being left
    panels->SetBack({u->pauseBtn.Get()});
    return u;
}

// ==== Walkers and the sky ====

// A pedestrian walking to and fro; it falls when the car's front hits it fast enough.
void Walker(World& w, Entity* parent, const std::string& name, const CareerLessons::Walker& walk) {
    Entity* from = w.CreateEntity(name + "A", parent);
    from->transform.SetPosition(walk.from);
    Entity* to = w.CreateEntity(name + "B", parent);
    to->transform.SetPosition(walk.to);
    Entity* person = w.CreateEntity(name, parent);
    person->transform.SetPosition(walk.from);
    auto* box = person->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.6f, 1.8f, 0.6f};
    auto* anim = person->AddComponent<engine::Animator>();
    person->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* move = person->AddComponent<Civilian_move>();
    move->PointA = from;
    move->PointB = to;
    move->Speed = 1.4f;
    move->Agent = anim;
    person->AddComponent<AccidentDetector>()->audioClip =
        engine::Assets::Load<engine::AudioClip>("Sounds/failureSound");
    PersonModel(w, "Look", person, static_cast<uint32_t>(name.size() * 31 + parent->ChildCount()), person);
}

void BuildSky(World& w, bool night, bool rain, GameManager* gm) {
    Entity* skyRoot = w.CreateEntity("Sky");
    auto* sky = skyRoot->AddComponent<sky::SkyController>();
    Entity* sunEntity = w.CreateEntity("Sun", skyRoot);
    sunEntity->transform.SetEulerAngles({50, -30, 0});
    auto* sun = sunEntity->AddComponent<engine::Light>();
    sky->sun = sun;
    auto nightSky = std::make_shared<engine::Material>("Skybox/Procedural");
    nightSky->name = "NightSky";
    nightSky->SetColor("_Color", Color(0.02f, 0.03f, 0.08f, 1));
    gm->Nightskybox = nightSky;
    auto daySky = std::make_shared<engine::Material>("Skybox/Procedural");
    daySky->name = "DaySky";
    daySky->SetColor("_TopColor", Color(0.22f, 0.45f, 0.86f, 1));
    daySky->SetColor("_HorizonColor", Color(0.76f, 0.85f, 0.95f, 1));
    sky->skybox = night ? nightSky : daySky;
    if (night) {
        // Moonlight: the headlights do the work.
        sky->sunIntensity = 0.08f;
        sky->atmosphereBrightness = 0.15f;
        sky->ambientColor = Color(0.03f, 0.04f, 0.08f, 1);
        sun->color = Color(0.6f, 0.7f, 1.0f, 1);
    }
    if (rain) {
        sky->cloudCoverage = 0.9f;
        sky->atmosphereBrightness = 0.6f;
    }
}

} // namespace

// ==== The scene ====

void BuildCareerMode(World& w) {
    const SaveData* record = SaveData::Live();
    const int lesson = record ? record->Level : 0;
    auto lessons = CareerLessons::Get();
    if (!lessons) engine::Log::Error("Content: no career lessons registered (lessons.json)");
    const CareerLessons::Lesson* current =
        lessons && lesson >= 0 && lesson < static_cast<int>(lessons->lessons.size())
            ? &lessons->lessons[static_cast<size_t>(lesson)]
            : nullptr;
    const bool withTraffic = current ? current->traffic : lesson != GameManager::kNoTrafficLevel;

    Entity* city = BuildCity(w, withTraffic);

    auto* gm = w.CreateEntity("GameManager")->AddComponent<GameManager>();
    gm->scriptableObjects = SpawnerObjects::Get();
    BuildSky(w, current && current->night, current && current->rain, gm);

    Entity* camera = w.CreateEntity("VehicleCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->farClipPlane = 1500;
    camera->AddComponent<engine::AudioListener>();
    gm->vehicleCam = camera->AddComponent<vehicle::VehicleCamera>();
    // The rain curtain hangs ahead of the camera and travels with it.
    Entity* rain = w.CreateEntity("rainDrops", camera);
    rain->transform.localPosition = {0, 8, 6};
    auto* drops = rain->AddComponent<engine::ParticleSystem>();
    drops->main.startSpeed = -12;
    drops->main.startSize = 0.04f;
    drops->main.startColor = Color(0.7f, 0.75f, 0.85f, 0.7f);
    drops->emission.rateOverTime = 300;
    drops->shape.scale = {30, 1, 30};
    rain->SetActive(false);
    gm->rainDrops = rain;
    if (current && current->rain) {
        Entity* weather = w.CreateEntity("Weather");
        auto* rainSound = weather->AddComponent<engine::AudioSource>();
        rainSound->clip = engine::Assets::Load<engine::AudioClip>("Sounds/rainSound");
        rainSound->loop = true;
        auto* manager = weather->AddComponent<WeatherManager>();
        manager->RainParticleSystem = drops;
        manager->Rain = RainType::Heavy;
        manager->Clouds = CloudType::Overcast;
        manager->Atmosphere = AtmosphereType::Storm;
        Entity* thunder = w.CreateEntity("Thunder", weather);
        thunder->AddComponent<engine::Animator>();
        manager->Thunder = thunder;
        // The sky's flash: while it is shown, lightning lights the whole scene now and then.
        Entity* flash = w.CreateEntity("SkyLightening", weather);
        flash->AddComponent<sky::SkyFlash>();
        manager->SkyLightening = Shown(flash, false);
        // Thunder a moment after each flash of the sky.
        Entity* rolls = w.CreateEntity("ThunderSound", weather);
        auto* thunderSource = rolls->AddComponent<engine::AudioSource>();
        thunderSource->playOnAwake = false;
        thunderSource->clip = engine::Assets::Load<engine::AudioClip>("Sounds/thunder");
        rolls->AddComponent<ThunderSound>()->source = thunderSource;
    }

    Entity* mirror = w.CreateEntity("rearViewCam");
    auto* mirrorCam = mirror->AddComponent<engine::Camera>();
    // Under the top bar and the toasts, over the middle of the road behind.
    mirrorCam->rect = {0.375f, 0.55f, 0.25f, 0.15f};
    mirrorCam->depth = 1;
    mirror->AddComponent<LessonRearView>();
    gm->rearViewCam = Shown(mirror, false);

    // The city brings its own traffic; an empty stand-in keeps the controller's switch working.
    traffic::RoadTraffic* traffic = w.FindObjectOfType<traffic::RoadTraffic>(true);
    if (!traffic) {
        traffic = w.CreateEntity("Traffic")->AddComponent<traffic::RoadTraffic>();
        traffic->carCount = 0;
    }
    gm->trafficComponenet = traffic;
    gm->patchParent = w.CreateEntity("patchParent");
    auto* warning = w.CreateEntity("warningAudio")->AddComponent<engine::AudioSource>();
    warning->playOnAwake = false;
    warning->clip = engine::Assets::Load<engine::AudioClip>("Sounds/warningSounds");
    gm->warningAudio = warning;

    Entity* starts = w.CreateEntity("StartPoints");
    Entity* populations = w.CreateEntity("Populations");
    Entity* cityPopulation = city ? city->Find("Population") : nullptr;
    if (lessons) {
        for (const CareerLessons::Lesson& l : lessons->lessons) {
            Entity* start = w.CreateEntity("start" + std::to_string(l.index), starts);
            start->transform.SetPosition(l.start.position);
            start->transform.SetEulerAngles({0, l.start.yaw, 0});
            gm->startingPoints.emplace_back(start);
            // The lesson being played gets the city's own population, where the railway crossing
            // and the bridge find their train, barriers and ship, with the lesson's people added;
            // the others stay empty placeholders.
            Entity* population = l.index == lesson && cityPopulation
                                     ? cityPopulation
                                     : w.CreateEntity("population" + std::to_string(l.index), populations);
            if (l.index == lesson)
                for (size_t k = 0; k < l.pedestrians.size(); ++k)
                    Walker(w, population, "pedestrian" + std::to_string(k), l.pedestrians[k]);
            population->SetActive(false);
            gm->populations.emplace_back(population);
        }
    }

    const std::string objective =
        gm->scriptableObjects ? gm->scriptableObjects->ShowObjectives(lesson).value_or("") : std::string();
    UIManager* ui = BuildHud(w, gm, objective);
    gm->uiManager = ui;
}

// ==== Registering the city and the lessons ====

bool RegisterCareerAssets(const std::string& dir) {
    bool ok = RegisterCityData(dir);

    std::string path;
    const std::optional<std::string> text = ReadDataText(dir, CareerLessons::kFileName, &path);
    if (!text) return false;
    std::string error;
    auto lessons = CareerLessons::FromJson(*text, &error);
    if (!lessons) {
        engine::Log::Error("Content: " + path + ": " + error);
        return false;
    }
    // Registered before the catalogue is checked, so the lessons stay available even when a
    // mismatch below makes the function return false.
    CareerLessons::Register(lessons);

    // The catalogue must name exactly these routes, one road-piece entry per lesson, and only
    // pieces that exist.
    auto catalogue = engine::Assets::Load<SpawnerObjects>(SpawnerObjects::kAssetPath);
    // Without a catalogue there is nothing to compare, so the result of the city data stands.
    if (!catalogue) return ok;
    const size_t count = lessons->lessons.size();
    if (catalogue->levelsInfo.size() != count) {
        engine::Log::Error("Content: catalogue.json lists " + std::to_string(catalogue->levelsInfo.size()) +
                           " levelsInfo routes but " + path + " has " + std::to_string(count) + " lessons");
        ok = false;
    }
    // Stopping at the shorter list keeps a wrong length, logged above, from causing more errors.
    // With 12 routes and 10 lessons, entries 0 to 9 are still compared. The comparison is by
    // position, so two swapped routes give two errors.
    for (size_t i = 0; i < catalogue->levelsInfo.size() && i < count; ++i)
        if (catalogue->levelsInfo[i] != CareerLessons::RoutePath(static_cast<int>(i))) {
            engine::Log::Error("Content: catalogue.json levelsInfo[" + std::to_string(i) + "] is '" +
                               catalogue->levelsInfo[i] + "', not '" +
                               CareerLessons::RoutePath(static_cast<int>(i)) + "'");
            ok = false;
        }
    // The controller counts levelData entries to tell the last lesson.
    if (catalogue->levelData.size() != count) {
        engine::Log::Error("Content: catalogue.json has " + std::to_string(catalogue->levelData.size()) +
                           " levelData entries for " + std::to_string(count) + " lessons");
        ok = false;
    }
    // A piece counts as existing if its template is registered by now, so the road pieces have to
    // be registered before this loop runs. Each unknown piece is logged with its lesson, not just
    // the first.
    for (const SpawnerObjects::LevelData& d : catalogue->levelData)
        for (const SpawnerObjects::ChunkInfo& c : d.chunkInfo)
            if (!engine::Assets::Template(c.chunkName)) {
                engine::Log::Error("Content: catalogue.json levelData for lesson " +
                                   std::to_string(d.levelNumber) + " places '" + c.chunkName +
                                   "', which is no road piece");
                ok = false;
            }
    return ok;
}

} // namespace content
