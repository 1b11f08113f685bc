// RuleFeedback: the shared reward, fine, hide and hold patterns of the rule zones and hazards.
#include "career/RuleFeedback.h"

#include "career/CarBehavior.h"
#include "career/DirectionalArrow.h"
#include "career/GameManager.h"
#include "career/UIManager.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/SaturatingAdd.h"
#include "debrief/AttemptRecord.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

#include <algorithm>

namespace {

// Gathers the feedback that rule zones share, so that a zone only decides whether a rule was kept.
// Reward and Fine are the full sequences; zones with special needs call the smaller steps
// themselves. Coin changes go through PayReward and ChargeFine, which update the counters in
// GlobalManager, refresh the read-out and pass the actual change to the attempt's record. Display
// steps look up the live UIManager on each call and do nothing without one, so counters still move
// when no display exists.
void PlayEffect(SoundManager::Clip SfxSound::*clip) {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySFX(SoundManager::SfxOf(clip));
}

template <class T>
void ShowPart(const engine::Ref<T>& c, bool value) {
    if (T* component = c.Get()) component->entity()->SetActive(value);
}

void TintImage(const engine::Ref<engine::Image>& i, const engine::Color& c) {
    if (engine::Image* image = i.Get()) image->color = c;
}

} // namespace

// A null collider, or one without an entity, counts as untagged, so zones can pass on what they
// receive unchecked.
bool RuleFeedback::Tagged(const engine::Collider* other, const char* tag) {
    return other && other->entity() && other->entity()->CompareTag(tag);
}

CarBehavior* RuleFeedback::PlayerCar() {
    GameManager* gm = GameManager::ins.Get();
    return gm ? gm->currentCar.Get() : nullptr;
}

// With no car or no arrow the answer is false, so a missing arrow never blocks a judgement.
bool RuleFeedback::WrongWay(const CarBehavior* car) {
    const DirectionalArrow* arrow = car ? car->directionalArrow.Get() : nullptr;
    return arrow && arrow->isWrongWay;
}

float RuleFeedback::Speed(const CarBehavior* car) {
    const vehicle::CarController* controller = car ? car->carController.Get() : nullptr;
    // The car's own handle may still be empty; the component lookup covers that case.
    if (!controller && car) controller = car->GetComponent<vehicle::CarController>();
    return controller ? controller->speed : 0.0f;
}

void RuleFeedback::Reward(const std::string& text) {
    PlayEffect(&SfxSound::ruleFollowSound);
    PopUp();
    SetPopUpText(text);
    PayReward(text);
    Flash(true, true);
    ShowFlyingCoin();
}

void RuleFeedback::Fine(const std::string& text) {
    // The charge does not depend on the display: with no coins left the sound, text and flash
    // still follow, though TakenOnly then adds nothing to totalFine.
    ChargeFine(FineRule::TakenOnly, text);
    PlayEffect(&SfxSound::ruleViolationSound);
    PopUp();
    SetPopUpText(text);
    // Nothing turns it back after a reward: from the first fine on the pop-up text stays white.
    if (UIManager* ui = UIManager::ins.Get())
        if (engine::Text* t = ui->popUpText.Get()) t->color = engine::Color::White();
    Flash(false, true);
}

void RuleFeedback::StartLevelCoins() {
    GlobalManager& global = GlobalManager::Instance();
    global.cashValue = 0;
    global.ruleFollowed = 0;
    ShowCoins();
}

void RuleFeedback::PayReward(const std::string& what) {
    GlobalManager& global = GlobalManager::Instance();
    // Kept so that the record gets the coins really gained, which is less than kReward once the
    // sum is held at the int limit.
    const int before = global.cashValue;
    global.cashValue = SaturatingAdd(global.cashValue, kReward);
    global.ruleFollowed = SaturatingAdd(global.ruleFollowed, 1);
    ShowCoins();
    Record(true, what, global.cashValue - before);
}

void RuleFeedback::ChargeFine(FineRule rule, const std::string& what) {
    GlobalManager& global = GlobalManager::Instance();
    const int before = global.cashValue;
    // Must be read before the coins change, because TakenOnly depends on whether there was
    // anything to take.
    const bool taken = global.cashValue > 0;
    // With 60 coins the result is max(0, 60 - 100) = 0: the record notes -60, while TakenOnly and
    // AlwaysCounted still add the full 100 to totalFine. With 0 coins only AlwaysCounted adds the
    // 100, and the record notes 0.
    global.cashValue = taken ? std::max(0, global.cashValue - kFine) : 0;
    if (rule == FineRule::AlwaysCounted || (rule == FineRule::TakenOnly && taken))
        global.totalFine = SaturatingAdd(global.totalFine, kFine);
    ShowCoins();
    Record(false, what, global.cashValue - before);
}

// Without a controller or car the matching fields keep their defaults and the event is noted all
// the same. The place is the ground plane, x and z, without height.
void RuleFeedback::Record(bool kept, const std::string& what, int coins) {
    debrief::RuleEvent event;
    event.kept = kept;
    event.what = what;
    event.coins = coins;
    if (const GameManager* gm = GameManager::ins.Get()) event.time = gm->LevelTimer();
    if (const CarBehavior* car = PlayerCar()) {
        event.speed = Speed(car);
        const engine::Vector3 p = car->transform().position();
        event.where = {p.x, p.z};
    }
    debrief::AttemptRecord::Note(std::move(event));
}

void RuleFeedback::PopUp() {
    // The routine is started on the controller, not on the zone that asked for it.
    if (GameManager* gm = GameManager::ins.Get()) gm->StartCoroutine(gm->ShowHideUIRef(), "ShowHideUIRef");
}

void RuleFeedback::SetPopUpText(const std::string& text) {
    if (UIManager* ui = UIManager::ins.Get())
        if (engine::Text* t = ui->popUpText.Get()) t->text = text;
}

void RuleFeedback::ShowCoins() {
    if (UIManager* ui = UIManager::ins.Get())
        if (engine::Text* t = ui->cashAmount.Get())
            t->text = std::to_string(GlobalManager::Instance().cashValue);
}

void RuleFeedback::Flash(bool followed, bool tintPopUp) {
    UIManager* ui = UIManager::ins.Get();
    if (!ui) return;
    const engine::Color colour = followed ? ui->ruleFollowColor : ui->ruleViolateColor;
    ShowPart(ui->effectImg, true);
    TintImage(ui->effectImg, colour);
    // Without tintPopUp the pop-up picture keeps the colour it had last.
    if (tintPopUp) TintImage(ui->popupImage, colour);
}

void RuleFeedback::ShowFlyingCoin() {
    if (UIManager* ui = UIManager::ins.Get()) ui->ShowUI(ui->flyingCoin.Get());
}

void RuleFeedback::HideFlyingCoins() {
    if (UIManager* ui = UIManager::ins.Get()) {
        ui->HideUI(ui->flyingCoin.Get());
        ShowPart(ui->effectImg, false);
    }
}

// Zeroes the speed reading and makes the body kinematic, so that forces no longer move it. The
// hold has no timer here; it lasts until other code clears isKinematic.
void RuleFeedback::HoldCar() {
    CarBehavior* car = PlayerCar();
    if (!car) return;
    if (vehicle::CarController* controller = car->GetComponent<vehicle::CarController>())
        controller->speed = 0;
    if (engine::Rigidbody* rb = car->rigidbody()) {
        // Added to the present drag, not set: a 0.02 s frame adds 2000 * 0.02 = 40.
        rb->drag += kHoldDrag * engine::Time::deltaTime();
        rb->isKinematic = true;
    }
}

void RuleFeedback::ShowInstruction(const std::string& text) {
    UIManager* ui = UIManager::ins.Get();
    if (!ui) return;
    ui->ShowUI(ui->instructionPanel.Get());
    if (engine::Text* t = ui->instructTxt.Get()) t->text = text;
}
