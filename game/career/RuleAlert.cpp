// RuleAlert: the instruction zone.
#include "career/RuleAlert.h"

#include "career/RuleFeedback.h"

#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include "engine/Inspector.h"
#include "engine/Log.h"

namespace {
SaveData* Progress() {
    if (!SaveData::Instance) engine::Log::Warning("RuleAlert: no progress record loaded");
    return SaveData::Instance.get();
}
} // namespace

void RuleAlert::Start() {
    // Every zone of a level starts together, so the first one entered in this attempt shows its text.
    if (SaveData* save = Progress()) {
        save->ruleAlert = false;
        QX_SaveLoad::SaveProgress();
    }
}

void RuleAlert::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    SaveData* save = Progress();
    if (!save || save->ruleAlert) return;
    RuleFeedback::ShowInstruction(instructionTxt);
    RuleFeedback::HoldCar();
    save->ruleAlert = true;
    QX_SaveLoad::SaveProgress();
}

void RuleAlert::Inspect(engine::Inspector& in) const {
    in.Field("instructionTxt", instructionTxt);
}
