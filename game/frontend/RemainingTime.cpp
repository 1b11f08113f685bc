// RemainingTime: the due time, the countdown and the free spin.
#include "frontend/RemainingTime.h"

#include "frontend/MenuCommon.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/WallClock.h"

#include "core/SaturatingAdd.h"
#include "core/SaveData.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kRemainingTimeRegistered =
    engine::RegisterProcessStateReset([] { RemainingTime::_instance.Reset(); });

// One clock field as two digits at least, its sign in front ("-01"), as a time span shows it.
std::string TwoDigits(long long v) {
    char buf[24];
    // The sign is printed apart from the digits because %02lld counts a minus as part of the
    // width: -1 would come out as "-1" and not "-01".
    std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", std::llabs(v));
    return buf;
}
} // namespace

std::chrono::system_clock::duration RemainingTime::Period() const {
    using namespace std::chrono;
    return testing ? duration_cast<system_clock::duration>(seconds(30))
                   : duration_cast<system_clock::duration>(hours(24));
}

void RemainingTime::Start() {
    _instance = this;
    SaveData* record = SaveData::Live("RemainingTime", engine::LogLevel::Error);
    if (!record) return;
    if (record->lastSpinTime.empty()) {
        current_date = WallClock::Now();
        target_date = current_date - std::chrono::seconds(1);
        record->lastSpinTime = WallClock::ToText(target_date); // written by the next save
    } else if (auto stored = WallClock::FromText(record->lastSpinTime)) {
        target_date = *stored;
    } else {
        engine::Log::Warning("RemainingTime: lastSpinTime " + engine::Quoted(record->lastSpinTime) +
                             " is not a date and time; the free spin is due now");
        current_date = WallClock::Now();
        target_date = current_date - std::chrono::seconds(1);
        record->lastSpinTime = WallClock::ToText(target_date);
    }
    current_date = WallClock::Now();
    if (current_date >= target_date) {
        isDisplayCountdown = false;
        if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get())
            MenuCommon::SetText(menu->timerTxt, MenuCommon::AvailableText(record->spinAvailable));
    } else {
        isDisplayCountdown = true;
    }
}

void RemainingTime::Update() {
    SaveData* record = SaveData::Live();
    if (!record) return;
    if (isDisplayCountdown)
        CheckAndShowRemainingTime();
    else if (record->spinAvailable > 0)
        isAllow = true;
    // current_date moves only while the countdown runs, so "due" is judged at the last reading.
    if (target_date <= current_date) {
        isAllow = true;
        isDisplayCountdown = false;
        GiveReward();
    }
    if (target_date > current_date) {
        isDisplayCountdown = true;
        isAllow = false;
    }
    // While due, the text is the spin count: it follows spins had elsewhere (a video, a daily
    // reward) instead of keeping the count it showed when the free spin came.
    if (!isDisplayCountdown)
        MenuCommon::SetText(timerIntervalText, MenuCommon::AvailableText(record->spinAvailable));
}

std::string RemainingTime::CountdownText(std::chrono::system_clock::duration interval) {
    // Whole seconds towards zero, then each field keeps the sign of the wait.
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(interval).count();
    // A wait of 90061 seconds is 25 h 1 min 1 s and shows as "01:01:01"; one second overdue shows
    // as "00:00:-01".
    return TwoDigits(total / 3600 % 24) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

void RemainingTime::CheckAndShowRemainingTime() {
    current_date = WallClock::Now();
    timeInterval = target_date - current_date;
    MenuCommon::SetText(timerIntervalText, CountdownText(timeInterval));
}

void RemainingTime::GiveReward() {
    SaveData* record = SaveData::Live();
    if (!record || !isAllow || record->spinAvailable != 0) return;
    engine::Log::Info("Reward Given");
    record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
    MenuCommon::SetText(timerIntervalText, MenuCommon::AvailableText(record->spinAvailable));
    if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get()) menu->ShowSpinCount();
    MenuCommon::Save();
}

void RemainingTime::OnBtnRewardClick() {
    target_date = WallClock::Now() + Period();
    if (SaveData* record = SaveData::Live("RemainingTime", engine::LogLevel::Error))
        record->lastSpinTime = WallClock::ToText(target_date);
}

void RemainingTime::Inspect(engine::Inspector& in) const {
    in.Field("isDisplayCountdown", isDisplayCountdown);
    in.Field("isAllow", isAllow);
    in.Field("testing", testing);
    in.Field("dueTime", WallClock::ToText(target_date));
}
