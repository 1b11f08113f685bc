// FlareAnim1: the blinking routine.
#include "effects/FlareAnim1.h"

#include "engine/Entity.h"
#include "engine/Log.h"

// Starts an endless loop that lights the two pairs in turn. The size check here protects ShowPair,
// which indexes entries 0 to 3 unchecked, so Flares must not shrink while the routine runs.
void FlareAnim1::OnEnable() {
    if (Flares.size() < 4) {
        engine::Log::Warning("FlareAnim1 on '" + entity()->name + "' needs four flares, has " +
                             std::to_string(Flares.size()));
        return;
    }
    StartCoroutine(flareAnim(), "flareAnim");
}

void FlareAnim1::OnDestroy() {
    StopAllCoroutines();
}

void FlareAnim1::ShowPair(bool first) {
    // With first false, flare 0 gives true == false and goes off, while flare 2 gives false ==
    // false and goes on.
    for (size_t i = 0; i < 4; ++i)
        if (engine::Entity* flare = Flares[i].Get()) flare->SetActive((i < 2) == first);
}

engine::Coroutine FlareAnim1::flareAnim() {
    while (true) {
        ShowPair(true);
        co_await engine::WaitForSecondsRealtime(kBlinkSeconds);
        ShowPair(false);
        co_await engine::WaitForSecondsRealtime(kBlinkSeconds);
    }
}
