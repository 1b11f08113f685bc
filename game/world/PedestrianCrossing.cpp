// PedestrianCrossing: holding the crossing's pedestrians at the kerb, sending them over as the car
// comes up, and judging the car as it drives onto the zebra.
#include "world/PedestrianCrossing.h"

#include "world/Civilian_move.h"

#include "career/CarBehavior.h"
#include "career/RuleFeedback.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace {

// A walker counts while it is in the scene: a small device's lesson has its people switched off,
// and nobody is then waiting to cross.
bool Present(const engine::Ref<Civilian_move>& walker) {
    const Civilian_move* w = walker.Get();
    return w && w->entity()->activeInHierarchy();
}

} // namespace

void PedestrianCrossing::Start() {
    if (walkers.empty())
        for (Civilian_move* w : world().FindObjectsOfType<Civilian_move>(true))
            if (Crosses(*w)) walkers.emplace_back(w);
    // They wait at the kerb for the car, so there is always someone to give way to.
    for (const auto& w : walkers) {
        Civilian_move* walker = w.Get();
        if (!walker) continue;
        crossers_.push_back({w, walker->Speed, Leg::Waiting});
        walker->Speed = 0;
    }
}

bool PedestrianCrossing::Crosses(const Civilian_move& walker) const {
    const engine::Entity* a = walker.PointA.Get();
    const engine::Entity* b = walker.PointB.Get();
    const auto* box = GetComponent<engine::BoxCollider>();
    if (!a || !b || !box) return false;
    const engine::Transform& t = transform();
    const engine::Vector3 pa = t.InverseTransformPoint(a->transform.position());
    const engine::Vector3 pb = t.InverseTransformPoint(b->transform.position());
    const float halfDepth = zebraSize.z / 2;
    const bool onZebra =
        std::fabs(pa.z - zebraCentre.z) <= halfDepth && std::fabs(pb.z - zebraCentre.z) <= halfDepth;
    const float halfLanes = box->size.x / 2;
    return onZebra && std::min(pa.x, pb.x) < -halfLanes && std::max(pa.x, pb.x) > halfLanes;
}

void PedestrianCrossing::FixedUpdate() {
    for (Crosser& c : crossers_) {
        Civilian_move* w = c.walker.Get();
        // Over once it has reached its far point and turned for the way back.
        if (!w || c.leg != Leg::Crossing || w->forPointB) continue;
        // It waits on the far side until the car has gone by.
        c.leg = Leg::Over;
        w->Speed = 0;
    }
}

bool PedestrianCrossing::Any(Leg leg) const {
    return std::any_of(crossers_.begin(), crossers_.end(),
                       [leg](const Crosser& c) { return c.leg == leg && Present(c.walker); });
}

bool PedestrianCrossing::Occupied() const {
    return Any(Leg::Crossing);
}

bool PedestrianCrossing::Clear() const {
    return !Any(Leg::Crossing) && !Any(Leg::Waiting);
}

void PedestrianCrossing::Send() {
    for (Crosser& c : crossers_)
        if (Civilian_move* w = c.walker.Get(); w && c.leg == Leg::Waiting) {
            w->Speed = c.speed;
            c.leg = Leg::Crossing;
        }
}

void PedestrianCrossing::LetGo() {
    for (Crosser& c : crossers_)
        if (Civilian_move* w = c.walker.Get(); w && c.leg != Leg::Free) {
            w->Speed = c.speed;
            c.leg = Leg::Free;
        }
}

void PedestrianCrossing::OnTriggerEnter(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    Send();
}

void PedestrianCrossing::OnTriggerStay(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    const CarBehavior* car = RuleFeedback::PlayerCar();
    if (car && Occupied() && RuleFeedback::Speed(car) < kStopSpeed) gaveWay_ = true;
}

void PedestrianCrossing::OnTriggerExit(engine::Collider* other) {
    if (!RuleFeedback::IsPlayer(other)) return;
    const CarBehavior* car = RuleFeedback::PlayerCar();
    // Backing out of the zone is no judgement; the crossing stays armed.
    if (!car || !car->movingFrwd) return;
    bool judged = true;
    if (Occupied())
        RuleFeedback::Fine(kDroveOn);
    else if (gaveWay_)
        RuleFeedback::Reward(kGaveWay);
    else
        judged = false; // nobody was crossing: nothing to give way to
    if (judged) Invoke("OffFlyingCoins", kHideDelay, [this] { OffFlyingCoins(); });
    // The car is on the zebra and past the zone: once per attempt, and the people walk on.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    LetGo();
}

void PedestrianCrossing::OffFlyingCoins() {
    RuleFeedback::HideFlyingCoins();
}

void PedestrianCrossing::Inspect(engine::Inspector& in) const {
    in.Field("occupied", Occupied());
    in.Field("clear", Clear());
    in.Field("gaveWay", gaveWay_);
    in.Field("walkers", static_cast<int>(walkers.size()));
}
