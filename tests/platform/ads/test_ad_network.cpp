// The simulated ad network: load outcomes, full-screen shows, rewards and notice delivery.
#include "ads/AdNetwork.h"
#include "ads/BannerView.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedAd.h"

#include "engine/Device.h"
#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ads;
using gameservices::ServiceWorker;

namespace {

// Records every notice as a word, e.g. "loaded", "failed:3:No fill", "reward:coins", "closed".
struct Recorder {
    // Guards both lists, since with worker delivery the notices are written on another thread.
    // Under manual delivery they arrive during Pump, so those tests read the lists without
    // locking.
    std::mutex mutex;
    std::vector<std::string> notices;
    // Filled together with notices, one id per notice at the same index.
    std::vector<std::thread::id> threads;

    // The callbacks hold a pointer to this recorder, so it must outlive the ad and stay at its
    // address. The tests declare the recorder before the ad, which destroys the ad first.
    AdListener Listener() {
        auto note = [this](std::string s) {
            std::lock_guard lock(mutex);
            notices.push_back(std::move(s));
            threads.push_back(std::this_thread::get_id());
        };
        AdListener l;
        l.loaded = [note] { note("loaded"); };
        l.failedToLoad = [note](const AdError& e) {
            note("failed:" + std::to_string(e.code) + ":" + e.message);
        };
        l.opened = [note] { note("opened"); };
        l.earnedReward = [note](const Reward& r) { note("reward:" + r.type); };
        l.closed = [note] { note("closed"); };
        return l;
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Set after the reset, so the reset cannot undo it. From here on a notice waits in the
        // queue until the test calls Pump.
        ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
    }
    void TearDown() override { engine::ResetProcessState(); }
    static void Pump() { ServiceWorker::Instance().Pump(); }
};

TEST_F(AdNetworkTest, LoadOutcomeFollowsFillAndNetworkAndArrivesOnlyWhenDelivered) {
    struct Case {
        bool fill;
        bool online;
        const char* notice;
    };
    // The network is judged before the fill: with both false the error is 2, not 3.
    for (Case c :
         {Case{true, true, "loaded"}, Case{false, true, "failed:3:No fill"},
          Case{true, false, "failed:2:Network error"}, Case{false, false, "failed:2:Network error"}}) {
        SCOPED_TRACE(c.notice);
        AdNetwork::SetFill(c.fill);
        engine::Device::SetInternetReachable(c.online);
        Recorder rec;
        RewardedAd ad(AdNetwork::kTestRewardedUnitId, rec.Listener());
        ad.LoadAd(AdRequest{});
        // Even a failure is queued rather than raised inside LoadAd, so nothing has been heard
        // yet.
        EXPECT_TRUE(rec.notices.empty());
        EXPECT_FALSE(ad.IsLoaded());
        Pump();
        EXPECT_EQ(rec.notices, std::vector<std::string>({c.notice}));
        EXPECT_EQ(ad.IsLoaded(), c.fill && c.online);
    }
    // Failed loads count as requests too, and nothing resets the counter between the four cases.
    EXPECT_EQ(AdNetwork::LoadRequestCount(AdFormat::Rewarded), 4);
}

// A load is good for one show. The two refused shows leave no trace in the notices, which hold
// just one "opened" and one "closed".
TEST_F(AdNetworkTest, InterstitialShowsOncePerLoadAndCloses) {
    Recorder rec;
    InterstitialAd ad("live/interstitial", rec.Listener());
    EXPECT_FALSE(ad.Show()); // not loaded yet
    ad.LoadAd(AdRequest{});
    Pump();
    ASSERT_TRUE(ad.IsLoaded());
    EXPECT_TRUE(ad.Show());
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_FALSE(ad.Show()); // a shown ad needs a new load
    ASSERT_TRUE(AdNetwork::Showing());
    EXPECT_EQ(AdNetwork::Showing()->adUnitId, "live/interstitial");

    std::string error;
    // The refused Watch leaves the ad on screen, which is why the Close below still succeeds.
    EXPECT_FALSE(AdNetwork::Watch(&error)) << "an interstitial earns nothing";
    EXPECT_EQ(error, "the ad on screen is not a rewarded video");
    EXPECT_TRUE(AdNetwork::Close());
    Pump();
    EXPECT_EQ(rec.notices, std::vector<std::string>({"loaded", "opened", "closed"}));
    EXPECT_FALSE(AdNetwork::Showing());
    EXPECT_FALSE(AdNetwork::Close(&error));
    EXPECT_EQ(error, "no ad is on screen");
}

TEST_F(AdNetworkTest, RewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        Recorder rec;
        RewardedAd ad(AdNetwork::kTestRewardedUnitId, rec.Listener());
        ad.LoadAd(AdRequest{});
        Pump();
        ASSERT_TRUE(ad.Show());
        // Watch also ends the show: "closed" follows without a call to Close. The reward comes
        // before it, so a listener that acts on "closed" already knows whether one was earned.
        EXPECT_TRUE(watch ? AdNetwork::Watch() : AdNetwork::Close());
        Pump();
        std::vector<std::string> expected = {"loaded", "opened"};
        if (watch) expected.push_back("reward:coins");
        expected.push_back("closed");
        EXPECT_EQ(rec.notices, expected);
    }
}

// The video is never closed here, so it still holds the screen when the interstitial asks for it.
TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
    RewardedAd video(AdNetwork::kTestRewardedUnitId);
    InterstitialAd inter(AdNetwork::kTestInterstitialUnitId);
    video.LoadAd(AdRequest{});
    inter.LoadAd(AdRequest{});
    Pump();
    ASSERT_TRUE(video.Show());
    EXPECT_FALSE(inter.Show());
    EXPECT_TRUE(inter.IsLoaded()) << "a refused show keeps the ad for later";
}

TEST_F(AdNetworkTest, DestroyedObjectRaisesNoFurtherNotices) {
    Recorder rec;
    // Held by pointer so the ad can be destroyed in mid-test while the recorder lives on and would
    // still note a late notice.
    auto ad = std::make_unique<RewardedAd>(AdNetwork::kTestRewardedUnitId, rec.Listener());
    ad->LoadAd(AdRequest{});
    // Delivers "loaded" only. What Show and Watch raise stays queued until the Pump after the ad
    // is gone.
    Pump();
    ASSERT_TRUE(ad->Show());
    ASSERT_TRUE(AdNetwork::Watch());
    ad.reset(); // destroyed before the reward notice is delivered
    Pump();
    EXPECT_EQ(rec.notices, std::vector<std::string>({"loaded"}))
        << "opened, reward and closed were still queued";
    EXPECT_TRUE(AdNetwork::LiveAds().empty());
}

TEST_F(AdNetworkTest, BannerIsOnScreenOnceLoadedUntilHidden) {
    Recorder rec;
    BannerView banner("live/rect", AdSize{240, 200}, AdPosition::BottomLeft, rec.Listener());
    banner.LoadAd(AdRequest{});
    // Hide is remembered across the load: the banner ends up loaded but off screen, and the later
    // Show needs no new load or Pump to bring it up.
    banner.Hide(); // hidden before the load arrives: stays hidden
    Pump();
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsOnScreen());
    banner.Show();
    EXPECT_TRUE(banner.IsOnScreen());
    auto live = AdNetwork::LiveAds();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].size.width, 240);
    EXPECT_EQ(live[0].position, AdPosition::BottomLeft);
    EXPECT_TRUE(live[0].showing);
    // Takes the banner off the list of live ads at once, although the object itself exists until
    // the end of the test.
    banner.Destroy();
    EXPECT_FALSE(banner.IsOnScreen());
    EXPECT_TRUE(AdNetwork::LiveAds().empty());
}

TEST_F(AdNetworkTest, WorkerThreadDeliveryRaisesNoticesOffTheCallerThread) {
    ServiceWorker::Instance().SetDelivery(gameservices::Delivery::WorkerThread);
    Recorder rec;
    RewardedAd ad(AdNetwork::kTestRewardedUnitId, rec.Listener());
    ad.LoadAd(AdRequest{});
    // Waits until the worker has delivered the load. Without it Show could run before the ad is
    // loaded and be refused.
    ServiceWorker::Instance().Flush();
    ASSERT_TRUE(ad.Show());
    ASSERT_TRUE(AdNetwork::Watch());
    ServiceWorker::Instance().Flush();
    // The worker wrote these lists, so they are read under the same lock it used.
    std::lock_guard lock(rec.mutex);
    EXPECT_EQ(rec.notices, std::vector<std::string>({"loaded", "opened", "reward:coins", "closed"}));
    for (auto id : rec.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

// Initialization is only complete once its notice is delivered, not when the call returns. The
// callback refers to the local flag, which must therefore still exist at the Pump.
TEST_F(AdNetworkTest, InitializeCompletesOnDelivery) {
    bool done = false;
    AdNetwork::Initialize([&] { done = true; });
    EXPECT_FALSE(AdNetwork::IsInitialized());
    Pump();
    EXPECT_TRUE(done);
    EXPECT_TRUE(AdNetwork::IsInitialized());
    EXPECT_EQ(AdNetwork::InitializeCount(), 1);
}

} // namespace
