// The shipped parking levels as driving problems: every bay reached by every car of the garage, the
// levels that say they need reversing holding no forward-only way in, the others one, and a curve from
// an easy first level to a tight last one.
#include "autopilot/ParkingPlanner.h"
#include "autopilot/ParkingScene.h"
#include "content/Cars.h"
#include "content/ParkingData.h"
#include "content/Scenes.h"
#include "core/SpawnerObjects.h"
#include "parking/EaseParkingInfo.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingManager.h"
#include "support/SceneFixture.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using parkingplan::Box;
using parkingplan::Pose;

constexpr float kPi = 3.14159265358979f;

// A car of the garage as the planner sees it.
struct Body {
    float halfWidth, halfLength, turnRadius;
};

// The autopilot's planning: its tighter room (0.2 m kept, turns 1.1 times full lock at its parking
// pace), so a bay it reaches this way it reaches in the game.
constexpr float kAutopilotMargin = 0.2f;
constexpr float kAutopilotSlack = 1.1f;

class ParkingManoeuvres : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        content::RegisterScenes(world());
        catalogue = SpawnerObjects::Get();
        data = engine::Assets::Load<content::ParkingData>(content::ParkingData::kAssetPath);
        cars = engine::Assets::Load<content::CarData>(content::CarData::kAssetPath);
        ASSERT_TRUE(catalogue && data && cars);
        // The most nimble car there could be (the narrowest, shortest and tightest turning of the
        // garage in one) and the clumsiest: a way in for the clumsiest is one for every car, and no
        // forward way in for the nimblest is none for any.
        nimble = {1e9f, 1e9f, 1e9f};
        clumsy = {0, 0, 0};
        clumsyAtFullLock = {0, 0, 0};
        for (const content::CarModel& c : cars->cars) {
            const float wheelbase = c.size.z - 1.5f;
            const float full = wheelbase / std::tan(c.steerLock * kPi / 180);
            // The autopilot parks at 5 km/h, where the lock is a little less than full.
            const float pace = wheelbase / std::tan((c.steerLock - (c.steerLock - 12) * 0.05f) * kPi / 180);
            nimble = {std::min(nimble.halfWidth, c.size.x / 2), std::min(nimble.halfLength, c.size.z / 2),
                      std::min(nimble.turnRadius, full)};
            clumsy = {std::max(clumsy.halfWidth, c.size.x / 2), std::max(clumsy.halfLength, c.size.z / 2),
                      std::max(clumsy.turnRadius, pace * kAutopilotSlack)};
            clumsyAtFullLock = {clumsy.halfWidth, clumsy.halfLength,
                                std::max(clumsyAtFullLock.turnRadius, full)};
        }
    }

    // One level laid out in the world with its mode's ground: the bay, where the drive to it starts
    // (the valet drop-off, the top of the lift, or the start point) and what stands in the way there.
    struct Level {
        Box bay;
        Pose start;
        std::vector<Box> obstacles;
        float bayWidth = 0, bayLength = 0;
    };

    Level Lay(bool valet, size_t index) {
        Level out;
        Entity* env =
            world().Instantiate(valet ? ParkingManager::kValetEnvPath : ParkingManager::kEaseEnvPath);
        const std::string path = (valet ? catalogue->valetParkingLevel : catalogue->easeParkingLevels)[index];
        Entity* layout = world().Instantiate(path);
        EXPECT_TRUE(env && layout) << path;
        if (!env || !layout) return out;
        Entity* bay = layout->Find(valet ? "spot1" : "spot");
        auto* box = bay ? bay->GetComponent<engine::BoxCollider>() : nullptr;
        EXPECT_NE(box, nullptr) << path;
        if (!box) return out;
        float low = 0, high = 0;
        out.bay = parkingplan::GroundBox(*box, &low, &high);
        out.bayWidth = 2 * out.bay.halfWidth;
        out.bayLength = 2 * out.bay.halfLength;
        const content::ParkingStart& spawn = (valet ? data->valetSpawns : data->easeSpawns)[index];
        const float yaw = spawn.yaw * kPi / 180;
        out.start = {spawn.position.x, spawn.position.z, yaw};
        float y = spawn.position.y;
        if (valet) {
            // The bay's drive starts where the car was held, on the drop-off it drove straight onto.
            const engine::Vector3 drop = layout->Find("spot0")->transform.position();
            out.start = {drop.x, drop.z, yaw};
        } else if (Entity* lift = layout->GetComponent<EaseParkingInfo>()->Elevator.Get()) {
            // Let go at the top of the lift, its nose in the lifter volume near the platform's far end.
            const engine::Vector3 top = lift->transform.position();
            out.start = {top.x, top.z + 1.5f - clumsy.halfLength, yaw};
            y = bay->transform.position().y;
        }
        out.obstacles = parkingplan::SceneObstacles(world(), y, nullptr);
        world().Destroy(env);
        world().Destroy(layout);
        Frames(1);
        return out;
    }

    static std::optional<std::vector<parkingplan::Step>> Drive(const Level& l, const Body& car, bool reverse,
                                                               float margin, float inside, Pose start) {
        parkingplan::Problem p;
        p.start = start;
        p.halfWidth = car.halfWidth;
        p.halfLength = car.halfLength;
        p.turnRadius = car.turnRadius;
        p.margin = margin;
        p.inside = inside;
        p.allowReverse = reverse;
        p.bay = l.bay;
        p.obstacles = l.obstacles;
        p.minX = start.x - 60;
        p.maxX = start.x + 60;
        p.minZ = start.z - 60;
        p.maxZ = start.z + 60;
        return parkingplan::Plan(p);
    }

    std::shared_ptr<SpawnerObjects> catalogue;
    std::shared_ptr<const content::ParkingData> data;
    std::shared_ptr<const content::CarData> cars;
    Body nimble{}, clumsy{}, clumsyAtFullLock{};
};

TEST_F(ParkingManoeuvres, EveryBayIsReachedByEveryCarAndOnlyBackwardsWhereTheLevelSaysSo) {
    int reversing = 0, levels = 0;
    for (bool valet : {true, false}) {
        const std::vector<content::ParkingLevelFacts>& facts = valet ? data->valetLevels : data->easeLevels;
        ASSERT_EQ(facts.size(), (valet ? catalogue->valetParkingLevel : catalogue->easeParkingLevels).size());
        for (size_t i = 0; i < facts.size(); ++i) {
            SCOPED_TRACE(std::string(valet ? "valet " : "ease ") + std::to_string(i) + ": " +
                         facts[i].manoeuvre);
            const Level l = Lay(valet, i);
            ++levels;
            // Wide and long enough for the biggest car with room to spare inside the lines.
            EXPECT_GE(l.bayWidth, 2 * clumsy.halfWidth + 0.55f);
            EXPECT_GE(l.bayLength, 2 * clumsy.halfLength + 0.55f);
            // Reachable the way the autopilot plans, by the clumsiest car there is.
            const auto way = Drive(l, clumsy, true, kAutopilotMargin, 0.15f, l.start);
            EXPECT_TRUE(way.has_value()) << "no way into the bay for every car";
            // Forwards only, at full lock and brushing past everything, with slack in the lines.
            const auto nose =
                Drive(l, facts[i].reverse ? nimble : clumsyAtFullLock, false, 0.05f, 0.05f, l.start);
            if (facts[i].reverse) {
                ++reversing;
                EXPECT_FALSE(nose.has_value()) << "said to need reversing, yet even the nimblest car drives "
                                                  "in forwards";
                if (way) {
                    EXPECT_TRUE(std::any_of(way->begin(), way->end(), [](const auto& s) {
                        return s.reverse;
                    })) << "the planned way in backs in";
                }
            } else {
                EXPECT_TRUE(nose.has_value())
                    << "said to be driven in forwards, yet the clumsiest car cannot";
            }
        }
    }
    EXPECT_GE(2 * reversing, levels) << "at least half the levels need reversing";
}

// The curve: each mode opens with a roomy forward bay and ends on a tight one that needs reversing;
// the bays of its second half are narrower, on average, than those of its first.
TEST_F(ParkingManoeuvres, EachModeGoesFromARoomyForwardBayToATightReverse) {
    for (bool valet : {true, false}) {
        SCOPED_TRACE(valet ? "valet" : "ease");
        const std::vector<content::ParkingLevelFacts>& facts = valet ? data->valetLevels : data->easeLevels;
        ASSERT_GE(facts.size(), 4u);
        EXPECT_FALSE(facts.front().reverse);
        EXPECT_TRUE(facts.back().reverse);
        std::vector<float> widths;
        for (size_t i = 0; i < facts.size(); ++i)
            widths.push_back(Lay(valet, i).bayWidth);
        const size_t half = widths.size() / 2;
        float first = 0, second = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            (i < half ? first : second) += widths[i];
        EXPECT_LT(second / static_cast<float>(widths.size() - half), first / static_cast<float>(half));
        EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), widths.front())
            << "the first bay is the roomiest";
        EXPECT_LT(widths.back(), widths.front());
        // No two levels of a mode ask for the same thing in the same words.
        for (size_t i = 0; i < facts.size(); ++i)
            for (size_t j = i + 1; j < facts.size(); ++j)
                EXPECT_NE(facts[i].manoeuvre, facts[j].manoeuvre) << i << " and " << j;
    }
}

} // namespace
