// TrafficManager: at each turn the current pole goes red and the previous one gets its go phase.
#include "world/TrafficManager.h"

#include "world/TrafficPole.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace {
[[maybe_unused]] const bool kTrafficManagerRegistered =
    engine::RegisterProcessStateReset([] { TrafficManager::ins.Reset(); });
} // namespace

void TrafficManager::Awake() {
    ins = this;
}

void TrafficManager::Start() {
    if (poles.empty()) {
        engine::Log::Warning("TrafficManager: " + entity()->name + " has no poles");
        return;
    }
    StartCoroutine(trafficlight(), "trafficlight");
}

engine::Coroutine TrafficManager::trafficlight() {
    for (;;) {
        // The clock runs since the application started, not since the scene did; one turn per frame
        // keeps a late crossing catching up without a burst.
        if (engine::Time::time() >= timefortrafficlight) Turn();
        co_await engine::NextFrame();
    }
}

void TrafficManager::Turn() {
    // Growing the due time by the interval keeps the cadence whatever the frame timing.
    timefortrafficlight += timeTakenBetweenTrafficLight;
    const int count = static_cast<int>(poles.size());
    if (count == 0) return;
    if (TrafficPole* pole = poles[static_cast<size_t>(currenttrafficlight)].Get()) {
        pole->greenTime = 0;
        pole->isOn = false;
    }
    if (currenttrafficlight != previoustrafficlight) {
        if (TrafficPole* pole = poles[static_cast<size_t>(previoustrafficlight)].Get()) {
            pole->greenTime = TrafficPole::kGoPhase;
            pole->isOn = true;
        }
    }
    previoustrafficlight = currenttrafficlight;
    currentActivePole = poles[static_cast<size_t>(currenttrafficlight)];
    currenttrafficlight = (currenttrafficlight + 1) % count;
}

void TrafficManager::Inspect(engine::Inspector& in) const {
    in.Field("timeTakenBetweenTrafficLight", timeTakenBetweenTrafficLight);
    in.Field("timefortrafficlight", timefortrafficlight);
    in.Field("currenttrafficlight", currenttrafficlight);
    in.Field("previoustrafficlight", previoustrafficlight);
}
