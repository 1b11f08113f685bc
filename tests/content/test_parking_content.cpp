// The shipped parking content: every level layout and start point the catalogue names, every widget the
// parking controller and display hold, and levels played through the real scene: a valet level won with
// the reward multiplier, an ease level failed on a hurdle and skipped by video, and a ride on a lift.
//
// Index of this file:
// - The fixture
// - Content checks
// - Played through the real scene
#include "content/Cars.h"
#include "content/ParkingData.h"
#include "content/Scenes.h"
#include "content/support/ContentChecks.h"
#include "content/support/Finger.h"

#include "ads/AdNetwork.h"
#include "audio/SoundManager.h"
#include "autopilot/Autopilot.h"
#include "autopilot/ParkingScene.h"
#include "career/CarBehavior.h"
#include "career/TextFormats.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "effects/BlackAndWhite.h"
#include "gameservices/ServiceWorker.h"
#include "garage/CameraControlScript.h"
#include "hud/MiniMap.h"
#include "parking/EaseParkingInfo.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"
#include "parking/ValetEnv.h"
#include "parking/rewardSlider.h"
#include "services/adsManager.h"
#include "support/SceneFixture.h"
#include "world/Lifter.h"

#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Entity;

// ==== The fixture ====

// Until the real car templates are registered, the scene gets a plain car under the catalogue's name.
void EnsurePlayerCar() {
    auto catalogue = SpawnerObjects::Get();
    ASSERT_NE(catalogue, nullptr);
    // The entry is added to the catalogue itself, so the scene finds the car under the same name
    // as this function does.
    if (catalogue->cars.empty()) catalogue->cars.push_back("Cars/Car0");
    const std::string path = catalogue->cars.front();
    if (engine::Assets::Template(path)) return;
    // Runs each time the path is instantiated, so every spawn gets fresh entities. It must return
    // the root, which the caller receives as the car.
    engine::Assets::RegisterTemplate(path, [](engine::World& w, Entity* parent) {
        Entity* car = w.CreateEntity("StandInCar", parent);
        car->tag = "Player";
        car->layer = engine::LayerMask::NameToLayer("Player");
        car->AddComponent<engine::Rigidbody>()->mass = 1200;
        // 1.9 wide and 4.4 long. Half the width, 0.95, is what the clearance of 1.1 in
        // ExpectClearPath has to cover.
        car->AddComponent<engine::BoxCollider>()->size = {1.9f, 1.5f, 4.4f};
        car->AddComponent<vehicle::CarController>();
        auto* music = car->AddComponent<engine::AudioSource>();
        // Keeps the finish music silent at spawn; without this it could start together with the
        // scene.
        music->playOnAwake = false;
        music->clip = std::make_shared<engine::AudioClip>("finishMusic", 30.0f);
        auto* behavior = car->AddComponent<CarBehavior>();
        behavior->gameFinishMusic = music;
        // Created first, so Body is child 0 of the car and Paint child 0 of Body. The paint is
        // looked for at just that place, so nothing may be created under the car before it.
        Entity* body = w.CreateEntity("Body", car);
        w.CreateEntity("Paint", body)
            ->AddComponent<engine::MeshRenderer>()
            ->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        // Makes a child that starts switched off, for the parts that show only on demand. It
        // captures the world by reference, which is fine because it is used only while the builder
        // runs.
        auto off = [&w, car](const char* name) {
            Entity* e = w.CreateEntity(name, car);
            e->SetActive(false);
            return e;
        };
        behavior->indicators = {off("IndicatorLeft"), off("IndicatorRight")};
        behavior->headLights = off("HeadLights");
        behavior->BrakeLight = off("BrakeLights");
        behavior->wiperAnimator = w.CreateEntity("Wipers", car)->AddComponent<engine::Animator>();
        Entity* particles = off("Particles");
        // The holder is inactive already; this also keeps the effect from starting by itself once
        // the holder is switched on.
        particles->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        behavior->particleEffect = particles;
        behavior->finalCamera = off("FinalCamera");
        behavior->driverHand = w.CreateEntity("DriverHand", car);
        behavior->driverFullBody = w.CreateEntity("DriverFullBody", car);
        return car;
    });
}

class ParkingContent : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // Answers from the services wait until Pump is called, which makes their order in relation
        // to frames repeatable.
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        content::RegisterScenes(world());
        EnsurePlayerCar();
        catalogue = SpawnerObjects::Get();
        data = engine::Assets::Load<content::ParkingData>(content::ParkingData::kAssetPath);
        ASSERT_NE(data, nullptr) << "parking.json registered no parking data";
        world().LoadSceneImmediate(0);
        // The services' start-up chain: analytics checks, remote defaults, the first ad loads.
        for (int i = 0; i < 8; ++i) {
            // Each round delivers the waiting answers and then runs a frame in which the game may
            // ask for more. A chain in which each answer triggers the next request therefore moves
            // on one link per round, and eight rounds leave room for several.
            Pump();
            Frames(1);
        }
        ASSERT_NE(SaveData::Instance, nullptr);
        SaveData& save = *SaveData::Instance;
        save.FirstStart = false;
        // Only level 0 is open in both parking modes. Finding level 1 in the list later thus
        // proves that the test itself unlocked it.
        save.Mode2_UnlockedLevel = {0};
        save.Mode3_UnlockedLevel = {0};
    }
    // Nothing in the scene is reported missing or misbuilt.
    void TearDown() override {
        // Runs after every test of the fixture, including the long played ones, so a warning
        // during play fails a test whose own checks all passed.
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error: " << line;
        for (const std::string& line : log().Texts(engine::LogLevel::Warning))
            ADD_FAILURE() << "warning: " << line;
    }

    static void Pump() { gameservices::ServiceWorker::Instance().Pump(); }

    // Loads "ParkingMode" on a level of a mode, as the level grid does, and runs its first frames.
    ParkingManager* Play(bool valet, int level) {
        GlobalManager::Instance().isValetParking = valet;
        (valet ? SaveData::Instance->ValetLevelNumber : SaveData::Instance->easeParkingLevelNumber) = level;
        world().LoadScene("ParkingMode");
        Frames(2);
        EXPECT_EQ(world().ActiveScene().name, "ParkingMode");
        ParkingManager* pm = ParkingManager::ins.Get();
        EXPECT_NE(pm, nullptr);
        return pm;
    }
    static Entity* InLayout(ParkingManager* pm, const std::string& name) {
        Entity* layout = pm ? pm->currentLevelOn.Get() : nullptr;
        Entity* e = layout ? layout->Find(name) : nullptr;
        if (!e) ADD_FAILURE() << "the level layout has no '" << name << "'";
        return e;
    }
    // Places the still car on the target; its triggers fire within the next physics step.
    void MoveCarTo(ParkingManager* pm, Entity* target) {
        ASSERT_TRUE(pm && pm->currentCar);
        ASSERT_NE(target, nullptr);
        pm->currentCar->entity()->transform.SetPosition(target->transform.position());
        if (engine::Rigidbody* rb = pm->CarBody()) rb->velocity = {0, 0, 0};
        Frames(3);
    }
    void UntilVideoLoaded() {
        adsManager* ads = adsManager::Instance.Get();
        ASSERT_NE(ads, nullptr);
        for (int i = 0; i < 6 && !ads->isRewardVideoAvailable(); ++i) {
            Frames(1);
            Pump();
        }
        ASSERT_TRUE(ads->isRewardVideoAvailable());
    }
    // The guide path's points, in driving order.
    static std::vector<engine::Vector3> PointsOf(Entity* path) {
        std::vector<engine::Vector3> out;
        if (path)
            for (Entity* wp : path->Children())
                out.push_back(wp->transform.position());
        return out;
    }
    // A plain pursuit driver on the car's own pedals and steering: slow, aiming at the next guide point
    // more than 3 m away, and braking to a stop with the car's middle on the last one. Drives until
    // done() or the time is up; false if the time ran out.
    bool DriveAlong(ParkingManager* pm, const std::vector<engine::Vector3>& points,
                    const std::function<bool()>& done, double seconds) {
        vehicle::CarController* c = pm->currentCarController.Get();
        if (!c || points.empty()) return false;
        c->externalController = true;
        size_t k = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) break;
            const engine::Transform& t = pm->currentCar->entity()->transform;
            const engine::Vector3 p = t.position();
            auto flat = [](engine::Vector3 v) { return engine::Vector3(v.x, 0, v.z); };
            while (k + 1 < points.size() && glm::length(flat(points[k] - p)) < 3.0f)
                ++k;
            const engine::Vector3 d = flat(points[k] - p);
            engine::Vector3 f = flat(t.forward());
            f = glm::normalize(f);
            const engine::Vector3 right(f.z, 0, -f.x);
            const float angle = std::atan2(glm::dot(d, right), glm::dot(d, f));
            c->steerInput = std::clamp(angle / glm::radians(30.0f), -1.0f, 1.0f);
            const float toEnd = glm::dot(flat(points.back() - p), f);
            if (k + 1 == points.size() && toEnd < 4.0f) {
                // The last metres: creep up to the end and hold the car there.
                const bool there = toEnd < 0.3f;
                c->throttleInput = !there && c->speed < 3 ? 0.3f : 0.0f;
                c->brakeInput = c->speed > (there ? 0.5f : 5.0f) ? 0.8f : 0.0f;
                c->handbrakeInput = there ? 1.0f : 0.0f;
            } else {
                c->throttleInput = c->speed < 9 ? 0.6f : 0.0f;
                c->brakeInput = c->speed > 13 ? 0.5f : 0.0f;
                c->handbrakeInput = 0;
            }
            Frames(1);
        }
        c->throttleInput = c->steerInput = c->brakeInput = c->handbrakeInput = 0;
        return done();
    }
    void WatchShownVideo() {
        std::string why;
        ASSERT_TRUE(ads::AdNetwork::Watch(&why)) << why;
        Pump();
        Frames(1);
    }

    // The catalogue names the level layouts, while data below holds the start points; both are
    // indexed by level number.
    std::shared_ptr<SpawnerObjects> catalogue;
    std::shared_ptr<content::ParkingData> data;
};

// ==== Content checks ====

// How far a point on the ground is from a hurdle's footprint (its trigger box, however it is turned).
float DistanceXZ(Entity* hurdle, engine::Vector3 p) {
    float low = 0, high = 0;
    const parkingplan::Box b =
        parkingplan::GroundBox(*hurdle->GetComponent<engine::BoxCollider>(), &low, &high);
    const float dx = p.x - b.x, dz = p.z - b.z;
    const float s = std::sin(b.yaw), c = std::cos(b.yaw);
    const float across = std::fabs(dx * c - dz * s) - b.halfWidth,
                along = std::fabs(dx * s + dz * c) - b.halfLength;
    return std::hypot(std::max(across, 0.0f), std::max(along, 0.0f));
}

// The spot's own checks: a trigger tagged "Parking" with the children the car uses.
void ExpectSpot(Entity* spot) {
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->tag, "Parking");
    auto* box = spot->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // Fatal, as the next lines take children 0 and 1 by index. More children are allowed, and
    // Particles is looked up by name, so its place does not matter.
    ASSERT_GE(spot->ChildCount(), 2);
    EXPECT_EQ(spot->GetChild(0)->name, "Marker");
    EXPECT_EQ(spot->GetChild(1)->name, "Arrow");
    ASSERT_NE(spot->Find("Particles"), nullptr);
    // The effect must wait, switched off, until a car has parked.
    EXPECT_FALSE(spot->Find("Particles")->activeSelf());
}

// Points along a guide path (its "wp<k>" children) and the hurdles beside it: a car driving the path
// keeps its half width plus a margin from every hurdle at the same height.
void ExpectClearPath(Entity* path, const std::vector<Entity*>& hurdles) {
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->ChildCount(), 2) << path->name;
    for (int k = 0; k + 1 < path->ChildCount(); ++k) {
        const engine::Vector3 a = path->GetChild(k)->transform.position();
        const engine::Vector3 b = path->GetChild(k + 1)->transform.position();
        EXPECT_LT(glm::length(b - a), 8.0f) << path->name << " has a gap after wp" << k;
        for (int s = 0; s <= 4; ++s) {
            const engine::Vector3 p = a + (b - a) * (static_cast<float>(s) / 4);
            for (Entity* h : hurdles) {
                if (std::fabs(h->transform.position().y - p.y) > 2) continue; // a deck above or below
                EXPECT_GT(DistanceXZ(h, p), 1.1f) << path->name << " passes " << h->name
                                                  << " too closely near (" << p.x << ", " << p.z << ")";
            }
        }
    }
}

std::vector<Entity*> HurdlesOf(Entity* layout) {
    std::vector<Entity*> out;
    // Looks at the layout's direct children only, so a hurdle nested deeper would not be listed.
    for (Entity* c : layout->Children())
        if (c->CompareTag("Hurdle")) out.push_back(c);
    return out;
}

TEST_F(ParkingContent, EveryLevelHasAStartPointAndALayoutThatGrowsHarder) {
    ASSERT_EQ(data->valetSpawns.size(), catalogue->valetParkingLevel.size());
    ASSERT_EQ(data->easeSpawns.size(), catalogue->easeParkingLevels.size());
    ASSERT_GE(catalogue->valetParkingLevel.size(), 10u);
    ASSERT_GE(catalogue->easeParkingLevels.size(), 10u);

    struct Mode {
        bool valet;
        const std::vector<std::string>* levels;
        const std::vector<content::ParkingStart>* starts;
    };
    int lifts = 0;
    for (const Mode& mode : {Mode{true, &catalogue->valetParkingLevel, &data->valetSpawns},
                             Mode{false, &catalogue->easeParkingLevels, &data->easeSpawns}}) {
        size_t firstHurdles = 0, lastHurdles = 0;
        for (size_t i = 0; i < mode.levels->size(); ++i) {
            const std::string& path = (*mode.levels)[i];
            SCOPED_TRACE(path);
            Entity* layout = world().Instantiate(path);
            ASSERT_NE(layout, nullptr) << "no template";
            const std::vector<Entity*> hurdles = HurdlesOf(layout);
            ASSERT_FALSE(hurdles.empty());
            for (Entity* h : hurdles) {
                auto* box = h->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr) << h->name;
                EXPECT_TRUE(box->isTrigger) << h->name;
            }
            Entity* finalSpot = nullptr;
            std::vector<Entity*> paths;
            if (mode.valet) {
                auto* info = layout->GetComponent<ParkingLevelInfo>();
                ASSERT_NE(info, nullptr);
                EXPECT_EQ(info->parkingPoints, 0);
                ASSERT_EQ(info->paths.size(), 2u) << "one guide path per spot";
                EXPECT_TRUE(info->paths[0]->activeSelf());
                EXPECT_FALSE(info->paths[1]->activeSelf());
                ExpectSpot(layout->Find("spot0"));
                ExpectSpot(layout->Find("spot1"));
                finalSpot = layout->Find("spot1");
                paths = {info->paths[0].Get(), info->paths[1].Get()};
                // The first path ends on the drop-off, the second starts there.
                const engine::Vector3 dropOff = layout->Find("spot0")->transform.position();
                EXPECT_LT(
                    glm::length(
                        info->paths[0]->GetChild(info->paths[0]->ChildCount() - 1)->transform.position() -
                        dropOff),
                    0.5f);
            } else {
                auto* info = layout->GetComponent<EaseParkingInfo>();
                ASSERT_NE(info, nullptr);
                ExpectSpot(layout->Find("spot"));
                finalSpot = layout->Find("spot");
                paths = {layout->Find("path0")};
                if (Entity* lift = info->Elevator.Get()) {
                    ++lifts;
                    auto* lifter = lift->GetComponentInChildren<Lifter>();
                    ASSERT_NE(lifter, nullptr);
                    EXPECT_TRUE(lifter->entity()->CompareTag("Lifter"));
                    EXPECT_EQ(lifter->entity()->Parent(), lift) << "the lift moves the lifter's parent";
                    ASSERT_TRUE(lifter->finalValue);
                    EXPECT_GT(lifter->finalValue->transform.position().y, lift->transform.position().y + 1);
                    EXPECT_NEAR(finalSpot->transform.position().y, lifter->finalValue->transform.position().y,
                                0.01f)
                        << "the spot is on the upper deck";
                }
            }
            // A start point, then the guide paths from it to the spot, clear of every hurdle.
            const engine::Vector3 start = (*mode.starts)[i].position;
            ASSERT_NE(paths.front(), nullptr);
            EXPECT_LT(glm::length(paths.front()->GetChild(0)->transform.position() - start), 5.0f);
            Entity* last = paths.back();
            EXPECT_LT(glm::length(last->GetChild(last->ChildCount() - 1)->transform.position() -
                                  finalSpot->transform.position()),
                      0.5f);
            for (Entity* p : paths)
                ExpectClearPath(p, hurdles);
            // More hurdles as the levels go on (the bays and manoeuvres: test_parking_manoeuvres.cpp).
            if (i == 0) firstHurdles = hurdles.size();
            lastHurdles = hurdles.size();
            world().Destroy(layout);
            Frames(1);
        }
        EXPECT_GT(lastHurdles, firstHurdles);
    }
    EXPECT_GE(lifts, 2) << "some ease levels ride a lift";
}

TEST_F(ParkingContent, TheSceneHoldsEveryWidgetAndStartsTheCarOnItsPoint) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    ParkingUI* u = pm->parkingUi.Get();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->parkingManager.Get(), pm);

    // Expected entity names, each with the address of the reference that should hold it. Besides
    // empty references this catches swapped ones, since the entity's own name is compared in the
    // loop.
    const std::vector<std::pair<const char*, const engine::Ref<engine::Button>*>> buttons = {
        {"startEngineBtn", &u->startEngineBtn},
        {"camChangerBtn", &u->camChangerBtn},
        {"wiperBtn", &u->wiperBtn},
        {"leftIndicatorBtn", &u->leftIndicatorBtn},
        {"rightIndicatorBtn", &u->rightIndicatorBtn},
        {"headLightBtn", &u->headLightBtn},
        {"seatBeltBtn", &u->seatBeltBtn},
        {"emergencyBtn", &u->emergencyBtn},
        {"lvlFailskipBtn", &u->lvlFailskipBtn},
        {"lvlFailRestartbtn", &u->lvlFailRestartbtn},
        {"lvlFailHomeBtn", &u->lvlFailHomeBtn},
        {"closePopupCongo", &u->closePopupCongo},
        {"closeModeUnlockBtn", &u->closeModeUnlockBtn},
        {"pauseBtn", &u->pauseBtn},
        {"p_homeBtn", &u->p_homeBtn},
        {"p_replyBtn", &u->p_replyBtn},
        {"p_resumeBtn", &u->p_resumeBtn},
        {"p_steering", &u->p_steering},
        {"p_arrow", &u->p_arrow},
        {"p_gyro", &u->p_gyro},
        {"p_lowQualtiy", &u->p_lowQualtiy},
        {"p_MediumQualtiy", &u->p_MediumQualtiy},
        {"p_HighQualtiy", &u->p_HighQualtiy},
        {"p_musicOn", &u->p_musicOn},
        {"p_soundOn", &u->p_soundOn},
        {"homeBtn", &u->homeBtn},
        {"replyBtn", &u->replyBtn},
        {"nextBtn", &u->nextBtn},
        {"contBtn", &u->contBtn},
        {"watchVideoToMultiply", &u->watchVideoToMultiply},
    };
    for (const auto& [name, ref] : buttons) {
        // Fatal, because the next line reads through the reference.
        ASSERT_TRUE(*ref) << name << " is not held";
        EXPECT_EQ((*ref)->entity()->name, name);
    }
    const std::vector<std::pair<const char*, const engine::Ref<engine::Text>*>> texts = {
        {"camNumberText", &u->camNumberText},
        {"speedTxt", &u->speedTxt},
        {"levelNumberTxt", &u->levelNumberTxt},
        {"levelFailTotalCoin", &u->levelFailTotalCoin},
        {"levelFailTimeSpend", &u->levelFailTimeSpend},
        {"detailTxtCongo", &u->detailTxtCongo},
        {"successTxtForPath1", &u->successTxtForPath1},
        {"totalTimeSpend", &u->totalTimeSpend},
        {"levelCashEarned", &u->levelCashEarned},
        {"totalCash", &u->totalCash},
        {"remarkTxt", &u->remarkTxt},
    };
    for (const auto& [name, ref] : texts) {
        ASSERT_TRUE(*ref) << name << " is not held";
        EXPECT_EQ((*ref)->entity()->name, name);
    }
    const std::vector<std::pair<const char*, const engine::Ref<Entity>*>> entities = {
        {"carAllButtons", &u->carAllButtons},
        {"rearViewCam", &u->rearViewCam},
        {"levelFailPanel", &u->levelFailPanel},
        {"noVideoAvailableTxt", &u->noVideoAvailableTxt},
        {"congratsPopup", &u->congratsPopup},
        {"noVideoAvailableRewardMultipler", &u->noVideoAvailableRewardMultipler},
        {"congratsModeUnlockPanel", &u->congratsModeUnlockPanel},
        {"popupPanel", &u->popupPanel},
        {"noVideoAvailable", &u->noVideoAvailable},
        {"pausePanel", &u->pausePanel},
        {"successPanel", &u->successPanel},
        {"congratsPanel", &u->congratsPanel},
        {"rewardMultiplerPanel", &u->rewardMultiplerPanel},
        {"loadingScreen", &pm->loadingScreen},
        {"SpawnValet", &pm->parentSpawnPoints_valetParking},
        {"SpawnEase", &pm->parentSpawnPoints_easeParking},
        {"completionCanvas", &pm->completionCanvas},
        {"starsOnCompletion", &pm->starsOnCompletion},
        {"peopleForMode2", &pm->peopleForMode2},
    };
    for (const auto& [name, ref] : entities) {
        ASSERT_TRUE(*ref) << name << " is not held";
        // These references point at entities directly, so the name is read without the step from
        // component to entity used in the two loops above.
        EXPECT_EQ((*ref)->name, name);
    }
    for (const char* hidden : {"levelFailPanel", "pausePanel", "successPanel", "rewardMultiplerPanel",
                               "congratsPopup", "popupPanel", "loadingScreen", "completionCanvas"})
        EXPECT_FALSE(Shown(hidden)) << hidden << " starts hidden";
    EXPECT_TRUE(pm->vehicleCam && pm->cc && pm->rewardMultipler && pm->valetEnv);
    ASSERT_TRUE(pm->valetEnv);
    EXPECT_FALSE(pm->valetEnv->objectThatCanbeOff.empty()) << "the valet lot has optional decoration";
    // The argument true includes inactive children, as the picture effect need not be switched on
    // when the level starts.
    EXPECT_NE(pm->vehicleCam->entity()->GetComponentInChildren<BlackAndWhite>(true), nullptr);
    EXPECT_FALSE(pm->remarksTxt.empty());
    rewardSlider* needle = pm->rewardMultipler.Get();
    EXPECT_TRUE(needle->slider && needle->rewardWillBe && needle->rewardAfterTxt && needle->levelCash &&
                needle->stopSliderBtn);
    // Fixes the range of the needle, on whose position the multiplier is decided.
    EXPECT_FLOAT_EQ(needle->slider->maxValue, 2.5f);

    // The child indices the controller and the car switch.
    EXPECT_EQ(u->camChangerBtn->entity()->Parent()->GetChild(0)->name, "Hint");
    EXPECT_NE(u->startEngineBtn->entity()->Parent(), u->carAllButtons.Get())
        << "the start button's own group goes, not every car button";
    // These five buttons share one layout, in which child 0 is the hint and child 2 the lit state.
    // The code switches them by index, so the order is part of the contract.
    for (const auto* lamp :
         {&u->seatBeltBtn, &u->wiperBtn, &u->leftIndicatorBtn, &u->rightIndicatorBtn, &u->headLightBtn}) {
        Entity* e = (*lamp)->entity();
        ASSERT_GE(e->ChildCount(), 3) << e->name;
        EXPECT_EQ(e->GetChild(0)->name, "Hint") << e->name;
        EXPECT_EQ(e->GetChild(2)->name, "On") << e->name;
        EXPECT_FALSE(e->GetChild(2)->activeSelf()) << e->name;
    }
    // The order differs between the two groups: the emergency button has Off first and On second,
    // the sound and music toggles the other way round.
    EXPECT_EQ(u->emergencyBtn->entity()->GetChild(0)->name, "Off");
    EXPECT_EQ(u->emergencyBtn->entity()->GetChild(1)->name, "On");
    for (const auto* toggle : {&u->p_musicOn, &u->p_soundOn}) {
        EXPECT_EQ((*toggle)->entity()->GetChild(0)->name, "On");
        EXPECT_EQ((*toggle)->entity()->GetChild(1)->name, "Off");
    }

    // The level: its layout, the environment and the car on level 0's start point.
    ASSERT_TRUE(pm->currentLevelOn);
    EXPECT_EQ(pm->currentLevelOn->name, "ValetLevel0");
    EXPECT_EQ(pm->spawnPoints.size(), catalogue->valetParkingLevel.size());
    ASSERT_TRUE(pm->currentCar);
    const engine::Vector3 car = pm->currentCar->entity()->transform.position();
    // A distance and not equality, because the car may have settled by a hair in the frames that
    // Play runs.
    EXPECT_LT(glm::length(car - data->valetSpawns[0].position), 0.01f);
    // Levels are counted from 0 in the code and from 1 on the screen.
    EXPECT_EQ(u->levelNumberTxt->text, "Level : 1");
}

// ==== Played through the real scene ====

TEST_F(ParkingContent, AValetLevelIsWonWithTheMultipliedRewardAndLeadsToTheNextLevel) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    SaveData& save = *SaveData::Instance;
    const int coinsBefore = save.TotalCash;
    UntilVideoLoaded();

    Click("HUD/carAllButtons/startEngineGroup/startEngineBtn");
    EXPECT_FALSE(Shown("startEngineGroup"));
    // The first level's hint: the camera button, which also frees the car.
    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
    EXPECT_EQ(pm->switchCamIndex, 1);
    EXPECT_FALSE(pm->CarBody()->isKinematic);
    ASSERT_NE(pm->currentCarController, nullptr);
    EXPECT_TRUE(pm->currentCarController->engineRunning);

    // The drop-off first: the pop-up, and the guide switches to the second path.
    MoveCarTo(pm, InLayout(pm, "spot0"));
    EXPECT_TRUE(Shown("successTxtForPath1"));
    EXPECT_FALSE(InLayout(pm, "path0")->activeSelf());
    EXPECT_TRUE(InLayout(pm, "path1")->activeSelf());
    EXPECT_FALSE(pm->isGameOver);
    Tick(ParkingUI::kRemarkTime + ParkingUI::kPopupTime);

    MoveCarTo(pm, InLayout(pm, "spot1"));
    EXPECT_TRUE(pm->isGameOver);
    EXPECT_FALSE(Shown("carAllButtons"));
    Tick(3.5 + 5.0 + 0.1); // the celebration, then the reward
    ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    EXPECT_TRUE(Shown("completionCanvas"));
    const int base = pm->cashEarned;
    EXPECT_GE(base, 500);
    EXPECT_LT(base, 1000);
    EXPECT_EQ(TextOf("levelCash"), TextFormats::Coins(base));

    Click("HUD/rewardMultiplerPanel/stopSliderBtn");
    EXPECT_FALSE(Shown("stopSliderBtn"));
    ASSERT_TRUE(Shown("watchVideoToMultiply"));
    const int multiplied = pm->rewardMultipler->afterMultiplyReward;
    EXPECT_TRUE(multiplied == 2 * base || multiplied == 3 * base || multiplied == 5 * base) << multiplied;

    Click("HUD/rewardMultiplerPanel/watchVideoToMultiply");
    Tick(1.1); // the video is asked for a second later
    WatchShownVideo();
    ASSERT_TRUE(Shown("congratsPopup"));
    EXPECT_EQ(TextOf("detailTxtCongo"), "You got a reward of " + std::to_string(multiplied) + " coins.");
    Click("HUD/congratsPopup/closePopupCongo");

    ASSERT_TRUE(Shown("successPanel"));
    EXPECT_FALSE(Shown("rewardMultiplerPanel"));
    EXPECT_EQ(save.TotalCash, coinsBefore + base + multiplied);
    EXPECT_EQ(TextOf("totalCash"), TextFormats::Coins(save.TotalCash));
    EXPECT_NE(std::find(save.Mode2_UnlockedLevel.begin(), save.Mode2_UnlockedLevel.end(), 1),
              save.Mode2_UnlockedLevel.end());
    EXPECT_NE(engine::ReadFile(dataDir() + "/SavedGame.json")
                  .value_or("")
                  .find("\"TotalCash\": " + std::to_string(save.TotalCash)),
              std::string::npos)
        << "the coins are saved";

    const engine::Ref<ParkingManager> before(pm);
    Click("HUD/successPanel/nextBtn");
    Tick(2.1);
    Frames(2);
    ParkingManager* next = ParkingManager::ins.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(next->currentLevelNumber, 1);
    EXPECT_EQ(next->currentLevelOn->name, "ValetLevel1");
}

TEST_F(ParkingContent, AnEaseLevelFailedOnAHurdleIsSkippedWithARewardedVideo) {
    ParkingManager* pm = Play(false, 0);
    ASSERT_NE(pm, nullptr);
    SaveData& save = *SaveData::Instance;
    const int coinsBefore = save.TotalCash;
    UntilVideoLoaded();
    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");

    // Touching the hurdle's trigger is enough to fail; the car needs no speed for it.
    MoveCarTo(pm, InLayout(pm, "hurdle0"));
    Tick(0.25 + 1.5 + 0.1); // the grey picture, then the panel
    ASSERT_TRUE(Shown("levelFailPanel"));
    EXPECT_FALSE(Shown("carAllButtons"));
    EXPECT_TRUE(pm->vehicleCam->entity()->GetComponentInChildren<BlackAndWhite>(true)->enabled());
    // The flag stands for a level that was won, so a failed one leaves it false.
    EXPECT_FALSE(pm->isGameOver);

    const engine::Ref<ParkingManager> before(pm);
    Click("HUD/levelFailPanel/lvlFailskipBtn");
    // The click must have stored the reward type before the video ends, because that is how the
    // game knows what to give for it.
    EXPECT_EQ(GlobalManager::Instance().rewardType, 4);
    WatchShownVideo();
    EXPECT_TRUE(Shown("loadingScreen"));
    Tick(2.1);
    Frames(2);

    ParkingManager* next = ParkingManager::ins.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(next->currentLevelNumber, 1);
    EXPECT_EQ(next->currentLevelOn->name, "EaseLevel1");
    // The record moves on together with the scene, so a restart would open level 1 and not the
    // failed one.
    EXPECT_EQ(save.easeParkingLevelNumber, 1);
    EXPECT_NE(std::find(save.Mode3_UnlockedLevel.begin(), save.Mode3_UnlockedLevel.end(), 1),
              save.Mode3_UnlockedLevel.end());
    EXPECT_EQ(save.TotalCash, coinsBefore) << "a skipped level pays nothing";
}

// Backing out of the valet drop-off and driving onto it again is not parking: the level goes on until
// the car stands in the bay.
TEST_F(ParkingContent, TheValetDropOffDrivenOntoAgainDoesNotWinTheLevel) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
    auto* info = pm->currentLevelOn->GetComponent<ParkingLevelInfo>();
    ASSERT_NE(info, nullptr);
    Entity* dropOff = InLayout(pm, "spot0");
    MoveCarTo(pm, dropOff);
    ASSERT_EQ(info->parkingPoints, 1);
    Tick(ParkingUI::kRemarkTime + ParkingUI::kPopupTime);

    Entity* car = pm->currentCar->entity();
    car->transform.SetPosition(dropOff->transform.position() - engine::Vector3(0, 0, 8));
    Frames(3);
    MoveCarTo(pm, dropOff);
    Tick(1.0);
    EXPECT_FALSE(pm->isGameOver) << "won on the drop-off";
    EXPECT_EQ(info->parkingPoints, 1);

    MoveCarTo(pm, InLayout(pm, "spot1"));
    EXPECT_TRUE(pm->isGameOver) << "standing in the bay wins";
    EXPECT_EQ(info->parkingPoints, 2);
}

// An ease level's bay is won by a car standing wholly inside its lines, and by nothing else: not by
// driving through at full throttle, not by stopping with a third of the car short of the bay or over
// a side line.
TEST_F(ParkingContent, AnEaseBayIsWonOnlyByStoppingInsideItsLines) {
    struct Case {
        const char* name;
        float back; // the car's middle this far short of the bay's middle, as a third of its length
        float side; // the car's middle this far to the side, past where the body meets the line (m)
        bool throttle;
        bool won;
    };
    const Case cases[] = {
        {"full throttle through the bay", 0, 0, true, false},
        {"stopped a third of the car short of the bay", 1, 0, false, false},
        {"stopped over the side line", 0, 0.2f, false, false},
        {"stopped square inside", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParkingManager* pm = Play(false, 0);
        ASSERT_NE(pm, nullptr);
        Click("HUD/carAllButtons/startEngineGroup/startEngineBtn");
        Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
        Entity* bay = InLayout(pm, "spot");
        Entity* car = pm->currentCar->entity();
        const engine::Vector3 baySize = bay->Find("Marker")->transform.localScale; // the painted bay
        const engine::Vector3 carSize = car->GetComponent<engine::BoxCollider>()->size;
        ASSERT_LT(carSize.z, baySize.z);
        const engine::Vector3 middle = bay->transform.position();
        vehicle::CarController* controller = pm->currentCarController.Get();
        ASSERT_NE(controller, nullptr);

        if (c.throttle) {
            // From 12 m before the bay, straight through its middle with the pedal down.
            car->transform.SetPosition(middle - engine::Vector3(0, 0, 12));
            controller->externalController = true;
            controller->throttleInput = 1;
            float speedInBay = 0;
            for (int frame = 0;
                 frame < 300 && !pm->isGameOver && car->transform.position().z < middle.z + 1.0f; ++frame) {
                Frames(1);
                if (std::fabs(car->transform.position().z - middle.z) < 0.5f) speedInBay = controller->speed;
            }
            EXPECT_EQ(pm->isGameOver, c.won) << "at " << controller->speed << " km/h";
            EXPECT_GT(speedInBay, 10.0f) << "the car did not drive through the bay at speed";
            controller->throttleInput = 0;
        } else {
            const float fromLine = (baySize.z - carSize.z) / 2;
            const float sideways = c.side > 0 ? (baySize.x - carSize.x) / 2 + c.side : 0;
            const float short_ = c.back > 0 ? fromLine + carSize.z / 3 : 0;
            car->transform.SetPosition(middle + engine::Vector3(sideways, 0, -short_));
            if (engine::Rigidbody* rb = pm->CarBody()) rb->velocity = {0, 0, 0};
            Tick(1.0);
            EXPECT_EQ(pm->isGameOver, c.won);
        }
    }
}

// Escape pauses and resumes a level, and on the fail panel takes its way home, not a pause behind it.
TEST_F(ParkingContent, EscapePausesResumesAndAnswersTheFailPanel) {
    ParkingManager* pm = Play(false, 0);
    ASSERT_NE(pm, nullptr);
    auto escape = [&] {
        Key("escape", true);
        Key("escape", false);
    };
    escape();
    EXPECT_TRUE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    escape();
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
    MoveCarTo(pm, InLayout(pm, "hurdle0"));
    Tick(0.25 + 1.5 + 0.1);
    ASSERT_TRUE(Shown("levelFailPanel"));
    escape();
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_TRUE(Shown("loadingScreen")) << "on the way home";
    Tick(2.5);
    Frames(2);
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
}

TEST_F(ParkingContent, TheLiftCarriesTheCarToTheUpperDeckSpot) {
    // The first ease level with a lift.
    int level = -1;
    // The condition on level ends the search at the first hit. If no level has a lift, level stays
    // -1 and the check after the loop stops the test.
    for (size_t i = 0; i < catalogue->easeParkingLevels.size() && level < 0; ++i) {
        Entity* layout = world().Instantiate(catalogue->easeParkingLevels[i]);
        ASSERT_NE(layout, nullptr);
        if (layout->GetComponent<EaseParkingInfo>()->Elevator) level = static_cast<int>(i);
        world().Destroy(layout);
    }
    ASSERT_GE(level, 0);
    // Opens the chosen level in the record, as SetUp left only level 0 open.
    SaveData::Instance->Mode3_UnlockedLevel = {0, level};
    ParkingManager* pm = Play(false, level);
    ASSERT_NE(pm, nullptr);
    Entity* lift = pm->EaseElevator();
    ASSERT_NE(lift, nullptr);
    // The height before the ride, against which the rise is measured later.
    const float ground = lift->transform.position().y;

    MoveCarTo(pm, lift); // wholly on the platform, its nose in the lifter volume
    Entity* car = pm->currentCar->entity();
    // While the car is the lift's child, it moves up with the platform without any driving.
    EXPECT_EQ(car->Parent(), lift) << "the car rides on the platform";
    // At that speed five seconds cover up to 6 m, which leaves time to spare for the ride and for
    // letting the car go.
    Tick(5.0); // up at 1.2 m/s
    EXPECT_EQ(car->Parent(), nullptr) << "let go at the top";
    Entity* spot = InLayout(pm, "spot");
    // Shows that the car itself came up with the lift and stands level with the spot, within 5 cm.
    EXPECT_NEAR(car->transform.position().y, spot->transform.position().y, 0.05f);
    EXPECT_GT(lift->transform.position().y, ground + 1);

    // Done only after the car has been let go, since it must stand free on the deck to be parked.
    MoveCarTo(pm, spot);
    EXPECT_TRUE(pm->isGameOver);
    EXPECT_FALSE(Shown("levelFailPanel"));
}

// The hardest levels of each mode (the last valet level, the last ease level on the ground and the last
// one up a lift) parked by the autopilot in the biggest car of the garage, backwards where they need it,
// without touching a hurdle.
TEST_F(ParkingContent, TheHardestLevelsAreParkedInTheBiggestCar) {
    struct Case {
        bool valet;
        int level;
    };
    const int lastValet = static_cast<int>(catalogue->valetParkingLevel.size()) - 1;
    const int lastEase = static_cast<int>(catalogue->easeParkingLevels.size()) - 1;
    int lastEaseWithoutLift = -1, lastEaseWithLift = -1;
    for (int i = 0; i <= lastEase; ++i) {
        Entity* layout = world().Instantiate(catalogue->easeParkingLevels[static_cast<size_t>(i)]);
        ASSERT_NE(layout, nullptr);
        (layout->GetComponent<EaseParkingInfo>()->Elevator ? lastEaseWithLift : lastEaseWithoutLift) = i;
        world().Destroy(layout);
    }
    Frames(1);
    // The longest car with the widest turning circle.
    auto cars = engine::Assets::Load<content::CarData>(content::CarData::kAssetPath);
    ASSERT_NE(cars, nullptr);
    int biggest = 0;
    for (const content::CarModel& c : cars->cars)
        if (c.size.z > cars->cars[static_cast<size_t>(biggest)].size.z) biggest = c.number;
    SaveData::Instance->selectedCar = biggest;
    for (const Case& c :
         {Case{true, lastValet}, Case{false, lastEaseWithoutLift}, Case{false, lastEaseWithLift}}) {
        SCOPED_TRACE((c.valet ? "valet level " : "ease level ") + std::to_string(c.level));
        ASSERT_GE(c.level, 0);
        ParkingManager* pm = Play(c.valet, c.level);
        ASSERT_NE(pm, nullptr);
        Autopilot::SetOn(true);
        bool failed = false;
        for (double t = 0; t < 150 && !pm->isGameOver && !failed; t += 0.5) {
            Tick(0.5);
            failed = Shown("levelFailPanel");
        }
        EXPECT_FALSE(failed) << "a hurdle was touched on the way";
        EXPECT_TRUE(pm->isGameOver) << "not parked: " << Autopilot::Live()->state;
        EXPECT_GT(Autopilot::Live()->reverseLegs, 0) << "it backed in";
        Autopilot::SetOn(false);
        Frames(1);
    }
}

// ==== What the player sees on the level's screens ====

class ParkingScreens : public ParkingContent {
protected:
    // Valet level 1 won at once: the drop-off, then the bay, then the celebration and the reward.
    ParkingManager* WinToTheMultiplier() {
        ParkingManager* pm = Play(true, 0);
        EXPECT_NE(pm, nullptr);
        if (!pm) return nullptr;
        UntilVideoLoaded();
        Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
        MoveCarTo(pm, InLayout(pm, "spot0"));
        Tick(ParkingUI::kRemarkTime + ParkingUI::kPopupTime);
        MoveCarTo(pm, InLayout(pm, "spot1"));
        Tick(3.5 + 5.0 + 0.1);
        EXPECT_TRUE(Shown("rewardMultiplerPanel"));
        return pm;
    }
    // Every text the panel shows reads clean, whatever else is up.
    void ExpectPanelReadsClean(const std::string& panel) {
        for (const engine::Text* t : Get(panel)->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) {
                EXPECT_TRUE(contenttest::ReadsClean(world(), t));
            }
    }
};

// The celebration's stars and the multiplier share the screen: no star lies on a figure, and every
// button is where a finger finds it.
TEST_F(ParkingScreens, TheMultipliersFiguresAndButtonsAreClearOfTheStars) {
    ParkingManager* pm = WinToTheMultiplier();
    ASSERT_NE(pm, nullptr);
    ASSERT_TRUE(Shown("starsOnCompletion"));
    EXPECT_EQ(TextOf("levelCash"), TextFormats::Coins(pm->cashEarned));
    ExpectPanelReadsClean("HUD/rewardMultiplerPanel");
    for (const char* b : {"HUD/rewardMultiplerPanel/stopSliderBtn", "HUD/rewardMultiplerPanel/contBtn"})
        EXPECT_TRUE(contenttest::Reachable(world(), Get(b)));

    contenttest::Tap(*this, Get("HUD/rewardMultiplerPanel/stopSliderBtn"));
    ASSERT_TRUE(Shown("watchVideoToMultiply"));
    ExpectPanelReadsClean("HUD/rewardMultiplerPanel");
    EXPECT_TRUE(contenttest::Reachable(world(), Get("HUD/rewardMultiplerPanel/watchVideoToMultiply")));
}

// The success panel's reward is what the level paid: the base, and the multiplied reward on top when
// its video was watched.
TEST_F(ParkingScreens, TheSuccessPanelShowsWhatTheLevelPaid) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "video watched" : "no thanks");
        SaveData& save = *SaveData::Instance;
        const int before = save.TotalCash;
        ParkingManager* pm = WinToTheMultiplier();
        ASSERT_NE(pm, nullptr);
        const int base = pm->cashEarned;
        contenttest::Tap(*this, Get("HUD/rewardMultiplerPanel/stopSliderBtn"));
        const int multiplied = pm->rewardMultipler->afterMultiplyReward;
        if (watch) {
            contenttest::Tap(*this, Get("HUD/rewardMultiplerPanel/watchVideoToMultiply"));
            Tick(1.1);
            WatchShownVideo();
            ASSERT_TRUE(Shown("congratsPopup"));
            contenttest::Tap(*this, Get("HUD/congratsPopup/closePopupCongo"));
        } else {
            contenttest::Tap(*this, Get("HUD/rewardMultiplerPanel/contBtn"));
        }
        ASSERT_TRUE(Shown("successPanel"));
        const int paid = base + (watch ? multiplied : 0);
        EXPECT_EQ(save.TotalCash, before + paid);
        EXPECT_EQ(TextOf("HUD/successPanel/levelCashEarned"), TextFormats::Coins(paid));
        ExpectPanelReadsClean("HUD/successPanel");
    }
}

// The camera's height is a strip a finger reaches and drags: up brings the camera down, down lifts it.
TEST_F(ParkingScreens, AFingerDragsTheCameraHeightUpAndDown) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
    Tick(2); // the preset's height, settled
    ASSERT_TRUE(pm->cc && pm->vehicleCam);
    Entity* strip = pm->cc->entity();
    ASSERT_TRUE(contenttest::Reachable(world(), strip));
    const float top = pm->vehicleCam->tpsHeight;

    contenttest::Drag(*this, strip, {0, 80});
    Tick(2);
    const float lowered = pm->vehicleCam->tpsHeight;
    EXPECT_LT(lowered, top - 1) << "dragging up brings the camera down";
    EXPECT_GE(lowered, pm->cc->minY - 0.01f);

    contenttest::Drag(*this, strip, {0, -40});
    Tick(2);
    EXPECT_GT(pm->vehicleCam->tpsHeight, lowered + 0.5f) << "dragging down lifts it";
}

// A cabin toggle's icon shows clean in every look the level gives it: asking for a tap, and on; the
// camera's tip leaves its words and the buttons near it clear.
TEST_F(ParkingScreens, CabinButtonIconsShowCleanWhenAskedForAndWhenOn) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    ParkingUI* u = pm->parkingUi.Get();
    for (const auto* lamp :
         {&u->seatBeltBtn, &u->wiperBtn, &u->leftIndicatorBtn, &u->rightIndicatorBtn, &u->headLightBtn}) {
        Entity* e = (*lamp)->entity();
        SCOPED_TRACE(e->name);
        const engine::Image* icon = e->GetChild(1)->GetComponentInChildren<engine::Image>();
        ASSERT_NE(icon, nullptr);
        for (const auto& [hint, on] : {std::pair{true, false}, {false, true}, {true, true}}) {
            e->GetChild(0)->SetActive(hint);
            e->GetChild(2)->SetActive(on);
            Frames(1);
            EXPECT_TRUE(contenttest::IconClear(world(), icon)) << "hint " << hint << ", on " << on;
        }
        e->GetChild(0)->SetActive(false);
        e->GetChild(2)->SetActive(false);
    }

    Entity* camHint = u->camChangerBtn->entity()->Parent()->GetChild(0);
    camHint->SetActive(true);
    Frames(1);
    for (const engine::Text* t : camHint->GetComponentsInChildren<engine::Text>())
        EXPECT_TRUE(contenttest::ReadsClean(world(), t));
    for (const auto* b : {&u->camChangerBtn, &u->seatBeltBtn, &u->wiperBtn})
        EXPECT_TRUE(contenttest::IconClear(
            world(), (*b)->entity()->GetChild(1)->GetComponentInChildren<engine::Image>()))
            << (*b)->entity()->name;
}

// A parking level as it is driven: the same HUD as the lessons' leaves at least three quarters of a
// 1280 x 720 screen to the view, before and after the engine starts; the map shows the way from the
// start over the drop-off to the bay with the next one ringed.
TEST_F(ParkingContent, TheDrivingHudLeavesThreeQuartersOfTheViewClearAndMapsTheSpots) {
    ParkingManager* pm = Play(true, 0);
    ASSERT_NE(pm, nullptr);
    Frames(1);
    EXPECT_LE(contenttest::CoveredShare(world(), 1280, 720), 0.25) << "with the engine start shown";
    Click("HUD/carAllButtons/startEngineGroup/startEngineBtn");
    Click("HUD/carAllButtons/camChangerGroup/camChangerBtn");
    Tick(1);
    const double covered = contenttest::CoveredShare(world(), 1280, 720);
    EXPECT_LE(covered, 0.25) << "the HUD covers " << covered * 100 << " % of the view";
    EXPECT_GT(covered, 0.05);

    auto* map = Get("HUD/carAllButtons/miniMap")->GetComponent<MiniMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->shown().route.size(), 3u) << "the start, the drop-off and the bay";
    EXPECT_EQ(map->shown().next, 1);
    MoveCarTo(pm, InLayout(pm, "spot0"));
    Frames(2);
    EXPECT_EQ(map->shown().next, 2) << "on to the bay";
}

} // namespace
