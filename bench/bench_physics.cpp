// Cost of one physics step in a city scene: the player's car, 50 traffic cars and 200 or 400 trigger zones.
//
// BM_PhysicsStep times the physics system alone (sync, simulation, write-back, events);
// BM_RawBox2DStep steps a plain Box2D world holding the same bodies, shapes, velocities and layer
// filter, the zones as sensors, and walks its touching contacts: what the bridge costs on top of
// Box2D is the ratio of the two, measured in the same run. BM_FixedStepWithDriving adds the car
// controller and the traffic AI of that step (a whole frame of 0.02 s, so exactly one fixed step).
//
// Where wall time is too noisy, count instructions of the steps alone and divide by the iterations
// (and likewise '*StepRaw*' with BM_RawBox2DStep/200):
//     valgrind --tool=callgrind --toggle-collect='*StepBridge*' bench_physics
//         --benchmark_filter=BM_PhysicsStep/200
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/CarController.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using namespace engine;

// Two loops round a 400 m block, one each way, 7 m apart.
std::string Roads() {
    return R"({"lanes": [
      {"id": "cw", "speedLimit": 50, "points": [[0,0,0],[0,0,400],[400,0,400],[400,0,0],[0,0,0]], "next": ["cw"]},
      {"id": "ccw", "speedLimit": 40, "points": [[7,0,7],[393,0,7],[393,0,393],[7,0,393],[7,0,7]], "next": ["ccw"]}
    ]})";
}

struct City {
    std::unique_ptr<World> world;
    PhysicsSystem* physics = nullptr;

    explicit City(int zones) {
        Log::SetConsole(nullptr);
        world = std::make_unique<World>();
        auto graph = traffic::RoadGraph::FromJson(Roads());
        {
            World::BuildScope scope(*world);
            Entity* player = world->CreateEntity("Player");
            player->tag = "Player";
            player->layer = LayerMask::NameToLayer("Player");
            player->transform.localPosition = Vector3(3.5f, 0, 20);
            auto* rb = player->AddComponent<Rigidbody>();
            rb->mass = 1400;
            rb->drag = 0.01f;
            player->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
            auto* car = player->AddComponent<vehicle::CarController>();
            car->engineRunning = true;
            car->externalController = true;
            car->throttleInput = 0.3f;
            car->steerInput = 0.4f; // round and round, across the zones

            auto* t = world->CreateEntity("Traffic")->AddComponent<traffic::RoadTraffic>();
            t->roadGraph = graph;
            t->carCount = 50;
            t->spawnRadius = 1000;
            t->SetPlayer(player);

            // Trigger zones spread along both loops, the way rule zones line a route.
            float perimeter = graph->lanes()[0].Length() + graph->lanes()[1].Length();
            for (int i = 0; i < zones; ++i) {
                float at = perimeter * static_cast<float>(i) / static_cast<float>(zones);
                int lane = at < graph->lanes()[0].Length() ? 0 : 1;
                float d = lane == 0 ? at : at - graph->lanes()[0].Length();
                Entity* z = world->CreateEntity("Zone" + std::to_string(i));
                z->transform.localPosition = graph->PointAt(lane, d);
                z->transform.localRotation = QuaternionLookRotation(graph->DirectionAt(lane, d));
                auto* box = z->AddComponent<BoxCollider>();
                box->size = Vector3(6, 3, 2);
                box->isTrigger = true;
            }
        }
        for (int i = 0; i < 100; ++i) // let the traffic spread out
            world->Frame(0.02);
        physics = world->FindSystem<PhysicsSystem>();
    }
};

float YawOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z);
}

// The city's bodies as a plain Box2D world on the same plane mapping as the bridge: engine (x, z)
// is Box2D (x, y) and the angle is minus the yaw. Rigid bodies stay dynamic with their velocities
// and drag (Box2D's damping is the same formula), solid colliders without one are static bodies,
// and the zones are static sensors.
class RawWorld {
public:
    explicit RawWorld(World& world) {
        world_.SetAllowSleeping(false); // as the bridge has it
        world_.SetContactFilter(&filter_);
        world.ForEachEntity([&](Entity* e) {
            if (!e->activeInHierarchy()) return;
            for (BoxCollider* box : e->GetComponents<BoxCollider>())
                if (box->enabled()) Add(e, box);
        });
    }

    int BodyCount() const { return world_.GetBodyCount(); }

    // One step, then the touching contacts walked as the bridge walks them for its events.
    __attribute__((noinline)) int Step() {
        world_.Step(0.02f, 8, 3);
        int touching = 0;
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            touching += c->IsTouching() ? 1 : 0;
        return touching;
    }

private:
    class Filter final : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return PhysicsSettings::LayersCollide(static_cast<int>(a->GetUserData().pointer),
                                                  static_cast<int>(b->GetUserData().pointer));
        }
    };

    void Add(Entity* e, BoxCollider* box) {
        Rigidbody* rb = e->GetComponentInParent<Rigidbody>();
        Entity* owner = rb ? rb->entity() : e;
        b2Body*& body = rb ? bodies_[rb] : statics_[box];
        if (!body) {
            b2BodyDef def;
            def.type = !rb ? b2_staticBody : rb->isKinematic ? b2_kinematicBody : b2_dynamicBody;
            const Vector3 p = owner->transform.position();
            def.position.Set(p.x, p.z);
            def.angle = -YawOf(owner->transform);
            if (rb) {
                def.linearVelocity.Set(rb->velocity.x, rb->velocity.z);
                def.angularVelocity = -rb->angularVelocity.y;
                def.linearDamping = rb->drag;
                def.angularDamping = rb->angularDrag;
            }
            body = world_.CreateBody(&def);
        }
        const Vector3 scale = e->transform.lossyScale();
        const Vector3 c = owner->transform.InverseTransformPoint(e->transform.TransformPoint(box->center));
        b2PolygonShape shape;
        const float hx = std::max(0.01f, 0.5f * std::fabs(box->size.x * scale.x));
        const float hy = std::max(0.01f, 0.5f * std::fabs(box->size.z * scale.z));
        shape.SetAsBox(hx, hy, b2Vec2(c.x, c.z), -(YawOf(e->transform) - YawOf(owner->transform)));
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = box->isTrigger;
        fd.density = rb ? rb->mass / (4 * hx * hy) : 0;
        fd.friction = 0.4f;
        fd.userData.pointer = static_cast<uintptr_t>(e->layer);
        body->CreateFixture(&fd);
    }

    b2World world_{b2Vec2(0, 0)};
    Filter filter_;
    std::unordered_map<const Rigidbody*, b2Body*> bodies_;
    std::unordered_map<const BoxCollider*, b2Body*> statics_;
};

__attribute__((noinline)) void StepBridge(PhysicsSystem& physics) {
    physics.FixedStep(0.02f);
    physics.AfterFixedStep();
}

void BM_PhysicsStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state)
        StepBridge(*city.physics);
    state.counters["bodies"] = city.physics->BodyCount();
    state.counters["overlaps"] = city.physics->OverlapCount();
}

__attribute__((noinline)) int StepRaw(RawWorld& raw) {
    return raw.Step();
}

void BM_RawBox2DStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    RawWorld raw(*city.world);
    int touching = 0;
    for (auto _ : state)
        touching = StepRaw(raw);
    state.counters["bodies"] = raw.BodyCount();
    state.counters["overlaps"] = touching;
}

void BM_FixedStepWithDriving(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state)
        city.world->Frame(0.02);
    state.counters["bodies"] = city.physics->BodyCount();
}

} // namespace

// The bridge and the raw world run the same stretch of steps from the same start: the cars drift
// with what velocity they had (nothing steers them), so a step's cost changes as they spread
// out, and a count chosen by elapsed time would time a different stretch for each.
constexpr int kSteps = 1000; // 20 s of play
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(BM_RawBox2DStep)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(BM_FixedStepWithDriving)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
