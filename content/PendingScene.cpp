// What a scene shows when its data did not load: it says so and leads back to "LevelMenu", so a
// player who reaches it is never stuck.
#include "content/SceneBuilders.h"

#include "content/Ui.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace content {

void BuildPendingScene(engine::World& w, const std::string& sceneName) {
    engine::Entity* canvas = ui::MakeCanvas(w);
    ui::Panel(w, "background", canvas, true, ui::palette::kBackdrop);
    ui::Label(w, "notBuiltText", canvas, "The " + sceneName + " cannot be shown: its data did not load.",
              {0.5f, 0.5f}, {0, 60}, {1000, 100}, 40);
    engine::Button* back = ui::Button(w, "backBtn", canvas, "Back", {0.5f, 0.5f}, {0, -80});
    back->onClick.AddListener([&w] { w.LoadScene("LevelMenu"); });
}

} // namespace content
