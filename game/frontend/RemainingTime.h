// RemainingTime: the free spin given 24 hours after the last plain spin. Counts down on the main menu
// and keeps the due time in the progress record as text, so the wait goes on across restarts.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <chrono>

// The due time is stored in `lastSpinTime` as WallClock text ("MM/dd/yyyy HH:mm:ss", local time).
// An empty text means none was stored yet, and one that does not read as that form (edited, or
// written by something else) counts as due now: a warning is logged and a readable due time is
// stored in its place. Every "now" comes from WallClock, which tests set.
class RemainingTime : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The instance of the current main menu, set on its first frame; dies with it.
    static inline engine::Ref<RemainingTime> _instance;

    engine::Ref<engine::Text> timerIntervalText; // the countdown and the spin count (authoring)
    bool isDisplayCountdown = false;
    bool testing = false; // a 30-second period instead of 24 hours (authoring)
    bool isAllow = false; // the free spin may be given

    void Start() override;
    void Update() override;
    void Inspect(engine::Inspector& in) const override;

    // Restarts the period from now; the caller saves the record right after.
    void OnBtnRewardClick();
    void GiveReward();
    void CheckAndShowRemainingTime();

    // The countdown's text for a wait: hours (whole days left out), minutes and seconds, two digits
    // each, e.g. "23:59:58".
    static std::string CountdownText(std::chrono::system_clock::duration interval);

    TimePoint dueTime() const { return target_date; }

private:
    std::chrono::system_clock::duration Period() const;

    TimePoint current_date;
    TimePoint target_date;
    std::chrono::system_clock::duration timeInterval{};
};
