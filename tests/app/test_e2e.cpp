// Whole sessions played as a new player would, through the real executable and the scripts in
// tests/app/e2e/, asserting on what the runner prints and on the save file it leaves.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    void Play(const std::string& script, int seed = 1) {
        Result r = RunGame({"--headless", "--data-dir", dataDir_, "--seed", std::to_string(seed), "--script",
                            (kScripts / script).string()});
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

    std::string out;
    int code = -1;
    std::vector<nlohmann::json> lines;

private:
    std::string dataDir_;
};

std::string TempDir() {
    char tmpl[] = "/tmp/driveschool-e2e-XXXXXX";
    return mkdtemp(tmpl);
}

int Number(const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("-?[0-9]+")) ? std::stoi(m.str()) : -1;
}

// The free spin pays what its prize panel says, and the quiz judges the first answer either way;
// a later start skips the consent panel and shows the coins the first one saved.
TEST(EndToEnd, SpinWheelAndQuizFromTheMainMenuThenARestartResumes) {
    // Seeds chosen so that both kinds of prize and both quiz outcomes are played.
    for (int seed : {1, 2, 3, 7}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session s(TempDir());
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

} // namespace
