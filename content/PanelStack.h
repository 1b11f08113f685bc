// PanelStack: a screen's panels in the order the player opened them, so that Escape (a phone's back
// button) closes whichever is on top, and does the screen's own "back" when none is open.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenAudit.h"

#include <string>
#include <vector>

namespace content {

// Panels are shown and hidden by the screens' own code (activating their entities); the stack only
// watches, once a frame and again before it acts on a key, which of them are shown. Escape then
// presses the top panel's own close control, so a key and a tap close a panel the same way. A panel
// added without a close control (a loading cover, a result that is still being counted) holds Escape
// while it is on top: nothing under it is pressed.
//
// For the screen audit it is the screen's back key, and each panel's close control is marked as a
// way off it (engine::ClosesPanel).
class PanelStack : public engine::BackKey {
public:
    // Panels opened in the same frame stack in the order they were added: add them bottom first.
    void Add(engine::Entity* panel, engine::Button* close);
    // A panel whose close control changes with its state: Escape presses the first of them that is
    // shown and interactable.
    void Add(engine::Entity* panel, const std::vector<engine::Button*>& closes);
    // The same by paths below this entity ("storePanel", "storePanel/storeCloseBtn"); an empty close
    // path holds Escape. A path that leads nowhere is an error, so a renamed widget cannot silently
    // lose its key.
    void AddPaths(const std::string& panelPath, const std::string& closePath);
    void AddPaths(const std::string& panelPath, const std::vector<std::string>& closePaths);
    // The screen's back with no panel open (ask to quit, leave, pause): the first of these buttons
    // that is shown and interactable.
    void SetBack(const std::vector<engine::Button*>& buttons);

    // The shown panels, bottom first.
    std::vector<engine::Entity*> Open();
    // The topmost shown panel, or nullptr.
    engine::Entity* Top();
    // The button Escape presses now: the top panel's close control, or a back button with none
    // open; nullptr when there is nothing to press (the top panel holds Escape, or its close
    // control is switched off for the moment, as while the wheel turns).
    engine::Button* EscapeTarget();
    engine::Selectable* BackControl() override { return EscapeTarget(); }

    void Update() override;

    std::string TypeName() const override { return "PanelStack"; }
    void Inspect(engine::Inspector& in) const override;

    static constexpr const char* kKey = "escape";

private:
    struct Entry {
        engine::Ref<engine::Entity> panel;
        std::vector<engine::Ref<engine::Button>> closes; // in order of preference
    };
    // Brings the open order up to date: closed panels leave it, newly shown ones go on top.
    void Sync();
    static bool Pressable(const engine::Button* b);

    std::vector<Entry> panels_;
    std::vector<size_t> open_; // indices into panels_, bottom first
    std::vector<engine::Ref<engine::Button>> back_;
};

} // namespace content
