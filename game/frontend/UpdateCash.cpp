// UpdateCash: shows TotalCash with thousands separators.
#include "frontend/UpdateCash.h"

#include "core/SaveData.h"
#include "services/RewardScreens.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The reset empties the static reference, so no read-out from an earlier run is reachable
// afterwards.
[[maybe_unused]] const bool kUpdateCashRegistered =
    engine::RegisterProcessStateReset([] { UpdateCash::inst.Reset(); });
} // namespace

void UpdateCash::Awake() {
    inst = this;
    CashTxt = GetComponent<engine::Text>();
    if (!CashTxt) engine::Log::Error("UpdateCash: '" + entity()->name + "' has no text to show the coins in");
    RewardScreens::Register<CashDisplayHook>(this);
}

void UpdateCash::Start() {
    CheckCashTxt();
}

void UpdateCash::CheckCashTxt() {
    const SaveData* record = SaveData::Live();
    if (!record) return;
    const int coins = record->TotalCash;
    // The first amount, or a zero countSeconds, is shown at once, and a count still running is
    // dropped.
    if (!showing_ || countSeconds <= 0) {
        elapsed_ = -1;
        Show(coins);
        return;
    }
    // During a count the target is compared, otherwise the shown amount, so repeated calls with
    // unchanged coins do not restart the count.
    if (coins == (elapsed_ >= 0 ? to_ : shown_)) return;
    // From what shows now, so a second change during a count carries on from there.
    from_ = shown_;
    to_ = coins;
    elapsed_ = 0;
}

void UpdateCash::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = std::min(elapsed_ / countSeconds, 1.0f);
    // Fast first, slow at the end: halfway in time eased is 0.75, so a count from 100 to 200 shows
    // 175.
    const float eased = 1 - (1 - t) * (1 - t);
    Show(t >= 1 ? to_ : from_ + static_cast<int>(std::lround(static_cast<double>(to_ - from_) * eased)));
    if (t >= 1) elapsed_ = -1;
}

void UpdateCash::Show(int coins) {
    showing_ = true;
    shown_ = coins;
    if (engine::Text* text = CashTxt.Get()) text->text = Format(coins);
}

std::string UpdateCash::Format(int coins) {
    // Widened before taking the absolute value, because the lowest int has no positive int
    // counterpart.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(coins)));
    std::string out = coins < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
