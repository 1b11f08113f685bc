// Whole sessions played as a new player would, through the real executable and the scripts in
// tests/app/e2e/, asserting on what the runner prints and on the save file it leaves.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

const std::filesystem::path kScripts = std::filesystem::path(__FILE__).parent_path() / "e2e";

class Session {
public:
    explicit Session(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    ~Session() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one script with this data folder; the printed JSON lines are kept for the checks.
    void Play(const std::string& script, int seed = 1, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         dataDir_,
                                         "--seed",
                                         std::to_string(seed),
                                         "--script",
                                         (kScripts / script).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        Result r = RunGame(args);
        out = r.out;
        code = r.code;
        lines.clear();
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("error:", 0) == 0) ADD_FAILURE() << script << ": " << line;
            if (line.empty() || line.front() != '{' || line.back() != '}') continue;
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) lines.push_back(std::move(j));
        }
    }

    // The `show` lines of an entity, in order; the test fails when the script never showed it.
    std::vector<nlohmann::json> Shows(const std::string& path) const {
        std::vector<nlohmann::json> found;
        for (const auto& j : lines)
            if (j.value("path", "") == path) found.push_back(j);
        if (found.empty()) ADD_FAILURE() << "the script never showed " << path;
        return found;
    }
    std::string Text(const std::string& path, size_t nth = 0) const {
        auto s = Shows(path);
        return nth < s.size() ? s[nth].value("text", "") : "";
    }
    bool Active(const std::string& path, size_t nth = 0) const {
        auto s = Shows(path);
        return nth < s.size() && s[nth].value("activeInHierarchy", false);
    }
    nlohmann::json Save() const {
        std::ifstream in(std::filesystem::path(dataDir_) / "SavedGame.json");
        std::stringstream text;
        text << in.rdbuf();
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "the save file does not parse";
        return j;
    }

    // The save file's text, and writing it over, as someone editing it by hand would.
    std::string SaveText() const {
        std::ifstream in(std::filesystem::path(dataDir_) / "SavedGame.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteSave(const std::string& text) const {
        std::ofstream(std::filesystem::path(dataDir_) / "SavedGame.json", std::ios::binary | std::ios::trunc)
            << text;
    }
    // The fields of one component in the nth `show` line of an entity (null when not shown).
    nlohmann::json Component(const std::string& path, const std::string& component, size_t nth = 0) const {
        auto s = Shows(path);
        return nth < s.size() ? s[nth]["components"][component] : nlohmann::json();
    }

    std::string out;
    int code = -1;
    std::vector<nlohmann::json> lines;

private:
    std::string dataDir_;
};

std::string E2eTempDir() {
    char tmpl[] = "/tmp/driveschool-e2e-XXXXXX";
    return mkdtemp(tmpl);
}

// The first number in a text, thousands separators and all ("2,500" is 2500); -1 when none.
int Number(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("-?[0-9][0-9,]*"))) return -1;
    std::string digits = m.str();
    std::erase(digits, ',');
    return std::stoi(digits);
}

bool Holds(const nlohmann::json& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// Both parking modes open, as the remote switches can have them.
std::vector<std::string> ModesOpen() {
    return {"--remote-config", (kScripts / "modes_open.json").string()};
}

// The free spin pays what its prize panel says, and the quiz judges the first answer either way;
// a later start skips the consent panel and shows the coins the first one saved.
TEST(EndToEnd, SpinWheelAndQuizFromTheMainMenuThenARestartResumes) {
    // Seeds chosen so that both kinds of prize and both quiz outcomes are played.
    for (int seed : {1, 2, 3, 7}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session s(E2eTempDir());
        s.Play("spin_and_quiz.script", seed);
        ASSERT_EQ(s.code, 0) << s.out;
        EXPECT_THAT(s.out, HasSubstr("New Game Creation Successful"));
        const int before = Number(s.Text("Canvas/cash", 0));
        EXPECT_EQ(before, 500) << "a first start seeds 500 coins";
        EXPECT_EQ(s.Text("Canvas/spinWheelPanel/availableSpin"), "Available: 1");

        const std::string prize = s.Text("Canvas/spinWheelPanel/congratulationsPanel/descriptiveTxt");
        const int after = Number(s.Text("Canvas/cash", 1));
        nlohmann::json save = s.Save();
        if (prize.find("coins") != std::string::npos) {
            EXPECT_EQ(after, before + Number(prize)) << prize;
            EXPECT_EQ(save["spinAvailable"], 0);
        } else {
            EXPECT_THAT(prize, HasSubstr("more chance to Spin"));
            EXPECT_EQ(after, before);
            EXPECT_EQ(save["spinAvailable"], 1) << "the prize was the spin itself";
        }
        EXPECT_EQ(save["TotalCash"], after) << "the wheel's coins are saved at once";

        EXPECT_FALSE(s.Text("Canvas/miniGamePanel/questionTxt").empty());
        const int quizCoins = Number(s.Text("Canvas/miniGamePanel/quizScoreTxt"));
        const bool right = quizCoins > 0;
        EXPECT_EQ(s.Active("Canvas/miniGamePanel/miniGameNextBtn"), right) << "next goes with a right answer";
        EXPECT_EQ(s.Active("Canvas/miniGamePanel/resultPanel/tryAgainBtn"), !right)
            << "a wrong first answer offers to try again";
        EXPECT_FALSE(s.Active("Canvas/miniGamePanel")) << "closed";

        s.Play("restart_menu.script", seed);
        ASSERT_EQ(s.code, 0) << s.out;
        EXPECT_THAT(s.out, HasSubstr("Game Load Successful"));
        EXPECT_FALSE(s.Active("Canvas/privacyPanel")) << "consent is asked once";
        EXPECT_TRUE(s.Active("Canvas/loadingPanel"));
        EXPECT_EQ(Number(s.Text("Canvas/cash")), s.Save()["TotalCash"].get<int>());
        EXPECT_EQ(Number(s.Text("Canvas/cash")), after);
    }
}

// The daily reward from the menu of a first start: the row of days with today's lit, the claim that
// pays today's prize into the save, and the way back to the menu.
// The seconds a countdown text shows after its prefix ("Next in 23:59:59"), or -1.
int CountdownSeconds(const std::string& text, const std::string& prefix) {
    int h = 0, m = 0, sec = 0;
    if (text.rfind(prefix, 0) != 0 ||
        std::sscanf(text.c_str() + prefix.size(), "%d:%d:%d", &h, &m, &sec) != 3)
        return -1;
    return h * 3600 + m * 60 + sec;
}

TEST(EndToEnd, TheDailyRewardIsOpenedClaimedIntoTheSaveAndClosed) {
    Session s(E2eTempDir());
    s.Play("daily_reward.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Text("Canvas/otherBtns/dailyRewardTime", 0), "Claim now!");
    EXPECT_TRUE(s.Active("Canvas/dailyRewardPanel", 0)) << "opened";
    auto tile = [&](const std::string& day, size_t nth) {
        auto shows = s.Shows("Canvas/dailyRewardPanel/days/" + day);
        return nth < shows.size() ? shows[nth]["components"]["DailyRewardTile"] : nlohmann::json();
    };
    EXPECT_EQ(tile("day1", 0)["today"], true);
    EXPECT_EQ(tile("day1", 0)["claimed"], false);
    EXPECT_EQ(tile("day2", 0)["today"], false);
    const int prize = Number(s.Text("Canvas/dailyRewardPanel/days/day1/prizeText"));
    EXPECT_GT(prize, 0);
    EXPECT_EQ(s.Text("Canvas/dailyRewardPanel/countdownTxt", 0), "Claim now!");

    const int before = Number(s.Text("Canvas/cash", 0));
    EXPECT_EQ(tile("day1", 1)["claimed"], true) << "claimed";
    // The rewards run on the wall clock, so a loaded machine may let a second or two pass.
    constexpr int kDay = 24 * 3600;
    const int waitAfterClaim =
        CountdownSeconds(s.Text("Canvas/dailyRewardPanel/countdownTxt", 1), "Next reward in ");
    EXPECT_LE(waitAfterClaim, kDay);
    EXPECT_GE(waitAfterClaim, kDay - 10) << s.Text("Canvas/dailyRewardPanel/countdownTxt", 1);
    EXPECT_EQ(s.Shows("Canvas/dailyRewardPanel/claimBtn")[0].value("interactable", true), false)
        << "one claim a day";
    EXPECT_EQ(Number(s.Text("Canvas/cash", 1)), before + prize);
    EXPECT_EQ(s.Save()["TotalCash"], before + prize) << "the prize reaches the save";

    EXPECT_FALSE(s.Active("Canvas/dailyRewardPanel", 1)) << "closed";
    const int waitOnTheMenu = CountdownSeconds(s.Text("Canvas/otherBtns/dailyRewardTime", 1), "Next in ");
    EXPECT_LE(waitOnTheMenu, kDay);
    EXPECT_GE(waitOnTheMenu, kDay - 10) << s.Text("Canvas/otherBtns/dailyRewardTime", 1);
}

// The first lesson from a first start: the menus, the garage, the objectives and cutscene, the guided
// start, the drive (by the autopilot, through the car's own pedals) and the paid results; back on level
// selection the second lesson's button has opened.
TEST(EndToEnd, FirstStartToTheFirstLessonDrivenToItsPaidResultsAndTheNextLessonOpen) {
    Session s(E2eTempDir());
    s.Play("career_lesson.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_TRUE(s.Active("Canvas/privacyPanel"));
    const auto bar = s.Shows("Canvas/loadingPanel/loadingBar");
    ASSERT_FALSE(bar.empty());
    EXPECT_GT(bar[0].value("fillAmount", 0.0), 0.2) << "the bar fills while the hints show";
    EXPECT_LT(bar[0].value("fillAmount", 1.0), 1.0);
    EXPECT_EQ(Number(s.Text("Canvas/cash")), 500);
    const auto first = s.Shows("Canvas/careerModeLevels/careerScroll/content/0");
    const auto second = s.Shows("Canvas/careerModeLevels/careerScroll/content/1");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(first.at(0).value("interactable", false));
    EXPECT_FALSE(second[0].value("interactable", true)) << "only the first lesson is open at first";
    EXPECT_TRUE(s.Active("Canvas/objtivePanel")) << "the objectives come before the lesson";

    EXPECT_EQ(Number(s.Text("HUD/completionCanvas/totalFine")), 0) << "a careful drive is not fined";
    const int total = Number(s.Text("HUD/completionCanvas/totalCash"));
    EXPECT_GT(total, 500) << "the lesson paid coins";
    nlohmann::json save = s.Save();
    EXPECT_EQ(save["TotalCash"], total) << "the results are saved";
    EXPECT_TRUE(Holds(save["Mode1_UnlockedLevel"], 1));
    EXPECT_TRUE(second[1].value("interactable", false)) << "the second lesson has opened";
}

// Valet level 1 parked, the needle stopped on a multiplier and its video watched: the level's coins
// and the multiplied reward are both paid, saved, and the next valet level opens.
TEST(EndToEnd, AValetLevelWonWithTheMultipliedReward) {
    Session s(E2eTempDir());
    s.Play("valet_won.script", 1, ModesOpen());
    ASSERT_EQ(s.code, 0) << s.out;
    const int base = Number(s.Text("HUD/rewardMultiplerPanel/levelCash"));
    const int multiplied = Number(s.Text("HUD/rewardMultiplerPanel/rewardAfterTxt"));
    EXPECT_GT(base, 0);
    EXPECT_TRUE(multiplied == 2 * base || multiplied == 3 * base || multiplied == 5 * base) << multiplied;
    EXPECT_EQ(s.Text("HUD/congratsPopup/detailTxtCongo"),
              "You got a reward of " + std::to_string(multiplied) + " coins.");
    EXPECT_EQ(Number(s.Text("HUD/successPanel/totalCash")), 500 + base + multiplied);
    nlohmann::json save = s.Save();
    EXPECT_EQ(save["TotalCash"], 500 + base + multiplied);
    EXPECT_TRUE(Holds(save["Mode2_UnlockedLevel"], 1));
}

// Red bought with the first start's coins and applied in the garage, and no free swatch touched: the
// level's car is red, as the showroom car is, in this run and after a restart.
TEST(EndToEnd, PaintBoughtAndAppliedInTheGarageIsThePaintTheLevelIsDrivenIn) {
    Session s(E2eTempDir());
    s.Play("paint_bought.script", 1, ModesOpen());
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Text("GarageUI/congratsPanel/descriptTxt"), "You successfully purchase the item.");
    const auto showroom = s.Shows("Showroom/Car0/Body");
    ASSERT_EQ(showroom.size(), 2u);
    EXPECT_NE(showroom[0]["color"], showroom[1]["color"]) << "the paint did not reach the showroom car";
    const auto level = s.Shows("PlayerCar/Body/Paint");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["color"], showroom[1]["color"]) << "the level's car does not wear the bought paint";
    EXPECT_EQ(s.Save()["TotalCash"], 0);

    const nlohmann::json red = showroom[1]["color"];
    s.Play("paint_after_restart.script", 1, ModesOpen());
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Shows("Showroom/Car0/Body").at(0)["color"], red) << "after a restart";
    EXPECT_EQ(s.Shows("PlayerCar/Body/Paint").at(0)["color"], red) << "after a restart";
}

// A `drive` on the line right after `autopilot off` is the script's own driving from then on.
TEST(EndToEnd, ADriveRightAfterTheAutopilotIsSwitchedOffTakesEffect) {
    Session s(E2eTempDir());
    s.Play("autopilot_handover.script", 1, ModesOpen());
    ASSERT_EQ(s.code, 0) << s.out;
    const auto car = std::find_if(s.lines.begin(), s.lines.end(),
                                  [](const nlohmann::json& j) { return j.contains("speed"); });
    ASSERT_NE(car, s.lines.end()) << s.out;
    EXPECT_GT((*car)["speed"].get<double>(), 8.0) << "1.5 s at full throttle: " << car->dump();
    EXPECT_GT((*car)["position"][2].get<double>(), 1.0) << car->dump();
}

// Ease level 1 driven into its cones fails; the skip video opens and loads level 2 and pays nothing.
TEST(EndToEnd, AnEaseLevelFailedOnAHurdleAndSkippedWithARewardedVideo) {
    Session s(E2eTempDir());
    s.Play("ease_skipped.script", 1, ModesOpen());
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Text("HUD/objective/levelNumberTxt", 0), "Level : 1");
    EXPECT_FALSE(s.Active("HUD/carAllButtons")) << "the driving controls go with the failure";
    EXPECT_EQ(s.Text("HUD/objective/levelNumberTxt", 1), "Level : 2");
    nlohmann::json save = s.Save();
    EXPECT_EQ(save["TotalCash"], 500);
    EXPECT_TRUE(Holds(save["Mode3_UnlockedLevel"], 1));
    EXPECT_EQ(save["easeParkingLevelNumber"], 1);
}

// Coins from the store's video are saved as they are paid: a player who quits straight after keeps
// them.
TEST(EndToEnd, CoinsFromTheStoreVideoSurviveQuittingAtOnce) {
    Session s(E2eTempDir());
    s.Play("store_video.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(Number(s.Text("Canvas/cash", 0)), 500);
    EXPECT_EQ(Number(s.Text("Canvas/cash", 1)), 1500);

    s.Play("restart_menu.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(Number(s.Text("Canvas/cash")), 1500);
}

// A save file nested 100,000 levels deep under a key the record does not have (an edited or damaged
// file) is refused like any unreadable one: the game starts, says why in an error line and replaces
// the file with a fresh save, so the next start is an ordinary one.
TEST(EndToEnd, ASaveFileNestedTooDeepStartsAFreshGameWithAnErrorLine) {
    Session s(E2eTempDir());
    s.Play("store_video.script");
    ASSERT_EQ(s.code, 0) << s.out;
    std::string text = s.SaveText();
    ASSERT_EQ(text.front(), '{');
    text.insert(1, "\n  \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ",");
    s.WriteSave(text);

    s.Play("first_frame.script");
    ASSERT_EQ(s.code, 0) << s.out.substr(0, 2000);
    EXPECT_THAT(s.out,
                HasSubstr("error: Save file is not a readable record (nested more than 64 levels deep)"));
    EXPECT_THAT(s.out, HasSubstr("Save file modification detected, Resetting your progress !"));
    EXPECT_TRUE(s.Active("Canvas/privacyPanel")) << "a fresh save asks for consent again";
    nlohmann::json save = s.Save();
    EXPECT_FALSE(save.contains("deep"));
    EXPECT_EQ(save["TotalCash"], 500) << "a first start's coins, not the refused file's 1500";
    EXPECT_EQ(save["FirstStart"], true);

    s.Play("first_frame.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_THAT(s.out, HasSubstr("Game Load Successful"));
    EXPECT_THAT(s.out, testing::Not(HasSubstr("error")));
}

// Sound effects switched off stay off after a restart: the loading screen and the main menu's clicks
// play silently, as everywhere else.
TEST(EndToEnd, SoundEffectsSwitchedOffStayOffAfterARestart) {
    Session s(E2eTempDir());
    s.Play("sound_off.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Save()["isSoundEffectOn"], false);

    s.Play("menu_sounds.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(s.Component("SoundManager/effects_Source", "AudioSource", 0)["volume"], 0.0)
        << "loading screen";
    const nlohmann::json clicks = s.Component("SoundManager/buttonSource", "AudioSource");
    EXPECT_EQ(clicks["clip"], "Sounds/buttonClick") << "the settings button clicked";
    EXPECT_EQ(clicks["volume"], 0.0) << "silently";
    EXPECT_EQ(s.Component("SoundManager/effects_Source", "AudioSource", 1)["volume"], 0.0) << "main menu";
}

// The menu music loops: after a minute and a half, longer than any track, the same track still plays.
TEST(EndToEnd, TheMenuMusicStillPlaysAfterNinetySeconds) {
    Session s(E2eTempDir());
    s.Play("menu_music.script");
    ASSERT_EQ(s.code, 0) << s.out;
    const nlohmann::json before = s.Component("SoundManager", "SoundManager", 0);
    const nlohmann::json after = s.Component("SoundManager", "SoundManager", 1);
    EXPECT_EQ(before["musicPlaying"], true);
    EXPECT_EQ(after["musicPlaying"], true) << "still playing after 90 s";
    EXPECT_EQ(after["music"], before["music"]) << "the same track, looped";
}

// A click goes where a finger would: on Play while the quiz is open over the menu it is refused with
// what covers it and presses nothing; once the quiz is closed the same click plays.
TEST(EndToEnd, AClickOnAButtonUnderAnOpenPanelIsRefusedWithWhatCoversIt) {
    const std::string dir = E2eTempDir();
    Session session(dir); // removes the data folder at the end
    Result r = RunGame({"--headless", "--data-dir", dir, "--script", "-"},
                       "frames 1\n"
                       "click Canvas/privacyPanel/consentBox/acceptBtn\n"
                       "until scene MainMenu 10\n"
                       "click Canvas/otherBtns/miniGameBtn\n"
                       "click Canvas/otherBtns/startBtn\n"
                       "wait 3\n"
                       "scene\n"
                       "click Canvas/miniGamePanel/miniGameCloseBtn\n"
                       "click Canvas/otherBtns/startBtn\n"
                       "until scene LevelMenu 10\n");
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> errors, scenes;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("error:", 0) == 0) errors.push_back(line);
        if (line.rfind(R"({"scene")", 0) == 0) scenes.push_back(line);
    }
    EXPECT_THAT(errors, testing::ElementsAre(
                            "error: line 5: Canvas/otherBtns/startBtn is covered by Canvas/miniGamePanel"));
    EXPECT_THAT(scenes, testing::ElementsAre(R"({"scene":"MainMenu","buildIndex":1})"))
        << "three seconds later the menu is still there: Play was not pressed";
    EXPECT_THAT(r.out, HasSubstr(R"({"until":"LevelMenu")"));
}

} // namespace
