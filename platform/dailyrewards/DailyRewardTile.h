// DailyRewardTile: one day of the reward row: its number, its prize, and whether it is today's or
// already claimed in the running streak.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "dailyrewards/DailyRewards.h"

#include <string>

namespace dailyrewards {

class DailyRewardTile : public engine::Component {
public:
    int day = 1;                             // 1-based, as the streak counts
    engine::Ref<DailyRewards> dailyRewards;  // empty: the scene's instance
    engine::Ref<engine::Text> dayText;       // "Day 3"
    engine::Ref<engine::Text> prizeText;     // "300 coins"
    engine::Ref<engine::Image> prizeIcon;    // the reward's sprite
    engine::Ref<engine::Entity> todayMark;   // shown on today's tile only
    engine::Ref<engine::Entity> claimedMark; // shown on the days claimed in the running streak

    void Start() override;
    void Update() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;

    // Whether this tile is today's / already claimed, as last shown.
    bool IsToday() const { return today_; }
    bool IsClaimed() const { return claimed_; }

    std::string TypeName() const override { return "DailyRewardTile"; }
    void Inspect(engine::Inspector& in) const override;

private:
    DailyRewards* Rewards() const;
    void Refresh();

    bool today_ = false;
    bool claimed_ = false;
};

} // namespace dailyrewards
