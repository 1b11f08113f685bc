// UpdateCash: shows TotalCash with thousands separators.
#include "frontend/UpdateCash.h"

#include "core/SaveData.h"
#include "services/RewardScreens.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <cstdlib>

namespace {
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
    engine::Text* text = CashTxt.Get();
    const SaveData* record = SaveData::Live();
    if (text && record) text->text = Format(record->TotalCash);
}

std::string UpdateCash::Format(int coins) {
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(coins)));
    std::string out = coins < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
