// LevelManager: the looks are worked out once when the screen starts, from the unlocked-level lists
// of the progress record; choosing a level saves it and loads the next scene in the background.
//
// Index of this file:
// - Widget helpers
// - Level button looks
// - Set-up
// - The mode panel
// - Level grids
// - Loading a level
// - Scrolling, shine and inspection
#include "levelselect/LevelManager.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "services/adsManager.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tween/ShineEffect.h"

#include <algorithm>
#include <charconv>

namespace {

// Runs the screen on which a mode and then a level are picked. Start clears the mode flags in
// GlobalManager, paints the grids and the mode panel from SaveData and wires the buttons. From
// then on whichLevelOpen records which panel is up, and the back button goes by it. A level
// button's object name is its level number: RefreshGrid looks it up in the unlocked list, and the
// load handlers read it from the selected button, store it in SaveData and start StartLoad, which
// loads the scene at the next build index.
[[maybe_unused]] const bool kLevelManagerRegistered =
    engine::RegisterProcessStateReset([] { LevelManager::ins.Reset(); });

constexpr const char* kWho = "LevelManager";
constexpr const char* kModeHeading = "SELECT GAME MODE";
constexpr const char* kLevelHeading = "SELECT GAME LEVEL";

// ==== Widget helpers ====

// An authoring slip logs (GetChild does) and the rest goes on.

engine::Entity* Child(engine::Entity* e, int index) {
    return e ? e->GetChild(index) : nullptr;
}

void SetActive(engine::Entity* e, bool on) {
    if (e) e->SetActive(on);
}

// A Text on the entity itself wins over one further down, so callers may pass either a label or
// the object that holds it.
engine::Text* TextOf(engine::Entity* e) {
    if (!e) return nullptr;
    if (auto* t = e->GetComponent<engine::Text>()) return t;
    return e->GetComponentInChildren<engine::Text>(true);
}

void SetText(engine::Entity* e, const std::string& text) {
    if (engine::Text* t = TextOf(e)) t->text = text;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.Get()) p->text = text;
}

void SetTextColor(engine::Entity* e, engine::Color c) {
    if (engine::Text* t = TextOf(e)) t->color = c;
}

// With no live progress record nothing is written.
void Persist() {
    if (SaveData::Live()) QX_SaveLoad::SaveProgress();
}

void ButtonClick() {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->soundHolder) sound->PlayButtonSFX(sound->soundHolder->sfxSounds.buttonClick);
}

// A remote switch that opens a mode to every player; off when the ads front end is not there.
bool RemoteOpen(int entry) {
    adsManager* ads = adsManager::Instance.Get();
    return ads && ads->RemoteSwitch(entry);
}

bool Contains(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

std::string Counter(size_t unlocked, size_t levels) {
    return std::to_string(unlocked) + " / " + std::to_string(levels);
}

// ==== Level button looks ====

enum class Grid { Career, Valet, Ease };
// Predecessor marks a button because the one after it is unlocked; Last marks the final button
// because it is unlocked itself.
enum class CompletedRule { Predecessor, Last };

// A view of one button that finds its parts by child index, so the order of children in the scene
// is part of the contract. Career buttons have the lock cover at 1; the other grids have it at 0
// and the shine at 1. Parts a career button lacks come back as null, which the helpers above
// accept.
struct LevelButton {
    engine::Button* button;
    engine::Entity* e;
    Grid grid;

    bool career() const { return grid == Grid::Career; }
    engine::Entity* lockCover() const { return Child(e, career() ? 1 : 0); }
    // Under child 2: 0 is the completed mark, 1 the locked mark, 2 the open mark and 3 the label.
    engine::Entity* status(int i) const { return Child(Child(e, 2), i); }
    engine::Entity* highlight() const { return Child(e, 3); }
    engine::Entity* shine() const { return career() ? nullptr : Child(e, 1); }
    engine::Entity* caption() const { return career() ? nullptr : Child(e, 4); }
    engine::Entity* levelNumber() const { return career() ? nullptr : Child(e, 5); }
    engine::Image* badge() const {
        engine::Entity* b = career() ? nullptr : Child(e, 6);
        return b ? b->GetComponent<engine::Image>() : nullptr;
    }

    // The animator sits on the highlight's first child, not on the highlight itself.
    void EnableHighlightAnimator() const {
        engine::Entity* holder = Child(highlight(), 0);
        if (auto* animator = holder ? holder->GetComponent<engine::Animator>() : nullptr)
            animator->SetEnabled(true);
    }
    void DisableShine() const {
        engine::Entity* s = shine();
        if (auto* effect = s ? s->GetComponent<tween::ShineEffect>() : nullptr) effect->SetEnabled(false);
    }

    // Leaves the completed and locked marks and the highlight's active state as the scene has
    // them, so an open button relies on how those were authored.
    void Select(int n) const {
        SetActive(lockCover(), false);
        button->interactable = true;
        SetActive(status(2), true);
        SetText(status(3), career() ? "Level " + std::to_string(n + 1) : std::string("Select"));
        EnableHighlightAnimator();
        if (!career()) {
            SetText(levelNumber(), std::to_string(n + 1));
            if (engine::Image* b = badge()) b->color = engine::Color::Black();
        }
    }

    // For a career button the completed and open marks are not touched, so they too keep the state
    // the scene gives them.
    void Locked(int n) const {
        SetActive(lockCover(), true);
        button->interactable = false;
        if (!career()) SetActive(status(0), false);
        SetActive(status(1), true);
        if (!career()) SetActive(status(2), false);
        SetText(status(3), "Locked");
        SetActive(highlight(), false);
        if (!career()) {
            if (engine::Image* b = badge()) b->SetEnabled(false);
            SetText(levelNumber(), std::to_string(n + 1));
            SetTextColor(caption(), engine::Color::White());
            SetTextColor(levelNumber(), engine::Color::White());
        }
    }

    // Runs after Select on the same button and overrides its marks and label. It does not touch
    // interactable, so a completed level can still be chosen again.
    void Completed(CompletedRule rule, engine::Color completionColor) const {
        SetActive(status(0), true);
        SetActive(status(1), false);
        SetActive(status(2), false);
        SetText(status(3), "Completed");
        SetTextColor(status(3), engine::Color::White());
        if (!career())
            if (engine::Image* b = badge()) b->color = completionColor;
        // The two rules differ by mode in what they do to the highlight and the shine.
        switch (grid) {
        case Grid::Career:
            SetActive(highlight(), false);
            break;
        case Grid::Valet:
            // In valet a passed level loses its highlight, while the last one keeps it and stops
            // shining.
            if (rule == CompletedRule::Predecessor)
                SetActive(highlight(), false);
            else
                DisableShine();
            break;
        case Grid::Ease:
            // In ease a passed level loses both highlight and shine; the last one keeps both.
            if (rule == CompletedRule::Predecessor) {
                SetActive(highlight(), false);
                DisableShine();
            }
            break;
        }
    }
};

// One pass in vector order, in which each unlocked button also completes the one before it, so the
// vector must list the levels in playing order. With buttons "0", "1", "2" and 0 and 1 unlocked: 0
// is selected; then 1 is selected and 0 turned to completed; then 2 is locked. The player sees
// completed, open, locked.
void RefreshGrid(const std::vector<engine::Ref<engine::Button>>& buttons, const std::vector<int>& unlocked,
                 Grid grid, engine::Color completionColor) {
    auto at = [&](size_t i) -> std::optional<LevelButton> {
        engine::Button* b = buttons[i].Get();
        if (!b) return std::nullopt;
        return LevelButton{b, b->entity(), grid};
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        std::optional<LevelButton> lb = at(i);
        // An unset or misnamed button is logged and passed over, so one slip in the scene does not
        // stop the rest of the grid from being painted.
        if (!lb) {
            engine::Log::Error("LevelManager: level button " + std::to_string(i) + " is not set");
            continue;
        }
        std::optional<int> n = LevelManager::ParseLevelNumber(lb->e->name);
        if (!n) {
            engine::Log::Error("LevelManager: level button '" + lb->e->name +
                               "' is not named by its level number");
            continue;
        }
        if (Contains(unlocked, *n)) {
            lb->Select(*n);
            // An unlocked level means the one before it was played; the last one is done once open.
            if (i + 1 == buttons.size()) lb->Completed(CompletedRule::Last, completionColor);
            if (i > 0)
                if (std::optional<LevelButton> prev = at(i - 1))
                    prev->Completed(CompletedRule::Predecessor, completionColor);
        } else {
            lb->Locked(*n);
        }
    }
}

// An unset button is skipped silently.
template <class Fn>
void Wire(const engine::Ref<engine::Button>& button, Fn fn) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(fn);
}

} // namespace

// ==== Set-up ====

std::optional<int> LevelManager::ParseLevelNumber(const std::string& name) {
    // The digits are checked first because from_chars alone would accept a leading minus. "07"
    // gives 7; "-1", "3a" and an empty name give nothing.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // Catches a number made of digits but too large for an int.
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

void LevelManager::Awake() {
    ins = this;
    ScrollChecker::RegisterLevelScreen(this);
}

void LevelManager::Start() {
    // Sets time to normal speed whatever scale was in force before this screen.
    engine::Time::SetTimeScale(1);
    GlobalManager& global = GlobalManager::Instance();
    global.isComingFromLevelSel = true;
    // The three mode flags start cleared; opening a mode sets its flag and going back clears it.
    // LoadLevelParking relies on this, since it takes isValetParking being false to mean ease
    // parking.
    global.isValetParking = false;
    global.isCareerMode = false;
    global.isEaseMode = false;

    // The listener holds a Ref and tests it at each click, so a click does nothing once the Ref no
    // longer resolves.
    engine::Ref<LevelManager> self = this;
    Wire(backBtn, [self] {
        if (self) self->BackButtonReference();
    });
    SetText(gameHeading, kModeHeading);
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound)
        if (engine::AudioSource* source = sound->buttonSource.Get()) source->loop = false;

    // Must come before the checks below: it may add levels to the lists, and the grids and
    // counters are painted from them just once here. Run later, it would leave newly unlocked
    // buttons looking locked.
    UnlockAllLevelReference();
    CheckCareerLevelsUnlock();
    CheckValetParkingLocked();
    CheckEaseParkingLevels();
    AddListenerToBtns();
    CheckModeLockUnlock();

    if (sound) sound->MenuScreenVolumes();
}

void LevelManager::AddListenerToBtns() {
    engine::Ref<LevelManager> self = this;
    // Turns a member function into a listener with the same test of self, so each handler below
    // can be wired by name.
    auto call = [self](void (LevelManager::*fn)()) {
        return [self, fn] {
            if (LevelManager* m = self.Get()) (m->*fn)();
        };
    };
    Wire(careerModeBtn, call(&LevelManager::CareerModeReference));
    Wire(valetModeBtn, call(&LevelManager::ValetModeReference));
    Wire(easeParkingModeBtn, call(&LevelManager::EaseParkingReference));
    Wire(popUpCloseBtn, [self] {
        if (LevelManager* m = self.Get()) SetActive(m->unlockPopUp.Get(), false);
    });
    // Each button of a grid gets the same handler with no argument; the handler finds out which
    // one was pressed from the event system's selection.
    for (auto& b : careerModeBtns)
        Wire(b, call(&LevelManager::LoadLevel));
    for (auto& b : valetModeBtns)
        Wire(b, call(&LevelManager::LoadLevelParking));
    for (auto& b : easeParkingBtns)
        Wire(b, call(&LevelManager::LoadLevelParking));
}

// ==== The mode panel ====

void LevelManager::CheckModeLockUnlock() {
    // Without a progress record the whole panel, bars included, keeps the look the scene gives it.
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    if (!save) return;

    // Career is always open.
    if (engine::Button* btn = careerModeBtn.Get()) {
        engine::Entity* e = btn->entity();
        const size_t unlocked = save->Mode1_UnlockedLevel.size();
        SetText(levelCounter_mode1, Counter(unlocked, careerModeBtns.size()));
        // Child 1 of the career button holds the marks and child 2 the label. The valet and ease
        // buttons have the lock cover at 2, the marks at 3 and the label at 4.
        engine::Entity* marks = Child(e, 1);
        // Completed is judged by count alone: as many unlocked numbers as there are buttons. The
        // numbers themselves are not compared, so a duplicate in the list would upset the result.
        if (unlocked == careerModeBtns.size()) {
            SetActive(Child(marks, 0), true);
            SetActive(Child(marks, 1), false);
            SetActive(Child(marks, 2), false);
            SetText(Child(e, 2), "Completed");
            SetTextColor(Child(e, 2), engine::Color::White());
        } else {
            SetActive(Child(marks, 0), false);
            SetActive(Child(marks, 1), false);
            SetActive(Child(marks, 2), true);
        }
    }

    // Switches the counter's parent rather than its text, so whatever stands beside the number is
    // shown and hidden with it.
    auto counterGroup = [](const engine::Ref<engine::Text>& counter) -> engine::Entity* {
        engine::Text* t = counter.Get();
        return t ? t->entity()->Parent() : nullptr;
    };

    if (engine::Button* btn = valetModeBtn.Get()) {
        engine::Entity* e = btn->entity();
        engine::Entity* marks = Child(e, 3);
        if (RemoteOpen(0) || save->valetModeUnlock) {
            // Kept, so that a mode opened by the remote switch stays open when the switch goes.
            save->valetModeUnlock = true;
            SetText(levelCounter_mode2, Counter(save->Mode2_UnlockedLevel.size(), valetModeBtns.size()));
            SetActive(counterGroup(levelCounter_mode2), true);
            btn->interactable = true;
            SetActive(Child(e, 2), false);
            SetActive(Child(marks, 0), true);
            if (save->Mode2_UnlockedLevel.size() == valetModeBtns.size()) {
                SetText(Child(e, 4), "Completed");
                SetTextColor(Child(e, 4), engine::Color::White());
                SetActive(Child(marks, 1), false);
                SetActive(Child(marks, 2), false);
            }
        } else {
            // interactable is not changed on this branch: a click on a shut mode is what brings up
            // the unlock pop-up in ValetModeReference.
            SetActive(counterGroup(levelCounter_mode2), false);
            SetActive(Child(marks, 0), false);
            SetActive(Child(marks, 1), true);
            SetActive(Child(marks, 2), false);
            SetActive(Child(e, 2), true);
        }
    }

    if (engine::Button* btn = easeParkingModeBtn.Get()) {
        engine::Entity* e = btn->entity();
        engine::Entity* marks = Child(e, 3);
        // Unlike valet, a remote opening of ease parking lasts only while the switch is on.
        if (RemoteOpen(1) || save->EaseModeUnlocked) {
            SetText(levelCounter_mode3, Counter(save->Mode3_UnlockedLevel.size(), easeParkingBtns.size()));
            SetActive(counterGroup(levelCounter_mode3), true);
            btn->interactable = true;
            SetActive(Child(e, 2), false);
            if (save->Mode3_UnlockedLevel.size() == easeParkingBtns.size()) {
                SetText(Child(e, 4), "Completed");
                SetTextColor(Child(e, 4), engine::Color::White());
                SetActive(Child(marks, 0), true);
                SetActive(Child(marks, 1), false);
                SetActive(Child(marks, 2), false);
            }
        } else {
            SetActive(counterGroup(levelCounter_mode3), false);
            SetActive(Child(e, 2), true);
            SetActive(Child(marks, 0), false);
            SetActive(Child(marks, 1), true);
            SetActive(Child(marks, 2), false);
        }
    }

    // The bars: the share of a mode's levels open, empty while the mode is shut.
    auto fill = [](const engine::Ref<engine::Image>& bar, size_t open, size_t levels, bool modeOpen) {
        // The minimum caps the bar when the list holds more numbers than there are buttons, and
        // the test on levels avoids dividing by zero. With 3 of 12 levels open the bar shows 0.25.
        if (engine::Image* b = bar.Get())
            b->fillAmount = modeOpen && levels > 0
                                ? static_cast<float>(std::min(open, levels)) / static_cast<float>(levels)
                                : 0.0f;
    };
    fill(progress_mode1, save->Mode1_UnlockedLevel.size(), careerModeBtns.size(), true);
    // The saved flag is enough for valet because the branch above has copied the remote switch
    // into it when the button is set. Ease keeps no such copy, so its switch is asked again.
    fill(progress_mode2, save->Mode2_UnlockedLevel.size(), valetModeBtns.size(), save->valetModeUnlock);
    fill(progress_mode3, save->Mode3_UnlockedLevel.size(), easeParkingBtns.size(),
         RemoteOpen(1) || save->EaseModeUnlocked);

    // Writes the record even when nothing changed; the valet flag set above is what may need
    // keeping.
    Persist();
}

void LevelManager::CareerModeReference() {
    GlobalManager::Instance().isCareerMode = true;
    ButtonClick();
    // Takes the number added last, which need not be the largest, or 0 for an empty list.
    // LoadLevel overwrites it once a button is pressed.
    if (SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error))
        save->Level = save->Mode1_UnlockedLevel.empty() ? 0 : save->Mode1_UnlockedLevel.back();
    SetActive(modeSelectionPanel.Get(), false);
    SetActive(careerModeLevels.Get(), true);
    SetText(gameHeading, kLevelHeading);
    whichLevelOpen = kCareerGrid;
}

void LevelManager::ValetModeReference() {
    SetText(gameHeading, kLevelHeading);
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    // Either the remote switch or the saved flag is enough. With neither, which includes having no
    // record, the pop-up appears and the method returns before the mode flag, the panels or
    // whichLevelOpen change.
    if (!RemoteOpen(0) && !(save && save->valetModeUnlock)) {
        SetActive(unlockPopUp.Get(), true);
        SetText(descriptionTxt, "Complete 6 Levels of Learning Mode to Unlock this mode");
        return;
    }
    ButtonClick();
    GlobalManager::Instance().isValetParking = true;
    SetActive(valetModeLevels.Get(), true);
    SetActive(modeSelectionPanel.Get(), false);
    whichLevelOpen = kValetGrid;
}

void LevelManager::EaseParkingReference() {
    SetText(gameHeading, kLevelHeading);
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    // The same gate as valet's with switch 1 and the ease flag. The switch is asked at the click,
    // so its state now decides, not its state when the panel was painted.
    if (!RemoteOpen(1) && !(save && save->EaseModeUnlocked)) {
        SetActive(unlockPopUp.Get(), true);
        SetText(descriptionTxt, "Complete 6 Levels of Modern Mode to Unlock this mode");
        return;
    }
    ButtonClick();
    GlobalManager::Instance().isEaseMode = true;
    SetActive(easeModelLevels.Get(), true);
    SetActive(modeSelectionPanel.Get(), false);
    whichLevelOpen = kEaseGrid;
}

void LevelManager::BackButtonReference() {
    ButtonClick();
    GlobalManager& global = GlobalManager::Instance();
    engine::Entity* grid = nullptr;
    switch (whichLevelOpen) {
    case kModePanel:
        // Counts on the previous screen standing directly before this one in the build order.
        world().LoadScene(world().ActiveScene().buildIndex - 1);
        return;
    case kCareerGrid:
        global.isCareerMode = false;
        grid = careerModeLevels.Get();
        break;
    case kValetGrid:
        global.isValetParking = false;
        grid = valetModeLevels.Get();
        break;
    case kEaseGrid:
        global.isEaseMode = false;
        grid = easeModelLevels.Get();
        break;
    // With an unknown value there is no grid to close, so the panels are left as they are.
    default:
        return;
    }
    // Reached from a grid alone: the mode flag is already cleared above, and resetting
    // whichLevelOpen makes the next press leave the screen.
    SetActive(grid, false);
    SetActive(modeSelectionPanel.Get(), true);
    SetText(gameHeading, kModeHeading);
    whichLevelOpen = kModePanel;
}

// ==== Level grids ====

void LevelManager::UnlockAllLevelReference() {
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    if (!save) return;
    if (unlockAllLevel) {
        auto addAll = [](const std::vector<engine::Ref<engine::Button>>& buttons, std::vector<int>& list) {
            for (const auto& b : buttons) {
                if (!b) continue;
                std::optional<int> n = ParseLevelNumber(b->entity()->name);
                // Numbers already in the list are not added again. CheckModeLockUnlock compares
                // list size with button count, so a duplicate would keep a full grid from counting
                // as completed.
                if (n && !Contains(list, *n)) list.push_back(*n);
            }
        };
        addAll(careerModeBtns, save->Mode1_UnlockedLevel);
        addAll(valetModeBtns, save->Mode2_UnlockedLevel);
        addAll(easeParkingBtns, save->Mode3_UnlockedLevel);
        save->valetModeUnlock = true;
        save->EaseModeUnlocked = true;
    }
    // Saves whether or not unlockAllLevel is set.
    Persist();
}

void LevelManager::CheckCareerLevelsUnlock() {
    if (SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error))
        RefreshGrid(careerModeBtns, save->Mode1_UnlockedLevel, Grid::Career, completionColor);
}

void LevelManager::CheckValetParkingLocked() {
    if (SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error))
        RefreshGrid(valetModeBtns, save->Mode2_UnlockedLevel, Grid::Valet, completionColor);
}

void LevelManager::CheckEaseParkingLevels() {
    if (SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error))
        RefreshGrid(easeParkingBtns, save->Mode3_UnlockedLevel, Grid::Ease, completionColor);
}

// ==== Loading a level ====

std::optional<int> LevelManager::SelectedLevelNumber() const {
    // Reads the choice from the event system, so this is of use only inside a click handler, while
    // the pressed button is still the selected object.
    engine::EventSystem* events = engine::EventSystem::current();
    engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected) {
        engine::Log::Error("LevelManager: no level button is selected");
        return std::nullopt;
    }
    std::optional<int> n = ParseLevelNumber(selected->name);
    if (!n)
        engine::Log::Error("LevelManager: level button '" + selected->name +
                           "' is not named by its level number");
    return n;
}

void LevelManager::LoadLevel() {
    ButtonClick();
    std::optional<int> n = SelectedLevelNumber();
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    // Nothing is stored or loaded unless both the number and the record are there; a failed lookup
    // leaves the player on the grid.
    if (!n || !save) return;
    number = *n;
    // Stored before the coroutine starts, so the scene it loads cannot meet the earlier choice.
    save->Level = number;
    GlobalManager::Instance().careerlevelNumber = number;
    StartCoroutine(StartLoad(), "StartLoad");
    Persist();
}

// Serves both the valet and the ease grid, and uses the open mode's flag to tell them apart.
void LevelManager::LoadLevelParking() {
    ButtonClick();
    std::optional<int> n = SelectedLevelNumber();
    SaveData* save = SaveData::Live(kWho, engine::LogLevel::Error);
    if (!n || !save) return;
    number = *n;
    // Only the mode that was opened gets the level.
    if (GlobalManager::Instance().isValetParking)
        save->ValetLevelNumber = number;
    else
        save->easeParkingLevelNumber = number;
    StartCoroutine(StartLoad(), "StartLoad");
    Persist();
}

engine::Coroutine LevelManager::StartLoad() {
    SetActive(loadingScreen.Get(), true);
    // Counts on the level scene standing directly after this one in the build order, as the back
    // button counts on the one before.
    std::shared_ptr<engine::AsyncOperation> op = world().LoadSceneAsync(world().ActiveScene().buildIndex + 1);
    // No load was started, so the loading screen is taken down again; otherwise it would cover the
    // grid for good.
    if (!op) {
        SetActive(loadingScreen.Get(), false);
        co_return;
    }
    // Gives control back once a frame. Without the wait the loop would spin inside a single frame
    // and hold up the load it is waiting for.
    while (!op->isDone)
        co_await engine::NextFrame();
    if (engine::Image* bar = loadingBar.Get()) bar->fillAmount = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
    SetActive(loadingScreen.Get(), false);
}

// ==== Scrolling, shine and inspection ====

void LevelManager::SnapTo(engine::ScrollRect* scrollView, engine::RectTransform* child) {
    // Works out a target and does not scroll by itself: the result is left in finalPos and
    // isMoveScroll is raised for whoever moves the content.
    engine::RectTransform* content = scrollView ? scrollView->content.Get() : nullptr;
    if (!content || !child) {
        engine::Log::Warning("LevelManager: SnapTo needs a scroll view with a content and a child");
        return;
    }
    // Layout is worked out on demand, so the canvases are always up to date here.
    const engine::Vector2 canvasSize =
        engine::RectTransform::CanvasSizeOf(scrollView->entity(), engine::Canvas::ScreenSize());
    const auto view = engine::RectTransform::PlacementOf(scrollView->entity(), canvasSize);
    // A zero scale is replaced by 1, since inView divides by it.
    const engine::Vector2 scale(view.scale.x != 0 ? view.scale.x : 1.0f,
                                view.scale.y != 0 ? view.scale.y : 1.0f);
    // Gives an entity's offset from the scroll view in the view's own units, so that content and
    // child can be subtracted whatever the canvas scale.
    auto inView = [&](const engine::Entity* e) {
        return (engine::RectTransform::PlacementOf(e, canvasSize).offset - view.offset) / scale;
    };
    // With the content at -100 and the child at 250 this gives -100 - 250 + 10 = -340. The child
    // lies 350 from the content, so content placed at -340 puts it at 10, a small gap from the
    // view's offset.
    finalPos.x = inView(content->entity()).x - inView(child->entity()).x + 10;
    // The scroll is sideways only.
    finalPos.y = 0;
    isMoveScroll = true;
}

// Sets the look and a repeating play, but does not enable the component, so an effect that
// DisableShine turned off stays off.
void LevelManager::ShinyEffect(tween::ShineEffect* shine) {
    if (!shine) return;
    shine->effectFactor = 0.4f;
    shine->softness = 1;
    shine->rotation = 135;
    shine->width = 0.11f;
    shine->gloss = 0.66f;
    shine->brightness = 0.5f;
    shine->player.play = true;
    shine->player.loop = true;
    shine->player.ignoreTimeScale = true;
    shine->player.duration = 1.2f;
    shine->player.initialPlayDelay = 2;
    shine->player.loopDelay = 2;
}

// Mode 1 is career, 2 valet and 3 ease. The index is the place in the button list, not the level
// number in the name. Another mode, an index out of range or an unset button gives null, so
// callers must test the result.
engine::RectTransform* LevelManager::LevelButtonRect(int mode, int index) const {
    const std::vector<engine::Ref<engine::Button>>* buttons = mode == 1   ? &careerModeBtns
                                                              : mode == 2 ? &valetModeBtns
                                                              : mode == 3 ? &easeParkingBtns
                                                                          : nullptr;
    if (!buttons || index < 0 || index >= static_cast<int>(buttons->size())) return nullptr;
    engine::Button* b = (*buttons)[static_cast<size_t>(index)].Get();
    return b ? b->GetComponent<engine::RectTransform>() : nullptr;
}

void LevelManager::Inspect(engine::Inspector& in) const {
    in.Field("whichLevelOpen", whichLevelOpen);
    in.Field("number", number);
    in.Field("unlockAllLevel", unlockAllLevel);
    in.Field("isMoveScroll", isMoveScroll);
    in.Field("finalPos", std::vector<float>{finalPos.x, finalPos.y});
}
