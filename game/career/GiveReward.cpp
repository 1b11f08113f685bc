// GiveReward: the reward pickup.
#include "career/GiveReward.h"

#include "career/RuleFeedback.h"

#include "audio/SoundManager.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/physics/BoxCollider.h"

void GiveReward::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    SoundManager* sound = SoundManager::Instance.Get();
    // A pickup plays its chime on the button source, not the effects source.
    if (sound && sound->soundHolder) sound->PlayButtonSFX(sound->soundHolder->sfxSounds.ruleFollowSound);
    RuleFeedback::PopUp();
    RuleFeedback::SetPopUpText(popupText);
    RuleFeedback::PayReward(popupText);
    RuleFeedback::Flash(true, true);
    RuleFeedback::ShowFlyingCoin();
    // One pickup per attempt.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
    if (sound) sound->StopAllSFX();
}

void GiveReward::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}

void GiveReward::Inspect(engine::Inspector& in) const {
    in.Field("popupText", popupText);
}
