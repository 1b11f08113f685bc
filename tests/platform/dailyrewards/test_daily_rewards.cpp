// Daily rewards: the streak over days, the countdown, the claim notice, storage, and the display.
#include "dailyrewards/DailyRewards.h"
#include "dailyrewards/DailyRewardsInterface.h"

#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/ProcessState.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;
using dailyrewards::DailyRewards;
using std::chrono::hours;
using std::chrono::seconds;

namespace {

// Runs the daily rewards against a clock moved by hand and checks which day is due, the countdown,
// the recorded claims, the stored streak and the display. SetUp installs the clock and the claim
// listener before it builds the scene, so both are in place when the component is created. Running
// frames does not move `now`; a test moves it through Wait or directly, so countdowns can be
// compared to the exact second.
class DailyRewardsTest : public testsupport::SceneFixture {
protected:
    DailyRewards::Clock::time_point now = DailyRewards::Clock::time_point(seconds(1'800'000'000));
    DailyRewards* rewards = nullptr;
    std::vector<std::pair<int, int>> claims;

    void SetUp() override {
        DailyRewards::SetClock([this] { return now; });
        DailyRewards::onClaimPrize.AddListener(
            [this](int day, int amount) { claims.emplace_back(day, amount); });
        Build([&](World& w) { rewards = MakeRewards(w); });
    }
    static DailyRewards* MakeRewards(World& w) {
        auto* r = w.CreateEntity("DailyRewards")->AddComponent<DailyRewards>();
        // Day n pays n * 100 and day 3 is the last; the wrap and the list of expected claims
        // depend on both.
        for (int amount : {100, 200, 300})
            r->rewards.push_back({amount, "coins", ""});
        return r;
    }
    void Wait(hours h, seconds s = seconds(0)) {
        // The clock moves before the frame runs, so the component's update already sees the new
        // time.
        now += h + s;
        Frames(1);
    }
};

TEST_F(DailyRewardsTest, StreakAdvancesOncePerDayWrapsAfterTheLastAndRestartsAfterAMissedDay) {
    EXPECT_EQ(rewards->AvailableDay(), 1);
    rewards->ClaimPrize();
    EXPECT_EQ(rewards->AvailableDay(), 0);
    EXPECT_EQ(rewards->CountdownText(), "24:00:00");

    // 23:59:58 after the claim leaves two seconds of the 24 hours.
    Wait(hours(23), seconds(59 * 60 + 58));
    EXPECT_EQ(rewards->CountdownText(), "00:00:02");
    rewards->ClaimPrize(); // too early: ignored
    Wait(hours(0), seconds(2));
    EXPECT_EQ(rewards->AvailableDay(), 2);
    EXPECT_EQ(rewards->CountdownText(), "00:00:00");
    rewards->ClaimPrize();

    Wait(hours(30));
    rewards->ClaimPrize(); // day 3, late but within the grace day
    // The wait counts from the late claim itself, not from when day 3 fell due.
    Wait(hours(24));
    EXPECT_EQ(rewards->AvailableDay(), 1) << "after the last day the table starts over";
    rewards->ClaimPrize();

    Wait(hours(48)); // a whole day missed
    EXPECT_EQ(rewards->AvailableDay(), 1);
    // No frame or claim lies between the two checks, so the setting is read when asked: the last
    // claimed day is 1, which makes 2 the next.
    rewards->resetPrize = false;
    EXPECT_EQ(rewards->AvailableDay(), 2) << "without reset the streak only waits";

    EXPECT_EQ(claims, (std::vector<std::pair<int, int>>{{1, 100}, {2, 200}, {3, 300}, {1, 100}}));
    EXPECT_TRUE(Logged("not due yet (00:00:02)"));
}

TEST_F(DailyRewardsTest, ClaimIsStoredSoTheNextRunWaitsForTheSameMoment) {
    rewards->ClaimPrize();
    Wait(hours(10));

    // A new run of the game: fresh process state, the same data folder and clock.
    ResetProcessState();
    // The data path and the clock are process state, so both are given again before the stored
    // claim is read.
    Application::SetPersistentDataPath(dataDir());
    DailyRewards::SetClock([this] { return now; });
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewards::kLastDayKey), 1);
    EXPECT_EQ(rewards->LastClaimedDay(), 1);
    EXPECT_EQ(rewards->CountdownText(), "14:00:00");
    Wait(hours(14));
    EXPECT_EQ(rewards->AvailableDay(), 2);
}

TEST_F(DailyRewardsTest, AnEditedClaimBeyondWhatTheClockHoldsCountsAsNoClaim) {
    struct Case {
        const char* name;
        int lastDay;
        const char* lastClaim;
    };
    // 1799913600 is 1800000000 - 86400, so the last case has a usable claim time and only its day
    // is out of range: adding 1 to 2147483647 would overflow an int.
    for (const Case& c :
         {Case{"largest claim time", 1, "9223372036854775807"},
          Case{"smallest claim time", 1, "-9223372036854775808"}, Case{"year 9999", 1, "253402300799"},
          Case{"largest day, claimed a day ago", 2147483647, "1799913600"}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(DailyRewards::kLastDayKey, c.lastDay);
        PlayerPrefs::SetString(DailyRewards::kLastClaimKey, c.lastClaim);
        EXPECT_EQ(rewards->AvailableDay(), 1);
        EXPECT_EQ(rewards->SecondsToNextClaim(), 0);
    }
}

TEST_F(DailyRewardsTest, ClockSetBackNeverMakesTheWaitLongerThanADay) {
    rewards->ClaimPrize();
    now -= hours(24 * 7);
    Frames(1);
    EXPECT_EQ(rewards->CountdownText(), "24:00:00");
    // The clock now reads six days before the original claim, so capping the countdown text alone
    // would not make day 2 due.
    Wait(hours(24));
    EXPECT_EQ(rewards->AvailableDay(), 2);
}

TEST_F(DailyRewardsTest, RewardLookupByDayAndAnUnknownDay) {
    EXPECT_EQ(rewards->GetReward(2).amount, 200);
    EXPECT_EQ(rewards->GetReward(9).amount, 0);
    EXPECT_TRUE(Logged("no reward for day 9"));
    EXPECT_EQ(DailyRewards::Instance(), rewards);
}

TEST_F(DailyRewardsTest, DisplayShowsTheCountdownAndOnlyLetsTheDueRewardBeClaimed) {
    Text* text = nullptr;
    Button* claim = nullptr;
    Build([&](World& w) {
        Entity* display = w.CreateEntity("dailyRewardTime");
        text = display->AddComponent<Text>();
        claim = w.CreateEntity("claim")->AddComponent<Button>();
        auto* ui = display->AddComponent<dailyrewards::DailyRewardsInterface>();
        // The display is given the button but not the rewards component; it has to find that
        // itself and listen to the click.
        ui->claimButton = claim;
    });
    Frames(1);
    EXPECT_EQ(text->text, "Claim now!");
    EXPECT_TRUE(claim->interactable);
    claim->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(claims.size(), 1u);
    EXPECT_EQ(text->text, "24:00:00");
    EXPECT_FALSE(claim->interactable);
    // 24:00:00 less 1:01:01 leaves 22:58:59.
    Wait(hours(1), seconds(61));
    EXPECT_EQ(text->text, "22:58:59");
}

} // namespace
