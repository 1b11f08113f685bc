// The static time facade over the current world's clock.
#include "engine/Time.h"

#include "engine/World.h"

namespace engine {
namespace {
// Reads the current world's clock and narrows its values for callers, with a default-constructed
// clock answering when no world is current. The plain time and delta queries switch to the
// fixed-step values while the clock is in a fixed step, so the same calling code fits both kinds
// of update.
const Clock& C() {
    static const Clock none;
    World* w = World::Current();
    return w ? w->clock() : none;
}
} // namespace

float Time::time() {
    const Clock& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    const Clock& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(C().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(C().fixedDeltaTime);
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::timeScale() {
    return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, and without a current world the call does nothing.
    if (World* w = World::Current()) w->clock().timeScale = scale < 0 ? 0 : scale;
}
int Time::frameCount() {
    return static_cast<int>(C().frameCount);
}

} // namespace engine
