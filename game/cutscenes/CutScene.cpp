// CutScene: the sequence's music, its timer and its end.
#include "cutscenes/CutScene.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "cutscenes/CutSceneController.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/render/RenderSettings.h"

void CutScene::Initialize() {
    // The new driving order holds for the rest of the run of the program.
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->ShuffleGamePlayMusic();
    CutSceneInitialize();
}

void CutScene::CutSceneInitialize() {
    CutsceneStart();
    if (GlobalManager::Instance().careerlevelNumber == kNightLevel)
        engine::RenderSettings::ambientLight = engine::Color::Black();
}

void CutScene::CutsceneStart() {
    StartCoroutine(PlayCutscene(), "PlayCutscene");
}

engine::Coroutine CutScene::PlayCutscene() {
    // Stops the music, then plays the current driving track only while music is on.
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->CareerStartMusic();
    co_await engine::WaitForSeconds(cutSceneTime);
    CutSceneEnd();
}

void CutScene::CutSceneEnd() {
    // A skip ends the sequence once: the timer is cancelled and a second end does nothing.
    if (ended_) return;
    ended_ = true;
    StopCoroutine("PlayCutscene");
    if (engine::Entity* timeline = TimeLineData.Get()) timeline->SetActive(false);
    CutSceneController* controller = CutSceneController::ins.Get();
    if (!controller) {
        engine::Log::Error("CutScene: no cutscene controller to load the driving scene");
        return;
    }
    controller->BeginLoad(*this);
}

void CutScene::Inspect(engine::Inspector& in) const {
    in.Field("cutSceneTime", cutSceneTime);
    in.Field("ended", ended_);
    in.Field("playing", TimeLineData && TimeLineData->activeSelf());
}

void CutScene::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (engine::Entity* timeline = TimeLineData.Get())
        TimeLineData = dynamic_cast<engine::Entity*>(lookup(timeline));
    ended_ = false;
}
