// The base of the miniature level scenes (career and parking): a returning player's progress, the
// boot scene with the process-wide sound and ads front ends, the scene chain in build order, a test
// car template, and the helpers for the car and for the outside services.
#pragma once

#include "career/CarBehavior.h"
#include "game/support/FrontEnds.h"

#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace gametest {

// A child of a test widget: (name, shown at start).
struct Child {
    const char* name;
    bool active;
};

// The three pieces of a lamp-style button: hint, icon, on mark; and a toggle's two looks.
inline const std::vector<Child> kLampButton = {{"Hint", false}, {"Icon", true}, {"On", false}};
inline const std::vector<Child> kToggleButton = {{"On", true}, {"Off", false}};

// Small builders for test scenes: a button gets a box of its own where a finger reaches it (see
// support/FixtureLayout.h); texts and images show but let the pointer through.
engine::Entity* AddEntity(engine::World& w, const std::string& name, engine::Entity* parent,
                          bool active = true);
engine::Button* AddButton(engine::World& w, const char* name, engine::Entity* parent,
                          const std::vector<Child>& children = {}, bool active = true);
engine::Text* AddText(engine::World& w, const char* name, engine::Entity* parent, bool active = true);
engine::Image* AddImage(engine::World& w, const char* name, engine::Entity* parent, bool active = true);

class GameSceneFixture : public testsupport::SceneFixture {
public:
    // --- live objects: set by BootGame ---
    SoundManager* sound = nullptr;
    adsManager* ads = nullptr;

    // Goes to a scene by name the way the game does (load at the end of a frame), and runs that frame.
    void Enter(const std::string& scene);

    // --- the player's car, as the level controller spawned it ---
    virtual CarBehavior* Car() const = 0;
    vehicle::CarController* Controller() const;
    engine::Rigidbody* Body() const;
    // Places the still car on the target's position; the triggers there fire within a physics step.
    void MoveCarTo(engine::Entity* target);

    // --- what the player sees: Named, Shown, TextOf and ColorOf come with the harness ---

    // --- outside the game ---
    // Lets the outside services answer everything asked so far (ad loads, analytics, remote config).
    static void DeliverServices();
    // Events logged to the analytics service so far (its file), one JSON object per line.
    std::string AnalyticsEvents() const;
    // The save file as written, or "" when there is none.
    std::string SavedFile() const;

protected:
    // A returning player (the consent screen has seeded the progress); registers `sceneOrder`, with
    // the boot scene as "Loading" and `buildLevelScene` for `levelScene` (the others are empty
    // stand-ins, so that scene moves can be checked by name), loads scene 0 and lets the services'
    // start-up chain run.
    void BootGame(const std::vector<std::string>& sceneOrder, const std::string& levelScene,
                  std::function<void(engine::World&)> buildLevelScene);

    // The player car template: tag and layer "Player"; Rigidbody, BoxCollider, CarController,
    // CarBehavior, its finish-music AudioSource; children Body/Paint (MeshRenderer), IndicatorLeft,
    // IndicatorRight, HeadLights, BrakeLights, Wipers (Animator), [Arrow/Pointer (DirectionalArrow)],
    // Particles (ParticleSystem), FinalCamera, DriverHand, DriverFullBody.
    static void RegisterPlayerCar(const std::string& path, bool withRouteArrow);

private:
    void BuildBoot(engine::World& w);
};

} // namespace gametest
