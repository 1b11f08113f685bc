// SpinWheelRewardHook: the main menu's spin-wheel video reward (rewardType 3, scene "MainMenu").
#pragma once

class SpinWheelRewardHook {
public:
    virtual ~SpinWheelRewardHook() = default;
    virtual void ClaimSpinWheelReward() = 0;
};
