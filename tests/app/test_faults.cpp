// Faults around the save file: a data folder that turns read-only or full during play, and the game
// killed at random moments of a scripted session. Progress is never lost and the file always loads.
#include "content/Scenes.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "engine/FileIO.h"
#include "engine/PlatformTestSupport.h"
#include "engine/World.h"
#include "gameservices/ServiceWorker.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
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
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        content::RegisterScenes(world());
        world().LoadSceneImmediate(0);
        Frames(1);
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
    EXPECT_EQ(failures, 3);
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

// --- the game killed at random moments ---

// A headless session reading its script from a file; its output is read as it comes.
class Session {
public:
    Session(const std::string& dataDir, const std::string& scriptPath) {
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
    ~Session() {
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
        Session first(seedDir, script);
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
        Session session(dir, scriptPath);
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
}

} // namespace
