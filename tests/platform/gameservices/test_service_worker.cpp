// The stand-in services' worker and the gaming-services core.
#include "gameservices/GamingServices.h"
#include "gameservices/ServiceWorker.h"

#include "engine/ProcessState.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using gameservices::Delivery;
using gameservices::GamingServices;
using gameservices::ServicesState;
using gameservices::ServiceWorker;

namespace {

// Checks the shared job worker in its manual and threaded modes, and the services start-up that
// goes through it. Both keep process-wide state, so the fixture resets it before and after every
// test, and a test that wants manual delivery chooses it itself. Jobs enter through Post; they run
// inside Pump, or on the worker thread, where Flush and FrameSync wait for them.
class ServiceWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

TEST_F(ServiceWorkerTest, ManualDeliveryRunsJobsOnlyWhenPumpedInOrder) {
    ServiceWorker& w = ServiceWorker::Instance();
    w.SetDelivery(Delivery::Manual);
    std::vector<int> ran;
    w.Post([&] { ran.push_back(1); });
    w.Post([&] {
        ran.push_back(2);
        w.Post([&] { ran.push_back(3); }); // a job's follow-up runs in the same pump
    });
    EXPECT_TRUE(ran.empty());
    // The third job is not counted yet, because it is posted only when the second one runs.
    EXPECT_EQ(w.PendingCount(), 2u);

    // The argument caps how many jobs run, and the result is how many did.
    EXPECT_EQ(w.Pump(1), 1);
    EXPECT_EQ(ran, std::vector<int>({1}));
    EXPECT_EQ(w.Pump(), 2);
    EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(w.PendingCount(), 0u);
}

TEST_F(ServiceWorkerTest, WorkerThreadRunsJobsOffTheCallerThreadAndFlushWaitsForThem) {
    ServiceWorker& w = ServiceWorker::Instance();
    ASSERT_EQ(w.delivery(), Delivery::WorkerThread);
    const auto caller = std::this_thread::get_id();
    // Atomic because the worker thread writes these while the test thread owns them.
    std::atomic<int> count{0};
    std::atomic<bool> offCaller{true};
    for (int i = 0; i < 50; ++i)
        w.Post([&] {
            if (std::this_thread::get_id() == caller || !ServiceWorker::Instance().IsWorkerThread())
                offCaller = false;
            ++count;
        });
    // The jobs hold references to locals of this test, so they must have finished before the
    // counts are read and the test returns.
    w.Flush();
    EXPECT_EQ(count.load(), 50);
    EXPECT_TRUE(offCaller.load());
    EXPECT_FALSE(w.IsWorkerThread());
}

TEST_F(ServiceWorkerTest, LockstepFrameSyncDeliversWhatWasPostedBeforeIt) {
    ServiceWorker& w = ServiceWorker::Instance();
    ASSERT_TRUE(w.lockstep());
    std::atomic<bool> done{false};
    w.Post([&] {
        // The delay makes it likely that the job is still unfinished when FrameSync is called, so
        // a sync that did not wait would be noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        done = true;
    });
    w.FrameSync();
    EXPECT_TRUE(done.load());
}

TEST_F(ServiceWorkerTest, ResetDropsQueuedJobsAndReturnsToWorkerDelivery) {
    ServiceWorker& w = ServiceWorker::Instance();
    w.SetDelivery(Delivery::Manual);
    bool ran = false;
    w.Post([&] { ran = true; });
    engine::ResetProcessState();
    EXPECT_EQ(w.PendingCount(), 0u);
    EXPECT_EQ(w.delivery(), Delivery::WorkerThread);
    // Gives a job that survived the reset its chance to run, so that `ran` staying false means
    // something.
    w.Flush();
    EXPECT_FALSE(ran);
}

TEST_F(ServiceWorkerTest, GamingServicesStartWithAValidEnvironmentOnly) {
    ServiceWorker::Instance().SetDelivery(Delivery::Manual);
    struct Case {
        const char* name;
        bool ok;
    };
    // The refused names are empty, capitalised, spaced or 35 characters long. The valid one comes
    // last because a successful start stays in force and would hide later refusals.
    for (Case c : {Case{"", false}, Case{"Production", false}, Case{"prod env", false},
                   Case{"a-very-long-environment-name-indeed", false}, Case{"production", true}}) {
        SCOPED_TRACE(c.name);
        auto task =
            GamingServices::InitializeAsync(gameservices::InitializationOptions().SetEnvironmentName(c.name));
        // Even a bad name is reported through the task after the pump, not by the call itself.
        EXPECT_FALSE(task->IsCompleted());
        ServiceWorker::Instance().Pump();
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->IsFaulted(), !c.ok);
        EXPECT_EQ(GamingServices::State(), c.ok ? ServicesState::Initialized : ServicesState::Uninitialized);
        if (!c.ok) {
            EXPECT_NE(task->Error().find("invalid environment name"), std::string::npos);
        }
    }
    EXPECT_EQ(GamingServices::EnvironmentName(), "production");

    // Started once: a second start keeps the first environment.
    auto again =
        GamingServices::InitializeAsync(gameservices::InitializationOptions().SetEnvironmentName("staging"));
    ServiceWorker::Instance().Pump();
    EXPECT_TRUE(again->IsCompleted());
    EXPECT_FALSE(again->IsFaulted());
    EXPECT_EQ(GamingServices::EnvironmentName(), "production");
}

} // namespace
