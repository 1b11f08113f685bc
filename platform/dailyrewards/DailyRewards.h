// DailyRewards: one claim per period along a streak of days, remembered in the preferences store.
//
// Day 1 can be claimed at once; each claim opens the next day's reward one period later. A player who
// lets a whole further period pass after that starts again at day 1 (when resetPrize is set), and the
// day after the last one is day 1 again.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dailyrewards {

struct Reward {
    int amount = 0;
    std::string label;  // what the panel shows next to the amount ("coins", "spin")
    std::string sprite; // a Picture's name; empty shows none
};

class DailyRewards : public engine::Component {
public:
    using Clock = std::chrono::system_clock;

    std::vector<Reward> rewards; // entry 0 is day 1
    bool resetPrize = true;      // a missed day restarts the streak at day 1
    int64_t periodSeconds = 24 * 60 * 60;

    // Raised after every claim with the day number (1-based) and its amount, whichever instance
    // paid it. Listeners subscribe for as long as their screen lives and unsubscribe when it goes.
    static engine::Event<int, int> onClaimPrize;

    // The instance of the running scene (the last one activated), or nullptr.
    static DailyRewards* Instance();

    // The wall clock the package reads; tests and scripted runs put their own in. nullptr restores
    // the system clock.
    static void SetClock(std::function<Clock::time_point()> now);
    static Clock::time_point Now();

    // The reward of a day (1-based); an empty reward, with a warning, for a day outside the table.
    Reward GetReward(int day) const;
    // The day that can be claimed now, or 0 while waiting.
    int AvailableDay() const;
    // The day of the last claim, or 0 before the first.
    int LastClaimedDay() const;
    bool CanClaim() const { return AvailableDay() > 0; }
    // Seconds until the next day can be claimed; 0 when one can be claimed now.
    int64_t SecondsToNextClaim() const;
    // The wait as "HH:MM:SS" (hours counted past 24 where need be).
    std::string CountdownText() const;

    // Pays today's reward: stores the claim, flushes the store and raises onClaimPrize.
    // Does nothing (with a warning) while waiting.
    void ClaimPrize();
    // Forgets every claim (debug menus, tests).
    void ResetStreak();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string TypeName() const override { return "DailyRewards"; }
    void Inspect(engine::Inspector& in) const override;

    static constexpr const char* kLastDayKey = "DailyRewards.lastDay";
    static constexpr const char* kLastClaimKey = "DailyRewards.lastClaim"; // seconds since 1970, as text

private:
    bool HasClaimed() const;
    Clock::time_point LastClaimTime() const;
};

} // namespace dailyrewards
