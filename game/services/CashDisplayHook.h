// CashDisplayHook: the coin read-out, refreshed after the watch-video cash reward (rewardType 1).
// The coin display component implements it and registers with RewardScreens when it is created.
#pragma once

class CashDisplayHook {
public:
    virtual ~CashDisplayHook() = default;
    virtual void CheckCashTxt() = 0;
};
