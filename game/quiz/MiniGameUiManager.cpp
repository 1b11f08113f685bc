// MiniGameUiManager: a wrong first answer offers "Try Again" instead of the video, and the quiz
// coins are paid only through the result panel's rewarded video.
#include "quiz/MiniGameUiManager.h"

#include "quiz/AnswerScript.h"
#include "quiz/MiniGameManager.h"
#include "quiz/ShuffleList.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "services/RewardScreens.h"
#include "services/adsManager.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace {

// The quiz's video reward in the ads front end's routing table.
constexpr int kQuizRewardType = 7;
// Leaves the marks on the buttons visible for a second before the result panel comes up.
constexpr float kResultDelay = 1.0f;

void UiButtonClick() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayButtonSFX(SoundManager::SfxOf(&SfxSound::buttonClick));
}

// Takes a pointer to a SfxSound member, so callers name the clip and the lookup stays in one
// place.
void PlayEffect(SoundManager::Clip SfxSound::*clip) {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(SoundManager::SfxOf(clip));
}

void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (engine::Entity* p = e.Get()) p->SetActive(on);
}

void SetActive(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* p = b.Get()) p->entity()->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.Get()) p->text = text;
}

} // namespace

// Registers this screen under two hook types, so that reward and quiz-closing code can reach it
// without knowing this class.
void MiniGameUiManager::Awake() {
    RewardScreens::Register<QuizRewardHook>(this);
    RewardScreens::Register<MiniGameHook>(this);
}

// Listeners are added here without removing earlier ones. The closures keep a reference and look
// the screen up at click time, so a late click on a destroyed screen does nothing.
void MiniGameUiManager::Start() {
    engine::Ref<MiniGameUiManager> self = this;
    // Tells two cases apart: a screen that is gone is ignored quietly, while a live screen without
    // a quiz manager is logged as an error.
    auto onManager = [self](void (MiniGameManager::*fn)()) {
        return [self, fn] {
            MiniGameUiManager* ui = self.Get();
            MiniGameManager* manager = ui ? ui->miniGameManager.Get() : nullptr;
            if (manager)
                (manager->*fn)();
            else if (ui)
                engine::Log::Error("MiniGameUiManager: no quiz manager is set");
        };
    };
    auto onSelf = [self](void (MiniGameUiManager::*fn)()) {
        return [self, fn] {
            if (MiniGameUiManager* ui = self.Get()) (ui->*fn)();
        };
    };
    auto wire = [](const engine::Ref<engine::Button>& button, std::function<void()> fn) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(fn));
    };
    // Opening the quiz, NEXT and Try Again all run SelectQuestion, which does not know which of
    // them was pressed. What differs between them must be set up before the click.
    wire(miniGameBtn, onManager(&MiniGameManager::SelectQuestion));
    wire(miniGameNextBtn, onManager(&MiniGameManager::SelectQuestion));
    wire(miniGameWatchVideo, onSelf(&MiniGameUiManager::WatchVideoBtnReference));
    wire(miniGameCloseBtn, onSelf(&MiniGameUiManager::CloseMiniGame));
    wire(homeBtn, onSelf(&MiniGameUiManager::CloseMiniGame));
    wire(restartBtn, onSelf(&MiniGameUiManager::RestartBtnReference));
    wire(tryAgainBtn, onManager(&MiniGameManager::SelectQuestion));
    for (const auto& option : options) {
        engine::Ref<engine::Button> button = option;
        // The button is captured as well, so one handler serves every option and OnClick learns
        // which was pressed.
        wire(option, [self, button] {
            MiniGameUiManager* ui = self.Get();
            if (ui && button) ui->OnClick(button.Get());
        });
    }
}

void MiniGameUiManager::ShowQuizScore(int score) {
    SetText(quizScoreTxt, "Total Coins: " + std::to_string(score));
}

void MiniGameUiManager::SetNextButton(bool interactable) {
    engine::Button* next = miniGameNextBtn.Get();
    if (!next) return;
    next->interactable = interactable;
    if (auto* label = next->entity()->GetComponentInChildren<engine::Text>(true)) label->text = "NEXT";
}

// Undoes what OnClick marked, so a new question starts with the neutral bar alone. Buttons without
// an AnswerScript are skipped.
void MiniGameUiManager::RefreshOptions() {
    for (const auto& option : options) {
        engine::Button* button = option.Get();
        AnswerScript* marks = button ? button->GetComponent<AnswerScript>() : nullptr;
        if (!marks) continue;
        if (engine::Image* h = marks->highLighter.Get()) {
            h->entity()->SetActive(false);
            // Marking an answer tints the highlighter, so hiding it is not enough: the colour
            // would still be there when it is next shown.
            h->color = engine::Color::White();
        }
        SetActive(marks->greenTick, false);
        SetActive(marks->redTick, false);
        marks->SetBar(AnswerScript::kNeutralBar, true);
        marks->SetBar(AnswerScript::kRightBar, false);
        marks->SetBar(AnswerScript::kWrongBar, false);
    }
}

void MiniGameUiManager::SetRandomRemark() {
    if (remarksTxtLists.empty()) {
        engine::Log::Warning("MiniGameUiManager: there are no remarks to show");
        return;
    }
    SetText(remarksTxt, remarksTxtLists[static_cast<size_t>(
                            ShuffleList::DrawIndex(static_cast<int>(remarksTxtLists.size())))]);
}

// Judges the first click on a question, marks the button and chooses what follows. A right answer
// with questions left waits for NEXT. A right answer to the last question, or any wrong one,
// brings up the result after a delay.
void MiniGameUiManager::OnClick(engine::Button* button) {
    UiButtonClick();
    SetNextButton(true);
    // Later clicks on the same question still play the click sound but are not judged, so coins
    // and counts cannot be collected twice.
    if (answered) return;
    MiniGameManager* manager = miniGameManager.Get();
    if (!button || !manager) return;
    // Set after the checks above, so a click that could not be judged does not use up the
    // question.
    answered = true;

    engine::Entity* label = button->entity()->GetChild(1);
    // Child 1's name holds the option key written by SetQuestion. A button without that child
    // counts as wrong.
    const bool right = label && manager->Answer(label->name);
    AnswerScript* marks = button->GetComponent<AnswerScript>();
    engine::Image* highlighter = marks ? marks->highLighter.Get() : nullptr;
    // Does nothing when the button has no AnswerScript; the scoring and the result panel do not
    // depend on the marks.
    auto mark = [&](int bar, const engine::Ref<engine::Entity>& tick, engine::Color colour,
                    bool showHighlighter) {
        if (!marks) return;
        SetActive(tick, true);
        if (highlighter) {
            if (showHighlighter) highlighter->entity()->SetActive(true);
            highlighter->color = colour;
        }
        marks->SetBar(bar, true);
        marks->SetBar(AnswerScript::kNeutralBar, false);
    };
    engine::Ref<MiniGameUiManager> self = this;
    auto resultLater = [&] {
        // The call is deferred, so the closure checks that the screen still exists when the delay
        // ends.
        Invoke("ShowResultPanel", kResultDelay, [self] {
            if (self) self->ShowResultPanel();
        });
    };

    if (right) {
        ++rightAnswer;
        PlayEffect(&SfxSound::ruleFollowSound);
        mark(AnswerScript::kRightBar, marks ? marks->greenTick : engine::Ref<engine::Entity>(), rightColor,
             true);
        // SelectQuestion removes a question as it is drawn, so an empty list here means the last
        // one has just been answered.
        if (!manager->questions.empty()) return; // the player goes on with NEXT
        SetActive(miniGameNextBtn, false);
        ShowTryAgain(false);
        resultLater();
        SetRandomRemark();
        return;
    }

    ++wrongAnswer;
    const engine::Ref<engine::Entity> redTick = marks ? marks->redTick : engine::Ref<engine::Entity>();
    // SelectQuestion has already counted this question: 1 means the first one, 2 or more a later
    // one.
    if (manager->counter < 2) {
        // A wrong first question: start over, with no video to watch for nothing.
        manager->counter = 0;
        mark(AnswerScript::kWrongBar, redTick, wrongColor, false);
        // Puts the failed question back into the draw, so it can come up again.
        manager->RefillQuestions();
        SetActive(miniGameWatchVideo, false);
        SetActive(miniGameNextBtn, false);
        ShowTryAgain(true);
        resultLater();
        SetText(remarksTxt, "Try Again");
        return;
    }
    // A later wrong answer also ends the quiz, but the coins earned so far stay in quizScore and
    // the video button is offered for them.
    mark(AnswerScript::kWrongBar, redTick, wrongColor, true);
    SetActive(miniGameWatchVideo, true);
    SetActive(miniGameNextBtn, false);
    ShowTryAgain(false);
    resultLater();
    SetRandomRemark();
}

// Try Again and Restart share their place on the result: one of them shows.
void MiniGameUiManager::ShowTryAgain(bool tryAgain) {
    SetActive(tryAgainBtn, tryAgain);
    SetActive(restartBtn, !tryAgain);
}

// The figures are read when the panel opens, not when the answer was clicked, so a reset during
// the delay would show here. Without a manager the score and the question total read 0.
void MiniGameUiManager::ShowResultPanel() {
    MiniGameManager* manager = miniGameManager.Get();
    const int score = manager ? manager->quizScore : 0;
    SetActive(resultPanel, true);
    SetText(rightAnswers, std::to_string(rightAnswer));
    SetText(coinEarned, std::to_string(score));
    SetText(totalQuestions, std::to_string(manager ? manager->TotalQuestions() : 0));
    SetText(watchVideoScoreTxt, std::to_string(score));
}

// The resets come before SelectQuestion, because it displays the score and draws from the list:
// called first, it would show the old coins and could find no question.
void MiniGameUiManager::RestartBtnReference() {
    MiniGameManager* manager = miniGameManager.Get();
    if (!manager) return;
    SetActive(resultPanel, false);
    manager->quizScore = 0;
    rightAnswer = 0;
    wrongAnswer = 0;
    manager->RefillQuestions();
    SetActive(miniGameNextBtn, true);
    manager->SelectQuestion();
}

// Leaves the quiz ready to be opened again: the list refilled, score and counts at zero, the
// answer marks cleared. Coins that were not claimed by then are dropped with the score.
void MiniGameUiManager::CloseMiniGame() {
    // The menu's mark that the quiz is open goes with it, however it was closed: a stale mark would
    // make the menu's next back press close a quiz that is not there instead of asking to quit.
    if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get()) menu->isMiniGame = false;
    SetActive(miniGamePanel, false);
    SetActive(congratulationPanel, false);
    SetActive(resultPanel, false);
    MiniGameManager* manager = miniGameManager.Get();
    if (manager) {
        manager->RefillQuestions();
        manager->quizScore = 0;
    }
    rightAnswer = 0;
    wrongAnswer = 0;
    // A finished quiz hides NEXT, so it is brought back for the next one.
    SetActive(miniGameNextBtn, true);
    RefreshOptions();
}

// The reward type is written before the ad is requested, because the level reward uses the same
// field and its number could still be there.
void MiniGameUiManager::WatchVideoBtnReference() {
    GlobalManager::Instance().rewardType = kQuizRewardType;
    if (adsManager* ads = adsManager::Instance.Get())
        ads->ShowRewardedVideoAd();
    else
        engine::Log::Warning("MiniGameUiManager: no ads front end to show the video");
}

// Pays quizScore into the saved balance. For example, three right answers at 50 coins make a score
// of 150, and that is the amount added.
void MiniGameUiManager::ClaimRewardedVideo() {
    MiniGameManager* manager = miniGameManager.Get();
    const int score = manager ? manager->quizScore : 0;
    PlayEffect(&SfxSound::bonusSound);
    SetActive(congratulationPanel, true);
    SetText(congoDescript, "You earn " + std::to_string(score) + " coins from Quiz.");
    // Uses the live record if there is one; with none, the error is logged and nothing is saved.
    SaveData* save = SaveData::Live();
    if (!save) {
        engine::Log::Error("MiniGameUiManager: no progress record to pay the quiz coins into");
        return;
    }
    save->TotalCash = SaturatingAdd(save->TotalCash, score); // the score stays: another video pays it again
    // Refreshed after the balance changes, so the label picks up the new total.
    if (UpdateCash* cash = UpdateCash::inst.Get()) cash->CheckCashTxt();
    QX_SaveLoad::SaveProgress();
}

void MiniGameUiManager::Inspect(engine::Inspector& in) const {
    in.Field("rightAnswer", rightAnswer);
    in.Field("wrongAnswer", wrongAnswer);
    in.Field("answered", answered);
}
