// The settings' controls page through the real executable: a rebound key drives the car, the key it
// replaced no longer does, and the choice outlives a restart.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Taken from the source path recorded at compile time, so the scripts are read from the source
// tree and not from a copy beside the executable.
const std::filesystem::path kKeysScripts = std::filesystem::path(__FILE__).parent_path() / "e2e";

// Keeps the lines that parse as JSON objects, in printed order. An error line fails the test but
// reading goes on; parsing is told not to throw, so a malformed line is dropped.
std::vector<nlohmann::json> KeysJsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("error:", 0) == 0) ADD_FAILURE() << line;
        if (line.empty() || line.front() != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back(std::move(j));
    }
    return lines;
}

// The first entry for the path wins, so a script that shows the same path twice has just its first
// text checked. A missing path fails the test and returns an empty string.
std::string ShownText(const std::vector<nlohmann::json>& lines, const std::string& path) {
    for (const auto& j : lines)
        if (j.value("path", "") == path) return j.value("text", "");
    ADD_FAILURE() << "never shown: " << path;
    return "";
}

TEST(ControlsPage, AReboundThrottleKeyDrivesTheCarTheOldOneNoLongerDoesAndItOutlivesARestart) {
    char tmpl[] = "/tmp/driveschool-keys-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const Result run = RunGame({"--headless", "--data-dir", dir, "--seed", "1", "--script",
                                (kKeysScripts / "keys_rebound.script").string()});
    ASSERT_EQ(run.code, 0) << run.out;
    const auto lines = KeysJsonLines(run.out);
    const std::string slot = "Canvas/settingPanel/controlsPage/controlsPanel/row0/slot0/Label";
    EXPECT_EQ(ShownText(lines, slot), "T");
    std::vector<double> speeds;
    for (const auto& j : lines)
        if (j.contains("speed")) speeds.push_back(j["speed"].get<double>());
    // Guards the indexing below; the order follows the script, first the speed with W, then with
    // T.
    ASSERT_EQ(speeds.size(), 2u) << run.out;
    EXPECT_LT(speeds[0], 0.5) << "W was the throttle's key and is no longer";
    EXPECT_GT(speeds[1], 5.0) << "T is the throttle's key now";

    // The same folder is passed again, so the binding can only come from what the first run saved.
    const Result again = RunGame({"--headless", "--data-dir", dir, "--seed", "1", "--script",
                                  (kKeysScripts / "keys_after_restart.script").string()});
    ASSERT_EQ(again.code, 0) << again.out;
    const auto after = KeysJsonLines(again.out);
    EXPECT_EQ(ShownText(after, slot), "T");
    // The second slot still holds its own key, so rebinding slot0 left it alone.
    EXPECT_EQ(ShownText(after, "Canvas/settingPanel/controlsPage/controlsPanel/row0/slot1/Label"), "Up");
    std::filesystem::remove_all(dir);
}

} // namespace
