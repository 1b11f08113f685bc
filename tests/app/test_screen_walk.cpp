// The walk of every screen: the scripts in tests/app/walk/ play the real executable through every
// scene, panel and pop-up in the states that change them, with the screen audit after each, on the
// screen shapes the game supports (16:9 at two sizes, 4:3 and 21:9). Every audit must say
// "audit: ok", and every line must be carried out.
#include "app/RunGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kWalks = std::filesystem::path(__FILE__).parent_path() / "walk";
const std::filesystem::path kE2e = std::filesystem::path(__FILE__).parent_path() / "e2e";

// The walks' random draws (the wheel's prizes, the quiz's order) are what their scripts expect.
constexpr int kSeed = 84;

// How many `audit` lines a script has.
int AuditLines(const std::filesystem::path& script) {
    std::ifstream in(script);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line == "audit") ++n;
    return n;
}

// Plays one walk and checks its output: no error, no fault, one "audit: ok" for each audit line.
void Walk(const std::string& dataDir, const std::string& size, const std::string& script,
          std::vector<std::string> extra = {}) {
    SCOPED_TRACE(script + " at " + size);
    std::vector<std::string> args = {"--headless",
                                     "--size",
                                     size,
                                     "--seed",
                                     std::to_string(kSeed),
                                     "--data-dir",
                                     dataDir,
                                     "--script",
                                     (kWalks / script).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunGame(args);
    ASSERT_EQ(r.code, 0) << r.out;
    int ok = 0;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        if (line == "audit: ok") ++ok;
        EXPECT_NE(line.rfind("error:", 0), 0u) << line;
        EXPECT_EQ(line.find("\"fault\":"), std::string::npos) << line;
    }
    const int audits = AuditLines(kWalks / script);
    EXPECT_GT(audits, 0);
    EXPECT_EQ(ok, audits) << "every audit of the walk is clean";
}

class ScreenWalk : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/driveschool-walk-XXXXXX";
        dataDir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    std::string dataDir_;
};

// A first start through the menus, then the same player coming back.
TEST_P(ScreenWalk, MenusFromAFirstStartAndAReturningPlayer) {
    Walk(dataDir_, GetParam(), "menus.script");
    Walk(dataDir_, GetParam(), "returning.script");
}

// Level selection with the parking modes locked, the garage, six lessons with their pop-ups.
TEST_P(ScreenWalk, TheCareerFromAFirstStart) {
    Walk(dataDir_, GetParam(), "career.script");
}

// Both parking modes open: a valet level won and multiplied, an ease level failed.
TEST_P(ScreenWalk, TheParkingModes) {
    Walk(dataDir_, GetParam(), "parking.script", {"--remote-config", (kE2e / "modes_open.json").string()});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenWalk,
                         ::testing::Values("1280x720", "1920x1080", "1024x768", "2560x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "At" + name;
                         });

} // namespace
