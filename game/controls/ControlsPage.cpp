// ControlsPage: the driving keys' page, its waiting for a key and its conflict marks.
#include "controls/ControlsPage.h"

#include "vehicle/KeyBindings.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <functional>
#include <string>

namespace {

using vehicle::DriveAction;
using vehicle::KeyBindings;

// The keys a slot can take, in the order they are looked for.
const std::vector<std::string>& BindableKeys() {
    // Built once, on the first call. The order matters to Update, which takes the first match: if
    // "a" and "space" go down in the same frame, "a" wins.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'a'; c <= 'z'; ++c)
            k.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c)
            k.emplace_back(1, c);
        for (const char* name :
             {"up", "down", "left", "right", "space", "tab", "backspace", "delete", "left shift",
              "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "return"})
            k.emplace_back(name);
        return k;
    }();
    return keys;
}

// Only the first character is raised, so "left shift" shows as "Left shift"; an empty slot shows a
// dash.
std::string KeyShown(const std::string& key) {
    if (key.empty()) return "-";
    std::string out = key;
    // The cast to unsigned char keeps toupper defined for bytes that a signed char would hold as
    // negative.
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

void SetSlotFace(engine::Button* b, const engine::Color& face) {
    if (!b) return;
    if (auto* image = b->entity()->GetComponent<engine::Image>()) image->color = face;
}

} // namespace

void ControlsPage::Awake() {
    // The handlers hold a Ref instead of a raw this, so a click that arrives after the page is
    // gone finds null and does nothing.
    engine::Ref<ControlsPage> self = this;
    auto wire = [&self](const engine::Ref<engine::Button>& b, std::function<void(ControlsPage&)> fn) {
        if (engine::Button* button = b.Get())
            button->onClick.AddListener([self, fn] {
                if (ControlsPage* page = self.Get()) fn(*page);
            });
    };
    wire(openBtn, [](ControlsPage& p) { p.Open(); });
    wire(backBtn, [](ControlsPage& p) { p.Close(); });
    wire(resetBtn, [](ControlsPage& p) {
        KeyBindings::ResetToDefaults();
        // A slot still waiting is released too, otherwise the next key press would change the
        // defaults just restored.
        p.listening_ = -1;
        p.Refresh();
    });
    // The flat index gives both numbers: button 5 is action 2, slot 1. Buttons past the tenth give
    // action 5 or more, which Listen ignores.
    for (size_t i = 0; i < slots.size(); ++i)
        wire(slots[i].button,
             [i](ControlsPage& p) { p.Listen(static_cast<int>(i) / kSlots, static_cast<int>(i) % kSlots); });
}

void ControlsPage::Open() {
    if (engine::Entity* e = panel.Get()) e->SetActive(true);
    listening_ = -1;
    Refresh();
}

void ControlsPage::Close() {
    listening_ = -1;
    if (engine::Entity* e = panel.Get()) e->SetActive(false);
}

void ControlsPage::Listen(int action, int slot) {
    if (action < 0 || action >= kActions || slot < 0 || slot >= kSlots) return;
    // One number holds the pair, so action 3, slot 1 is stored as 7, and Update gets them back
    // with / and %. Pressing another slot while one waits simply moves the wait there.
    listening_ = action * kSlots + slot;
    Refresh();
}

void ControlsPage::Update() {
    engine::Entity* page = panel.Get();
    if (!Listening()) return;
    // The page can also be hidden without Close, for instance through a parent. The wait ends
    // then, so a key pressed later is not bound unseen.
    if (!page || !page->activeInHierarchy()) {
        listening_ = -1;
        return;
    }
    for (const std::string& key : BindableKeys()) {
        if (!engine::Input::GetKeyDown(key)) continue;
        KeyBindings::Bind(static_cast<DriveAction>(listening_ / kSlots), listening_ % kSlots, key);
        // Cleared before Refresh, so the slot shows its new key instead of the dots.
        listening_ = -1;
        Refresh();
        return;
    }
}

// Repaints every row, not just the changed one, because a new key can create or clear a conflict
// on another action.
void ControlsPage::Refresh() {
    for (int a = 0; a < kActions; ++a) {
        // Gathered over both slots of the action; if it stays empty, writing it below wipes an old
        // conflict note.
        std::string clash;
        for (int s = 0; s < kSlots; ++s) {
            const size_t i = static_cast<size_t>(a * kSlots + s);
            if (i >= slots.size()) continue;
            const auto others = KeyBindings::ConflictsOf(static_cast<DriveAction>(a), s);
            if (engine::Text* t = slots[i].label.Get())
                t->text = listening_ == static_cast<int>(i)
                              ? "..."
                              : KeyShown(KeyBindings::Key(static_cast<DriveAction>(a), s));
            // Waiting takes precedence over a conflict, so a clashing slot turns to the primary
            // colour while it listens.
            SetSlotFace(slots[i].button.Get(), listening_ == static_cast<int>(i) ? engine::palette::kPrimary
                                               : others.empty() ? engine::palette::kSecondaryFace
                                                                : engine::palette::kDanger);
            // Dark ink on the amber and red faces, white on the blue: each reads on its face.
            if (engine::Text* t = slots[i].label.Get())
                t->color = listening_ == static_cast<int>(i) || !others.empty() ? engine::palette::kInkOnLight
                                                                                : engine::palette::kText;
            // Each conflict overwrites the one before, so the row names only the last one found.
            for (DriveAction o : others)
                clash = std::string("Same key as ") + KeyBindings::Name(o);
        }
        if (static_cast<size_t>(a) < conflicts.size())
            if (engine::Text* t = conflicts[static_cast<size_t>(a)].Get()) t->text = clash;
    }
    if (engine::Text* t = hint.Get())
        t->text = Listening() ? std::string("Press a key for ") +
                                    KeyBindings::Name(static_cast<DriveAction>(listening_ / kSlots))
                              : "Tap a key to change it";
}
