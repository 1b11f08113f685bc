// The career lessons as shipped: lessons.json against the catalogue, every route on the city's roads
// and followable, the "CareerMode" scene holding every widget its controllers use, and the first
// lesson played from the guided start to the paid success panel.
#include "content/CareerLessons.h"
#include "content/City.h"
#include "content/LessonSignalLink.h"
#include "content/Scenes.h"
#include "content/support/ContentChecks.h"
#include "content/support/Finger.h"
#include "content/support/GameStart.h"

#include "audio/CarSounds.h"
#include "career/CarBehavior.h"
#include "career/CheckPoint.h"
#include "career/CustomBtn.h"
#include "career/DirectionalArrow.h"
#include "career/GameManager.h"
#include "career/LevelInfo.h"
#include "career/RuleAlert.h"
#include "career/SignalFollowed.h"
#include "career/UIManager.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "effects/ArrowEffect.h"
#include "effects/FlareAnim1.h"
#include "hud/MiniMap.h"
#include "world/BarrierAnimations.h"
#include "world/PedestrianCrossing.h"
#include "world/TrafficPole.h"
#include "world/TrainAllow.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gameservices/ServiceWorker.h"
#include "spline/SplineMover.h"
#include "support/SceneFixture.h"
#include "traffic/RoadTraffic.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using content::CareerLessons;
using engine::Entity;
using engine::Vector3;

// Lessons are numbered 0 to 29. The lesson file, the catalogue lists and the controller's starting
// points and populations must each hold this many entries, so adding a lesson means changing them
// together with this number.
constexpr int kLessonCount = 30;

// On a carriageway of the city as city.json lays it out: its avenues and streets, each as wide as
// its kind, the streets running on east to the railway and west over the bridge, and the
// roundabouts' rings. With the pavements, a pedestrian's or a pavement zone's place counts too.
bool OnRoad(const Vector3& p, bool withPavements = false) {
    auto city = engine::Assets::Load<content::CityData>(content::CityData::kAssetPath);
    if (!city) return false;
    const float pavement = withPavements ? city->sidewalkWidth : 0.0f;
    const float reach = 400 + city->roadWidth / 2;
    for (const auto& r : city->roundabouts)
        if (std::hypot(p.x - r.at.x, p.z - r.at.y) < r.island) return false; // on the island
    for (float x : city->avenues)
        if (std::fabs(p.x - x) <= city->HalfWidth(false, x) + pavement && std::fabs(p.z) <= reach)
            return true;
    for (float z : city->streets)
        if (std::fabs(p.z - z) <= city->HalfWidth(true, z) + pavement && std::fabs(p.x) <= reach) return true;
    for (const auto& e : city->extensions)
        if (std::fabs(p.z - e.street) <= city->HalfWidth(true, e.street) + pavement &&
            p.x >= std::min(e.from, e.to) && p.x <= std::max(e.from, e.to))
            return true;
    for (const auto& r : city->roundabouts) {
        const float d = std::hypot(p.x - r.at.x, p.z - r.at.y);
        if (d <= r.outer + pavement && d >= r.island) return true;
    }
    return false;
}

// Distance on the ground plane. Height is left out, so a car or marker standing a little above the
// road still compares by its place on the map.
float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A stand-in for "Cars/Car0" while the real car templates are not registered: the pieces of a car
// the career components use, as the shared career fixture builds them.
void EnsureCarTemplate() {
    // The catalogue has to be registered before this runs, which is why the scene fixture calls it
    // after RegisterScenes.
    auto catalogue = SpawnerObjects::Get();
    ASSERT_NE(catalogue, nullptr);
    if (catalogue->cars.empty()) catalogue->cars = {"Cars/Car0"};
    // A template already registered under the first car's path is kept, so real car content takes
    // precedence and repeated calls from several tests do not replace it.
    if (engine::Assets::Template(catalogue->cars.front())) return;
    // The builder captures nothing and works only on the world and parent handed to it, so it
    // stays valid after this function returns and can serve later scene loads.
    engine::Assets::RegisterTemplate(catalogue->cars.front(), [](engine::World& w, Entity* parent) {
        Entity* car = w.CreateEntity("PlayerCar", parent);
        car->tag = "Player";
        car->layer = engine::LayerMask::NameToLayer("Player");
        car->AddComponent<engine::Rigidbody>()->mass = 1200;
        car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
        car->AddComponent<vehicle::CarController>();
        auto* music = car->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        music->clip = std::make_shared<engine::AudioClip>("finishMusic", 30.0f);
        auto* behavior = car->AddComponent<CarBehavior>();
        Entity* body = w.CreateEntity("Body", car);
        w.CreateEntity("Paint", body)
            ->AddComponent<engine::MeshRenderer>()
            ->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        // Makes a child of the car that starts switched off, for the parts that are shown only in
        // certain situations such as lights, particles and the final camera. The reference
        // captures are sound because the helper is used only while the builder runs.
        auto off = [&](const char* name) {
            Entity* e = w.CreateEntity(name, car);
            e->SetActive(false);
            return e;
        };
        // The order counts: left is entry 0 and right is entry 1.
        behavior->indicators = {off("IndicatorLeft"), off("IndicatorRight")};
        behavior->headLights = off("HeadLights");
        behavior->BrakeLight = off("BrakeLights");
        w.CreateEntity("Wipers", car)->AddComponent<engine::Animator>();
        // The pointer is a child of the arrow and not of the car, so it moves and hides together
        // with the arrow.
        Entity* arrow = w.CreateEntity("Arrow", car);
        arrow->AddComponent<DirectionalArrow>();
        w.CreateEntity("Pointer", arrow);
        Entity* particles = off("Particles");
        particles->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        behavior->particleEffect = particles;
        behavior->finalCamera = off("FinalCamera");
        behavior->driverHand = w.CreateEntity("DriverHand", car);
        behavior->driverFullBody = w.CreateEntity("DriverFullBody", car);
        return car;
    });
}

// --- the data ------------------------------------------------------------------------------------

class CareerData : public ::testing::Test, public testsupport::SceneHarness {
protected:
    // Registration comes first because both Get calls below look for data it provides. A failed
    // ASSERT in SetUp makes the test framework skip the test body, so the tests can use both
    // pointers unchecked.
    void SetUp() override {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        content::RegisterScenes(world());
        lessons = CareerLessons::Get();
        catalogue = SpawnerObjects::Get();
        ASSERT_NE(lessons, nullptr) << "lessons.json was not registered";
        ASSERT_NE(catalogue, nullptr);
    }
    std::shared_ptr<CareerLessons> lessons;
    std::shared_ptr<SpawnerObjects> catalogue;
};

// The lessons, levelsInfo and levelData are parallel lists: entry i must describe lesson i in
// each. The sizes are asserted before the loop so that indexing by lesson number cannot run past
// an end.
TEST_F(CareerData, TheCatalogueListsEveryLessonOnceWithItsRouteAndPieces) {
    ASSERT_EQ(lessons->lessons.size(), static_cast<size_t>(kLessonCount));
    ASSERT_EQ(catalogue->levelsInfo.size(), lessons->lessons.size());
    ASSERT_EQ(catalogue->levelData.size(), lessons->lessons.size())
        << "the controller tells the last lesson by the number of levelData entries";
    for (int i = 0; i < kLessonCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        EXPECT_EQ(catalogue->levelsInfo[at], CareerLessons::RoutePath(i));
        EXPECT_NE(engine::Assets::Template(catalogue->levelsInfo[at]), nullptr) << "lesson " << i;
        EXPECT_EQ(catalogue->levelData[at].levelNumber, i);
        // Each row names one road piece and the number of copies to place. The name must resolve
        // to a registered template, and copy k stands at patchPos[k], so a row with totalNumber 3
        // needs positions 0, 1 and 2.
        for (const auto& chunk : catalogue->levelData[at].chunkInfo) {
            EXPECT_NE(engine::Assets::Template(chunk.chunkName), nullptr)
                << "lesson " << i << " places '" << chunk.chunkName << "'";
            for (int k = 0; k < chunk.totalNumber; ++k)
                EXPECT_TRUE(OnRoad(chunk.patchPos[static_cast<size_t>(k)], true))
                    << "lesson " << i << ": " << chunk.chunkName << " copy " << k << " is off the road";
        }
        // Asserted, not just expected, because the next line reads the optional's value.
        ASSERT_TRUE(catalogue->ShowObjectives(i).has_value()) << "lesson " << i << " has no objective";
        EXPECT_FALSE(catalogue->ShowObjectives(i)->empty());
    }
    // An objective may have more texts than pictures but not fewer: 3 texts with 2 pictures pass,
    // 2 texts with 3 pictures fail.
    for (const auto& o : catalogue->objectiveDetails)
        EXPECT_GE(o.guideTxts.size(), o.levelImgs.size()) << "objective of lesson " << o.levelNumber;
}

// Each route starts on a lane, reveals checkpoints a driver (or the autopilot) can follow from one
// to the next, and ends on a "Parking" spot; the speed limit lies above the fine's re-arm speed, or
// a car at the limit would be fined every frame.
TEST_F(CareerData, EveryRouteIsOnTheRoadsAndFollowable) {
    for (int i = 0; i < kLessonCount; ++i) {
        SCOPED_TRACE("lesson " + std::to_string(i));
        Entity* root = world().Instantiate(CareerLessons::RoutePath(i));
        ASSERT_NE(root, nullptr);
        auto* route = root->GetComponent<LevelInfo>();
        ASSERT_NE(route, nullptr);
        ASSERT_FALSE(route->checkPoints.empty());
        ASSERT_TRUE(route->finishLine);
        EXPECT_TRUE(route->finishLine->CompareTag("Parking"));
        // Lessons up to and including kLastLevelWithoutSpeedLimit are exempt. From the next one
        // on, the limit must be strictly above the re-arm speed; an equal value fails.
        if (i > GameManager::kLastLevelWithoutSpeedLimit) {
            EXPECT_GT(route->levelSpeed, GameManager::kSpeedRearm);
        }

        const CareerLessons::Lesson& l = lessons->lessons[static_cast<size_t>(i)];
        // The walk begins at the lesson's start from the JSON data, while the stops come from the
        // instantiated route, so the first gap also shows whether the two agree.
        Vector3 previous = l.start.position;
        EXPECT_TRUE(OnRoad(previous)) << "start";
        std::vector<Entity*> stops;
        for (auto& cp : route->checkPoints)
            stops.push_back(cp.Get());
        // The finish is added last, which puts the stretch from the final checkpoint to the
        // parking spot under the same distance rule as the others.
        stops.push_back(route->finishLine.Get());
        for (Entity* stop : stops) {
            ASSERT_NE(stop, nullptr);
            const Vector3 at = stop->transform.position();
            EXPECT_TRUE(OnRoad(at)) << stop->name << " at " << at.x << ", " << at.z;
            // Each gap is measured from the stop before it, in a straight line, and must be 20 to
            // 60 m with both ends allowed. With a start at z = 0 and stops at z = 20 and z = 75,
            // the gaps are 20 and 55 and both pass; a stop at z = 85 instead would leave 65 and
            // fail.
            const float gap = Ground(previous, at);
            EXPECT_GE(gap, 20.0f) << stop->name;
            EXPECT_LE(gap, 60.0f) << stop->name;
            previous = at;
        }
        // The route is destroyed and a frame is run before the next one is built, so that the 30
        // routes do not pile up in one world.
        world().Destroy(root);
        Frames(1);
    }
}

TEST_F(CareerData, TheSpecialLessonsCarryWhatTheirStartNeeds) {
    // The indicator, night and rain lessons hold the car at an instruction whose OK shows their hint.
    for (int i : {GameManager::kIndicatorLesson, GameManager::kNightLesson, GameManager::kRainLesson}) {
        Entity* root = world().Instantiate(CareerLessons::RoutePath(i));
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponentInChildren<RuleAlert>(true), nullptr) << "lesson " << i;
    }
    const auto& all = lessons->lessons;
    EXPECT_TRUE(all[GameManager::kNightLesson].night);
    EXPECT_TRUE(all[GameManager::kRainLesson].rain);
    // Comparing the two booleans tests both directions: the lesson numbered kNoTrafficLevel must
    // have traffic off, and the others must have it on.
    for (const auto& l : all)
        EXPECT_EQ(l.traffic, l.index != GameManager::kNoTrafficLevel) << "lesson " << l.index;
}

// One lesson as its texts can be checked against it: every road piece it places, where and turned
// how far, with the kind of its piece.
struct PlacedPiece {
    const CareerLessons::Piece* piece = nullptr;
    Vector3 at{0, 0, 0};
    float yaw = 0;
};

// The ground box a piece's zone covers: min x, max x, min z, max z.
struct Extent {
    float x0, x1, z0, z1;
};

Extent ExtentOf(const PlacedPiece& p) {
    const float a = glm::radians(p.yaw), c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float hx = p.piece->size.x / 2 * c + p.piece->size.z / 2 * s;
    const float hz = p.piece->size.x / 2 * s + p.piece->size.z / 2 * c;
    return {p.at.x - hx, p.at.x + hx, p.at.z - hz, p.at.z + hz};
}

// Whether a walker of the lesson goes over this crossing's zebra from one side of its lanes to the
// other, as the crossing picks its people.
bool SomeoneCrosses(const PlacedPiece& p, const std::vector<CareerLessons::Walker>& walkers) {
    const float a = glm::radians(p.yaw);
    auto local = [&](const Vector3& w) {
        const float dx = w.x - p.at.x, dz = w.z - p.at.z;
        return Vector3(dx * std::cos(a) - dz * std::sin(a), 0, dx * std::sin(a) + dz * std::cos(a));
    };
    const float halfDepth = p.piece->zebraSize.z / 2, halfLanes = p.piece->size.x / 2;
    for (const CareerLessons::Walker& w : walkers) {
        const Vector3 from = local(w.from), to = local(w.to);
        if (std::fabs(from.z - p.piece->zebraAt.z) <= halfDepth &&
            std::fabs(to.z - p.piece->zebraAt.z) <= halfDepth && std::min(from.x, to.x) < -halfLanes &&
            std::max(from.x, to.x) > halfLanes)
            return true;
    }
    return false;
}

// The route's points, from the start through the checkpoints to the finish.
std::vector<Vector3> RouteOf(const CareerLessons::Lesson& l) {
    std::vector<Vector3> out = {l.start.position};
    for (const auto& cp : l.checkpoints)
        out.push_back(cp.position);
    out.push_back(l.finish.position);
    return out;
}

// Whether the route drives round a roundabout's ring, anticlockwise, through more than half of it:
// its points on the ring (between the island and the outer kerb) span over 180 degrees.
bool GoesRoundARoundabout(const content::CityData& city, const CareerLessons::Lesson& l) {
    for (const auto& r : city.roundabouts) {
        std::vector<float> angles;
        for (const Vector3& p : RouteOf(l)) {
            const float d = std::hypot(p.x - r.at.x, p.z - r.at.y);
            if (d > r.island && d < r.outer) angles.push_back(std::atan2(p.z - r.at.y, p.x - r.at.x));
        }
        if (angles.size() < 3) continue;
        float turned = 0;
        bool anticlockwise = true;
        for (size_t i = 1; i < angles.size(); ++i) {
            const float step = engine::WrapRadians(angles[i] - angles[i - 1]);
            anticlockwise = anticlockwise && step > 0;
            turned += step;
        }
        if (anticlockwise && turned > glm::radians(180.0f)) return true;
    }
    return false;
}

// The share of the route's length driven on a road of the widest kind (the avenues).
float OnAvenues(const content::CityData& city, const CareerLessons::Lesson& l) {
    const std::vector<Vector3> route = RouteOf(l);
    float on = 0, total = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        const Vector3 a = route[i - 1], b = route[i];
        const float len = std::hypot(b.x - a.x, b.z - a.z);
        total += len;
        const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.z - a.z);
        const float line = alongX ? (a.z + b.z) / 2 : (a.x + b.x) / 2;
        const std::vector<float>& lines = alongX ? city.streets : city.avenues;
        for (float c : lines)
            if (std::fabs(line - c) < city.HalfWidth(alongX, c) &&
                city.KindOf(alongX, c).width >= city.roadWidth)
                on += len;
    }
    return total > 0 ? on / total : 0.0f;
}

// What a lesson's objective, guide rows and instruction say, each against what the lesson must then
// hold: a text that speaks of red lights needs two lights, one that says "before the bridge" a stop
// line between the city and the bridge, one that asks to let pedestrians cross a crossing they walk
// over. And no stop line stands on the bridge deck or between the railway's barriers.
TEST_F(CareerData, EveryLessonHoldsWhatItsTextsSpeakOf) {
    auto city = engine::Assets::Load<content::CityData>(content::CityData::kAssetPath);
    ASSERT_NE(city, nullptr) << "city.json was not registered";
    const float road = city->roadWidth / 2;
    const float bankBarrier = city->riverX + city->riverWidth / 2 + city->gateOffset; // the city's side
    const float railBarrier = city->railwayX - city->gateOffset;
    const float west = city->avenues.front() - road, east = city->avenues.back() + road;

    for (int i = 0; i < kLessonCount; ++i) {
        SCOPED_TRACE("lesson " + std::to_string(i));
        const CareerLessons::Lesson& l = lessons->lessons[static_cast<size_t>(i)];
        std::string text;
        for (const auto& o : catalogue->objectiveDetails)
            if (o.levelNumber == i) {
                text += o.levelTxt + " ";
                for (const std::string& g : o.guideTxts)
                    text += g + " ";
            }
        if (l.alert) text += l.alert->text;

        std::vector<PlacedPiece> placed;
        for (const auto& chunk : catalogue->levelData[static_cast<size_t>(i)].chunkInfo) {
            auto it = lessons->pieces.find(chunk.chunkName);
            ASSERT_NE(it, lessons->pieces.end()) << chunk.chunkName;
            for (int k = 0; k < chunk.totalNumber; ++k)
                placed.push_back({&it->second, chunk.patchPos[static_cast<size_t>(k)],
                                  chunk.patchRot[static_cast<size_t>(k)].y});
        }
        auto count = [&](const std::string& kind, const std::string& tag = "") {
            return std::count_if(placed.begin(), placed.end(), [&](const PlacedPiece& p) {
                return p.piece->kind == kind && (tag.empty() || p.piece->tag == tag);
            });
        };
        auto onStreet = [&](const Extent& e, float street) {
            return e.z0 <= street + road && e.z1 >= street - road;
        };
        // A stop line wholly between x0 and x1 on the street.
        auto stopLineBetween = [&](float street, float x0, float x1) {
            return std::any_of(placed.begin(), placed.end(), [&](const PlacedPiece& p) {
                const Extent e = ExtentOf(p);
                return p.piece->kind == "stopLine" && onStreet(e, street) && e.x0 > x0 && e.x1 < x1;
            });
        };
        std::vector<Vector3> route;
        for (const auto& cp : l.checkpoints)
            route.push_back(cp.position);
        route.push_back(l.finish.position);
        auto routeReaches = [&](float street, const std::function<bool(float)>& beyond) {
            return std::any_of(route.begin(), route.end(), [&](const Vector3& p) {
                return std::fabs(p.z - street) < road && beyond(p.x);
            });
        };

        // Whether the route runs along a block of that district (on either side of the road).
        auto routePasses = [&](const std::string& district) {
            return std::any_of(route.begin(), route.end(), [&](const Vector3& p) {
                for (float dx : {-12.0f, 12.0f})
                    for (float dz : {-12.0f, 12.0f}) {
                        const int k = city->DistrictAt(p.x + dx, p.z + dz);
                        if (k >= 0 && city->districts[static_cast<size_t>(k)].name == district) return true;
                    }
                return false;
            });
        };
        struct Rule {
            const char* says;  // words of the texts, as a case-blind pattern
            const char* needs; // what the lesson must then hold
            std::function<bool()> holds;
        };
        const std::vector<Rule> rules = {
            {R"(\blights\b|\bsecond red light\b)", "two traffic lights",
             [&] { return count("signal") >= 2; }},
            {R"(\blights?\b|\bgreen\b)", "a traffic light", [&] { return count("signal") >= 1; }},
            {R"(\bstop lines\b)", "two stop lines", [&] { return count("stopLine") >= 2; }},
            {R"(\bstop lines?\b|\bthe line\b)", "a stop line", [&] { return count("stopLine") >= 1; }},
            {R"(\bindicate left\b|\bleft indicator\b)", "a left turn zone",
             [&] { return count("turn", "Left") >= 1; }},
            {R"(\bindicate right\b|\bright indicator\b)", "a right turn zone",
             [&] { return count("turn", "Right") >= 1; }},
            {R"(\bboth turns\b|\btwo turns\b|\bevery turn\b|\bmany turns\b|\bfor each\b)", "two turn zones",
             [&] { return count("turn") >= 2; }},
            {R"(\bindicate\b)", "a turn zone", [&] { return count("turn") >= 1; }},
            {R"(\bpedestrians?\b|\bpeople\b)", "a crossing that one of its walkers goes over",
             [&] {
                 return std::any_of(placed.begin(), placed.end(), [&](const PlacedPiece& p) {
                     return p.piece->kind == "crossing" && SomeoneCrosses(p, l.pedestrians);
                 });
             }},
            {R"(\bslow car\b|\bovertak)", "a slow car", [&] { return l.trafficCar.has_value(); }},
            {R"(\bcoins\b)", "a reward pickup", [&] { return count("reward") >= 1; }},
            {R"(\bpavement\b)", "a pavement fine zone", [&] { return count("fine") >= 1; }},
            {R"(\blanes?\b)", "a wrong-lane pair", [&] { return count("wrongLanePair") >= 1; }},
            {R"(\bheadlights\b)", "the night", [&] { return l.night; }},
            {R"(\bwipers\b)", "the rain", [&] { return l.rain; }},
            {R"(\bno traffic\b|\bempty roads\b)", "no traffic", [&] { return !l.traffic; }},
            {R"(\binstruction\b)", "an instruction zone", [&] { return l.alert.has_value(); }},
            {R"(\blimit\b|\bspeeding\b)", "a speed limit that is fined",
             [&] { return i > GameManager::kLastLevelWithoutSpeedLimit; }},
            {R"(\bbefore the bridge\b)", "a stop line between the city and the bridge's barrier",
             [&] { return stopLineBetween(city->bridgeStreet, bankBarrier, west); }},
            {R"(\bbefore the railway\b)", "a stop line between the city and the railway's barrier",
             [&] { return stopLineBetween(city->railwayStreet, east, railBarrier); }},
            {R"(\bbridge\b)", "a route over the bridge",
             [&] { return routeReaches(city->bridgeStreet, [&](float x) { return x < city->riverX; }); }},
            {R"(\bcity centre\b)", "a route past the centre's blocks", [&] { return routePasses("centre"); }},
            {R"(\bindustrial\b)", "a route past the industrial blocks",
             [&] { return routePasses("industrial"); }},
            {R"(\broundabout\b)", "a route round a roundabout, past more than half its ring",
             [&] { return GoesRoundARoundabout(*city, l); }},
            {R"(\bavenue\b)", "a route mostly on the avenues", [&] { return OnAvenues(*city, l) > 0.7f; }},
            {R"(\brailway\b)", "a route over the railway",
             [&] { return routeReaches(city->railwayStreet, [&](float x) { return x > city->railwayX; }); }},
        };
        for (const Rule& r : rules)
            if (std::regex_search(text, std::regex(r.says, std::regex::icase))) {
                EXPECT_TRUE(r.holds()) << "the texts speak of /" << r.says << "/ but the lesson lacks "
                                       << r.needs << ": " << text;
            }

        for (const PlacedPiece& p : placed) {
            if (p.piece->kind != "stopLine") continue;
            const Extent e = ExtentOf(p);
            const float halfRiver = city->riverWidth / 2;
            EXPECT_FALSE(onStreet(e, city->bridgeStreet) && e.x0 < city->riverX + halfRiver &&
                         e.x1 > city->riverX - halfRiver)
                << "a stop line on the bridge at x " << p.at.x;
            EXPECT_FALSE(onStreet(e, city->railwayStreet) && e.x0 < city->railwayX + city->gateOffset &&
                         e.x1 > railBarrier)
                << "a stop line between the railway's barriers at x " << p.at.x;
        }
    }
}

// The one-way streets are driven their way only: no leg of a lesson runs along one against it.
TEST_F(CareerData, NoLessonDrivesAOneWayStreetAgainstItsWay) {
    auto city = engine::Assets::Load<content::CityData>(content::CityData::kAssetPath);
    ASSERT_NE(city, nullptr);
    ASSERT_FALSE(city->oneWays.empty()) << "the town has a one-way street";
    int driven = 0;
    for (const CareerLessons::Lesson& l : lessons->lessons) {
        const std::vector<Vector3> route = RouteOf(l);
        for (size_t i = 1; i < route.size(); ++i) {
            const Vector3 a = route[i - 1], b = route[i];
            for (const auto& one : city->oneWays) {
                const float half = city->HalfWidth(one.alongX, one.at);
                const float lo = std::min(one.from, one.to), hi = std::max(one.from, one.to);
                const Vector3 way = one.alongX ? Vector3(one.to > one.from ? 1 : -1, 0, 0)
                                               : Vector3(0, 0, one.to > one.from ? 1 : -1);
                for (float t = 0.05f; t < 1; t += 0.1f) {
                    const Vector3 p = a + (b - a) * t;
                    const float across = one.alongX ? p.z : p.x, along = one.alongX ? p.x : p.z;
                    if (std::fabs(across - one.at) > half || along < lo + 12 || along > hi - 12) continue;
                    ++driven;
                    EXPECT_GT(glm::dot(b - a, way), 0.0f)
                        << "lesson " << l.index << " drives the one-way street the wrong way at " << p.x
                        << ", " << p.z;
                }
            }
        }
    }
    EXPECT_GT(driven, 0) << "some lesson drives the one-way street";
}

// --- routes against each other ------------------------------------------------------------------

// A lesson's drive as straight legs: the start, the corners where it turns and the finish.
struct Drive {
    std::vector<Vector3> corners;
    std::vector<float> legs;
    std::string turns; // "L" and "R" in the order they come
    float length = 0;
};

// Headings 0 north, 1 east, 2 south, 3 west, as the lessons' grid roads run.
int HeadingOf(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    if (std::fabs(dx) > std::fabs(dz)) return dx > 0 ? 1 : 3;
    return dz > 0 ? 0 : 2;
}

Drive DriveOf(const CareerLessons::Lesson& l) {
    std::vector<Vector3> points = {l.start.position};
    for (const auto& cp : l.checkpoints)
        points.push_back(cp.position);
    points.push_back(l.finish.position);
    Drive d;
    d.corners = {points.front()};
    int heading = HeadingOf(points[0], points[1]);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const int next = HeadingOf(points[i], points[i + 1]);
        if (next == heading) continue;
        d.turns += next == (heading + 1) % 4 ? "R" : "L";
        d.corners.push_back(points[i]);
        heading = next;
    }
    d.corners.push_back(points.back());
    for (size_t i = 1; i < d.corners.size(); ++i) {
        d.legs.push_back(Ground(d.corners[i - 1], d.corners[i]));
        d.length += d.legs.back();
    }
    return d;
}

// The same shape: as many legs, the same turns (or all of them mirrored) and each leg within 15 %
// (at least 15 m) of the other's.
bool SameShape(const Drive& a, const Drive& b) {
    std::string mirrored = b.turns;
    for (char& c : mirrored)
        c = c == 'L' ? 'R' : 'L';
    if (a.legs.size() != b.legs.size() || (a.turns != b.turns && a.turns != mirrored)) return false;
    for (size_t i = 0; i < a.legs.size(); ++i)
        if (std::fabs(a.legs[i] - b.legs[i]) > std::max(15.0f, 0.15f * std::max(a.legs[i], b.legs[i])))
            return false;
    return true;
}

// Metres of `a` driven on the same lane in the same direction as some part of `b`.
float SharedMetres(const Drive& a, const Drive& b) {
    float shared = 0;
    for (size_t i = 1; i < a.corners.size(); ++i) {
        const Vector3 p = a.corners[i - 1], q = a.corners[i];
        const int heading = HeadingOf(p, q);
        const int steps = std::max(1, static_cast<int>(Ground(p, q) / 5));
        for (int k = 0; k < steps; ++k) {
            const Vector3 at = p + (q - p) * ((static_cast<float>(k) + 0.5f) / static_cast<float>(steps));
            for (size_t j = 1; j < b.corners.size(); ++j) {
                const Vector3 u = b.corners[j - 1], v = b.corners[j];
                if (HeadingOf(u, v) != heading) continue;
                const Vector3 lo = glm::min(u, v), hi = glm::max(u, v);
                if (at.x >= lo.x - 3 && at.x <= hi.x + 3 && at.z >= lo.z - 3 && at.z <= hi.z + 3) {
                    shared += Ground(p, q) / static_cast<float>(steps);
                    break;
                }
            }
        }
    }
    return shared;
}

// No two lessons drive the same route: not the same shape somewhere else in town (nor its mirror
// image), and not mostly the same roads (a lesson that is another one driven on a little further).
TEST_F(CareerData, NoTwoLessonsShareARoute) {
    std::vector<Drive> drives;
    for (const auto& l : lessons->lessons)
        drives.push_back(DriveOf(l));
    for (size_t i = 0; i < drives.size(); ++i)
        for (size_t j = i + 1; j < drives.size(); ++j) {
            SCOPED_TRACE("lessons " + std::to_string(i) + " and " + std::to_string(j));
            EXPECT_FALSE(SameShape(drives[i], drives[j]))
                << "the same shape: turns " << drives[i].turns << " and " << drives[j].turns;
            const float longer = std::max(drives[i].length, drives[j].length);
            const float shared =
                std::max(SharedMetres(drives[i], drives[j]), SharedMetres(drives[j], drives[i]));
            EXPECT_LE(shared, 0.4f * longer) << shared << " m of the same road of " << longer << " m";
        }
}

// The pieces a lesson places, as the catalogue places them.
std::vector<std::pair<const CareerLessons::Piece*, CareerLessons::Placement>>
PiecesOf(const CareerLessons& lessons, const SpawnerObjects& catalogue, int lesson) {
    std::vector<std::pair<const CareerLessons::Piece*, CareerLessons::Placement>> out;
    for (const auto& chunk : catalogue.levelData[static_cast<size_t>(lesson)].chunkInfo) {
        auto it = lessons.pieces.find(chunk.chunkName);
        if (it == lessons.pieces.end()) continue;
        for (int k = 0; k < chunk.totalNumber; ++k)
            out.push_back(
                {&it->second,
                 {chunk.patchPos[static_cast<size_t>(k)], chunk.patchRot[static_cast<size_t>(k)].y}});
    }
    return out;
}

// Every zone lies on the lesson's drive, facing the way the car comes, and a turn zone comes just
// before a turn its way: a zone off the route is a rule the lesson never checks.
TEST_F(CareerData, EveryZoneLiesOnTheDriveFacingTheCar) {
    for (int i = 0; i < kLessonCount; ++i) {
        SCOPED_TRACE("lesson " + std::to_string(i));
        const Drive d = DriveOf(lessons->lessons[static_cast<size_t>(i)]);
        for (const auto& [piece, at] : PiecesOf(*lessons, *catalogue, i)) {
            if (piece->kind == "fine") continue; // on the pavement beside the drive
            // The leg it lies on: within a lane and a half of its line, between its ends.
            int leg = -1;
            for (size_t k = 1; k < d.corners.size() && leg < 0; ++k) {
                const Vector3 p = d.corners[k - 1], q = d.corners[k];
                const Vector3 lo = glm::min(p, q), hi = glm::max(p, q);
                if (at.position.x >= lo.x - 6 && at.position.x <= hi.x + 6 && at.position.z >= lo.z - 6 &&
                    at.position.z <= hi.z + 6)
                    leg = static_cast<int>(k);
            }
            ASSERT_GE(leg, 1) << piece->kind << " at " << at.position.x << ", " << at.position.z
                              << " is off the drive";
            const int heading =
                HeadingOf(d.corners[static_cast<size_t>(leg - 1)], d.corners[static_cast<size_t>(leg)]);
            EXPECT_EQ(static_cast<int>(std::lround(at.yaw / 90.0f)) % 4, heading)
                << piece->kind << " at " << at.position.x << ", " << at.position.z << " faces another way";
            if (piece->kind == "turn") {
                ASSERT_LT(static_cast<size_t>(leg), d.corners.size() - 1) << "a turn zone on the last leg";
                EXPECT_LT(Ground(at.position, d.corners[static_cast<size_t>(leg)]), 25.0f)
                    << "too far before the turn";
                EXPECT_EQ(d.turns[static_cast<size_t>(leg - 1)], piece->tag[0])
                    << "a " << piece->tag << " zone";
            }
        }
    }
}

// What a lesson checks is what its texts tell the learner: each kind of zone it places, and its
// slow car, is named in its objective or guide rows.
TEST_F(CareerData, EveryRuleALessonChecksIsNamedInItsTexts) {
    const std::map<std::string, const char*> named = {
        {"turn", R"(\bindicat)"},
        {"signal", R"(\blights?\b|\bgreen\b)"},
        {"stopLine", R"(\bstop lines?\b|\bthe line\b)"},
        {"reward", R"(\bcoins\b)"},
        {"fine", R"(\bpavement\b)"},
        {"wrongLanePair", R"(\blanes?\b)"},
        {"crossing", R"(\bpedestrians\b|\bpeople\b)"},
    };
    for (int i = 0; i < kLessonCount; ++i) {
        SCOPED_TRACE("lesson " + std::to_string(i));
        std::string text;
        for (const auto& o : catalogue->objectiveDetails)
            if (o.levelNumber == i) {
                text += o.levelTxt + " ";
                for (const std::string& g : o.guideTxts)
                    text += g + " ";
            }
        std::set<std::string> kinds;
        for (const auto& placed : PiecesOf(*lessons, *catalogue, i))
            kinds.insert(placed.first->kind);
        for (const std::string& kind : kinds) {
            ASSERT_TRUE(named.count(kind)) << kind;
            EXPECT_TRUE(std::regex_search(text, std::regex(named.at(kind), std::regex::icase)))
                << "it checks a " << kind << " zone its texts do not name: " << text;
        }
        if (lessons->lessons[static_cast<size_t>(i)].trafficCar) {
            EXPECT_TRUE(std::regex_search(text, std::regex(R"(\bslow car\b|\bovertak)", std::regex::icase)))
                << text;
        }
    }
}

// The lessons grow: the early ones check one or two kinds of rule, the last ten drive further than
// the first ten, and the two final tests are the two longest drives and combine more kinds of rule
// than any other lesson.
TEST_F(CareerData, TheFinalTestsAreTheLongestAndCombineTheMostRules) {
    std::vector<float> length;
    std::vector<size_t> kinds;
    for (int i = 0; i < kLessonCount; ++i) {
        length.push_back(DriveOf(lessons->lessons[static_cast<size_t>(i)]).length);
        std::set<std::string> k;
        for (const auto& placed : PiecesOf(*lessons, *catalogue, i))
            k.insert(placed.first->kind);
        kinds.push_back(k.size());
    }
    // One thing at a time at first: no early lesson checks more than two kinds of rule.
    for (int i = 0; i < 12; ++i)
        EXPECT_LE(kinds[static_cast<size_t>(i)], 2u) << "lesson " << i;
    const float firstTen = std::accumulate(length.begin(), length.begin() + 10, 0.0f);
    const float lastTen = std::accumulate(length.end() - 10, length.end(), 0.0f);
    EXPECT_GT(lastTen, 1.5f * firstTen);
    for (int last : {kLessonCount - 2, kLessonCount - 1})
        for (int i = 0; i < kLessonCount - 2; ++i) {
            EXPECT_GT(length[static_cast<size_t>(last)], length[static_cast<size_t>(i)])
                << "lesson " << i << " drives further than final test " << last;
            EXPECT_GT(kinds[static_cast<size_t>(last)], kinds[static_cast<size_t>(i)])
                << "lesson " << i << " has as many kinds of rule as final test " << last;
        }
}

TEST(CareerLessonsFile, BrokenLessonsAreRejectedWithTheirPlace) {
    struct Case {
        std::string text;
        std::string fault;
    };
    const std::string piece = R"("pieces": {"P": {"kind": "turn", "tag": "Left"}})";
    const std::string start = R"("start": {"position": [0, 0, 0]}, "finish": {"position": [0, 0, 40]})";
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {R"({"pieces": {"P": {"kind": "ramp"}}, "lessons": []})", "pieces.P.kind: \"ramp\" is not"},
        {R"({"pieces": {"P": {"kind": "turn"}}, "lessons": []})", "pieces.P.tag: missing"},
        {("{" + piece + R"(, "lessons": [{"index": 0, "checkpoints": [], )" + start + "}]}"),
         "lessons[0].checkpoints: expected at least one checkpoint"},
        {("{" + piece + R"(, "lessons": [{"index": 1, "checkpoints": [{"position": [0, 0, 20]}], )" + start +
          "}]}"),
         "lessons[0].index: is 1"},
        {("{" + piece + R"(, "lessons": [{"index": 0, "checkpoints": [{"position": [0, 20]}], )" + start +
          "}]}"),
         "lessons[0].checkpoints[0].position: expected [x, y, z]"},
        {("{" + piece + R"(, "lessons": [{"index": 0, "checkpoints": [{"position": [0, 0, 1e300]}], )" +
          start + "}]}"),
         "lessons[0].checkpoints[0].position[2]: expected a number from -100000 to 100000"},
        {("{" + piece +
          R"(, "lessons": [{"index": 0, "speedLimit": 1e20, "checkpoints": [{"position": [0, 0, 9]}], )" +
          start + "}]}"),
         "lessons[0].speedLimit: expected a whole number from 5 to 200"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CareerLessons::FromJson(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << "error was: " << error;
    }
}

// --- the scene -----------------------------------------------------------------------------------

class CareerScene : public ::testing::Test, public testsupport::SceneHarness {
protected:
    void SetUp() override {
        testsupport::StartGame(*this);
        EnsureCarTemplate();
        ASSERT_NE(SaveData::Instance, nullptr);
        SaveData& save = *SaveData::Instance;
        save.FirstStart = false;
        save.Mode1_UnlockedLevel = {0};
        save.TempPlayerNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        save.selectedCar = 0;
        engine::Device::OverrideSystemMemory(4096);
    }
    // Errors are broken content; the city's own faults are its builder's to report while it is a
    // stand-in.
    void TearDown() override {
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            if (line.find("city.json") == std::string::npos) ADD_FAILURE() << "error: " << line;
    }
    void Play(int lesson) {
        SaveData::Instance->Level = lesson;
        world().LoadSceneImmediate(world().SceneIndexOf("CareerMode"));
        Frames(2);
        gm = GameManager::ins.Get();
        ui = UIManager::ins.Get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(gm->currentCar.Get(), nullptr);
        ASSERT_NE(gm->currentLevelOn.Get(), nullptr);
    }
    void MoveCarTo(Entity* target) {
        Entity* car = gm->currentCar->entity();
        car->transform.SetPosition(target->transform.position());
        car->transform.SetRotation(target->transform.rotation());
        if (auto* rb = car->GetComponent<engine::Rigidbody>()) rb->velocity = {0, 0, 0};
        Frames(3);
    }
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

// Direct children only, in sibling order. Comparing the whole list therefore catches a reordered,
// missing or extra child, which matters to code that picks children by index.
std::vector<std::string> ChildNames(const Entity* e) {
    std::vector<std::string> out;
    for (const Entity* c : e->Children())
        out.push_back(c->name);
    return out;
}

// Arrows run through every gate of the route and four lamps blink round the finish, from the
// second-lowest quality up; a lesson built at the lowest has neither.
TEST_F(CareerScene, ArrowsRunThroughTheGatesAndLampsBlinkRoundTheFinishAboveTheLowestQuality) {
    for (int quality : {2, 0}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        engine::QualitySettings::SetQualityLevel(quality);
        Play(0);
        const std::vector<Entity*> arrows = world().FindAllNamed("RouteArrows", true);
        const std::vector<Entity*> flares = world().FindAllNamed("Flares", true);
        if (quality == 0) {
            EXPECT_TRUE(arrows.empty());
            EXPECT_TRUE(flares.empty());
            continue;
        }
        EXPECT_EQ(arrows.size(), world().FindObjectsOfType<CheckPoint>(true).size()) << "one strip a gate";
        for (Entity* a : arrows) {
            auto* r = a->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->material()->GetTexture(ArrowEffect::kTextureProperty), "arrow");
            ASSERT_NE(a->GetComponent<ArrowEffect>(), nullptr);
        }
        const float before = arrows.front()->GetComponent<ArrowEffect>()->t;
        Frames(5);
        EXPECT_NE(arrows.front()->GetComponent<ArrowEffect>()->t, before) << "the arrows move";
        ASSERT_EQ(flares.size(), 1u);
        auto* blink = flares.front()->GetComponent<FlareAnim1>();
        ASSERT_NE(blink, nullptr);
        ASSERT_EQ(blink->Flares.size(), 4u);
        EXPECT_NE(blink->Flares[0]->activeSelf(), blink->Flares[2]->activeSelf()) << "in pairs, in turn";
    }
}

TEST_F(CareerScene, TheControllersHoldEveryWidgetInTheOrderTheyReadThem) {
    Play(0);
    // The type is spelled out because a template argument cannot be deduced from a braced list. A
    // new button field needs its own row here, with the text equal to the field's name, or it goes
    // unchecked.
    contenttest::ExpectHeld<engine::Ref<engine::Button>>({
        {"startButton", &ui->startButton},
        {"seatBeltBtn", &ui->seatBeltBtn},
        {"okInstructionBtn", &ui->okInstructionBtn},
        {"homeBtn", &ui->homeBtn},
        {"replyBtn", &ui->replyBtn},
        {"leftIndic", &ui->leftIndic},
        {"rightIndic", &ui->rightIndic},
        {"headLight", &ui->headLight},
        {"wiperBtn", &ui->wiperBtn},
        {"cruiseBtn", &ui->cruiseBtn},
        {"accelrator", &ui->accelrator},
        {"camChanger", &ui->camChanger},
        {"closeCongoPanel", &ui->closeCongoPanel},
        {"nextBtn", &ui->nextBtn},
        {"pauseBtn", &ui->pauseBtn},
        {"p_homeBtn", &ui->p_homeBtn},
        {"p_replyBtn", &ui->p_replyBtn},
        {"p_resumeBtn", &ui->p_resumeBtn},
        {"p_steering", &ui->p_steering},
        {"p_arrow", &ui->p_arrow},
        {"p_gyro", &ui->p_gyro},
        {"p_lowQualtiy", &ui->p_lowQualtiy},
        {"p_MediumQualtiy", &ui->p_MediumQualtiy},
        {"p_HighQualtiy", &ui->p_HighQualtiy},
        {"p_musicOn", &ui->p_musicOn},
        {"p_soundOn", &ui->p_soundOn},
        {"driveNowBtn", &ui->driveNowBtn},
    });
    contenttest::ExpectHeld<engine::Ref<engine::Text>>({
        {"warningTxt", &ui->warningTxt},
        {"instructTxt", &ui->instructTxt},
        {"levelSpeedTxt", &ui->levelSpeedTxt},
        {"speedTxt", &ui->speedTxt},
        {"popUpText", &ui->popUpText},
        {"levelTime", &ui->levelTime},
        {"ruleFollowed", &ui->ruleFollowed},
        {"totalFine", &ui->totalFine},
        {"totalCash", &ui->totalCash},
        {"cashAmount", &ui->cashAmount},
    });
    contenttest::ExpectHeld<engine::Ref<engine::Image>>({
        {"popupImage", &ui->popupImage},
        {"redLight", &ui->redLight},
        {"yellowLight", &ui->yellowLight},
        {"greenLight", &ui->greenLight},
        {"effectImg", &ui->effectImg},
    });
    // Plain entities from both controllers, under the same rule as the widgets above: the
    // reference is set and the entity bears the field's name.
    const std::vector<std::pair<const char*, const engine::Ref<Entity>*>> entities = {
        {"warningPopup", &ui->warningPopup},   {"instructionPanel", &ui->instructionPanel},
        {"popupPanel", &ui->popupPanel},       {"congoPanel", &ui->congoPanel},
        {"pausePanel", &ui->pausePanel},       {"signalLightPanel", &ui->signalLightPanel},
        {"extraButtons", &ui->extraButtons},   {"flyingCoin", &ui->flyingCoin},
        {"congratsPanel", &ui->congratsPanel}, {"extraPauseBtn", &ui->extraPauseBtn},
        {"rewardedPanel", &ui->rewardedPanel}, {"completionCanvas", &gm->completionCanvas},
        {"rainDrops", &gm->rainDrops},         {"starsOnCompletion", &gm->starsOnCompletion},
        {"rearViewCam", &gm->rearViewCam},     {"loadingScreen", &gm->loadingScreen},
        {"patchParent", &gm->patchParent},
    };
    for (const auto& [name, ref] : entities) {
        EXPECT_TRUE(*ref) << name << " is not held";
        if (*ref) {
            EXPECT_EQ((*ref)->name, name);
        }
    }
    // These references are checked for presence only; their objects are not required to be named
    // after the field.
    EXPECT_TRUE(ui->customBtn && ui->gameManager && ui->signalLightPanel->GetComponent<engine::Animator>());
    EXPECT_TRUE(gm->uiManager && gm->scriptableObjects && gm->trafficComponenet && gm->vehicleCam &&
                gm->warningAudio && gm->Nightskybox);
    ASSERT_EQ(ui->carImages.size(), 4u) << "one picture per reward car";
    for (const auto& image : ui->carImages)
        EXPECT_TRUE(image);
    EXPECT_EQ(gm->startingPoints.size(), static_cast<size_t>(kLessonCount));
    EXPECT_EQ(gm->populations.size(), static_cast<size_t>(kLessonCount));

    // The child indices the controllers show and hide.
    using Names = std::vector<std::string>;
    // Index 0 is the idle look and index 1 the started one. The keyboard test below reads child 1
    // to see whether the engine was started.
    EXPECT_EQ(ChildNames(ui->startButton->entity()), (Names{"Idle", "Started"}));
    EXPECT_EQ(ChildNames(ui->seatBeltBtn->entity()), (Names{"Hint", "Icon", "Done"}));
    for (auto* lamp : {&ui->leftIndic, &ui->rightIndic, &ui->headLight, &ui->wiperBtn})
        EXPECT_EQ(ChildNames((*lamp)->entity()), (Names{"Hint", "Icon", "On"})) << (*lamp)->entity()->name;
    // The camera button's hint is not its child but the first child of the group around it, so it
    // has to be reached through the parent.
    EXPECT_EQ(ui->camChanger->entity()->Parent()->GetChild(0)->name, "Hint");
    for (auto* toggle : {&ui->p_musicOn, &ui->p_soundOn}) {
        // Only the first two children are fixed here; further ones may follow them.
        const Names names = ChildNames((*toggle)->entity());
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "On");
        EXPECT_EQ(names[1], "Off");
    }
    // The car stands on lesson 0's start, and its road pieces are in place.
    const CareerLessons::Lesson& first = CareerLessons::Get()->lessons.front();
    // Within one centimetre on the ground plane; the car's height above the road is not compared.
    EXPECT_LT(Ground(gm->currentCar->entity()->transform.position(), first.start.position), 0.01f);
    EXPECT_GT(gm->patchParent->ChildCount(), 0);
}

TEST_F(CareerScene, TheNightAndRainLessonsSetTheirSkyAndRain) {
    Play(GameManager::kNightLesson);
    EXPECT_EQ(engine::RenderSettings::skybox, gm->Nightskybox);
    EXPECT_FALSE(gm->rainDrops->activeSelf());
    EXPECT_FALSE(ui->headLight->interactable) << "the headlights wait for the instruction";

    // The second lesson is played in the same test, so this also shows that rain comes on after a
    // lesson that had none.
    Play(GameManager::kRainLesson);
    // This asks for the rain to be active along with its parents, whereas the night check above
    // looks only at the object's own switch.
    EXPECT_TRUE(gm->rainDrops->activeInHierarchy());
    EXPECT_NE(world().Find("Weather"), nullptr);
    EXPECT_FALSE(ui->wiperBtn->interactable);
}

// Every traffic-light zone watches lamps, the city's own wherever the city has a pole there.
// The railway lesson closes its crossing: the lesson's population is the city's, with the train and
// the barriers the crossing looks for; the car reaching the crossing sends the train.
TEST_F(CareerScene, TheRailwayLessonClosesTheCrossingAndSendsTheTrain) {
    Play(10);
    Entity* population = gm->currentPopulationOn.Get();
    ASSERT_NE(population, nullptr);
    EXPECT_TRUE(population->activeInHierarchy());
    // The population's child order is part of the contract: the train is taken from child 1. The
    // count is asserted first so that the lookup stays in range.
    ASSERT_GE(population->ChildCount(), 3);
    auto* train = population->GetChild(1)->GetComponent<spline::SplineMover>();
    auto* barriers = population->GetComponentInChildren<BarrierAnimations>();
    ASSERT_TRUE(train && barriers);
    // The train must be at rest before the car arrives. Without this check, a train that runs from
    // the start would pass the later one.
    EXPECT_FALSE(train->IsMoving());
    MoveCarTo(world().FindObjectOfType<TrainAllow>()->entity());
    // MoveCarTo has already run three frames; three more leave time for the crossing to react to
    // the car and start the train and barriers.
    Frames(3);
    EXPECT_TRUE(train->IsMoving());
    for (auto& arm : barriers->anim)
        EXPECT_TRUE(arm->GetBool("SignalOn"));
    EXPECT_FALSE(Logged("TrainAllow"));
}

TEST_F(CareerScene, TrafficLightZonesWatchTheCityPoles) {
    Play(2);
    std::vector<content::LessonSignalLink*> links =
        world().FindObjectsOfType<content::LessonSignalLink>(true);
    ASSERT_FALSE(links.empty());
    // A pole whose parent is a SignalFollowed zone belongs to that zone, and any other pole counts
    // as the city's. If just one city pole exists, each link must be joined to the city; if there
    // is none, only the three lamps are required.
    bool cityHasPoles = false;
    for (TrafficPole* pole : world().FindObjectsOfType<TrafficPole>(true))
        if (!pole->entity()->Parent() || !pole->entity()->Parent()->GetComponent<SignalFollowed>())
            cityHasPoles = true;
    for (content::LessonSignalLink* link : links) {
        auto* zone = link->GetComponent<SignalFollowed>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->redLight && zone->yellowLight && zone->greenLight);
        if (cityHasPoles) {
            EXPECT_TRUE(link->LinkedToCity()) << "no city pole near " << link->entity()->name;
        }
    }
}

// The slow car of the overtaking lessons is traffic like any other: ramming it from behind is fined.
TEST_F(CareerScene, RammingTheLessonsSlowCarCostsWhatRammingAnyCarCosts) {
    for (int lesson : {5, 17}) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        Play(lesson);
        const auto& slow = CareerLessons::Get()->lessons[static_cast<size_t>(lesson)].trafficCar;
        ASSERT_TRUE(slow.has_value());
        Entity* slowCar = gm->currentLevelOn->trafficCar.Get();
        ASSERT_NE(slowCar, nullptr);
        const Vector3 way = glm::normalize(slow->path[1] - slow->path[0]);

        Entity* car = gm->currentCar->entity();
        auto* body = car->GetComponent<engine::Rigidbody>();
        gm->currentCar->GetComponent<vehicle::CarController>()->externalController = true;
        body->isKinematic = false;
        car->transform.SetPosition(slowCar->transform.position() - way * 7.0f);
        car->transform.SetRotation(engine::QuaternionLookRotation(way));
        GlobalManager::Instance().cashValue = 500;
        ui->popUpText->text = "";
        for (int f = 0; f < 60 && ui->popUpText->text.empty(); ++f) {
            body->velocity = way * 8.0f;
            Frames(1);
        }
        EXPECT_EQ(ui->popUpText->text, "Hit the traffic Vehicle.");
        EXPECT_EQ(GlobalManager::Instance().cashValue, 400);
    }
}

// The pedestrian lesson's crossing has its two people waiting at the kerb; the car coming up sends
// them over, and the car must wait for them.
TEST_F(CareerScene, ThePedestrianLessonsCrossingSendsItsPeopleOverAsTheCarComes) {
    Play(22);
    Frames(2);
    auto* crossing = world().FindObjectOfType<PedestrianCrossing>();
    ASSERT_NE(crossing, nullptr) << "lesson 22 places no crossing";
    EXPECT_EQ(crossing->walkers.size(), 2u);
    EXPECT_FALSE(crossing->Clear()) << "its people wait for the car";
    EXPECT_FALSE(crossing->Occupied());
    MoveCarTo(crossing->entity());
    EXPECT_TRUE(crossing->Occupied()) << "the car's arrival sends them over";
}

TEST_F(CareerScene, TheFirstLessonIsPlayedFromTheGuidedStartToThePaidSuccessPanel) {
    const int bankBefore = SaveData::Instance->TotalCash;
    Play(0);
    auto* body = gm->currentCar->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);

    // The guided start: engine, then the belt's hint after 1.5 s, then the camera's.
    Click("HUD/startButton");
    EXPECT_TRUE(body->isKinematic) << "the car waits for the belt and the view";
    Tick(1.5);
    EXPECT_TRUE(ui->seatBeltBtn->interactable);
    Click("HUD/seatBeltBtn");
    Tick(1.5);
    Click("HUD/extraButtons/camChangerGroup/camChanger");
    EXPECT_FALSE(body->isKinematic) << "the camera choice lets the car go";
    const int startPay = GlobalManager::Instance().cashValue;
    EXPECT_EQ(startPay, 1000) << "engine and seat belt each pay a rule";

    // The car jumps from checkpoint to checkpoint here, which would land it on whatever traffic is
    // in its lane there: the town's traffic stays at home for this drive.
    gm->trafficComponenet->entity()->SetActive(false);
    LevelInfo* route = gm->currentLevelOn.Get();
    for (auto& cp : route->checkPoints) {
        ASSERT_TRUE(cp->activeSelf()) << cp->name << " is not the one to reach next";
        MoveCarTo(cp.Get());
        EXPECT_FALSE(cp->activeSelf()) << cp->name << " was not passed";
    }
    ASSERT_TRUE(route->finishLine->activeSelf()) << "the finish spot is not shown after the last checkpoint";
    MoveCarTo(route->finishLine.Get());
    EXPECT_TRUE(gm->isGameOver);

    Tick(5.1);
    EXPECT_TRUE(ui->congratsPanel->activeInHierarchy());
    Tick(5.1);
    EXPECT_TRUE(gm->completionCanvas->activeInHierarchy());
    const int earned = GlobalManager::Instance().cashValue;
    EXPECT_EQ(earned, startPay) << "a rule zone lies on a checkpoint or the finish";
    EXPECT_EQ(SaveData::Instance->TotalCash, bankBefore + earned);
    const auto& unlocked = SaveData::Instance->Mode1_UnlockedLevel;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), 1), unlocked.end()) << "lesson 1 is unlocked";
    EXPECT_TRUE(ui->nextBtn->entity()->activeInHierarchy());
}

// Escape answers what is on top: nothing while the result counts up, then the result's way home;
// it never pauses the lesson behind its result.
TEST_F(CareerScene, EscapeOnTheResultLeavesForHomeAndNeverPausesBehindIt) {
    Play(0);
    gm->LevelFinish();
    Tick(5.1);
    ASSERT_TRUE(ui->congratsPanel->activeInHierarchy());
    Key("escape", true);
    Key("escape", false);
    EXPECT_FALSE(ui->pausePanel->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Tick(5.1);
    ASSERT_TRUE(gm->completionCanvas->activeInHierarchy());
    Key("escape", true);
    Key("escape", false);
    EXPECT_FALSE(ui->pausePanel->activeInHierarchy());
    EXPECT_TRUE(gm->loadingScreen->activeInHierarchy()) << "on the way home";
    Tick(2.5);
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
}

// On a keyboard: I starts the engine, Escape pauses the lesson and resumes it again.
TEST_F(CareerScene, KeysPressTheCabinsButtonsAndEscapePausesAndResumes) {
    // The started look must be hidden at first, or seeing it after the key press would prove
    // nothing.
    Play(0);
    Entity* started = ui->startButton->entity()->GetChild(1);
    ASSERT_FALSE(started->activeSelf());
    // A press is a key down followed by a key up. The release is needed for Escape in particular,
    // since the second press must count as a new one and not as the key still being held.
    Key("i", true);
    Key("i", false);
    EXPECT_TRUE(started->activeSelf()) << "the engine button was pressed";

    Key("escape", true);
    Key("escape", false);
    // The wait is counted in frames, not game seconds, because game time stands still while the
    // lesson is paused.
    Frames(30);
    EXPECT_TRUE(ui->pausePanel->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Key("escape", true);
    Key("escape", false);
    Frames(30);
    EXPECT_FALSE(ui->pausePanel->activeInHierarchy()) << "the second press resumes";
    // Resuming must restore the time scale as well as hide the panel; otherwise the lesson would
    // look resumed but stay frozen. Exact comparison works because 0 and 1 have exact float
    // values.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// ==== What the player sees on the lesson's screens ====

// The panels that answer a lesson's result come on top of it: a car won after lesson 5, Modern Mode
// opened after lesson 6. Their button is where a finger finds it, and pressing it does its work.
struct OnTheResult {
    int lesson;
    const char* panel;
    const char* button;
};

class CareerResultPanels : public CareerScene, public ::testing::WithParamInterface<OnTheResult> {};

TEST_P(CareerResultPanels, ComeOnTopOfTheResultAndTheirButtonTakesTheTap) {
    const OnTheResult& c = GetParam();
    SaveData& save = *SaveData::Instance;
    save.Mode1_UnlockedLevel.clear();
    for (int i = 0; i <= c.lesson; ++i)
        save.Mode1_UnlockedLevel.push_back(i);
    save.CarReward = 4; // the fifth reward counter pays the car of lesson 5
    save.valetModeUnlock = false;
    Play(c.lesson);
    gm->LevelFinish();
    Tick(5.1);
    Tick(5.1 + 3.6); // the result, then what it gives
    ASSERT_TRUE(gm->completionCanvas->activeInHierarchy());
    Entity* panel = Get(std::string("HUD/") + c.panel);
    ASSERT_TRUE(panel->activeInHierarchy());
    Entity* button = Get(std::string("HUD/") + c.panel + "/" + c.button);
    EXPECT_TRUE(contenttest::Reachable(world(), button));
    for (const engine::Text* t : panel->GetComponentsInChildren<engine::Text>())
        EXPECT_TRUE(contenttest::ReadsClean(world(), t));

    contenttest::Tap(*this, button);
    EXPECT_FALSE(panel->activeInHierarchy()) << "the tap reached " << c.button;
}

TEST_F(CareerScene, TheCarWonAfterLessonFiveIsDrivenFromItsPanel) {
    SaveData& save = *SaveData::Instance;
    save.Mode1_UnlockedLevel = {0, 1, 2, 3, 4};
    save.CarReward = 4;
    Play(4);
    gm->LevelFinish();
    Tick(10.2);
    ASSERT_TRUE(ui->rewardedPanel->activeInHierarchy());
    contenttest::Tap(*this, ui->driveNowBtn->entity());
    EXPECT_TRUE(gm->loadingScreen->activeInHierarchy()) << "on the way to the next lesson";
    EXPECT_EQ(save.selectedCar, 3) << "in the car just won";
}

TEST_F(CareerScene, ClosingModernModesNewsLeavesTheResultsButtonsToTheFinger) {
    SaveData::Instance->Mode1_UnlockedLevel = {0, 1, 2, 3, 4, 5};
    SaveData::Instance->valetModeUnlock = false;
    Play(5);
    gm->LevelFinish();
    Tick(10.2 + 3.6);
    ASSERT_TRUE(ui->congoPanel->activeInHierarchy());
    contenttest::Tap(*this, ui->closeCongoPanel->entity());
    for (const auto* b : {&ui->nextBtn, &ui->homeBtn, &ui->replyBtn})
        EXPECT_TRUE(contenttest::Reachable(world(), (*b)->entity()));
}

INSTANTIATE_TEST_SUITE_P(Lessons, CareerResultPanels,
                         ::testing::Values(OnTheResult{4, "rewardedPanel", "driveNowBtn"},
                                           OnTheResult{5, "congoPanel", "closeCongoPanel"}),
                         [](const auto& info) { return std::string(info.param.panel); });

// A cabin toggle's icon shows clean in every look the lesson gives it: asking for a tap, and on.
TEST_F(CareerScene, CabinButtonIconsShowCleanWhenAskedForAndWhenOn) {
    Play(0);
    struct Look {
        engine::Button* button;
        int hint, on; // the child indices the controller and the car switch
    };
    const Look looks[] = {{ui->seatBeltBtn.Get(), 0, 2},
                          {ui->leftIndic.Get(), 0, 2},
                          {ui->rightIndic.Get(), 0, 2},
                          {ui->headLight.Get(), 0, 2},
                          {ui->wiperBtn.Get(), 0, 2}};
    ui->extraButtons->SetActive(true);
    for (const Look& l : looks) {
        ASSERT_NE(l.button, nullptr);
        Entity* e = l.button->entity();
        SCOPED_TRACE(e->name);
        const engine::Image* icon = e->GetChild(1)->GetComponentInChildren<engine::Image>();
        ASSERT_NE(icon, nullptr);
        for (const auto& [hint, on] : {std::pair{true, false}, {false, true}, {true, true}}) {
            e->GetChild(l.hint)->SetActive(hint);
            e->GetChild(l.on)->SetActive(on);
            Frames(1);
            EXPECT_TRUE(contenttest::IconClear(world(), icon)) << "hint " << hint << ", on " << on;
            for (int child : {l.hint, l.on})
                if (e->GetChild(child)->activeSelf()) {
                    bool drawsSomething = false;
                    for (const engine::Graphic* g :
                         e->GetChild(child)->GetComponentsInChildren<engine::Graphic>())
                        drawsSomething = drawsSomething || g->color.a > 0.2f;
                    EXPECT_TRUE(drawsSomething) << e->GetChild(child)->name << " shows nothing";
                }
        }
        e->GetChild(l.hint)->SetActive(false);
        e->GetChild(l.on)->SetActive(false);
    }
}

// The guided start as the learner meets it: the belt asks for a tap, is fastened, then the camera
// asks; each icon stays clear.
TEST_F(CareerScene, TheGuidedStartsHintsAndMarksLeaveTheIconsClear) {
    Play(0);
    const engine::Image* belt =
        ui->seatBeltBtn->entity()->GetChild(1)->GetComponentInChildren<engine::Image>();
    const engine::Image* view =
        ui->camChanger->entity()->GetChild(1)->GetComponentInChildren<engine::Image>();
    Click("HUD/startButton");
    Tick(1.6);
    ASSERT_TRUE(ui->seatBeltBtn->entity()->GetChild(0)->activeInHierarchy()) << "the belt asks for a tap";
    EXPECT_TRUE(contenttest::IconClear(world(), belt));
    Click("HUD/seatBeltBtn");
    ASSERT_TRUE(ui->seatBeltBtn->entity()->GetChild(2)->activeInHierarchy()) << "fastened";
    EXPECT_TRUE(contenttest::IconClear(world(), belt));
    Tick(1.6);
    ASSERT_TRUE(ui->camChanger->entity()->Parent()->GetChild(0)->activeInHierarchy()) << "the view asks";
    EXPECT_TRUE(contenttest::IconClear(world(), view));
}

// The rule pop-up's text goes with its moment: shown with the toast, gone when the toast is.
TEST_F(CareerScene, TheRulePopUpsTextGoesWithItsToast) {
    Play(0);
    const engine::Text* text = ui->popUpText.Get();
    ASSERT_NE(text, nullptr);
    auto shows = [&](const std::string& words) {
        return text->entity()->activeInHierarchy() && text->text == words && text->color.a > 0;
    };
    struct Moment {
        const char* press;
        double wait; // before the press
        const char* words;
    };
    const Moment moments[] = {{"HUD/startButton", 0, "You started the Engine."},
                              {"HUD/seatBeltBtn", 0.5, "You put the seat belt."}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.words);
        Tick(m.wait);
        Click(m.press);
        EXPECT_TRUE(shows(m.words));
        Tick(0.6);
        EXPECT_TRUE(shows(m.words)) << "still its moment";
        Tick(0.7);
        EXPECT_FALSE(shows(m.words)) << "the toast is gone, and its words with it";
        EXPECT_FALSE(ui->popupImage->entity()->activeInHierarchy());
    }
    Tick(40);
    EXPECT_FALSE(text->entity()->activeInHierarchy() && !text->text.empty() && text->text != " ");
}

// The lesson as it is driven, the guided start done: the HUD keeps to the edges and leaves at least
// three quarters of a 1280 x 720 screen to the road, and every one of its controls is a finger's.
TEST_F(CareerScene, TheDrivingHudLeavesThreeQuartersOfTheViewClear) {
    Play(0);
    Click("HUD/startButton");
    Tick(1.6);
    Click("HUD/seatBeltBtn");
    Tick(1.6);
    Click("HUD/extraButtons/camChangerGroup/camChanger");
    Tick(3); // the rule toasts have gone
    ASSERT_FALSE(ui->startButton->entity()->activeInHierarchy()) << "the engine runs";
    ASSERT_TRUE(ui->extraButtons->activeInHierarchy());
    ASSERT_FALSE(Get("HUD/popupPanel/ruleToast")->activeInHierarchy());
    const double covered = contenttest::CoveredShare(world(), 1280, 720);
    EXPECT_LE(covered, 0.25) << "the HUD covers " << covered * 100 << " % of the view";
    EXPECT_GT(covered, 0.05) << "the HUD is shown";
    // While the engine waits to start, its button too.
    Play(1);
    EXPECT_TRUE(ui->startButton->entity()->activeInHierarchy());
    EXPECT_LE(contenttest::CoveredShare(world(), 1280, 720), 0.25);
}

// The toast at the top: a kept rule on green with a tick, a broken one on red with a warning sign,
// the game's words word for word, for two seconds; then it is gone.
TEST_F(CareerScene, RuleFeedbackIsAToastAtTheTopForTwoSeconds) {
    Play(0);
    Entity* toast = Get("HUD/popupPanel/ruleToast");
    ASSERT_NE(toast, nullptr);
    auto* words = toast->Find("text")->GetComponent<engine::Text>();
    auto* icon = toast->Find("icon")->GetComponent<engine::Image>();
    EXPECT_FALSE(toast->activeInHierarchy());
    Click("HUD/startButton");
    ASSERT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(words->text, "You started the Engine.");
    EXPECT_EQ(icon->sprite, "check");
    const engine::Color kept = toast->GetComponent<engine::Image>()->color;
    EXPECT_GT(kept.g, kept.r) << "green";
    EXPECT_TRUE(contenttest::ReadsClean(world(), words));
    const engine::Rect r = contenttest::ScreenRectOf(toast);
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    EXPECT_NEAR(r.center().x, screen.x / 2, 1) << "at the top centre";
    EXPECT_GT(r.y, screen.y * 0.7f);
    Tick(1.8);
    EXPECT_TRUE(toast->activeInHierarchy()) << "still up after the game's own pop-up has gone";
    Tick(0.4);
    EXPECT_FALSE(toast->activeInHierarchy()) << "gone after two seconds";

    // A broken rule: the game's violation colour.
    ui->popUpText->text = "Speed Limit Increase";
    ui->popupImage->color = ui->ruleViolateColor;
    ui->popupImage->entity()->SetActive(true);
    Frames(1);
    ASSERT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(words->text, "Speed Limit Increase");
    EXPECT_EQ(icon->sprite, "alert");
    const engine::Color broken = toast->GetComponent<engine::Image>()->color;
    EXPECT_GT(broken.r, broken.g) << "red";
}

// The small map shows the lesson's route from its start over its checkpoints to the finish, rings the
// checkpoint the lesson waits for and moves the car's arrow with the car.
TEST_F(CareerScene, TheMapShowsTheRouteTheNextCheckpointAndTheCar) {
    Play(0);
    auto* map = Get("HUD/miniMap")->GetComponent<MiniMap>();
    ASSERT_NE(map, nullptr);
    LevelInfo* route = gm->currentLevelOn.Get();
    ASSERT_FALSE(route->checkPoints.empty());
    Frames(1);
    const size_t stops = route->checkPoints.size() + 2; // start, checkpoints, finish
    EXPECT_EQ(map->shown().route.size(), stops);
    EXPECT_EQ(map->segments().size(), stops - 1);
    EXPECT_EQ(map->shown().next, 1) << "the first checkpoint";
    const engine::Rect frame = contenttest::ScreenRectOf(map->entity());
    for (const auto& stop : map->stops())
        EXPECT_TRUE(frame.Contains(contenttest::ScreenRectOf(stop->entity()).center())) << "inside the frame";
    ASSERT_TRUE(map->nextRing()->entity()->activeInHierarchy());
    EXPECT_EQ(contenttest::ScreenRectOf(map->nextRing()->entity()).center(),
              contenttest::ScreenRectOf(map->stops()[1]->entity()).center());
    ASSERT_TRUE(map->carArrow()->entity()->activeInHierarchy());
    EXPECT_LT(glm::length(contenttest::ScreenRectOf(map->carArrow()->entity()).center() -
                          contenttest::ScreenRectOf(map->stops()[0]->entity()).center()),
              2.0f)
        << "the car is at the start";

    // Through the first checkpoint: the ring moves on to the next stop, the arrow with the car.
    MoveCarTo(route->checkPoints[0].Get());
    Frames(2);
    EXPECT_EQ(map->shown().next, 2);
    EXPECT_EQ(contenttest::ScreenRectOf(map->nextRing()->entity()).center(),
              contenttest::ScreenRectOf(map->stops()[2]->entity()).center());
    EXPECT_LT(glm::length(contenttest::ScreenRectOf(map->carArrow()->entity()).center() -
                          contenttest::ScreenRectOf(map->stops()[1]->entity()).center()),
              2.0f);
}

// The horn: a finger held on its button sounds the car's horn and lights the button; lifting it
// stops both. The parking levels have the same button in the same place.
TEST_F(CareerScene, TheHornSoundsWhileItsButtonIsHeld) {
    Play(1);
    Click("HUD/startButton");
    Tick(0.5);
    CarSounds* car = CarSounds::Player();
    ASSERT_NE(car, nullptr);
    Entity* horn = Get("HUD/extraButtons/hornBtn");
    ASSERT_TRUE(horn->activeInHierarchy());
    std::string why;
    ASSERT_TRUE(Press("HUD/extraButtons/hornBtn", &why)) << why;
    Frames(1);
    EXPECT_TRUE(car->hornHeld);
    EXPECT_TRUE(horn->Find("On")->activeInHierarchy()) << "lit while it sounds";
    ASSERT_TRUE(Release("HUD/extraButtons/hornBtn", &why)) << why;
    Frames(1);
    EXPECT_FALSE(car->hornHeld);
    EXPECT_FALSE(horn->Find("On")->activeInHierarchy());
}

} // namespace
