// The driving-theory quiz built in code inside "MainMenu", with the coin read-out, on the ads and
// sound front ends of the services fixture (rewarded videos can be watched to their end).
//
// Widgets are entities named like the MiniGameUiManager fields that hold them; answer buttons are
// "option0".."optionN" under "Canvas/miniGamePanel", each with child 0 "picture", child 1 the label
// (renamed to the option key while a question is shown) and its AnswerScript marks.
#pragma once

#include "game/services/ServicesFixture.h"

#include "quiz/AnswerScript.h"
#include "quiz/MiniGameManager.h"
#include "quiz/MiniGameUiManager.h"

#include "core/SpawnerObjects.h"
#include "engine/ui/Canvas.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "support/FixtureLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace quiztest {

// `questions` questions of `options` options each ("A", "B", ...); the right one rotates.
inline std::shared_ptr<SpawnerObjects> QuizCatalogue(int questions, int options = 3) {
    auto catalogue = std::make_shared<SpawnerObjects>();
    for (int q = 0; q < questions; ++q) {
        SpawnerObjects::MultipleChoiceTest test;
        test.questionNo = q + 1;
        test.questionTxt = "Question " + std::to_string(q + 1);
        for (int o = 0; o < options; ++o)
            test.answers.push_back(
                {std::string(1, static_cast<char>('A' + o)),
                 "Quiz/Q" + std::to_string(q) + "_" + std::string(1, static_cast<char>('A' + o))});
        test.correctAns = test.answers[static_cast<size_t>(q % options)].optionNumber;
        catalogue->multipleChoiceTests.push_back(test);
    }
    return catalogue;
}

struct Quiz {
    MiniGameManager* manager = nullptr;
    MiniGameUiManager* ui = nullptr;
};

// Builds the quiz screen into the current scene.
inline Quiz BuildQuiz(engine::World& w, std::shared_ptr<SpawnerObjects> catalogue, int options = 3) {
    using engine::Entity;
    auto child = [&](const std::string& name, Entity* parent, bool active = true) {
        Entity* e = w.CreateEntity(name, parent);
        e->SetActive(active);
        return e;
    };
    // Texts show, but a finger goes through them; each button has a box of its own.
    auto text = [&](const std::string& name, Entity* parent) {
        return testsupport::PassThrough(child(name, parent)->AddComponent<engine::Text>());
    };
    auto button = [&](const std::string& name, Entity* parent, bool active = true) {
        Entity* e = child(name, parent, active);
        testsupport::PlaceControl(e);
        auto* b = e->AddComponent<engine::Button>();
        text("label", e);
        return b;
    };

    Quiz quiz;
    Entity* holder = w.CreateEntity("MiniGame");
    quiz.manager = holder->AddComponent<MiniGameManager>();
    quiz.ui = holder->AddComponent<MiniGameUiManager>();
    MiniGameManager& m = *quiz.manager;
    MiniGameUiManager& ui = *quiz.ui;
    m.scriptableObj = std::move(catalogue);
    m.miniGameUiManager = quiz.ui;
    ui.miniGameManager = quiz.manager;
    ui.remarksTxtLists = {"Well Done", "Great", "Superb"};

    Entity* canvas = w.CreateEntity("Canvas");
    testsupport::MakeCanvas(canvas);
    ui.miniGameBtn = button("miniGameBtn", canvas);
    Entity* panel = child("miniGamePanel", canvas, false);
    ui.miniGamePanel = panel;
    ui.questionTxt = text("questionTxt", panel);
    ui.quizScoreTxt = text("quizScoreTxt", panel);
    ui.miniGameNextBtn = button("miniGameNextBtn", panel);
    ui.miniGameCloseBtn = button("miniGameCloseBtn", panel);
    for (int i = 0; i < options; ++i) {
        engine::Button* b = button("option" + std::to_string(i), panel);
        Entity* e = b->entity();
        // The label the builder added goes second: child 0 is the option's picture.
        child("picture", e)->AddComponent<engine::Image>();
        e->GetChild(1)->SetSiblingIndex(0);
        auto* marks = e->AddComponent<AnswerScript>();
        Entity* h = child("highLighter", e, false);
        marks->highLighter = h->AddComponent<engine::Image>();
        for (int bar = 0; bar < 3; ++bar)
            marks->bars.emplace_back(child("bar" + std::to_string(bar), e, bar == 0));
        marks->greenTick = child("greenTick", e, false);
        marks->redTick = child("redTick", e, false);
        ui.options.emplace_back(b);
    }
    Entity* result = child("resultPanel", panel, false);
    ui.resultPanel = result;
    ui.rightAnswers = text("rightAnswers", result);
    ui.coinEarned = text("coinEarned", result);
    ui.totalQuestions = text("totalQuestions", result);
    ui.remarksTxt = text("remarksTxt", result);
    ui.watchVideoScoreTxt = text("watchVideoScoreTxt", result);
    ui.miniGameWatchVideo = button("miniGameWatchVideo", result);
    ui.restartBtn = button("restartBtn", result);
    ui.tryAgainBtn = button("tryAgainBtn", result, false);
    ui.homeBtn = button("homeBtn", result);
    Entity* congrats = child("congratulationPanel", canvas, false);
    ui.congratulationPanel = congrats;
    ui.congoDescript = text("congoDescript", congrats);
    return quiz;
}

class QuizFixture : public servicestest::ServicesFixture {
protected:
    // The screens are built as the code expects them: nothing on them is reported missing.
    void TearDown() override {
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error logged: " << line;
        ServicesFixture::TearDown();
    }

    // Enters "MainMenu" and builds the quiz, a coin read-out and a bare menu controller into it.
    void OpenMenu(int questions = 3) {
        Enter("MainMenu");
        Build([&](engine::World& w) {
            quiz = BuildQuiz(w, QuizCatalogue(questions));
            engine::Entity* cash = w.CreateEntity("cashTxt");
            cash->AddComponent<engine::Text>();
            cash->AddComponent<UpdateCash>();
            menu = w.CreateEntity("SplashScreenSetting")->AddComponent<SplashScreenSetting>();
        });
        Frames(1);
    }

    MiniGameManager& manager() { return *quiz.manager; }
    MiniGameUiManager& ui() { return *quiz.ui; }
    static std::string Option(int i) { return "Canvas/miniGamePanel/option" + std::to_string(i); }

    // The answer button whose option is (or is not) the right one of the question on screen.
    int OptionIndex(bool right) {
        const std::string& correct = manager().SelectedQuestion().correctAns;
        for (size_t i = 0; i < ui().options.size(); ++i)
            if ((ui().options[i]->entity()->GetChild(1)->name == correct) == right)
                return static_cast<int>(i);
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " option on screen";
        return 0;
    }
    void Answer(bool right) { Click(Option(OptionIndex(right))); }

    // Shown: the widget's own switch (a panel around it may still be closed).
    static bool On(const engine::Ref<engine::Entity>& e) { return e && e->activeSelf(); }
    template <class T>
    static bool On(const engine::Ref<T>& w) {
        return w && w->entity()->activeSelf();
    }

    quiztest::Quiz quiz;
    SplashScreenSetting* menu = nullptr;
};

} // namespace quiztest
