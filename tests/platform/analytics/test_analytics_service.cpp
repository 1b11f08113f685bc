// The analytics stand-in: one JSON line per event in analytics.jsonl, and its failures.
#include "analytics/AnalyticsService.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/PlatformTestSupport.h"
#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using analytics::AnalyticsError;
using analytics::AnalyticsService;
using analytics::DependencyStatus;

namespace {

// Each test gets its own temporary data folder, a clock it sets by hand and a worker that delivers
// only when pumped. Events go through the static service, and the tests judge them by reading
// analytics.jsonl back, either parsed line by line or as raw text where the exact bytes matter.
// The service's state is shared by the whole process, so it is reset before and after each test.
class AnalyticsTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the three settings made after it.
    void SetUp() override {
        engine::ResetProcessState();
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        engine::Application::SetPersistentDataPath(dir.path());
        // The source reads `now` through the fixture at each call, so a test moves time by
        // assigning to it.
        AnalyticsService::SetTimeSource([this] { return now; });
    }
    void TearDown() override { engine::ResetProcessState(); }

    // A missing file gives an empty list. A line that is not whole JSON makes parse throw, so a
    // test with a torn line has to compare the raw text instead. The ordered type keeps the keys
    // as written, which lets dump() check their order.
    std::vector<nlohmann::ordered_json> Lines() {
        std::vector<nlohmann::ordered_json> out;
        auto text = engine::ReadFile(dir / "analytics.jsonl");
        if (!text) return out;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

    platformtest::TempFolder dir;
    double now = 0;
};

TEST_F(AnalyticsTest, EachEventIsOneLineWithNameTimeParametersAndUserProperties) {
    EXPECT_EQ(AnalyticsService::LogFilePath(), dir / "analytics.jsonl");
    now = 1.25;
    AnalyticsService::LogEvent("Game_Started...");
    // Set between the two events, so only the second line carries user_properties.
    AnalyticsService::SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
    // Four decimals go in and three come out: 12.3456 is logged as 12.346.
    now = 12.3456;
    AnalyticsService::LogEvent("Level 3 Completed", {{"coins", 500}, {"mode", "career"}});

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"name":"Game_Started...","time":1.25})");
    EXPECT_EQ(lines[1].dump(), R"({"name":"Level 3 Completed","time":12.346,"coins":500,"mode":"career",)"
                               R"("user_properties":{"sign_up_method":"Google"}})");
}

TEST_F(AnalyticsTest, CollectionSwitchedOffDropsEvents) {
    AnalyticsService::SetAnalyticsCollectionEnabled(false);
    AnalyticsService::LogEvent("main_menu");
    EXPECT_FALSE(engine::FileExists(dir / "analytics.jsonl"));
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    AnalyticsService::LogEvent("main_menu");
    // One line, not two: the event dropped while collection was off is not written later.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnTheWorkerAndAnUnavailableServiceRefusesEvents) {
    AnalyticsService::LogEvent("before any check"); // a service not yet checked still records
    AnalyticsService::SetSimulatedDependencyStatus(DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> answer;
    AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    // With manual delivery the answer stays empty until Pump runs the callback.
    EXPECT_FALSE(answer);
    gameservices::ServiceWorker::Instance().Pump();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, DependencyStatus::UnavailableMissing);
    try {
        AnalyticsService::LogEvent("rewarded_showed");
        FAIL() << "expected a failure";
    } catch (const AnalyticsError& e) {
        EXPECT_STREQ(e.what(), "analytics is unavailable: UnavailableMissing");
    }
    // The one line is the event logged before the check; the refused one left nothing behind.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, BadEventsAndAnUnusableDataFolderRaiseFailures) {
    EXPECT_THROW(AnalyticsService::LogEvent(""), AnalyticsError);
    // A parameter called "time" would clash with the key the service writes itself.
    EXPECT_THROW(AnalyticsService::LogEvent("x", {{"time", 1}}), AnalyticsError);
    EXPECT_FALSE(engine::FileExists(dir / "analytics.jsonl"));

    // A data folder that cannot exist (its parent is a file) fails whatever the permissions.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "blocker", "x"));
    engine::Application::SetPersistentDataPath(dir / "blocker/data");
    EXPECT_THROW(AnalyticsService::LogEvent("main_menu"), AnalyticsError);
}

TEST_F(AnalyticsTest, ALineTornByACrashIsClosedOffBeforeTheNextOne) {
    // The second line stops mid-key with no newline, so the next event must add one before its own
    // text.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "analytics.jsonl",
                                        "{\"name\":\"a\",\"time\":0}\n{\"name\":\"b\",\"ti"));
    AnalyticsService::LogEvent("c");
    auto text = engine::ReadFile(dir / "analytics.jsonl");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\"name\":\"a\",\"time\":0}\n{\"name\":\"b\",\"ti\n{\"name\":\"c\",\"time\":0.0}\n");
}

TEST_F(AnalyticsTest, AFullLogIsMovedAsideAndANewOneStarted) {
    // Exactly kMaxFileBytes long with its newline, so the next event no longer fits.
    const std::string full = std::string(AnalyticsService::kMaxFileBytes - 1, 'a') + "\n";
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "analytics.jsonl.1", "older"));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "analytics.jsonl", full));
    AnalyticsService::LogEvent("main_menu");
    EXPECT_EQ(engine::ReadFile(dir / "analytics.jsonl"), "{\"name\":\"main_menu\",\"time\":0.0}\n");
    EXPECT_EQ(engine::ReadFile(dir / "analytics.jsonl.1"), full) << "only the one before is kept";
}

TEST_F(AnalyticsTest, NeverWritesThroughALinkOrIntoASpecialFile) {
    platformtest::TempFolder outside;
    ASSERT_TRUE(engine::WriteFileAtomic(outside / "victim", "keep"));
    ASSERT_EQ(::symlink((outside / "victim").c_str(), (dir / "analytics.jsonl").c_str()), 0);
    EXPECT_THROW(AnalyticsService::LogEvent("main_menu"), AnalyticsError);
    EXPECT_EQ(engine::ReadFile(outside / "victim"), "keep");

    // unlink removes the link itself, not its target, and frees the name for the pipe.
    ASSERT_EQ(::unlink((dir / "analytics.jsonl").c_str()), 0);
    // Nobody reads this pipe, so a plain blocking open for writing would hang here instead of
    // failing.
    ASSERT_EQ(::mkfifo((dir / "analytics.jsonl").c_str(), 0600), 0);
    EXPECT_THROW(AnalyticsService::LogEvent("main_menu"), AnalyticsError);
}

} // namespace
