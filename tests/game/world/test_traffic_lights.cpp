// Traffic lights: the turn schedule of a crossing, the lamp sequence of a pole, and AI traffic obeying
// the stop line.
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "support/SceneFixture.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadTraffic.h"
#include "traffic/TrafficCar.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A crossing in a fresh world: poles with their lamps and stop lines, and their manager.
class CrossingScene : public testsupport::SceneHarness {
public:
    TrafficManager* manager = nullptr;
    std::vector<TrafficPole*> poles;

    TrafficPole* MakePole(World& w, const std::string& name, float stopZ = 0) {
        Entity* e = w.CreateEntity(name);
        auto* pole = e->AddComponent<TrafficPole>();
        pole->redLight = w.CreateEntity("red", e);
        pole->yellowLight = w.CreateEntity("yellow", e);
        pole->greenLight = w.CreateEntity("green", e);
        Entity* stop = w.CreateEntity("stop", e);
        stop->transform.localPosition = Vector3(0, 0, stopZ);
        auto* box = stop->AddComponent<BoxCollider>();
        box->size = Vector3(8, 3, 1);
        box->center = Vector3(0, 1.5f, 0);
        box->isTrigger = true;
        pole->StopCollider = stop;
        return pole;
    }

    void Crossing(int count, float interval) {
        Build([&](World& w) {
            manager = w.CreateEntity("Crossing")->AddComponent<TrafficManager>();
            manager->timeTakenBetweenTrafficLight = interval;
            for (int i = 0; i < count; ++i) {
                poles.push_back(MakePole(w, "pole" + std::to_string(i)));
                manager->poles.push_back(poles.back());
            }
        });
    }

    void TickTo(double t) { Tick(t - world().clock().time); }

    // 'G' for a pole in its go phase, 'R' for red; fails when the lamps disagree with the state.
    std::string States() {
        std::string out;
        for (TrafficPole* p : poles) {
            const bool red = p->redLight->activeSelf();
            const bool go = p->yellowLight->activeSelf() || p->greenLight->activeSelf();
            EXPECT_NE(red, go) << p->entity()->name << ": exactly one lamp colour lit";
            EXPECT_EQ(p->isOn, go) << p->entity()->name;
            const int layer = p->StopCollider->layer;
            EXPECT_EQ(layer, LayerMask::NameToLayer(go ? "StopCollider" : "Player")) << p->entity()->name;
            out += p->isOn ? 'G' : 'R';
        }
        return out;
    }
};

struct ScheduleCase {
    const char* name;
    int poles;
    float interval;
    std::vector<std::pair<double, std::string>> samples; // mid-turn times and the states then
};

class TrafficLightTest : public ::testing::Test, public CrossingScene {};

TEST(TrafficLights, PolesTakeTheirGoPhasesInTurn) {
    const std::vector<ScheduleCase> cases = {
        {"one pole stays red", 1, 10, {{5, "R"}, {15, "R"}, {25, "R"}, {45, "R"}}},
        {"two poles alternate", 2, 10, {{5, "RR"}, {15, "GR"}, {25, "RG"}, {35, "GR"}, {45, "RG"}}},
        {"three poles: 10 s go, 20 s red",
         3,
         10,
         {{5, "RRR"}, {15, "GRR"}, {25, "RGR"}, {35, "RRG"}, {45, "GRR"}, {55, "RGR"}, {65, "RRG"}}},
        // Each pole's own turn ends its go phase after 4 s instead of 10.
        {"short interval cuts the go phase",
         2,
         4,
         {{2, "RR"}, {5, "GR"}, {7, "GR"}, {9, "RG"}, {11, "RG"}, {13, "GR"}}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CrossingScene scene; // a fresh world: the crossing starts with the application
        scene.Crossing(c.poles, c.interval);
        for (const auto& [t, expected] : c.samples) {
            scene.TickTo(t);
            EXPECT_EQ(scene.States(), expected) << "at " << t << " s";
        }
    }
}

TEST_F(TrafficLightTest, TurnsKeepTheirCadenceOnGameTimeAndCatchUpOneTurnPerFrame) {
    // Uneven frames do not shift the schedule: turns fall due at 0, 10, 20, 30 s.
    Crossing(2, 10);
    for (int i = 0; i < 300; ++i)
        world().Frame(i % 3 == 0 ? 0.31 : 0.07);
    const double now = world().clock().time;
    EXPECT_FLOAT_EQ(manager->NextTurnTime(), 10.0f * (static_cast<int>(now / 10) + 1));
    EXPECT_EQ(manager->NextPoleIndex(), (static_cast<int>(now / 10) + 1) % 2);
}

TEST_F(TrafficLightTest, ACrossingMadeLateCatchesUpWithTheClockOneTurnPerFrame) {
    Tick(25); // the application has been running before this scene
    Crossing(3, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(manager->NextTurnTime(), 10);
    EXPECT_EQ(States(), "RRR");
    Frames(1);
    EXPECT_FLOAT_EQ(manager->NextTurnTime(), 20);
    EXPECT_EQ(States(), "GRR");
    Frames(1);
    EXPECT_FLOAT_EQ(manager->NextTurnTime(), 30);
    // Pole 0 keeps the go phase it got a frame ago: only its own turn ends it.
    EXPECT_EQ(States(), "GGR");
    Frames(30);
    EXPECT_FLOAT_EQ(manager->NextTurnTime(), 30) << "caught up: no more turns before 30 s";
    EXPECT_TRUE(manager->currentActivePole == manager->poles[2]);
}

TEST_F(TrafficLightTest, AGoPhaseShowsYellowGreenYellowThenRed) {
    // An authored start value runs a go phase on its own, without a manager.
    TrafficPole* pole = nullptr;
    Build([&](World& w) { pole = MakePole(w, "pole"); });
    pole->greenTime = 10;
    poles = {pole};
    struct Row {
        double t;
        bool red, yellow, green;
    };
    for (const Row& r :
         {Row{1, false, true, false}, Row{2.5, false, false, true}, Row{6.5, false, false, true},
          Row{7.5, false, true, false}, Row{9.5, false, true, false}, Row{10.5, true, false, false},
          Row{20, true, false, false}}) {
        TickTo(r.t);
        SCOPED_TRACE(r.t);
        EXPECT_EQ(pole->redLight->activeSelf(), r.red);
        EXPECT_EQ(pole->yellowLight->activeSelf(), r.yellow);
        EXPECT_EQ(pole->greenLight->activeSelf(), r.green);
        EXPECT_EQ(States(), r.red ? "R" : "G");
    }
}

const char* kStraightRoad =
    R"({"lanes": [{"id": "straight", "speedLimit": 36, "points": [[0, 0, 0], [0, 0, 400]]}]})";

TEST_F(TrafficLightTest, ATrafficCarWaitsAtARedPoleAndMovesOnAtItsGoPhase) {
    auto graph = traffic::RoadGraph::FromJson(kStraightRoad);
    ASSERT_TRUE(graph);
    traffic::RoadTraffic* roads = nullptr;
    Build([&](World& w) {
        roads = w.CreateEntity("Traffic")->AddComponent<traffic::RoadTraffic>();
        roads->roadGraph = graph;
        roads->carCount = 0;
        manager = w.CreateEntity("Crossing")->AddComponent<TrafficManager>();
        manager->timeTakenBetweenTrafficLight = 10;
        poles = {MakePole(w, "cross", 200), MakePole(w, "ours", 60)};
        // Turns: 0 s "cross" red, 10 s "ours" red and "cross" goes, 20 s "ours" goes.
        for (TrafficPole* p : poles)
            manager->poles.push_back(p);
    });
    Frames(1);
    traffic::TrafficCar* car = roads->SpawnAt(0, 0);
    ASSERT_TRUE(car);
    auto front = [&] { return car->transform().position().z + roads->carSize.z * 0.5f; };

    TickTo(19);
    EXPECT_EQ(States(), "GR");
    EXPECT_TRUE(car->blocked);
    EXPECT_LT(front(), 60 - 0.5f);
    EXPECT_GT(front(), 60 - 0.5f - roads->stopGap - 1.0f) << "waiting at the line, not short of it";

    TickTo(21);
    EXPECT_EQ(States(), "RG");
    TickTo(27);
    EXPECT_FALSE(car->blocked);
    EXPECT_GT(car->transform().position().z, 70.0f) << "drove on through the line";
}

} // namespace
