// The career city from the shipped city.json: the layout and its road graph, broken data reported by
// file, the built chunks, lights, crossing and bridge, and the traffic driving and stopping on it.
#include "content/City.h"

#include "content/GameData.h"
#include "world/BarrierAnimations.h"
#include "world/BridgeAllow.h"
#include "world/Civilian_move.h"
#include "world/Enabler.h"
#include "world/FoldingBridge.h"
#include "world/ShipTrigger.h"
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"
#include "world/TrainAllow.h"
#include "world/TrainStopper.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshInstances.h"
#include "spline/SplineMover.h"
#include "support/SceneFixture.h"
#include "traffic/RoadTraffic.h"
#include "traffic/TrafficCar.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using engine::Entity;
using engine::Vector3;

// Compares the length of the difference, not each axis, so the three axes share one 1 mm
// tolerance. A failure prints only the first point, so pass the measured one first and the
// expected one second.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_LT(glm::length(a - b), 1e-3f) << a.x << ", " << a.y << ", " << a.z;
}

// Looks the data up in the asset registry by its path, so it answers for whatever was registered
// last. It gives null when registration failed, which the broken-data test relies on.
std::shared_ptr<content::CityData> City() {
    return engine::Assets::Load<content::CityData>(content::CityData::kAssetPath);
}

// Tests on the loaded data alone; no city is built here.
class CityData : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // The registry is shared by the whole process. Clearing it first makes sure the data under
        // test comes from this registration and not from an earlier test.
        engine::Assets::Clear();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use data without checking it for null again.
        ASSERT_TRUE(content::RegisterCityData(content::AssetDir()))
            << "asset folder: " << content::AssetDir();
        data = City();
        ASSERT_NE(data, nullptr);
    }
    std::shared_ptr<content::CityData> data;
};

TEST_F(CityData, TheShippedLayoutIsTheFiveByFiveGridWithLightsAtTheInnerCrossings) {
    const std::vector<float> grid = {-400, -200, 0, 200, 400};
    EXPECT_EQ(data->avenues, grid);
    EXPECT_EQ(data->streets, grid);
    EXPECT_FLOAT_EQ(data->roadWidth, 14);
    EXPECT_FLOAT_EQ(data->laneWidth, 3.5f);
    EXPECT_FLOAT_EQ(data->stopLine, 10);
    std::set<std::pair<int, int>> lit;
    for (const auto& c : data->signalCrossings)
        lit.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    std::set<std::pair<int, int>> inner;
    for (int x : {-200, 0, 200})
        for (int z : {-200, 0, 200})
            inner.insert({x, z});
    EXPECT_EQ(lit, inner);
    EXPECT_FLOAT_EQ(data->railwayX, 560);
    EXPECT_FLOAT_EQ(data->railwayStreet, -400);
    EXPECT_FLOAT_EQ(data->riverX, -560);
    EXPECT_FLOAT_EQ(data->bridgeStreet, 400);
    EXPECT_EQ(engine::Assets::Load<traffic::RoadGraph>(content::CityData::kRoadGraphPath), data->roads);
    // Roads of two widths: the avenues through the middle four lanes wide, the streets two lanes
    // with room along their kerbs for parked cars; a one-way street round the south-west corner and
    // a roundabout at the avenue's south end.
    for (bool alongX : {false, true})
        for (float c : grid) {
            const auto& kind = data->KindOf(alongX, c);
            EXPECT_EQ(kind.name, c == 0 ? "avenue" : "street") << (alongX ? "street " : "avenue ") << c;
            EXPECT_EQ(kind.lanes, c == 0 ? 2 : 1);
            EXPECT_EQ(kind.parking, c != 0);
        }
    EXPECT_GT(data->KindOf(false, 0).speedLimit, data->KindOf(false, 200).speedLimit);
    EXPECT_EQ(data->oneWays.size(), 2u);
    ASSERT_EQ(data->roundabouts.size(), 1u);
    EXPECT_EQ(data->roundabouts[0].at, engine::Vector2(0, -400));
}

// Every lane leads on and every lane can be reached from every other, so no car is stranded.
TEST_F(CityData, TheRoadGraphIsStronglyConnected) {
    const auto& lanes = data->roads->lanes();
    // Keeps the checks from passing on an almost empty graph, and guarantees that lane 0 exists,
    // where both searches below start.
    ASSERT_GT(lanes.size(), 300u);
    // The same links turned round: if lane 5 lists lane 9 in its next, then back[9] holds 5.
    // Searching these links finds the lanes that can get to the start.
    std::vector<std::vector<int>> back(lanes.size());
    for (size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_FALSE(lanes[i].next.empty()) << lanes[i].id << " is a dead end";
        for (int n : lanes[i].next)
            back[static_cast<size_t>(n)].push_back(static_cast<int>(i));
    }
    // Depth-first search from lane 0 with its own stack instead of recursion. The edges are passed
    // in, so one search serves both directions.
    auto reach = [&](const std::function<const std::vector<int>&(size_t)>& edges) {
        std::vector<bool> seen(lanes.size(), false);
        std::vector<size_t> todo = {0};
        seen[0] = true;
        while (!todo.empty()) {
            size_t l = todo.back();
            todo.pop_back();
            for (int n : edges(l))
                if (!seen[static_cast<size_t>(n)]) {
                    // Marked when pushed, not when popped, so a lane enters the stack once at most
                    // and the search ends although the road graph is full of loops.
                    seen[static_cast<size_t>(n)] = true;
                    todo.push_back(static_cast<size_t>(n));
                }
        }
        return seen;
    };
    // Two searches prove the whole claim: if lane 0 reaches every lane and every lane reaches lane
    // 0, any lane gets to any other by way of lane 0. The written return type matters, since
    // without it the lambda would return a copy and the reference handed on would dangle.
    auto forward = reach([&](size_t l) -> const std::vector<int>& { return lanes[l].next; });
    auto backward = reach([&](size_t l) -> const std::vector<int>& { return back[l]; });
    for (size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_TRUE(forward[i]) << lanes[i].id << " cannot be reached";
        EXPECT_TRUE(backward[i]) << lanes[i].id << " leads nowhere back";
    }
}

// Lanes between crossings keep right: northbound east of the road's centre, eastbound south of the
// street's, on their lane centres (both ways' lanes one way on a one-way street), and they end at
// the stop lines (at a roundabout, at its give-way line).
TEST_F(CityData, StraightLanesRunOnTheLaneCentresUpToTheStopLines) {
    int checked = 0;
    for (const auto& lane : data->roads->lanes()) {
        if (lane.id[0] != 's') continue;
        size_t h = 1;
        while (h < lane.id.size() && !std::isalpha(static_cast<unsigned char>(lane.id[h])))
            ++h;
        ASSERT_LT(h + 1, lane.id.size()) << lane.id;
        const char heading = lane.id[h];
        const int k = lane.id[h + 1] - '0';
        const Vector3 a = lane.points.front(), b = lane.points.back();
        SCOPED_TRACE(lane.id);
        const bool alongX = heading == 'E' || heading == 'W';
        const float line = alongX ? std::round(a.z / 200) * 200 : std::round(a.x / 200) * 200;
        const auto& kind = data->KindOf(alongX, line);
        const engine::Vector2 from(alongX ? a.x : line, alongX ? line : a.z),
            to(alongX ? b.x : line, alongX ? line : b.z);
        const bool one = data->OneWayBetween(from, to) != nullptr;
        const float offset = data->LaneOffset(one ? 2 * kind.lanes : kind.lanes, k, one);
        const bool up = heading == 'N' || heading == 'E';
        // The right of a heading: east of northbound, south of eastbound.
        const float right = heading == 'N'   ? a.x - line
                            : heading == 'S' ? line - a.x
                            : heading == 'E' ? line - a.z
                                             : a.z - line;
        EXPECT_NEAR(right, offset, 1e-3f);
        EXPECT_FLOAT_EQ(alongX ? a.z : a.x, alongX ? b.z : b.x);
        EXPECT_EQ(up, (alongX ? b.x - a.x : b.z - a.z) > 0);
        const float end = alongX ? b.x : b.z;
        const float node = std::round(end / 200) * 200;
        const engine::Vector2 at(alongX ? node : line, alongX ? line : node);
        const float reach = data->RoundaboutAt(at) ? data->RoundaboutAt(at)->GiveWay() : data->stopLine;
        const bool deadEnd =
            std::any_of(data->extensions.begin(), data->extensions.end(), [&](const auto& e) {
                return alongX && std::fabs(e.street - line) < 0.01f &&
                       std::fabs(std::fabs(end - e.to) - 2 * data->laneWidth) < 1e-3f;
            });
        if (!deadEnd) {
            EXPECT_NEAR(std::fabs(end - node), reach, 1e-3f) << "ends at the line before the crossing";
        }
        ++checked;
    }
    EXPECT_GT(checked, 90);
}

// One way is one way: every lane over the one-way street, straight on or turning off and onto it,
// runs its way there.
TEST_F(CityData, NoLaneRunsAOneWayStreetAgainstItsWay) {
    int along = 0;
    for (const auto& one : data->oneWays) {
        const float half = data->HalfWidth(one.alongX, one.at);
        const float lo = std::min(one.from, one.to), hi = std::max(one.from, one.to);
        const Vector3 way = one.alongX ? Vector3(one.to > one.from ? 1 : -1, 0, 0)
                                       : Vector3(0, 0, one.to > one.from ? 1 : -1);
        for (const auto& lane : data->roads->lanes())
            for (size_t i = 1; i < lane.points.size(); ++i) {
                const Vector3 p = (lane.points[i - 1] + lane.points[i]) * 0.5f;
                const float across = one.alongX ? p.z : p.x, at = one.alongX ? p.x : p.z;
                // On the street, clear of the crossings at its ends.
                if (std::fabs(across - one.at) >= half || at < lo + half || at > hi - half) continue;
                ++along;
                EXPECT_GT(glm::dot(lane.points[i] - lane.points[i - 1], way), 0.0f) << lane.id;
            }
    }
    EXPECT_GT(along, 0);
}

// The roundabout: traffic goes round its island anticlockwise (keeping right), never over the
// island, and everyone coming in gives way to the ring; each road meets it coming in and going out.
TEST_F(CityData, TrafficDrivesRoundTheRoundaboutOneWayAndGivesWayToIt) {
    for (const auto& r : data->roundabouts) {
        std::set<std::string> entries, exits;
        int onRing = 0;
        for (const auto& lane : data->roads->lanes()) {
            SCOPED_TRACE(lane.id);
            for (size_t i = 1; i < lane.points.size(); ++i) {
                const Vector3 p = lane.points[i - 1], q = lane.points[i];
                const engine::Vector2 from(p.x - r.at.x, p.z - r.at.y), step(q.x - p.x, q.z - p.z);
                EXPECT_GT(glm::length(from), r.island + 1) << "over the island";
                if (glm::length(from) < r.outer - 0.5f) {
                    ++onRing;
                    EXPECT_GT(from.x * step.y - from.y * step.x, 0.0f) << "clockwise round the ring";
                }
            }
            if (lane.id[0] == 'e') {
                entries.insert(lane.id);
                EXPECT_EQ(lane.yieldTo.size(), 2u) << "gives way to the ring";
                for (int y : lane.yieldTo)
                    EXPECT_EQ(data->roads->lanes()[static_cast<size_t>(y)].id[0], 'o');
            }
            if (lane.id[0] == 'x') exits.insert(lane.id);
        }
        EXPECT_GT(onRing, 20);
        EXPECT_GE(entries.size(), 3u) << "three roads come in";
        EXPECT_GE(exits.size(), 3u);
    }
}

TEST(CityDataFile, BrokenDataIsAnErrorNamingTheFileAndRegistersNothing) {
    std::ifstream in(std::filesystem::path(content::AssetDir()) / "city.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    const std::vector<std::pair<const char*, std::function<void(nlohmann::json&)>>> cases = {
        {"no grid", [](nlohmann::json& j) { j.erase("grid"); }},
        {"avenues out of order",
         [](nlohmann::json& j) {
             j["grid"]["avenues"] = {0, -200, 200};
         }},
        {"a light off the grid",
         [](nlohmann::json& j) {
             j["signals"]["crossings"].push_back({100, 0});
         }},
        {"a colour out of range",
         [](nlohmann::json& j) {
             j["colours"]["road"] = {2, 0, 0};
         }},
        {"a text for a number", [](nlohmann::json& j) { j["roads"]["kinds"]["street"]["width"] = "wide"; }},
        {"lanes wider than their road",
         [](nlohmann::json& j) { j["roads"]["kinds"]["street"]["width"] = 6; }},
        {"a road of no kind", [](nlohmann::json& j) { j["roads"]["avenues"][1] = "lane"; }},
        {"a one-way street across two blocks",
         [](nlohmann::json& j) { j["roads"]["oneWay"][0]["to"] = 200; }},
        {"lights at the roundabout",
         [](nlohmann::json& j) {
             j["signals"]["crossings"].push_back({0, -400});
         }},
        {"two seams missing", [](nlohmann::json& j) { j["chunks"]["seamsX"] = {0}; }},
        {"railway off its street", [](nlohmann::json& j) { j["railway"]["x"] = 900; }},
        {"bridge without a ship", [](nlohmann::json& j) { j["bridge"].erase("ship"); }},
        {"negative traffic", [](nlohmann::json& j) { j["traffic"]["carCount"] = -3; }},
        {"a river wider than the world", [](nlohmann::json& j) { j["bridge"]["riverWidth"] = 1e308; }},
        {"a road wider than a float",
         [](nlohmann::json& j) { j["roads"]["kinds"]["avenue"]["width"] = 1e39; }},
        {"countless traffic", [](nlohmann::json& j) { j["traffic"]["carCount"] = 1e12; }},
    };
    const auto dir = std::filesystem::temp_directory_path() / "city_json_test";
    std::filesystem::create_directories(dir);
    for (const auto& [name, breakIt] : cases) {
        SCOPED_TRACE(name);
        nlohmann::json j = good;
        breakIt(j);
        std::ofstream(dir / "city.json") << j.dump();
        engine::Assets::Clear();
        engine::LogCapture log;
        EXPECT_FALSE(content::RegisterCityData(dir.string()));
        EXPECT_TRUE(log.Contains("city.json"));
        EXPECT_EQ(City(), nullptr);
    }
    std::ofstream(dir / "city.json") << "{ not json";
    engine::LogCapture log;
    EXPECT_FALSE(content::RegisterCityData(dir.string()));
    EXPECT_TRUE(log.Contains("city.json"));
    std::filesystem::remove_all(dir);
    engine::LogCapture missing;
    EXPECT_FALSE(content::RegisterCityData(dir.string()));
    EXPECT_TRUE(missing.Contains("city.json"));
}

// Tests on a city built into a world. SetUp only registers the data; each test calls BuildIt
// itself, since it has to choose whether traffic is wanted.
class BuiltCity : public testsupport::SceneFixture {
protected:
    Entity* city = nullptr;
    void SetUp() override {
        engine::Assets::Clear();
        ASSERT_TRUE(content::RegisterCityData(content::AssetDir()));
    }
    // The tweak runs in the same build callback, straight after the city has been created, and is
    // left out when there is no city.
    void BuildIt(bool withTraffic, const std::function<void(Entity*)>& tweak = {}) {
        Build([&](engine::World& w) {
            city = content::BuildCity(w, withTraffic);
            if (city && tweak) tweak(city);
        });
        ASSERT_NE(city, nullptr);
    }
    // Searches direct children only and returns the first match. A miss is recorded as a test
    // failure and gives null, so a caller that goes on to use the result should assert on it
    // first.
    Entity* Child(Entity* e, const std::string& name) {
        for (int i = 0; i < e->ChildCount(); ++i)
            if (e->GetChild(i)->name == name) return e->GetChild(i);
        ADD_FAILURE() << e->name << " has no child " << name;
        return nullptr;
    }
    static Vector3 At(const Entity* e) { return e->transform.position(); }
};

TEST_F(BuiltCity, WithoutDataThereIsNoCityAndAnError) {
    // Takes away what SetUp registered, so the builder meets an empty registry.
    engine::Assets::Clear();
    Entity* none = nullptr;
    Build([&](engine::World& w) { none = content::BuildCity(w, true); });
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(Logged("city.json"));
}

// The nine areas hold their own scenery, and a volume around each one swaps it with its stand-in.
TEST_F(BuiltCity, NineChunksHoldTheirAreaAndEnablersSwapThem) {
    BuildIt(false);
    EXPECT_EQ(city->name, "City");
    // This pointer owns nothing and is good only as long as the registry keeps the data, so the
    // assets must not be cleared later in this test.
    auto* data = City().get();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("Chunk" + std::to_string(i + 1));
        Entity* chunk = Child(city, "Chunk" + std::to_string(i + 1));
        ASSERT_NE(chunk, nullptr);
        EXPECT_TRUE(chunk->activeSelf());
        int buildings = 0;
        for (int c = 0; c < chunk->ChildCount(); ++c) {
            const Vector3 p = At(chunk->GetChild(c));
            // The two seams cut the x axis into three columns, and the next line does the same for
            // the rows. A position exactly on a seam belongs to the higher side. Row 1 and column
            // 2 give 1 * 3 + 2 = 5, which is Chunk6.
            const int col = p.x < data->chunkSeamsX[0] ? 0 : p.x < data->chunkSeamsX[1] ? 1 : 2;
            const int row = p.z < data->chunkSeamsZ[0] ? 0 : p.z < data->chunkSeamsZ[1] ? 1 : 2;
            EXPECT_EQ(row * 3 + col, i) << chunk->GetChild(c)->name << " at " << p.x << ", " << p.z;
            // The comparison adds 1 or 0.
            buildings += chunk->GetChild(c)->name == "Building";
        }
        EXPECT_GT(buildings, 0);
        Entity* far = Child(city, "Chunk" + std::to_string(i + 1) + "Far");
        ASSERT_NE(far, nullptr);
        EXPECT_FALSE(far->activeSelf());
    }
    auto enablers = world().FindObjectsOfType<Enabler>();
    ASSERT_EQ(enablers.size(), 9u);
    // Nine enablers with nine different names here means that each chunk is switched by exactly
    // one of them.
    std::set<std::string> closes;
    for (Enabler* e : enablers) {
        ASSERT_TRUE(e->objectToClose && e->objectToInstantiate);
        EXPECT_EQ(e->objectToInstantiate->name, e->objectToClose->name + "Far");
        closes.insert(e->objectToClose->name);
    }
    EXPECT_EQ(closes.size(), 9u);

    // Driving from the south-west corner to the north-east one: the far corner's chunk hides once the
    // car has been near it and left it again.
    Entity* car = nullptr;
    // A bare player car is enough: the tag and layer mark it as the player, and the collider with
    // a body gives it something to touch the volumes with. It is kinematic because the test places
    // it by hand.
    Build([&](engine::World& w) {
        car = w.CreateEntity("car");
        car->tag = "Player";
        car->layer = engine::LayerMask::NameToLayer("Player");
        car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        car->AddComponent<engine::BoxCollider>()->size = Vector3(2, 1.5f, 4.2f);
        car->transform.localPosition = Vector3(-398, 0, -398);
    });
    Frames(3);
    Entity* chunk1 = Child(city, "Chunk1");
    Entity* chunk9 = Child(city, "Chunk9");
    EXPECT_TRUE(chunk1->activeSelf());
    // A jump straight across the city, with a few frames afterwards for the volumes to notice who
    // left and who came.
    car->transform.localPosition = Vector3(398, 0, 398);
    Frames(3);
    EXPECT_FALSE(chunk1->activeSelf()) << "the south-west is far behind";
    EXPECT_TRUE(Child(city, "Chunk1Far")->activeSelf());
    EXPECT_TRUE(chunk9->activeSelf());
    // The way back checks the swap in the other direction: a hidden chunk has to return, and the
    // one just left has to go.
    car->transform.localPosition = Vector3(-398, 0, -398);
    Frames(3);
    EXPECT_TRUE(chunk1->activeSelf());
    EXPECT_FALSE(chunk9->activeSelf());
}

TEST_F(BuiltCity, EveryInnerCrossingHasFourPolesWithStopCollidersAtTheStopLines) {
    BuildIt(false);
    auto managers = world().FindObjectsOfType<TrafficManager>();
    ASSERT_EQ(managers.size(), 9u);
    for (TrafficManager* m : managers) {
        const Vector3 c = At(m->entity());
        SCOPED_TRACE(m->entity()->name);
        EXPECT_TRUE(std::fabs(c.x) <= 200 && std::fabs(c.z) <= 200);
        ASSERT_EQ(m->poles.size(), 4u);
        std::set<std::string> names;
        for (auto& ref : m->poles) {
            TrafficPole* p = ref.Get();
            ASSERT_TRUE(p && p->redLight && p->yellowLight && p->greenLight && p->StopCollider);
            names.insert(p->entity()->name);
            const Vector3 s = At(p->StopCollider.Get()) - c;
            // Each stop collider lies across its approach's lanes, 10 m before the centre.
            const float ns = City()->KindOf(false, c.x).lanes * 3.5f / 2,
                        ew = City()->KindOf(true, c.z).lanes * 3.5f / 2;
            if (p->entity()->name == "Northbound") ExpectNear(Vector3(s.x, 0, s.z), Vector3(ns, 0, -10));
            if (p->entity()->name == "Southbound") ExpectNear(Vector3(s.x, 0, s.z), Vector3(-ns, 0, 10));
            if (p->entity()->name == "Eastbound") ExpectNear(Vector3(s.x, 0, s.z), Vector3(-10, 0, -ew));
            if (p->entity()->name == "Westbound") ExpectNear(Vector3(s.x, 0, s.z), Vector3(10, 0, ew));
            auto* box = p->StopCollider->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger) << "the player may run a red light, and is fined for it";
        }
        EXPECT_EQ(names, (std::set<std::string>{"Northbound", "Eastbound", "Southbound", "Westbound"}));
    }
    // The lights run: over one cycle each pole has its go phase and its stop line lets traffic by.
    TrafficPole* pole = managers.front()->poles.front().Get();
    const int red = engine::LayerMask::NameToLayer("Player"),
              go = engine::LayerMask::NameToLayer("StopCollider");
    bool sawRed = false, sawGo = false;
    for (int s = 0; s < 45; ++s) {
        Tick(1);
        sawRed |= pole->StopCollider->layer == red && pole->redLight->activeSelf();
        sawGo |= pole->StopCollider->layer == go && pole->greenLight->activeSelf();
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawGo);
}

// The set pieces are where the train, barrier and bridge components look for them.
TEST_F(BuiltCity, TheRailwayCrossingAndTheBridgeAreWiredForTheirComponents) {
    BuildIt(false);
    Entity* population = Child(city, "Population");
    ASSERT_NE(population, nullptr);
    ASSERT_GE(population->ChildCount(), 4);
    // The order of the children matters. The bridge takes the first mover found under the
    // population, so the ship has to come before the train.
    Entity* ship = population->GetChild(0);
    Entity* train = population->GetChild(1);
    EXPECT_EQ(ship->tag, "Ship");
    EXPECT_EQ(train->tag, "Train");
    EXPECT_EQ(population->GetComponentInChildren<spline::SplineMover>(),
              ship->GetComponent<spline::SplineMover>())
        << "the bridge takes the population's first mover for the ship";
    ASSERT_NE(train->GetComponentInChildren<spline::SplineMover>(), nullptr);
    auto* barriers = population->GetComponentInChildren<BarrierAnimations>();
    ASSERT_NE(barriers, nullptr);
    ASSERT_EQ(barriers->anim.size(), 2u);
    ASSERT_NE(barriers->Signal(), nullptr);
    EXPECT_FALSE(barriers->Signal()->activeSelf());

    ASSERT_EQ(world().FindObjectsOfType<TrainAllow>().size(), 1u);
    ASSERT_EQ(world().FindObjectsOfType<TrainStopper>().size(), 1u);
    // The counts asserted above make front() valid here; on an empty list it would be undefined.
    const Vector3 crossing = At(world().FindObjectsOfType<TrainAllow>().front()->entity());
    EXPECT_FLOAT_EQ(crossing.z, -400);
    EXPECT_TRUE(crossing.x > 400 && crossing.x < 560) << "on the street, before the tracks";

    auto bridges = world().FindObjectsOfType<FoldingBridge>();
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_EQ(bridges.front()->barrierAnimation.size(), 2u);
    EXPECT_EQ(bridges.front()->bridgeAnim.size(), 2u);
    // The signal is looked up by position, as the second child of each arm, so a child added in
    // front of it would break the lookup.
    for (auto& arm : bridges.front()->barrierAnimation)
        EXPECT_EQ(arm->entity()->GetChild(1)->name, "Signal");
    ASSERT_EQ(world().FindObjectsOfType<BridgeAllow>().size(), 1u);
    ASSERT_EQ(world().FindObjectsOfType<ShipTrigger>().size(), 1u);
    const Vector3 beforeBridge = At(world().FindObjectsOfType<BridgeAllow>().front()->entity());
    EXPECT_FLOAT_EQ(beforeBridge.z, 400);
    EXPECT_TRUE(beforeBridge.x < -400 && beforeBridge.x > -560);

    auto walkers = world().FindObjectsOfType<Civilian_move>();
    EXPECT_EQ(walkers.size(), 24u);
    for (Civilian_move* c : walkers)
        ASSERT_TRUE(c->PointA && c->PointB && c->Speed > 0);
}

// Cars spread over the city drive along their lanes; one sent towards a red light waits at the stop
// line and goes on when it turns green.
TEST_F(BuiltCity, TrafficCarsDriveTheLanesAndWaitAtARedLight) {
    BuildIt(true);
    auto* traffic = city->GetComponentInChildren<traffic::RoadTraffic>();
    ASSERT_NE(traffic, nullptr);
    Frames(1);
    ASSERT_EQ(traffic->Cars().size(), 20u);
    std::vector<Vector3> start;
    for (auto& c : traffic->Cars())
        start.push_back(At(c->entity()));
    Tick(4);
    const traffic::RoadGraph* g = traffic->Graph();
    int moved = 0;
    for (size_t i = 0; i < traffic->Cars().size(); ++i) {
        traffic::TrafficCar* c = traffic->Cars()[i].Get();
        const Vector3 p = At(c->entity());
        moved += glm::length(p - start[i]) > 10;
        const Vector3 onLane = g->PointAt(c->lane, g->Project(c->lane, p));
        EXPECT_LT(glm::length(Vector3(p.x - onLane.x, 0, p.z - onLane.z)), 1.5f)
            << "car " << i << " left its lane";
    }
    EXPECT_GE(moved, 12) << "most cars are under way";

    // The crossing at the centre stays red for every approach from now on.
    TrafficManager* centre = city->Find("Signals/Signal 0 0")->GetComponent<TrafficManager>();
    centre->timeTakenBetweenTrafficLight = 1e6f;
    for (int i = 0; i < 8; ++i) {
        Tick(1.25);
        for (auto& p : centre->poles)
            p->greenTime = 0;
    }
    TrafficPole* north = city->Find("Signals/Signal 0 0/Northbound")->GetComponent<TrafficPole>();
    ASSERT_FALSE(north->isOn);
    for (auto& c : traffic->Cars())
        c->entity()->SetActive(false); // an empty road: only the light holds the car
    const int lane = g->LaneIndex("s0,-200N0");
    ASSERT_GE(lane, 0);
    traffic::TrafficCar* car = traffic->SpawnAt(lane, 120); // 60 m short of the stop line at z = -10
    ASSERT_NE(car, nullptr);
    Tick(12);
    EXPECT_LT(At(car->entity()).z, -10 - 2.1f) << "stopped before the line";
    EXPECT_GT(At(car->entity()).z, -20.0f) << "and close to it";
    EXPECT_LT(car->speed, 0.3f);
    EXPECT_TRUE(car->blocked);

    north->greenTime = TrafficPole::kGoPhase;
    north->isOn = true;
    Tick(6);
    EXPECT_NE(car->lane, lane) << "on through the crossing on green";
    EXPECT_GT(At(car->entity()).z, -5.0f);
}

} // namespace

namespace {

// Every copy of the city's scenery: the model it shows (the group's name), where it stands, and the
// chunk that holds it.
struct Copy {
    std::string model;
    Vector3 at;
    std::string chunk;
};

std::vector<Copy> SceneryOf(Entity* city) {
    std::vector<Copy> out;
    for (auto* group : city->GetComponentsInChildren<engine::MeshInstances>(true)) {
        Entity* e = group->entity();
        const std::string chunk = e->Parent() ? e->Parent()->name : "";
        for (const auto& m : group->placements)
            out.push_back({e->name, e->transform.TransformPoint(Vector3(m[3])), chunk});
    }
    return out;
}

} // namespace

// The blocks are built up with buildings of several kinds, the pavements lined with lamps and trees
// and furnished; nothing of it stands in a road, and each copy belongs to the chunk it stands in.
TEST_F(BuiltCity, TheTownIsBuildingsTreesAndStreetFurnitureAndNoneOfItStandsInTheRoad) {
    BuildIt(false);
    const auto& d = *City();
    const std::vector<Copy> copies = SceneryOf(city);
    std::map<std::string, int> count;
    for (const Copy& c : copies)
        ++count[c.model];
    int buildingKinds = 0;
    for (const char* kind :
         {"Shops", "ShopGreens", "Houses", "HouseBlues", "Offices", "OfficeTalls", "Flatss", "FlatsTalls"})
        buildingKinds += count[kind] > 0;
    EXPECT_GE(buildingKinds, 5) << "several kinds of building";
    EXPECT_EQ(count["PetrolStations"], 1);
    EXPECT_EQ(count["Stations"], 1);
    EXPECT_GT(count["StreetLamps"], 150);
    EXPECT_GT(count["TreeBroadleafs"] + count["TreeRounds"] + count["TreePines"], 150);
    for (const char* furniture :
         {"Benchs", "Bins", "Hydrants", "BusStops", "SignSpeed40s", "SignSpeed60s", "ZebraBars"})
        EXPECT_GT(count[furniture], 5) << furniture;
    // The one-way street is signed at both ends, the roundabout on every road in; cars stand parked
    // along the streets' kerbs.
    EXPECT_EQ(count["SignOneWays"], 4);
    EXPECT_EQ(count["SignNoEntrys"], 4);
    EXPECT_EQ(count["SignRoundabouts"], 3);
    EXPECT_GT(count["GiveWayDashs"], 6);
    EXPECT_GT(count["Sedans"] + count["Hatchbacks"] + count["Estates"] + count["Vans"] + count["SUVs"], 80);

    // In a road's lanes (a parked car may stand beside them, at the kerb), or on a roundabout's
    // ring; road paint lies on the road by its nature.
    auto inRoad = [&](const Vector3& p, bool parkedCar) {
        auto lanes = [&](bool alongX, float c) {
            const auto& kind = d.KindOf(alongX, c);
            return parkedCar ? kind.lanes * d.laneWidth : kind.width / 2;
        };
        for (const auto& r : d.roundabouts) {
            const float from = std::hypot(p.x - r.at.x, p.z - r.at.y);
            if (from < r.island) return false; // the island's own trees and fountain
            if (from < r.outer) return true;
        }
        for (float x : d.avenues)
            if (std::fabs(p.x - x) < lanes(false, x) && p.z > d.streets.front() - 7 &&
                p.z < d.streets.back() + 7)
                return true;
        for (float z : d.streets)
            if (std::fabs(p.z - z) < lanes(true, z) && p.x > d.avenues.front() - 7 &&
                p.x < d.avenues.back() + 7)
                return true;
        for (const auto& e : d.extensions)
            if (std::fabs(p.z - e.street) < lanes(true, e.street) && p.x > std::min(e.from, e.to) &&
                p.x < std::max(e.from, e.to))
                return true;
        return false;
    };
    const std::set<std::string> paint = {"ZebraBars", "LaneDashs", "GiveWayDashs"};
    const std::set<std::string> cars = {"Hatchbacks", "Sedans", "Estates", "Vans", "SUVs"};
    for (const Copy& c : copies) {
        if (!paint.count(c.model)) {
            EXPECT_FALSE(inRoad(c.at, cars.count(c.model) > 0))
                << c.model << " at " << c.at.x << ", " << c.at.z;
        }
        const int col = c.at.x < d.chunkSeamsX[0] ? 0 : c.at.x < d.chunkSeamsX[1] ? 1 : 2;
        const int row = c.at.z < d.chunkSeamsZ[0] ? 0 : c.at.z < d.chunkSeamsZ[1] ? 1 : 2;
        EXPECT_EQ(c.chunk, "Chunk" + std::to_string(row * 3 + col + 1))
            << c.model << " at " << c.at.x << ", " << c.at.z;
    }
}

// A device with little memory gets the buildings but none of the trees, lamps and furniture.
TEST_F(BuiltCity, ASmallDeviceGetsTheBuildingsWithoutTheDecoration) {
    engine::Device::OverrideSystemMemory(512);
    BuildIt(false);
    std::set<std::string> models;
    for (const Copy& c : SceneryOf(city))
        models.insert(c.model);
    engine::Device::OverrideSystemMemory(0);
    EXPECT_TRUE(models.count("Shops") || models.count("Offices") || models.count("Houses"));
    for (const char* extra : {"StreetLamps", "TreeBroadleafs", "Benchs", "Stations"})
        EXPECT_FALSE(models.count(extra)) << extra;
}

namespace {

// The world's edge is closed: round every road and dead end a solid fence with no gap a car could
// pass, standing on the ground.
TEST_F(BuiltCity, TheWorldsEdgeIsClosedAllRound) {
    BuildIt(false);
    const auto& d = *City();
    Entity* edge = Child(city, "Edge");
    ASSERT_NE(edge, nullptr);
    struct Box {
        Vector3 lo, hi;
    };
    std::vector<Box> walls;
    for (Entity* side : edge->Children())
        if (auto* box = side->GetComponent<engine::BoxCollider>()) {
            EXPECT_FALSE(box->isTrigger) << side->name;
            const Vector3 c = side->transform.position() + box->center, h = box->size * 0.5f;
            walls.push_back({c - h, c + h});
        }
    ASSERT_EQ(walls.size(), 4u);
    auto solid = [&](float x, float z) {
        return std::any_of(walls.begin(), walls.end(), [&](const Box& b) {
            return x >= b.lo.x && x <= b.hi.x && z >= b.lo.z && z <= b.hi.z && b.hi.y >= 1.0f;
        });
    };
    // Everything a car can drive on, and the ring round it a car must cross to leave.
    float x0 = d.avenues.front() - d.roadWidth, x1 = d.avenues.back() + d.roadWidth;
    const float z0 = d.streets.front() - d.roadWidth, z1 = d.streets.back() + d.roadWidth;
    for (const auto& e : d.extensions) {
        x0 = std::min(x0, e.to - d.roadWidth);
        x1 = std::max(x1, e.to + d.roadWidth);
    }
    // Walking out from the middle in every direction, a wall comes before the ground ends (200 m
    // past the roads) and after the last road.
    int rays = 0;
    for (int a = 0; a < 360; a += 2, ++rays) {
        const float dx = std::cos(glm::radians(static_cast<float>(a))),
                    dz = std::sin(glm::radians(static_cast<float>(a)));
        bool blocked = false;
        for (float r = 0; r < 2000 && !blocked; r += 0.25f) {
            const float x = dx * r, z = dz * r;
            if (solid(x, z)) {
                blocked = true;
                EXPECT_TRUE(x < x0 || x > x1 || z < z0 || z > z1)
                    << "a wall across the roads at " << x << ", " << z;
                EXPECT_TRUE(x > x0 - 200 && x < x1 + 200 && z > z0 - 200 && z < z1 + 200)
                    << "the wall stands past the ground's end at " << x << ", " << z;
            }
        }
        EXPECT_TRUE(blocked) << "nothing stops a car heading " << a << " degrees";
    }
    EXPECT_EQ(rays, 180);
}

// Every block belongs to a district, every kind of district is there, and what stands in a block is
// what its district builds: houses in the suburb, sheds at the industrial edge, no building in the
// park.
TEST_F(BuiltCity, EachBlockIsBuiltAsItsDistrict) {
    BuildIt(false);
    const auto& d = *City();
    std::set<std::string> kinds;
    for (size_t c = 0; c + 1 < d.avenues.size(); ++c)
        for (size_t r = 0; r + 1 < d.streets.size(); ++r) {
            const int k = d.blockDistrict[c][r];
            ASSERT_GE(k, 0);
            kinds.insert(d.districts[static_cast<size_t>(k)].name);
        }
    EXPECT_EQ(kinds, (std::set<std::string>{"centre", "flats", "industrial", "park", "suburb"}));
    std::map<std::string, int> built;
    for (const Copy& c : SceneryOf(city)) {
        const int k = d.DistrictAt(c.at.x, c.at.z);
        if (k < 0) continue;
        const auto& district = d.districts[static_cast<size_t>(k)];
        const bool isBuilding = c.model.find("House") == 0 || c.model.find("Office") == 0 ||
                                c.model.find("Flats") == 0 || c.model.find("Shop") == 0 ||
                                c.model.find("Warehouse") == 0;
        if (!isBuilding) continue;
        const std::string path = "Town/" + c.model.substr(0, c.model.size() - 1);
        EXPECT_NE(std::find(district.buildings.begin(), district.buildings.end(), path),
                  district.buildings.end())
            << path << " stands in the " << district.name << " at " << c.at.x << ", " << c.at.z;
        ++built[district.name];
    }
    for (const char* name : {"centre", "flats", "suburb", "industrial"})
        EXPECT_GT(built[name], 10) << name;
    EXPECT_EQ(built["park"], 0);
}

} // namespace
