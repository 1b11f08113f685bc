// The zebra crossing judged by driving the career car up to it: its people wait at the kerb for the
// car, walk over as it comes, and the car is paid for waiting and fined for driving on while they cross.
#include "game/career/RuleZoneFixture.h"

#include "world/Civilian_move.h"
#include "world/PedestrianCrossing.h"

#include "career/DirectionalArrow.h"
#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace careertest {
namespace {

// The zone spans z 19..31 of the side lane, the zebra 31..35 beyond it.
constexpr float kZoneZ = 25;
constexpr float kZoneDepth = 12;
constexpr float kZebraZ = kZoneZ + 8;
// 16 m over at 2 m/s: eight seconds on the zebra.
constexpr float kWalkSpeed = 2;
constexpr float kWalkHalf = 8;

class Crossing : public RuleZoneFixture {
public:
    Civilian_move* walker = nullptr;
    PedestrianCrossing* crossing = nullptr;

    // A fresh attempt on the side lane with the crossing and a walker from `fromX` to `toX`
    // (relative to the lane) at z.
    void Lay(float fromX = kWalkHalf, float toX = -kWalkHalf, float z = kZebraZ) {
        StartLevel(kLevel);
        Controller()->externalController = true;
        Build([&](engine::World& w) {
            engine::Entity* ahead = w.CreateEntity("FarAhead");
            ahead->transform.SetPosition({kLaneX, 0, 1000});
            Car()->directionalArrow->target = ahead;
            auto point = [&](const char* name, float x) {
                engine::Entity* e = w.CreateEntity(name);
                e->transform.SetPosition({kLaneX + x, 0, z});
                return e;
            };
            engine::Entity* person = w.CreateEntity("Pedestrian");
            person->transform.SetPosition({kLaneX + fromX, 0, z});
            walker = person->AddComponent<Civilian_move>();
            walker->PointA = point("A", fromX);
            walker->PointB = point("B", toX);
            walker->Speed = kWalkSpeed;

            engine::Entity* zone = w.CreateEntity("Crossing");
            zone->transform.SetPosition({kLaneX, 0, kZoneZ});
            auto* box = zone->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {10, 3, kZoneDepth};
            crossing = zone->AddComponent<PedestrianCrossing>();
        });
        PlaceCar(0);
        Arm();
        SetCash(500);
        GlobalManager::Instance().totalFine = 0;
    }
    float WalkerX() const { return walker->transform().position().x - kLaneX; }
    bool ZoneArmed() const { return crossing->GetComponent<engine::BoxCollider>()->enabled(); }
};

TEST_F(Crossing, ItsPeopleWaitAtTheKerbUntilTheCarComesAndStandOverUntilItHasGoneBy) {
    Lay();
    ASSERT_EQ(crossing->walkers.size(), 1u) << "the walker over the zebra is the crossing's";
    Tick(3);
    EXPECT_NEAR(WalkerX(), kWalkHalf, 0.1f) << "nobody steps out before the car comes";
    EXPECT_FALSE(crossing->Clear());
    EXPECT_FALSE(crossing->Occupied());

    DriveTo(22, 5); // into the zone
    EXPECT_TRUE(crossing->Occupied()) << "the car's arrival sends them over";
    Tick(1);
    EXPECT_LT(WalkerX(), kWalkHalf - 2);
    Tick(8);
    EXPECT_NEAR(WalkerX(), -kWalkHalf, 0.01f);
    EXPECT_TRUE(crossing->Clear());
    Tick(3);
    EXPECT_NEAR(WalkerX(), -kWalkHalf, 0.01f) << "over, it waits for the car to go by";

    DriveTo(40, 5);
    Tick(2);
    EXPECT_GT(WalkerX(), -kWalkHalf + 3) << "then walks on as before";
}

TEST_F(Crossing, OnlyAWalkOverTheZebraFromOneSideOfTheLanesToTheOtherIsTheCrossings) {
    struct Case {
        const char* what;
        float fromX, toX, z;
        bool taken;
    } cases[] = {
        {"over the zebra", kWalkHalf, -kWalkHalf, kZebraZ, true},
        {"over it the other way", -kWalkHalf, kWalkHalf, kZebraZ + 1.5f, true},
        {"along the pavement", kWalkHalf, kWalkHalf + 20, kZebraZ, false},
        {"over the road further on", kWalkHalf, -kWalkHalf, kZebraZ + 10, false},
        {"onto the lane and back", kWalkHalf, 0, kZebraZ, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.fromX, c.toX, c.z);
        EXPECT_EQ(crossing->walkers.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(crossing->Clear(), !c.taken) << "only its own people hold the car";
    }
}

TEST_F(Crossing, WaitingForThemPaysAndDrivingOnWhileTheyCrossIsFined) {
    struct Case {
        const char* what;
        double waitInside; // seconds standing in the zone before driving on, -1: never stops
        bool reverse;      // backs out instead of driving on
        bool nobody;       // the walker is switched off, as on a small device
        const char* popUp;
        int cash, fines;
        bool disarmed;
    } cases[] = {
        {"waits until they are over", 8, false, false, PedestrianCrossing::kGaveWay, 1000, 0, true},
        {"drives on through them", -1, false, false, PedestrianCrossing::kDroveOn, 400, 100, true},
        {"stops, then goes while they cross", 1, false, false, PedestrianCrossing::kDroveOn, 400, 100, true},
        {"backs out of the zone", 1, true, false, "", 500, 0, false},
        {"nobody to give way to", -1, false, true, "", 500, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay();
        if (c.nobody) walker->entity()->SetActive(false);
        ui->popUpText->text = "";
        DriveTo(26, 5, c.waitInside >= 0);
        if (c.waitInside >= 0) Roll(0, c.waitInside);
        if (c.reverse)
            DriveTo(10, -5);
        else
            DriveTo(40, 5);
        EXPECT_EQ(TextOf("popUpText"), c.popUp);
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(Fines(), c.fines);
        EXPECT_EQ(!ZoneArmed(), c.disarmed);
    }
}

} // namespace
} // namespace careertest
