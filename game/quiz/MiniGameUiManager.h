// MiniGameUiManager: the quiz screen: its buttons, panels and texts, marking answers, the result
// panel, and paying the quiz coins after a rewarded video.
#pragma once

#include "frontend/MiniGameHook.h"
#include "services/QuizRewardHook.h"

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class MiniGameManager;

class MiniGameUiManager : public engine::Component, public QuizRewardHook, public MiniGameHook {
public:
    // --- authoring values ---
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Color rightColor = engine::Color::Green();
    engine::Color wrongColor = engine::Color::Red();
    engine::Ref<engine::Button> miniGameBtn;
    engine::Ref<engine::Button> miniGameNextBtn;
    engine::Ref<engine::Button> miniGameWatchVideo;
    engine::Ref<engine::Button> miniGameCloseBtn;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> restartBtn;
    engine::Ref<engine::Button> tryAgainBtn;
    engine::Ref<engine::Button> continueBtn; // not wired by code
    engine::Ref<engine::Text> serialNoTxt;   // not used by code
    engine::Ref<engine::Text> questionTxt;
    engine::Ref<engine::Text> quizScoreTxt;
    engine::Ref<engine::Text> watchVideoScoreTxt;
    engine::Ref<engine::Text> congoDescript;
    engine::Ref<engine::Text> rightAnswers;
    engine::Ref<engine::Text> coinEarned;
    engine::Ref<engine::Text> totalQuestions;
    engine::Ref<engine::Text> remarksTxt;
    engine::Ref<engine::Entity> miniGamePanel;
    engine::Ref<engine::Entity> congratulationPanel;
    engine::Ref<engine::Entity> resultPanel;
    std::vector<std::string> remarksTxtLists; // praise for the result panel
    // The answer buttons: child 0 an image for the option's picture, child 1 a text for its label
    // (that entity is renamed to the option's key). Each carries an AnswerScript.
    std::vector<engine::Ref<engine::Button>> options;

    int rightAnswer = 0;
    int wrongAnswer = 0;

    void Awake() override;
    void Start() override;
    void Inspect(engine::Inspector& in) const override;

    // --- handlers ---
    void OnClick(engine::Button* button);
    void ShowResultPanel();
    void ShowTryAgain(bool tryAgain);
    void RestartBtnReference();
    // Also the main menu's exit-and-back button, while the quiz is open.
    void CloseMiniGame() override;
    void WatchVideoBtnReference();
    // The quiz's rewarded-video reward: the quiz coins become real coins.
    void ClaimRewardedVideo() override;

    // Back to the unanswered look on every answer button.
    void RefreshOptions();
    // "Total Coins: " and the score.
    void ShowQuizScore(int score);
    void SetAnswered(bool value) { answered = value; }
    bool isAnswered() const { return answered; }
    // Makes the next button interactable or not, labelled "NEXT".
    void SetNextButton(bool interactable);

private:
    void SetRandomRemark();

    bool answered = false;
};
