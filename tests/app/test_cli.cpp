// The game's command line and headless runs, through the real executable.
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

struct Result {
    int code = -1;
    std::string out;
};

// Runs the game with arguments (no shell), feeding `input` on standard input; stdout and stderr merged.
Result RunGame(std::vector<std::string> args, const std::string& input = "") {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(outPipe[1], 2);
        close(inPipe[1]);
        close(outPipe[0]);
        std::vector<char*> argv;
        std::string bin = DRIVESCHOOL_BIN;
        argv.push_back(bin.data());
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    if (!input.empty() && write(inPipe[1], input.data(), input.size()) < 0)
        ADD_FAILURE() << "could not feed the script";
    close(inPipe[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = read(outPipe[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(n));
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string TempDir() {
    char tmpl[] = "/tmp/driveschool-cli-XXXXXX";
    return mkdtemp(tmpl);
}

TEST(Cli, BadCommandLinesExitWithCodeTwoAndOneErrorLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "error: unknown option '--bogus'"},
        {{"--headless", "--fps"}, "error: option '--fps' needs a value"},
        {{"--headless", "--fps", "0"}, "error: --fps needs a number from 1 to 1000"},
        {{"--headless", "--device-memory", "lots"}, "error: --device-memory needs a whole number"},
        {{"--headless", "--seed", "-1"}, "error: --seed needs a non-negative whole number"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, "error: cannot read script '/nonexistent/script.txt'"},
    };
    for (auto& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.out, HasSubstr(c.message));
        size_t errorLines = 0;
        for (size_t p = 0; (p = r.out.find("error:", p)) != std::string::npos; ++p)
            ++errorLines;
        EXPECT_EQ(errorLines, 1u) << r.out;
    }
}

TEST(Cli, HeadlessScriptFromStandardInputPrintsResultsAndErrors) {
    std::string dir = TempDir();
    Result r = RunGame({"--headless", "--data-dir", dir, "--script", "-"}, "scene\nwait 0.5\nfrobnicate\nquit\nscene\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":)"));
    EXPECT_THAT(r.out, HasSubstr("error: line 3: unknown command 'frobnicate'"));
    EXPECT_EQ(r.out.find(R"({"scene":)"), r.out.rfind(R"({"scene":)")) << "nothing runs after quit";
}

TEST(Cli, SameScriptAndSeedGiveTheSameOutput) {
    std::string script = "scene\nwait 3\nshow titleText\nquit\n";
    Result a = RunGame({"--headless", "--data-dir", TempDir(), "--seed", "7", "--script", "-"}, script);
    Result b = RunGame({"--headless", "--data-dir", TempDir(), "--seed", "7", "--script", "-"}, script);
    EXPECT_EQ(a.code, 0);
    // Data-folder paths differ between the runs; compare with them taken out.
    auto strip = [](std::string s) {
        for (size_t p; (p = s.find("/tmp/driveschool-cli-")) != std::string::npos;)
            s.erase(p, std::string("/tmp/driveschool-cli-XXXXXX").size());
        return s;
    };
    EXPECT_EQ(strip(a.out), strip(b.out));
}

TEST(Cli, UnwritableDataFolderGivesOneErrorLineAndTheRunGoesOn) {
    std::string dir = TempDir();
    std::string blocker = dir + "/file";
    std::ofstream(blocker) << "not a folder";
    Result r = RunGame({"--headless", "--data-dir", blocker + "/data", "--script", "-"}, "scene\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("error: Data folder unusable"));
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":)"));
}

TEST(Cli, WithoutHeadlessTheDemoRunsAndSaysSo) {
    Result r = RunGame({"--data-dir", TempDir()});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("running the headless demo script"));
}

} // namespace
