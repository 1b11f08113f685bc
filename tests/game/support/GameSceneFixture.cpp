// The shared base of the miniature level scenes (see GameSceneFixture.h).
#include "game/support/GameSceneFixture.h"

#include "audio/SoundHolder.h"
#include "career/DirectionalArrow.h"
#include "core/GameConstraints.h"
#include "core/SaveData.h"

#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameservices/ServiceWorker.h"
#include "support/FixtureLayout.h"

#include <memory>

namespace gametest {

using engine::Entity;
using engine::World;

// Builds the small game world that level tests run in. BootGame seeds a returning player's save,
// registers a builder for each scene name and loads the first one; BuildBoot then creates the
// sound and ads front ends and keeps them in `sound` and `ads`. The level scene is built only when
// a test enters it, so a car template must be registered before the level that spawns it. The car
// helpers work on whatever Car() returns, which the derived fixture supplies. The widget helpers
// go through AddEntity, which sets the shown state before a component is added.
Entity* AddEntity(World& w, const std::string& name, Entity* parent, bool active) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}

// The children are bare entities: only their names and shown states matter to code that looks them
// up under the button.
engine::Button* AddButton(World& w, const char* name, Entity* parent, const std::vector<Child>& children,
                          bool active) {
    Entity* e = AddEntity(w, name, parent, active);
    testsupport::PlaceControl(e);
    auto* button = e->AddComponent<engine::Button>();
    for (const Child& c : children)
        AddEntity(w, c.name, e, c.active);
    return button;
}

engine::Text* AddText(World& w, const char* name, Entity* parent, bool active) {
    return testsupport::PassThrough(AddEntity(w, name, parent, active)->AddComponent<engine::Text>());
}

engine::Image* AddImage(World& w, const char* name, Entity* parent, bool active) {
    return testsupport::PassThrough(AddEntity(w, name, parent, active)->AddComponent<engine::Image>());
}

// ----------------------------------------------------------------------------------------------
// Set-up
// ----------------------------------------------------------------------------------------------

void GameSceneFixture::BootGame(const std::vector<std::string>& sceneOrder, const std::string& levelScene,
                                std::function<void(World&)> buildLevelScene) {
    // Set before anything can ask a service for something, so answers arrive only when
    // DeliverServices pumps them and a test decides the moment.
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);

    // Replaces the progress an earlier test left in the static instance. It has to be filled
    // before scene 0 loads, as scene code reads it from there.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData& save = *SaveData::Instance;
    save.FirstStart = false;
    save.Mode1_UnlockedLevel = {0};
    save.Mode2_UnlockedLevel = {0};
    save.Mode3_UnlockedLevel = {0};
    save.TempPlayerNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Set by hand ahead of the first load, so scene code that checks the flag finds it already
    // true.
    GameConstraints::Instance().Initialized = true;

    // Registration order gives the scene index, so "Loading" must come first in `sceneOrder`: the
    // load of index 0 below is what creates `sound` and `ads`.
    for (const std::string& scene : sceneOrder) {
        // The name and the builder are captured by value because the lambda is kept after BootGame
        // returns. A name that matches neither branch builds nothing.
        world().RegisterScene(scene, [this, scene, levelScene, buildLevelScene](World& w) {
            if (scene == "Loading")
                BuildBoot(w);
            else if (scene == levelScene)
                buildLevelScene(w);
        });
    }
    world().LoadSceneImmediate(0);
    // The services' start-up chain (analytics checks, remote defaults, a failed fetch, ad loads).
    for (int i = 0; i < 8; ++i) {
        // Each round answers what has been asked, then runs a frame in which game code can react
        // and ask for the next thing. A chain that needs one round per step can thus be eight
        // steps long.
        DeliverServices();
        Frames(1);
    }
}

// Fills the sound holder completely before the manager receives it. The two pointers kept here
// belong to the world, so the fixture must not delete them.
void GameSceneFixture::BuildBoot(World& w) {
    auto holder = std::make_shared<SoundHolder>();
    SfxSound& sfx = holder->sfxSounds;
    sfx.buttonClick = Clip("buttonClick", 0.2f);
    sfx.engineStart = Clip("engineStart", 1.5f);
    sfx.indicatorSound = Clip("indicatorSound", 0.5f);
    sfx.ruleViolationSound = Clip("ruleViolationSound", 1.0f);
    sfx.ruleFollowSound = Clip("ruleFollowSound", 1.0f);
    sfx.gameVictory = Clip("gameVictory", 3.0f);
    sfx.levelFail = Clip("levelFail", 1.0f);
    sfx.bonusSound = Clip("bonusSound", 1.0f);
    holder->musicClip.mainMenuClip = {Clip("menuTrack", 120.0f)};
    holder->musicClip.gamePlayClip = {Clip("driveTrack", 120.0f)};
    sound = AddSoundManager(w, holder);
    // The garage leaves each car's default paint here; car i gets a red of (i + 1) / 10.
    for (int i = 0; i < SaveData::kCarCount; ++i)
        sound->carColors.emplace_back(static_cast<float>(i + 1) / 10.0f, 0.0f, 0.0f, 1.0f);

    // Uses the defaults: test ads, with both remote switches off.
    ads = AddAdsManager(w);
}

// Stores a recipe under `path` rather than a car. The lambda captures only the flag, so it depends
// on no fixture object and the method can be static.
void GameSceneFixture::RegisterPlayerCar(const std::string& path, bool withRouteArrow) {
    engine::Assets::RegisterTemplate(path, [withRouteArrow](World& w, Entity* parent) {
        Entity* car = w.CreateEntity("PlayerCar", parent);
        car->tag = "Player";
        car->layer = engine::LayerMask::NameToLayer("Player");
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->mass = 1200;
        car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
        car->AddComponent<vehicle::CarController>();
        auto* finishMusic = car->AddComponent<engine::AudioSource>();
        // Keeps the 30 second clip silent until game code starts it.
        finishMusic->playOnAwake = false;
        finishMusic->clip = std::make_shared<engine::AudioClip>("finishMusic", 30.0f);
        auto* behavior = car->AddComponent<CarBehavior>();
        behavior->gameFinishMusic = finishMusic;

        Entity* body = w.CreateEntity("Body", car);
        auto* paint = w.CreateEntity("Paint", body)->AddComponent<engine::MeshRenderer>();
        // Each car built gets a material of its own, so painting one cannot change another.
        paint->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        // Index 0 is the left indicator and index 1 the right. Both start hidden, like the lights,
        // particles and final camera below, so a test can see them being switched on.
        behavior->indicators = {AddEntity(w, "IndicatorLeft", car, false),
                                AddEntity(w, "IndicatorRight", car, false)};
        behavior->headLights = AddEntity(w, "HeadLights", car, false);
        behavior->BrakeLight = AddEntity(w, "BrakeLights", car, false);
        behavior->wiperAnimator = w.CreateEntity("Wipers", car)->AddComponent<engine::Animator>();
        // Without the flag the car has no "Arrow" child at all, rather than a hidden one.
        if (withRouteArrow) {
            Entity* arrow = w.CreateEntity("Arrow", car);
            arrow->AddComponent<DirectionalArrow>();
            w.CreateEntity("Pointer", arrow);
        }
        Entity* particles = AddEntity(w, "Particles", car, false);
        particles->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        behavior->particleEffect = particles;
        behavior->finalCamera = AddEntity(w, "FinalCamera", car, false);
        behavior->driverHand = w.CreateEntity("DriverHand", car);
        behavior->driverFullBody = w.CreateEntity("DriverFullBody", car);
        return car;
    });
}

// Look up scene objects again after this call; pointers into the previous scene should not be
// kept. `sound` and `ads` remain usable because they survive loads.
void GameSceneFixture::Enter(const std::string& scene) {
    world().LoadScene(scene);
    Frames(1);
}

// ----------------------------------------------------------------------------------------------
// The car
// ----------------------------------------------------------------------------------------------

vehicle::CarController* GameSceneFixture::Controller() const {
    // Gives null while there is no car, so it can be called before the level has spawned one.
    CarBehavior* car = Car();
    return car ? car->GetComponent<vehicle::CarController>() : nullptr;
}

engine::Rigidbody* GameSceneFixture::Body() const {
    CarBehavior* car = Car();
    return car ? car->GetComponent<engine::Rigidbody>() : nullptr;
}

// The ASSERT macros leave only this method, not the calling test, which carries on after a failure
// here.
void GameSceneFixture::MoveCarTo(Entity* target) {
    ASSERT_NE(Car(), nullptr);
    ASSERT_NE(target, nullptr);
    // Copies the position only; the car keeps its rotation.
    Car()->entity()->transform.SetPosition(target->transform.position());
    // Without this, leftover speed could carry the car off the target during the frames below.
    if (engine::Rigidbody* rb = Body()) rb->velocity = {0, 0, 0};
    Frames(3); // at 60 fps at least one physics step, then its trigger events
}

// ----------------------------------------------------------------------------------------------
// Outside the game
// ----------------------------------------------------------------------------------------------

void GameSceneFixture::DeliverServices() {
    gameservices::ServiceWorker::Instance().Pump();
}

std::string GameSceneFixture::AnalyticsEvents() const {
    // A file that cannot be read gives "", so a test cannot tell a missing log from an empty one.
    return engine::ReadFile(dataDir() + "/analytics.jsonl").value_or("");
}

std::string GameSceneFixture::SavedFile() const {
    return engine::ReadFile(dataDir() + "/SavedGame.json").value_or("");
}

} // namespace gametest
