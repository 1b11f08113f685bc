// Finding the city's traffic-light pole that a lesson's traffic-light zone stands in front of.
#include "content/LessonSignalLink.h"

#include "career/SignalFollowed.h"
#include "world/TrafficPole.h"

#include "engine/World.h"

#include <glm/geometric.hpp>

namespace content {

namespace {

// A stand-in pole of some lesson zone (this one's or another's), not one of the city's.
bool IsStandIn(const engine::Entity* e) {
    return e->GetComponentInParent<SignalFollowed>() != nullptr;
}

} // namespace

void LessonSignalLink::Start() {
    auto* zone = GetComponent<SignalFollowed>();
    if (!zone) return;
    const engine::Vector3 at = entity()->transform.position();
    TrafficPole* best = nullptr;
    float bestDistance = searchRadius;
    for (TrafficPole* pole : world().FindObjectsOfType<TrafficPole>(true)) {
        if (IsStandIn(pole->entity())) continue;
        // A pole's stop line lies across the lane it governs; without one, the pole itself counts.
        engine::Entity* mark = pole->StopCollider ? pole->StopCollider.Get() : pole->entity();
        engine::Vector3 d = mark->transform.position() - at;
        d.y = 0;
        const float distance = glm::length(d);
        if (distance <= bestDistance && pole->redLight && pole->yellowLight && pole->greenLight) {
            best = pole;
            bestDistance = distance;
        }
    }
    if (!best) return;
    zone->redLight = best->redLight;
    zone->yellowLight = best->yellowLight;
    zone->greenLight = best->greenLight;
    if (ownPole) ownPole->SetActive(false);
    linked_ = true;
}

} // namespace content
