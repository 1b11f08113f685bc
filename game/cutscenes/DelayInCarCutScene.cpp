// DelayInCarCutScene: the delayed start of the car's path mover.
#include "cutscenes/DelayInCarCutScene.h"

// Start schedules DelayStart, which enables the path mover if it still exists. OnCloned redirects
// pathMover through the lookup, so a copied car drives its own mover.
void DelayInCarCutScene::Start() {
    Invoke("DelayStart", kStartDelay, [this] { DelayStart(); });
}

void DelayInCarCutScene::DelayStart() {
    if (spline::SplineMover* mover = pathMover.Get()) mover->SetEnabled(true);
}

void DelayInCarCutScene::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    if (spline::SplineMover* mover = pathMover.Get())
        pathMover = dynamic_cast<spline::SplineMover*>(lookup(mover));
}
