// Time, timed routines, delayed calls and the multicast notification.
#include "engine/Event.h"
#include "engine/World.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAre;

namespace {

// Each routine here calls Mark, and where the wait comes decides what a test can see: a mark
// before the wait is recorded inside StartCoroutine itself, a mark after it proves that the wait
// has ended.
struct Host : Component {
    std::vector<std::string> events;
    // Game time of the event with the same index in events, so at[0] belongs to events[0] as long
    // as neither list is cleared without the other.
    std::vector<double> at;

    void Mark(const std::string& what) {
        events.push_back(what);
        at.push_back(Time::time());
    }

    Coroutine Scaled(float s) {
        co_await WaitForSeconds(s);
        Mark("scaled");
    }
    Coroutine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        Mark("real");
    }
    // Marks before it waits, so n marks need n - 1 frames after the start, and one more frame lets
    // the loop run out and the routine finish.
    Coroutine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            Mark("frame");
            co_await NextFrame();
        }
    }
    Coroutine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Mark("until");
    }
    // A condition that owns state: named before the co_await (see WaitUntil).
    Coroutine OwningUntil(std::shared_ptr<bool> flag) {
        auto ready = [flag] { return *flag; };
        co_await WaitUntil(ready);
        Mark("owning");
    }
    Coroutine Fixed() {
        co_await NextFixedStep();
        Mark("fixed");
    }
    Coroutine Child() {
        Mark("child-start");
        co_await WaitForSeconds(0.5f);
        Mark("child-end");
    }
    Coroutine Parent() {
        Mark("parent-start");
        // Awaiting a routine runs it in place: Child starts within the same call, and Parent goes
        // on once Child has returned.
        co_await Child();
        Mark("parent-end");
    }
};

class Routines : public testsupport::SceneFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        Build([&](World& w) { host = w.CreateEntity("host")->AddComponent<Host>(); });
    }
};

TEST_F(Routines, ScaledWaitResumesAfterItsTime) {
    host->StartCoroutine(host->Scaled(1.0f));
    Tick(0.9);
    EXPECT_TRUE(host->events.empty());
    // 0.9 + 0.2 passes the 1.0 s mark. The recorded time may lie up to one 1/60 s frame past it,
    // because a routine resumes on a frame and not between two.
    Tick(0.2);
    ASSERT_THAT(host->events, ElementsAre("scaled"));
    EXPECT_NEAR(host->at[0], 1.0, 1.0 / 60 + 1e-6);
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    host->StartCoroutine(host->Scaled(0.5f));
    host->StartCoroutine(host->Real(0.5f));
    Time::SetTimeScale(0);
    Tick(2.0);
    EXPECT_THAT(host->events, ElementsAre("real"));
    EXPECT_FLOAT_EQ(Time::time(), 0.0f) << "game time stands still while paused";
    EXPECT_GT(Time::unscaledTime(), 1.9f);
    Time::SetTimeScale(1);
    // The two paused seconds count for nothing, so the scaled wait still needs its full 0.5 s,
    // which 0.6 s covers.
    Tick(0.6);
    EXPECT_THAT(host->events, ElementsAre("real", "scaled"));
}

TEST_F(Routines, TimeScaleZeroRunsNoPhysicsStepsAndFixedWaitsHold) {
    host->StartCoroutine(host->Fixed());
    Time::SetTimeScale(0);
    Tick(1.0);
    EXPECT_TRUE(host->events.empty());
    EXPECT_EQ(world().clock().fixedStepCount, 0);
    Time::SetTimeScale(1);
    Frames(2); // 2/60 s holds at least one 0.02 s step
    EXPECT_THAT(host->events, ElementsAre("fixed"));
}

TEST_F(Routines, FixedStepsFollowTheAccumulatorAndTheFrameCap) {
    // 0.1 s divided into 0.02 s steps gives 5.
    world().Frame(0.1);
    EXPECT_EQ(world().clock().fixedStepCount, 5);
    world().Frame(10.0); // a long stall is cut to the maximum frame time
    // The stall is cut to 1/3 s, and 0.3333 / 0.02 = 16.67 gives 16 whole steps. Game time grows
    // by the cut amount, while realtime takes the full 10 s.
    EXPECT_EQ(world().clock().fixedStepCount, 5 + 16);
    EXPECT_NEAR(world().clock().time, 0.1 + 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(world().clock().realtime, 10.1, 1e-9);
}

TEST_F(Routines, NextFrameUntilAndNesting) {
    bool flag = false;
    host->StartCoroutine(host->EveryFrame(3));
    host->StartCoroutine(host->Until(&flag));
    EXPECT_THAT(host->events, ElementsAre("frame")) << "a routine runs to its first wait at once";
    Frames(1);
    Frames(1);
    // By now the third "frame" is already recorded. Setting the flag this late fixes the order,
    // since the next frame merely ends EveryFrame and lets Until through.
    flag = true;
    Frames(1);
    EXPECT_THAT(host->events, ElementsAre("frame", "frame", "frame", "until"));

    host->events.clear();
    host->StartCoroutine(host->Parent());
    EXPECT_THAT(host->events, ElementsAre("parent-start", "child-start"));
    Tick(0.6);
    EXPECT_THAT(host->events, ElementsAre("parent-start", "child-start", "child-end", "parent-end"));
    // Zero also covers EveryFrame and Until from the first half: a finished routine leaves the
    // count.
    EXPECT_EQ(world().RunningRoutineCount(), 0);
}

TEST_F(Routines, OwningConditionsAreReleasedOnceWhenTheRoutineEnds) {
    auto flag = std::make_shared<bool>(false);
    host->StartCoroutine(host->OwningUntil(flag));
    Frames(2);
    // The routine's parameter and the condition's capture hold shares besides the test's own. The
    // exact number depends on how often the condition is copied, so the test asks just for more
    // than one.
    EXPECT_GT(flag.use_count(), 1);
    *flag = true;
    Frames(2);
    EXPECT_THAT(host->events, ElementsAre("owning"));
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copies are gone once it has finished";
}

TEST_F(Routines, StopByHandleByNameAndAll) {
    auto a = host->StartCoroutine(host->Scaled(0.2f));
    host->StartCoroutine(host->Real(0.2f), "named");
    // Must outlast the test: 0.5 s is about 30 frames, so 100 rounds leave it running when
    // StopAllCoroutines is called. With a small count the comparison of sizes below would pass
    // even if nothing had been stopped.
    host->StartCoroutine(host->EveryFrame(100));
    host->StopCoroutine(a);
    host->StopCoroutine("named");
    Tick(0.5);
    EXPECT_EQ(std::count(host->events.begin(), host->events.end(), "scaled"), 0);
    EXPECT_EQ(std::count(host->events.begin(), host->events.end(), "real"), 0);
    host->StopAllCoroutines();
    size_t n = host->events.size();
    Frames(3);
    EXPECT_EQ(host->events.size(), n);
    EXPECT_EQ(world().RunningRoutineCount(), 0);
}

TEST_F(Routines, DeactivationStopsRoutinesButDelayedCallsKeepTheirSchedule) {
    host->StartCoroutine(host->Scaled(1.0f));
    // Due at 1.0 s. The entity is inactive from 0.5 to 0.8 s and the last Tick ends at 1.3 s, so a
    // mark near 1.0 shows that the inactive stretch did not push the call back.
    host->Invoke("HideUIRef", 1.0f, [this] { host->Mark("invoked"); });
    Tick(0.5);
    host->entity()->SetActive(false);
    EXPECT_TRUE(host->IsInvoking("HideUIRef"));
    Tick(0.3);
    host->entity()->SetActive(true); // a stopped routine does not come back
    Tick(0.5);
    EXPECT_THAT(host->events, ElementsAre("invoked"));
    EXPECT_NEAR(host->at[0], 1.0, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(host->IsInvoking("HideUIRef"));

    // Starting a routine on an inactive entity is refused with an error line.
    host->entity()->SetActive(false);
    // The returned handle converts to false when the start is refused.
    EXPECT_FALSE(host->StartCoroutine(host->Scaled(0.1f)));
    EXPECT_TRUE(Logged("Coroutine couldn't be started"));
}

TEST_F(Routines, DelayedCallsCancelledByNameRepeatAndEndWithDestruction) {
    int a = 0, b = 0, r = 0;
    host->Invoke("A", 0.5f, [&] { ++a; });
    host->Invoke("B", 0.5f, [&] { ++b; });
    // The first delay and the period are separate: 0.1 s, then every 0.25 s. The fifth call would
    // come at 1.1 s, after the Tick below has ended.
    host->InvokeRepeating("R", 0.1f, 0.25f, [&] { ++r; });
    EXPECT_TRUE(host->IsInvoking());
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking("B"));
    Tick(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(r, 4); // at 0.1, 0.35, 0.6, 0.85
    // Can share the counter a, because call "A" was cancelled and left it at 0. Without the
    // destruction this call would fire halfway through the next Tick.
    host->Invoke("Late", 0.5f, [&] { ++a; });
    Destroy(host->entity());
    Tick(1.0);
    EXPECT_EQ(a, 0) << "destruction ends pending delayed calls";
}

TEST_F(Routines, DelayedCallsFreezeWithTheTimeScale) {
    int n = 0;
    host->Invoke("Later", 0.5f, [&] { ++n; });
    Time::SetTimeScale(0);
    Tick(2);
    EXPECT_EQ(n, 0);
    Time::SetTimeScale(1);
    Tick(0.6);
    EXPECT_EQ(n, 1);
}

TEST(EventTest, ListenersMayChangeDuringARaise) {
    Event<int> ev;
    std::vector<std::string> seen;
    // Declared ahead of the first listener, which captures it by reference and reads it during the
    // raise. By then the AddListener call below has stored the real id.
    Event<int>::Id second = 0;
    ev.AddListener([&](int v) {
        seen.push_back("first" + std::to_string(v));
        ev.RemoveListener(second); // removed later in this raise: skipped
        ev.AddListener([&](int w) { seen.push_back("new" + std::to_string(w)); }); // waits for the next raise
    });
    second = ev.AddListener([&](int v) { seen.push_back("second" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_THAT(seen, ElementsAre("first1"));
    seen.clear();
    // Also drops the "new" listener added during the first raise, so the second raise has nobody
    // left to call.
    ev.RemoveAllListeners();
    ev.Invoke(2);
    EXPECT_TRUE(seen.empty());
}

} // namespace
