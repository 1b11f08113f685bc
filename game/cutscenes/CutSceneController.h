// CutSceneController: the cutscene scene before a career level. Checks that the chosen level is
// unlocked, creates the level's sequence from "CutScenes/<level>", shows the objectives and, on OK,
// plays the sequence; then loads the driving scene behind a loading screen.
#pragma once

#include "cutscenes/CutScene.h"

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

class SpawnerObjects;

class CutSceneController : public engine::Component {
public:
    // The controller now loaded; set on creation, gone with the scene.
    static inline engine::Ref<CutSceneController> ins;

    // The level whose sequence is skipped: OK goes straight to the driving scene.
    static constexpr int kLevelWithoutSequence = 10;

    // --- authoring values ---
    std::shared_ptr<SpawnerObjects> scriptableObject;
    engine::Ref<engine::Entity> loadingScreen;
    // Its first child's first child receives one row per objective picture.
    engine::Ref<engine::Entity> objtivePanel;
    engine::Ref<engine::Text> objtiveTxt;
    engine::Ref<engine::Button> objtiveBtn;

    // The sequence made from the level's asset.
    engine::Ref<CutScene> cloneCutScene;

    // Where each level's sequence is registered: "CutScenes/" + level number.
    static std::string CutScenePath(int levelNumber);

    void Awake() override;
    void Start() override;

    void OkBtnObjective();
    // Loads the driving scene in the background; hides the loading screen when done.
    engine::Coroutine StartLoad();
    // Shows the loading screen and starts StartLoad on `owner` (the sequence, or this controller).
    void BeginLoad(engine::Component& owner);

    std::string TypeName() const override { return "CutSceneController"; }
    void Inspect(engine::Inspector& in) const override;

private:
    int levelNumber_ = 0;
    bool loading_ = false;
};
