// MiniGameManager: the driving-theory quiz's rules and score: which questions are left, the one on
// screen, and judging an answer.
#pragma once

#include "core/SpawnerObjects.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

class MiniGameUiManager;

class MiniGameManager : public engine::Component {
public:
    using MultipleChoiceTest = SpawnerObjects::MultipleChoiceTest;

    // The quiz of the current scene; set on creation, gone with the scene.
    static inline engine::Ref<MiniGameManager> ins;

    // Authoring values.
    std::shared_ptr<SpawnerObjects> scriptableObj;
    engine::Ref<MiniGameUiManager> miniGameUiManager;

    int quizScore = 0; // quiz coins earned in this quiz
    // Questions shown since the screen was made or since the last first-question failure; it is
    // what tells a failed first question from a later one.
    int counter = 0;
    std::vector<MultipleChoiceTest> questions; // not asked yet in this quiz

    static constexpr int kRightAnswerCoins = 50;

    void Awake() override;
    void Start() override;
    void Inspect(engine::Inspector& in) const override;

    // Opens the quiz, or moves on to the next question (open, next and try-again buttons).
    void SelectQuestion();
    // Puts a question on the answer buttons, its options in random order.
    void SetQuestion(const MultipleChoiceTest& question);
    // True when `optionKey` is the right answer of the question on screen; a right one scores.
    bool Answer(const std::string& optionKey);
    // Every catalogue question, in catalogue order, is to be asked again.
    void RefillQuestions();
    // The number of questions in the catalogue.
    int TotalQuestions() const;
    const MultipleChoiceTest& SelectedQuestion() const { return selectedQuetion; }

private:
    MultipleChoiceTest selectedQuetion;
};
