// Pedestrians: the walking legs between the way points, the meeting at B, the guest a second
// pedestrian waits for, and the pause at C.
#include "world/Civilian_move.h"

#include "engine/Entity.h"
#include "engine/render/Animator.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class PedestrianTest : public testsupport::SceneFixture {
protected:
    Civilian_move* walker = nullptr;
    Animator* agent = nullptr;
    Animator* partner = nullptr;
    Animator* sweeper = nullptr;
    Entity* guest = nullptr;

    // A at the origin, B 10 to the right, C 10 ahead of B, PointBSecond 10 to the left: one second
    // per straight leg at the default speed.
    void Walker(const std::function<void(Civilian_move&)>& configure, Vector3 start = Vector3(0)) {
        Build([&](World& w) {
            auto point = [&](const char* name, Vector3 at) {
                Entity* e = w.CreateEntity(name);
                e->transform.localPosition = at;
                return e;
            };
            Entity* e = w.CreateEntity("pedestrian");
            e->transform.localPosition = start;
            agent = e->AddComponent<Animator>();
            walker = e->AddComponent<Civilian_move>();
            walker->Agent = agent;
            walker->PointA = point("A", Vector3(0, 0, 0));
            walker->PointB = point("B", Vector3(10, 0, 0));
            walker->PointC = point("C", Vector3(10, 0, 10));
            walker->PointBSecond = point("B2", Vector3(-10, 0, 0));
            partner = w.CreateEntity("partner")->AddComponent<Animator>();
            sweeper = w.CreateEntity("sweeper")->AddComponent<Animator>();
            guest = point("guest", Vector3(0, 0, -20));
            configure(*walker);
        });
    }
    Vector3 Pos() const { return walker->transform().position(); }
    void TickTo(double t) { Tick(t - world().clock().time); }
    std::string Leg() const {
        return std::string(walker->forPointB ? "B" : "") + (walker->forPointA ? "A" : "") +
               (walker->forPointC ? "C" : "");
    }
};

TEST_F(PedestrianTest, APlainPedestrianWalksBetweenAAndB) {
    Walker([](Civilian_move&) {});
    struct Row {
        double t;
        float x;
        const char* leg;
    };
    for (const Row& r : {Row{0.5, 5, "B"}, Row{1.5, 5, "A"}, Row{2.5, 5, "B"}, Row{3.5, 5, "A"}}) {
        TickTo(r.t);
        EXPECT_NEAR(Pos().x, r.x, 0.3f) << "at " << r.t << " s";
        EXPECT_EQ(Leg(), r.leg) << "at " << r.t << " s";
    }
    EXPECT_EQ(agent->triggerSetCount("Talk"), 0) << "no meeting without AnimationSwitch";
}

// The city keeps its walkers and their way points side by side in a group; the walk in the world is
// the same wherever the group stands, however it is turned and whatever its scale.
TEST(PedestrianGroupTest, AWalkUnderAMovedTurnedOrScaledGroupGoesTheSameWayInTheWorld) {
    struct Case {
        const char* what;
        Vector3 at, euler, scale;
    } cases[] = {
        {"a plain group", Vector3(0), Vector3(0), Vector3(1)},
        {"moved and turned", Vector3(30, 2, -40), Vector3(0, 70, 0), Vector3(1)},
        {"scaled", Vector3(5, 0, 5), Vector3(0, 20, 0), Vector3(2)},
    };
    const double times[] = {0.5, 1.5, 2.2};
    std::vector<Vector3> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SceneHarness h;
        Entity* walkerEntity = nullptr;
        h.Build([&](World& w) {
            Entity* group = w.CreateEntity("Pedestrians");
            group->transform.localPosition = c.at;
            group->transform.SetEulerAngles(c.euler);
            group->transform.localScale = c.scale;
            auto place = [&](const char* name, Vector3 world) {
                Entity* e = w.CreateEntity(name, group);
                e->transform.SetPosition(world);
                return e;
            };
            // 10.3 m apart: no arrival falls exactly on a step, where rounding could tip it.
            Entity* a = place("A", Vector3(100, 0, 100));
            Entity* b = place("B", Vector3(110.3f, 0, 100));
            walkerEntity = place("pedestrian", Vector3(100, 0, 100));
            auto* walker = walkerEntity->AddComponent<Civilian_move>();
            walker->PointA = a;
            walker->PointB = b;
        });
        std::vector<Vector3> seen;
        for (double t : times) {
            h.Tick(t - h.world().clock().time);
            seen.push_back(walkerEntity->transform.position());
        }
        if (first.empty()) {
            // Out to B at 10 m/s, and back.
            EXPECT_NEAR(seen[0].x, 105.0f, 0.3f);
            EXPECT_NEAR(seen[1].x, 105.6f, 0.3f);
            EXPECT_NEAR(seen[2].x, 101.4f, 0.3f);
            first = seen;
            continue;
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].x, first[i].x, 0.01f) << "at " << times[i] << " s";
            EXPECT_NEAR(seen[i].z, first[i].z, 0.01f) << "at " << times[i] << " s";
        }
    }
}

TEST_F(PedestrianTest, AMeetingAtBTalksForEightSecondsWithPartnerAndSweeper) {
    Walker([&](Civilian_move& c) {
        c.AnimationSwitch = true;
        c.Sweeper = true;
        c.TargetAgent2 = partner;
        c.TargetSweeper = sweeper;
    });
    Frames(1);
    EXPECT_FALSE(partner->enabled()) << "the partner waits switched off";
    TickTo(1.5);
    EXPECT_NEAR(Pos().x, 10, 1e-4f);
    EXPECT_EQ(Leg(), "");
    EXPECT_TRUE(partner->enabled());
    for (Animator* a : {agent, partner, sweeper})
        EXPECT_EQ(a->triggerSetCount("Talk"), 1);
    TickTo(8.5);
    EXPECT_NEAR(Pos().x, 10, 1e-4f) << "still talking";
    TickTo(9.5);
    EXPECT_EQ(Leg(), "A");
    EXPECT_LT(Pos().x, 10);
    EXPECT_EQ(agent->triggerSetCount("Walk"), 1);
    EXPECT_EQ(partner->triggerSetCount("Walk"), 1);
    EXPECT_EQ(sweeper->triggerSetCount("Sweep"), 1);
}

TEST_F(PedestrianTest, AtSpeedZeroAPedestrianNeverArrivesAndNeverAnimates) {
    Walker([](Civilian_move& c) {
        c.Speed = 0;
        c.AnimationSwitch = true;
    });
    Tick(20);
    EXPECT_NEAR(glm::length(Pos()), 0, 1e-6f);
    EXPECT_EQ(Leg(), "B");
    EXPECT_EQ(agent->triggerSetCount("Talk"), 0);
    EXPECT_EQ(agent->triggerSetCount("Walk"), 0);
}

TEST_F(PedestrianTest, ASecondOneWaitsAtBForItsGuestThenGoesToItsOwnPoint) {
    Walker([](Civilian_move& c) { c.secondone = true; }, Vector3(10, 0, 0));
    Tick(30);
    EXPECT_NEAR(Pos().x, 10, 1e-6f) << "no guest at all";
    walker->Guest = guest;
    Tick(30);
    EXPECT_NEAR(Pos().x, 10, 1e-6f) << "the guest never came";
    EXPECT_EQ(Leg(), "B");
    EXPECT_EQ(agent->triggerSetCount("Talk"), 0);

    guest->transform.localPosition = Vector3(10, 0, 0);
    Tick(0.1);
    EXPECT_EQ(agent->triggerSetCount("Talk"), 1);
    EXPECT_EQ(Leg(), "");
    Tick(8);
    EXPECT_EQ(Leg(), "A");
    Tick(2.1); // 20 to PointBSecond
    EXPECT_NEAR(Pos().x, -10, 1e-4f);
    EXPECT_EQ(agent->triggerSetCount("Idle"), 1);
    // Back on leg B with the guest still at B: the next meeting starts where it stands.
    EXPECT_EQ(agent->triggerSetCount("Talk"), 2);
    EXPECT_NEAR(Pos().x, -10, 1e-4f);
}

TEST_F(PedestrianTest, FourTogetherStandsFiveSecondsAtCOncePerVisit) {
    Walker([](Civilian_move& c) {
        c.TwoTogether = true;
        c.FourTogether = true;
    });
    // B at 1 s, C at 2 s, back towards A at 7 s, A at 8.41 s, B at 9.41 s, C at 10.41 s.
    auto atC = [&] { return glm::length(Pos() - Vector3(10, 0, 10)) < 1e-4f; };
    TickTo(1.5);
    EXPECT_EQ(Leg(), "C");
    EXPECT_EQ(agent->triggerSetCount("Walk"), 1);
    TickTo(2.5);
    EXPECT_TRUE(atC());
    EXPECT_EQ(Leg(), "");
    TickTo(6.8);
    EXPECT_TRUE(atC());
    TickTo(7.3);
    EXPECT_EQ(Leg(), "A");
    EXPECT_FALSE(atC());
    EXPECT_FALSE(walker->IsInvoking("ReverseCycle")) << "walking away does not pause again";
    TickTo(11);
    EXPECT_TRUE(atC()) << "the next visit";
    TickTo(15.2);
    EXPECT_TRUE(atC());
    TickTo(16);
    EXPECT_EQ(Leg(), "A");
}

} // namespace
