// The driving-theory quiz: answering, the result panel, the first-question rule and its `counter`
// quirk, and the quiz coins paid through a rewarded video only while the main menu is open.
#include "QuizFixture.h"

#include "quiz/ShuffleList.h"

#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "engine/FileIO.h"
#include "engine/Random.h"

#include "ads/AdNetwork.h"

#include <algorithm>
#include <set>

using quiztest::QuizFixture;

namespace {

// Drives the quiz through clicks on its widgets and then reads the manager's counts, the widgets'
// own switches and the texts they show. SetUp builds a fresh menu of three questions with three
// options, so a test starts at its first click on miniGameBtn. A quiz runs from that click through
// answers and Next to the result panel, which opens about a second after the deciding answer, so
// tests tick past that delay before reading it. QuizReward carries on from there into a watched
// video and the saved cash. The shuffle test at the end needs no scene.
class QuizTest : public QuizFixture {
protected:
    void SetUp() override {
        QuizFixture::SetUp();
        OpenMenu();
    }
    const std::string& Remark() { return ui().remarksTxt->text; }
    // Which phrase comes up is not fixed, so a match with any entry of the list counts; "Try
    // Again" is not in it.
    bool RemarkIsPraise() {
        const auto& list = ui().remarksTxtLists;
        return std::find(list.begin(), list.end(), Remark()) != list.end();
    }
    // Takes the same index that OptionIndex returns, a position in ui().options and not an answer
    // key.
    AnswerScript& Marks(int option) {
        return *ui().options[static_cast<size_t>(option)]->GetComponent<AnswerScript>();
    }
};

TEST_F(QuizTest, OpeningShowsAQuestionWithItsOptionsAndALockedNext) {
    Click("Canvas/miniGameBtn");
    EXPECT_TRUE(On(ui().miniGamePanel));
    EXPECT_TRUE(menu->isMiniGame) << "the menu knows the quiz is open";
    const auto& q = manager().SelectedQuestion();
    EXPECT_EQ(ui().questionTxt->text, q.questionTxt);
    EXPECT_EQ(ui().quizScoreTxt->text, "Total Coins: 0");
    // The options may stand in any order, so keys are collected and compared as multisets; a key
    // shown twice would still fail.
    std::multiset<std::string> shown, expected;
    for (size_t i = 0; i < ui().options.size(); ++i) {
        engine::Entity* b = ui().options[i]->entity();
        const std::string key = b->GetChild(1)->name;
        EXPECT_EQ(b->GetChild(1)->GetComponent<engine::Text>()->text, key);
        // Picture names count questions from 0 while questionNo starts at 1: option B of question
        // 2 must show "Quiz/Q1_B".
        EXPECT_EQ(b->GetChild(0)->GetComponent<engine::Image>()->sprite,
                  "Quiz/Q" + std::to_string(q.questionNo - 1) + "_" + key)
            << "the picture goes with its label";
        shown.insert(key);
        expected.insert(q.answers[i].optionNumber);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(manager().questions.size(), 2u) << "the question on screen is not asked again";
    EXPECT_TRUE(On(ui().miniGameNextBtn));
    EXPECT_FALSE(ui().miniGameNextBtn->interactable);
    EXPECT_EQ(ui().miniGameNextBtn->entity()->GetComponentInChildren<engine::Text>()->text, "NEXT");
}

TEST_F(QuizTest, ASecondAnswerOnlyReenablesNext) {
    Click("Canvas/miniGameBtn");
    const int right = OptionIndex(true);
    Answer(true);
    EXPECT_EQ(manager().quizScore, 50);
    EXPECT_EQ(ui().quizScoreTxt->text, "Total Coins: 50");
    EXPECT_TRUE(On(Marks(right).greenTick));
    EXPECT_TRUE(On(Marks(right).bars[1]));
    EXPECT_FALSE(On(Marks(right).bars[0]));
    EXPECT_EQ(Marks(right).highLighter->color, ui().rightColor);
    EXPECT_TRUE(ui().miniGameNextBtn->interactable);

    // The first answer has already unlocked Next. Locking it by hand makes the second click's
    // effect visible.
    ui().miniGameNextBtn->interactable = false;
    const int wrong = OptionIndex(false);
    Click(Option(wrong));
    EXPECT_TRUE(ui().miniGameNextBtn->interactable);
    EXPECT_EQ(manager().quizScore, 50);
    EXPECT_EQ(ui().rightAnswer, 1);
    EXPECT_EQ(ui().wrongAnswer, 0);
    EXPECT_FALSE(On(Marks(wrong).redTick));
    // Longer than the result panel's delay, so a panel wrongly scheduled by either click would be
    // open by now.
    Tick(1.5);
    EXPECT_FALSE(On(ui().resultPanel)) << "questions remain: no result";
}

TEST_F(QuizTest, AWrongFirstAnswerOffersTryAgainAndAFreshList) {
    Click("Canvas/miniGameBtn");
    // Taken before the click, because Try Again later puts up another question and OptionIndex
    // could then name a different button.
    const int wrong = OptionIndex(false);
    Answer(false);
    EXPECT_EQ(manager().counter, 0);
    // Two were left after the draw; the refill brings back the question just missed as well.
    EXPECT_EQ(manager().questions.size(), 3u) << "all questions again";
    EXPECT_TRUE(On(Marks(wrong).redTick));
    EXPECT_FALSE(On(Marks(wrong).highLighter)) << "tinted but hidden";
    EXPECT_EQ(Marks(wrong).highLighter->color, ui().wrongColor);
    // On reads the widget's own switch, so the buttons can be checked here although the result
    // panel around them is still closed.
    EXPECT_FALSE(On(ui().miniGameWatchVideo)) << "no video for nothing";
    EXPECT_FALSE(On(ui().miniGameNextBtn));
    EXPECT_TRUE(On(ui().tryAgainBtn));
    EXPECT_FALSE(On(ui().restartBtn)) << "Try Again takes Restart's place, not a place over it";
    EXPECT_EQ(Remark(), "Try Again");
    // 0.9 s and then 0.2 s more bracket the delay: still closed at 0.9, open by 1.1.
    Tick(0.9);
    EXPECT_FALSE(On(ui().resultPanel));
    Tick(0.2);
    EXPECT_TRUE(On(ui().resultPanel));
    EXPECT_EQ(ui().rightAnswers->text, "0");
    EXPECT_EQ(ui().coinEarned->text, "0");
    EXPECT_EQ(ui().totalQuestions->text, "3");

    Click("Canvas/miniGamePanel/resultPanel/tryAgainBtn");
    EXPECT_FALSE(On(ui().resultPanel));
    // The retry draws from the refilled list: the counter goes from 0 to 1 and three questions
    // become two.
    EXPECT_EQ(manager().counter, 1);
    EXPECT_EQ(manager().questions.size(), 2u);
    EXPECT_FALSE(On(Marks(wrong).redTick)) << "the marks are cleared";
    EXPECT_TRUE(On(Marks(wrong).bars[0]));
}

// The counter reads 1 after the first quiz is closed and 3 after the restart in the second, so no
// later question counts as the first one. A wrong answer then ends in praise and the video button,
// even with a score of 0.
TEST_F(QuizTest, CounterSurvivesCloseAndRestartSoALaterFirstWrongAnswerOffersTheVideo) {
    // First quiz: one right answer, then closed.
    Click("Canvas/miniGameBtn");
    Answer(true);
    Click("Canvas/miniGamePanel/miniGameCloseBtn");
    EXPECT_FALSE(On(ui().miniGamePanel));
    EXPECT_EQ(manager().quizScore, 0);
    EXPECT_EQ(manager().questions.size(), 3u);
    EXPECT_EQ(manager().counter, 1) << "not reset by closing";

    // Second quiz: its first question is wrong, but the counter says otherwise.
    Click("Canvas/miniGameBtn");
    Answer(false);
    EXPECT_TRUE(On(ui().miniGameWatchVideo));
    EXPECT_FALSE(On(ui().tryAgainBtn));
    EXPECT_TRUE(On(ui().restartBtn));
    EXPECT_TRUE(RemarkIsPraise());
    Tick(1.1);
    EXPECT_EQ(ui().watchVideoScoreTxt->text, "0") << "a video offered for no coins";

    // Restart does not reset it either.
    Click("Canvas/miniGamePanel/resultPanel/restartBtn");
    EXPECT_FALSE(On(ui().resultPanel));
    EXPECT_EQ(manager().counter, 3);
    Answer(false);
    EXPECT_TRUE(On(ui().miniGameWatchVideo));
    // The quiz before the restart also had one wrong answer; a count carried over would read 2
    // here.
    EXPECT_EQ(ui().wrongAnswer, 1) << "restart cleared the count";
}

TEST_F(QuizTest, AllRightEndsWithTheResultAndLeavesTheVideoButtonAsItWas) {
    // Both starting states are needed: with one alone, a quiz that always showed or always hid the
    // button could pass.
    for (bool videoShown : {true, false}) {
        SCOPED_TRACE(videoShown ? "video button shown" : "video button hidden");
        ui().miniGameWatchVideo->entity()->SetActive(videoShown);
        Click("Canvas/miniGameBtn");
        std::set<std::string> asked;
        for (int q = 0; q < 3; ++q) {
            asked.insert(manager().SelectedQuestion().questionTxt);
            Answer(true);
            // Next is clicked after the first two answers; the third leaves no question and hides
            // the button.
            if (q < 2) Click("Canvas/miniGamePanel/miniGameNextBtn");
        }
        EXPECT_EQ(asked.size(), 3u) << "no question repeats";
        EXPECT_FALSE(On(ui().miniGameNextBtn));
        EXPECT_TRUE(RemarkIsPraise());
        Tick(1.1);
        EXPECT_TRUE(On(ui().resultPanel));
        EXPECT_EQ(ui().rightAnswers->text, "3");
        // Three right answers at 50 coins. The second pass expects 150 again, so it also shows
        // that Home cleared the score.
        EXPECT_EQ(ui().coinEarned->text, "150");
        EXPECT_EQ(ui().watchVideoScoreTxt->text, "150");
        EXPECT_EQ(ui().totalQuestions->text, "3");
        EXPECT_EQ(On(ui().miniGameWatchVideo), videoShown);
        Click("Canvas/miniGamePanel/resultPanel/homeBtn");
    }
}

TEST_F(QuizTest, TheMenuExitAndBackButtonClosesTheQuiz) {
    Click("Canvas/miniGameBtn");
    Answer(true);
    // Called directly, as the fixture's menu controller has no button of its own.
    menu->ExitAndBackBtnRefernce();
    EXPECT_FALSE(menu->isMiniGame);
    EXPECT_FALSE(On(ui().miniGamePanel));
    EXPECT_EQ(manager().quizScore, 0);
    // The right answer's position varies, so the whole row is checked for cleared marks.
    for (size_t i = 0; i < ui().options.size(); ++i) {
        EXPECT_FALSE(On(Marks(static_cast<int>(i)).greenTick));
        EXPECT_TRUE(On(Marks(static_cast<int>(i)).bars[0]));
    }
}

class QuizReward : public QuizTest {
protected:
    // Scores 50 and ends on the result panel with the video offered (second question wrong).
    void ScoreFifty() {
        Click("Canvas/miniGameBtn");
        Answer(true);
        Click("Canvas/miniGamePanel/miniGameNextBtn");
        // A wrong answer after the first question ends the quiz but keeps the 50 coins. Wrong at
        // once would offer Try Again, and all right would not switch the video button on.
        Answer(false);
        Tick(1.1);
        ASSERT_TRUE(On(ui().miniGameWatchVideo));
        ASSERT_EQ(ui().watchVideoScoreTxt->text, "50");
    }
    // Reads the file back into a record of its own, so the check does not rest on
    // SaveData::Instance in memory. A missing or unreadable file fails the test here without
    // stopping it.
    SaveData SavedRecord() {
        SaveData saved;
        auto text = engine::ReadFile(QX_SaveLoad::GetSavePath());
        EXPECT_TRUE(text && QX_SaveLoad::FromJson(*text, saved));
        return saved;
    }
};

TEST_F(QuizReward, EachWatchedVideoPaysTheScoreAgain) {
    ScoreFifty();
    const int cash = SaveData::Instance->TotalCash;
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        // Repeated for the second claim, since a video has to be loaded again before the button
        // can show one.
        UntilVideoLoaded();
        Click("Canvas/miniGamePanel/resultPanel/miniGameWatchVideo");
        EXPECT_EQ(GlobalManager::Instance().rewardType, 7);
        // Delivery is manual: Watch ends the video, Pump hands over its notices, and the frame
        // after that lets the game act on them.
        ASSERT_TRUE(ads::AdNetwork::Watch());
        Pump();
        Frames(1);
        // The score stays at 50, so the claims add up to 50 and then 100 over the starting cash.
        EXPECT_EQ(SaveData::Instance->TotalCash, cash + 50 * claim);
        EXPECT_EQ(SavedRecord().TotalCash, cash + 50 * claim) << "saved at once";
        EXPECT_EQ(Get("cashTxt")->GetComponent<engine::Text>()->text, UpdateCash::Format(cash + 50 * claim));
        EXPECT_TRUE(On(ui().congratulationPanel));
        EXPECT_EQ(ui().congoDescript->text, "You earn 50 coins from Quiz.");
        EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.bonusSound);
        EXPECT_EQ(manager().quizScore, 50) << "the claim keeps the score";
    }
}

TEST_F(QuizReward, AVideoFinishedAfterLeavingTheMenuPaysNothing) {
    ScoreFifty();
    const int cash = SaveData::Instance->TotalCash;
    UntilVideoLoaded();
    Click("Canvas/miniGamePanel/resultPanel/miniGameWatchVideo");
    // The scene must change between the click and Watch, so that the reward arrives with the quiz
    // already gone.
    Enter("LevelMenu"); // the quiz goes with the menu
    ASSERT_TRUE(ads::AdNetwork::Watch());
    Pump();
    Frames(2);
    EXPECT_EQ(SaveData::Instance->TotalCash, cash);
}

TEST(ShuffleListTest, ReturnsARepeatablePermutationAndLeavesTheInputAlone) {
    const std::vector<int> input = {1, 2, 3};
    std::set<std::vector<int>> orders;
    // A fixed seed makes the 60 shuffles the same on each run, so finding all 3! = 6 orders is not
    // left to chance.
    engine::Random::InitState(7);
    std::vector<std::vector<int>> firstRun;
    for (int i = 0; i < 60; ++i) {
        std::vector<int> out = ShuffleList::ShuffleListItems(input);
        EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), input.begin(), input.end()));
        orders.insert(out);
        firstRun.push_back(out);
    }
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(orders.size(), 6u) << "every order can come up";
    // Seeding again replays the sequence from its start; the calls below must follow one another
    // as in the first run, with no other draw between them.
    engine::Random::InitState(7);
    for (const auto& expected : firstRun)
        EXPECT_EQ(ShuffleList::ShuffleListItems(input), expected) << "the same seed, the same quiz";
    EXPECT_TRUE(ShuffleList::ShuffleListItems(std::vector<int>{}).empty());
    // The generator is shared, so the default seed is put back for tests that run later.
    engine::Random::InitState(engine::Random::kDefaultSeed);
}

} // namespace
