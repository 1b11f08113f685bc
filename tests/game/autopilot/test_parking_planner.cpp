// ParkingPlanner: drives found forwards and backwards into a bay, round what is in the way, and none
// where there is none.
#include "autopilot/ParkingPlanner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using parkingplan::Box;
using parkingplan::Pose;
using parkingplan::Problem;

constexpr float kPi = 3.14159265358979f;

// A hatchback-sized car at the origin facing +z.
Problem Car() {
    Problem p;
    p.start = {0, 0, 0};
    p.halfWidth = 0.85f;
    p.halfLength = 1.95f;
    p.turnRadius = 4.0f;
    p.margin = 0.2f;
    p.minX = -40;
    p.maxX = 40;
    p.minZ = -40;
    p.maxZ = 60;
    return p;
}

// A wall from (x0, z0) to (x1, z1), 0.4 m thick.
Box Wall(float x0, float z0, float x1, float z1) {
    const float dx = x1 - x0, dz = z1 - z0;
    return {(x0 + x1) / 2, (z0 + z1) / 2, std::atan2(dx, dz), 0.2f, std::hypot(dx, dz) / 2};
}

// A lane 5 m wide, closed at z = -20 and z = 30: too narrow to turn round in.
std::vector<Box> ClosedLane() {
    return {Wall(-2.5f, -20, -2.5f, 30), Wall(2.5f, -20, 2.5f, 30), Wall(-2.5f, 30, 2.5f, 30),
            Wall(-2.5f, -20, 2.5f, -20)};
}

bool Clear(const std::vector<parkingplan::Step>& drive, const Problem& p) {
    for (const parkingplan::Step& s : drive)
        for (const Box& o : p.obstacles)
            if (parkingplan::Overlaps(parkingplan::Footprint(s.pose, p.halfWidth, p.halfLength, 0), o))
                return false;
    return true;
}

int Legs(const std::vector<parkingplan::Step>& drive) {
    int legs = 1;
    for (size_t i = 2; i < drive.size(); ++i)
        legs += drive[i].reverse != drive[i - 1].reverse;
    return legs;
}

TEST(ParkingPlanner, FindsTheDrivesThereAreAndNoneWhereThereAreNone) {
    struct Case {
        std::string what;
        Box bay;
        std::vector<Box> obstacles;
        bool allowReverse;
        bool found;
        bool endsBackwards;
    };
    std::vector<Box> lane = ClosedLane();
    std::vector<Box> blocked = lane;
    blocked.push_back(Wall(-2.5f, 14, 2.5f, 14));
    std::vector<Box> cone = {{0, 8, 0, 0.3f, 0.3f}};
    const std::vector<Case> cases = {
        {"a bay straight ahead, forwards", {0, 20, 0, 1.5f, 3}, {}, false, true, false},
        {"round a cone in the way", {0, 20, 0, 1.5f, 3}, cone, true, true, false},
        // Behind the car in a lane too narrow to turn round in: only backwards.
        {"a bay behind, forwards only", {0, -12, 0, 1.5f, 3}, lane, false, false, false},
        {"a bay behind", {0, -12, 0, 1.5f, 3}, lane, true, true, true},
        {"a bay ahead in the lane, forwards only", {0, 20, 0, 1.5f, 3}, lane, false, true, false},
        {"a bay behind a wall across the lane", {0, 20, 0, 1.5f, 3}, blocked, true, false, false},
        {"a bay narrower than the car", {0, 20, 0, 0.8f, 3}, {}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem p = Car();
        p.bay = c.bay;
        p.obstacles = c.obstacles;
        p.allowReverse = c.allowReverse;
        p.maxExpansions = 40000;
        const auto drive = parkingplan::Plan(p);
        ASSERT_EQ(drive.has_value(), c.found);
        if (!drive) continue;
        const parkingplan::Step& last = drive->back();
        EXPECT_TRUE(parkingplan::Inside(parkingplan::Footprint(last.pose, p.halfWidth, p.halfLength, 0),
                                        p.bay, p.inside))
            << "ends inside the lines";
        EXPECT_TRUE(Clear(*drive, p)) << "touches nothing on the way";
        if (!c.allowReverse) {
            EXPECT_EQ(Legs(*drive), 1);
        }
        EXPECT_EQ(last.reverse, c.endsBackwards);
        for (size_t i = 1; i < drive->size(); ++i) {
            const Pose a = (*drive)[i - 1].pose, b = (*drive)[i].pose;
            EXPECT_LT(std::hypot(b.x - a.x, b.z - a.z), 0.5f) << "points close together at " << i;
        }
    }
}

TEST(ParkingPlanner, BoxesOverlapAndContainAsTheyLie) {
    const Box a{0, 0, 0, 1, 2};
    EXPECT_TRUE(parkingplan::Overlaps(a, {1.9f, 0, 0, 1, 1}));
    EXPECT_FALSE(parkingplan::Overlaps(a, {2.1f, 0, 0, 1, 1}));
    // Turned a quarter, the long side lies across: it now reaches 2 m to the side.
    EXPECT_TRUE(parkingplan::Overlaps({0, 0, kPi / 2, 1, 2}, {2.9f, 0, 0, 1, 1}));
    // Turned an eighth, corners reach further than the sides.
    EXPECT_TRUE(parkingplan::Overlaps({0, 0, kPi / 4, 1, 1}, {2.3f, 0, 0, 1, 1}));
    EXPECT_FALSE(parkingplan::Overlaps({0, 0, 0, 1, 1}, {2.3f, 0, 0, 1, 1}));
    EXPECT_TRUE(parkingplan::Inside({0, 0, 0, 0.8f, 1.8f}, a, 0.15f));
    EXPECT_FALSE(parkingplan::Inside({0, 0, 0, 0.8f, 1.8f}, a, 0.25f)) << "too little slack";
    EXPECT_FALSE(parkingplan::Inside({0, 0, 0.3f, 0.8f, 1.8f}, a, 0.0f))
        << "askew, a corner is over the line";
}

} // namespace
