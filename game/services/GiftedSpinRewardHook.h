// GiftedSpinRewardHook: the spin wheel's claim-video reward (rewardType 5, scene "MainMenu").
#pragma once

class GiftedSpinRewardHook {
public:
    virtual ~GiftedSpinRewardHook() = default;
    virtual void GiftedReward() = 0;
};
