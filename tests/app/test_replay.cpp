// Replays through the real executable: the last attempt of a lesson played again from its replay file
// logs the same lines as the run that recorded it, and a file from another build or format is
// refused with a reason.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kReplayScripts = std::filesystem::path(__FILE__).parent_path() / "e2e";

std::string ReplayDir() {
    char tmpl[] = "/tmp/driveschool-replay-test-XXXXXX";
    return mkdtemp(tmpl);
}

// The game's log lines, with the data folders' paths taken out (each run has its own).
std::vector<std::string> ReplayLogLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    const std::regex folder("/tmp/driveschool-[^/ ]*");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[t=", 0) == 0) lines.push_back(std::regex_replace(line, folder, "DATA"));
    return lines;
}

std::string ReplayText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ReplayTest : public testing::Test {
protected:
    void SetUp() override { dir_ = ReplayDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path Path(const std::string& name) const { return std::filesystem::path(dir_) / name; }
    std::string dir_;
};

TEST_F(ReplayTest, ALessonReplayedFromItsFileLogsTheSameLinesAsTheRunThatRecordedIt) {
    // Six lessons, the sixth with the script's own full-throttle stretch into the car ahead.
    const Result run = RunGame({"--headless", "--data-dir", dir_, "--seed", "1", "--script",
                                (kReplayScripts / "lesson_debrief.script").string()});
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_TRUE(std::filesystem::exists(Path("replay_lesson_6.json"))) << run.out;
    ASSERT_TRUE(std::filesystem::exists(Path("replay_lesson_1.json")))
        << "each lesson keeps its last attempt";

    const std::string best = ReplayText(Path("best_scores.json"));
    const Result replay = RunGame({"--headless", "--replay", Path("replay_lesson_6.json").string()});
    ASSERT_EQ(replay.code, 0) << replay.out;
    EXPECT_THAT(replay.out, testing::Not(testing::HasSubstr("error:")));

    // The recording's lines up to lesson 6's result are the replay's lines, every one in order.
    std::vector<std::string> recorded = ReplayLogLines(run.out);
    const auto result = std::find_if(recorded.begin(), recorded.end(), [](const std::string& l) {
        return l.find("lesson 6 result: ") != std::string::npos;
    });
    ASSERT_NE(result, recorded.end()) << run.out;
    recorded.erase(result + 1, recorded.end());
    EXPECT_EQ(ReplayLogLines(replay.out), recorded);
    EXPECT_THAT(replay.out, testing::HasSubstr("lesson 6 rule broken: Hit the traffic Vehicle."));
    // The player's data folder is left as it was: the replay plays in a folder of its own.
    EXPECT_EQ(ReplayText(Path("best_scores.json")), best);
}

TEST_F(ReplayTest, AReplayFromAnotherBuildOrFormatIsRefusedWithItsReason) {
    const Result run = RunGame({"--headless", "--data-dir", dir_, "--seed", "1", "--script",
                                (kReplayScripts / "career_lesson.script").string()});
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string good = ReplayText(Path("replay_lesson_1.json"));
    ASSERT_FALSE(good.empty()) << run.out;
    const nlohmann::json doc = nlohmann::json::parse(good);

    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* reason;
    } cases[] = {
        {"another build",
         [&] {
             auto d = doc;
             d["build"] = "0000";
             return d.dump();
         },
         "recorded by another build"},
        {"a newer format",
         [&] {
             auto d = doc;
             d["version"] = 2;
             return d.dump();
         },
         "format version 2"},
        {"not a replay", [] { return std::string(R"({"format": "driveschool best scores"})"); },
         "is not a replay file"},
        {"not JSON", [] { return std::string("replay"); }, "is not a replay file"},
        {"a cut tape",
         [&] {
             auto d = doc;
             d["tape"]["frames"] = nlohmann::json::array({{10, 0.016, 1280, 720}});
             return d.dump();
         },
         "ends before its attempt does"},
    };
    for (const Case& c : cases) {
        std::ofstream(Path("bad.json"), std::ios::trunc) << c.text();
        const Result r = RunGame({"--headless", "--replay", Path("bad.json").string()});
        EXPECT_EQ(r.code, 1) << c.what << ": " << r.out;
        EXPECT_THAT(r.out, testing::HasSubstr(c.reason)) << c.what;
        EXPECT_THAT(r.out, testing::HasSubstr("it is not played")) << c.what;
        EXPECT_THAT(r.out, testing::Not(testing::HasSubstr("lesson 1 rule")))
            << c.what << ": nothing is played";
    }
    // The good file still plays.
    EXPECT_EQ(RunGame({"--headless", "--replay", Path("replay_lesson_1.json").string()}).code, 0);
}

} // namespace
