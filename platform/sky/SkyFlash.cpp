// SkyFlash: the flash beat on scaled time.
#include "sky/SkyFlash.h"

#include "engine/Inspector.h"
#include "engine/Time.h"

#include "sky/SkyController.h"

#include <algorithm>

namespace sky {

void SkyFlash::OnEnable() {
    untilNext_ = firstDelay;
}

void SkyFlash::Update() {
    untilNext_ -= engine::Time::deltaTime();
    if (untilNext_ > 0) return;
    // Keep the beat steady whatever the frame length; a long stall gives one flash, not a burst.
    untilNext_ = std::max(untilNext_ + std::max(interval, 0.05f), 0.0f);
    if (SkyController* s = SkyController::Instance()) s->Flash(intensity);
}

void SkyFlash::Inspect(engine::Inspector& in) const {
    in.Field("firstDelay", firstDelay);
    in.Field("interval", interval);
    in.Field("intensity", intensity);
    in.Field("untilNext", untilNext_);
}

} // namespace sky
