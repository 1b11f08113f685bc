// PanelStack: following which panels are shown, and Escape on the top one.
#include "content/PanelStack.h"

#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Log.h"

#include <algorithm>
#include <utility>

namespace content {

void PanelStack::Add(engine::Entity* panel, engine::Button* close) {
    // A null button becomes an empty list, so the panel is still followed but offers Escape
    // nothing to press.
    Add(panel, close ? std::vector<engine::Button*>{close} : std::vector<engine::Button*>{});
}

void PanelStack::Add(engine::Entity* panel, const std::vector<engine::Button*>& closes) {
    if (!panel) {
        engine::Log::Error("PanelStack: a panel to add is missing");
        return;
    }
    Entry entry{panel, {}};
    for (engine::Button* close : closes) {
        if (!close) continue;
        entry.closes.emplace_back(close);
        // The component is added only once, even when one button closes several panels.
        if (!close->GetComponent<engine::ClosesPanel>()) close->entity()->AddComponent<engine::ClosesPanel>();
    }
    // open_ refers to panels by their index here, so entries must keep their places once added.
    panels_.push_back(std::move(entry));
}

void PanelStack::AddPaths(const std::string& panelPath, const std::string& closePath) {
    AddPaths(panelPath, closePath.empty() ? std::vector<std::string>{} : std::vector<std::string>{closePath});
}

void PanelStack::AddPaths(const std::string& panelPath, const std::vector<std::string>& closePaths) {
    engine::Entity* panel = entity()->Find(panelPath);
    if (!panel) {
        engine::Log::Error("PanelStack: no panel at '" + panelPath + "'");
        return;
    }
    std::vector<engine::Button*> closes;
    for (const std::string& path : closePaths) {
        engine::Entity* e = entity()->Find(path);
        engine::Button* close = e ? e->GetComponent<engine::Button>() : nullptr;
        if (!close) engine::Log::Error("PanelStack: no close button at '" + path + "'");
        // A button that was not found is pushed as null after the error; Add drops it, and the
        // panel is still followed.
        closes.push_back(close);
    }
    Add(panel, closes);
}

void PanelStack::SetBack(const std::vector<engine::Button*>& buttons) {
    back_.clear();
    for (engine::Button* b : buttons)
        if (b) back_.emplace_back(b);
}

// Hidden or destroyed panels leave first, then newly shown ones go on top, while the rest keep
// their order. With 0 and 2 open, hiding 0 and showing 1 gives 2, 1. Panels that appear between
// the same two calls are stacked in the order they were added.
void PanelStack::Sync() {
    std::erase_if(open_, [&](size_t i) {
        engine::Entity* panel = panels_[i].panel.Get();
        return !panel || !panel->activeInHierarchy();
    });
    for (size_t i = 0; i < panels_.size(); ++i) {
        engine::Entity* panel = panels_[i].panel.Get();
        if (panel && panel->activeInHierarchy() && std::find(open_.begin(), open_.end(), i) == open_.end())
            open_.push_back(i);
    }
}

std::vector<engine::Entity*> PanelStack::Open() {
    Sync();
    std::vector<engine::Entity*> shown;
    for (size_t i : open_)
        shown.push_back(panels_[i].panel.Get());
    return shown;
}

engine::Entity* PanelStack::Top() {
    Sync();
    return open_.empty() ? nullptr : panels_[open_.back()].panel.Get();
}

bool PanelStack::Pressable(const engine::Button* b) {
    return b && b->entity()->activeInHierarchy() && b->IsInteractable();
}

engine::Button* PanelStack::EscapeTarget() {
    Sync();
    // The top panel alone decides. If none of its buttons can be pressed, Escape does nothing,
    // rather than reaching a lower panel or the back buttons.
    if (!open_.empty()) {
        for (const engine::Ref<engine::Button>& ref : panels_[open_.back()].closes)
            if (Pressable(ref.Get())) return ref.Get();
        return nullptr;
    }
    // With no panel open, the first back button that can be pressed wins, so their order is their
    // priority.
    for (const engine::Ref<engine::Button>& ref : back_)
        if (Pressable(ref.Get())) return ref.Get();
    return nullptr;
}

void PanelStack::Update() {
    // Kept up to date every frame, so a panel opened and covered by another in a later frame stays
    // under it.
    Sync();
    if (!engine::Input::GetKeyDown(kKey)) return;
    if (engine::Button* target = EscapeTarget()) target->onClick.Invoke();
}

// Being const, this can't call Sync, so it shows the stack as last synced. A panel may have been
// destroyed since then, hence the null check.
void PanelStack::Inspect(engine::Inspector& in) const {
    std::vector<std::string> shown;
    for (size_t i : open_)
        if (const engine::Entity* panel = panels_[i].panel.Get()) shown.push_back(panel->name);
    in.Field("open", shown);
}

} // namespace content
