// The data folder's location and preparation, opening web addresses, the quit request.
#include "engine/Application.h"

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include "PlatformTestSupport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::Application;
using platformtest::ScopedEnv;
using platformtest::TempFolder;

namespace {

// Each test sets Application's process-wide state (the data path override, the list of opened
// addresses, the quit flag) and reads back what comes of it, using real temporary folders,
// environment variables and, for the launcher, a real child process. That state is not tied to a
// test object, so SetUp and TearDown both reset it and no test depends on the one before. The
// log's console is off while a test runs, as some tests provoke warnings, and goes back to stderr
// afterwards.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Log::SetConsole(nullptr);
    }
    void TearDown() override {
        engine::ResetProcessState();
        engine::Log::SetConsole(stderr);
    }
};

} // namespace

TEST_F(ApplicationTest, DataFolderComesFromOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> dataDir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // An XDG value counts only when it is an absolute path: "rel/data" and "" both fall back to
    // HOME and give /home/sam/.local/share/driveschool. The folder name driveschool is added to
    // those two bases, while an override is taken as it stands.
    const Case cases[] = {
        {"xdg", std::nullopt, "/xdg/data", "/xdg/data/driveschool"},
        {"xdg with trailing slash", std::nullopt, "/xdg/data/", "/xdg/data/driveschool"},
        {"no xdg", std::nullopt, std::nullopt, "/home/sam/.local/share/driveschool"},
        {"empty xdg", std::nullopt, "", "/home/sam/.local/share/driveschool"},
        {"relative xdg is ignored", std::nullopt, "rel/data", "/home/sam/.local/share/driveschool"},
        {"--data-dir wins", "/tmp/given", "/xdg/data", "/tmp/given"},
    };
    ScopedEnv home("HOME", "/home/sam");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // The reset has to stand before the override. It drops the path the previous case left,
        // and if it came after, it would drop "/tmp/given" too and the last case would give
        // /xdg/data/driveschool.
        engine::ResetProcessState();
        if (c.dataDir) Application::SetPersistentDataPath(*c.dataDir);
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
    }

    // A reset forgets --data-dir and looks at the environment again.
    ScopedEnv xdg("XDG_DATA_HOME", "/other");
    // /other appears in no case above, so the final path can come neither from this override nor
    // from a value kept since the table.
    Application::SetPersistentDataPath("/tmp/given");
    engine::ResetProcessState();
    EXPECT_EQ(Application::persistentDataPath(), "/other/driveschool");
}

TEST_F(ApplicationTest, PrepareDataFolderCreatesNestedFolders) {
    TempFolder dir;
    // Only the temporary folder exists yet, so a, b and driveschool must all be made by the one
    // call.
    Application::SetPersistentDataPath(dir / "a/b/driveschool");
    std::string error;
    ASSERT_TRUE(Application::PrepareDataFolder(&error)) << error;
    EXPECT_TRUE(engine::WriteFileAtomic(dir / "a/b/driveschool/x", "1"));
    EXPECT_EQ(dir.List("a/b/driveschool"), std::set<std::string>{"x"}) << "the write probe is removed";
    // The second call meets a folder that already holds a file, as on a later start of the
    // program.
    EXPECT_TRUE(Application::PrepareDataFolder(&error)) << "an existing folder is fine: " << error;
}

TEST_F(ApplicationTest, PrepareDataFolderFailsWithReason) {
    TempFolder dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "file", "not a folder"));

    Application::SetPersistentDataPath(dir / "file");
    std::string error;
    EXPECT_FALSE(Application::PrepareDataFolder(&error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;

    // Here the obstacle is one level up: a plain file stands where the parent folder should be, so
    // nothing can be created under it.
    Application::SetPersistentDataPath(dir / "file/driveschool");
    // Without this, the first failure's message could satisfy the second check.
    error.clear();
    EXPECT_FALSE(Application::PrepareDataFolder(&error));
    EXPECT_NE(error.find(dir / "file"), std::string::npos) << error;
}

TEST_F(ApplicationTest, PrepareDataFolderRefusesReadOnlyFolder) {
    TempFolder dir;
    std::string error;
    // Mode 0555 allows listing and entering but no writing, so the folder is there and the refusal
    // has to come from the write check.
    ASSERT_EQ(::mkdir((dir / "locked").c_str(), 0555), 0);
    Application::SetPersistentDataPath(dir / "locked");
    if (!platformtest::FolderRefusesWrites(dir / "locked"))
        GTEST_SKIP() << "running as root: a 0555 folder still accepts writes";
    error.clear();
    EXPECT_FALSE(Application::PrepareDataFolder(&error));
    EXPECT_NE(error.find("not writable"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
}

TEST_F(ApplicationTest, TheWriteProbeNeverFollowsALinkPlantedUnderItsName) {
    TempFolder dir, outside;
    ASSERT_TRUE(engine::WriteFileAtomic(outside / "victim", "keep"));
    // The name must equal the one PrepareDataFolder uses, prefix plus process id. Under another
    // name the link would not be in the probe's way, and it would still show in the listing at the
    // end.
    const std::string probe = dir / (".write-probe-" + std::to_string(::getpid()));
    ASSERT_EQ(::symlink((outside / "victim").c_str(), probe.c_str()), 0);
    Application::SetPersistentDataPath(dir.path());
    std::string error;
    EXPECT_TRUE(Application::PrepareDataFolder(&error)) << error;
    // Writing through the link would replace this text outside the folder; the empty listing adds
    // that the link itself is gone.
    EXPECT_EQ(engine::ReadFile(outside / "victim"), "keep");
    EXPECT_EQ(dir.List(), std::set<std::string>{});
}

TEST_F(ApplicationTest, OpenUrlRefusesAnythingButWebAddressesAndRecordsAll) {
    // The entries fail in different ways: words that look like options, other schemes, no host, a
    // single slash, no scheme at all, and white space inside or in front.
    const char* refused[] = {
        "--help",
        "-a",
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com",
        "http://",
        "https:/example.com",
        "example.com",
        "https://a b.com",
        "https://a.com\n--x",
        " https://a.com",
    };
    // The scheme is matched whatever its case, and shell characters such as & and $( ) are no
    // ground for refusal.
    const char* accepted[] = {"https://example.com/privacy", "http://example.com/?a=1&b=$(id)",
                              "HTTPS://EXAMPLE.COM"};

    engine::LogCapture log;
    std::vector<std::string> expected;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // Clearing per address ties the count of 1 to this address; otherwise the second refusal
        // would already count 2.
        log.Clear();
        Application::OpenURL(url);
        expected.push_back(url);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        log.Clear();
        Application::OpenURL(url);
        expected.push_back(url);
        EXPECT_TRUE(log.Lines().empty());
    }
    // Comparing whole lists checks the order as well: the 12 refused addresses, then the 3
    // accepted ones.
    EXPECT_EQ(Application::OpenedUrls(), expected);
    // The refused address is quoted with its control characters defused, so it cannot forge a log line.
    log.Clear();
    Application::OpenURL("https://a.com\nerror: forged");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);

    engine::ResetProcessState();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// The launcher is replaced by a script on PATH that records its arguments, one per line.
TEST_F(ApplicationTest, OpenUrlLaunchesXdgOpenDirectlyAndLeavesNoChild) {
    TempFolder dir;
    // The script collects its lines in calls.tmp and renames that to calls as its last act, so the
    // polling below finds either no file or a full one. mv has an absolute path because PATH will
    // hold nothing but this folder.
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + dir.path() +
                         "/calls.tmp'\necho end >> '" + dir.path() + "/calls.tmp'\n/bin/mv '" + dir.path() +
                         "/calls.tmp' '" + dir.path() + "/calls'\n";
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "xdg-open", script));
    ASSERT_EQ(::chmod((dir / "xdg-open").c_str(), 0755), 0);
    ScopedEnv path("PATH", dir.path());

    Application::SetOpenUrlEnabled(true);
    Application::OpenURL("--version"); // refused: must never reach the launcher as an option
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&x=`id`;echo";
    Application::OpenURL(url);

    // Waiting for a separate process; the bound only stops a broken launcher from hanging the run.
    std::optional<std::string> calls;
    // At most 500 rounds of 10 ms, about 5 s, ending with the first round that finds the file.
    for (int i = 0; i < 500 && !calls; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        calls = engine::ReadFile(dir / "calls");
    }
    ASSERT_TRUE(calls) << "xdg-open was not started";
    EXPECT_EQ(*calls, url + "\nend\n") << "one argument, passed verbatim, no shell in between";
    EXPECT_FALSE(engine::FileExists(dir / "pwned"));
    EXPECT_FALSE(engine::FileExists("pwned"));

    // waitpid gives 0 for a child still running and a pid for one that has ended but was not
    // collected; -1 with ECHILD means there is none. errno starts at 0 so that an older value
    // cannot pass for it.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child (or zombie) of ours is left";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ApplicationTest, QuitIsAFlagThatResets) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    engine::ResetProcessState();
    EXPECT_FALSE(Application::QuitRequested());
}
