// GlobalManager: game state that survives scene loads but not a restart (chosen mode, running score).
#pragma once

#include "engine/Math.h"

#include <memory>

class GlobalManager {
public:
    // The one instance, made with the defaults below on first use. Never null.
    static GlobalManager& Instance();

    // Reward to grant when a rewarded video completes (1..7, see the ads front end).
    int rewardType = 0;
    int totalCashEarned = 0;
    int careerlevelNumber = 0;
    bool firstTimeRule = false;
    bool isOverTaken = true;
    // 1 touch arrows, 2 steering wheel, 3 tilt; 0 none chosen yet.
    int controlSelected = 0;
    bool isAmountAdded = false;
    bool isComingFromLevelSel = false;
    bool isColorBtnPressed = false;
    int ruleFollowed = 0;
    int cashValue = 0;
    int totalFine = 0;
    bool trainAllow = false;
    bool shipAllow = false;
    bool isValetParking = false;
    bool isCareerMode = false;
    bool isEaseMode = false;
    engine::Color newColorSelected{0, 0, 0, 0};

private:
    static std::unique_ptr<GlobalManager> instance;
};
