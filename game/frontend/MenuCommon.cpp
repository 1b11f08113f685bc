// MenuCommon: shared steps of the front-end screens.
#include "frontend/MenuCommon.h"

#include "audio/SoundManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "services/adsManager.h"

#include "engine/Log.h"

// Gives the screens null-tolerant steps: a helper resolves its singleton or reference with Get()
// and does nothing when that yields null, so callers can chain them without checks of their own.
// Playing a clip also needs the manager's soundHolder, since the clips are read from it. Nothing
// is cached between calls, so a manager or widget that has gone away is noticed at the next call.
void MenuCommon::Save() {
    if (SaveData::Live()) QX_SaveLoad::SaveProgress();
}

// Callers must test the result before using it. `who` becomes a std::string, so it must not be
// null.
adsManager* MenuCommon::Ads(const char* who) {
    adsManager* ads = adsManager::Instance.Get();
    if (!ads) engine::Log::Warning(std::string(who) + ": no ads front end in this run");
    return ads;
}

void MenuCommon::PlayButtonClick() {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->soundHolder) sound->PlayButtonSFX(sound->soundHolder->sfxSounds.buttonClick);
}

// Taking a pointer to member lets a caller name a clip without reaching the sound manager; it is
// applied to sfxSounds only after both null checks.
void MenuCommon::PlayEffect(SfxSound::Clip SfxSound::*clip) {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->soundHolder) sound->PlaySFX(sound->soundHolder->sfxSounds.*clip);
}

void MenuCommon::StopAllSFX() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->StopAllSFX();
}

void MenuCommon::SetActive(const engine::Ref<engine::Entity>& e, bool active) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(active);
}

void MenuCommon::SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

void MenuCommon::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void MenuCommon::SetButtonText(const engine::Ref<engine::Button>& button, const std::string& value) {
    engine::Button* b = button.Get();
    if (!b) return;
    if (auto* label = b->entity()->GetComponentInChildren<engine::Text>(true)) label->text = value;
}

std::string MenuCommon::AvailableText(int count) {
    return "Available: " + std::to_string(count);
}

std::string MenuCommon::AvailableSpacedText(int count) {
    return "Available : " + std::to_string(count);
}
