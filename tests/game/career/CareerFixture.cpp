// The miniature career scene shared by the career tests (layout in CareerFixture.h).
#include "CareerFixture.h"

#include "career/CheckPoint.h"
#include "career/CustomBtn.h"
#include "career/DirectionalArrow.h"
#include "career/Indicator.h"

#include "core/GameConstraints.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "gameservices/ServiceWorker.h"
#include "remoteconfig/RemoteConfig.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/PedalInput.h"

#include <memory>

namespace careertest {
namespace {

using engine::Entity;
using engine::World;

constexpr const char* kSceneOrder[] = {"Loading", "MainMenu",  "LevelMenu",
                                       "Garage",  "CutScenes", "CareerMode"};

std::string RoutePath(int level) {
    return "Routes/Level" + std::to_string(level);
}

// A child of the display: (name, shown at start).
struct Child {
    const char* name;
    bool active;
};

Entity* AddEntity(World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}

engine::Button* AddButton(World& w, const char* name, Entity* parent,
                          const std::vector<Child>& children = {}) {
    Entity* e = AddEntity(w, name, parent);
    auto* button = e->AddComponent<engine::Button>();
    for (const Child& c : children)
        AddEntity(w, c.name, e, c.active);
    return button;
}

engine::Text* AddText(World& w, const char* name, Entity* parent) {
    return AddEntity(w, name, parent)->AddComponent<engine::Text>();
}

engine::Image* AddImage(World& w, const char* name, Entity* parent, bool active = true) {
    return AddEntity(w, name, parent, active)->AddComponent<engine::Image>();
}

engine::AudioSource* AddSource(World& w, const char* name, Entity* parent) {
    auto* source = AddEntity(w, name, parent)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

// The three pieces of a lamp-style button: hint, icon, on mark.
const std::vector<Child> kLampButton = {{"Hint", false}, {"Icon", true}, {"On", false}};

} // namespace

// ----------------------------------------------------------------------------------------------
// Set-up
// ----------------------------------------------------------------------------------------------

void CareerFixture::SetUp() {
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);

    // A returning player: the consent screen has seeded the progress.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData& save = *SaveData::Instance;
    save.FirstStart = false;
    save.Mode1_UnlockedLevel = {0};
    save.Mode2_UnlockedLevel = {0};
    save.Mode3_UnlockedLevel = {0};
    save.TempPlayerNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    GameConstraints::Instance().Initialized = true;

    RegisterTemplates();
    for (const char* name : kSceneOrder) {
        const std::string scene = name;
        world().RegisterScene(scene, [this, scene](World& w) {
            if (scene == "Loading")
                BuildBoot(w);
            else if (scene == kCareerScene)
                BuildCareerScene(w);
        });
    }
    world().LoadSceneImmediate(0);
    // The services' start-up chain (analytics checks, remote defaults, a failed fetch, ad loads).
    for (int i = 0; i < 8; ++i) {
        DeliverServices();
        Frames(1);
    }
}

void CareerFixture::BuildBoot(World& w) {
    Entity* s = w.CreateEntity("SoundManager");
    sound = s->AddComponent<SoundManager>();
    auto holder = std::make_shared<SoundHolder>();
    SfxSound& sfx = holder->sfxSounds;
    auto clip = [](const char* name, float length) {
        return std::make_shared<engine::AudioClip>(name, length);
    };
    sfx.buttonClick = clip("buttonClick", 0.2f);
    sfx.engineStart = clip("engineStart", 1.5f);
    sfx.indicatorSound = clip("indicatorSound", 0.5f);
    sfx.ruleViolationSound = clip("ruleViolationSound", 1.0f);
    sfx.ruleFollowSound = clip("ruleFollowSound", 1.0f);
    sfx.gameVictory = clip("gameVictory", 3.0f);
    holder->musicClip.mainMenuClip = {clip("menuTrack", 120.0f)};
    holder->musicClip.gamePlayClip = {clip("driveTrack", 120.0f)};
    sound->soundHolder = holder;
    sound->buttonSource = AddSource(w, "Button", s);
    sound->effects_Source = AddSource(w, "Effects", s);
    sound->MusicSource = AddSource(w, "Music", s);
    // The garage leaves each car's default paint here; car i gets a red of (i + 1) / 10.
    for (int i = 0; i < SaveData::kCarCount; ++i)
        sound->carColors.emplace_back(static_cast<float>(i + 1) / 10.0f, 0.0f, 0.0f, 1.0f);

    Entity* a = w.CreateEntity("adsManager");
    ads = a->AddComponent<adsManager>();
    ads->remoteConfigKeys = {{"valet_open", "false"}, {"ease_open", "false"}};
}

void CareerFixture::RegisterTemplates() {
    engine::Assets::RegisterTemplate(kCarTemplate, [](World& w, Entity* parent) {
        Entity* car = w.CreateEntity("PlayerCar", parent);
        car->tag = "Player";
        car->layer = engine::LayerMask::NameToLayer("Player");
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->mass = 1200;
        car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
        car->AddComponent<vehicle::CarController>();
        auto* finishMusic = car->AddComponent<engine::AudioSource>();
        finishMusic->playOnAwake = false;
        finishMusic->clip = std::make_shared<engine::AudioClip>("finishMusic", 30.0f);
        auto* behavior = car->AddComponent<CarBehavior>();

        Entity* body = w.CreateEntity("Body", car);
        auto* paint = w.CreateEntity("Paint", body)->AddComponent<engine::MeshRenderer>();
        paint->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        behavior->indicators = {AddEntity(w, "IndicatorLeft", car, false),
                                AddEntity(w, "IndicatorRight", car, false)};
        behavior->headLights = AddEntity(w, "HeadLights", car, false);
        behavior->BrakeLight = AddEntity(w, "BrakeLights", car, false);
        w.CreateEntity("Wipers", car)->AddComponent<engine::Animator>();
        Entity* arrow = w.CreateEntity("Arrow", car);
        arrow->AddComponent<DirectionalArrow>();
        w.CreateEntity("Pointer", arrow);
        Entity* particles = AddEntity(w, "Particles", car, false);
        particles->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        behavior->particleEffect = particles;
        behavior->finalCamera = AddEntity(w, "FinalCamera", car, false);
        behavior->driverHand = w.CreateEntity("DriverHand", car);
        behavior->driverFullBody = w.CreateEntity("DriverFullBody", car);
        return car;
    });

    for (int level = 0; level < levelCount; ++level) {
        engine::Assets::RegisterTemplate(RoutePath(level), [this, level](World& w, Entity* parent) {
            Entity* root = w.CreateEntity("Route" + std::to_string(level), parent);
            root->AddComponent<engine::AudioSource>()->playOnAwake = false;
            auto* route = root->AddComponent<LevelInfo>();
            route->levelSpeed = levelSpeed;
            Entity* group = w.CreateEntity("CheckPoints", root);
            route->checkPoint = group;
            auto trigger = [&w](const std::string& name, Entity* under, float z) {
                Entity* e = w.CreateEntity(name, under);
                e->transform.localPosition = {0, 0, z};
                auto* box = e->AddComponent<engine::BoxCollider>();
                box->isTrigger = true;
                box->size = {10, 3, 2};
                return e;
            };
            for (int i = 0; i < checkpointCount; ++i) {
                Entity* cp = trigger("CheckPoint" + std::to_string(i), group, kCheckpointSpacing * (i + 1));
                cp->AddComponent<CheckPoint>();
                route->checkPoints.emplace_back(cp);
            }
            Entity* finish = trigger("Finish", root, kCheckpointSpacing * (checkpointCount + 1));
            finish->tag = "Parking";
            w.CreateEntity("Marker", finish);
            w.CreateEntity("Arrow", finish);
            AddEntity(w, "Particles", finish, false);
            route->finishLine = finish;
            return root;
        });
    }

    auto catalogue = std::make_shared<SpawnerObjects>();
    catalogue->cars = {kCarTemplate};
    for (int level = 0; level < levelCount; ++level) {
        catalogue->levelsInfo.push_back(RoutePath(level));
        catalogue->levelData.push_back({level, {}});
    }
    engine::Assets::Register<SpawnerObjects>(SpawnerObjects::kAssetPath, catalogue);
}

void CareerFixture::BuildCareerScene(World& w) {
    Entity* g = w.CreateEntity("GameManager");
    gm = g->AddComponent<GameManager>();
    Entity* hud = BuildHud(w);
    ui = hud->GetComponent<UIManager>();
    ui->gameManager = gm;
    gm->uiManager = ui;
    gm->scriptableObjects = engine::Assets::Load<SpawnerObjects>(SpawnerObjects::kAssetPath);

    Entity* cam = w.CreateEntity("VehicleCamera");
    cam->AddComponent<engine::Camera>();
    gm->vehicleCam = cam->AddComponent<vehicle::VehicleCamera>();
    auto* traffic = w.CreateEntity("Traffic")->AddComponent<traffic::RoadTraffic>();
    traffic->carCount = 0;
    gm->trafficComponenet = traffic;
    gm->patchParent = w.CreateEntity("patchParent");
    gm->rainDrops = AddEntity(w, "rainDrops", nullptr, false);
    gm->rearViewCam = AddEntity(w, "rearViewCam", nullptr, false);
    gm->warningAudio = AddSource(w, "warningAudio", nullptr);
    gm->Nightskybox = std::make_shared<engine::Material>("Skybox/Procedural");
    gm->Nightskybox->name = "NightSky";

    Entity* starts = w.CreateEntity("StartPoints");
    const int startCount = startPointCount < 0 ? levelCount : startPointCount;
    for (int i = 0; i < startCount; ++i)
        gm->startingPoints.emplace_back(w.CreateEntity("start" + std::to_string(i), starts));
    Entity* populations = w.CreateEntity("Populations");
    const int populationTotal = populationCount < 0 ? levelCount : populationCount;
    for (int i = 0; i < populationTotal; ++i)
        gm->populations.emplace_back(AddEntity(w, "population" + std::to_string(i), populations, false));

    gm->completionCanvas = ui->levelTime->entity()->Parent();
    gm->starsOnCompletion = w.FindAllNamed("starsOnCompletion", true).front();
    gm->loadingScreen = w.FindAllNamed("loadingScreen", true).front();
}

Entity* CareerFixture::BuildHud(World& w) {
    Entity* hud = w.CreateEntity("HUD");
    UIManager* u = hud->AddComponent<UIManager>();

    u->startButton = AddButton(w, "startButton", hud, {{"Idle", true}, {"Started", false}});
    u->startButton->entity()->AddComponent<engine::Animator>();
    u->seatBeltBtn = AddButton(w, "seatBeltBtn", hud, {{"Hint", false}, {"Icon", true}, {"Done", false}});
    u->leftIndic = AddButton(w, "leftIndic", hud, kLampButton);
    u->leftIndic->entity()->AddComponent<Indicator>()->value = 0;
    u->rightIndic = AddButton(w, "rightIndic", hud, kLampButton);
    u->rightIndic->entity()->AddComponent<Indicator>()->value = 1;
    u->headLight = AddButton(w, "headLight", hud, kLampButton);
    u->wiperBtn = AddButton(w, "wiperBtn", hud, kLampButton);
    Entity* camGroup = w.CreateEntity("camChangerGroup", hud);
    AddEntity(w, "Hint", camGroup, false);
    u->camChanger = AddButton(w, "camChanger", camGroup);
    u->cruiseBtn = AddButton(w, "cruiseBtn", hud);
    u->accelrator = AddButton(w, "accelrator", hud);
    u->accelrator->entity()->AddComponent<vehicle::PedalInput>();
    engine::Button* brake = AddButton(w, "customBtn", hud);
    u->customBtn = brake->entity()->AddComponent<CustomBtn>();
    u->speedTxt = AddText(w, "speedTxt", hud);
    u->levelSpeedTxt = AddText(w, "levelSpeedTxt", hud);
    u->cashAmount = AddText(w, "cashAmount", hud);

    Entity* popup = AddEntity(w, "popupPanel", hud, false);
    u->popupPanel = popup;
    u->popupImage = AddImage(w, "popupImage", popup, false);
    u->popUpText = AddText(w, "popUpText", popup);
    Entity* warning = AddEntity(w, "warningPopup", hud, false);
    u->warningPopup = warning;
    u->warningTxt = AddText(w, "warningTxt", warning);
    Entity* instruction = AddEntity(w, "instructionPanel", hud, false);
    u->instructionPanel = instruction;
    u->instructTxt = AddText(w, "instructTxt", instruction);
    u->okInstructionBtn = AddButton(w, "okInstructionBtn", instruction);
    u->effectImg = AddImage(w, "effectImg", hud, false);
    u->flyingCoin = AddEntity(w, "flyingCoin", hud, false);
    u->extraButtons = AddEntity(w, "extraButtons", hud, false);
    u->extraPauseBtn = AddEntity(w, "extraPauseBtn", hud);
    u->pauseBtn = AddButton(w, "pauseBtn", hud);

    Entity* signal = w.CreateEntity("signalLightPanel", hud);
    signal->AddComponent<engine::Animator>();
    u->signalLightPanel = signal;
    u->redLight = AddImage(w, "redLight", signal);
    u->yellowLight = AddImage(w, "yellowLight", signal);
    u->greenLight = AddImage(w, "greenLight", signal);

    Entity* pause = AddEntity(w, "pausePanel", hud, false);
    u->pausePanel = pause;
    u->p_homeBtn = AddButton(w, "p_homeBtn", pause);
    u->p_replyBtn = AddButton(w, "p_replyBtn", pause);
    u->p_resumeBtn = AddButton(w, "p_resumeBtn", pause);
    u->p_steering = AddButton(w, "p_steering", pause);
    u->p_arrow = AddButton(w, "p_arrow", pause);
    u->p_gyro = AddButton(w, "p_gyro", pause);
    u->p_lowQualtiy = AddButton(w, "p_lowQualtiy", pause);
    u->p_MediumQualtiy = AddButton(w, "p_MediumQualtiy", pause);
    u->p_HighQualtiy = AddButton(w, "p_HighQualtiy", pause);
    u->p_musicOn = AddButton(w, "p_musicOn", pause, {{"On", true}, {"Off", false}});
    u->p_soundOn = AddButton(w, "p_soundOn", pause, {{"On", true}, {"Off", false}});

    u->congratsPanel = AddEntity(w, "congratsPanel", hud, false);
    Entity* congo = AddEntity(w, "congoPanel", hud, false);
    u->congoPanel = congo;
    u->closeCongoPanel = AddButton(w, "closeCongoPanel", congo);
    Entity* rewarded = AddEntity(w, "rewardedPanel", hud, false);
    u->rewardedPanel = rewarded;
    for (int i = 0; i < carImageCount; ++i)
        u->carImages.emplace_back(AddImage(w, ("carImage" + std::to_string(i)).c_str(), rewarded, false));
    u->driveNowBtn = AddButton(w, "driveNowBtn", rewarded);

    Entity* completion = AddEntity(w, "completionCanvas", hud, false);
    u->levelTime = AddText(w, "levelTime", completion);
    u->ruleFollowed = AddText(w, "ruleFollowed", completion);
    u->totalFine = AddText(w, "totalFine", completion);
    u->totalCash = AddText(w, "totalCash", completion);
    u->nextBtn = AddButton(w, "nextBtn", completion);
    u->homeBtn = AddButton(w, "homeBtn", completion);
    u->replyBtn = AddButton(w, "replyBtn", completion);
    AddEntity(w, "starsOnCompletion", completion, false);
    AddEntity(w, "loadingScreen", hud, false);
    return hud;
}

// ----------------------------------------------------------------------------------------------
// Playing
// ----------------------------------------------------------------------------------------------

void CareerFixture::StartLevel(int level) {
    SaveData::Instance->Level = level;
    engine::Device::OverrideSystemMemory(deviceMemoryMB);
    world().LoadSceneImmediate(world().SceneIndexOf(kCareerScene));
    Frames(1);
    ASSERT_EQ(GameManager::ins.Get(), gm);
    ASSERT_EQ(UIManager::ins.Get(), ui);
}

void CareerFixture::Enter(const std::string& scene) {
    world().LoadScene(scene);
    Frames(1);
}

CarBehavior* CareerFixture::Car() const {
    return gm ? gm->currentCar.Get() : nullptr;
}

vehicle::CarController* CareerFixture::Controller() const {
    CarBehavior* car = Car();
    return car ? car->GetComponent<vehicle::CarController>() : nullptr;
}

engine::Rigidbody* CareerFixture::Body() const {
    CarBehavior* car = Car();
    return car ? car->GetComponent<engine::Rigidbody>() : nullptr;
}

LevelInfo* CareerFixture::Route() const {
    return gm ? gm->currentLevelOn.Get() : nullptr;
}

void CareerFixture::MoveCarTo(Entity* target) {
    ASSERT_NE(Car(), nullptr);
    ASSERT_NE(target, nullptr);
    Car()->entity()->transform.SetPosition(target->transform.position());
    if (engine::Rigidbody* rb = Body()) rb->velocity = {0, 0, 0};
    Frames(3); // at 60 fps at least one physics step, then its trigger events
}

void CareerFixture::DriveRoute() {
    LevelInfo* route = Route();
    ASSERT_NE(route, nullptr);
    for (auto& cp : route->checkPoints) {
        ASSERT_TRUE(cp->activeSelf()) << cp->name << " is not the one to reach next";
        MoveCarTo(cp.Get());
    }
    ASSERT_TRUE(route->finishLine->activeSelf()) << "the finish spot is not shown after the last checkpoint";
    MoveCarTo(route->finishLine.Get());
}

void CareerFixture::SetSpeed(float kmh) {
    vehicle::CarController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    controller->SetEnabled(false);
    controller->speed = kmh;
    Frames(1);
}

void CareerFixture::RunFirstLessonStart() {
    Click("startButton");
    Tick(1.5);
    Click("seatBeltBtn");
    Tick(1.5);
    Click("camChanger");
}

// ----------------------------------------------------------------------------------------------
// Looking
// ----------------------------------------------------------------------------------------------

Entity* CareerFixture::Named(const std::string& name) {
    std::vector<Entity*> all = world().FindAllNamed(name, true);
    if (all.empty()) {
        ADD_FAILURE() << "fixture: no entity named '" << name << "'";
        return nullptr;
    }
    return all.front();
}

bool CareerFixture::Shown(const std::string& name) {
    Entity* e = Named(name);
    return e && e->activeInHierarchy();
}

std::string CareerFixture::TextOf(const std::string& name) {
    Entity* e = Named(name);
    engine::Text* text = e ? e->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        ADD_FAILURE() << "fixture: '" << name << "' has no text";
        return {};
    }
    return text->text;
}

void CareerFixture::DeliverServices() {
    gameservices::ServiceWorker::Instance().Pump();
}

void CareerFixture::SetRemoteValetOpen(bool open) {
    remoteconfig::RemoteConfig::SetDefaultsAsync(
        {{"valet_open", open ? "true" : "false"}, {"ease_open", "false"}});
    DeliverServices();
}

std::string CareerFixture::AnalyticsEvents() const {
    return engine::ReadFile(dataDir() + "/analytics.jsonl").value_or("");
}

std::string CareerFixture::SavedFile() const {
    return engine::ReadFile(dataDir() + "/SavedGame.json").value_or("");
}

} // namespace careertest
