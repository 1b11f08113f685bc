// CutSceneController: level check, objectives, the OK button and the load of the driving scene.
#include "cutscenes/CutSceneController.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace {
// `ins` is static and outlives any one scene, so a hook empties it whenever process state is
// reset.
[[maybe_unused]] const bool kCutSceneControllerRegistered =
    engine::RegisterProcessStateReset([] { CutSceneController::ins.Reset(); });

// An objective row: its picture on the row, its guide text on the first child's first child.
void FillObjectiveRow(engine::Entity* row, const std::string& picture, engine::Entity* textHolder,
                      const std::string& text) {
    // `row` is used unchecked, so the caller must pass a real one. A row without an image, or a
    // null `textHolder`, just leaves that part as it was.
    if (auto* image = row->GetComponent<engine::Image>()) image->sprite = picture;
    if (auto* label = textHolder ? textHolder->GetComponent<engine::Text>() : nullptr) label->text = text;
}
} // namespace

// The number goes in without padding or a range check: level 3 gives "CutScenes/3". The assets
// must be registered under exactly that form.
std::string CutSceneController::CutScenePath(int levelNumber) {
    return "CutScenes/" + std::to_string(levelNumber);
}

void CutSceneController::Awake() {
    ins = this;
    // The listener holds a handle instead of `this`, so a click that arrives after the controller
    // is gone does nothing.
    engine::Ref<CutSceneController> self(this);
    if (engine::Button* ok = objtiveBtn.Get())
        ok->onClick.AddListener([self] {
            if (CutSceneController* c = self.Get()) c->OkBtnObjective();
        });
}

void CutSceneController::Start() {
    // Whatever time scale the previous scene left behind ends here.
    engine::Time::SetTimeScale(1);
    levelNumber_ = GlobalManager::Instance().careerlevelNumber;
    const SaveData* record = SaveData::Live();
    if (!record)
        engine::Log::Warning("CutSceneController: no progress record is loaded; only level 0 is open");
    // The last entry of the list counts as the highest open level. With entries 0, 1, 2 level 2
    // passes and level 3 is turned away; an empty list or no record leaves just level 0.
    const int lastUnlocked =
        record && !record->Mode1_UnlockedLevel.empty() ? record->Mode1_UnlockedLevel.back() : 0;
    if (levelNumber_ > lastUnlocked) {
        // Relies on the build order: from build index 5 this goes to scene 3, while StartLoad goes
        // to 6. Returning here means that no sequence is created and no objectives are filled in
        // for a locked level.
        world().LoadScene(world().ActiveScene().buildIndex - 2);
        return;
    }

    engine::Entity* sequence = world().Instantiate(CutScenePath(levelNumber_));
    // Stays null both when the asset is missing and when its root has no CutScene. OkBtnObjective
    // tests for that and goes on without a sequence.
    cloneCutScene = sequence ? sequence->GetComponent<CutScene>() : nullptr;
    if (sequence && !cloneCutScene)
        engine::Log::Error("CutSceneController: '" + CutScenePath(levelNumber_) +
                           "' has no CutScene on its root");
    if (!cloneCutScene)
        engine::Log::Warning("CutSceneController: level " + std::to_string(levelNumber_) +
                             " has no sequence; OK goes straight to the driving scene");

    std::string objective;
    if (scriptableObject) {
        scriptableObject->PopulateObjectivePanel(levelNumber_, objtivePanel.Get(), FillObjectiveRow);
        // A level without an objective text gives an empty string, which then clears the label
        // below.
        objective = scriptableObject->ShowObjectives(levelNumber_).value_or("");
    } else {
        engine::Log::Error("CutSceneController: no level catalogue; the objectives stay empty");
    }
    // Runs with or without a catalogue, so the panel opens even when there is nothing to list.
    if (engine::Entity* panel = objtivePanel.Get()) panel->SetActive(true);
    if (engine::Text* text = objtiveTxt.Get()) text->text = objective;
}

// Each path through here ends in BeginLoad: directly when there is no sequence, through
// CutSceneEnd for the level that skips it, and otherwise when the timer in PlayCutscene runs out.
void CutSceneController::OkBtnObjective() {
    if (engine::Entity* panel = objtivePanel.Get()) panel->SetActive(false);
    CutScene* sequence = cloneCutScene.Get();
    if (!sequence) {
        // With no sequence to run the load routine, the controller runs it itself.
        BeginLoad(*this);
        return;
    }
    if (levelNumber_ == kLevelWithoutSequence) {
        // Going through CutSceneEnd, not straight to BeginLoad, also marks the sequence as ended,
        // so a later call to end it does nothing.
        sequence->CutSceneEnd();
        return;
    }
    // The animation is switched on before Initialize starts the timer of `cutSceneTime` seconds,
    // so both run from the same press.
    if (engine::Entity* timeline = sequence->TimeLineData.Get()) timeline->SetActive(true);
    sequence->Initialize();
}

void CutSceneController::BeginLoad(engine::Component& owner) {
    // `loading_` is not set back, so one controller starts at most one load, however many times OK
    // or the end of the sequence asks for it.
    if (loading_) return;
    loading_ = true;
    if (engine::Entity* screen = loadingScreen.Get()) screen->SetActive(true);
    // `owner` only hosts the routine; StartLoad still works on this controller's scene and loading
    // screen.
    owner.StartCoroutine(StartLoad(), "StartLoad");
}

engine::Coroutine CutSceneController::StartLoad() {
    // The scene change may remove this controller during the wait, so after it the members are
    // reached through the handle and not through `this`.
    engine::Ref<CutSceneController> self(this);
    auto op = world().LoadSceneAsync(world().ActiveScene().buildIndex + 1);
    // A null operation counts as finished; otherwise the wait would have nothing to end it. The
    // lambda keeps its own copy of `op`.
    auto loaded = [op] { return !op || op->isDone; };
    co_await engine::WaitUntil(loaded);
    if (CutSceneController* c = self.Get())
        if (engine::Entity* screen = c->loadingScreen.Get()) screen->SetActive(false);
}

void CutSceneController::Inspect(engine::Inspector& in) const {
    in.Field("levelNumber", levelNumber_);
    in.Field("hasCutScene", static_cast<bool>(cloneCutScene));
    in.Field("loading", loading_);
}
