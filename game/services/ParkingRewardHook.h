// ParkingRewardHook: the parking controller's video rewards (scene "ParkingMode"): the skipped
// level (rewardType 4) and the multiplied reward (rewardType 6).
#pragma once

class ParkingRewardHook {
public:
    virtual ~ParkingRewardHook() = default;
    virtual void SkipLevelReward() = 0;
    virtual void ClaimWatchVideoReward() = 0;
};
