// DailyRewardsInterface: the countdown display and claim button of the daily reward.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "dailyrewards/DailyRewards.h"

#include <string>

namespace dailyrewards {

class DailyRewardsInterface : public engine::Component {
public:
    engine::Ref<DailyRewards> dailyRewards;  // empty: the scene's instance
    engine::Ref<engine::Text> countdownText; // empty: a text on this entity
    engine::Ref<engine::Button> claimButton; // interactable only while a reward is due
    std::string readyText = "Claim now!";    // shown instead of the countdown while a reward is due
    std::string countdownPrefix;             // put before the countdown ("Next reward in ")

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;

    std::string TypeName() const override { return "DailyRewardsInterface"; }
    void Inspect(engine::Inspector& in) const override;

private:
    DailyRewards* Rewards() const;
    void Refresh();

    engine::Ref<engine::Button> wiredButton_;
    engine::Event<>::Id clickListener_ = 0;
};

} // namespace dailyrewards
