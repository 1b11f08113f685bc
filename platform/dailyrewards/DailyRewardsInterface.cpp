// DailyRewardsInterface: keeps the countdown text and the claim button in step with the streak.
#include "dailyrewards/DailyRewardsInterface.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"

namespace dailyrewards {

// Shows the wait for the next daily reward and turns clicks on the claim button into claims. Start
// wires the button; after that Refresh polls the streak every frame, so text and button follow a
// claim without being notified. The rewards are looked up on each use: the assigned reference
// first, else the current instance.
DailyRewards* DailyRewardsInterface::Rewards() const {
    return dailyRewards ? dailyRewards.Get() : DailyRewards::Instance();
}

void DailyRewardsInterface::Start() {
    if (!countdownText) countdownText = GetComponent<engine::Text>();
    if (claimButton) {
        // The handler tests this Ref before using it, and finds the rewards at click time rather
        // than at wiring time.
        engine::Ref<DailyRewardsInterface> self(this);
        clickListener_ = claimButton->onClick.AddListener([self] {
            if (self)
                if (DailyRewards* r = self->Rewards()) r->ClaimPrize();
        });
        // Kept apart from the public claimButton, which may be reassigned: OnDestroy must remove
        // the listener from the button that received it.
        wiredButton_ = claimButton;
    }
    Refresh();
}

void DailyRewardsInterface::Update() {
    Refresh();
}

void DailyRewardsInterface::OnDestroy() {
    if (wiredButton_) wiredButton_->onClick.RemoveListener(clickListener_);
}

void DailyRewardsInterface::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (DailyRewards* r = dailyRewards.Get()) dailyRewards = dynamic_cast<DailyRewards*>(lookup(r));
    if (engine::Text* t = countdownText.Get()) countdownText = dynamic_cast<engine::Text*>(lookup(t));
    if (engine::Button* b = claimButton.Get()) claimButton = dynamic_cast<engine::Button*>(lookup(b));
    // The copy wires its own button when it starts; the original's listener stays the original's.
    wiredButton_.Reset();
    clickListener_ = 0;
}

void DailyRewardsInterface::Refresh() {
    DailyRewards* r = Rewards();
    // With no rewards found this is false, which blanks the text and disables the button.
    const bool due = r && r->CanClaim();
    if (countdownText)
        countdownText->text = !r ? std::string() : due ? readyText : countdownPrefix + r->CountdownText();
    if (claimButton) claimButton->interactable = due;
}

void DailyRewardsInterface::Inspect(engine::Inspector& in) const {
    in.Field("text", countdownText ? countdownText->text : std::string());
    in.Field("readyText", readyText);
}

} // namespace dailyrewards
