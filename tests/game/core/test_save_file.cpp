// The save file: its layout, the tamper hash (recomputed here with OpenSSL), resets, guards against
// out-of-range values, crash-safe replacement and failed writes.
//
// Index of this file:
// - Reading and editing the file by hand
// - The fixture
// - Layout and hash
// - Reading back
// - Tampering
// - Guards and start-up
// - Deleting and writing
#include "core/GameConstraints.h"
#include "core/GameStart.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/ProcessState.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// ==== Reading and editing the file by hand ====

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr), 1);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

const std::string kHashKey = "\"hashOfSaveData\": \"";

// The stored hash, read straight from the text.
std::string StoredHash(const std::string& text) {
    auto at = text.find(kHashKey);
    if (at == std::string::npos) return "<no hash key>";
    auto start = at + kHashKey.size();
    return text.substr(start, text.find('"', start) - start);
}

// The file's own text with the hash value emptied: what the hash must be taken over.
std::string WithEmptyHash(const std::string& text) {
    auto at = text.find(kHashKey);
    if (at == std::string::npos) return text;
    auto start = at + kHashKey.size();
    return text.substr(0, start) + text.substr(text.find('"', start));
}

// True when the stored hash is 64 lower-case hex digits and matches the text.
::testing::AssertionResult HashVerifies(const std::string& text) {
    std::string stored = StoredHash(text);
    if (stored.size() != 64 || stored.find_first_not_of("0123456789abcdef") != std::string::npos)
        return ::testing::AssertionFailure()
               << "stored hash '" << stored << "' is not 64 lower-case hex digits";
    std::string expected = Sha256Hex(WithEmptyHash(text));
    if (stored != expected)
        return ::testing::AssertionFailure() << "stored " << stored << ", content hashes to " << expected;
    return ::testing::AssertionSuccess();
}

// Re-signs an edited file, as someone who knows the hash rule would.
std::string Restamp(const std::string& text) {
    std::string emptied = WithEmptyHash(text);
    auto start = emptied.find(kHashKey) + kHashKey.size();
    return emptied.substr(0, start) + Sha256Hex(emptied) + emptied.substr(start);
}

// Replaces the one occurrence of `from`; fails the test when it is not there exactly once.
std::string ReplaceOnce(const std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "'" << from << "' not in the file";
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "'" << from << "' more than once";
    if (at == std::string::npos) return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

const std::vector<std::string> kKeysInOrder = {"Level",
                                               "ValetLevelNumber",
                                               "easeParkingLevelNumber",
                                               "spinAvailable",
                                               "TotalCash",
                                               "Music",
                                               "CarReward",
                                               "hashOfSaveData",
                                               "LevelPlayed",
                                               "ruleAlert",
                                               "QualitySetting",
                                               "FirstStart",
                                               "GameVolume",
                                               "isMusicOn",
                                               "isSoundEffectOn",
                                               "GameSounds",
                                               "lastSpinTime",
                                               "ControlSelected",
                                               "valetModeUnlock",
                                               "EaseModeUnlocked",
                                               "DebugHours",
                                               "Mode2_LastSelectedLevel",
                                               "Mode3_LastSelectedLevel",
                                               "Mode4_LastSelectedLevel",
                                               "currentCamera",
                                               "isShowTutorial",
                                               "isLastLevelPlayed_mode2",
                                               "isLastLevelPlayed_mode3",
                                               "Mode1_UnlockedLevel",
                                               "colorUnlocked",
                                               "Mode2_UnlockedLevel",
                                               "Mode3_UnlockedLevel",
                                               "PlayerUnlockNumber",
                                               "TempPlayerNumbers",
                                               "selectedCar",
                                               "allCarsColors"};

const std::string kReset = "Save file modification detected, Resetting your progress !";

// ==== The fixture ====

class SaveFileTest : public testsupport::SceneFixture {
protected:
    // Our own capture, so a test can clear it between rounds.
    engine::LogCapture logs;
    bool Has(const std::string& fragment) const { return logs.Contains(fragment); }

    std::string Path() const { return dataDir() + "/SavedGame.json"; }

    std::string FileText() {
        auto text = engine::ReadFile(Path());
        EXPECT_TRUE(text.has_value()) << "no save file at " << Path();
        return text.value_or("");
    }
    void WriteText(const std::string& text) { ASSERT_TRUE(engine::WriteFileAtomic(Path(), text)); }

    // What a game start does: the first scene's GameStart creates the record and loads the file.
    void StartGame() {
        Build([](engine::World& w) { w.CreateEntity("GameStart")->AddComponent<GameStart>(); });
    }
    // A new process on the same data folder.
    void Restart() {
        engine::ResetProcessState();
        engine::Application::SetPersistentDataPath(dataDir());
        StartGame();
    }
    // A valid file written by the game, from a new game, with a non-default coin count.
    std::string SavedWithCash(int cash) {
        engine::DeleteFile(Path());
        Restart();
        SaveData::Instance->TotalCash = cash;
        EXPECT_TRUE(QX_SaveLoad::SaveProgress());
        return FileText();
    }
    // Index of the first captured log line containing the fragment, or -1.
    int LineOf(const std::string& fragment) const {
        const auto& lines = logs.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    void ExpectResetToDefaults() {
        EXPECT_NE(LineOf(kReset), -1);
        EXPECT_GT(LineOf("Game Load Successful --> " + Path()), LineOf(kReset));
        ASSERT_TRUE(SaveData::Instance);
        EXPECT_EQ(SaveData::Instance->TotalCash, 200);
        EXPECT_TRUE(SaveData::Instance->FirstStart);
        std::string text = FileText();
        EXPECT_TRUE(HashVerifies(text));
        EXPECT_EQ(Json::parse(text)["TotalCash"], 200);
    }
};

// ==== Layout and hash ====

TEST_F(SaveFileTest, FirstStartWritesDefaultsInRecordOrderWithAVerifiableHash) {
    ASSERT_FALSE(engine::FileExists(Path()));
    StartGame();

    EXPECT_TRUE(Has("New Game Creation Successful --> " + Path()));
    EXPECT_FALSE(Has("Game Load Successful")); // a new game stops after writing the defaults
    EXPECT_TRUE(GameConstraints::Instance().Initialized);

    std::string text = FileText();
    EXPECT_TRUE(HashVerifies(text));
    Json doc = Json::parse(text);
    std::vector<std::string> keys;
    for (auto& [key, value] : doc.items())
        keys.push_back(key);
    EXPECT_EQ(keys, kKeysInOrder); // LastRewardTime is memory-only
    EXPECT_EQ(doc["TotalCash"], 200);
    EXPECT_EQ(doc["Level"], 1);
    EXPECT_EQ(doc["FirstStart"], true);
    EXPECT_EQ(doc["LevelPlayed"], Json::array());
    ASSERT_EQ(doc["allCarsColors"].size(), 10u);
    std::vector<std::string> carKeys;
    for (auto& [key, value] : doc["allCarsColors"][0].items())
        carKeys.push_back(key);
    EXPECT_EQ(carKeys, (std::vector<std::string>{"carUnlockColors", "LastSelectedColor", "CheckColor",
                                                 "ColorChanged"}));
    EXPECT_EQ(doc["allCarsColors"][0]["CheckColor"], Json::parse("[false,false,false,false,false,false]"));
}

TEST_F(SaveFileTest, HashGeneratorIsLowerCaseHexSha256) {
    // Known digests: the empty text and "abc".
    EXPECT_EQ(QX_SaveLoad::HashGenerator(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(QX_SaveLoad::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(QX_SaveLoad::HashGenerator("\xc3\xa9t\xc3\xa9"),
              Sha256Hex("\xc3\xa9t\xc3\xa9")); // UTF-8 bytes as they are
}

// ==== Reading back ====

TEST_F(SaveFileTest, ProgressSurvivesARestart) {
    StartGame();
    SaveData& d = *SaveData::Instance;
    d.TotalCash = 4321;
    d.Mode1_UnlockedLevel = {0, 1, 2};
    d.lastSpinTime = "2024-05-01 10:00:00";
    d.allCarsColors[4].carUnlockColors = {0, 3};
    d.allCarsColors[4].LastSelectedColor = 3;
    d.allCarsColors[4].CheckColor[3] = true;
    d.allCarsColors[4].ColorChanged = true;
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    EXPECT_TRUE(HashVerifies(FileText()));
    EXPECT_EQ(FileText(), QX_SaveLoad::ToJson(d)); // the stored text is the record's own text

    Restart();
    EXPECT_FALSE(Has(kReset));
    EXPECT_TRUE(Has("Game Load Successful --> " + Path()));
    const SaveData& r = *SaveData::Instance;
    EXPECT_EQ(r.TotalCash, 4321);
    EXPECT_EQ(r.Mode1_UnlockedLevel, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.lastSpinTime, "2024-05-01 10:00:00");
    EXPECT_EQ(r.allCarsColors[4].carUnlockColors, (std::vector<int>{0, 3}));
    EXPECT_EQ(r.allCarsColors[4].LastSelectedColor, 3);
    EXPECT_TRUE(r.allCarsColors[4].CheckColor[3]);
    EXPECT_TRUE(r.allCarsColors[4].ColorChanged);
}

TEST_F(SaveFileTest, FloatsReadBackExactly) {
    const float values[] = {
        0.1f,        1.0f / 3.0f, 0.0f,    -0.0f,   1e-7f,
        123456.789f, 16777217.0f, FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
        -2.5e-38f};
    for (float f : values) {
        SCOPED_TRACE(f);
        SavedWithCash(200);
        logs.Clear();
        SaveData::Instance->GameVolume = f;
        SaveData::Instance->GameSounds = std::nextafter(f, 1.0f);
        ASSERT_TRUE(QX_SaveLoad::SaveProgress());
        float sounds = SaveData::Instance->GameSounds;
        Restart();
        EXPECT_EQ(std::bit_cast<uint32_t>(SaveData::Instance->GameVolume), std::bit_cast<uint32_t>(f));
        EXPECT_EQ(std::bit_cast<uint32_t>(SaveData::Instance->GameSounds), std::bit_cast<uint32_t>(sounds));
        EXPECT_FALSE(Has(kReset));
    }
    // Written in their short form, as a person editing the file would expect.
    Restart();
    SaveData::Instance->GameVolume = 0.1f;
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    EXPECT_NE(FileText().find("\"GameVolume\": 0.1,"), std::string::npos);
}

// ==== Tampering ====

TEST_F(SaveFileTest, EditedValueWithoutNewHashResetsProgress) {
    std::string text = SavedWithCash(777);
    WriteText(ReplaceOnce(text, "\"TotalCash\": 777", "\"TotalCash\": 778"));

    Restart();
    ExpectResetToDefaults();
}

TEST_F(SaveFileTest, EditedValueWithRecomputedHashLoadsUnchanged) {
    std::string text = SavedWithCash(777);
    WriteText(Restamp(ReplaceOnce(text, "\"TotalCash\": 777", "\"TotalCash\": 99999")));

    Restart();
    EXPECT_FALSE(Has(kReset));
    EXPECT_EQ(SaveData::Instance->TotalCash, 99999);
}

TEST_F(SaveFileTest, ANegativeSpinCountFromASignedFileIsReadAsZero) {
    struct Case {
        const char* saved;
        int read;
    };
    for (Case c : {Case{"-5", 0}, Case{"-2147483648", 0}, Case{"0", 0}, Case{"3", 3}}) {
        SCOPED_TRACE(c.saved);
        std::string text = SavedWithCash(777);
        WriteText(
            Restamp(ReplaceOnce(text, "\"spinAvailable\": 0", std::string("\"spinAvailable\": ") + c.saved)));
        logs.Clear();
        Restart();
        EXPECT_FALSE(Has(kReset)) << "the rest of the file is kept";
        EXPECT_EQ(SaveData::Instance->TotalCash, 777);
        EXPECT_EQ(SaveData::Instance->spinAvailable, c.read);
    }
}

// A file nested far deeper than any record (here under a key the record does not have) is refused
// before it is parsed, like any unreadable file: the progress starts over and the file is replaced.
// One level less loads as it always has.
TEST_F(SaveFileTest, AFileNestedTooDeepIsRefusedAndReplaced) {
    struct Case {
        int depth; // arrays inside the record, which is one level itself
        bool refused;
    };
    for (Case c : {Case{100000, true}, Case{64, true}, Case{63, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string text = SavedWithCash(777);
        const std::string nested =
            std::string(static_cast<size_t>(c.depth), '[') + std::string(static_cast<size_t>(c.depth), ']');
        WriteText(ReplaceOnce(text, "\"Level\": 1,", "\"deep\": " + nested + ",\n  \"Level\": 1,"));
        logs.Clear();
        Restart();
        EXPECT_EQ(Has("Save file is not a readable record (nested more than 64 levels deep)"), c.refused);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error), c.refused ? 1 : 0);
        if (c.refused) {
            ExpectResetToDefaults();
        } else {
            // Keys the record does not have are ignored, and the hash covers the record only.
            EXPECT_FALSE(Has(kReset));
            EXPECT_EQ(SaveData::Instance->TotalCash, 777);
        }
    }
}

TEST_F(SaveFileTest, MissingKeyPassesOnlyWhenItsSavedValueWasTheDefault) {
    struct Case {
        const char* line; // removed from the file, the hash left as it was
        bool resets;
    };
    const Case cases[] = {
        {"  \"DebugHours\": 1,\n", false},           {"  \"lastSpinTime\": \"\",\n", false},
        {"  \"Mode1_UnlockedLevel\": [],\n", false}, {"  \"TotalCash\": 777,\n", true},
        {"  \"spinAvailable\": 3,\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SavedWithCash(777);
        SaveData::Instance->spinAvailable = 3;
        ASSERT_TRUE(QX_SaveLoad::SaveProgress());
        WriteText(ReplaceOnce(FileText(), c.line, ""));
        logs.Clear();
        Restart();
        EXPECT_EQ(SaveData::Instance->TotalCash, c.resets ? 200 : 777);
        EXPECT_EQ(Has(kReset), c.resets);
    }
}

TEST_F(SaveFileTest, LevelPlayedAndLastRewardTimeAreOutsideTheHash) {
    StartGame();
    std::string before = QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(QX_SaveLoad::SaveObjectCreator()));
    SaveData::Instance->LastRewardTime = std::chrono::system_clock::now();
    SaveData::Instance->LevelPlayed = {4, 5};
    EXPECT_EQ(QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(QX_SaveLoad::SaveObjectCreator())), before);

    // Saved with the list filled in: the stored hash is still the one taken without it, and the
    // file loads with the list as stored.
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    std::string text = FileText();
    EXPECT_EQ(StoredHash(text), before);
    EXPECT_TRUE(
        HashVerifies(ReplaceOnce(text, "\"LevelPlayed\": [\n    4,\n    5\n  ],", "\"LevelPlayed\": [],")));
    EXPECT_EQ(text, QX_SaveLoad::ToJson(*SaveData::Instance));
    Restart();
    EXPECT_FALSE(Has(kReset));
    EXPECT_EQ(SaveData::Instance->LevelPlayed, (std::vector<int>{4, 5}));
    EXPECT_EQ(SaveData::Instance->LastRewardTime, SaveData().LastRewardTime); // a fresh record's value
}

TEST_F(SaveFileTest, FileThatIsNotTheRecordIsHandledLikeATamperedOne) {
    // Each edit is re-signed, so only the unreadable value can cause the reset.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    const Case edits[] = {
        {"string for int", "\"TotalCash\": 777", "\"TotalCash\": \"777\""},
        {"number for bool", "\"Music\": true", "\"Music\": 1"},
        {"fraction for int", "\"Level\": 1,", "\"Level\": 1.5,"},
        {"int out of range", "\"Level\": 1,", "\"Level\": 99999999999,"},
        {"null for string", "\"lastSpinTime\": \"\"", "\"lastSpinTime\": null"},
        {"object for list", "\"Mode1_UnlockedLevel\": []", "\"Mode1_UnlockedLevel\": {}"},
        {"bool in int list", "\"Mode1_UnlockedLevel\": []", "\"Mode1_UnlockedLevel\": [true]"},
        {"list for record list", "\"allCarsColors\": [", "\"allCarsColors\": 5, \"x\": ["},
        {"string in car record", "\"ColorChanged\": false\n    }\n  ]",
         "\"ColorChanged\": \"no\"\n    }\n  ]"},
    };
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        std::string text = SavedWithCash(777);
        WriteText(Restamp(ReplaceOnce(text, c.from, c.to)));
        logs.Clear();
        Restart();
        ExpectResetToDefaults();
    }
    for (const char* whole : {"", "{ not json", "[]", "null", "\"text\""}) {
        SCOPED_TRACE(std::string("whole file: ") + whole);
        SavedWithCash(777);
        WriteText(whole);
        logs.Clear();
        Restart();
        ExpectResetToDefaults();
    }
}

// ==== Guards and start-up ====

TEST_F(SaveFileTest, OutOfRangeValuesFromAValidFileAreKeptButGuarded) {
    StartGame();
    SaveData& d = *SaveData::Instance;
    d.selectedCar = 99;
    d.Level = -3;
    d.allCarsColors.resize(3);
    d.allCarsColors[0].CheckColor = {true, false};
    d.allCarsColors[1].CheckColor = std::vector<bool>(8, true);
    ASSERT_TRUE(QX_SaveLoad::SaveProgress()); // a correctly signed file holding these values

    Restart();
    EXPECT_FALSE(Has(kReset));
    SaveData& r = *SaveData::Instance;
    EXPECT_EQ(r.selectedCar, 99); // used unchanged...
    EXPECT_EQ(r.Level, -3);
    ASSERT_EQ(r.allCarsColors.size(), 10u); // ...but padded so no car number runs out of range
    for (const CarColors& c : r.allCarsColors)
        EXPECT_EQ(c.CheckColor.size(), 6u);
    EXPECT_EQ(r.allCarsColors[1].CheckColor, std::vector<bool>(6, true));
    // Start-up gave the padded cars their colour 0 as well.
    for (const CarColors& c : r.allCarsColors)
        EXPECT_TRUE(c.CheckColor[0]);

    logs.Clear();
    EXPECT_EQ(r.SelectedCarIndex(10), 0);
    EXPECT_EQ(r.SelectedCarIndex(0), -1);
    EXPECT_EQ(SaveData::CheckedIndex(r.Level, 5, "Level"), -1);
    EXPECT_EQ(r.CarColorsFor(99), nullptr);
    EXPECT_EQ(r.CarColorsFor(9), &r.allCarsColors[9]);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 4);
    r.selectedCar = 7;
    EXPECT_EQ(r.SelectedCarIndex(10), 7);

    // The next save writes the full form.
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    Json doc = Json::parse(FileText());
    ASSERT_EQ(doc["allCarsColors"].size(), 10u);
    for (auto& c : doc["allCarsColors"])
        EXPECT_EQ(c["CheckColor"].size(), 6u);
}

TEST_F(SaveFileTest, StartUpGivesEveryCarColourZeroAndKeepsBoughtColours) {
    StartGame();
    SaveData& d = *SaveData::Instance;
    d.allCarsColors = std::vector<CarColors>(10);
    d.allCarsColors[2].carUnlockColors = {0, 4};
    d.allCarsColors[2].LastSelectedColor = 4;
    d.allCarsColors[2].CheckColor = {true, false, false, false, true, false};
    d.allCarsColors[2].ColorChanged = true;
    d.allCarsColors[5].LastSelectedColor = 3; // never owned colour 0: seeding resets the choice
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    std::string onDisk = FileText();

    Restart();
    const SaveData& r = *SaveData::Instance;
    for (int car = 0; car < 10; ++car) {
        SCOPED_TRACE(car);
        const CarColors& c = r.allCarsColors[static_cast<size_t>(car)];
        EXPECT_EQ(std::count(c.carUnlockColors.begin(), c.carUnlockColors.end(), 0), 1);
        EXPECT_TRUE(c.CheckColor[0]);
    }
    EXPECT_EQ(r.allCarsColors[2].carUnlockColors, (std::vector<int>{0, 4}));
    EXPECT_EQ(r.allCarsColors[2].LastSelectedColor, 4);
    EXPECT_TRUE(r.allCarsColors[2].CheckColor[4]);
    EXPECT_EQ(r.allCarsColors[5].LastSelectedColor, 0);
    EXPECT_EQ(FileText(), onDisk); // seeding changes memory only
}

TEST_F(SaveFileTest, SecondGameStartInTheSameProcessDoesNothing) {
    StartGame();
    SaveData* first = SaveData::Instance.get();
    first->TotalCash = 5555; // not saved: a second load would lose it
    logs.Clear();

    StartGame();
    EXPECT_EQ(SaveData::Instance.get(), first);
    EXPECT_EQ(SaveData::Instance->TotalCash, 5555);
    EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(SaveFileTest, LiveRecordIsMissingUntilMadeAndFollowsAReset) {
    using engine::LogLevel;
    using Lines = std::vector<std::string>;
    // Before any start-up: looking finds nothing and makes nothing; only a caller that needs the
    // record to act says so, at its own level.
    EXPECT_EQ(SaveData::Live(), nullptr);
    EXPECT_TRUE(logs.Lines().empty());
    EXPECT_EQ(SaveData::Live("Menu", LogLevel::Error), nullptr);
    EXPECT_EQ(SaveData::Live("Garage"), nullptr);
    EXPECT_EQ(logs.Texts(LogLevel::Error), Lines{"Menu: no progress record loaded"});
    EXPECT_EQ(logs.Texts(LogLevel::Warning), Lines{"Garage: no progress record loaded"});
    EXPECT_FALSE(SaveData::Instance);

    // A level played without one gets a single new record, and what it stores there stays.
    logs.Clear();
    SaveData::LiveOrNew("Level").TotalCash = 321;
    SaveData::LiveOrNew("Level").Level += 1;
    ASSERT_NE(SaveData::Live(), nullptr);
    EXPECT_EQ(SaveData::Live()->TotalCash, 321);
    EXPECT_EQ(SaveData::Live()->Level, 2);
    EXPECT_EQ(logs.Texts(LogLevel::Warning), Lines{"Level: no progress record loaded, using a new one"});
    EXPECT_FALSE(engine::FileExists(Path())) << "made in memory only";

    // A loaded record is handed out as it is, quietly, and a damaged file's reset is followed.
    Restart();
    SaveData::Live()->TotalCash = 4444;
    logs.Clear();
    EXPECT_EQ(&SaveData::LiveOrNew("Level"), SaveData::Live());
    EXPECT_EQ(SaveData::Live("Menu", LogLevel::Error)->TotalCash, 4444);
    EXPECT_TRUE(logs.Lines().empty());
    WriteText("{ not a record");
    QX_SaveLoad::LoadProgress();
    ASSERT_NE(SaveData::Live(), nullptr);
    EXPECT_EQ(SaveData::Live()->TotalCash, 200) << "the reset record, not the one it replaced";

    engine::ResetProcessState();
    EXPECT_EQ(SaveData::Live(), nullptr);
}

// ==== Deleting and writing ====

TEST_F(SaveFileTest, DeleteProgressRemovesTheFileAndToleratesNone) {
    StartGame();
    ASSERT_TRUE(engine::FileExists(Path()));
    QX_SaveLoad::DeleteProgress();
    EXPECT_FALSE(engine::FileExists(Path()));
    QX_SaveLoad::DeleteProgress();
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

// Tests run as root, so permission bits do not stop a write. The data folder is replaced by a plain
// file instead, which no user can create files in.
TEST_F(SaveFileTest, SaveIntoAFolderThatIsAFileFailsWithoutLosingTheRecord) {
    std::string folder = dataDir() + "/data";
    engine::Application::SetPersistentDataPath(folder);
    StartGame();
    SaveData::Instance->TotalCash = 1234;
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    std::string hashBefore = SaveData::Instance->hashOfSaveData;

    fs::rename(folder, dataDir() + "/data.moved");
    {
        std::FILE* f = std::fopen(folder.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    SaveData::Instance->TotalCash = 99;
    EXPECT_FALSE(QX_SaveLoad::SaveProgress());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(Has("Could not save progress"));
    EXPECT_EQ(SaveData::Instance->TotalCash, 99); // memory stays as the game left it
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, hashBefore);
    EXPECT_TRUE(fs::is_regular_file(folder));
    Frames(2); // and the game goes on
}

// A full disk, made real with a file-size limit: the write of the temporary fails part-way.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileByteForByte) {
    std::string before = SavedWithCash(777);
    std::string hashBefore = SaveData::Instance->hashOfSaveData;

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing us
        rlimit limit{64, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture capture;
        SaveData::Instance->TotalCash = 12345;
        bool saved = QX_SaveLoad::SaveProgress();
        int code = 0;
        if (saved) code |= 1;
        if (SaveData::Instance->hashOfSaveData != hashBefore || SaveData::Instance->TotalCash != 12345)
            code |= 2;
        if (capture.Count(engine::LogLevel::Error) != 1 || !capture.Contains("Could not save progress"))
            code |= 4;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the save claimed success";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the record in memory changed";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "no single error line";

    EXPECT_EQ(FileText(), before);
    std::set<std::string> names;
    for (auto& entry : fs::directory_iterator(dataDir()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"SavedGame.json"})); // no temporary left behind
}

// Kill a saving process at random moments: every time, the file left behind is one whole record
// with a valid hash, and the next start loads it without a reset.
TEST_F(SaveFileTest, KilledInTheMiddleOfSavingAlwaysLeavesOneCompleteValidFile) {
    StartGame();
    ASSERT_TRUE(engine::FileExists(Path()));
    std::mt19937 rng(20240501);
    const int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(ready[0]);
            SaveData& d = *SaveData::Instance;
            for (int n = 1;; ++n) {
                d.TotalCash = (round + 1) * 1000000 + n;
                d.Mode1_UnlockedLevel.assign(static_cast<size_t>(n % 40), n); // vary the file's length
                QX_SaveLoad::SaveProgress();
                if (n == 1) { // one save of this round is on disk; from here on, any moment will do
                    char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        std::string text = FileText();
        ASSERT_TRUE(HashVerifies(text)) << "round " << round;
        Json doc = Json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "round " << round;
        ASSERT_EQ(doc.size(), kKeysInOrder.size()) << "round " << round;
        ASSERT_TRUE(doc["TotalCash"].is_number_integer()) << "round " << round;
        // A record this round's child wrote, never an older one.
        EXPECT_EQ(doc["TotalCash"].get<int>() / 1000000, round + 1) << "round " << round;
    }

    Restart();
    EXPECT_FALSE(Has(kReset));
    EXPECT_EQ(SaveData::Instance->TotalCash / 1000000, kRounds);
}

} // namespace
