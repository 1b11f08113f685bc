// The game's command line and headless runs, through the real executable.
#include "app/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;

namespace {

// mkdtemp overwrites the six X in place and creates the folder, so the template has to be a
// writable array and each call yields a new, empty folder. The prefix and the length of six are
// repeated in the strip lambda of the seed test, so change both together.
std::string TempDir() {
    char tmpl[] = "/tmp/driveschool-cli-XXXXXX";
    return mkdtemp(tmpl);
}

TEST(Cli, BadCommandLinesExitWithCodeTwoAndOneErrorLine) {
    // A path below a brand-new folder cannot exist yet, so finding it at the end would mean that a
    // run had created it.
    const std::string neverMade = TempDir() + "/data";
    // Messages are matched as substrings, so an entry may hold just the start of the line the game
    // prints, and the exit code and error count are checked for every entry.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "error: unknown option '--bogus'"},
        {{"--headless", "--fps"}, "error: option '--fps' needs a value"},
        {{"--headless", "--fps", "0"}, "error: --fps needs a number from 1 to 1000"},
        {{"--headless", "--device-memory", "lots"}, "error: --device-memory needs a whole number"},
        {{"--headless", "--seed", "-1"}, "error: --seed needs a non-negative whole number"},
        {{"--headless", "--script", "/nonexistent/script.txt"},
         "error: cannot read script '/nonexistent/script.txt'"},
        {{"--headless", "--data-dir", neverMade, "--script", "/tmp"},
         "error: cannot read script '/tmp': it is a folder"},
        {{"--size", "800"}, "error: --size needs WIDTHxHEIGHT"},
        {{"--size", "8x8"}, "error: --size needs WIDTHxHEIGHT"},
        {{"--after", "2"}, "error: --after goes with --screenshot"},
        {{"--screenshot", "a.png", "--after", "-1"}, "error: --after needs seconds"},
        {{"--bench-frames", "0"}, "error: --bench-frames needs a whole number"},
        {{"--render-scale", "0.1"}, "error: --render-scale needs a number from 0.25 to 1"},
        {{"--headless", "--screenshot", "a.png"},
         "error: --screenshot, --shots, --bench-frames, --fullscreen and --render-scale need the window"},
        {{"--screenshot", "a.png", "--bench-frames", "5"},
         "error: --screenshot, --shots and --bench-frames cannot run together"},
        {{"--shots", "/tmp/shots"}, "error: --shots needs a --script"},
    };
    for (auto& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.out, HasSubstr(c.message));
        size_t errorLines = 0;
        // The ++p steps past the match just found; without it find would return the same position
        // for ever. With a single "error:" at 0, the count becomes 1, the search resumes at 1,
        // gets npos and ends.
        for (size_t p = 0; (p = r.out.find("error:", p)) != std::string::npos; ++p)
            ++errorLines;
        EXPECT_EQ(errorLines, 1u) << r.out;
    }
    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat st {};
    // A non-zero result means there is nothing at the path. The case that passes it as --data-dir
    // fails on its script, so this holds only if the script is checked before the data folder is
    // made.
    EXPECT_NE(::stat(neverMade.c_str(), &st), 0) << "a bad command line creates nothing";
}

TEST(Cli, AScriptStartingWithAByteOrderMarkRunsItsFirstLine) {
    // The hex escape ends at the s of scene because s is no hex digit; a first command starting
    // with a to f would be swallowed into the \xBF escape. If the mark stayed glued to the first
    // word, no scene result would be printed.
    Result r = RunGame({"--headless", "--data-dir", TempDir(), "--script", "-"}, "\xEF\xBB\xBFscene\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":)"));
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
}

TEST(Cli, HeadlessScriptFromStandardInputPrintsResultsAndErrors) {
    std::string dir = TempDir();
    Result r = RunGame({"--headless", "--data-dir", dir, "--script", "-"},
                       "scene\nwait 0.5\nfrobnicate\nquit\nscene\n");
    // An unknown command is reported with its line number, counted from 1, and the script carries
    // on, so the exit code is still 0.
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":)"));
    EXPECT_THAT(r.out, HasSubstr("error: line 3: unknown command 'frobnicate'"));
    // The first and last match being the same means exactly one scene result, although the script
    // asks again after quit. The check above has already ruled out both being npos.
    EXPECT_EQ(r.out.find(R"({"scene":)"), r.out.rfind(R"({"scene":)")) << "nothing runs after quit";
}

TEST(Cli, SameScriptAndSeedGiveTheSameOutput) {
    std::string script = "frames 1\nclick Canvas/privacyPanel/consentBox/acceptBtn\nwait 3\n"
                         "show Canvas/loadingPanel/loadTxt\nwait 3\nscene\nshow Canvas/cash\nquit\n";
    // Each run gets its own empty folder, so the second cannot resume progress saved by the first
    // and both begin from the same state.
    Result a = RunGame({"--headless", "--data-dir", TempDir(), "--seed", "7", "--script", "-"}, script);
    Result b = RunGame({"--headless", "--data-dir", TempDir(), "--seed", "7", "--script", "-"}, script);
    EXPECT_EQ(a.code, 0);
    // Data-folder paths differ between the runs; compare with them taken out.
    auto strip = [](std::string s) {
        // Each pass removes one folder name, prefix plus six characters, until none is left:
        // "/tmp/driveschool-cli-ab12CD/x" becomes "/x".
        for (size_t p; (p = s.find("/tmp/driveschool-cli-")) != std::string::npos;)
            s.erase(p, std::string("/tmp/driveschool-cli-XXXXXX").size());
        return s;
    };
    // Shows that the run got as far as the main menu, so the comparison below is not between two
    // outputs that both stopped early.
    EXPECT_THAT(a.out, HasSubstr(R"({"scene":"MainMenu")"));
    EXPECT_EQ(strip(a.out), strip(b.out));
}

// Played as a new player would: consent, the loading bar, the main menu, play, level selection; then
// the game started again on the same data folder resumes without asking for consent.
TEST(Cli, FirstStartReachesLevelSelectionAndARestartResumesTheProgress) {
    // Both runs share this folder; the second one depends on what the first saved there.
    std::string dir = TempDir();
    // The 2 second wait after consent is meant to catch the loading bar part-way, and the next 4
    // seconds let it finish. The music is switched off here so that the second run has a changed
    // setting to find.
    Result first = RunGame({"--headless", "--data-dir", dir, "--script", "-"},
                           "frames 1\n"
                           "scene\n"
                           "show Canvas/privacyPanel\n"
                           "click Canvas/privacyPanel/consentBox/acceptBtn\n"
                           "wait 2\n"
                           "show Canvas/loadingPanel/loadingBar\n"
                           "wait 4\n"
                           "scene\n"
                           "show Canvas/cash\n"
                           "click Canvas/otherBtns/settingBtn\n"
                           "click Canvas/settingPanel/musicOn\n"
                           "click Canvas/settingPanel/settingbackBtn\n"
                           "click Canvas/otherBtns/startBtn\n"
                           "wait 3\n"
                           "scene\n"
                           "click Canvas/modeSelectionPanel/careerModeBtn\n"
                           "show Canvas/careerModeLevels/careerScroll/content/0\n"
                           "quit\n");
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.out.find("error"), std::string::npos) << first.out;
    // The consent panel first, then the bar part-way filled, then the menu with the starting coins.
    const size_t consent =
        first.out.find(R"({"path":"Canvas/privacyPanel","activeSelf":true,"activeInHierarchy":true)");
    const size_t bar = first.out.find(
        R"("path":"Canvas/loadingPanel/loadingBar","activeSelf":true,"activeInHierarchy":true)");
    // find gives the first match, so the order check below also requires that the scene command
    // sent before consent reported some other scene.
    const size_t menu = first.out.find(R"({"scene":"MainMenu","buildIndex":1})");
    const size_t levels = first.out.find(R"({"scene":"LevelMenu","buildIndex":2})");
    // These have to stop the test before positions are compared: npos is the largest size_t, so a
    // missing later entry would pass EXPECT_LT.
    ASSERT_NE(consent, std::string::npos) << first.out;
    ASSERT_NE(bar, std::string::npos) << first.out;
    ASSERT_NE(menu, std::string::npos) << first.out;
    ASSERT_NE(levels, std::string::npos) << first.out;
    EXPECT_LT(consent, bar);
    EXPECT_LT(bar, menu);
    EXPECT_LT(menu, levels);
    EXPECT_THAT(
        first.out,
        HasSubstr(
            R"("path":"Canvas/cash","activeSelf":true,"activeInHierarchy":true,"tag":"Untagged","layer":0,"children":0,"text":"500")"));
    EXPECT_THAT(
        first.out,
        HasSubstr(
            R"("path":"Canvas/careerModeLevels/careerScroll/content/0","activeSelf":true,"activeInHierarchy":true)"));
    // Starting the search at the bar's own entry skips any fillAmount printed before it.
    const size_t fill = first.out.find("\"fillAmount\":", bar);
    ASSERT_NE(fill, std::string::npos);
    // 13 is the length of "fillAmount": with its quotes and colon, and stod stops at the first
    // character that is not part of the number.
    const double fraction = std::stod(first.out.substr(fill + 13));
    EXPECT_GT(fraction, 0.2);
    EXPECT_LT(fraction, 0.7);

    // No consent click is sent this time, so reaching the main menu shows that the saved consent
    // was enough.
    Result again =
        RunGame({"--headless", "--data-dir", dir, "--script", "-"}, "frames 1\n"
                                                                    "show Canvas/privacyPanel\n"
                                                                    "wait 6\n"
                                                                    "scene\n"
                                                                    "show Canvas/cash\n"
                                                                    "show Canvas/settingPanel/musicOn/Off\n"
                                                                    "quit\n");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out.find("error"), std::string::npos) << again.out;
    EXPECT_THAT(again.out, HasSubstr("Game Load Successful"));
    EXPECT_THAT(again.out,
                HasSubstr(R"({"path":"Canvas/privacyPanel","activeSelf":false,"activeInHierarchy":false)"));
    EXPECT_THAT(again.out, HasSubstr(R"({"scene":"MainMenu","buildIndex":1})"));
    EXPECT_THAT(again.out, HasSubstr(R"("text":"500")")) << "the coins are kept";
    EXPECT_THAT(again.out, HasSubstr(R"({"path":"Canvas/settingPanel/musicOn/Off","activeSelf":true)"))
        << "the music stays switched off";
}

TEST(Cli, UnwritableDataFolderGivesOneErrorLineAndTheRunGoesOn) {
    std::string dir = TempDir();
    // A folder cannot be created below a regular file, whatever the user's permissions, so this
    // fails even when the tests run as root.
    std::string blocker = dir + "/file";
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the game starts.
    std::ofstream(blocker) << "not a folder";
    Result r = RunGame({"--headless", "--data-dir", blocker + "/data", "--script", "-"}, "scene\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("error: Data folder unusable"));
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":)"));
}

TEST(Cli, WithoutADisplayTheDemoRunsHeadlessAndSaysSo) {
    // This changes the environment of the test process itself and lasts for whatever runs later in
    // it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Neither --headless nor a script is given, so the game has to choose the fallback itself, and
    // it counts as success.
    Result r = RunGame({"--data-dir", TempDir()});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("No window: no display"));
    EXPECT_THAT(r.out, HasSubstr("running the headless demo script"));
    EXPECT_THAT(r.out, HasSubstr(R"("path":"Canvas/titleText")")) << "the demo ran";

    // The window's own modes say why they cannot run, and fail.
    Result shot = RunGame({"--data-dir", TempDir(), "--screenshot", "/tmp/never.png"});
    // Code 1 marks a valid request that could not be carried out, as opposed to code 2 for a bad
    // command line.
    EXPECT_EQ(shot.code, 1);
    EXPECT_THAT(shot.out, HasSubstr("error: no window for --screenshot, --shots or --bench-frames"));
}

} // namespace
