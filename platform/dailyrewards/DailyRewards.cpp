// DailyRewards: the streak arithmetic on the wall clock, and the claim bookkeeping in the store.
#include "dailyrewards/DailyRewards.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"

#include <charconv>
#include <cstdio>

namespace dailyrewards {

// Turns two stored values, the last claimed day and the time of that claim, into the day that is
// open now, and writes both back on a claim. AvailableDay makes the decision; CanClaim, the
// countdown and ClaimPrize all rest on it, so they agree. Time is read through Now, which a
// replaced clock can steer. The current instance and that clock sit in one process-wide state,
// which the registered reset empties together with the listeners of onClaimPrize.
engine::Event<int, int> DailyRewards::onClaimPrize;

namespace {

struct PackageState {
    engine::Ref<DailyRewards> instance;
    std::function<DailyRewards::Clock::time_point()> clock;
};

PackageState& State() {
    static PackageState state;
    return state;
}

[[maybe_unused]] const bool kDailyRewardsRegistered = engine::RegisterProcessStateReset([] {
    State() = PackageState{};
    DailyRewards::onClaimPrize.RemoveAllListeners();
});

// About 200 years either side of 1970: well inside what the clock can count, with room for a period.
constexpr int64_t kFurthestClaimSeconds = int64_t{200} * 366 * 24 * 3600;

// Fractions are dropped, so 86399.9 seconds count as 86399 and a period does not end early.
int64_t SecondsBetween(DailyRewards::Clock::time_point from, DailyRewards::Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

std::string EpochSecondsText(DailyRewards::Clock::time_point t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}

} // namespace

DailyRewards* DailyRewards::Instance() {
    return State().instance.Get();
}

void DailyRewards::SetClock(std::function<Clock::time_point()> now) {
    State().clock = std::move(now);
}

DailyRewards::Clock::time_point DailyRewards::Now() {
    return State().clock ? State().clock() : Clock::now();
}

void DailyRewards::OnEnable() {
    State().instance = this;
}

void DailyRewards::OnDisable() {
    // Another instance may have been activated since; its registration must survive this one's
    // shutdown.
    if (State().instance.Get() == this) State().instance.Reset();
}

bool DailyRewards::HasClaimed() const {
    // Both keys are needed, and a stored day of 0 or less counts as no claim.
    return engine::PlayerPrefs::HasKey(kLastClaimKey) && engine::PlayerPrefs::GetInt(kLastDayKey, 0) > 0;
}

DailyRewards::Clock::time_point DailyRewards::LastClaimTime() const {
    std::string text = engine::PlayerPrefs::GetString(kLastClaimKey);
    int64_t seconds = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size()) return Clock::time_point::min();
    // The clock counts in units far finer than seconds: a claim time it cannot hold (an edited
    // preference) is as unreadable as one that is not a number.
    if (seconds < -kFurthestClaimSeconds || seconds > kFurthestClaimSeconds) return Clock::time_point::min();
    return Clock::time_point(std::chrono::seconds(seconds));
}

int DailyRewards::LastClaimedDay() const {
    return HasClaimed() ? engine::PlayerPrefs::GetInt(kLastDayKey) : 0;
}

int DailyRewards::AvailableDay() const {
    if (!HasClaimed()) return 1;
    Clock::time_point last = LastClaimTime();
    if (last == Clock::time_point::min()) return 1; // an unreadable claim time counts as no claim
    const Clock::time_point now = Now();
    const int64_t elapsed = SecondsBetween(last, now);
    if (elapsed < periodSeconds) return 0;
    if (resetPrize && elapsed >= 2 * periodSeconds) return 1;
    const int64_t next = static_cast<int64_t>(LastClaimedDay()) + 1;
    return next < 1 || next > static_cast<int64_t>(rewards.size()) ? 1 : static_cast<int>(next);
}

int64_t DailyRewards::SecondsToNextClaim() const {
    // This also catches an unreadable claim time, so the sum below works on a real one.
    if (CanClaim()) return 0;
    const Clock::time_point last = LastClaimTime();
    const Clock::time_point now = Now();
    // Rounded up, so the display reads 00:00:00 only once the claim is open.
    auto left = std::chrono::ceil<std::chrono::seconds>(last + std::chrono::seconds(periodSeconds) - now);
    // The upper limit matters while the clock stands before the last claim: the wait shown stays
    // within one period.
    return std::clamp<int64_t>(left.count(), 0, periodSeconds);
}

std::string DailyRewards::CountdownText() const {
    int64_t s = SecondsToNextClaim();
    char buf[32];
    // Hours are not wrapped at a day: 90061 seconds read 25:01:01.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        engine::Log::Warning("DailyRewards: no reward for day " + std::to_string(day));
        return {};
    }
    return rewards[static_cast<size_t>(day - 1)];
}

void DailyRewards::ClaimPrize() {
    const int day = AvailableDay();
    if (day == 0) {
        engine::Log::Warning("DailyRewards: the next reward is not due yet (" + CountdownText() + ")");
        return;
    }
    // The claim is stored before the event goes out, so a listener that queries the streak finds
    // it already counted.
    engine::PlayerPrefs::SetInt(kLastDayKey, day);
    engine::PlayerPrefs::SetString(kLastClaimKey, EpochSecondsText(Now()));
    engine::PlayerPrefs::Save();
    onClaimPrize.Invoke(day, GetReward(day).amount);
}

void DailyRewards::Update() {
    // A clock set back before the last claim would hold the next reward for longer than a period:
    // count the wait from now instead.
    if (HasClaimed() && Now() < LastClaimTime())
        engine::PlayerPrefs::SetString(kLastClaimKey, EpochSecondsText(Now()));
}

void DailyRewards::ResetStreak() {
    engine::PlayerPrefs::DeleteKey(kLastDayKey);
    engine::PlayerPrefs::DeleteKey(kLastClaimKey);
}

void DailyRewards::Inspect(engine::Inspector& in) const {
    in.Field("days", static_cast<int>(rewards.size()));
    in.Field("lastClaimedDay", LastClaimedDay());
    in.Field("availableDay", AvailableDay());
    in.Field("countdown", CountdownText());
    in.Field("resetPrize", resetPrize);
}

} // namespace dailyrewards
