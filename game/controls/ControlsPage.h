// ControlsPage: the settings' page of driving keys. Each action has two slots; pressing a slot
// waits for the next key, which goes into it (kept in the preferences). A key two actions share is
// shown on both, in the danger colour, with the other action named. Leaving the page stops waiting.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Button;
class Entity;
class Text;
} // namespace engine

class ControlsPage : public engine::Component {
public:
    static constexpr int kActions = 5;
    static constexpr int kSlots = 2;

    struct Slot {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> label;
    };
    // --- authoring values ---
    engine::Ref<engine::Entity> panel;                // the page; this component sits on an active holder
    std::vector<Slot> slots;                          // action by action, two each
    std::vector<engine::Ref<engine::Text>> conflicts; // one per action
    engine::Ref<engine::Text> hint;
    engine::Ref<engine::Button> openBtn;  // on the settings
    engine::Ref<engine::Button> backBtn;  // the page's way back
    engine::Ref<engine::Button> resetBtn; // the default keys again

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "ControlsPage"; }

    void Open();
    void Close();
    // The slot waits for the next key (action and slot as KeyBindings counts them).
    void Listen(int action, int slot);
    void Refresh();
    bool Listening() const { return listening_ >= 0; }

private:
    int listening_ = -1; // action * kSlots + slot
};
