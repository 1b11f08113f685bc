// Cost of one physics step in a city scene: the player's car, 50 traffic cars and 200 or 400 trigger zones.
//
// BM_PhysicsStep times the physics system alone (sync, simulation, write-back, events);
// BM_FixedStepWithDriving adds the car controller and the traffic AI of that step (a whole frame of
// 0.02 s, so exactly one fixed step).
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/CarController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

void BM_PhysicsStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        city.physics->FixedStep(0.02f);
        city.physics->AfterFixedStep();
    }
    state.counters["bodies"] = city.physics->BodyCount();
    state.counters["overlaps"] = city.physics->OverlapCount();
}

void BM_FixedStepWithDriving(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state)
        city.world->Frame(0.02);
    state.counters["bodies"] = city.physics->BodyCount();
}

} // namespace

BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStepWithDriving)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
