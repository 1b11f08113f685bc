// The remote-configuration stand-in: defaults until activation, fetch outcomes, booleans.
#include "remoteconfig/RemoteConfig.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "engine/PlatformTestSupport.h"
#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <gtest/gtest.h>

using namespace remoteconfig;
using gameservices::ServiceWorker;
using namespace std::chrono_literals;

namespace {

// Checks how configuration moves from defaults through a fetch to activation, and how its text is
// read as values and booleans. The fixture begins with reset process state, manual worker
// delivery, a temporary data folder and two defaults set to "false". Serve writes the file a fetch
// reads. Fetches and activations finish only when Pump runs the worker's jobs, so tests can look
// at the state in between.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        engine::Application::SetPersistentDataPath(dir.path());
        RemoteConfig::SetDefaultsAsync({{"valet_open", "false"}, {"ease_open", "false"}});
        // Setting defaults is a queued job too; without this pump a test would start before they
        // are in place.
        Pump();
    }
    void TearDown() override { engine::ResetProcessState(); }
    static void Pump() { ServiceWorker::Instance().Pump(); }
    void Serve(const std::string& text) {
        // A failed ASSERT leaves only this helper, so the calling test would still go on.
        ASSERT_TRUE(engine::WriteFileAtomic(dir / "remote_config.json", text));
    }

    platformtest::TempFolder dir;
};

TEST_F(RemoteConfigTest, DefaultsServeUntilAFetchIsActivated) {
    Serve(R"({"valet_open": true, "extra": 3})");
    // The served file exists but has not been fetched, so it has no effect yet.
    EXPECT_EQ(RemoteConfig::GetValue("valet_open").source, ValueSource::Default);
    EXPECT_FALSE(RemoteConfig::GetValue("valet_open").BooleanValue());

    bool called = false;
    // The callback records the task's own state, which shows that the task is already complete
    // when the callback runs.
    auto task =
        RemoteConfig::FetchAsync(0s, [&](gameservices::ServiceTaskPtr t) { called = t->IsCompleted(); });
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    Pump();
    EXPECT_TRUE(called);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_FALSE(task->IsFaulted());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_FALSE(RemoteConfig::GetValue("valet_open").BooleanValue()) << "fetched but not yet active";

    // Starts empty, so an activation that never answered differs from one that answered false.
    std::optional<bool> activated;
    RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
    Pump();
    EXPECT_EQ(activated, true);
    EXPECT_TRUE(RemoteConfig::GetValue("valet_open").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("valet_open").source, ValueSource::Remote);
    // A served number is kept as its JSON text and needs no default to be found.
    EXPECT_EQ(RemoteConfig::GetValue("extra").stringValue, "3");
    EXPECT_EQ(RemoteConfig::GetValue("ease_open").source, ValueSource::Default)
        << "not served: default stays";
    EXPECT_EQ(RemoteConfig::GetValue("unknown").source, ValueSource::Static);

    // The first activation used up the fetched values, so a second one without a new fetch answers
    // false.
    RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
    Pump();
    EXPECT_EQ(activated, false) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, FailedFetchesKeepTheDefaults) {
    struct Case {
        const char* what;
        bool online;
        const char* served; // nullptr: no file
        FetchFailureReason reason;
    };
    // Turning so deep a value back into text used to overflow the stack and end the game.
    const std::string tooDeep =
        R"({"valet_open": true, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Cases hold plain pointers; `tooDeep` is declared outside the loop so that its text outlives
    // them.
    for (Case c : {Case{"offline", false, R"({"valet_open": true})", FetchFailureReason::NoNetwork},
                   Case{"no file", true, nullptr, FetchFailureReason::NoConfig},
                   Case{"not JSON", true, "{valet", FetchFailureReason::BadConfig},
                   Case{"not an object", true, "[true]", FetchFailureReason::BadConfig},
                   Case{"nested too deep", true, tooDeep.c_str(), FetchFailureReason::BadConfig}}) {
        SCOPED_TRACE(c.what);
        engine::Device::SetInternetReachable(c.online);
        // Removes the file left by the case before, or the "no file" case would still find one.
        engine::DeleteFile(dir / "remote_config.json");
        if (c.served) Serve(c.served);
        auto task = RemoteConfig::FetchAsync(0s);
        Pump();
        EXPECT_TRUE(task->IsFaulted());
        EXPECT_FALSE(task->Error().empty());
        EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, c.reason);
        // Activating after the failure shows that the fetch left nothing behind to take over. In
        // the offline case the file did hold a valid value.
        RemoteConfig::ActivateAsync();
        Pump();
        EXPECT_EQ(RemoteConfig::GetValue("valet_open").source, ValueSource::Default);
    }
}

TEST_F(RemoteConfigTest, StatusStaysPendingWhileANewerFetchRuns) {
    Serve(R"({"valet_open": true})");
    auto first = RemoteConfig::FetchAsync(0s);
    auto second = RemoteConfig::FetchAsync(0s);
    // Runs one job, so the first fetch finishes while the second is still queued. The status
    // follows the newer fetch and stays pending.
    ServiceWorker::Instance().Pump(1);
    EXPECT_TRUE(first->IsCompleted());
    EXPECT_FALSE(second->IsCompleted());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    Pump();
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, SourceFileOverridesTheDataFolderAndCacheLifetimeReusesAFetch) {
    platformtest::TempFolder other;
    ASSERT_TRUE(engine::WriteFileAtomic(other / "rc.json", R"({"ease_open": "yes"})"));
    RemoteConfig::SetSourceFile(other / "rc.json");
    EXPECT_EQ(RemoteConfig::SourceFile(), other / "rc.json");
    // Both jobs are queued before one pump. They run in posting order, so the activation finds the
    // values just fetched.
    RemoteConfig::FetchAsync(0s);
    RemoteConfig::ActivateAsync();
    Pump();
    EXPECT_TRUE(RemoteConfig::GetValue("ease_open").BooleanValue());

    // Within a long cache lifetime the file is not read again.
    ASSERT_TRUE(engine::DeleteFile(other / "rc.json"));
    // The last successful fetch is far younger than 3600 seconds, so this one succeeds although
    // the file is gone. A lifetime of zero, as below, forces a read and fails.
    auto cached = RemoteConfig::FetchAsync(3600s);
    Pump();
    EXPECT_FALSE(cached->IsFaulted());
    auto fresh = RemoteConfig::FetchAsync(0s);
    Pump();
    EXPECT_TRUE(fresh->IsFaulted());
}

TEST(RemoteConfigParse, NestedValuesReadAsTheirJsonTextUpToTheDepthLimit) {
    // The object is one level: a value of 63 nested arrays is the deepest a file may hold.
    auto nested = [](int arrays) {
        // With 2 arrays this gives {"a": "on", "v": [[]]}, which is three levels deep.
        return R"({"a": "on", "v": )" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
    };
    auto kept = RemoteConfig::ParseValues(nested(63));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->at("v"), std::string(63, '[') + std::string(63, ']'));
    EXPECT_EQ(kept->at("a"), "on");
    // The object plus 63 arrays makes 64 levels, which is accepted; one more refuses the whole
    // text, including the harmless "a".
    EXPECT_FALSE(RemoteConfig::ParseValues(nested(64)).has_value());
}

TEST(RemoteConfigValue, BooleanReadings) {
    struct Case {
        const char* text;
        bool isBool;
        bool value;
    };
    // Letter case does not matter. Text that is not a known word reads as false, so only
    // IsBoolean() tells "maybe" from a real "false".
    for (Case c :
         {Case{"true", true, true}, Case{"TRUE", true, true}, Case{"1", true, true}, Case{"on", true, true},
          Case{"false", true, false}, Case{"0", true, false}, Case{"No", true, false}, Case{"", false, false},
          Case{"2", false, false}, Case{"maybe", false, false}}) {
        SCOPED_TRACE(c.text);
        ConfigValue v{c.text, ValueSource::Remote};
        EXPECT_EQ(v.IsBoolean(), c.isBool);
        EXPECT_EQ(v.BooleanValue(), c.value);
    }
}

} // namespace
