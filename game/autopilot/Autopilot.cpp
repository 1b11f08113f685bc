// Autopilot: one physics step of the careful learner: what to press, where to steer, how fast to go.
//
// Index of this file:
// - Tuning and helpers
// - Switching on and off
// - The step
// - The car and the level
// - Buttons
// - Where to steer
// - What is ahead
// - Pedals
#include "autopilot/Autopilot.h"

#include "career/CarBehavior.h"
#include "career/CustomBtn.h"
#include "career/GameManager.h"
#include "career/LevelInfo.h"
#include "career/RuleFollowed.h"
#include "career/StopRuleTrigger.h"
#include "career/UIManager.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"
#include "traffic/TrafficCar.h"
#include "world/PedestrianCrossing.h"
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleSceneRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>

using engine::Entity;
using engine::Vector3;

// ==== Tuning and helpers ====

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFar = 1e6f;
// Drag above this means the game is holding the car (a spot's pause, a lift, the finish).
constexpr float kHeldDrag = 50.0f;
// A target further to the side than this, and far enough ahead, is reached by a square turn.
constexpr float kSquareTurnSide = 5.0f;
constexpr float kSquareTurnAhead = 6.0f;
// The path is planned again when the car has wandered this far from it.
constexpr float kOffPath = 12.0f;
constexpr float kIndicateBefore = 30.0f; // metres before a turn zone or a square turn
// Metres past a stop line that a light's zone reaches, and the braking a late yellow is stopped with.
constexpr float kPastStopLine = 2.0f;
constexpr float kFirmBraking = 5.0f;
// How far before a square turn's corner the lane it turns into is watched for traffic.
constexpr float kTurnLook = 10.0f;
// Parking in a bay: brakes this far short of the bay's middle, creeps the last metres, and backs out
// to try again after standing there this long without the level being won.
constexpr float kBayStopShort = 0.3f;
constexpr float kBayCreep = 4.0f;
constexpr float kBayRetrySeconds = 2.0f;

engine::Ref<Autopilot>& LiveRef() {
    static engine::Ref<Autopilot> live;
    return live;
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// The heading, put on the nearest compass direction when it is within 20 degrees of one: roads
// run north-south and east-west, and a turn seldom ends exactly square.
Vector3 Snapped(const Vector3& f) {
    const Vector3 axes[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const Vector3& a : axes)
        if (glm::dot(f, a) > std::cos(20.0f * kPi / 180.0f)) return a;
    return f;
}

Vector3 RightOf(const Vector3& f) {
    return Vector3(f.z, 0, -f.x);
}

float Kmh(float metresPerSecond) {
    return metresPerSecond * 3.6f;
}

void Visit(Entity* e, const std::function<void(Entity*)>& fn) {
    if (!e) return;
    fn(e);
    for (Entity* c : e->Children())
        Visit(c, fn);
}

Entity* FirstTagged(Entity* root, const std::string& tag) {
    Entity* found = nullptr;
    Visit(root, [&](Entity* e) {
        if (!found && e->CompareTag(tag)) found = e;
    });
    return found;
}

bool ChildShown(const Entity* e, size_t index) {
    return e && e->Children().size() > index && e->Children()[index]->activeInHierarchy();
}

// Whether a light's stop line holds this car: it drives across the line's thin side and within the
// lanes the line spans. A stop line of another approach, seen while swinging through a crossing,
// does not.
bool StopLineFor(const engine::Collider* c, const Vector3& position, const Vector3& f) {
    auto* box = dynamic_cast<const engine::BoxCollider*>(c);
    if (!box) return true;
    const engine::Transform& t = c->entity()->transform;
    const Vector3 s = t.lossyScale();
    const float sx = std::fabs(box->size.x * s.x), sz = std::fabs(box->size.z * s.z);
    Vector3 thin = Flat(t.rotation() * Vector3(1, 0, 0)), wide = Flat(t.rotation() * Vector3(0, 0, 1));
    if (sz < sx) std::swap(thin, wide);
    if (glm::length(thin) < 1e-6f || glm::length(wide) < 1e-6f) return true;
    if (std::fabs(glm::dot(f, glm::normalize(thin))) < 0.7f) return false;
    const Vector3 centre = Flat(t.TransformPoint(box->center));
    return std::fabs(glm::dot(position - centre, glm::normalize(wide))) < std::max(sx, sz) / 2 + 1.0f;
}

// A crossing whose turns are behind the clock (its scene started late in the session) takes one turn
// per frame until it has caught up, its lights flickering; they are waited out as a red light.
bool CatchingUp(const TrafficPole& pole) {
    const Entity* parent = pole.entity()->Parent();
    const TrafficManager* manager = parent ? parent->GetComponent<TrafficManager>() : nullptr;
    return manager && manager->NextTurnTime() < engine::Time::time();
}

// How far ahead of the car's centre the near side of a collider is.
float NearSide(const engine::Collider* c, const Vector3& from, const Vector3& f) {
    const engine::Transform& t = c->entity()->transform;
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        float best = kFar;
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                Vector3 local = box->center + Vector3(sx * box->size.x, 0, sz * box->size.z);
                best = std::min(best, glm::dot(Flat(t.TransformPoint(local) - from), f));
            }
        return best;
    }
    float radius = 0;
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
        Vector3 s = t.lossyScale();
        radius = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.z)});
    }
    return glm::dot(Flat(t.TransformPoint(c->center) - from), f) - radius;
}

} // namespace

// ==== Switching on and off ====

void Autopilot::SetOn(bool on) {
    engine::World* world = engine::World::Current();
    if (on) {
        if (Live() || !world) return;
        Entity* e = world->CreateEntity("Autopilot");
        world->DontDestroyOnLoad(e);
        LiveRef() = e->AddComponent<Autopilot>();
        return;
    }
    if (Autopilot* live = Live()) {
        // The entity goes at the end of the frame; until then it must neither drive nor, when it goes,
        // clear what the script asks for next.
        live->switchedOff_ = true;
        if (world) world->Destroy(live->entity());
        LiveRef() = nullptr;
    }
    vehicle::VehicleInput::ClearScripted();
}

Autopilot* Autopilot::Live() {
    return LiveRef().Get();
}

void Autopilot::OnDestroy() {
    // Switched off, the inputs were cleared then; what was set since is the script's own driving.
    if (!switchedOff_) vehicle::VehicleInput::ClearScripted();
}

void Autopilot::Inspect(engine::Inspector& in) const {
    in.Field("state", state);
    in.Field("reversals", reversals);
    in.Field("target", target ? target->name : std::string());
    in.Field("cruiseSpeed", cruiseSpeed);
    in.Field("turnSpeed", turnSpeed);
    in.Field("parkingSpeed", parkingSpeed);
}

// ==== The step ====

void Autopilot::FixedUpdate() {
    if (switchedOff_) return;
    const float dt = engine::Time::fixedDeltaTime();
    pressCooldown_ -= dt;

    Car car;
    if (!FindCar(&car)) {
        state = "no car";
        carEntity_ = nullptr;
        return;
    }
    if (car.entity != carEntity_.Get()) {
        // A new level: forget everything about the last one.
        carEntity_ = car.entity;
        finished_ = false;
        target = nullptr;
        path.clear();
        stuckTime_ = reverseLeft_ = stopLineWait_ = bayWait_ = 0;
        stopLinePressed_ = false;
        stopLineZone_ = nullptr;
        stopLinesDone_.clear();
        ownIndicator_ = -1;
        engineAsked_ = false;
        plan_.clear();
        planBay_ = nullptr;
    }
    Inputs hold;
    hold.handbrake = 1;
    if (finished_ || LevelOver()) {
        finished_ = true;
        state = "finished";
        Apply(car, hold);
        return;
    }

    PressHudButtons(car);

    if (car.body->isKinematic || car.body->drag > kHeldDrag || !car.controller->canControl ||
        !car.controller->engineRunning) {
        state = "held";
        stuckTime_ = 0;
        Apply(car, hold);
        return;
    }

    if (reverseLeft_ > 0) {
        // Backing out of wherever it got stuck, turning the nose towards the way on.
        reverseLeft_ -= dt;
        state = "reversing";
        Inputs in;
        in.steer = reverseSteer_;
        if (car.speedKmh < -7)
            in.throttle = car.controller->reverse ? 0.3f : 0.0f;
        else
            in.brake = 0.6f;
        if (reverseLeft_ <= 0) path.clear();
        Apply(car, in);
        return;
    }

    const bool career = GameManager::ins.Get() != nullptr;
    bool isFinal = true;
    bool isBay = false;
    Entity* to = career ? CareerTarget(&isFinal) : ParkingTarget(car, &isBay);
    if (!to) {
        state = "no target";
        Apply(car, hold);
        return;
    }
    if (!career && isBay && ParkByPlan(car, to, dt)) {
        target = to;
        stuckTime_ = 0;
        return;
    }
    if (to != target.Get() || path.empty()) Plan(car, to);

    float headingError = 0, cornerDistance = -1, targetDistance = 0;
    float steer = SteerOnPath(car, &headingError, &cornerDistance, &targetDistance);
    lastSteer_ = steer;

    // The speed it wants, the lowest of everything that asks for one.
    float limit = career ? cruiseSpeed : parkingSpeed;
    if (career) {
        LevelInfo* route = GameManager::ins->currentLevelOn.Get();
        if (route && route->levelSpeed > 0)
            limit = std::min(limit, std::max(10.0f, static_cast<float>(route->levelSpeed) - limitMargin));
    }
    limit = std::min(limit, car.controller->maxspeed - 2);
    float want = limit;
    state = "driving";
    const float a = comfortBraking;
    auto reachable = [a](float metres, float endKmh) {
        float end = endKmh / 3.6f;
        return Kmh(std::sqrt(end * end + 2 * a * std::max(0.0f, metres)));
    };
    // Still swinging round (or about to): turn speed until the nose points down the new road.
    if (std::fabs(headingError) > 12.0f * kPi / 180.0f) want = std::min(want, turnSpeed);
    if (cornerDistance >= 0) want = std::min(want, reachable(cornerDistance, turnSpeed));
    if (isBay) {
        // Into the bay and to a standstill with the car's middle on the bay's middle.
        const float ahead = glm::dot(Flat(to->transform.position()) - car.position, car.forward);
        if (ahead > kBayStopShort) {
            want = std::min(want, std::max(kBayCreep, reachable(ahead - kBayStopShort, 0)));
            bayWait_ = 0;
        } else {
            want = 0;
            state = "parking";
            if (std::fabs(car.speedKmh) < 1) bayWait_ += dt;
            if (bayWait_ > kBayRetrySeconds) {
                // Standing there did not win: not square inside the lines. Back out and come in again.
                bayWait_ = 0;
                reverseLeft_ = reverseSeconds;
                reverseSteer_ = 0;
                ++reversals;
            }
        }
    } else if (isFinal) {
        want = std::min(want, reachable(targetDistance, arriveSpeed));
    }

    const float v = std::max(0.0f, car.speedKmh) / 3.6f;
    const float lookahead = std::max(8.0f, v * v / (2 * a) + followGap + 6);
    std::string what;
    Entity* which = nullptr;
    float obstacle = ObstacleAhead(car, lookahead, &what, &which);
    Vector3 corner, out;
    float toCorner = 0;
    if (NextTurn(car, to, cornerDistance, &corner, &out, &toCorner) && toCorner < lookahead + kTurnLook) {
        Entity* round = nullptr;
        const float d = TrafficRoundCorner(car, corner, out, toCorner, &round);
        if (d < obstacle) {
            obstacle = d;
            what = "traffic round the corner";
            which = round;
        }
    }
    blocker = which;
    if (obstacle < lookahead) {
        const float gap = what == "hurdle"                                                     ? 1.0f
                          : what == "red light" || what == "yellow light" || what == "barrier" ? 1.5f
                                                                                               : followGap;
        const float room = obstacle - gap;
        want = std::min(want, room < 0.3f ? 0.0f : reachable(room, 0));
        if (want < 3) state = "waiting: " + what;
    }

    Entity* zone = nullptr;
    const float stopLine = StopLineAhead(car, &zone);
    if (zone) {
        if (zone != stopLineZone_.Get()) {
            stopLineZone_ = zone;
            stopLineWait_ = 0;
            stopLinePressed_ = false;
        }
        if (stopLine > 0.6f) {
            want = std::min(want, std::max(4.0f, reachable(stopLine - 0.5f, 0)));
        } else {
            // Fully stopped inside the zone, the stop control pressed, a moment's pause, then on.
            want = 0;
            state = "stop line";
            if (std::fabs(car.speedKmh) < 1) {
                stopLineWait_ += dt;
                UIManager* ui = UIManager::ins.Get();
                if (!stopLinePressed_ && stopLineWait_ > 0.3f && ui && ui->customBtn &&
                    Press(ui->customBtn->entity()))
                    stopLinePressed_ = true;
                if (stopLineWait_ > 1.5f && (stopLinePressed_ || !ui || !ui->customBtn))
                    stopLinesDone_.emplace_back(zone);
            }
        }
    }

    Entity* crossing = nullptr;
    const float toZebra = CrossingAhead(car, &crossing);
    if (crossing) {
        // Inside the crossing's zone, nose short of the zebra, until its people are over.
        const float room = toZebra - 1.0f;
        want = std::min(want, room < 0.3f ? 0.0f : reachable(room, 0));
        if (want < 3) {
            state = "waiting: pedestrians";
            blocker = crossing;
        }
    }

    Indicate(car, cornerDistance);

    // Wanting to move and standing still for a while: something unseen is in the way.
    if (want > 3 && std::fabs(car.speedKmh) < 1)
        stuckTime_ += dt;
    else
        stuckTime_ = 0;
    if (stuckTime_ > stuckSeconds) {
        stuckTime_ = 0;
        reverseLeft_ = reverseSeconds;
        reverseSteer_ = std::fabs(steer) < 0.2f ? 0.0f : (steer > 0 ? -1.0f : 1.0f);
        ++reversals;
    }

    Inputs in = SpeedControl(car, want);
    in.steer = steer;
    Apply(car, in);
}

// ==== The car and the level ====

bool Autopilot::FindCar(Car* car) const {
    CarBehavior* behavior = nullptr;
    if (GameManager* gm = GameManager::ins.Get())
        behavior = gm->currentCar.Get();
    else if (ParkingManager* pm = ParkingManager::ins.Get())
        behavior = pm->currentCar.Get();
    if (!behavior) return false;
    car->behavior = behavior;
    car->entity = behavior->entity();
    car->controller = car->entity->GetComponent<vehicle::CarController>();
    car->body = car->entity->GetComponent<engine::Rigidbody>();
    if (!car->controller || !car->body) return false;
    const engine::Transform& t = car->entity->transform;
    car->position = Flat(t.position());
    Vector3 f = Flat(t.forward());
    if (glm::length(f) < 1e-6f) return false;
    car->forward = glm::normalize(f);
    car->right = RightOf(car->forward);
    if (auto* box = car->entity->GetComponent<engine::BoxCollider>()) {
        Vector3 s = t.lossyScale();
        car->halfLength = 0.5f * box->size.z * std::fabs(s.z);
        car->halfWidth = 0.5f * box->size.x * std::fabs(s.x);
    }
    const float vF = car->controller->ForwardSpeed();
    car->speedKmh = Kmh(vF);
    return true;
}

bool Autopilot::LevelOver() const {
    if (GameManager* gm = GameManager::ins.Get())
        return gm->isGameOver || (gm->completionCanvas && gm->completionCanvas->activeInHierarchy());
    if (ParkingManager* pm = ParkingManager::ins.Get()) {
        if (pm->isGameOver) return true;
        ParkingUI* ui = ParkingUI::ins.Get();
        return ui && ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy();
    }
    return false;
}

Entity* Autopilot::CareerTarget(bool* isFinal) const {
    GameManager* gm = GameManager::ins.Get();
    LevelInfo* route = gm ? gm->currentLevelOn.Get() : nullptr;
    if (!route) return nullptr;
    Entity* next = route->currentCheckPoint.Get();
    *isFinal = next && next == route->finishLine.Get();
    return next;
}

Entity* Autopilot::ParkingTarget(const Car& car, bool* isBay) const {
    ParkingManager* pm = ParkingManager::ins.Get();
    Entity* layout = pm ? pm->currentLevelOn.Get() : nullptr;
    if (!layout) return nullptr;
    std::vector<Entity*> spots;
    Visit(layout, [&](Entity* e) {
        if (e->CompareTag("Parking")) spots.push_back(e);
    });
    if (spots.empty()) return nullptr;

    if (auto* valet = layout->GetComponentInChildren<ParkingLevelInfo>(true)) {
        // Spot k is the one to reach after k spots: the one on guide path k when the path holds it.
        const size_t reached = static_cast<size_t>(std::max(0, valet->parkingPoints));
        *isBay = reached + 1 >= valet->paths.size();
        if (reached < valet->spots.size())
            if (Entity* listed = valet->spots[reached].Get()) return listed;
        if (reached < valet->paths.size())
            if (Entity* onPath = FirstTagged(valet->paths[reached].Get(), "Parking")) return onPath;
        return spots[std::min(reached, spots.size() - 1)];
    }
    // Ease parking: a spot above the car is reached by the lift.
    Entity* spot = spots.front();
    if (spot->transform.position().y - car.entity->transform.position().y > 1.5f)
        if (Entity* lift = FirstTagged(layout, "Lifter"))
            if (!car.entity->Parent()) return lift;
    *isBay = true;
    return spot;
}

// ==== Buttons ====

bool Autopilot::Press(Entity* e) {
    if (!e || pressCooldown_ > 0 || !e->activeInHierarchy()) return false;
    engine::World* world = engine::World::Current();
    if (!world) return false;
    std::string why;
    if (!world->GetOrAddSystem<engine::EventSystem>().Click(e, &why)) return false;
    // The click lands on the next frame; give it time before pressing anything else.
    pressCooldown_ = 0.3f;
    return true;
}

bool Autopilot::Press(const engine::Ref<engine::Button>& b) {
    engine::Button* button = b.Get();
    if (!button || !button->IsInteractable()) return false;
    return Press(button->entity());
}

bool Autopilot::PressHudButtons(const Car& car) {
    if (pressCooldown_ > 0) return false;
    if (UIManager* ui = UIManager::ins.Get()) {
        // The lesson's own steps, in the order it asks for them.
        if (ui->instructionPanel && ui->instructionPanel->activeInHierarchy())
            return Press(ui->okInstructionBtn);
        if (ui->startButton && ui->startButton->entity()->activeInHierarchy() && Press(ui->startButton))
            return true;
        if (Press(ui->seatBeltBtn)) return true;
        if (engine::Button* cam = ui->camChanger.Get())
            if (ChildShown(cam->entity()->Parent(), 0) && Press(ui->camChanger)) return true;
        for (const engine::Ref<engine::Button>* hinted : {&ui->rightIndic, &ui->headLight, &ui->wiperBtn})
            if (hinted->Get() && ChildShown((*hinted)->entity(), 0) && Press(*hinted)) return true;
        return false;
    }
    if (ParkingUI* ui = ParkingUI::ins.Get()) {
        if (!car.controller->engineRunning && !engineAsked_ && Press(ui->startEngineBtn)) {
            engineAsked_ = true;
            return true;
        }
        if (car.controller->engineRunning) engineAsked_ = false;
    }
    return false;
}

// ==== Where to steer ====

void Autopilot::Plan(const Car& car, Entity* to) {
    target = to;
    path.clear();
    pathIndex_ = 0;
    cornerIndex_ = -1;
    const Vector3 from = car.position;
    const Vector3 goal = Flat(to->transform.position());
    const Vector3 f = Snapped(car.forward);
    const Vector3 d = goal - from;
    const float along = glm::dot(d, f);
    const float side = glm::dot(d, RightOf(f));
    path.push_back(from);
    // A lesson's checkpoint that faces the car's way, or on a slant (round a roundabout), is driven
    // for straight.
    const Vector3 faces = Flat(to->transform.rotation() * Vector3(0, 0, 1));
    const bool squareOn = !GameManager::ins || glm::length(faces) < 1e-3f ||
                          std::fabs(glm::dot(glm::normalize(faces), f)) < std::sin(20.0f * kPi / 180.0f);
    if (squareOn && along > kSquareTurnAhead && std::fabs(side) > kSquareTurnSide) {
        // On along the road until abreast of the target, then square into its road.
        path.push_back(from + f * along);
        cornerIndex_ = 1;
    }
    path.push_back(goal);
}

float Autopilot::SteerOnPath(const Car& car, float* headingError, float* cornerDistance,
                             float* targetDistance) {
    const Vector3 p = car.position;
    auto project = [&](size_t i, float* t) {
        Vector3 a = path[i], b = path[i + 1];
        Vector3 ab = b - a;
        float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        *t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        return a + ab * *t;
    };
    float t = 0;
    Vector3 onPath = project(pathIndex_, &t);
    while (pathIndex_ + 2 < path.size() && t >= 1.0f)
        onPath = project(++pathIndex_, &t);
    if (glm::length(p - onPath) > kOffPath) {
        Plan(car, target.Get());
        onPath = project(pathIndex_, &t);
    }

    // The point some metres further along the path (past its end, straight on through the target).
    const float v = std::fabs(car.speedKmh) / 3.6f;
    float left = 4.0f + 0.3f * v;
    Vector3 aim = onPath;
    size_t i = pathIndex_;
    Vector3 cursor = onPath;
    while (true) {
        Vector3 end = path[i + 1];
        float seg = glm::length(end - cursor);
        if (seg >= left || i + 2 >= path.size()) {
            Vector3 dir = path[i + 1] - path[i];
            float dl = glm::length(dir);
            dir = dl > 1e-6f ? dir / dl : car.forward;
            aim = cursor + dir * left;
            break;
        }
        left -= seg;
        cursor = end;
        ++i;
    }

    *targetDistance = glm::length(path.back() - p);
    *cornerDistance = -1;
    if (cornerIndex_ >= 0 && pathIndex_ < static_cast<size_t>(cornerIndex_))
        *cornerDistance = glm::length(path[static_cast<size_t>(cornerIndex_)] - onPath);

    const Vector3 to = aim - p;
    const float lx = glm::dot(to, car.right);
    const float lz = glm::dot(to, car.forward);
    *headingError = std::atan2(lx, lz);
    if (lz <= 0.1f) return lx >= 0 ? 1.0f : -1.0f;
    // Pure pursuit: the arc through the aim point, as a steering angle for this wheelbase.
    const vehicle::CarController& c = *car.controller;
    const float curvature = 2 * lx / std::max(lx * lx + lz * lz, 1e-3f);
    const float angle = std::atan(curvature * c.wheelbase);
    const float lockDeg =
        c.maxSteerAngle +
        (c.highSpeedSteerAngle - c.maxSteerAngle) *
            std::clamp(std::fabs(car.speedKmh) / std::max(c.highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = std::max(lockDeg, 1.0f) * kPi / 180.0f;
    return std::clamp(angle / lock, -1.0f, 1.0f);
}

// ==== What is ahead ====

float Autopilot::ObstacleAhead(const Car& car, float lookahead, std::string* what, Entity** which) const {
    engine::World* world = engine::World::Current();
    if (!world) return kFar;
    const engine::Transform& t = car.entity->transform;
    const Vector3 center = car.position + car.forward * (car.halfLength + 0.2f + lookahead / 2) +
                           Vector3(0, t.position().y + 0.75f, 0);
    const Vector3 half(car.halfWidth + 0.25f, 1.5f, lookahead / 2);
    const int trafficLayer = engine::LayerMask::NameToLayer("TrafficCar");
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    const int goLayer = engine::LayerMask::NameToLayer(TrafficPole::kGoLayer);
    // The lights are listed only when something ahead may be one of their stop lines: most steps
    // see nothing but traffic, or nothing at all.
    std::vector<TrafficPole*> poles;
    bool polesListed = false;
    const float v = std::max(0.0f, car.speedKmh) / 3.6f;

    float best = kFar;
    for (engine::Collider* c :
         engine::Physics::OverlapBox(center, half, t.rotation(), engine::LayerMask::kEverything)) {
        Entity* e = c ? c->entity() : nullptr;
        if (!e || e->IsChildOf(car.entity)) continue;
        const char* kind = e->CompareTag("Hurdle")    ? "hurdle"
                           : e->layer == trafficLayer ? "traffic"
                                                      : nullptr;
        if (!kind) {
            if (!polesListed) {
                poles = world->ObjectsOfType<TrafficPole>();
                polesListed = true;
            }
            TrafficPole* pole = nullptr;
            for (TrafficPole* p : poles)
                if (p->StopCollider && e->IsChildOf(p->StopCollider.Get())) pole = p;
            if (pole && !StopLineFor(c, car.position, car.forward)) {
                continue;
            } else if (pole && (e->layer == playerLayer || CatchingUp(*pole))) {
                kind = "red light";
            } else if (pole && e->layer == goLayer && pole->greenTime <= TrafficPole::kYellowFrom) {
                // The closing yellow: on only when the whole car is past the light's zone before
                // red, else it stops for it while a firm stop still can be made.
                const float d = NearSide(c, car.position, car.forward) - car.halfLength;
                const float through = d + 2 * car.halfLength + kPastStopLine;
                const bool clears = v > 0.5f && through / v < pole->greenTime - 0.3f;
                if (!clears && d > v * v / (2 * kFirmBraking) + 0.5f) kind = "yellow light";
            } else if (e->layer == playerLayer && c->isTrigger) {
                kind = "barrier"; // a closed level crossing or bridge: its stop line holds traffic
            } else if (e->layer == playerLayer) {
                kind = "obstacle";
            }
        }
        if (!kind) continue;
        const float d = std::max(0.0f, NearSide(c, car.position, car.forward) - car.halfLength);
        if (d < best) {
            best = d;
            *what = kind;
            *which = e;
        }
    }
    return best;
}

bool Autopilot::NextTurn(const Car& car, Entity* to, float cornerDistance, Vector3* corner, Vector3* out,
                         float* toCorner) const {
    auto turns = [](const Vector3& a, const Vector3& b) {
        return glm::length(a) > 1e-3f && glm::length(b) > 1e-3f &&
               glm::dot(glm::normalize(a), glm::normalize(b)) < std::cos(45.0f * kPi / 180.0f);
    };
    // A square turn of its own plan.
    if (cornerIndex_ >= 1 && cornerDistance >= 0 && static_cast<size_t>(cornerIndex_) + 1 < path.size()) {
        *corner = path[static_cast<size_t>(cornerIndex_)];
        *out = glm::normalize(path[static_cast<size_t>(cornerIndex_) + 1] - *corner);
        *toCorner = cornerDistance;
        return true;
    }
    const Vector3 goal = Flat(to->transform.position());
    // Swinging round towards the target now.
    if (turns(car.forward, goal - car.position)) {
        *corner = car.position;
        *out = glm::normalize(goal - car.position);
        *toCorner = 0;
        return true;
    }
    // A lesson's route turning at the checkpoint ahead.
    GameManager* gm = GameManager::ins.Get();
    LevelInfo* route = gm ? gm->currentLevelOn.Get() : nullptr;
    if (!route) return false;
    Entity* after = nullptr;
    for (size_t i = 0; i < route->checkPoints.size(); ++i)
        if (route->checkPoints[i].Get() == to)
            after =
                i + 1 < route->checkPoints.size() ? route->checkPoints[i + 1].Get() : route->finishLine.Get();
    if (!after) return false;
    const Vector3 next = Flat(after->transform.position());
    if (!turns(Snapped(car.forward), next - goal)) return false;
    *corner = goal;
    *out = glm::normalize(next - goal);
    *toCorner = glm::dot(goal - car.position, car.forward);
    return *toCorner > 0;
}

float Autopilot::TrafficRoundCorner(const Car& car, const Vector3& corner, const Vector3& out, float toCorner,
                                    Entity** which) const {
    // The lane it turns into, from a little short of the corner (a car coming along it, or one left
    // standing in the crossing) to a car's length past it.
    const float back = 5, on = 6;
    const Vector3 center =
        corner + out * ((on - back) / 2) + Vector3(0, car.entity->transform.position().y + 0.75f, 0);
    const Vector3 half(car.halfWidth + 0.5f, 1.5f, (on + back) / 2);
    const int trafficLayer = engine::LayerMask::NameToLayer("TrafficCar");
    if (trafficLayer < 0) return kFar;
    // Only traffic counts here, so only the traffic's layer is asked for.
    for (engine::Collider* c : engine::Physics::OverlapBox(center, half, engine::QuaternionLookRotation(out),
                                                           1u << static_cast<uint32_t>(trafficLayer))) {
        Entity* e = c ? c->entity() : nullptr;
        if (!e || e->layer != trafficLayer || e->IsChildOf(car.entity)) continue;
        // One standing to let this car by is no reason to wait.
        const traffic::TrafficCar* other = e->GetComponentInParent<traffic::TrafficCar>();
        if (other && other->blocked && other->obstacle && other->obstacle->IsChildOf(car.entity)) continue;
        *which = e;
        // Wait with the front short of the lane it turns into.
        return std::max(0.0f, toCorner - car.halfLength - 2.0f);
    }
    return kFar;
}

float Autopilot::StopLineAhead(const Car& car, Entity** zone) const {
    engine::World* world = engine::World::Current();
    *zone = nullptr;
    if (!world) return kFar;
    float best = kFar;
    for (StopRuleTrigger* s : world->ObjectsOfType<StopRuleTrigger>()) {
        Entity* e = s->entity();
        auto* box = e->GetComponent<engine::BoxCollider>();
        if (!box || !box->enabled()) continue;
        bool done = false;
        for (const auto& d : stopLinesDone_)
            done = done || d.Get() == e;
        if (done) continue;
        const engine::Transform& t = e->transform;
        const Vector3 c = Flat(t.TransformPoint(box->center)) - car.position;
        const Vector3 s3 = t.lossyScale();
        const float halfX = 0.5f * std::fabs(box->size.x * s3.x),
                    halfZ = 0.5f * std::fabs(box->size.z * s3.z);
        const float along = glm::dot(c, car.forward);
        const float side = glm::dot(c, car.right);
        if (std::fabs(side) > std::max(3.0f, std::max(halfX, halfZ)) || along < -std::max(halfX, halfZ) - 1 ||
            along > 40)
            continue;
        if (along < best) {
            best = along;
            *zone = e;
        }
    }
    return best;
}

float Autopilot::CrossingAhead(const Car& car, Entity** zone) const {
    engine::World* world = engine::World::Current();
    *zone = nullptr;
    if (!world) return kFar;
    float best = kFar;
    for (PedestrianCrossing* p : world->ObjectsOfType<PedestrianCrossing>()) {
        Entity* e = p->entity();
        auto* box = e->GetComponent<engine::BoxCollider>();
        if (!box || !box->enabled() || p->Clear()) continue;
        const engine::Transform& t = e->transform;
        Vector3 along = Flat(t.rotation() * Vector3(0, 0, 1));
        if (glm::length(along) < 1e-6f) continue;
        along = glm::normalize(along);
        // Only the approach it faces: the zebra lies ahead of the zone along the zone's own +z.
        if (glm::dot(along, car.forward) < 0.7f) continue;
        const Vector3 s3 = t.lossyScale();
        const float halfX = 0.5f * std::fabs(box->size.x * s3.x),
                    halfZ = 0.5f * std::fabs(box->size.z * s3.z);
        const Vector3 centre = Flat(t.TransformPoint(box->center));
        if (std::fabs(glm::dot(car.position - centre, RightOf(along))) > halfX + 1.0f) continue;
        const float toFarEdge = glm::dot(centre + along * halfZ - car.position, car.forward) - car.halfLength;
        if (toFarEdge < -1.0f || toFarEdge > 60.0f) continue;
        if (toFarEdge < best) {
            best = toFarEdge;
            *zone = e;
        }
    }
    return best;
}

void Autopilot::Indicate(const Car& car, float cornerDistance) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    int wanted = -1;
    float nearest = kFar;
    for (RuleFollowed* z : world->ObjectsOfType<RuleFollowed>()) {
        Entity* e = z->entity();
        auto* c = e->GetComponent<engine::Collider>();
        if (!c || !c->enabled()) continue;
        const int side = e->CompareTag("Left") ? 0 : e->CompareTag("Right") ? 1 : -1;
        if (side < 0) continue;
        const Vector3 d = Flat(e->transform.position()) - car.position;
        const float along = glm::dot(d, car.forward);
        if (along > -8 && along < kIndicateBefore && std::fabs(glm::dot(d, car.right)) < 12 &&
            along < nearest) {
            nearest = along;
            wanted = side;
        }
    }
    if (wanted < 0 && cornerIndex_ >= 1 && cornerDistance >= 0 && cornerDistance < kIndicateBefore) {
        const Vector3 in =
            path[static_cast<size_t>(cornerIndex_)] - path[static_cast<size_t>(cornerIndex_) - 1];
        const Vector3 out =
            path[static_cast<size_t>(cornerIndex_) + 1] - path[static_cast<size_t>(cornerIndex_)];
        wanted = glm::dot(out, RightOf(in)) > 0 ? 1 : 0;
    }

    const bool lit[2] = {car.behavior->leftOn, car.behavior->rightOn};
    engine::Ref<engine::Button> buttons[2];
    if (UIManager* ui = UIManager::ins.Get()) {
        buttons[0] = ui->leftIndic;
        buttons[1] = ui->rightIndic;
    } else if (ParkingUI* ui = ParkingUI::ins.Get()) {
        buttons[0] = ui->leftIndicatorBtn;
        buttons[1] = ui->rightIndicatorBtn;
    }
    if (wanted >= 0) {
        if (!lit[wanted] && Press(buttons[wanted])) ownIndicator_ = wanted;
    } else if (ownIndicator_ >= 0) {
        // The turn is done and nothing switched the lamp off: switch it off by hand.
        if (!lit[ownIndicator_] || Press(buttons[ownIndicator_])) ownIndicator_ = -1;
    }
}

// ==== Pedals ====

Autopilot::Inputs Autopilot::SpeedControl(const Car& car, float wantedKmh) const {
    Inputs in;
    const float v = car.speedKmh;
    if (wantedKmh < 0.5f) {
        // Held brake at a standstill would engage reverse: the handbrake holds the car instead.
        if (v > 2.5f)
            in.brake = std::clamp(0.15f * v, 0.3f, 1.0f);
        else
            in.handbrake = 1;
        return in;
    }
    if (v < -1.0f) {
        // Still rolling back after reversing out: the throttle stops it and engages drive again.
        in.throttle = car.controller->reverse ? 0.5f : 0.0f;
        if (!car.controller->reverse) in.handbrake = 1;
        return in;
    }
    const float err = wantedKmh - v;
    if (err > 0)
        in.throttle = std::clamp(0.08f * err + 0.15f, 0.0f, 1.0f);
    else if (err < -2.0f) {
        if (v > 2.5f)
            in.brake = std::clamp(-0.06f * err, 0.1f, 1.0f);
        else
            in.handbrake = 0.5f;
    }
    return in;
}

void Autopilot::Apply(const Car& car, const Inputs& in) {
    vehicle::DriverInputs d;
    d.throttle = in.throttle;
    d.brake = in.brake;
    d.steer = in.steer;
    d.handbrake = in.handbrake;
    vehicle::VehicleInput::SetScripted(d);
    if (vehicle::VehicleSceneRegistry::ActivePlayerVehicle() != car.controller)
        vehicle::VehicleSceneRegistry::RegisterPlayerVehicle(car.controller);
}
