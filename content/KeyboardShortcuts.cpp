// KeyboardShortcuts: keys that press the screen's own buttons.
#include "content/KeyboardShortcuts.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace content {

// Calls for the same key add up: a second call appends after the buttons already there, so the
// order of calls sets which button Target tries first. A key whose buttons are all null still gets
// a binding, which presses nothing.
void KeyboardShortcuts::Bind(const std::string& key, std::vector<engine::Button*> buttons) {
    Binding* binding = nullptr;
    for (Binding& b : bindings)
        if (b.key == key) binding = &b;
    // Growing the vector can move its elements, so the pointer comes from the new element and is
    // not kept past this call.
    if (!binding) binding = &bindings.emplace_back(Binding{key, {}});
    for (engine::Button* button : buttons)
        if (button) binding->buttons.emplace_back(button);
}

void KeyboardShortcuts::BindPaths(const std::string& key, const std::vector<std::string>& paths) {
    std::vector<engine::Button*> buttons;
    for (const std::string& path : paths) {
        engine::Entity* e = entity()->Find(path);
        engine::Button* button = e ? e->GetComponent<engine::Button>() : nullptr;
        if (!button)
            engine::Log::Error("KeyboardShortcuts: no button at '" + path + "' for key '" + key + "'");
        // A null goes in too; Bind drops it, so one bad path does not cost the key its other
        // buttons.
        buttons.push_back(button);
    }
    Bind(key, buttons);
}

void KeyboardShortcuts::BindCabin(const Cabin& c) {
    Bind("i", {c.engineStart});
    Bind("b", {c.seatBelt});
    Bind("q", {c.leftIndicator});
    Bind("e", {c.rightIndicator});
    Bind("l", {c.headLights});
    Bind("k", {c.wipers});
    Bind("c", {c.camera});
    Bind("x", {c.cruise});
    Bind("return", c.ok);
}

// With buttons {A, B} and A hidden, B is returned; once A is shown again it wins, as nothing is
// cached between calls.
engine::Button* KeyboardShortcuts::Target(const std::string& key) const {
    for (const Binding& b : bindings) {
        if (b.key != key) continue;
        for (const engine::Ref<engine::Button>& ref : b.buttons) {
            engine::Button* button = ref.Get();
            if (button && button->entity()->activeInHierarchy() && button->IsInteractable()) return button;
        }
    }
    return nullptr;
}

void KeyboardShortcuts::Update() {
    // Targets are found before any press: a press that opens a panel must not let the next key of
    // the same frame press a button of that panel.
    std::vector<engine::Button*> pressed;
    for (const Binding& b : bindings)
        if (engine::Input::GetKeyDown(b.key))
            if (engine::Button* button = Target(b.key)) pressed.push_back(button);
    // Handlers run from this local list, so one that calls Bind cannot upset the loop. Each Ref is
    // read again just before its press, and a null one is skipped.
    std::vector<engine::Ref<engine::Button>> refs(pressed.begin(), pressed.end());
    for (const engine::Ref<engine::Button>& ref : refs)
        if (engine::Button* button = ref.Get()) button->onClick.Invoke();
}

} // namespace content
