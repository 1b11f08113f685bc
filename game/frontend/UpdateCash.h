// UpdateCash: the coin read-out of the menus. Every screen that changes TotalCash outside a level
// refreshes it through UpdateCash::inst->CheckCashTxt().
#pragma once

#include "services/CashDisplayHook.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <string>

class UpdateCash : public engine::Component, public CashDisplayHook {
public:
    // The latest read-out created; dies with its scene.
    static inline engine::Ref<UpdateCash> inst;

    engine::Ref<engine::Text> CashTxt; // its own text, found on creation

    void Awake() override;
    void Start() override;
    void CheckCashTxt() override;

    // Coins with thousands separators and no decimals: 1234567 -> "1,234,567", -1500 -> "-1,500".
    static std::string Format(int coins);
};
