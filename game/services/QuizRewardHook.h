// QuizRewardHook: the quiz screen's video reward, its score in coins (rewardType 7, scene "MainMenu").
#pragma once

class QuizRewardHook {
public:
    virtual ~QuizRewardHook() = default;
    virtual void ClaimRewardedVideo() = 0;
};
