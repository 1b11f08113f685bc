// SimpleSpin: building the wheel, the turn and its ease, the winning slice and the pay-out.
#include "frontend/SimpleSpin.h"

#include "frontend/MenuCommon.h"
#include "frontend/RemainingTime.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "frontend/WallClock.h"
#include "frontend/spinItem.h"

#include "core/GlobalManager.h"
#include "core/SaturatingAdd.h"
#include "core/SaveData.h"
#include "services/RewardScreens.h"
#include "services/adsManager.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/ScreenAudit.h"

#include <algorithm>
#include <cmath>

using engine::Log;

// Runs a prize wheel from setup to pay-out. Start builds the slices with their list of stop angles
// and wires the buttons; TurnWheel draws a stop, charges a spin and raises _isStarted; Update then
// eases Circle round until EndTurn turns the final angle into a slice and calculateReward pays it
// into the progress record. The popup handlers decide whether another turn or the video offer
// comes next. The menu's spinThroughVideo flag links one spin to the next: it is set when a spin
// is won and read when that spin is used.
void SimpleSpin::Awake() {
    RewardScreens::Register<GiftedSpinRewardHook>(this);
}

void SimpleSpin::OnValidate() {
    // Clamped because a negative count cast to size_t would become a huge size. Resizing keeps the
    // authored entries that still fit.
    spinWheelItems.resize(static_cast<size_t>(std::max(sections, 0)));
}

void SimpleSpin::Start() {
    now = WallClock::Now();
    BuildWheel();
    MenuCommon::Wire(TurnButton, this, &SimpleSpin::TurnWheel);
    MenuCommon::Wire(closeButton, this, &SimpleSpin::CloseSpinPanelReference);
    MenuCommon::Wire(watchVideoToSpin, this, &SimpleSpin::ClaimButtonReference);
    if (SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error))
        MenuCommon::SetText(availableSpin, MenuCommon::AvailableText(record->spinAvailable));
}

// Appends to sectors without clearing it, so it has to run once per wheel; Start is its caller. A
// missing slice template still fills sectors, which is what TurnWheel needs to turn.
void SimpleSpin::BuildWheel() {
    dailyrewards::RadialLayout* layout = radialLayout.Get();
    if (!layout) {
        Log::Error("SimpleSpin: no radial layout to hold the slices");
        return;
    }
    if (sections <= 0) {
        Log::Error("SimpleSpin: a wheel needs at least one section, not " + std::to_string(sections));
        return;
    }
    if (!sliceTemplate) Log::Error("SimpleSpin: no slice template; the wheel turns without slices");
    layout->distance = radius;
    anglediff = layout->maxAngle / static_cast<float>(sections);
    for (int i = 1; i <= sections; ++i) {
        engine::Entity* slice = nullptr;
        if (engine::Entity* original = sliceTemplate.Get()) {
            slice = world().Instantiate(*original, layout->entity());
            slice->SetActive(true);
        }
        const size_t entry = static_cast<size_t>(i - 1);
        if (spinItem* shown = slice ? slice->GetComponent<spinItem>() : nullptr) {
            if (entry < spinWheelItems.size()) {
                if (engine::Text* name = shown->itemname.Get()) name->text = spinWheelItems[entry].label;
                if (engine::Image* icon = shown->icon.Get()) icon->sprite = spinWheelItems[entry].icon;
            } else {
                Log::Warning("SimpleSpin: no item for slice " + std::to_string(i - 1));
            }
        }
        // With temp starting at 0, a 360-degree layout of 8 sections gives steps of 45 and the
        // stops 45, 90 and so on up to 360. Stops are cut to whole degrees, the form SliceAt
        // searches for.
        temp += anglediff;
        sectors.push_back(static_cast<int>(temp));
        if (rotateItems && slice)
            slice->transform.SetLocalEulerAngles({0, 0, anglediff * static_cast<float>(i - 1)});
    }
}

void SimpleSpin::TurnWheel() {
    MenuCommon::PlayButtonClick();
    if (canSpin && sectors.empty()) Log::Error("SimpleSpin: the wheel was never built; no turn");
    if (canSpin && !sectors.empty()) {
        _currentLerpRotationTime = 0;
        const int drawn = engine::Random::Range(0, static_cast<int>(sectors.size()));
        // Whole turns are added to the drawn stop without changing where the wheel rests: stop 90
        // with 5 iterations gives 1890, or -1890 when turning clockwise.
        _finalAngle = static_cast<float>(sectors[static_cast<size_t>(drawn)] + spinIterations * 360);
        if (!antiClockwise) _finalAngle = -_finalAngle;
        _isStarted = true;
        ShowTurning(true);
        MenuCommon::PlayEffect(&SfxSound::spinWheel);
        // A spin from a video or a wheel win leaves the 24-hour free spin where it was.
        SplashScreenSetting* menu = SplashScreenSetting::ins.Get();
        if (!menu || !menu->spinThroughVideo) {
            if (RemainingTime* timer = RemainingTime::_instance.Get()) timer->OnBtnRewardClick();
        }
        if (SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error)) {
            record->spinAvailable -= 1;
            MenuCommon::SetText(availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
        }
        MenuCommon::SetInteractable(TurnButton, false);
        MenuCommon::SetInteractable(closeButton, false);
    }
    // Comes after the new due time and the spent spin are in the record, so one save covers both.
    // It also runs when no turn started.
    MenuCommon::Save();
}

void SimpleSpin::Update() {
    if (!_isStarted) return;
    _currentLerpRotationTime += engine::Time::deltaTime();
    engine::Entity* circle = Circle.Get();
    const bool atEnd = circle && circle->transform.localEulerAngles().z == _finalAngle;
    if (_currentLerpRotationTime > kTurnSeconds || atEnd) {
        // Pinning the time makes the weight below exactly 1, so this frame's last write lands on
        // _finalAngle even though EndTurn has already replaced _startAngle.
        _currentLerpRotationTime = kTurnSeconds;
        EndTurn();
    }
    // Smootherstep: slow start, slow end.
    const float t = _currentLerpRotationTime / kTurnSeconds;
    // A quarter of the way through the turn the weight is about 0.10, and halfway it is 0.5.
    const float weight = std::clamp(t * t * t * (t * (6 * t - 15) + 10), 0.0f, 1.0f);
    const float angle = _startAngle + (_finalAngle - _startAngle) * weight;
    if (circle) circle->transform.SetLocalEulerAngles({0, 0, angle});
}

// Finds the slice from the resting angle, not from the drawn index, and the two differ. With
// 45-degree steps, a clockwise end of -1890 leaves a rest of -90; taking off 45 gives -135, and
// 135 is the third stop, so the result is slice 2 although index 1 was drawn. The last stop, 360,
// leaves a rest of 0 and wraps round to slice 0. An angle that is not in the list gives -1.
int SimpleSpin::SliceAt(float endAngle) const {
    const float rest = std::fmod(endAngle, 360.0f);
    const int target = static_cast<int>(std::fabs(rest - anglediff));
    auto it = std::find(sectors.begin(), sectors.end(), target);
    return it == sectors.end() ? -1 : static_cast<int>(it - sectors.begin());
}

// While the wheel turns its buttons are off and nothing leaves the panel; the turn ends by itself
// on the prize. The panel says so to the screen audit when it carries the mark.
void SimpleSpin::ShowTurning(bool turning) {
    engine::Entity* panel = spinWheelPanel.Get();
    if (auto* mark = panel ? panel->GetComponent<engine::TransientPanel>() : nullptr)
        mark->SetEnabled(turning);
}

void SimpleSpin::EndTurn() {
    _isStarted = false;
    ShowTurning(false);
    // The next turn eases from where the wheel rests, without the whole turns: -1890 becomes -90.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    const int slice = SliceAt(_finalAngle);
    if (slice < 0) {
        // Only a counter-clockwise wheel or a partial circle stops between the listed angles. Pay
        // nothing, but give the close button back so the panel can be left.
        Log::Warning("SimpleSpin: the wheel stopped at " + std::to_string(_startAngle) +
                     " degrees, on no slice; nothing is paid");
        MenuCommon::SetInteractable(closeButton, true);
        return;
    }
    MenuCommon::StopAllSFX();
    MenuCommon::SetInteractable(closeButton, true);
    rewardNumber = slice;
    // Swaps the turn button for the video offer. calculateReward still runs afterwards for this
    // slice: it pays nothing, but clears the menu's spinThroughVideo flag and saves.
    if (slice == kNoRewardSlice) {
        MenuCommon::PlayEffect(&SfxSound::failureSound);
        MenuCommon::SetActive(TurnButton, false);
        MenuCommon::SetActive(watchVideoToSpin, true);
        MenuCommon::SetButtonText(closeButton, "Close");
    }
    calculateReward();
    // The close button is wired again after each paid turn, so old listeners go first; otherwise
    // one click would run ClosePopupReference once per turn played.
    if (engine::Button* close = closeCongoPopUp.Get()) close->onClick.RemoveAllListeners();
    MenuCommon::Wire(closeCongoPopUp, this, &SimpleSpin::ClosePopupReference);
}

void SimpleSpin::ShowRewardIcon(int index, float scale) {
    engine::Image* icon = rewardIcon.Get();
    if (!icon) return;
    if (index >= 0 && index < static_cast<int>(rewardIcons.size()))
        icon->sprite = rewardIcons[static_cast<size_t>(index)];
    else
        Log::Warning("SimpleSpin: no reward icon " + std::to_string(index));
    // Has to follow the sprite change, because the native size comes from the sprite. With an
    // index out of range the old sprite stays and is still resized and scaled.
    icon->SetNativeSize();
    icon->entity()->transform.localScale = {scale, scale, scale};
}

void SimpleSpin::calculateReward() {
    SplashScreenSetting* menu = SplashScreenSetting::ins.Get();
    // The spin just played has used up the flag, so it is cleared before anything else, even when
    // no record is live. The extra-spin slices set it again below; after other slices the next
    // turn restarts the free-spin wait.
    if (menu) menu->spinThroughVideo = false;
    SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error);
    if (!record) return;
    switch (rewardNumber) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6: {
        const size_t entry = static_cast<size_t>(rewardNumber);
        const int amount = entry < spinWheelItems.size() ? spinWheelItems[entry].amount : 0;
        if (entry >= spinWheelItems.size())
            Log::Warning("SimpleSpin: no item for slice " + std::to_string(rewardNumber) + "; it pays 0");
        MenuCommon::SetActive(congratulationsPanel, true);
        MenuCommon::PlayEffect(&SfxSound::bonusSound);
        ShowRewardIcon(0, 1.0f);
        MenuCommon::SetText(descriptiveTxt, "You Got " + std::to_string(amount) + " coins");
        record->TotalCash = SaturatingAdd(record->TotalCash, amount);
        if (UpdateCash* cash = UpdateCash::inst.Get()) cash->CheckCashTxt();
        // A "Spin Now" copy left from an earlier extra-spin win does not belong on a coin prize.
        // Resetting the reference lets the next extra-spin win build a new copy.
        if (engine::Entity* spinNow = spinNowBtn.Get()) {
            world().Destroy(spinNow);
            spinNowBtn.Reset();
        }
        break;
    }
    case kExtraSpinSlice1:
    case kExtraSpinSlice2:
        // Marks the next turn as won, so TurnWheel leaves the free spin's due time alone.
        if (menu) menu->spinThroughVideo = true;
        // The "Spin Now" copy is made before the panel shows, so that whatever lays the panel out on
        // showing it places the copy too: never a frame with the copy lying over Claim.
        if (!spinNowBtn) {
            if (engine::Button* close = closeCongoPopUp.Get()) {
                engine::Entity* original = close->entity();
                engine::Entity* copy = world().Instantiate(*original, original->Parent());
                engine::Ref<engine::Button> spinNow = copy->GetComponent<engine::Button>();
                spinNowBtn = copy;
                MenuCommon::SetButtonText(spinNow, "Spin Now");
                MenuCommon::Wire(spinNow, this, &SimpleSpin::SpinNowBtnReference);
            }
        }
        MenuCommon::SetActive(congratulationsPanel, true);
        MenuCommon::PlayEffect(&SfxSound::bonusSound);
        record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
        ShowRewardIcon(1, 0.2f);
        MenuCommon::SetText(descriptiveTxt, "You Got 1 more chance to Spin");
        MenuCommon::SetText(availableSpin, MenuCommon::AvailableText(record->spinAvailable));
        break;
    default:
        break; // the no-reward slice
    }
    MenuCommon::Save();
}

// Only closes the popup and makes the turn button usable again, since TurnWheel had switched it
// off; the spin itself waits for that button. The record does not change, so nothing is saved.
void SimpleSpin::SpinNowBtnReference() {
    if (SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error))
        MenuCommon::SetText(availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
    MenuCommon::SetActive(congratulationsPanel, false);
    MenuCommon::SetActive(TurnButton, true);
    MenuCommon::SetInteractable(TurnButton, true);
}

// The popup is hidden before the record is checked, so it closes even without one. With spins left
// the turn button comes back; at zero, the usual result after a coin prize on the last spin, the
// video offer takes its place.
void SimpleSpin::ClosePopupReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(congratulationsPanel, false);
    SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error);
    if (!record) return;
    if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get())
        MenuCommon::SetText(menu->availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
    if (record->spinAvailable != 0) {
        MenuCommon::SetActive(TurnButton, true);
        MenuCommon::SetInteractable(TurnButton, true);
        MenuCommon::SetText(availableSpin, "Spin the Wheel");
    } else {
        MenuCommon::SetButtonText(closeButton, "Close");
        MenuCommon::SetActive(TurnButton, false);
        MenuCommon::SetActive(watchVideoToSpin, true);
        MenuCommon::SetText(availableSpin, MenuCommon::AvailableSpacedText(record->spinAvailable));
    }
    MenuCommon::Save();
}

void SimpleSpin::CloseSpinPanelReference() {
    MenuCommon::PlayButtonClick();
    MenuCommon::SetActive(spinWheelPanel, false);
    MenuCommon::SetActive(spinWheelNotAvail, false);
    // EndTurn or ClosePopupReference may have changed this label to "Close", so it is put back for
    // the next opening.
    MenuCommon::SetButtonText(closeButton, "No, Thanks");
}

void SimpleSpin::ClaimButtonReference() {
    MenuCommon::PlayButtonClick();
    // Set before the ad is requested, so the value is already in place whenever the reward is
    // handed out.
    GlobalManager::Instance().rewardType = 5;
    if (adsManager* ads = MenuCommon::Ads("SimpleSpin")) ads->ShowRewardedVideoAd();
}

// Grants one spin and marks it as won, so using it does not restart the free-spin wait. The turn
// button is only made visible here; ClosePopupReference or SpinNowBtnReference makes it
// interactable. Without a live record the method stops after hiding the video button, and no spin
// is added.
void SimpleSpin::GiftedReward() {
    if (SplashScreenSetting* menu = SplashScreenSetting::ins.Get()) menu->spinThroughVideo = true;
    MenuCommon::PlayEffect(&SfxSound::bonusSound);
    MenuCommon::SetActive(watchVideoToSpin, false);
    SaveData* record = SaveData::Live("SimpleSpin", engine::LogLevel::Error);
    if (!record) return;
    // Saved at once, like every spin won: quitting before the next turn keeps it.
    record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
    MenuCommon::SetActive(TurnButton, true);
    MenuCommon::SetActive(congratulationsPanel, true);
    MenuCommon::SetText(descriptiveTxt, "You got 1 Spin Wheel.");
    ShowRewardIcon(1, 0.2f);
    MenuCommon::SetText(availableSpin, MenuCommon::AvailableText(record->spinAvailable));
    MenuCommon::Save();
}

void SimpleSpin::Inspect(engine::Inspector& in) const {
    in.Field("canSpin", canSpin);
    in.Field("isStarted", _isStarted);
    in.Field("finalAngle", _finalAngle);
    in.Field("startAngle", _startAngle);
    in.Field("rewardNumber", rewardNumber);
    in.Field("sectors", sectors);
    in.Field("spinNow", static_cast<bool>(spinNowBtn));
}
