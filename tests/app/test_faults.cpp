// Faults around the save file: a data folder that turns read-only or full during play, and the game
// killed at random moments of a scripted session. Progress is never lost and the file always loads.
#include "app/RunGame.h"
#include "content/support/GameStart.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "engine/FileIO.h"
#include "engine/PlatformTestSupport.h"
#include "engine/World.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The save file as the next start would take it: parsed into a record whose hash matches its content.
std::optional<SaveData> LoadableSave(const std::string& path) {
    auto text = engine::ReadFile(path);
    if (!text) return std::nullopt;
    SaveData record;
    if (!QX_SaveLoad::FromJson(*text, record)) return std::nullopt;
    SaveData hashed = record;
    hashed.hashOfSaveData.clear();
    hashed.LevelPlayed.clear();
    if (QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(hashed)) != record.hashOfSaveData) return std::nullopt;
    return record;
}

// --- the data folder refuses writes during play ---

struct Refusal {
    int error;
    const char* what;
};
// Test names and failures show the refusal's message rather than its bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class RefusingDataFolder : public testsupport::SceneFixture, public testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override {
        testsupport::StartGame(*this);
        Click("Canvas/privacyPanel/consentBox/acceptBtn");
        Tick(6); // the loading bar
        ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    }
    void TearDown() override { engine::SetWriteFaultHook(nullptr); }
};

TEST_P(RefusingDataFolder, SavesFailAloudThePlayGoesOnAndTheNextGoodSaveHoldsEverything) {
    const std::string path = QX_SaveLoad::GetSavePath();
    const std::optional<std::string> lastGood = engine::ReadFile(path);
    ASSERT_TRUE(lastGood);
    const std::string hashBefore = SaveData::Instance->hashOfSaveData;

    int refused = 0;
    engine::SetWriteFaultHook([&](const std::string&) {
        ++refused;
        return GetParam().error;
    });
    Click("Canvas/otherBtns/settingBtn");
    Click("Canvas/settingPanel/quality/highQuality");
    Click("Canvas/settingPanel/musicOn");
    Click("Canvas/settingPanel/soundBtn");

    EXPECT_GE(refused, 3) << "each of the three changes tried to save";
    int failures = 0;
    for (const std::string& line : log().Texts(engine::LogLevel::Error)) {
        if (line.rfind("Could not save progress, keeping the previous save file: ", 0) != 0) continue;
        ++failures;
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().what), std::string::npos) << line;
    }
    EXPECT_EQ(failures, 1) << "said once, not once per save";
    EXPECT_EQ(engine::ReadFile(path), lastGood) << "the last good save stays in place";
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, hashBefore);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary was left: " << entry.path();

    // The game goes on, and keeps every change in memory.
    Click("Canvas/settingPanel/settingbackBtn");
    Tick(2);
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
    EXPECT_TRUE(Get("Canvas/otherBtns")->activeInHierarchy());
    EXPECT_EQ(SaveData::Instance->QualitySetting, 2);
    EXPECT_FALSE(SaveData::Instance->isMusicOn);
    EXPECT_FALSE(SaveData::Instance->isSoundEffectOn);

    // Writable again: the next save, for something else, writes all of the progress.
    engine::SetWriteFaultHook(nullptr);
    Click("Canvas/otherBtns/settingBtn");
    Click("Canvas/settingPanel/controls/steerBtn");
    Click("Canvas/settingPanel/quality/lowQuality");
    int mended = 0;
    for (const std::string& line : log().Texts(engine::LogLevel::Info))
        mended += line == "Saving progress works again --> " + path;
    EXPECT_EQ(mended, 1) << "said once when saving works again";
    for (const std::string& line : log().Texts())
        EXPECT_EQ(line.find("Saved progress"), std::string::npos) << line;
    Click("Canvas/settingPanel/quality/highQuality");
    std::optional<SaveData> saved = LoadableSave(path);
    ASSERT_TRUE(saved) << "the file loads without a reset";
    EXPECT_EQ(saved->QualitySetting, 2);
    EXPECT_FALSE(saved->isMusicOn);
    EXPECT_EQ(saved->GameVolume, 0.0f);
    EXPECT_FALSE(saved->isSoundEffectOn);
    EXPECT_EQ(engine::ReadFile(path), QX_SaveLoad::ToJson(*SaveData::Instance)) << "the whole live record";
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusingDataFolder,
                         testing::Values(Refusal{EROFS, std::strerror(EROFS)},
                                         Refusal{ENOSPC, std::strerror(ENOSPC)}),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return info.param.error == EROFS ? std::string("ReadOnly") : std::string("Full");
                         });

// A saved record with the given coins, past the consent, whose hash matches.
std::string SaveWithCoins(int coins) {
    SaveData record;
    record.TotalCash = coins;
    record.FirstStart = false;
    SaveData hashed = record;
    record.hashOfSaveData = QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(hashed));
    return QX_SaveLoad::ToJson(record);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --- a save file the game cannot open ---

TEST(UnreadableSave, IsKeptUnderANameThatSaysSoAndTheGameStartsOnANewProgress) {
    platformtest::TempFolder work;
    const std::string dir = work / "data";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::chmod(work.path().c_str(), 0711), 0); // the unprivileged game goes through
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);         // and writes here
    const std::string path = dir + "/SavedGame.json";
    const std::string players = SaveWithCoins(26852);
    ASSERT_TRUE(engine::WriteFileAtomic(path, players));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);

    Result r = RunGame({"--headless", "--data-dir", dir, "--script", "-"}, "frames 1\nquit\n",
                       RunAs{.unprivileged = true});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Contains(r.out, "error: Save file could not be read (cannot open '" + path +
                                    "': " + std::strerror(EACCES) + "); kept it as " + path + ".unreadable"))
        << r.out;
    EXPECT_FALSE(Contains(r.out, "Save file modification detected")) << "nothing says the file was edited";
    EXPECT_TRUE(Contains(r.out, "Game Load Successful --> " + path)) << r.out;

    EXPECT_EQ(engine::ReadFile(path + ".unreadable"), players) << "the player's file is there to recover";
    std::optional<SaveData> fresh = LoadableSave(path);
    ASSERT_TRUE(fresh) << "the new progress is saved beside it";
    EXPECT_TRUE(fresh->FirstStart) << "a first start: the consent is asked again";
    EXPECT_EQ(fresh->TotalCash, 500) << "a first start's coins";
}

// --- a file-size limit (ulimit -f) ---

TEST(FileSizeLimit, SavesFailWithAnErrorInsteadOfKillingTheGame) {
    platformtest::TempFolder dir;
    const std::string path = dir / "SavedGame.json";
    const std::string players = SaveWithCoins(700);
    ASSERT_TRUE(engine::WriteFileAtomic(path, players));

    Result r = RunGame({"--headless", "--data-dir", dir.path(), "--script", "-"},
                       "frames 1\nwait 6\nclick Canvas/otherBtns/settingBtn\n"
                       "click Canvas/settingPanel/quality/highQuality\nscene\nquit\n",
                       RunAs{.fileSizeLimit = 256});
    EXPECT_EQ(r.code, 0) << "not killed by SIGXFSZ\n" << r.out;
    EXPECT_TRUE(Contains(r.out, "Could not save progress, keeping the previous save file: ")) << r.out;
    EXPECT_TRUE(Contains(r.out, std::strerror(EFBIG))) << r.out;
    EXPECT_TRUE(Contains(r.out, R"({"scene":"MainMenu","buildIndex":1})")) << r.out;
    EXPECT_EQ(engine::ReadFile(path), players) << "the old save is untouched";
}

// --- special files where the game reads its own ---

TEST(SpecialFiles, AreRefusedAtOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* file; // in the data folder, or "--remote-config" for a file given on the command line
        bool fifo;        // a FIFO with no writer; otherwise a link to /dev/zero
    };
    const Case cases[] = {
        {"prefs FIFO", "prefs.json", true},
        {"prefs endless device", "prefs.json", false},
        {"remote configuration FIFO", "remote_config.json", true},
        {"remote configuration endless device", "remote_config.json", false},
        {"given remote configuration FIFO", "--remote-config", true},
        {"given remote configuration endless device", "--remote-config", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platformtest::TempFolder dir;
        const bool given = std::string(c.file) == "--remote-config";
        const std::string special = given ? dir / "given.json" : dir / c.file;
        if (c.fifo)
            ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
        else
            ASSERT_EQ(::symlink("/dev/zero", special.c_str()), 0);
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path(), "--script", "-"};
        if (given) args.insert(args.end(), {"--remote-config", special});
        Result r =
            RunGame(args, "frames 1\nclick Canvas/privacyPanel/consentBox/acceptBtn\nwait 6\nscene\nquit\n");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(Contains(r.out, "cannot read '" + special + "': not a regular file")) << r.out;
        EXPECT_TRUE(Contains(r.out, R"({"scene":"MainMenu","buildIndex":1})")) << r.out;
        std::optional<SaveData> save = LoadableSave(dir / "SavedGame.json");
        ASSERT_TRUE(save) << r.out;
        EXPECT_FALSE(save->FirstStart);
    }
}

// --- text from the player's files in the log ---

TEST(UntrustedTextInTheLog, IsQuotedAndCutSoItCannotForgeOrFloodLines) {
    const std::string forged = "x\n[t=0.000] error: forged line";
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        std::string shown; // how the value appears in the log line
    };
    SaveData spin;
    spin.FirstStart = false;
    spin.lastSpinTime = forged + std::string(10'000'000, 'y');
    SaveData hashed = spin;
    spin.hashOfSaveData = QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(hashed));
    const Case cases[] = {
        {"save value", "SavedGame.json", QX_SaveLoad::ToJson(spin),
         "lastSpinTime \"x\\n[t=0.000] error: forged line" + std::string(50, 'y') +
             "\"... (9999950 more bytes)"},
        {"preferences key", "prefs.json",
         R"({"int": {")" + std::string("x\\n[t=0.000] error: forged line") + R"(": "z"}})",
         "value for \"x\\n[t=0.000] error: forged line\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platformtest::TempFolder dir;
        ASSERT_TRUE(engine::WriteFileAtomic(dir / c.file, c.content));
        Result r = RunGame({"--headless", "--data-dir", dir.path(), "--script", "-"},
                           "frames 1\nclick Canvas/privacyPanel/consentBox/acceptBtn\nwait 6\nscene\nquit\n");
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(Contains(r.out, c.shown)) << r.out.substr(0, 4000);
        EXPECT_FALSE(Contains(r.out, "\n[t=0.000] error: forged line")) << "a line of its own";
        EXPECT_LT(r.out.size(), 100'000u) << "the value is not echoed whole";
    }
}

// --- what killed runs leave in the data folder ---

// A process id that has ended.
pid_t EndedPid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(LeftoversOfKilledRuns, AreRemovedAtTheNextStartAndNothingElseIs) {
    platformtest::TempFolder dir;
    const std::string dead = std::to_string(EndedPid());
    const std::string alive = std::to_string(::getpid());
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "SavedGame.json", SaveWithCoins(700)));
    struct Entry {
        std::string name;
        bool removed;
    };
    const std::vector<Entry> entries = {
        {".SavedGame.json.tmp-" + dead + "-0", true},
        {".prefs.json.tmp-" + dead + "-17", true},
        {".analytics.jsonl.tmp-" + dead + "-3", true},
        {".write-probe-" + dead, true},
        {".SavedGame.json.tmp-" + alive + "-0", false}, // a writer still running
        {".write-probe-" + alive, false},
        {"SavedGame.json.tmp-" + dead + "-0", false}, // not hidden: not one of ours
        {".SavedGame.json.tmp-" + dead + "-x", false},
        {".SavedGame.json.tmp-", false},
        {".notes", false},
        {"notes.txt", false},
    };
    for (const Entry& e : entries)
        ASSERT_TRUE(engine::WriteFileAtomic(dir / e.name, "partial {"));

    Result r = RunGame({"--headless", "--data-dir", dir.path(), "--script", "-"}, "frames 1\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Contains(r.out, "Removed 4 file(s) left in the data folder by an interrupted run")) << r.out;
    const std::set<std::string> now = dir.List();
    for (const Entry& e : entries)
        EXPECT_EQ(now.count(e.name), e.removed ? 0u : 1u) << e.name;
    std::optional<SaveData> save = LoadableSave(dir / "SavedGame.json");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->TotalCash, 700);
}

// --- the game killed at random moments ---

// A headless session reading its script from a file; its output is read as it comes.
class FaultSession {
public:
    FaultSession(const std::string& dataDir, const std::string& scriptPath) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            close(out[1]);
            std::string bin = DRIVESCHOOL_BIN;
            std::vector<std::string> args = {bin,     "--headless", "--data-dir",
                                             dataDir, "--script",   scriptPath};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~FaultSession() {
        if (fd_ >= 0) close(fd_);
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // Reads until the output holds `n` complete printed save files; false at the end of the output.
    bool ReadUntilSaves(size_t n) {
        while (Saves().size() < n)
            if (!ReadSome()) return false;
        return true;
    }
    // Kills the process, then takes whatever it had written before it died.
    void Kill() {
        kill(pid_, SIGKILL);
        while (ReadSome()) {
        }
        waitpid(pid_, &status_, 0);
    }
    // Reads to the end of the output and waits for the exit.
    void Wait() {
        while (ReadSome()) {
        }
        waitpid(pid_, &status_, 0);
    }
    bool killedBySignal() const { return status_ >= 0 && WIFSIGNALED(status_); }

    // Every complete save file the `save` command printed, in order. The printed file is the
    // pretty-printed record: a "{" line through a "}" line.
    std::vector<std::string> Saves() const {
        std::vector<std::string> saves;
        size_t at = 0;
        while ((at = out_.find("\n{\n", at)) != std::string::npos) {
            size_t end = out_.find("\n}\n", at);
            if (end == std::string::npos) break;
            saves.push_back(out_.substr(at + 1, end + 2 - (at + 1)));
            at = end + 2;
        }
        return saves;
    }
    const std::string& out() const { return out_; }

private:
    bool ReadSome() {
        char buf[8192];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        out_.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    std::string out_ = "\n"; // so the first printed file also follows a line break
};

// The quality the script picks at step i (from 1): it cycles, so neighbouring saves always differ.
const char* const kQualityButtons[] = {"lowQuality", "mediumQuality", "highQuality"};
int QualityAtStep(int step) {
    return step % 3;
}

TEST(KilledSession, TheSaveAlwaysLoadsAndIsAtMostOneSaveBehind) {
    platformtest::TempFolder work;
    const std::string seedDir = work / "seed";
    std::filesystem::create_directories(seedDir);

    // A player who has accepted the consent and chosen low quality.
    {
        std::string script = work / "first.script";
        ASSERT_TRUE(engine::WriteFileAtomic(script,
                                            "frames 1\nclick Canvas/privacyPanel/consentBox/acceptBtn\n"
                                            "wait 6\nclick Canvas/otherBtns/settingBtn\n"
                                            "click Canvas/settingPanel/quality/lowQuality\nquit\n"));
        FaultSession first(seedDir, script);
        ASSERT_TRUE(first.started());
        first.Wait();
        std::optional<SaveData> seeded = LoadableSave(seedDir + "/SavedGame.json");
        ASSERT_TRUE(seeded) << first.out();
        ASSERT_FALSE(seeded->FirstStart);
        ASSERT_EQ(seeded->QualitySetting, 0);
    }

    // Each step changes the quality (one save) and prints the file as it is on disk.
    constexpr int kSteps = 24;
    std::string script = "wait 5.5\nclick Canvas/otherBtns/settingBtn\nsave\n";
    for (int step = 1; step <= kSteps; ++step)
        script += std::string("click Canvas/settingPanel/quality/") + kQualityButtons[QualityAtStep(step)] +
                  "\nsave\n";
    // Never reached: every run is killed before. A manual clock runs 60 game seconds in well under a
    // second, which a loaded machine can let pass between a printed save and the kill; ten million
    // frames take minutes.
    script += "frames 10000000\nquit\n";
    const std::string scriptPath = work / "steps.script";
    ASSERT_TRUE(engine::WriteFileAtomic(scriptPath, script));

    std::mt19937 rng(12);
    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        const std::string dir = work / ("run" + std::to_string(run));
        std::filesystem::create_directories(dir);
        for (const char* file : {"SavedGame.json", "prefs.json"})
            if (engine::FileExists(seedDir + "/" + file))
                std::filesystem::copy_file(seedDir + "/" + file, dir + "/" + file);

        // Some runs die during start-up, the others while the steps save; a few microseconds to two
        // milliseconds after a printed save, to land anywhere in the next click and its write.
        const int afterSaves = std::uniform_int_distribution<int>(-1, kSteps - 2)(rng);
        const int delayMicros = afterSaves < 0 ? std::uniform_int_distribution<int>(0, 300000)(rng)
                                               : std::uniform_int_distribution<int>(0, 2000)(rng);
        SCOPED_TRACE("run " + std::to_string(run) + ": killed " + std::to_string(delayMicros) +
                     " us after save " + std::to_string(afterSaves));
        FaultSession session(dir, scriptPath);
        ASSERT_TRUE(session.started());
        if (afterSaves >= 0) {
            ASSERT_TRUE(session.ReadUntilSaves(static_cast<size_t>(afterSaves) + 1)) << session.out();
        }
        usleep(static_cast<useconds_t>(delayMicros));
        session.Kill();
        EXPECT_TRUE(session.killedBySignal()) << "the run ended before it was killed";

        std::optional<SaveData> after = LoadableSave(dir + "/SavedGame.json");
        ASSERT_TRUE(after) << "the save file does not load:\n"
                           << engine::ReadFile(dir + "/SavedGame.json").value_or("(missing)");
        EXPECT_FALSE(after->FirstStart);
        const std::vector<std::string> printed = session.Saves();
        if (printed.empty()) {
            // Killed before the menu: the progress of the seeded file.
            EXPECT_EQ(after->QualitySetting, 0);
            continue;
        }
        // The last save the game printed was complete on disk; the file holds it, or the one after.
        const int lastStep = static_cast<int>(printed.size()) - 1;
        std::string fileNow = engine::ReadFile(dir + "/SavedGame.json").value_or("");
        if (!fileNow.empty() && fileNow.back() == '\n') fileNow.pop_back();
        if (fileNow == printed.back()) continue;
        EXPECT_EQ(after->QualitySetting, QualityAtStep(lastStep + 1))
            << "neither the last printed save (step " << lastStep << ") nor the next one";
        SaveData expected;
        ASSERT_TRUE(QX_SaveLoad::FromJson(printed.back(), expected));
        expected.QualitySetting = after->QualitySetting;
        expected.hashOfSaveData = after->hashOfSaveData;
        EXPECT_EQ(QX_SaveLoad::ToJson(*after), QX_SaveLoad::ToJson(expected)) << "only the quality moved on";
    }

    // The next start of each run leaves nothing of the killed writes behind.
    for (int run = 0; run < kRuns; ++run) {
        const std::string dir = work / ("run" + std::to_string(run));
        Result next = RunGame({"--headless", "--data-dir", dir, "--script", "-"}, "frames 1\nquit\n");
        EXPECT_EQ(next.code, 0) << next.out;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string()[0], '.')
                << "left after the next start: " << entry.path();
    }
}

} // namespace
