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
#include "support/FixtureLayout.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/PedalInput.h"

#include <memory>

namespace careertest {
namespace {

using engine::Entity;
using engine::World;
using gametest::AddButton;
using gametest::AddEntity;
using gametest::AddImage;
using gametest::AddSource;
using gametest::AddText;
using gametest::kLampButton;

// Scene names in build order, which SetUp hands to BootGame. kCareerScene must be among them,
// because StartLevel looks up its index by name.
constexpr const char* kSceneOrder[] = {"Loading", "MainMenu",  "LevelMenu",
                                       "Garage",  "CutScenes", "CareerMode"};

// Used both to register a route template and to list it in the catalogue's levelsInfo, so the two
// strings agree: level 3 is "Routes/Level3" in both.
std::string RoutePath(int level) {
    return "Routes/Level" + std::to_string(level);
}

} // namespace

// ----------------------------------------------------------------------------------------------
// Set-up
// ----------------------------------------------------------------------------------------------

void CareerFixture::SetUp() {
    // Templates come first because BuildCareerScene loads the SpawnerObjects catalogue that
    // RegisterTemplates puts into Assets.
    RegisterTemplates();
    BootGame({std::begin(kSceneOrder), std::end(kSceneOrder)}, kCareerScene,
             [this](World& w) { BuildCareerScene(w); });
}

// levelCount is read here, during SetUp, to fix how many routes and catalogue entries exist. The
// scene builder reads it again for start points and populations, so both readings need to agree.
void CareerFixture::RegisterTemplates() {
    RegisterPlayerCar(kCarTemplate, true);

    for (int level = 0; level < levelCount; ++level) {
        // level is captured by value because the loop variable is gone when the route is built.
        // levelSpeed and checkpointCount are reached through this at that later moment, so a test
        // can still change them after SetUp.
        engine::Assets::RegisterTemplate(RoutePath(level), [this, level](World& w, Entity* parent) {
            Entity* root = w.CreateEntity("Route" + std::to_string(level), parent);
            root->AddComponent<engine::AudioSource>()->playOnAwake = false;
            auto* route = root->AddComponent<LevelInfo>();
            route->levelSpeed = levelSpeed;
            Entity* group = w.CreateEntity("CheckPoints", root);
            route->checkPoint = group;
            // Makes a trigger box 10 wide, 3 high and 2 deep, centred on its entity at local z;
            // the one at z = 20 reaches from 19 to 21. The lambda holds w by reference, which is
            // fine as it is called just within this template function.
            auto trigger = [&w](const std::string& name, Entity* under, float z) {
                Entity* e = w.CreateEntity(name, under);
                e->transform.localPosition = {0, 0, z};
                auto* box = e->AddComponent<engine::BoxCollider>();
                box->isTrigger = true;
                box->size = {10, 3, 2};
                return e;
            };
            for (int i = 0; i < checkpointCount; ++i) {
                // i + 1 keeps the start itself free: with two checkpoints they stand at 20 and 40,
                // and the finish follows one spacing later at 60.
                Entity* cp = trigger("CheckPoint" + std::to_string(i), group, kCheckpointSpacing * (i + 1));
                cp->AddComponent<CheckPoint>();
                // List order is driving order; DriveRoute walks this list and expects the next
                // entry to be showing each time.
                route->checkPoints.emplace_back(cp);
            }
            Entity* finish = trigger("Finish", root, kCheckpointSpacing * (checkpointCount + 1));
            finish->tag = "Parking";
            // Child order matters: on arrival the car hides the spot's second child, so Arrow has
            // to stay at index 1, after Marker. Particles starts hidden.
            w.CreateEntity("Marker", finish);
            w.CreateEntity("Arrow", finish);
            AddEntity(w, "Particles", finish, false);
            route->finishLine = finish;
            return root;
        });
    }

    auto catalogue = std::make_shared<SpawnerObjects>();
    catalogue->cars = {kCarTemplate};
    // levelsInfo and levelData grow together, so entry i of both belongs to level i.
    for (int level = 0; level < levelCount; ++level) {
        catalogue->levelsInfo.push_back(RoutePath(level));
        catalogue->levelData.push_back({level, {}});
    }
    engine::Assets::Register<SpawnerObjects>(SpawnerObjects::kAssetPath, catalogue);
}

// Builds the manager and the display, links them to each other, then fills in the remaining
// objects GameManager refers to. Each run replaces gm and ui with the components just created.
// BuildHud has to run before the lookups at the end, which search for entities it makes.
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
    // An empty road: no other cars can get in the way of a scripted drive.
    traffic->carCount = 0;
    gm->trafficComponenet = traffic;
    gm->patchParent = w.CreateEntity("patchParent");
    gm->rainDrops = AddEntity(w, "rainDrops", nullptr, false);
    gm->rearViewCam = AddEntity(w, "rearViewCam", nullptr, false);
    gm->warningAudio = AddSource(w, "warningAudio", nullptr);
    gm->Nightskybox = std::make_shared<engine::Material>("Skybox/Procedural");
    gm->Nightskybox->name = "NightSky";

    Entity* starts = w.CreateEntity("StartPoints");
    // A negative knob means one per level, while 0 is taken literally and gives an empty list.
    // With levelCount 30, -1 makes 30 start points and 3 makes 3.
    const int startCount = startPointCount < 0 ? levelCount : startPointCount;
    for (int i = 0; i < startCount; ++i)
        gm->startingPoints.emplace_back(w.CreateEntity("start" + std::to_string(i), starts));
    Entity* populations = w.CreateEntity("Populations");
    // Same rule as for the start points; the populations begin hidden.
    const int populationTotal = populationCount < 0 ? levelCount : populationCount;
    for (int i = 0; i < populationTotal; ++i)
        gm->populations.emplace_back(AddEntity(w, "population" + std::to_string(i), populations, false));

    // The completion canvas has no field of its own in UIManager here, so it is reached as the
    // parent of levelTime. That text must therefore stay a direct child of the canvas.
    gm->completionCanvas = ui->levelTime->entity()->Parent();
    // Both entities are created hidden, so the search has to cover inactive ones. front() needs at
    // least one match, which BuildHud provides by creating them under exactly these names.
    gm->starsOnCompletion = w.FindAllNamed("starsOnCompletion", true).front();
    gm->loadingScreen = w.FindAllNamed("loadingScreen", true).front();
}

// Builds the display and fills UIManager's fields on the way. Creation order sets child indices,
// which the game code uses to find hints, icons and marks, so new children belong after the
// existing ones.
Entity* CareerFixture::BuildHud(World& w) {
    Entity* hud = w.CreateEntity("HUD");
    testsupport::MakeCanvas(hud);
    UIManager* u = hud->AddComponent<UIManager>();

    // Each pair is a child's name and whether it starts shown; the position in the list becomes
    // its child index.
    u->startButton = AddButton(w, "startButton", hud, {{"Idle", true}, {"Started", false}});
    u->startButton->entity()->AddComponent<engine::Animator>();
    u->seatBeltBtn = AddButton(w, "seatBeltBtn", hud, {{"Hint", false}, {"Icon", true}, {"Done", false}});
    u->leftIndic = AddButton(w, "leftIndic", hud, kLampButton);
    // 0 is left and 1 is right, the same numbering as the car's Indicators(0) and Indicators(1).
    u->leftIndic->entity()->AddComponent<Indicator>()->value = 0;
    u->rightIndic = AddButton(w, "rightIndic", hud, kLampButton);
    u->rightIndic->entity()->AddComponent<Indicator>()->value = 1;
    u->headLight = AddButton(w, "headLight", hud, kLampButton);
    u->wiperBtn = AddButton(w, "wiperBtn", hud, kLampButton);
    Entity* camGroup = w.CreateEntity("camChangerGroup", hud);
    // Made before the button so that it becomes child 0 of the group.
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
    // The pictures start hidden inside a panel that is hidden too, so both must be switched on
    // before one can be seen.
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
    // These two are not stored in the UIManager; BuildCareerScene finds them by name and gives
    // them to the GameManager. Renaming one here means changing the lookup there.
    AddEntity(w, "starsOnCompletion", completion, false);
    AddEntity(w, "loadingScreen", hud, false);
    return hud;
}

// ----------------------------------------------------------------------------------------------
// Playing
// ----------------------------------------------------------------------------------------------

void CareerFixture::StartLevel(int level) {
    // The level and the memory size are set before the load, so that the scene's start-up code
    // already sees them. The single frame afterwards lets that code run before anything is
    // checked.
    SaveData::Instance->Level = level;
    engine::Device::OverrideSystemMemory(deviceMemoryMB);
    world().LoadSceneImmediate(world().SceneIndexOf(kCareerScene));
    Frames(1);
    // Confirms that the live singletons are the objects the builder just made, not ones from an
    // earlier scene. A failing ASSERT returns from this method alone; the calling test carries on
    // unless it checks for fatal failures.
    ASSERT_EQ(GameManager::ins.Get(), gm);
    ASSERT_EQ(UIManager::ins.Get(), ui);
}

// Null while no scene has been built, and also while the manager has no current car.
CarBehavior* CareerFixture::Car() const {
    return gm ? gm->currentCar.Get() : nullptr;
}

LevelInfo* CareerFixture::Route() const {
    return gm ? gm->currentLevelOn.Get() : nullptr;
}

// Visits the checkpoints in list order and then the finish. Each target must be showing before the
// car is moved onto it, so a broken chain fails at the first target that was not revealed, with
// its name in the message.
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

// The controller is disabled first, as it would otherwise write its own speed over the given one.
// The frame lets other components see the reading. The controller is not switched on again here,
// so later driving in the same test has to do that itself.
void CareerFixture::SetSpeed(float kmh) {
    vehicle::CarController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    controller->SetEnabled(false);
    controller->speed = kmh;
    Frames(1);
}

// The waits sit between the clicks, 3 s in total, because each hint needs time to appear before
// the next button is pressed. There is no wait after the camera click; a test that checks its
// effect may need to run more frames.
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

void CareerFixture::SetRemoteValetOpen(bool open) {
    // Flags travel as the strings "true" and "false". ease_open is held at "false" in both cases
    // so that just the valet switch differs. The call is asynchronous, and DeliverServices lets
    // its result arrive before the test goes on.
    remoteconfig::RemoteConfig::SetDefaultsAsync(
        {{"valet_open", open ? "true" : "false"}, {"ease_open", "false"}});
    DeliverServices();
}

} // namespace careertest
