// WarningColliderOnOff: the lane-switch zone.
#include "career/WarningColliderOnOff.h"

#include "career/GameManager.h"
#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

void WarningColliderOnOff::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    engine::Log::Info("name: " + entity()->name);
    engine::Entity* off = colliders[0].Get();
    if (off) off->SetActive(false);
    if (engine::Entity* on = colliders[1].Get()) on->SetActive(true);
    // Still on (both elements name the same zone): it stays armed, and so does its warning.
    if (off && off->activeInHierarchy()) return;
    if (GameManager* gm = GameManager::ins.Get())
        if (engine::AudioSource* warning = gm->warningAudio.Get(); warning && warning->isPlaying()) {
            warning->Stop();
            warning->loop = false;
        }
    if (UIManager* ui = UIManager::ins.Get()) ui->HideUI(ui->warningPopup.Get());
}
