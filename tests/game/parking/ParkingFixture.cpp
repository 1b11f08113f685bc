// The miniature parking scene shared by the parking tests (layout in ParkingFixture.h).
#include "ParkingFixture.h"

#include "parking/EaseParkingInfo.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ValetEnv.h"
#include "parking/rewardSlider.h"

#include "career/Indicator.h"
#include "core/GameConstraints.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "effects/BlackAndWhite.h"
#include "garage/CameraControlScript.h"

#include "ads/AdNetwork.h"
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
#include "engine/ui/Slider.h"
#include "gameservices/ServiceWorker.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/FixtureLayout.h"
#include "vehicle/VehicleCamera.h"

#include <memory>

namespace parkingtest {
namespace {

using engine::Entity;
using engine::World;
using gametest::AddButton;
using gametest::AddEntity;
using gametest::AddSource;
using gametest::AddText;
using gametest::kLampButton;
using gametest::kToggleButton;

// Scene names in build order. The last entry has to match kParkingScene, because StartLevel looks
// the scene's index up by that name.
constexpr const char* kSceneOrder[] = {"Loading", "MainMenu", "LevelMenu", "Garage", "ParkingMode"};

// Both the template registration and the catalogue build their keys through this helper, so the
// two always agree. Levels count from zero: level 3 gives "ValetLevels/Level3".
std::string ValetPath(int level) {
    return "ValetLevels/Level" + std::to_string(level);
}
std::string EasePath(int level) {
    return "EaseLevels/Level" + std::to_string(level);
}

// A trigger volume of the layout at a world position.
Entity* Trigger(World& w, const std::string& name, Entity* parent, const char* tag, engine::Vector3 at,
                engine::Vector3 size = {4, 3, 4}) {
    Entity* e = w.CreateEntity(name, parent);
    e->tag = tag;
    // The position already includes the level's offset along z, which callers add themselves; the
    // layout roots are never moved.
    e->transform.SetPosition(at);
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return e;
}

// A spot: the valet drop-off, or a bay the car parks in (3 m wide and 6 m long, along z).
Entity* Spot(World& w, const std::string& name, Entity* parent, engine::Vector3 at, bool bay) {
    // Drop-off and bay share the "Parking" tag, so only the collider size tells them apart: 4 x 4
    // m against 3 x 6 m on the ground.
    Entity* spot =
        Trigger(w, name, parent, "Parking", at, bay ? engine::Vector3(3, 3, 6) : engine::Vector3(4, 3, 4));
    w.CreateEntity("Marker", spot);
    w.CreateEntity("Arrow", spot);
    AddEntity(w, "Particles", spot, false);
    return spot;
}

} // namespace

// ----------------------------------------------------------------------------------------------
// Set-up
// ----------------------------------------------------------------------------------------------

void ParkingFixture::SetUp() {
    // Templates and catalogue come before the boot because BuildParkingScene loads the catalogue.
    // The level counts are read at this point, during SetUp, so layouts exist only for the counts
    // in force now; the spawn counts are read later, when the scene is built.
    RegisterTemplates();
    // The builder is a callback that holds this fixture, and each run of it overwrites pm and ui.
    // Pointers a test copied from an earlier build don't follow.
    BootGame({std::begin(kSceneOrder), std::end(kSceneOrder)}, kParkingScene,
             [this](World& w) { BuildParkingScene(w); });
}

void ParkingFixture::RegisterTemplates() {
    RegisterPlayerCar(kCarTemplate, false);

    // A template is a factory: nothing is created here, only when the game instantiates the path
    // under a parent of its choice.
    engine::Assets::RegisterTemplate(ParkingManager::kValetEnvPath, [](World& w, Entity* parent) {
        Entity* env = w.CreateEntity("ValetEnvironment", parent);
        auto* decor = env->AddComponent<ValetEnv>();
        decor->objectThatCanbeOff = {w.CreateEntity("decor0", env), w.CreateEntity("decor1", env)};
        return env;
    });
    engine::Assets::RegisterTemplate(ParkingManager::kEaseEnvPath, [](World& w, Entity* parent) {
        return w.CreateEntity("EaseEnvironment", parent);
    });

    for (int level = 0; level < valetLevelCount; ++level) {
        // The level is captured by value because the factory runs after this loop has ended, when
        // a reference to the counter would dangle.
        engine::Assets::RegisterTemplate(ValetPath(level), [level](World& w, Entity* parent) {
            // Levels lie one behind another along z. For level 2, z is 200, so spot0 sits at 220,
            // spot1 at 240 and the hurdle at x = 15, z = 200.
            const float z = kLevelSpacing * static_cast<float>(level);
            Entity* root = w.CreateEntity("ValetLevel" + std::to_string(level), parent);
            auto* info = root->AddComponent<ParkingLevelInfo>();
            // List order matters: path0 and spot0 are the first leg, path1 and spot1 the second.
            // Only the first path starts visible.
            info->paths = {AddEntity(w, "path0", root, true), AddEntity(w, "path1", root, false)};
            info->spots = {Spot(w, "spot0", root, {0, 0, z + 20}, false),
                           Spot(w, "spot1", root, {0, 0, z + 40}, true)};
            Trigger(w, "hurdle", root, "Hurdle", {15, 0, z});
            return root;
        });
    }
    for (int level = 0; level < easeLevelCount; ++level) {
        engine::Assets::RegisterTemplate(EasePath(level), [level](World& w, Entity* parent) {
            const float z = kLevelSpacing * static_cast<float>(level);
            Entity* root = w.CreateEntity("EaseLevel" + std::to_string(level), parent);
            auto* info = root->AddComponent<EaseParkingInfo>();
            // An ease layout has a single bay, named "spot" without a number; ParkCar looks it up
            // by exactly that name. For level 1 it sits at z = 120.
            Spot(w, "spot", root, {0, 0, z + 20}, true);
            Trigger(w, "hurdle", root, "Hurdle", {15, 0, z});
            Trigger(w, "lifter", root, "Lifter", {-15, 0, z});
            info->Elevator = w.CreateEntity("Elevator", root);
            return root;
        });
    }

    auto catalogue = std::make_shared<SpawnerObjects>();
    catalogue->cars = {kCarTemplate};
    // Entries are appended in level order, so a path's index in the catalogue is its level number,
    // and each one names a template registered above.
    for (int level = 0; level < valetLevelCount; ++level)
        catalogue->valetParkingLevel.push_back(ValetPath(level));
    for (int level = 0; level < easeLevelCount; ++level)
        catalogue->easeParkingLevels.push_back(EasePath(level));
    // Stored under the same key that BuildParkingScene loads from when it fills the manager's
    // scriptableObjects.
    engine::Assets::Register<SpawnerObjects>(SpawnerObjects::kAssetPath, catalogue);
}

void ParkingFixture::BuildParkingScene(World& w) {
    Entity* root = w.CreateEntity("ParkingManager");
    pm = root->AddComponent<ParkingManager>();
    Entity* hud = BuildHud(w);
    ui = hud->GetComponent<ParkingUI>();
    // The manager and the display point at each other, so both must exist before either link is
    // made.
    ui->parkingManager = pm;
    pm->parkingUi = ui;
    pm->scriptableObjects = engine::Assets::Load<SpawnerObjects>(SpawnerObjects::kAssetPath);
    // Relies on BuildHud having put the rewardSlider on the panel; the manager and the panel then
    // share that one component.
    pm->rewardMultipler = ui->rewardMultiplerPanel->GetComponent<rewardSlider>();
    pm->remarksTxt = {"Great!", "Superb!"};

    Entity* cam = w.CreateEntity("VehicleCamera");
    cam->AddComponent<engine::Camera>();
    pm->vehicleCam = cam->AddComponent<vehicle::VehicleCamera>();
    // Only the effect component is disabled; its entity stays on.
    w.CreateEntity("FailEffect", cam)->AddComponent<BlackAndWhite>()->SetEnabled(false);
    auto* control = w.CreateEntity("CameraControl")->AddComponent<CameraControlScript>();
    control->vehicleCam = pm->vehicleCam;
    pm->cc = control;

    Entity* completion = AddEntity(w, "completionCanvas", nullptr, false);
    pm->completionCanvas = completion;
    pm->starsOnCompletion = AddEntity(w, "starsOnCompletion", completion, false);
    pm->loadingScreen = AddEntity(w, "loadingScreen", nullptr, false);
    pm->peopleForMode2 = AddEntity(w, "peopleForMode2", nullptr, false);

    // Start point i lies at z = 100 i, the same offset the layouts use, so a car placed on start
    // point i has that level's first spot 20 m ahead.
    auto spawns = [&w](const char* name, int count) {
        Entity* parent = w.CreateEntity(name);
        for (int i = 0; i < count; ++i) {
            Entity* p = w.CreateEntity("spawn" + std::to_string(i), parent);
            p->transform.SetPosition({0, 0, kLevelSpacing * static_cast<float>(i)});
        }
        return parent;
    };
    // Any negative count means one start point per level. Zero gives a parent without children,
    // and 5 with 8 levels leaves levels 5 to 7 without a start point of their own.
    pm->parentSpawnPoints_valetParking =
        spawns("SpawnValet", valetSpawnCount < 0 ? valetLevelCount : valetSpawnCount);
    pm->parentSpawnPoints_easeParking =
        spawns("SpawnEase", easeSpawnCount < 0 ? easeLevelCount : easeSpawnCount);
}

Entity* ParkingFixture::BuildHud(World& w) {
    Entity* hud = w.CreateEntity("HUD");
    testsupport::MakeCanvas(hud);
    // The display wires its buttons on creation, so every field is set here before the hooks run.
    ParkingUI* u = hud->AddComponent<ParkingUI>();

    Entity* car = w.CreateEntity("carAllButtons", hud);
    u->carAllButtons = car;
    u->startEngineBtn = AddButton(w, "startEngineBtn", w.CreateEntity("startEngineGroup", car));
    Entity* camGroup = w.CreateEntity("camChangerGroup", car);
    // The hint is created before the button so that it becomes child 0 and the button child 1, the
    // order the header documents. Swapping the two lines would change both indices.
    AddEntity(w, "Hint", camGroup, false);
    u->camChangerBtn = AddButton(w, "camChangerBtn", camGroup);
    u->seatBeltBtn = AddButton(w, "seatBeltBtn", car, kLampButton);
    u->wiperBtn = AddButton(w, "wiperBtn", car, kLampButton);
    u->leftIndicatorBtn = AddButton(w, "leftIndicatorBtn", car, kLampButton);
    // The indicator value tells the sides apart: 0 for left, 1 for right.
    u->leftIndicatorBtn->entity()->AddComponent<Indicator>()->value = 0;
    u->rightIndicatorBtn = AddButton(w, "rightIndicatorBtn", car, kLampButton);
    u->rightIndicatorBtn->entity()->AddComponent<Indicator>()->value = 1;
    u->headLightBtn = AddButton(w, "headLightBtn", car, kLampButton);
    // Starts in the off state: child 0 "Off" is visible and child 1 "On" hidden.
    u->emergencyBtn = AddButton(w, "emergencyBtn", car, {{"Off", true}, {"On", false}});
    u->pauseBtn = AddButton(w, "pauseBtn", car);

    u->rearViewCam = AddEntity(w, "rearViewCam", hud, false);
    u->speedTxt = AddText(w, "speedTxt", hud);
    u->levelNumberTxt = AddText(w, "levelNumberTxt", hud);
    u->camNumberText = AddText(w, "camNumberText", hud);
    u->successTxtForPath1 = AddText(w, "successTxtForPath1", hud, false);

    // The panels are hidden as a whole; what they hold is created visible, so showing a panel
    // brings its contents with it.
    Entity* fail = AddEntity(w, "levelFailPanel", hud, false);
    u->levelFailPanel = fail;
    u->levelFailTotalCoin = AddText(w, "levelFailTotalCoin", fail);
    u->levelFailTimeSpend = AddText(w, "levelFailTimeSpend", fail);
    u->lvlFailskipBtn = AddButton(w, "lvlFailskipBtn", fail);
    u->lvlFailRestartbtn = AddButton(w, "lvlFailRestartbtn", fail);
    u->lvlFailHomeBtn = AddButton(w, "lvlFailHomeBtn", fail);

    u->noVideoAvailable = AddEntity(w, "noVideoAvailable", hud, false);
    // A plain entity despite its name: it carries no text component from here.
    u->noVideoAvailableTxt = AddEntity(w, "noVideoAvailableTxt", hud, false);
    u->noVideoAvailableRewardMultipler = AddEntity(w, "noVideoAvailableRewardMultipler", hud, false);
    Entity* congo = AddEntity(w, "congratsPopup", hud, false);
    u->congratsPopup = congo;
    u->detailTxtCongo = AddText(w, "detailTxtCongo", congo);
    u->closePopupCongo = AddButton(w, "closePopupCongo", congo);
    Entity* unlock = AddEntity(w, "congratsModeUnlockPanel", hud, false);
    u->congratsModeUnlockPanel = unlock;
    u->closeModeUnlockBtn = AddButton(w, "closeModeUnlockBtn", unlock);
    u->popupPanel = AddEntity(w, "popupPanel", hud, false);
    u->congratsPanel = AddEntity(w, "congratsPanel", hud, false);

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
    u->p_musicOn = AddButton(w, "p_musicOn", pause, kToggleButton);
    u->p_soundOn = AddButton(w, "p_soundOn", pause, kToggleButton);

    Entity* success = AddEntity(w, "successPanel", hud, false);
    u->successPanel = success;
    u->homeBtn = AddButton(w, "homeBtn", success);
    u->replyBtn = AddButton(w, "replyBtn", success);
    u->nextBtn = AddButton(w, "nextBtn", success);
    u->totalTimeSpend = AddText(w, "totalTimeSpend", success);
    u->levelCashEarned = AddText(w, "levelCashEarned", success);
    u->totalCash = AddText(w, "totalCash", success);
    u->remarkTxt = AddText(w, "remarkTxt", success);

    Entity* reward = AddEntity(w, "rewardMultiplerPanel", hud, false);
    u->rewardMultiplerPanel = reward;
    auto* needle = reward->AddComponent<rewardSlider>();
    // The needle is set to move from the start, even though its panel begins hidden.
    needle->startMoving = true;
    auto* slider = w.CreateEntity("slider", reward)->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 2.5f;
    needle->slider = slider;
    needle->rewardWillBe = AddText(w, "rewardWillBe", reward);
    needle->rewardAfterTxt = AddText(w, "rewardAfterTxt", reward);
    needle->levelCash = AddText(w, "levelCash", reward);
    needle->stopSliderBtn = AddButton(w, "stopSliderBtn", reward);
    u->contBtn = AddButton(w, "contBtn", reward);
    // Unlike contBtn beside it, this button starts hidden on its own account, so showing the panel
    // isn't enough to reveal it.
    u->watchVideoToMultiply = AddButton(w, "watchVideoToMultiply", reward, {}, false);
    return hud;
}

// ----------------------------------------------------------------------------------------------
// Playing
// ----------------------------------------------------------------------------------------------

void ParkingFixture::StartLevel(bool valet, int level) {
    // Mode, level number and device memory are all set before the load, so the scene's start-up
    // code already sees them. The level number goes only to the chosen mode's save field; the
    // other keeps its value.
    GlobalManager::Instance().isValetParking = valet;
    (valet ? SaveData::Instance->ValetLevelNumber : SaveData::Instance->easeParkingLevelNumber) = level;
    engine::Device::OverrideSystemMemory(deviceMemoryMB);
    world().LoadSceneImmediate(world().SceneIndexOf(kParkingScene));
    Frames(1);
    // Checks that the game's singletons are the objects this build created, not ones left from an
    // earlier load. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(ParkingManager::ins.Get(), pm);
    ASSERT_EQ(ParkingUI::ins.Get(), ui);
}

CarBehavior* ParkingFixture::Car() const {
    // Null until the parking scene has been built, and afterwards while the manager has no current
    // car.
    return pm ? pm->currentCar.Get() : nullptr;
}

Entity* ParkingFixture::Layout() const {
    return pm ? pm->currentLevelOn.Get() : nullptr;
}

Entity* ParkingFixture::InLayout(const std::string& name) {
    Entity* layout = Layout();
    Entity* found = layout ? layout->Find(name) : nullptr;
    // A missing layout and an unknown name report the same failure. It is non-fatal, so the caller
    // still receives null.
    if (!found) ADD_FAILURE() << "fixture: the level layout has no '" << name << "'";
    return found;
}

void ParkingFixture::ParkCar() {
    // The branch follows the manager's own mode flag, not the argument given to StartLevel. pm
    // must be set, so StartLevel has to come first.
    if (pm->parentSelection) {
        MoveCarTo(InLayout("spot0"));
        // The second spot is entered only after the remark and the pop-up have both run out.
        Tick(ParkingUI::kRemarkTime + ParkingUI::kPopupTime);
        MoveCarTo(InLayout("spot1"));
    } else {
        MoveCarTo(InLayout("spot"));
    }
}

void ParkingFixture::ToSuccessPanel() {
    // Waits 8.6 in one go; the last 0.1 is a margin that carries the clock past the end of the
    // reward stage.
    Tick(3.5 + 5.0 + 0.1); // celebration, then the reward
    // If the reward panel isn't up, this returns before the click, so the failure points at the
    // panel and not at the button.
    ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    Click("contBtn");
}

// ----------------------------------------------------------------------------------------------
// Looking
// ----------------------------------------------------------------------------------------------

void ParkingFixture::UntilVideoLoaded() {
    // At most six rounds of one frame followed by one delivery. A video that is already loaded
    // costs no frames at all.
    for (int i = 0; i < 6 && !ads->isRewardVideoAvailable(); ++i) {
        Frames(1);
        DeliverServices();
    }
    // The loop also ends when its rounds run out, so the result is checked once more to tell the
    // two cases apart.
    ASSERT_TRUE(ads->isRewardVideoAvailable());
}

void ParkingFixture::WatchShownVideo() {
    std::string why;
    // Watch fills in the reason when it can't play, and the assertion prints it.
    ASSERT_TRUE(ads::AdNetwork::Watch(&why)) << why;
    // The delivery must come before the frame, since the reward is paid on the frame that follows
    // it.
    DeliverServices();
    Frames(1);
}

void ParkingFixture::SetRemoteSwitches(bool first, bool second) {
    // Both switches are written on each call, so changing one means passing the other's current
    // value again. They travel as the text "true" or "false".
    remoteconfig::RemoteConfig::SetDefaultsAsync(
        {{"valet_open", first ? "true" : "false"}, {"ease_open", second ? "true" : "false"}});
    // The defaults are set asynchronously; delivering here lets the call finish before the helper
    // returns.
    DeliverServices();
}

} // namespace parkingtest
