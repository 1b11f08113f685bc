// ButtonHandler: the chosen button of a group.
#include "widgets/ButtonHandler.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// No chosen index is stored: each call repaints the whole group by comparing every button's entity
// with ob, so repeating a press gives the same marks and colours.
void ButtonHandler::buttonPressed(engine::Entity* ob) {
    for (auto& ref : btns) {
        engine::Button* button = ref.Get();
        if (!button) continue;
        engine::Entity* e = button->entity();
        // Both children are fetched by index below, so a button with fewer than two is logged and
        // keeps its old look, even when it is ob.
        if (e->ChildCount() < 2) {
            engine::Log::Warning("ButtonHandler: button '" + e->name + "' needs a mark and a label child");
            continue;
        }
        engine::Entity* mark = e->GetChild(0);
        engine::Entity* label = e->GetChild(1);
        auto* picture = label->GetComponent<engine::Image>();
        auto* text = label->GetComponent<engine::Text>();
        if (e == ob) {
            mark->SetActive(true);
            if (picture)
                picture->color = engine::Color::Black();
            else if (text)
                text->color = engine::Color::Black();
        } else {
            mark->SetActive(false);
            if (text) {
                text->color = engine::Color::White();
            } else if (picture) {
                picture->color = engine::Color::White();
                engine::Log::Info("name     " + e->name);
            }
        }
    }
}

void ButtonHandler::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    // Points each set entry at what lookup returns for its button; a result that is null or no
    // Button empties the entry, which buttonPressed then skips.
    for (auto& ref : btns)
        if (engine::Button* b = ref.Get()) ref = dynamic_cast<engine::Button*>(lookup(b));
}
