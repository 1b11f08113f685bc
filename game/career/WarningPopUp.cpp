// WarningPopUp: the wrong-lane zone.
#include "career/WarningPopUp.h"

#include "career/GameManager.h"
#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "engine/audio/AudioSource.h"

void WarningPopUp::OnTriggerStay(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    GameManager* gm = GameManager::ins.Get();
    if (!gm || gm->isGameOver) return;
    if (engine::AudioSource* warning = gm->warningAudio.Get(); warning && !warning->isPlaying()) {
        warning->Play();
        warning->loop = true;
    }
    // The route arrow hides the banner each step while the car faces the right way; show it again.
    if (UIManager* ui = UIManager::ins.Get()) {
        ui->ShowUI(ui->warningPopup.Get());
        if (engine::Text* text = ui->warningTxt.Get()) text->text = kWarningText;
    }
}

void WarningPopUp::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    if (UIManager* ui = UIManager::ins.Get()) ui->HideUI(ui->warningPopup.Get());
    if (GameManager* gm = GameManager::ins.Get())
        if (engine::AudioSource* warning = gm->warningAudio.Get()) {
            warning->Stop();
            warning->loop = false;
        }
}
