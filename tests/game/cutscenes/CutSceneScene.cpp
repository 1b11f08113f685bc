// The cutscene fixture scene and its assets.
#include "CutSceneScene.h"

#include "core/SpawnerObjects.h"

#include "spline/SplineMover.h"
#include "spline/SplinePath.h"

#include "engine/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/FixtureLayout.h"

namespace cutscenescene {

using engine::Entity;
using engine::World;

// Every reference the controller needs is handed over through its public fields, so a caller gets
// a scene ready to run without a lookup by name. The catalogue is moved in, which leaves the
// controller sharing ownership with whoever kept a copy of the pointer.
CutSceneController* Build(World& w, std::shared_ptr<SpawnerObjects> catalogue) {
    auto* controller = w.CreateEntity("CutSceneController")->AddComponent<CutSceneController>();
    controller->scriptableObject = std::move(catalogue);
    Entity* loading = w.CreateEntity("loadingScreen");
    loading->SetActive(false);
    controller->loadingScreen = loading;

    Entity* canvas = w.CreateEntity("Canvas");
    testsupport::MakeCanvas(canvas);
    Entity* panel = w.CreateEntity("objtivePanel", canvas);
    panel->SetActive(false);
    // The inner call is evaluated first: Content goes under the panel, then Rows under Content.
    // The tests count the rows as children of Content/Rows, so this nesting has to stay.
    w.CreateEntity("Rows", w.CreateEntity("Content", panel));
    controller->objtivePanel = panel;
    controller->objtiveTxt =
        testsupport::PassThrough(w.CreateEntity("objtiveTxt", panel)->AddComponent<engine::Text>());
    // The OK button in a box of its own, where a finger reaches it.
    Entity* ok = w.CreateEntity("objtiveBtn", panel);
    testsupport::PlaceControl(ok);
    controller->objtiveBtn = ok->AddComponent<engine::Button>();
    return controller;
}

// The lambda runs when the template is instantiated, not here. It copies seconds but keeps built
// as a raw pointer, so the counter must live until the templates are cleared; a null pointer turns
// the counting off.
void RegisterSequence(int level, float seconds, int* built) {
    engine::Assets::RegisterTemplate(
        CutSceneController::CutScenePath(level), [seconds, built](World& w, Entity* parent) {
            if (built) ++*built;
            Entity* root = w.CreateEntity("CutScene", parent);
            auto* sequence = root->AddComponent<CutScene>();
            sequence->cutSceneTime = seconds;
            Entity* timeline = w.CreateEntity("TimeLine", root);
            timeline->SetActive(false);
            sequence->TimeLineData = timeline;

            Entity* car = w.CreateEntity("Car", timeline);
            auto* path = w.CreateEntity("Path", timeline)->AddComponent<spline::SplinePath>();
            // A straight run of 50 units along z, which gives the mover a distance to cover.
            path->points = {{0, 0, 0}, {0, 0, 50}};
            auto* mover = car->AddComponent<spline::SplineMover>();
            mover->path = path;
            // Left enabled, the car would be free to move as soon as the timeline shows, and the
            // one-second wait could not be seen.
            mover->SetEnabled(false);
            car->AddComponent<DelayInCarCutScene>()->pathMover = mover;
            return root;
        });
}

void RegisterRowTemplate() {
    engine::Assets::RegisterTemplate(kRowTemplate, [](World& w, Entity* parent) {
        Entity* row = w.CreateEntity("ObjectiveRow", parent);
        row->AddComponent<engine::Image>();
        // Frame has to be the row's first child and Text the first child of Frame, because the
        // guide text is reached by position. The names serve lookups such as Frame/Text.
        w.CreateEntity("Text", w.CreateEntity("Frame", row))->AddComponent<engine::Text>();
        return row;
    });
}

} // namespace cutscenescene
