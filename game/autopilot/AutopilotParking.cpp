// Autopilot: parking in a bay by a planned drive: the plan from the level's hurdles and walls, then
// each leg followed forwards or backwards, a stop and a change of gear between legs.
#include "autopilot/Autopilot.h"
#include "autopilot/ParkingScene.h"

#include "parking/MovingHurdle.h"
#include "vehicle/CarController.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using engine::Entity;
using engine::Vector3;

namespace {

constexpr float kParkPi = 3.14159265358979f;
constexpr float kLegSpeed = 5.0f;     // km/h along a leg
constexpr float kCarefulSpeed = 3.5f; // km/h backwards, and along the leg into the bay
constexpr float kLegCreep = 1.5f;     // km/h the last metres of a leg
constexpr float kLegBraking = 0.8f;   // m/s^2 the stop at a leg's end is planned with
constexpr float kLegEnd = 0.12f;      // metres short of a leg's end that count as there
constexpr float kLookAhead = 2.0f;    // metres ahead on the leg that the steering aims at
constexpr float kLookAheadBackwards = 1.6f;
constexpr float kOffPlan = 0.4f;      // metres off the plan before it plans again
constexpr int kMostReplans = 8;       // after these it falls back to the plain way
constexpr float kJudgeSeconds = 2.5f; // standing in the bay without a win before it plans again
// How a drive is planned: room kept from everything and turns this much wider than full lock, for
// slack to steer by; the tighter plan is for when the roomier finds no way.
struct PlanRoom {
    float margin, turnSlack;
};
constexpr PlanRoom kPlanRooms[] = {{0.3f, 1.2f}, {0.2f, 1.1f}};
constexpr float kCheckEvery = 0.5f;     // seconds between looks for something new on the way
constexpr float kPlanReach = 60.0f;     // metres round the car that a plan may cover
constexpr float kMoverLook = 7.0f;      // metres of the plan ahead watched for moving hurdles
constexpr float kMoverRoom = 0.6f;      // metres kept from a moving hurdle
constexpr float kMoverTimeSlack = 0.8f; // seconds either side of the car's passing

Vector3 RightOfHeading(const Vector3& f) {
    return Vector3(f.z, 0, -f.x);
}

float YawOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z);
}

bool MovesItself(const Entity* e) {
    for (const Entity* p = e; p; p = p->Parent())
        if (p->GetComponent<MovingHurdle>()) return true;
    return false;
}

} // namespace

namespace parkingplan {

float YawOf(float forwardX, float forwardZ) {
    return std::atan2(forwardX, forwardZ);
}

Box GroundBox(const engine::BoxCollider& box, float* low, float* high) {
    const engine::Transform& t = box.entity()->transform;
    const Vector3 centre = t.TransformPoint(box.center);
    const Vector3 s = t.lossyScale();
    const Vector3 size(std::fabs(box.size.x * s.x), std::fabs(box.size.y * s.y), std::fabs(box.size.z * s.z));
    *low = centre.y - size.y / 2;
    *high = centre.y + size.y / 2;
    const Vector3 f = t.forward();
    return {centre.x, centre.z, YawOf(f.x, f.z), size.x / 2, size.z / 2};
}

std::vector<Box> SceneObstacles(engine::World& world, float y, const Entity* except) {
    std::vector<Box> out;
    for (engine::BoxCollider* box : world.FindObjectsOfType<engine::BoxCollider>()) {
        Entity* e = box->entity();
        if (!box->enabled() || (except && e->IsChildOf(except)) || MovesItself(e)) continue;
        if (box->isTrigger && !e->CompareTag("Hurdle")) continue;
        if (!box->isTrigger && e->GetComponentInParent<engine::Rigidbody>()) continue;
        float low = 0, high = 0;
        const Box ground = GroundBox(*box, &low, &high);
        if (high < y + 0.05f || low > y + 1.6f) continue; // a deck above, or the floor below
        out.push_back(ground);
    }
    return out;
}

} // namespace parkingplan

parkingplan::Problem Autopilot::ParkingProblem(const Car& car, Entity* bay, int room) const {
    parkingplan::Problem p;
    const Vector3 at = car.entity->transform.position();
    p.start = {at.x, at.z, YawOf(car.forward)};
    p.halfWidth = car.halfWidth;
    p.halfLength = car.halfLength;
    const PlanRoom& r = kPlanRooms[std::clamp(room, 0, static_cast<int>(std::size(kPlanRooms)) - 1)];
    p.margin = r.margin;
    const vehicle::CarController& c = *car.controller;
    const float lock = c.maxSteerAngle +
                       (c.highSpeedSteerAngle - c.maxSteerAngle) *
                           std::clamp(kLegSpeed / std::max(c.highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
    p.turnRadius = c.wheelbase / std::tan(std::max(lock, 5.0f) * kParkPi / 180) * r.turnSlack;
    float low = 0, high = 0;
    if (auto* area = bay->GetComponent<engine::BoxCollider>())
        p.bay = parkingplan::GroundBox(*area, &low, &high);
    // The ground a parking manoeuvre may use: far more than any level's lot.
    p.minX = at.x - kPlanReach;
    p.maxX = at.x + kPlanReach;
    p.minZ = at.z - kPlanReach;
    p.maxZ = at.z + kPlanReach;
    if (engine::World* world = engine::World::Current())
        p.obstacles = parkingplan::SceneObstacles(*world, at.y, car.entity);
    return p;
}

bool Autopilot::MoverInTheWay(const Car& car, size_t segmentEnd) const {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    const std::vector<MovingHurdle*> movers = world->ObjectsOfType<MovingHurdle>();
    if (movers.empty()) return false;
    const float y = car.entity->transform.position().y;
    // Standing, it is soon going at its walking pace again.
    const float v = std::max(std::fabs(car.speedKmh), 0.9f * kLegSpeed) / 3.6f;
    for (MovingHurdle* m : movers) {
        auto* box = m->entity()->GetComponent<engine::BoxCollider>();
        if (!box || std::fabs(m->transform().position().y - y) > 1.5f) continue;
        float low = 0, high = 0;
        parkingplan::Box shape = parkingplan::GroundBox(*box, &low, &high);
        const Vector3 now = m->PositionIn(0);
        const float offX = shape.x - now.x, offZ = shape.z - now.z;
        shape.halfWidth += kMoverRoom;
        shape.halfLength += kMoverRoom;
        // Standing anywhere in its way (at any time of its round) is worse than going on: it is not waited
        // for once the car is in its track.
        const parkingplan::Box here =
            parkingplan::Footprint(plan_[planStep_].pose, car.halfWidth, car.halfLength, 0);
        bool inTrack = false;
        for (float t = 0; t < m->RoundSeconds() && !inTrack; t += 0.25f) {
            const Vector3 there = m->PositionIn(t);
            parkingplan::Box moved = shape;
            moved.x = there.x + offX;
            moved.z = there.z + offZ;
            inTrack = parkingplan::Overlaps(here, moved);
        }
        if (inTrack) continue;
        // Where it will be when the car passes each point of the next metres of the plan.
        float along = 0;
        for (size_t i = planStep_; i <= segmentEnd && i < plan_.size() && along < kMoverLook; ++i) {
            if (i > planStep_) {
                const auto& a = plan_[i - 1].pose;
                const auto& b = plan_[i].pose;
                along += std::hypot(b.x - a.x, b.z - a.z);
            }
            const parkingplan::Box body =
                parkingplan::Footprint(plan_[i].pose, car.halfWidth, car.halfLength, 0);
            const float when = along / v;
            for (float dt = -kMoverTimeSlack; dt <= kMoverTimeSlack; dt += 0.25f) {
                const Vector3 there = m->PositionIn(std::max(0.0f, when + dt));
                parkingplan::Box moved = shape;
                moved.x = there.x + offX;
                moved.z = there.z + offZ;
                if (parkingplan::Overlaps(body, moved)) return true;
            }
        }
    }
    return false;
}

bool Autopilot::ParkByPlan(const Car& car, Entity* bay, float dt) {
    if (planBay_.Get() != bay) {
        planBay_ = bay;
        plan_.clear();
        replans_ = 0;
        planGaveUp_ = false;
    }
    if (planGaveUp_) return false;
    if (plan_.empty()) {
        if (replans_++ > kMostReplans) {
            planGaveUp_ = true;
            return false;
        }
        std::optional<std::vector<parkingplan::Step>> found;
        for (int room = 0; room < static_cast<int>(std::size(kPlanRooms)) && !found; ++room)
            found = parkingplan::Plan(ParkingProblem(car, bay, room));
        if (!found || found->size() < 2) {
            planGaveUp_ = true;
            return false;
        }
        plan_ = std::move(*found);
        planStep_ = 0;
        planCheck_ = kCheckEvery;
        planStand_ = 0;
        path.clear();
        for (const parkingplan::Step& s : plan_)
            path.push_back(Vector3(s.pose.x, 0, s.pose.z));
    }

    // Something new on the way (a hurdle put there since, a gate shut): plan again round it.
    planCheck_ -= dt;
    if (planCheck_ <= 0) {
        planCheck_ = kCheckEvery;
        const parkingplan::Problem now = ParkingProblem(car, bay, 0);
        for (size_t i = planStep_ + 1; i < plan_.size(); ++i) {
            const parkingplan::Box body =
                parkingplan::Footprint(plan_[i].pose, car.halfWidth, car.halfLength, 0.05f);
            if (std::any_of(now.obstacles.begin(), now.obstacles.end(),
                            [&body](const parkingplan::Box& o) { return parkingplan::Overlaps(body, o); })) {
                plan_.clear();
                return ParkByPlan(car, bay, dt);
            }
        }
    }

    // The leg it is on: the steps after planStep_ that go the same way.
    const bool reverse = plan_[std::min(planStep_ + 1, plan_.size() - 1)].reverse;
    size_t legEnd = planStep_ + 1;
    while (legEnd + 1 < plan_.size() && plan_[legEnd + 1].reverse == reverse)
        ++legEnd;
    legEnd = std::min(legEnd, plan_.size() - 1);
    const bool lastLeg = legEnd + 1 >= plan_.size();

    // The nearest step of this leg a little way on.
    auto distanceTo = [&](size_t i) {
        return std::hypot(plan_[i].pose.x - car.position.x, plan_[i].pose.z - car.position.z);
    };
    for (size_t i = planStep_ + 1; i <= legEnd && i <= planStep_ + 12; ++i)
        if (distanceTo(i) < distanceTo(planStep_)) planStep_ = i;
    if (distanceTo(planStep_) > kOffPlan) {
        plan_.clear(); // wandered off: plan again from here next step
        return ParkByPlan(car, bay, dt);
    }

    if (reverse && !lastLegReverse_) ++reverseLegs;
    lastLegReverse_ = reverse;
    const Vector3 f = car.forward;
    const Vector3 travel = reverse ? -f : f;
    // Metres left on the leg: along the steps, less how far the car is past the nearest one.
    float left = 0;
    for (size_t i = planStep_; i < legEnd; ++i)
        left += std::hypot(plan_[i + 1].pose.x - plan_[i].pose.x, plan_[i + 1].pose.z - plan_[i].pose.z);
    const Vector3 nearest(plan_[planStep_].pose.x, 0, plan_[planStep_].pose.z);
    left += glm::dot(nearest - car.position, travel);

    Inputs in;
    const float v = std::fabs(car.speedKmh);
    const bool wrongWay = reverse ? car.speedKmh > 0.5f : car.speedKmh < -0.5f;
    state = reverse ? "parking: backwards" : "parking: forwards";
    if (left <= kLegEnd || planStep_ >= legEnd) {
        // At the leg's end: to a standstill, then the next leg (or the judge, in the bay).
        state = lastLeg ? "parking: in the bay" : "parking: changing gear";
        if (v > 2.5f) {
            if (reverse)
                in.throttle = std::clamp(0.15f * v, 0.3f, 1.0f);
            else
                in.brake = std::clamp(0.15f * v, 0.3f, 1.0f);
        } else {
            in.handbrake = 1;
        }
        if (v < 0.3f) planStand_ += dt;
        if (!lastLeg && planStand_ > 0.3f) {
            planStep_ = legEnd;
            planStand_ = 0;
            if (plan_[std::min(planStep_ + 1, plan_.size() - 1)].reverse) ++reverseLegs;
        } else if (lastLeg && planStand_ > kJudgeSeconds) {
            plan_.clear(); // standing there did not win: not inside the lines; plan the last metres again
            planStand_ = 0;
        }
        Apply(car, in);
        return true;
    }
    planStand_ = 0;

    // Steering: the arc through the point some metres on along the leg (past its end, straight on).
    float ahead = reverse ? kLookAheadBackwards : kLookAhead;
    Vector3 aim = nearest;
    size_t i = planStep_;
    while (i < legEnd) {
        const Vector3 next(plan_[i + 1].pose.x, 0, plan_[i + 1].pose.z);
        const float seg = glm::length(next - aim);
        if (seg >= ahead) {
            aim += (next - aim) * (ahead / seg);
            ahead = 0;
            break;
        }
        ahead -= seg;
        aim = next;
        ++i;
    }
    if (ahead > 0) {
        const float yaw = plan_[legEnd].pose.yaw;
        const Vector3 heading(std::sin(yaw), 0, std::cos(yaw));
        aim += (reverse ? -heading : heading) * ahead;
    }
    const Vector3 to = aim - car.position;
    const float lateral = glm::dot(to, RightOfHeading(travel));
    const float forward = glm::dot(to, travel);
    const vehicle::CarController& c = *car.controller;
    const float lockDeg =
        c.maxSteerAngle + (c.highSpeedSteerAngle - c.maxSteerAngle) *
                              std::clamp(v / std::max(c.highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = std::max(lockDeg, 1.0f) * kParkPi / 180;
    float angle;
    if (forward <= 0.1f) {
        angle = lateral >= 0 ? lock : -lock;
    } else {
        const float curvature = 2 * lateral / std::max(lateral * lateral + forward * forward, 1e-3f);
        angle = std::atan(curvature * c.wheelbase);
    }
    // Backwards, the same turn of the way it travels takes the wheels the other way.
    in.steer = std::clamp((reverse ? -angle : angle) / lock, -1.0f, 1.0f);

    // Speed: a walking pace, down to a creep and a stop at the leg's end; none while a moving hurdle
    // is about to cross the way.
    const float a = kLegBraking;
    float want = std::min(lastLeg || reverse ? kCarefulSpeed : kLegSpeed,
                          std::max(kLegCreep, 3.6f * std::sqrt(2 * a * std::max(0.0f, left - kLegEnd))));
    if (MoverInTheWay(car, legEnd)) {
        want = 0;
        state = "waiting: moving hurdle";
    }
    if (want < 0.5f || wrongWay) {
        // Still rolling the other way after a change of leg, or waiting: to a standstill first.
        if (v > 2.5f) {
            if (car.controller->reverse)
                in.throttle = std::clamp(0.15f * v, 0.3f, 1.0f);
            else
                in.brake = std::clamp(0.15f * v, 0.3f, 1.0f);
        } else {
            in.handbrake = 1;
        }
        Apply(car, in);
        return true;
    }
    const float err = want - v;
    if (reverse) {
        // Held brake at a standstill engages reverse, and is then the pedal that drives it.
        if (!car.controller->reverse) {
            in.brake = 0.5f;
        } else if (err > 0) {
            in.brake = std::clamp(0.12f * err + 0.1f, 0.0f, 1.0f);
        } else if (err < -1.0f) {
            in.throttle = std::clamp(-0.1f * err, 0.15f, 0.6f); // the brake while reversing
        }
    } else {
        if (err > 0)
            in.throttle = std::clamp(0.12f * err + 0.1f, 0.0f, 1.0f);
        else if (err < -1.0f)
            in.brake = v > 2.5f ? std::clamp(-0.1f * err, 0.15f, 0.6f) : 0.0f;
    }
    Apply(car, in);
    return true;
}
