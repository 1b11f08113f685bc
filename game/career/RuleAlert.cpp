// RuleAlert: the instruction zone.
#include "career/RuleAlert.h"

#include "career/RuleFeedback.h"

#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include "engine/Inspector.h"

void RuleAlert::Start() {
    // Every zone of a level starts together, so the first one entered in this attempt shows its text.
    if (SaveData* save = SaveData::Live("RuleAlert")) {
        save->ruleAlert = false;
        QX_SaveLoad::SaveProgress();
    }
}

void RuleAlert::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    SaveData* save = SaveData::Live("RuleAlert");
    if (!save || save->ruleAlert) return;
    RuleFeedback::ShowInstruction(instructionTxt);
    RuleFeedback::HoldCar();
    save->ruleAlert = true;
    QX_SaveLoad::SaveProgress();
}

void RuleAlert::Inspect(engine::Inspector& in) const {
    in.Field("instructionTxt", instructionTxt);
}
