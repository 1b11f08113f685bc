// DailyRewardTile: the day's prize from the table and its marks from the streak, kept current.
#include "dailyrewards/DailyRewardTile.h"

#include "engine/Inspector.h"

namespace dailyrewards {

DailyRewards* DailyRewardTile::Rewards() const {
    return dailyRewards ? dailyRewards.Get() : DailyRewards::Instance();
}

void DailyRewardTile::Start() {
    Refresh();
}

void DailyRewardTile::Update() {
    Refresh();
}

void DailyRewardTile::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    auto remap = [&](auto& ref) {
        using T = std::remove_pointer_t<decltype(ref.Get())>;
        if (T* o = ref.Get()) ref = dynamic_cast<T*>(lookup(o));
    };
    remap(dailyRewards);
    remap(dayText);
    remap(prizeText);
    remap(prizeIcon);
    remap(todayMark);
    remap(claimedMark);
}

void DailyRewardTile::Refresh() {
    DailyRewards* r = Rewards();
    if (!r) return;
    const int due = r->AvailableDay();
    // While waiting, today's reward is the one just claimed.
    const int today = due > 0 ? due : r->LastClaimedDay();
    // The days before today count as claimed while the streak runs on; a streak that starts over
    // (a missed day, or the day after the last) has none behind it.
    const int claimedUpTo = due > 0 ? due - 1 : r->LastClaimedDay();
    today_ = day == today;
    claimed_ = day <= claimedUpTo;
    if (engine::Text* t = dayText.Get()) t->text = "Day " + std::to_string(day);
    if (engine::Text* t = prizeText.Get()) {
        const Reward& reward = day >= 1 && day <= static_cast<int>(r->rewards.size())
                                   ? r->rewards[static_cast<size_t>(day - 1)]
                                   : Reward{};
        t->text = std::to_string(reward.amount) + (reward.label.empty() ? "" : " " + reward.label);
        if (engine::Image* icon = prizeIcon.Get()) icon->sprite = reward.sprite;
    }
    if (engine::Entity* e = todayMark.Get()) e->SetActive(today_);
    if (engine::Entity* e = claimedMark.Get()) e->SetActive(claimed_);
}

void DailyRewardTile::Inspect(engine::Inspector& in) const {
    in.Field("day", day);
    in.Field("today", today_);
    in.Field("claimed", claimed_);
}

} // namespace dailyrewards
