// The preferences store: exact round trips through the file, typed reads, corrupt and unwritable files.
#include "engine/Preferences.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include "PlatformTestSupport.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using engine::Application;
using engine::PlayerPrefs;

namespace {

// Each test gets a fresh process state and its own data folder.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so dir is an empty folder of its own
    // by the time this runs.
    void SetUp() override { Restart(); }
    void TearDown() override {
        // This runs before dir is destroyed, because fixture members outlive TearDown. The console
        // goes back to stderr since Restart silenced it, and later tests in the same process may
        // need it.
        engine::ResetProcessState();
        engine::Log::SetConsole(stderr);
    }
    // What a new run of the game sees: nothing cached, the same data folder.
    void Restart() {
        // The reset must come first, so that the console and data folder chosen below are the ones
        // in force afterwards.
        engine::ResetProcessState();
        engine::Log::SetConsole(nullptr);
        Application::SetPersistentDataPath(dir.path());
    }
    std::string PrefsFile() const { return dir / "prefs.json"; }

    platformtest::TempFolder dir;
};

// Comparing with == would accept 0.0f for -0.0f, so a lost sign would go unnoticed. The bytes
// differ.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndRestartExactly) {
    const std::pair<const char*, int> ints[] = {
        {"levelReached", 7}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}};
    // 0.1f and 1/3 come back exactly only if enough digits are written, max and denorm_min are the
    // ends of the range, and 16777216 is a float that looks like an integer. JSON has no number
    // form for infinity or NaN, so these need another form in the file.
    const std::pair<const char*, float> floats[] = {
        {"Value0", 0.1f},
        {"third", 1.0f / 3.0f},
        {"big", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negzero", -0.0f},
        {"whole", 16777216.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // The last entry passes its length, 3, because a string built from the bare literal would stop
    // at the zero byte and hold only "a".
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"quotes", "say \"hi\"\\ \n\t"},
        {"utf8", "caf\xc3\xa9 \xe2\x98\x83"},
        {"nul", std::string("a\0b", 3)},
    };
    for (auto& [k, v] : ints)
        PlayerPrefs::SetInt(k, v);
    for (auto& [k, v] : floats)
        PlayerPrefs::SetFloat(k, v);
    for (auto& [k, v] : strings)
        PlayerPrefs::SetString(k, v);
    PlayerPrefs::Save();
    ASSERT_TRUE(engine::FileExists(PrefsFile()));

    // Without this the reads below would be answered from memory and prove nothing about the file.
    Restart();
    // No entry holds 42, so a lost key shows as a mismatch. A default of 0 would let a missing
    // "zero" pass.
    for (auto& [k, v] : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(k, 42), v) << k;
    for (auto& [k, v] : floats) {
        float got = PlayerPrefs::GetFloat(k, 42.0f);
        // NaN compares unequal to itself, so the test asks only that a NaN comes back, not that
        // its bits match.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(got)) << k;
        else
            EXPECT_TRUE(SameBits(got, v)) << k << ": wrote " << v << ", read " << got;
    }
    for (auto& [k, v] : strings)
        EXPECT_EQ(PlayerPrefs::GetString(k, "default"), v) << k;

    // The file is plain JSON that keeps each value's type.
    auto doc = nlohmann::json::parse(*engine::ReadFile(PrefsFile()));
    // Values are grouped by type first and key second. On a document that is not const, operator[]
    // yields null for a missing key, so a gap fails the comparison.
    EXPECT_EQ(doc["int"]["levelReached"], 7);
    EXPECT_EQ(doc["string"]["empty"], "");
    EXPECT_TRUE(doc["float"]["third"].is_number_float());
}

TEST_F(PlayerPrefsTest, ReadingWithAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    // HasKey ignores the type: it finds the key although the float and string reads above fell
    // back to their defaults.
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));

    // Setting another type replaces the value, and the type survives the file.
    PlayerPrefs::SetString("k", "five");
    PlayerPrefs::Save();
    Restart();
    // Had the old int entry stayed in the file beside the string, this would give 5 instead of the
    // default.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "five");

    PlayerPrefs::SetFloat("f", 2.0f);
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    PlayerPrefs::Save();
    Restart();
    // The file still held "k" as "five" from the earlier Save, so a deletion made only in memory
    // would bring it back here.
    EXPECT_FALSE(PlayerPrefs::HasKey("k")) << "DeleteAll reaches the file on Save";
}

TEST_F(PlayerPrefsTest, ReadsTheFileLazilyAndWritesOnlyWhatChanged) {
    ASSERT_TRUE(engine::WriteFileAtomic(PrefsFile(), R"({"int": {"MY_REWARD_KEY": 300}})"));
    Restart();
    PlayerPrefs::Save(); // nothing read, nothing changed
    // The raw text is compared, so even a rewrite that changed nothing but the layout would fail.
    EXPECT_EQ(engine::ReadFile(PrefsFile()), R"({"int": {"MY_REWARD_KEY": 300}})");

    // This write is the first use of the store since the restart, so the existing entries must be
    // loaded before Save replaces the file.
    PlayerPrefs::SetInt("levelReached", 2);
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("MY_REWARD_KEY"), 300) << "an existing key is kept when another is saved";
    EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 2);

    // Unsaved changes are gone after a restart: the reset drops the cache and rereads the file.
    PlayerPrefs::SetInt("levelReached", 99);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 2);

    // A run that never touches the store creates no file.
    platformtest::TempFolder other;
    // Restart is not used here, because it would point the store back at dir.
    engine::ResetProcessState();
    Application::SetPersistentDataPath(other.path());
    EXPECT_EQ(PlayerPrefs::GetInt("x", 1), 1);
    // A read that falls back to its default does not count as a change, so there is nothing to
    // write.
    PlayerPrefs::Save();
    EXPECT_TRUE(other.List().empty());
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The cases cover broken syntax, a root that is no object, values of the wrong type, an int
    // out of range (4294967296 is 2^32), an unknown section, a section that is no object, and one
    // key under two types. A single bad entry rejects the whole file.
    const char* bad[] = {
        "{not json",
        "",
        "[1, 2]",
        R"({"int": {"a": "seven"}})",
        R"({"int": {"a": 1.5}})",
        R"({"int": {"a": 4294967296}})",
        R"({"float": {"a": null}})",
        R"({"string": {"a": 3}})",
        R"({"bool": {"a": true}})",
        R"({"int": [1]})",
        R"({"int": {"a": 1}, "float": {"a": 2.0}})",
    };
    for (const char* content : bad) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(engine::WriteFileAtomic(PrefsFile(), content));
        // A copy left by the previous case would push this one to another name, such as
        // ".corrupt.1".
        engine::DeleteFile(PrefsFile() + ".corrupt");
        Restart();
        // The capture starts before the first read, since the file is loaded, and the warning
        // logged, only then.
        engine::LogCapture log;

        EXPECT_EQ(PlayerPrefs::GetInt("a", -5), -5);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        // Two reads have happened by now, but only the first one loads the file and warns.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("prefs.json.corrupt"));
        EXPECT_EQ(engine::ReadFile(PrefsFile() + ".corrupt"), content)
            << "the bad file is kept byte for byte";
        EXPECT_FALSE(engine::FileExists(PrefsFile()));

        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Save();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        engine::DeleteFile(PrefsFile());
    }
}

TEST_F(PlayerPrefsTest, AFileNestedTooDeepIsKeptAsideWithTheReason) {
    // The brackets balance, so the text is well-formed JSON and only its depth is at fault. The
    // valid "a" comes before the deep part, which would expose a partial load.
    const std::string content =
        R"({"int": {"a": 1}, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    ASSERT_TRUE(engine::WriteFileAtomic(PrefsFile(), content));
    Restart();
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << "nothing of it is read";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("is nested more than 64 levels deep; kept aside as"));
    EXPECT_EQ(engine::ReadFile(PrefsFile() + ".corrupt"), content);
}

TEST_F(PlayerPrefsTest, ASecondCorruptFileDoesNotReplaceTheFirst) {
    ASSERT_TRUE(engine::WriteFileAtomic(PrefsFile(), "first"));
    // This read loads the store and moves the bad file away, which frees the name for the second
    // one.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    ASSERT_TRUE(engine::WriteFileAtomic(PrefsFile(), "second"));
    // The store is already loaded, so it takes a restart to make it look at the new file.
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(engine::ReadFile(PrefsFile() + ".corrupt"), "first");
    EXPECT_EQ(engine::ReadFile(PrefsFile() + ".corrupt.1"), "second");
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAside) {
    ASSERT_EQ(::mkdir(PrefsFile().c_str(), 0700), 0); // a folder where the file should be
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("cannot be read"));
    // Moving the folder aside freed the path, so Save can put a regular file there.
    PlayerPrefs::SetInt("a", 4);
    PlayerPrefs::Save();
    EXPECT_TRUE(engine::FileExists(PrefsFile()));
    // The exact listing also shows that saving leaves no temporary file behind.
    EXPECT_EQ(dir.List(), (std::set<std::string>{"prefs.json", "prefs.json.corrupt"}));
}

TEST_F(PlayerPrefsTest, FailingSavesAreSaidOnceKeepTheValuesAndRetry) {
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "file", "x"));
    struct Case {
        const char* name;
        std::string dataDir;
        std::string blocker; // made after the store is loaded
    };
    // In the first case the data folder cannot be created, because its parent is a regular file.
    // In the second the folder is fine, but a directory occupies the name of the file.
    const Case cases[] = {
        {"data folder under a file", dir / "file/driveschool", ""},
        {"prefs.json is a folder", dir / "d", dir / "d/prefs.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetProcessState();
        Application::SetPersistentDataPath(c.dataDir);
        // This loads the store while the path is still clear. A blocker already there would be
        // moved aside on load, as in UnreadableFileIsKeptAside, and the save would then succeed.
        PlayerPrefs::SetInt("levelReached", 4);
        if (!c.blocker.empty()) {
            ASSERT_EQ(::mkdir(c.dataDir.c_str(), 0700), 0);
            ASSERT_EQ(::mkdir(c.blocker.c_str(), 0700), 0);
        }
        engine::LogCapture log;
        PlayerPrefs::Save();
        PlayerPrefs::Save(); // failing storage is said once, not at every save
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 4) << "memory keeps the value";

        // Still unsaved, so a later Save to a good folder writes it, and says saving works again.
        Application::SetPersistentDataPath(dir / "good");
        // Only the path changed, with no reset, so the value is still in memory and still marked
        // as unsaved.
        PlayerPrefs::Save();
        EXPECT_TRUE(log.Contains("saving works again"));
        // One line is the earlier error and the other the recovery message.
        EXPECT_EQ(log.Lines().size(), 2u);
        Restart();
        // Restart has pointed the store at dir itself, so the folder must be set again before the
        // first read.
        Application::SetPersistentDataPath(dir / "good");
        EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 4);
        // Left in place, this file would already hold 4 and let the next case pass without a
        // working save.
        engine::DeleteFile(dir / "good/prefs.json");
    }
}
