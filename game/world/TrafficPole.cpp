// TrafficPole: red while off; in the go phase the lamps follow the time left.
#include "world/TrafficPole.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/LayerMask.h"

namespace {

// Every pole sets its stop line's layer every frame.
const engine::NamedLayer redLayer(TrafficPole::kRedLayer);
const engine::NamedLayer goLayer(TrafficPole::kGoLayer);

} // namespace

void TrafficPole::Start() {
    StartCoroutine(LightTransition(), "LightTransition");
}

// TrafficManager::Turn only sets greenTime and isOn; this loop turns them into lamps and a layer.
// From 10 seconds: yellow while more than 8 are left, green while more than 3, yellow again down
// to 0, then red.
engine::Coroutine TrafficPole::LightTransition() {
    for (;;) {
        // Tested before the countdown: when a frame takes greenTime to 0 or below, no lamp branch
        // matches, so the closing yellow stays lit until the next pass shows red. A pole that
        // starts with isOn set but no time left is red at once.
        if (greenTime <= 0) isOn = false;
        if (!isOn) {
            SetStopLayer(redLayer);
            SetLamps(true, false, false);
        } else {
            greenTime -= engine::Time::deltaTime();
            SetStopLayer(goLayer);
            if (greenTime > kGreenFrom) {
                SetLamps(false, true, false);
            } else if (greenTime > kYellowFrom) {
                SetLamps(false, false, true);
            } else if (greenTime > 0) {
                // The red lamp is already off from the green part.
                if (yellowLight) yellowLight->SetActive(true);
                if (greenLight) greenLight->SetActive(false);
            }
        }
        co_await engine::NextFrame();
    }
}

void TrafficPole::SetLamps(bool red, bool yellow, bool green) {
    if (redLight) redLight->SetActive(red);
    if (yellowLight) yellowLight->SetActive(yellow);
    if (greenLight) greenLight->SetActive(green);
}

void TrafficPole::SetStopLayer(const engine::NamedLayer& named) {
    if (!StopCollider) return;
    const int layer = named.Index();
    // With an unknown layer name the stop line keeps the layer it had.
    if (layer < 0) {
        engine::Log::Error(std::string("TrafficPole: no physics layer ") + named.Name());
        return;
    }
    StopCollider->layer = layer;
}

void TrafficPole::Inspect(engine::Inspector& in) const {
    in.Field("greenTime", greenTime);
    in.Field("isOn", isOn);
}
