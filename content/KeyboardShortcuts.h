// KeyboardShortcuts: keys that press the screen's own buttons, so a desktop player can drive a lesson
// and leave panels without reaching for the mouse.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace content {

class KeyboardShortcuts : public engine::Component {
public:
    // A key and the buttons it may press, in order: the first one a click would reach is pressed, so
    // one key can mean "close the open panel" first and "go back" when none is open.
    struct Binding {
        std::string key;
        std::vector<engine::Ref<engine::Button>> buttons;
    };
    std::vector<Binding> bindings;

    // Adds the buttons (null ones are skipped) to the key's binding.
    void Bind(const std::string& key, std::vector<engine::Button*> buttons);
    // The same by paths below this entity, hidden widgets too ("settingPanel/settingbackBtn"); a path
    // that leads to no button is an error, so a renamed widget cannot silently lose its key.
    void BindPaths(const std::string& key, const std::vector<std::string>& paths);

    // A driving scene's buttons: I engine, B seat belt, Q and E indicators, L headlights, K wipers,
    // C camera, X cruise control; Enter takes the first shown OK. (Escape is the screen's
    // PanelStack: it resumes from the pause panel and pauses with none open.)
    struct Cabin {
        engine::Button* engineStart = nullptr;
        engine::Button* seatBelt = nullptr;
        engine::Button* leftIndicator = nullptr;
        engine::Button* rightIndicator = nullptr;
        engine::Button* headLights = nullptr;
        engine::Button* wipers = nullptr;
        engine::Button* camera = nullptr;
        engine::Button* cruise = nullptr;
        std::vector<engine::Button*> ok;
    };
    void BindCabin(const Cabin& cabin);

    void Update() override;

    // The button a press of `key` would press now; null when none is shown and interactable.
    engine::Button* Target(const std::string& key) const;
};

} // namespace content
