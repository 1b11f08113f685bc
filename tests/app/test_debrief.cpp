// The lesson debrief through the real executable: a lesson with a rule broken on purpose lists
// exactly the events its log names, each ringed at its place on the map, and the lesson's best
// stars and time outlive a restart.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kDebriefScripts = std::filesystem::path(__FILE__).parent_path() / "e2e";

struct DebriefRun {
    Result result;
    std::vector<nlohmann::json> json;
    std::vector<std::string> lines;

    nlohmann::json Show(const std::string& path, size_t nth = 0) const {
        for (const auto& j : json)
            if (j.value("path", "") == path && nth-- == 0) return j;
        ADD_FAILURE() << "never shown: " << path;
        return {};
    }
};

DebriefRun PlayDebrief(const std::string& dataDir, const std::string& script) {
    DebriefRun run;
    run.result = RunGame({"--headless", "--data-dir", dataDir, "--seed", "1", "--script",
                          (kDebriefScripts / script).string()});
    std::istringstream in(run.result.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("error:", 0) == 0) ADD_FAILURE() << script << ": " << line;
        run.lines.push_back(line);
        if (line.empty() || line.front() != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) run.json.push_back(std::move(j));
    }
    return run;
}

struct LoggedEvent {
    bool kept;
    std::string what;
    double seconds;
    int coins;
    double x, z;
};

// The rule events the log names for a lesson (1-based), in order.
std::vector<LoggedEvent> LoggedEventsOf(const DebriefRun& run, int lesson) {
    const std::regex line(
        "info: lesson " + std::to_string(lesson) +
        R"( rule (kept|broken): (.+) at ([0-9.]+) s, [0-9]+ km/h, ([-+][0-9]+|0) coins, x (-?[0-9.]+) z (-?[0-9.]+))");
    std::vector<LoggedEvent> out;
    for (const auto& l : run.lines) {
        std::smatch m;
        if (std::regex_search(l, m, line))
            out.push_back(
                {m[1] == "kept", m[2], std::stod(m[3]), std::stoi(m[4]), std::stod(m[5]), std::stod(m[6])});
    }
    return out;
}

// The seconds a shown clock ("m:ss.s") stands for; -1 when it is no clock.
double ClockSeconds(const std::string& clock) {
    int minutes = 0;
    double seconds = 0;
    if (std::sscanf(clock.c_str(), "%d:%lf", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

std::array<double, 2> MarkPosition(const nlohmann::json& shown) {
    const auto& p = shown["components"]["RectTransform"]["anchoredPosition"];
    return {p[0].get<double>(), p[1].get<double>()};
}

std::string DebriefDir() {
    char tmpl[] = "/tmp/driveschool-debrief-XXXXXX";
    return mkdtemp(tmpl);
}

TEST(LessonDebrief, ARuleBrokenOnPurposeIsListedWithItsPlaceAndTheBestOutlivesARestart) {
    const std::string dir = DebriefDir();
    const DebriefRun run = PlayDebrief(dir, "lesson_debrief.script");
    ASSERT_EQ(run.result.code, 0) << run.result.out;

    // Lesson 6: the script's own full-throttle stretch rams the car ahead.
    const std::vector<LoggedEvent> events = LoggedEventsOf(run, 6);
    ASSERT_GE(events.size(), 3u) << run.result.out;
    ASSERT_EQ(events[2].what, "Hit the traffic Vehicle.") << run.result.out;
    EXPECT_FALSE(events[2].kept);
    EXPECT_EQ(events[2].coins, -100);

    // The list: every logged event, in order, worded as the log has it, and nothing more.
    for (size_t r = 0; r < 6; ++r) {
        const auto row = run.Show("HUD/debrief/debriefPanel/list/row" + std::to_string(r) + "/Label");
        if (r >= events.size()) {
            EXPECT_FALSE(row.value("activeInHierarchy", true)) << "row " << r << " beyond the events";
            continue;
        }
        ASSERT_TRUE(row.value("activeInHierarchy", false)) << r;
        const LoggedEvent& e = events[r];
        const std::string coins = e.coins > 0 ? "+" + std::to_string(e.coins) : std::to_string(e.coins);
        // The log gives the time to 0.01 s and the row to 0.1 s, each rounded from the same clock.
        const std::string text = row.value("text", "");
        const size_t gap = text.find("  ");
        ASSERT_NE(gap, std::string::npos) << text;
        EXPECT_NEAR(ClockSeconds(text), e.seconds, 0.06) << text;
        EXPECT_EQ(text.substr(gap), "  " + e.what + "  " + coins);
    }

    // The map: one marker per event, of its look, placed as the events lie on the ground (one
    // scale for both axes, x to the right and z up).
    std::vector<std::array<double, 2>> marks;
    for (size_t m = 0; m < 8; ++m) {
        const auto marker = run.Show("HUD/debrief/debriefPanel/map/marker" + std::to_string(m));
        EXPECT_EQ(marker.value("activeSelf", false), m < events.size()) << m;
        if (m < events.size()) marks.push_back(MarkPosition(marker));
    }
    size_t far = 0;
    for (size_t i = 1; i < events.size(); ++i)
        if (std::hypot(events[i].x - events[0].x, events[i].z - events[0].z) >
            std::hypot(events[far].x - events[0].x, events[far].z - events[0].z))
            far = i;
    ASSERT_GT(far, 0u);
    const double scale = std::hypot(marks[far][0] - marks[0][0], marks[far][1] - marks[0][1]) /
                         std::hypot(events[far].x - events[0].x, events[far].z - events[0].z);
    ASSERT_GT(scale, 0);
    for (size_t i = 0; i < events.size(); ++i) {
        // The log rounds places to 0.1 m.
        EXPECT_NEAR(marks[i][0] - marks[0][0], (events[i].x - events[0].x) * scale, 0.1 * scale + 0.5) << i;
        EXPECT_NEAR(marks[i][1] - marks[0][1], (events[i].z - events[0].z) * scale, 0.1 * scale + 0.5) << i;
    }

    // The broken rule's row pressed: its marker is ringed and the event worded in full.
    const auto ring = run.Show("HUD/debrief/debriefPanel/map/selection");
    EXPECT_TRUE(ring.value("activeSelf", false));
    EXPECT_EQ(MarkPosition(ring), marks[2]);
    EXPECT_THAT(run.Show("HUD/debrief/debriefPanel/detail").value("text", ""),
                testing::StartsWith("Broken: Hit the traffic Vehicle.\n"));
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "audit: ok"), 2) << run.result.out;
    EXPECT_FALSE(run.Show("HUD/debrief/debriefPanel").value("activeSelf", true)) << "closed again";

    // One broken rule within the par time: two stars of three, kept as the lesson's best.
    const auto lit = run.Show("HUD/completionCanvas/starsOnCompletion/star1")["color"];
    EXPECT_NEAR(lit[0].get<double>(), 0.949, 0.01) << "the second star is gold";
    EXPECT_NE(run.Show("HUD/completionCanvas/starsOnCompletion/star2")["color"], lit) << "the third is not";
    const std::regex result(R"(lesson 1 result: ([0-9.]+) s, [0-9]+ rule events, 0 broken, 3 stars)");
    std::smatch m;
    const std::string out = run.result.out;
    ASSERT_TRUE(std::regex_search(out, m, result)) << out;
    const double lesson1 = std::stod(m[1]);
    EXPECT_THAT(run.Show("HUD/completionCanvas/bestText").value("text", ""),
                testing::StartsWith("Best: 2 stars, "));

    // A restart: lesson 1 driven late shows its slower time and the best from before.
    const DebriefRun again = PlayDebrief(dir, "best_after_restart.script");
    ASSERT_EQ(again.result.code, 0) << again.result.out;
    EXPECT_THAT(again.result.out, testing::HasSubstr("lesson 1 result: "));
    EXPECT_NE(again.Show("HUD/completionCanvas/levelTime").value("text", ""), "");
    const std::string best = again.Show("HUD/completionCanvas/bestText").value("text", "");
    ASSERT_THAT(best, testing::StartsWith("Best: 3 stars, "));
    EXPECT_NEAR(ClockSeconds(best.substr(std::string("Best: 3 stars, ").size())), lesson1, 0.06) << best;

    std::filesystem::remove_all(dir);
}

} // namespace
