// OverTakeRuleFollowed: the no-overtaking reward zone.
#include "career/OverTakeRuleFollowed.h"

#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "core/GlobalManager.h"

void OverTakeRuleFollowed::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    GlobalManager& global = GlobalManager::Instance();
    // One overtake anywhere in the run and this zone pays nothing any more.
    if (!global.isOverTaken) return;
    RuleFeedback::PopUp();
    RuleFeedback::SetPopUpText("No OverTaken Rule Follow");
    if (UIManager* ui = UIManager::ins.Get())
        if (engine::Image* image = ui->popupImage.Get()) image->color = ui->ruleFollowColor;
    RuleFeedback::PayReward("No OverTaken Rule Follow");
    RuleFeedback::ShowFlyingCoin();
}
