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
    // A change of the coins counts up (or down) to the new amount over this long, on real time; 0
    // shows it at once (authoring). The first amount shown is never counted.
    float countSeconds = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void CheckCashTxt() override;

    // The amount shown now, which the text says.
    int Shown() const { return shown_; }

    // Coins with thousands separators and no decimals: 1234567 -> "1,234,567", -1500 -> "-1,500".
    static std::string Format(int coins);

private:
    void Show(int coins);

    bool showing_ = false; // an amount was shown already
    int shown_ = 0;
    int from_ = 0, to_ = 0;
    float elapsed_ = -1; // seconds into a count; below 0 when none runs
};
