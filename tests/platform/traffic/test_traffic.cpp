// AI traffic: lanes from data, keeping distance, stop colliders by layer, switching off, same seed same
// traffic.
#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "support/SceneFixture.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadTraffic.h"
#include "traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

using namespace engine;
using namespace traffic;

namespace {

// A long straight lane north, and a corner: north to z = 50, then east.
const char* kRoads = R"({
  "lanes": [
    {"id": "straight", "speedLimit": 36, "points": [[0, 0, 0], [0, 0, 400]]},
    {"id": "north", "speedLimit": 36, "points": [[100, 0, 0], [100, 0, 50]], "next": ["east"]},
    {"id": "east", "speedLimit": 36, "points": [[100, 0, 50], [300, 0, 50]]}
  ]
})";

struct ContactProbe : Component {
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// The player's car standing just round the corner of the test roads, facing east.
Entity* PlayerRoundTheCorner(World& w) {
    Entity* player = w.CreateEntity("Player");
    player->layer = LayerMask::NameToLayer("Player");
    player->transform.localPosition = Vector3(106, 0, 50);
    player->transform.localRotation = QuaternionLookRotation(Vector3(1, 0, 0));
    player->AddComponent<Rigidbody>()->mass = 1400;
    auto* box = player->AddComponent<BoxCollider>();
    box->size = Vector3(1.8f, 1.5f, 4.2f);
    box->center = Vector3(0, 0.75f, 0);
    return player;
}

// Traffic on the test roads, with no cars of its own: the tests place them.
RoadTraffic* TestTraffic(World& w) {
    std::string error;
    auto graph = RoadGraph::FromJson(kRoads, &error);
    EXPECT_TRUE(graph) << error;
    auto* traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
    traffic->roadGraph = graph;
    traffic->carCount = 0;
    return traffic;
}

// A stop line across the straight lane at `z`, on `layer`.
Entity* StopLine(World& w, float z, const char* layer) {
    Entity* e = w.CreateEntity("StopCollider");
    e->transform.localPosition = Vector3(0, 0, z);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = Vector3(8, 3, 1);
    box->center = Vector3(0, 1.5f, 0);
    box->isTrigger = true;
    e->layer = LayerMask::NameToLayer(layer);
    return e;
}

class TrafficTest : public testsupport::SceneFixture {
protected:
    RoadTraffic* traffic = nullptr;
    void SetUp() override {
        Build([&](World& w) { traffic = TestTraffic(w); });
        Frames(1);
    }
    Entity* StopLine(float z, const char* layer) {
        Entity* e = nullptr;
        Build([&](World& w) { e = ::StopLine(w, z, layer); });
        return e;
    }
    float Front(TrafficCar* c) { return c->transform().position().z + traffic->carSize.z * 0.5f; }
};

TEST_F(TrafficTest, AStopColliderOnPlayerHoldsTheCarsAndOnStopColliderLetsThemPass) {
    Entity* line = StopLine(60, "Player");
    TrafficCar* car = traffic->SpawnAt(0, 0);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->entity()->tag, "TrafficCar");
    EXPECT_EQ(car->entity()->layer, LayerMask::NameToLayer("TrafficCar"));
    Tick(4);
    EXPECT_NEAR(car->speed, 10.0f, 0.2f) << "cruising at the lane's 36 km/h";
    Tick(10);
    EXPECT_TRUE(car->blocked);
    EXPECT_LT(std::fabs(car->speed), 0.05f);
    EXPECT_LT(Front(car), 60 - 0.5f - traffic->stopGap + 0.3f);
    EXPECT_GT(Front(car), 60 - 0.5f - traffic->stopGap - 1.0f);

    line->layer = LayerMask::NameToLayer("StopCollider");
    Tick(8);
    EXPECT_FALSE(car->blocked);
    EXPECT_GT(car->transform().position().z, 75.0f);
    EXPECT_NEAR(car->speed, 10.0f, 0.2f);

    // Red again while the car's nose is already over the (deep) line: it is past it and drives on.
    const Vector3 at = line->transform.localPosition;
    line->transform.localPosition = Vector3(at.x, at.y, Front(car) + 4);
    line->transform.localScale = Vector3(1, 1, 12);
    line->layer = LayerMask::NameToLayer("Player");
    Tick(1);
    EXPECT_GT(car->speed, 9.0f);
    EXPECT_FALSE(car->blocked);
}

// Away from the player a car looks ahead only every other step; it must stop where a car near the
// player, looking every step, does.
TEST(TrafficLookTest, ACarFarFromThePlayerStopsWhereANearOneDoes) {
    auto stopAt = [](bool playerNear) {
        testsupport::SceneHarness h;
        RoadTraffic* traffic = nullptr;
        h.Build([&](World& w) {
            traffic = TestTraffic(w);
            // Beside the road, out of the cars' way, within sight of the stop line or far off.
            Entity* player = w.CreateEntity("Player");
            player->transform.localPosition = playerNear ? Vector3(20, 0, 40) : Vector3(-150, 0, 40);
            traffic->player = player;
            StopLine(w, 60, "Player");
        });
        h.Frames(1);
        TrafficCar* car = traffic->SpawnAt(0, 0);
        h.Tick(14);
        EXPECT_TRUE(car->blocked);
        return car->transform().position().z;
    };
    const float near = stopAt(true), far = stopAt(false);
    EXPECT_NEAR(far, near, 0.05f);
    EXPECT_LT(near, 60.0f - 2.0f) << "short of the line";
}

TEST_F(TrafficTest, CarsKeepTheirDistanceBehindEachOtherAndBehindThePlayer) {
    StopLine(80, "Player");
    TrafficCar* lead = traffic->SpawnAt(0, 30);
    TrafficCar* follower = traffic->SpawnAt(0, 0);
    auto* probe = follower->entity()->AddComponent<ContactProbe>();
    Tick(20);
    EXPECT_TRUE(lead->blocked);
    EXPECT_TRUE(follower->blocked);
    float gap = (lead->transform().position().z - traffic->carSize.z * 0.5f) - Front(follower);
    EXPECT_GT(gap, traffic->stopGap - 0.5f);
    EXPECT_LT(gap, traffic->stopGap + 1.0f);
    EXPECT_EQ(probe->contacts, 0) << "stopped without touching";

    // A player's car standing in the lane holds them as well.
    Entity* player = nullptr;
    Build([&](World& w) {
        player = w.CreateEntity("Player");
        player->tag = "Player";
        player->layer = LayerMask::NameToLayer("Player");
        player->transform.localPosition = Vector3(0, 0, 150);
        player->AddComponent<Rigidbody>()->mass = 1400;
        player->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
    });
    TrafficCar* third = traffic->SpawnAt(0, 100);
    Tick(15);
    EXPECT_TRUE(third->blocked);
    EXPECT_LT(Front(third), 150 - 2.1f - traffic->stopGap + 0.5f);
    EXPECT_NEAR(player->transform.position().z, 150, 1e-3f) << "not pushed";
}

TEST_F(TrafficTest, CarsFollowTheirLaneRoundACornerOntoTheNextLane) {
    TrafficCar* car = traffic->SpawnAt(1, 0);
    Tick(12);
    EXPECT_EQ(car->lane, 2);
    Vector3 p = car->transform().position();
    EXPECT_GT(p.x, 140.0f);
    EXPECT_NEAR(p.z, 50.0f, 0.5f);
    Vector3 f = car->transform().forward();
    EXPECT_GT(f.x, 0.99f) << "heading east";
}

TEST_F(TrafficTest, ACarTurningACornerStopsForThePlayerStandingRoundIt) {
    // The player's car stands just round the corner, out of sight of a look straight ahead until the
    // turning car is nearly on it.
    Entity* player = nullptr;
    Build([&](World& w) {
        player = PlayerRoundTheCorner(w);
        player->tag = "Player";
    });
    traffic->SetPlayer(player);
    TrafficCar* car = traffic->SpawnAt(1, 20);
    auto* probe = car->entity()->AddComponent<ContactProbe>();
    Tick(7);
    EXPECT_TRUE(car->blocked);
    EXPECT_EQ(probe->contacts, 0) << "stopped without touching";
    EXPECT_LT(glm::length(player->transform.position() - Vector3(106, 0, 50)), 1e-3f) << "not pushed";
}

TEST_F(TrafficTest, SwitchingTheTrafficOffTakesItsCarsOffTheRoad) {
    TrafficCar* car = traffic->SpawnAt(0, 0);
    Tick(1);
    auto* physics = world().FindSystem<PhysicsSystem>();
    int bodies = physics->BodyCount();
    traffic->entity()->SetActive(false);
    EXPECT_FALSE(car->entity()->activeInHierarchy());
    EXPECT_EQ(physics->BodyCount(), bodies - 1);
    float z = car->transform().position().z;
    Tick(1);
    EXPECT_EQ(car->transform().position().z, z);
    traffic->entity()->SetActive(true);
    Tick(1);
    EXPECT_GT(car->transform().position().z, z + 3);

    traffic->SetEnabled(false);
    EXPECT_FALSE(car->entity()->activeInHierarchy());
    traffic->SetEnabled(true);
    EXPECT_TRUE(car->entity()->activeInHierarchy());
}

// Where and which way a car of a crossing stood.
struct Pose {
    Vector3 at, heading;
};

// A traffic without cars of its own on one straight lane through each pose, with a car put on each
// lane 20 m in, at its pose (and far from the lane's end, where a car would be put back elsewhere).
std::vector<TrafficCar*> CarsAt(testsupport::SceneHarness& h, const std::vector<Pose>& poses) {
    nlohmann::json roads = {{"lanes", nlohmann::json::array()}};
    for (size_t i = 0; i < poses.size(); ++i) {
        const Vector3 heading = glm::normalize(poses[i].heading);
        nlohmann::json lane = {{"id", "lane" + std::to_string(i)}, {"speedLimit", 36}};
        for (float d : {-20.0f, 300.0f}) {
            const Vector3 q = poses[i].at + heading * d;
            lane["points"].push_back({q.x, 0, q.z});
        }
        roads["lanes"].push_back(lane);
    }
    RoadTraffic* traffic = nullptr;
    h.Build([&](World& w) {
        traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
        traffic->roadGraph = RoadGraph::FromJson(roads.dump());
        traffic->carCount = 0;
    });
    h.Frames(1);
    std::vector<TrafficCar*> cars;
    for (size_t i = 0; i < poses.size(); ++i)
        cars.push_back(traffic->SpawnAt(static_cast<int>(i), 20));
    return cars;
}

TEST(TrafficCrossingTest, TwoCarsInEachOthersWayInACrossingDoNotWaitForEachOtherForEver) {
    // Poses where two cars of the city's traffic once stood for good, each within the other's
    // stopping gap: the one that has the other on its left goes first (priority to the right), and
    // the other follows once the way is clear.
    struct Case {
        const char* what;
        Pose first, second; // first: the one with the other on its left
    } cases[] = {
        {"bound north, the other turning east across its nose",
         {{4.8f, 0, -7.4f}, {-0.17f, 0, 0.99f}},
         {{3.1f, 0, -4.0f}, {0.99f, 0, -0.16f}}},
        {"nearly head on, one turning left",
         {{-1.6f, 0, -3.8f}, {0.99f, 0, 0.17f}},
         {{4.8f, 0, -1.6f}, {-0.82f, 0, -0.58f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SceneHarness h;
        const std::vector<TrafficCar*> cars = CarsAt(h, {c.first, c.second});
        TrafficCar* first = cars[0];
        TrafficCar* second = cars[1];
        ASSERT_TRUE(first && second);
        const Vector3 firstFrom = first->transform().position(), secondFrom = second->transform().position();
        h.Tick(12);
        EXPECT_GT(glm::length(first->transform().position() - firstFrom), 10.0f) << "the first goes";
        EXPECT_GT(glm::length(second->transform().position() - secondFrom), 5.0f) << "the second follows";
    }
}

TEST(TrafficCrossingTest, ThreeCarsWaitingRoundEachOtherInACrossingDoNotWaitForEver) {
    // Poses where three cars of the city's traffic once stood for good in a crossing, each within
    // the next one's stopping gap: bound north, turning left from the east, and bound east.
    testsupport::SceneHarness h;
    const std::vector<TrafficCar*> cars = CarsAt(h, {{{5.2f, 0, -3.1f}, {0, 0, 1}},
                                                     {{3.3f, 0, 2.1f}, {-0.86f, 0, -0.52f}},
                                                     {{1.3f, 0, -1.8f}, {1, 0, 0}}});
    std::vector<Vector3> from;
    for (TrafficCar* car : cars) {
        ASSERT_TRUE(car);
        from.push_back(car->transform().position());
    }
    auto moved = [&](int i) {
        return glm::length(cars[static_cast<size_t>(i)]->transform().position() -
                           from[static_cast<size_t>(i)]);
    };
    h.Tick(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(moved(i), 1.0f) << "car " << i << ": the three stand in each other's way";
        EXPECT_TRUE(cars[static_cast<size_t>(i)]->blocked) << "car " << i;
    }
    h.Tick(15);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(moved(i), 5.0f) << "car " << i << " is still waiting";
}

// A road coming in to a roundabout's ring gives way: the car on it waits at its line while a car on
// the ring comes up to where it joins, and goes once that car is by.
TEST(TrafficGiveWayTest, ACarComingInWaitsForTheCarOnTheRingAndThenGoes) {
    const char* roads = R"({
      "lanes": [
        {"id": "ring", "speedLimit": 36, "points": [[-80, 0, 0], [10, 0, 0]], "next": ["on"]},
        {"id": "in", "speedLimit": 36, "points": [[0, 0, -60], [0, 0, -12]], "next": ["join"]},
        {"id": "join", "speedLimit": 20, "points": [[0, 0, -12], [2, 0, -4], [10, 0, 0]], "next": ["on"],
         "yield": ["ring"]},
        {"id": "on", "speedLimit": 36, "points": [[10, 0, 0], [300, 0, 0]]}
      ]
    })";
    testsupport::SceneHarness h;
    RoadTraffic* traffic = nullptr;
    h.Build([&](World& w) {
        std::string error;
        traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
        traffic->roadGraph = RoadGraph::FromJson(roads, &error);
        EXPECT_TRUE(traffic->roadGraph) << error;
        traffic->carCount = 0;
    });
    h.Frames(1);
    const RoadGraph* g = traffic->Graph();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->lanes()[static_cast<size_t>(g->LaneIndex("join"))].yieldTo,
              std::vector<int>{g->LaneIndex("ring")});
    TrafficCar* comer = traffic->SpawnAt(g->LaneIndex("in"), 30);
    TrafficCar* ringCar = traffic->SpawnAt(g->LaneIndex("ring"), 70);
    ASSERT_TRUE(comer && ringCar);
    const float front = traffic->carSize.z * 0.5f;
    float slowest = 100;
    bool ringCarBy = false;
    for (int step = 0; step < 60 * 15 && !ringCarBy; ++step) {
        h.Frames(1);
        if (comer->transform().position().z > -30) slowest = std::min(slowest, comer->speed);
        ringCarBy = ringCar->lane != g->LaneIndex("ring");
        if (!ringCarBy) {
            EXPECT_LE(comer->transform().position().z + front, -11.5f) << "over the line before the ring car";
        }
    }
    ASSERT_TRUE(ringCarBy);
    EXPECT_LT(slowest, 1.0f) << "it waited at the line";
    h.Tick(10);
    EXPECT_EQ(comer->lane, g->LaneIndex("on")) << "in behind the ring car once it was by";
    EXPECT_GT(comer->transform().position().x, 15.0f);
}

TEST(TrafficSpawnTest, TheSameSeedGivesTheSameTrafficAroundThePlayer) {
    auto run = [](uint64_t seed) {
        testsupport::SceneHarness h;
        RoadTraffic* traffic = nullptr;
        h.Build([&](World& w) {
            Entity* player = w.CreateEntity("Player");
            player->transform.localPosition = Vector3(0, 0, 200);
            traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
            traffic->roadGraph = RoadGraph::FromJson(kRoads);
            traffic->carCount = 12;
            traffic->seed = seed;
            traffic->spawnRadius = 120;
            traffic->SetPlayer(player);
        });
        h.Tick(2);
        std::vector<float> out;
        for (auto& ref : traffic->Cars()) {
            Vector3 p = ref->transform().position();
            EXPECT_LE(std::hypot(p.x, p.z - 200), 120.0f + 25.0f) << "spawned near the player";
            out.insert(out.end(), {p.x, p.z});
        }
        EXPECT_EQ(traffic->Cars().size(), 12u);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(RoadGraphTest, MalformedGraphsAreRefusedWithAReason) {
    const char* bad[] = {
        "[]",
        R"({"lanes": [{"points": [[0,0,0],[0,0,1]]}]})",
        R"({"lanes": [{"id": "a", "points": [[0,0,0]]}]})",
        R"({"lanes": [{"id": "a", "points": [[0,0,0],[0,0,0]]}]})",
        R"({"lanes": [{"id": "a", "points": [[0,0,0],[0,0,1]], "next": ["b"]}]})",
        R"({"lanes": [{"id": "a", "points": [[0,0],[0,0,1]]}]})",
        R"({"lanes": [{"id": "a", "speedLimit": 0, "points": [[0,0,0],[0,0,1]]}]})",
        R"({"lanes": [{"id": "a", "points": [[0,0,0],[0,0,1]]}, {"id": "a", "points": [[0,0,0],[0,0,1]]}]})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_EQ(RoadGraph::FromJson(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    auto g = RoadGraph::FromJson(kRoads);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->lanes()[1].Length(), 50.0f);
    EXPECT_EQ(g->lanes()[1].next, std::vector<int>{2});
    EXPECT_NEAR(g->Project(2, Vector3(150, 0, 47)), 50.0f, 1e-4f);
    EXPECT_EQ(g->PointAt(0, 1000), Vector3(0, 0, 400)) << "clamped to the lane's end";
}

} // namespace

// Cars look for the player's car on the layer named "Player", wherever the physics settings number it
// (a car turning a corner only sees the player standing round it by that look).
TEST(TrafficLayersTest, ACarTurningACornerFindsThePlayerWhereverTheSettingsNumberItsLayer) {
    auto stopsForThePlayer = [](const char* settings) {
        testsupport::SceneHarness h;
        if (settings) {
            std::string error;
            EXPECT_TRUE(PhysicsSettings::LoadJson(settings, &error)) << error;
        }
        auto graph = RoadGraph::FromJson(kRoads);
        RoadTraffic* traffic = nullptr;
        Entity* player = nullptr;
        h.Build([&](World& w) {
            traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
            traffic->roadGraph = graph;
            traffic->carCount = 0;
            player = PlayerRoundTheCorner(w);
        });
        h.Frames(1);
        traffic->SetPlayer(player);
        TrafficCar* car = traffic->SpawnAt(1, 20);
        auto* probe = car->entity()->AddComponent<ContactProbe>();
        h.Tick(7);
        return car->blocked && probe->contacts == 0;
    };
    EXPECT_TRUE(stopsForThePlayer(nullptr)) << "the game's own layers";
    EXPECT_TRUE(stopsForThePlayer(R"({"layers": {"0": "Default", "5": "TrafficCar", "9": "Player"}})"))
        << "the player's layer numbered otherwise";
    EXPECT_TRUE(stopsForThePlayer(R"({"layers": {"0": "Default", "9": "TrafficCar", "5": "Player"}})"))
        << "and the other way round";
}

namespace {

// A look for the traffic: a box painted by a material called "Paint", its own collider the given size.
void RegisterLook(const std::string& path, Vector3 size) {
    Assets::RegisterTemplate(path, [size](World& w, Entity* parent) {
        Entity* e = w.CreateEntity("Look", parent);
        auto* box = e->AddComponent<BoxCollider>();
        box->size = size;
        box->center = Vector3(0, size.y / 2, 0);
        Entity* body = CreatePrimitive(w, PrimitiveType::Cube, "Body", e);
        body->GetComponent<MeshRenderer>()->sharedMaterial()->name = "Paint";
        return e;
    });
}

} // namespace

// Cars wear templates and paints by a draw of their own: with or without looks the same seed puts
// the same cars in the same places, each wears one of the templates (its box its own) and a paint.
TEST(TrafficLooksTest, LooksAndPaintsChangeNothingOfWhereTheCarsAre) {
    RegisterLook("Test/LookA", Vector3(1.8f, 1.5f, 4.2f));
    RegisterLook("Test/LookB", Vector3(1.9f, 1.6f, 4.2f));
    const std::vector<Color> paints = {Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color(0, 1, 0, 1)};
    struct Seen {
        std::vector<Vector3> at;
        std::vector<std::string> looks;
        std::vector<Color> colours;
    };
    auto run = [&](bool looks) {
        testsupport::SceneHarness h;
        RoadTraffic* traffic = nullptr;
        h.Build([&](World& w) {
            traffic = w.CreateEntity("Traffic")->AddComponent<RoadTraffic>();
            traffic->roadGraph = RoadGraph::FromJson(kRoads);
            traffic->carCount = 10;
            traffic->seed = 5;
            if (looks) {
                traffic->carTemplates = {"Test/LookA", "Test/LookB"};
                traffic->carTemplateSizes = {Vector3(1.8f, 1.5f, 4.2f), Vector3(1.9f, 1.6f, 4.2f)};
                traffic->paints = paints;
            }
        });
        h.Frames(1);
        Seen s;
        for (auto& ref : traffic->Cars()) {
            s.at.push_back(ref->transform().position());
            s.looks.push_back(ref->entity()->name);
            auto* body = ref->entity()->Find("Body");
            s.colours.push_back(body ? body->GetComponent<MeshRenderer>()->sharedMaterial()->color()
                                     : Color::Clear());
            EXPECT_EQ(ref->size, ref->entity()->GetComponent<BoxCollider>()->size)
                << "a car's box is its own";
        }
        return s;
    };
    const Seen plain = run(false), dressed = run(true);
    ASSERT_EQ(plain.at.size(), 10u);
    ASSERT_EQ(dressed.at.size(), plain.at.size());
    std::set<Color, bool (*)(const Color&, const Color&)> worn(
        [](const Color& a, const Color& b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); });
    for (size_t i = 0; i < plain.at.size(); ++i) {
        EXPECT_LT(glm::length(plain.at[i] - dressed.at[i]), 1e-4f) << "car " << i;
        EXPECT_EQ(dressed.looks[i], "Look") << "car " << i << " wears a template";
        EXPECT_NE(std::find(paints.begin(), paints.end(), dressed.colours[i]), paints.end()) << "car " << i;
        worn.insert(dressed.colours[i]);
    }
    EXPECT_GT(worn.size(), 1u) << "not every car in one paint";
    Assets::Clear();
}
