// Outside services that fail, never answer or answer late, on the game's own delivery (a worker
// thread in lockstep with the frames): no frame waits for them, the authoring defaults hold, and a
// late answer is taken when it comes.
#include "ServicesFixture.h"

#include "analytics/AnalyticsService.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "remoteconfig/RemoteConfig.h"

using servicestest::ServicesFixture;

namespace {

class ServiceFaults : public ServicesFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::WriteFileAtomic(dir / "remote_config.json",
                                            R"({"valet_open": false, "ease_open": true})"));
    }
    void TearDown() override {
        worker().SetHeld(false);
        adsManager::AdNotAvailable.RemoveListener(noVideoListener);
    }
    static gameservices::ServiceWorker& worker() { return gameservices::ServiceWorker::Instance(); }

    // The designer opens the valet mode by default; the server says otherwise.
    void StartOnTheWorker(bool held) {
        worker().SetHeld(held);
        Start({{"valet_open", "true"}, {"ease_open", "false"}});
        worker().SetDelivery(gameservices::Delivery::WorkerThread);
        noVideoListener = adsManager::AdNotAvailable.AddListener([this] { ++noVideo; });
        Enter("MainMenu");
    }

    // What the player gets while no service has answered: nothing shown, no reward, the defaults.
    void ExpectNothingFromTheServices() {
        EXPECT_TRUE(ads->RemoteSwitch(0)) << "the authoring default";
        EXPECT_FALSE(ads->RemoteSwitch(1));
        EXPECT_FALSE(ads->isRewardVideoAvailable());
        const int before = noVideo;
        ads->ShowRewardedVideoAd();
        EXPECT_EQ(noVideo, before + 1) << "the screen shows its no-video notice";
        ads->ShowInterstitialAd();
        ads->ShowInterstitialAd2();
        ads->ShowBannerAd();
        EXPECT_FALSE(ads::AdNetwork::Showing());
        ads->LogEvent("main_menu"); // must not disturb the caller
    }

    int noVideo = 0;
    engine::Event<>::Id noVideoListener = ~engine::Event<>::Id{0};
};

TEST_F(ServiceFaults, ServicesThatNeverAnswerHoldUpNoFrameAndLateAnswersAreTaken) {
    StartOnTheWorker(/*held=*/true);
    Tick(10); // 600 frames with every answer outstanding
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
    EXPECT_GT(worker().PendingCount(), 0u) << "the answers are still outstanding";
    ExpectNothingFromTheServices();
    EXPECT_EQ(remoteconfig::RemoteConfig::Info().lastFetchStatus, remoteconfig::LastFetchStatus::NoFetchYet);

    // The answers arrive late, all at once: the start-up chain and the ad loads finish within frames.
    worker().SetHeld(false);
    Tick(1);
    EXPECT_EQ(ads->dependencyStatus, analytics::DependencyStatus::Available);
    EXPECT_EQ(remoteconfig::RemoteConfig::Info().lastFetchStatus, remoteconfig::LastFetchStatus::Success);
    EXPECT_FALSE(ads->RemoteSwitch(0)) << "the fetched value, activated";
    EXPECT_TRUE(ads->RemoteSwitch(1));
    EXPECT_TRUE(ads->isRewardVideoAvailable());
    ads->ShowRewardedVideoAd();
    EXPECT_TRUE(ads::AdNetwork::Showing());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(ServiceFaults, EveryServiceFailingAtOnceLeavesTheDefaultsAndOnlyLogs) {
    analytics::AnalyticsService::SetSimulatedDependencyStatus(analytics::DependencyStatus::UnavailableOther);
    ads::AdNetwork::SetFill(false);
    engine::Device::SetInternetReachable(false);
    StartOnTheWorker(/*held=*/false);
    Tick(5);
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
    EXPECT_EQ(worker().PendingCount(), 0u) << "every answer came, and each was a failure";
    EXPECT_TRUE(Logged("Could not resolve all analytics dependencies: UnavailableOther"));
    ExpectNothingFromTheServices();

    // The network returns with fill: loads are asked for again on the next show and succeed.
    engine::Device::SetInternetReachable(true);
    ads::AdNetwork::SetFill(true);
    ads->ShowRewardedVideoAd();
    Tick(0.5);
    EXPECT_TRUE(ads->isRewardVideoAvailable());
    EXPECT_TRUE(ads->RemoteSwitch(0)) << "no fetch without analytics: the default stays";
}

} // namespace
