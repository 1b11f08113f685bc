// InitLoadingManager: consent, first-start seeding, the loading bar and its hints.
#include "frontend/InitLoadingManager.h"

#include "frontend/MenuCommon.h"

#include "core/SaturatingAdd.h"
#include "core/SaveData.h"

#include "engine/Application.h"
#include "engine/Inspector.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>

namespace {
constexpr const char* kWho = "InitLoadingManager";
constexpr int kPlayerNumbers = 10;

// Seeds index 0 only into an empty list, so repeated starts add no duplicate and progress already
// there is kept.
void AddIfEmpty(std::vector<int>& unlocked) {
    if (unlocked.empty()) unlocked.push_back(0);
}
} // namespace

void InitLoadingManager::Awake() {
    MenuCommon::Wire(acceptBtn, this, &InitLoadingManager::AcceptBtnReference);
    MenuCommon::Wire(moreGamesBtn, this, &InitLoadingManager::MoreGamesReference);
}

// On a first start the bar waits for AcceptBtnReference to set isAllow; on later starts it is
// released here at once.
void InitLoadingManager::Start() {
    SaveData* record = SaveData::Live(kWho, engine::LogLevel::Error);
    if (!record) return;
    if (record->FirstStart) {
        // Runs on every start until the player accepts, so each step must be safe to repeat.
        MenuCommon::SetActive(privacyPanel, true);
        // Assigned, not added, so repeated starts before acceptance don't pile up coins.
        record->TotalCash = totalCash;
        AddIfEmpty(record->Mode1_UnlockedLevel);
        AddIfEmpty(record->Mode2_UnlockedLevel);
        AddIfEmpty(record->Mode3_UnlockedLevel);
        record->spinAvailable = SaturatingAdd(record->spinAvailable, 1);
        for (int n = 0; n < kPlayerNumbers; ++n) {
            auto& numbers = record->TempPlayerNumbers;
            // Fills in whichever of 0 to 9 are missing and keeps the rest: {3, 12} ends as 0 to 9
            // followed by 12.
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
                numbers.push_back(n);
                std::sort(numbers.begin(), numbers.end());
            }
        }
    } else {
        // Only a volume of exactly 1 plays the sound; 0.9 stays silent.
        if (record->GameVolume == 1.0f) MenuCommon::PlayEffect(&SfxSound::loadingSound);
        MenuCommon::SetActive(privacyPanel, false);
        MenuCommon::SetActive(loadingPanel, true);
        isAllow = true;
    }
    MenuCommon::Save();
}

void InitLoadingManager::AcceptBtnReference() {
    MenuCommon::PlayButtonClick();
    isAllow = true;
    // Cleared before the save below, so the next start skips the consent panel and the seeding.
    if (SaveData* record = SaveData::Live(kWho, engine::LogLevel::Error)) record->FirstStart = false;
    MenuCommon::Save();
    MenuCommon::SetActive(privacyPanel, false);
    MenuCommon::SetActive(loadingPanel, true);
    // A new player hears it whatever the music setting.
    MenuCommon::PlayEffect(&SfxSound::loadingSound);
}

void InitLoadingManager::MoreGamesReference() {
    MenuCommon::PlayButtonClick();
    engine::Application::OpenURL(moreGamesLink);
}

void InitLoadingManager::Update() {
    if (!isAllow) return;
    // Lets one hint routine run at a time: GenerateText clears the flag after its wait, and the
    // next Update starts the following hint.
    if (!genrateHint) {
        genrateHint = true;
        StartCoroutine(GenerateText(), "GenerateText");
    }
    activeTime += engine::Time::deltaTime();
    // 2 of 5 seconds gives 0.4. A maxTime of 0 counts as full, which avoids the division and loads
    // the next scene on the first running frame.
    percent = maxTime > 0 ? activeTime / maxTime : 1.0f;
    // The last frame can overshoot 1, so the bar is clamped while percent keeps the raw value.
    if (engine::Image* bar = loadingBar.Get()) bar->fillAmount = std::clamp(percent, 0.0f, 1.0f);
    if (activeTime >= maxTime) {
        activeTime = maxTime;
        // The target is whatever follows this scene in build order, so reordering the scenes
        // changes where loading leads.
        world().LoadScene(world().ActiveScene().buildIndex + 1);
    }
}

engine::Coroutine InitLoadingManager::GenerateText() {
    // With no hint left the last one stays and genrateHint stays set, so no routine starts again.
    if (loadingTxts.empty()) co_return;
    // The last entry is drawn only once it is the only one left.
    const int last = static_cast<int>(loadingTxts.size()) - 1;
    // With three hints last is 2 and the index is 0 or 1; with one hint it is 0.
    const int index = engine::Random::Range(0, last);
    MenuCommon::SetText(loadTxt, loadingTxts[static_cast<size_t>(index)]);
    // Removing the hint keeps it from being shown twice in one loading.
    loadingTxts.erase(loadingTxts.begin() + index);
    // At 1.7 seconds a hint, the default 5-second bar has time for three.
    co_await engine::WaitForSeconds(kHintSeconds);
    genrateHint = false;
}

void InitLoadingManager::Inspect(engine::Inspector& in) const {
    in.Field("isAllow", isAllow);
    in.Field("activeTime", activeTime);
    in.Field("percent", percent);
    in.Field("hintsLeft", static_cast<int>(loadingTxts.size()));
}
