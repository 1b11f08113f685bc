// Spline mover: arrival time by arc length, pause and resume, looping, and starting on enable.
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"

#include "engine/Time.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using spline::PathType;
using spline::SplineMover;
using spline::SplinePath;

namespace {

// Puts a SplineMover on a SplinePath in a small scene, ticks simulated time, and checks where the
// mover stands and when onPathEnd fires. Make builds the path and the mover for the fixture tests,
// and its listener stores each arrival time in endTimes, to be compared with path length over
// speed plus any holds. Tolerances are mostly written in frames of kFrame, because position and
// arrival can only change on a frame.
constexpr double kFrame = 1.0 / 60.0;

class SplineMoverTest : public testsupport::SceneFixture {
protected:
    SplinePath* path = nullptr;
    SplineMover* mover = nullptr;
    std::vector<double> endTimes;

    void Make(std::vector<Vector3> points, PathType type, float speed, bool moveOnStart = true,
              bool enabled = true) {
        Build([&](World& w) {
            Entity* p = w.CreateEntity("path");
            path = p->AddComponent<SplinePath>();
            path->points = std::move(points);
            path->pathType = type;
            mover = w.CreateEntity("train")->AddComponent<SplineMover>();
            mover->path = path;
            mover->speed = speed;
            mover->moveOnStart = moveOnStart;
            mover->SetEnabled(enabled);
            mover->onPathEnd.AddListener([this] { endTimes.push_back(Time::time()); });
        });
    }
    Vector3 Pos() const { return mover->transform().position(); }
};

struct ArrivalCase {
    const char* name;
    std::vector<Vector3> points;
    PathType type;
    float speed;
    float expectedLength; // < 0: only check it against the mover's own timing
};

TEST(SplineMoverArrival, ReachesTheEndOfLengthLAtSpeedVInLOverVSeconds) {
    // The corner is 6 + 8 = 14 units along its legs, though its ends are only 10 apart, so at
    // speed 7 it must take 2 s. The straight path takes 10 / 4 = 2.5 s.
    const std::vector<ArrivalCase> cases = {
        {"straight", {{0, 0, 0}, {10, 0, 0}}, PathType::Linear, 4, 10},
        {"corner", {{0, 0, 0}, {6, 0, 0}, {6, 0, 8}}, PathType::Linear, 7, 14},
        {"curve", {{0, 0, 0}, {10, 0, 5}, {20, 0, -5}, {30, 0, 0}}, PathType::Smooth, 9, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below compares an absolute Time::time() with length / speed, so each case
        // needs its own harness with a clock that starts afresh.
        testsupport::SceneHarness h;
        SplinePath* p = nullptr;
        SplineMover* m = nullptr;
        std::vector<double> ends;
        h.Build([&](World& w) {
            p = w.CreateEntity("path")->AddComponent<SplinePath>();
            p->points = c.points;
            p->pathType = c.type;
            m = w.CreateEntity("mover")->AddComponent<SplineMover>();
            m->path = p;
            m->speed = c.speed;
            m->onPathEnd.AddListener([&] { ends.push_back(Time::time()); });
        });
        const float length = p->Length();
        // A curve that bends is longer than the line between its ends, here 30 units, so a Length
        // that measured only that line would fail.
        if (c.expectedLength >= 0)
            EXPECT_NEAR(length, c.expectedLength, 1e-4);
        else
            EXPECT_GT(length, glm::length(c.points.back() - c.points.front()));
        const double expected = length / c.speed;
        // The extra half second lets a late arrival show, and also a second onPathEnd, which a
        // mover that does not loop must not send.
        h.Tick(expected + 0.5);
        ASSERT_EQ(ends.size(), 1u);
        // The first frame starts the move; arrival lands within one frame of L / v after it.
        EXPECT_NEAR(ends[0] - kFrame, expected, kFrame + 1e-6);
        EXPECT_FALSE(m->IsMoving());
        Vector3 end = m->transform().position();
        EXPECT_NEAR(glm::length(end - c.points.back()), 0.0f, 1e-3f);
    }
}

TEST_F(SplineMoverTest, PauseHoldsUntilResumeAndTimedPauseContinuesByItself) {
    Make({{0, 0, 0}, {20, 0, 0}}, PathType::Linear, 10);
    Tick(0.5);
    mover->Pause();
    Vector3 held = Pos();
    EXPECT_GT(held.x, 4.0f);
    Tick(3.0);
    EXPECT_EQ(Pos(), held);
    EXPECT_TRUE(endTimes.empty());

    mover->Resume();
    Tick(0.25);
    // A quarter second at speed 10 is 2.5 units, give or take one frame's travel.
    EXPECT_NEAR(Pos().x, held.x + 2.5f, 10 * kFrame + 1e-3);

    mover->Pause(1.0f);
    Vector3 heldAgain = Pos();
    Tick(0.9);
    EXPECT_EQ(Pos(), heldAgain);
    // The two ticks make 1.2 s, of which the hold takes 1.0 s, leaving 0.2 s of travel, or 2
    // units.
    Tick(0.3);
    EXPECT_NEAR(Pos().x, heldAgain.x + 2.0f, 10 * kFrame + 1e-3);

    // 2 s of travel plus the 3.0 s and 1.0 s holds.
    Tick(2.0);
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0], kFrame + 2.0 + 3.0 + 1.0, 2 * kFrame + 1e-6);
}

TEST_F(SplineMoverTest, ScaledTimeZeroAndADisabledMoverHoldIt) {
    Make({{0, 0, 0}, {20, 0, 0}}, PathType::Linear, 10);
    Tick(0.5);
    Vector3 held = Pos();
    Time::SetTimeScale(0);
    Tick(1.0);
    EXPECT_EQ(Pos(), held);
    Time::SetTimeScale(1);
    mover->SetEnabled(false);
    Tick(1.0);
    EXPECT_EQ(Pos(), held);
    mover->SetEnabled(true);
    Tick(0.5);
    // The mover must go on from where it was held. One that began the path again would be near x =
    // 5, well short of held.x + 4, which is almost 9.
    EXPECT_GT(Pos().x, held.x + 4.0f);
}

TEST_F(SplineMoverTest, SmoothPathIsTravelledAtConstantSpeed) {
    Make({{0, 0, 0}, {10, 0, 10}, {20, 0, -10}, {30, 0, 0}}, PathType::Smooth, 6);
    Frames(1);
    Vector3 previous = Pos();
    // 120 frames at speed 6 cover about 12 units of a path longer than 30, so the mover never
    // reaches the end inside the loop. Each step should be 6 / 60 = 0.1 units, within 3 percent,
    // in the bends as well.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        float step = glm::length(Pos() - previous);
        ASSERT_NEAR(step, 6 * kFrame, 6 * kFrame * 0.03) << "frame " << i;
        previous = Pos();
        // Facing the way it travels.
        EXPECT_GT(glm::dot(mover->transform().forward(), path->DirectionAt(mover->distance)), 0.99f);
    }
}

TEST_F(SplineMoverTest, LoopingMoverReportsEveryLapAndKeepsGoing) {
    Make({{0, 0, 0}, {5, 0, 0}}, PathType::Linear, 10);
    mover->loop = true;
    // A lap takes 5 / 10 = 0.5 s, so laps end near 0.5, 1.0 and 1.5 s; the last 0.1 s covers the
    // starting frame.
    Tick(1.6);
    EXPECT_EQ(endTimes.size(), 3u);
    EXPECT_TRUE(mover->IsMoving());
    EXPECT_LT(mover->distance, 5.0f);
}

TEST_F(SplineMoverTest, MoverDisabledInItsAssetStartsWhenEnabled) {
    Make({{0, 0, 0}, {10, 0, 0}}, PathType::Linear, 5, /*moveOnStart=*/true, /*enabled=*/false);
    Frames(30);
    EXPECT_FALSE(mover->IsMoving());
    mover->SetEnabled(true);
    Tick(1.0);
    EXPECT_TRUE(mover->IsMoving());
    EXPECT_NEAR(Pos().x, 5.0f, 5 * kFrame * 2);
}

TEST_F(SplineMoverTest, MoverWaitingForItsCueStartsOnStartMove) {
    Make({{0, 0, 0}, {10, 0, 0}}, PathType::Linear, 5, /*moveOnStart=*/false);
    // Standing off the path shows that a waiting mover is left where it is, and that StartMove
    // itself puts it on the first point, before any frame runs.
    mover->transform().SetPosition({3, 0, 3});
    Tick(1.0);
    EXPECT_EQ(Pos(), Vector3(3, 0, 3));
    mover->StartMove();
    EXPECT_EQ(Pos(), Vector3(0, 0, 0));
    Tick(2.0);
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0], 1.0 + 2.0, kFrame + 1e-6);
}

} // namespace

namespace {

TEST_F(SplineMoverTest, CopiedMoverFollowsTheCopyOfItsPath) {
    Entity* original = nullptr;
    Build([&](World& w) {
        original = w.CreateEntity("ship");
        auto* p = w.CreateEntity("route", original)->AddComponent<SplinePath>();
        p->points = {{0, 0, 0}, {0, 0, 10}};
        auto* m = w.CreateEntity("hull", original)->AddComponent<SplineMover>();
        m->path = p;
        m->moveOnStart = false;
    });
    Entity* copy = Instantiate(*original);
    // Only the copy is moved, so the two routes now start at different places. A mover still tied
    // to the original route would start at x = 0 instead of 50.
    copy->transform.SetPosition({50, 0, 0});
    auto* m = copy->Find("hull")->GetComponent<SplineMover>();
    EXPECT_EQ(m->path.Get(), copy->Find("route")->GetComponent<SplinePath>());
    m->StartMove();
    EXPECT_EQ(m->transform().position(), Vector3(50, 0, 0));
}

} // namespace
