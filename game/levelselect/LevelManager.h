// LevelManager: the level-selection screen. The mode panel with its unlock rules and lock messages,
// the three level grids with their Locked, Select and Completed looks, and loading the chosen level.
//
// Level buttons carry their zero-based level index as their entity name. Child layout the looks
// rely on:
//   career level button   1 lock cover, 2 status group, 3 highlight (its child 0 has an animator)
//   valet / ease button   0 lock cover, 1 shine, 2 status group, 3 highlight (child 0 animator),
//                         4 caption text, 5 level-number text, 6 badge image
//   status group          0 completed tick, 1 lock icon, 2 select marker, 3 status text
//   career mode button    1 marks (0 completed, 1, 2 open), 2 status text
//   valet / ease button   2 lock cover, 3 marks (0 open, 1 lock, 2), 4 status text
#pragma once

#include "frontend/ScrollChecker.h"

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace tween {
class ShineEffect;
} // namespace tween

class LevelManager : public engine::Component, public ScrollChecker::LevelScreen {
public:
    // The screen of the current scene; set on creation, gone with the scene.
    static inline engine::Ref<LevelManager> ins;

    // --- authoring values ---
    engine::Color completionColor = engine::Color::White(); // badge tint of completed parking levels
    engine::Ref<engine::Entity> loadingScreen;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> levelCounter_mode1;
    engine::Ref<engine::Text> levelCounter_mode2;
    engine::Ref<engine::Text> levelCounter_mode3;
    // The bars under the counts, filled to the share of each mode's levels open (optional).
    engine::Ref<engine::Image> progress_mode1;
    engine::Ref<engine::Image> progress_mode2;
    engine::Ref<engine::Image> progress_mode3;
    engine::Ref<engine::Text> gameHeading;
    engine::Ref<engine::Entity> contentPanel; // not read
    engine::Ref<engine::Entity> modeSelectionPanel;
    engine::Ref<engine::Entity> careerModeLevels;
    engine::Ref<engine::Entity> valetModeLevels;
    engine::Ref<engine::Entity> easeModelLevels;
    engine::Ref<engine::Button> careerModeBtn;
    engine::Ref<engine::Button> valetModeBtn;
    engine::Ref<engine::Button> easeParkingModeBtn;
    engine::Ref<engine::Button> popUpCloseBtn;
    engine::Ref<engine::Button> backBtn;
    bool unlockAllLevel = false;
    engine::Ref<engine::Entity> unlockPopUp;
    engine::Ref<engine::Text> descriptionTxt;
    engine::Ref<engine::AudioSource> BtnClickSound; // not read
    engine::Ref<engine::AudioSource> PanelSound;    // not read
    // One button per level of the mode, in grid order.
    std::vector<engine::Ref<engine::Button>> careerModeBtns;
    std::vector<engine::Ref<engine::Button>> valetModeBtns;
    std::vector<engine::Ref<engine::Button>> easeParkingBtns;
    float timeDuration = 0; // not read
    // Scroll target for the open grid, written by SnapTo.
    bool isMoveScroll = false;
    engine::Vector2 finalPos{0, 0};

    // What the screen shows.
    static constexpr int kModePanel = 0;
    static constexpr int kCareerGrid = 2;
    static constexpr int kValetGrid = 3;
    static constexpr int kEaseGrid = 4;
    int WhichLevelOpen() const { return whichLevelOpen; }
    // The level number parsed last by a level button.
    int Number() const { return number; }

    void Awake() override;
    void Start() override;
    void Inspect(engine::Inspector& in) const override;

    // --- mode panel ---
    void AddListenerToBtns();
    void CheckModeLockUnlock();
    void CareerModeReference();
    void ValetModeReference();
    void EaseParkingReference();
    void BackButtonReference();

    // --- level grids and loading ---
    void UnlockAllLevelReference();
    void CheckCareerLevelsUnlock();
    void CheckValetParkingLocked();
    void CheckEaseParkingLevels();
    void LoadLevel();
    void LoadLevelParking();
    engine::Coroutine StartLoad();
    void SnapTo(engine::ScrollRect* scrollView, engine::RectTransform* child) override;
    // A preset for a level button's shine; nothing calls it, authoring may.
    void ShinyEffect(tween::ShineEffect* shine);

    // --- for the level-list scroller ---
    engine::RectTransform* LevelButtonRect(int mode, int index) const override;
    engine::Vector2 ScrollTarget() const override { return finalPos; }
    void StopScrollMove() override { isMoveScroll = false; }

    // A level button's number from its entity name: decimal digits only.
    static std::optional<int> ParseLevelNumber(const std::string& name);

private:
    // The level number of the interface element just pressed, or nothing (logged).
    std::optional<int> SelectedLevelNumber() const;

    int number = 0;
    bool isStoreOpen = false; // not read
    bool isLevelOpen = false; // not read
    int whichLevelOpen = kModePanel;
};
