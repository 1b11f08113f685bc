// MiniGameManager: questions are drawn at random from those not asked yet, so none repeats in a quiz.
#include "quiz/MiniGameManager.h"

#include "quiz/AnswerScript.h"
#include "quiz/MiniGameUiManager.h"
#include "quiz/ShuffleList.h"

#include "audio/SoundManager.h"
#include "frontend/SplashScreenSetting.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/ui/Image.h"

namespace {

// Runs a quiz by drawing questions from a working list copied from the catalogue. SelectQuestion
// prepares the screen, draws one question, puts it on the buttons and removes it from the list.
// Answer then judges the chosen key against the stored question and adds to quizScore.
// RefillQuestions has to run before the first draw and again whenever a quiz ends, since an empty
// list leaves nothing to ask.
[[maybe_unused]] const bool kMiniGameManagerRegistered =
    engine::RegisterProcessStateReset([] { MiniGameManager::ins.Reset(); });

void ButtonClick() {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->soundHolder) sound->PlayButtonSFX(sound->soundHolder->sfxSounds.buttonClick);
}

} // namespace

void MiniGameManager::Awake() {
    ins = this;
}

void MiniGameManager::Start() {
    if (MiniGameUiManager* ui = miniGameUiManager.Get()) ui->ShowQuizScore(quizScore);
    RefillQuestions();
}

void MiniGameManager::RefillQuestions() {
    if (!scriptableObj) {
        engine::Log::Error("MiniGameManager: no level catalogue is set");
        questions.clear();
        return;
    }
    // A copy, so the erasing in SelectQuestion does not shrink the catalogue that TotalQuestions
    // counts.
    questions = scriptableObj->multipleChoiceTests;
}

int MiniGameManager::TotalQuestions() const {
    return scriptableObj ? static_cast<int>(scriptableObj->multipleChoiceTests.size()) : 0;
}

void MiniGameManager::SelectQuestion() {
    // Counted before the question is shown, so the first question is answered with counter at 1.
    // The quiz screen's test for a failed first question relies on this.
    ++counter;
    ButtonClick();
    MiniGameUiManager* ui = miniGameUiManager.Get();
    if (!ui) {
        engine::Log::Error("MiniGameManager: no quiz screen is set");
        return;
    }
    if (engine::Entity* panel = ui->resultPanel.Get()) panel->SetActive(false);
    if (engine::Button* next = ui->miniGameNextBtn.Get()) next->entity()->SetActive(true);
    // NEXT stays disabled until an option is clicked, so a question cannot be skipped.
    ui->SetNextButton(false);
    if (engine::Entity* panel = ui->miniGamePanel.Get()) panel->SetActive(true);
    ui->ShowQuizScore(quizScore);
    if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get()) menu->isMiniGame = true;
    ui->RefreshOptions();

    if (questions.empty()) {
        // Only reachable when the catalogue has no questions: every path that ends a quiz refills.
        engine::Log::Error("MiniGameManager: there is no question to ask");
        return;
    }
    const int index = ShuffleList::DrawIndex(static_cast<int>(questions.size()));
    // Copied out before the erase below, because the answer is judged after the question has left
    // the list.
    selectedQuetion = questions[static_cast<size_t>(index)];
    SetQuestion(selectedQuetion);
    // Of five questions four remain, and the next draw runs over the shorter list, which is why
    // none repeats before a refill.
    questions.erase(questions.begin() + index);
}

void MiniGameManager::SetQuestion(const MultipleChoiceTest& question) {
    MiniGameUiManager* ui = miniGameUiManager.Get();
    if (!ui) return;
    if (engine::Text* t = ui->questionTxt.Get()) t->text = question.questionTxt;
    // Shuffles into a separate list; the question's own answers keep their order.
    const std::vector<SpawnerObjects::Options> shuffled = ShuffleList::ShuffleListItems(question.answers);
    if (shuffled.size() != ui->options.size())
        engine::Log::Error("MiniGameManager: question '" + question.questionTxt + "' has " +
                           std::to_string(shuffled.size()) + " options for " +
                           std::to_string(ui->options.size()) + " answer buttons");
    // Stops at the shorter of the two lists, so a mismatch is logged above but never reads past
    // the end. Child 0 of a button is its picture and child 1 its label.
    for (size_t i = 0; i < ui->options.size() && i < shuffled.size(); ++i) {
        engine::Button* button = ui->options[i].Get();
        if (!button) continue;
        engine::Entity* e = button->entity();
        if (engine::Entity* picture = e->GetChild(0))
            if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = shuffled[i].optionImg;
        if (engine::Entity* label = e->GetChild(1)) {
            // The label entity's name doubles as the answer key: the click handler reads it back
            // and passes it to Answer. Renaming it elsewhere would break the judging.
            label->name = shuffled[i].optionNumber;
            if (auto* text = label->GetComponent<engine::Text>()) text->text = shuffled[i].optionNumber;
        }
    }
    // Unlocks the buttons once the new options are in place.
    ui->SetAnswered(false);
}

// The comparison is exact, so the catalogue's correctAns must match an optionNumber character for
// character. A repeated call with the right key would score again; the quiz screen's answered flag
// prevents that.
bool MiniGameManager::Answer(const std::string& optionKey) {
    if (selectedQuetion.correctAns != optionKey) return false;
    quizScore += kRightAnswerCoins;
    if (MiniGameUiManager* ui = miniGameUiManager.Get()) ui->ShowQuizScore(quizScore);
    return true;
}

void MiniGameManager::Inspect(engine::Inspector& in) const {
    in.Field("quizScore", quizScore);
    in.Field("counter", counter);
    in.Field("questionsLeft", static_cast<int>(questions.size()));
    in.Field("selectedQuetion", selectedQuetion.questionTxt);
}
