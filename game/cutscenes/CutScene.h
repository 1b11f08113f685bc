// CutScene: the root of a level's sequence asset: its length and the authored animation that plays
// while TimeLineData is active.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <string>

class CutScene : public engine::Component {
public:
    // The night lesson: its sequence plays with black ambient light.
    static constexpr int kNightLevel = 8;

    // --- authoring values ---
    float cutSceneTime = 0;                   // seconds
    engine::Ref<engine::Entity> TimeLineData; // inactive in the asset

    // Shuffles the driving music, then starts the sequence.
    void Initialize();
    void CutSceneInitialize();
    // Starts the sequence routine alone (for scene bindings).
    void CutsceneStart();
    engine::Coroutine PlayCutscene();
    // Ends the sequence and loads the driving scene; a second call does nothing.
    void CutSceneEnd();

    bool HasEnded() const { return ended_; }

    std::string TypeName() const override { return "CutScene"; }
    void Inspect(engine::Inspector& in) const override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;

private:
    bool ended_ = false;
};
