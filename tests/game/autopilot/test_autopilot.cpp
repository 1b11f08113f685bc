// The autopilot at the wheel of the miniature career and parking scenes: routes finished by driving,
// red lights, stop lines, turn zones, a car ahead, a zebra crossing, square turns, a dead end, valet
// and ease parking.
#include "autopilot/Autopilot.h"

#include "game/career/CareerFixture.h"
#include "game/parking/ParkingFixture.h"

#include "career/RuleFollowed.h"
#include "career/StopRuleTrigger.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "world/Civilian_move.h"
#include "world/PedestrianCrossing.h"
#include "world/TrafficPole.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using engine::Entity;
using engine::Vector3;

namespace {

// A static box at a world position: a wall, a stopped car, a stop line.
Entity* BoxEntity(engine::World& w, const std::string& name, Vector3 at, Vector3 size, const char* layer,
                  bool trigger = false, const char* tag = "Untagged") {
    Entity* e = w.CreateEntity(name);
    e->transform.SetPosition(at);
    e->tag = tag;
    e->layer = engine::LayerMask::NameToLayer(layer);
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return e;
}

class AutopilotCareerTest : public careertest::CareerFixture {
protected:
    void TearDown() override {
        Autopilot::SetOn(false);
        careertest::CareerFixture::TearDown();
    }

    Vector3 CarAt() const { return Car()->entity()->transform.position(); }

    // Ticks in small steps until done() or the time runs out; true when done() came true.
    bool TickUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            Tick(0.1);
        }
        return done();
    }
    bool Finished() const { return gm->isGameOver; }
    // Rules followed once the start sequence (engine, seat belt) is over and the car is under way.
    int RulesAtDriveStart() {
        EXPECT_TRUE(TickUntil(
            [&] { return Autopilot::Live()->state == "driving" && !ui->seatBeltBtn->interactable; }, 10));
        return GlobalManager::Instance().ruleFollowed;
    }
    // Watches the car's fastest speed reading while ticking.
    bool DriveToFinish(double seconds, float* topSpeed = nullptr) {
        return TickUntil(
            [&] {
                if (topSpeed) *topSpeed = std::max(*topSpeed, Controller()->speed);
                return Finished();
            },
            seconds);
    }
};

TEST_F(AutopilotCareerTest, FinishesLessonsByDrivingThroughEveryCheckpointUnderTheLimit) {
    // Lesson 0 has the guided start (engine, seat belt, camera); lesson 5 a speed limit it must keep.
    for (int level : {0, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        levelSpeed = 30;
        StartLevel(level);
        Autopilot::SetOn(true);
        const Vector3 start = CarAt();
        float top = 0;
        ASSERT_TRUE(DriveToFinish(60, &top)) << "state " << Autopilot::Live()->state;
        EXPECT_EQ(Route()->CurrentCheckPointIndex(), 0) << "every checkpoint passed";
        // It drove there: the car moved the whole way along the lane and kept under the limit.
        EXPECT_GT(CarAt().z - start.z, kCheckpointSpacing * checkpointCount + 10);
        EXPECT_NEAR(CarAt().x, start.x, 1.0f);
        EXPECT_LT(top, 30.0f);
        EXPECT_EQ(GlobalManager::Instance().totalFine, 0);
        EXPECT_EQ(Autopilot::Live()->reversals, 0);
        // After the finish it keeps its hands off: the success panel comes and stays for the script.
        Tick(11);
        EXPECT_TRUE(Shown("completionCanvas"));
        EXPECT_EQ(Autopilot::Live()->state, "finished");
        EXPECT_EQ(SaveData::Instance->Level, level) << "no navigation of its own";
    }
}

TEST_F(AutopilotCareerTest, StopsBeforeARedLightAndGoesOnGreen) {
    StartLevel(2);
    TrafficPole* pole = nullptr;
    Build([&](engine::World& w) {
        Entity* e = w.CreateEntity("Pole");
        pole = e->AddComponent<TrafficPole>();
        pole->redLight = w.CreateEntity("red", e);
        pole->yellowLight = w.CreateEntity("yellow", e);
        pole->greenLight = w.CreateEntity("green", e);
        pole->StopCollider = BoxEntity(w, "StopLine", {0, 0, 30}, {8, 3, 1}, "StopCollider", true);
        pole->greenTime = 0; // red from the start, with no manager to change it
    });
    Autopilot::SetOn(true);
    Tick(15);
    ASSERT_FALSE(Finished());
    const float front = CarAt().z + 2.1f;
    EXPECT_LT(front, 29.5f) << "the car is at the stop line, not past it";
    EXPECT_GT(front, 24.0f) << "it drove up to the line";
    EXPECT_LT(Controller()->speed, 0.5f);
    EXPECT_EQ(Autopilot::Live()->state, "waiting: red light");

    pole->greenTime = TrafficPole::kGoPhase;
    pole->isOn = true;
    ASSERT_TRUE(DriveToFinish(30)) << "state " << Autopilot::Live()->state;
}

TEST_F(AutopilotCareerTest, WaitsBehindACarAheadWithoutTouchingIt) {
    StartLevel(2);
    Entity* parked = nullptr;
    Build([&](engine::World& w) {
        parked = BoxEntity(w, "ParkedCar", {0, 0, 50}, {1.8f, 1.5f, 4.2f}, "TrafficCar", false, "TrafficCar");
    });
    Autopilot::SetOn(true);
    Tick(20);
    ASSERT_FALSE(Finished());
    const float gap = (50 - 2.1f) - (CarAt().z + 2.1f);
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, 6.0f);
    EXPECT_LT(Controller()->speed, 0.5f);
    EXPECT_NE(TextOf("popUpText"), "Hit the traffic Vehicle.");

    parked->SetActive(false); // it drives off
    ASSERT_TRUE(DriveToFinish(30));
}

TEST_F(AutopilotCareerTest, StopsInsideAStopLineWithTheStopControlAndIndicatesForATurnZone) {
    // The first stop line of a lesson also explains itself and holds the car until OK.
    StartLevel(2);
    Build([&](engine::World& w) {
        Entity* stop = BoxEntity(w, "StopZone", {0, 0, 30}, {10, 3, 4}, "Default", true);
        stop->AddComponent<StopRuleTrigger>();
        Entity* turn = BoxEntity(w, "TurnZone", {0, 0, 50}, {10, 3, 2}, "Default", true, "Right");
        turn->AddComponent<RuleFollowed>();
    });
    Autopilot::SetOn(true);
    const int before = RulesAtDriveStart();
    ASSERT_TRUE(DriveToFinish(60)) << "state " << Autopilot::Live()->state;
    GlobalManager& g = GlobalManager::Instance();
    EXPECT_EQ(g.totalFine, 0);
    EXPECT_EQ(g.ruleFollowed - before, 2) << "the stop and the indicator were both rewarded";
}

TEST_F(AutopilotCareerTest, WaitsAtAZebraUntilItsPeopleAreOverAndIsPaidForIt) {
    // The zone spans z 19..31 of the route's lane, the zebra 31..35; the walker crosses it at 2 m/s.
    StartLevel(2);
    PedestrianCrossing* crossing = nullptr;
    Civilian_move* walker = nullptr;
    Build([&](engine::World& w) {
        auto point = [&](const char* name, float x) {
            Entity* e = w.CreateEntity(name);
            e->transform.SetPosition({x, 0, 33});
            return e;
        };
        Entity* person = w.CreateEntity("Pedestrian");
        person->transform.SetPosition({8, 0, 33});
        walker = person->AddComponent<Civilian_move>();
        walker->PointA = point("A", 8);
        walker->PointB = point("B", -8);
        walker->Speed = 2;
        crossing = BoxEntity(w, "Crossing", {0, 0, 25}, {10, 3, 12}, "Default", true)
                       ->AddComponent<PedestrianCrossing>();
    });
    Autopilot::SetOn(true);
    const int before = RulesAtDriveStart();
    bool waited = false, onZebraWhileCrossed = false;
    ASSERT_TRUE(TickUntil(
        [&] {
            waited = waited || Autopilot::Live()->state == "waiting: pedestrians";
            onZebraWhileCrossed = onZebraWhileCrossed || (crossing->Occupied() && CarAt().z + 2.1f > 31);
            return Finished();
        },
        90))
        << "state " << Autopilot::Live()->state << " at " << CarAt().z;
    EXPECT_TRUE(waited);
    EXPECT_FALSE(onZebraWhileCrossed) << "its nose stayed off the zebra while someone was on it";
    EXPECT_EQ(GlobalManager::Instance().totalFine, 0);
    EXPECT_EQ(GlobalManager::Instance().ruleFollowed - before, 1) << "waiting was paid";
    EXPECT_EQ(Autopilot::Live()->reversals, 0);
}

TEST_F(AutopilotCareerTest, TakesASquareTurnToATargetOffToTheSide) {
    // The second checkpoint and the finish lie down a side road to the right (east) of the lane.
    StartLevel(2);
    Route()->checkPoints[1]->transform.SetPosition({30, 0, 40});
    Route()->checkPoints[1]->transform.SetRotation(glm::angleAxis(glm::half_pi<float>(), Vector3(0, 1, 0)));
    Route()->finishLine->transform.SetPosition({60, 0, 40});
    Route()->finishLine->transform.SetRotation(glm::angleAxis(glm::half_pi<float>(), Vector3(0, 1, 0)));
    Build([&](engine::World& w) {
        Entity* turn = BoxEntity(w, "TurnZone", {0, 0, 36}, {10, 3, 2}, "Default", true, "Right");
        turn->AddComponent<RuleFollowed>();
    });
    Autopilot::SetOn(true);
    const int before = RulesAtDriveStart();
    float maxSide = 0;
    ASSERT_TRUE(TickUntil(
        [&] {
            // Until abreast of the side road it stays in its lane.
            if (CarAt().z < 34) maxSide = std::max(maxSide, std::fabs(CarAt().x));
            return Finished();
        },
        60))
        << "state " << Autopilot::Live()->state << " at " << CarAt().x << ", " << CarAt().z;
    EXPECT_LT(maxSide, 1.5f);
    EXPECT_NEAR(CarAt().z, 40, 3.0f) << "it drove down the side road";
    EXPECT_EQ(GlobalManager::Instance().ruleFollowed - before, 1) << "it indicated right before the turn";
    EXPECT_EQ(GlobalManager::Instance().totalFine, 0);
}

TEST_F(AutopilotCareerTest, ReversesOutOfADeadEnd) {
    // A short blind alley around the car; the route goes back the way it came.
    StartLevel(2);
    Build([&](engine::World& w) {
        BoxEntity(w, "End", {0, 0, 9}, {12, 3, 1}, "Default");
        BoxEntity(w, "WallL", {-5, 0, 2}, {1, 3, 16}, "Default");
        BoxEntity(w, "WallR", {5, 0, 2}, {1, 3, 16}, "Default");
    });
    Route()->checkPoints[0]->transform.SetPosition({0, 0, -30});
    Route()->checkPoints[1]->transform.SetPosition({0, 0, -50});
    Route()->finishLine->transform.SetPosition({0, 0, -70});
    Autopilot::SetOn(true);
    ASSERT_TRUE(DriveToFinish(90)) << "state " << Autopilot::Live()->state << " at " << CarAt().x << ", "
                                   << CarAt().z;
    EXPECT_GE(Autopilot::Live()->reversals, 1);
}

class AutopilotParkingTest : public parkingtest::ParkingFixture {
protected:
    void TearDown() override {
        Autopilot::SetOn(false);
        parkingtest::ParkingFixture::TearDown();
    }
    bool Won(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (pm->isGameOver) return true;
            Tick(0.1);
        }
        return pm->isGameOver;
    }
};

TEST_F(AutopilotParkingTest, ParksValetAndEaseLevelsWithoutTouchingAHurdle) {
    struct Case {
        bool valet;
        int level;
    };
    for (Case c : {Case{true, 0}, Case{true, 3}, Case{false, 1}}) {
        SCOPED_TRACE(std::string(c.valet ? "valet " : "ease ") + std::to_string(c.level));
        StartLevel(c.valet, c.level);
        Autopilot::SetOn(true);
        ASSERT_TRUE(Won(60)) << "state " << Autopilot::Live()->state;
        EXPECT_FALSE(Shown("levelFailPanel"));
        if (c.valet) {
            EXPECT_TRUE(InLayout("path1")->activeSelf()) << "the first spot was reached on the way";
        }
        Tick(3);
        EXPECT_EQ(Autopilot::Live()->state, "finished");
        Autopilot::SetOn(false);
    }
}

// A barrier right across the way, with no way round it: the car stops short and touches nothing.
TEST_F(AutopilotParkingTest, StopsShortOfAHurdleInTheWay) {
    StartLevel(false, 0);
    Build([&](engine::World& w) {
        BoxEntity(w, "barrier", {0, 0, 10}, {200, 1, 1}, "Default", true, "Hurdle");
    });
    Autopilot::SetOn(true);
    Tick(10);
    EXPECT_FALSE(Shown("levelFailPanel"));
    EXPECT_FALSE(pm->isGameOver);
    EXPECT_LT(Car()->entity()->transform.position().z + 2.1f, 9.5f);
}

// A cone put in the way once the car is on its planned drive: it plans again, round the cone, and
// parks.
TEST_F(AutopilotParkingTest, DrivesRoundAHurdlePutInItsWay) {
    StartLevel(false, 0);
    Autopilot::SetOn(true);
    Tick(3);
    const engine::Vector3 at = Car()->entity()->transform.position();
    ASSERT_FALSE(Autopilot::Live()->path.empty()) << "driving a plan by now";
    Build([&](engine::World& w) {
        BoxEntity(w, "cone", at + engine::Vector3(0, 0, 6), {1, 1, 1}, "Default", true, "Hurdle");
    });
    ASSERT_TRUE(Won(60)) << "state " << Autopilot::Live()->state;
    EXPECT_FALSE(Shown("levelFailPanel"));
}

} // namespace
