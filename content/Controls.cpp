// The controls page: a row per driving action (its name, two key slots, what it clashes with).
//
//   controlsPage                 ControlsPage (active, no look)
//     controlsPanel              full screen: title, hint, row<a>/{name, slot0, slot1, conflict},
//                                resetBtn, backBtn
#include "content/Controls.h"

#include "content/Ui.h"

#include "controls/ControlsPage.h"
#include "vehicle/KeyBindings.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace content {

void BuildControlsPage(engine::World& w, engine::Entity* settingPanel) {
    // The settings' button first, so the page (built after it) is drawn over it.
    engine::Button* open = ui::Button(w, "controlsBtn", settingPanel, "Keys", kBottom, {-260, 70});
    engine::Entity* holder = w.CreateEntity("controlsPage", settingPanel);
    ui::Fill(holder);
    auto* page = holder->AddComponent<ControlsPage>();
    page->openBtn = open;

    engine::Entity* panel = ui::Panel(w, "controlsPanel", holder, false, ui::palette::kBackdrop);
    page->panel = panel;
    ui::Label(w, "title", panel, "Driving keys", kTop, {0, -60}, {600, 70}, ui::palette::kTitle)->alignment =
        engine::TextAnchor::MiddleCenter;
    page->hint = ui::Label(w, "hint", panel, "", kTop, {0, -115}, {800, 40}, ui::palette::kBody);
    page->hint->alignment = engine::TextAnchor::MiddleCenter;
    for (int a = 0; a < ControlsPage::kActions; ++a) {
        engine::Entity* row = w.CreateEntity("row" + std::to_string(a), panel);
        ui::Place(row, kCentre, {0, 170.0f - 75.0f * static_cast<float>(a)}, {1100, 64});
        engine::Text* name =
            ui::Label(w, "name", row, vehicle::KeyBindings::Name(static_cast<vehicle::DriveAction>(a)),
                      kCentre, {-400, 0}, {280, 56}, ui::palette::kBody);
        name->alignment = engine::TextAnchor::MiddleLeft;
        for (int s = 0; s < ControlsPage::kSlots; ++s) {
            engine::Button* slot = ui::Button(w, "slot" + std::to_string(s), row, "-", kCentre,
                                              {-150.0f + 220.0f * static_cast<float>(s), 0}, {200, 60});
            page->slots.push_back({slot, slot->entity()->Find("Label")->GetComponent<engine::Text>()});
        }
        engine::Text* clash =
            ui::Label(w, "conflict", row, "", kCentre, {360, 0}, {360, 56}, ui::palette::kBody);
        clash->alignment = engine::TextAnchor::MiddleLeft;
        page->conflicts.emplace_back(clash);
    }
    page->resetBtn = ui::Button(w, "resetBtn", panel, "Default keys", kBottom, {-160, 70}, {260, 70});
    page->backBtn = ui::Button(w, "backBtn", panel, "Back", kBottom, {160, 70});
}

} // namespace content
