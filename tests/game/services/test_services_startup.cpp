// The once-per-process start-up: analytics, remote defaults, fetch and activation, offline start,
// failures that only log, and the gaming-services core.
#include "ServicesFixture.h"

#include "services/gameServicesInit.h"

#include "analytics/AnalyticsService.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "gameservices/GamingServices.h"
#include "remoteconfig/RemoteConfig.h"

using servicestest::ServicesFixture;

namespace {

class ServicesStartup : public ServicesFixture {
protected:
    void SetUp() override {} // each test starts the services itself
    // Sets the values that a later fetch will return, so it has to be called before the start-up
    // chain gets as far as fetching.
    void Serve(const std::string& json) {
        ASSERT_TRUE(engine::WriteFileAtomic(dir / "remote_config.json", json));
    }
    // Frames with deliveries until the start-up chain has nothing left to do.
    void Settle() {
        // Each round answers the pending step and lets a frame start the next. The chain has about
        // five steps (two dependency checks, defaults, fetch, activation), so ten rounds leave
        // room to spare.
        for (int i = 0; i < 10; ++i) {
            Pump();
            Frames(1);
        }
    }
    // A missing file reads as an empty string, so a search simply finds nothing when no event has
    // been written.
    std::string Events() { return engine::ReadFile(dir / "analytics.jsonl").value_or(""); }
};

TEST_F(ServicesStartup, RemoteDefaultsServeUntilTheFetchIsActivated) {
    Serve(R"({"valet_open": true, "ease_open": "false"})");
    Start();
    // Nothing has been answered yet, so this is the default from the key table, although the
    // served value is true.
    EXPECT_FALSE(ads->RemoteSwitch(0));
    Pump(); // first dependency check
    Frames(1);
    EXPECT_EQ(ads->dependencyStatus, analytics::DependencyStatus::Available);
    Pump(); // second check
    Frames(1);
    EXPECT_TRUE(Logged("RemoteConfig configured and ready!"));
    // The ready message comes after the second dependency check, before any fetch has been
    // started.
    EXPECT_EQ(remoteconfig::RemoteConfig::Info().lastFetchStatus, remoteconfig::LastFetchStatus::NoFetchYet);
    Pump(); // defaults in place
    EXPECT_FALSE(ads->RemoteSwitch(0));
    // The value alone could not show that the defaults were registered, since the switch read
    // false before as well; the source does.
    EXPECT_EQ(remoteconfig::RemoteConfig::GetValue("valet_open").source, remoteconfig::ValueSource::Default);
    Frames(1); // fetch started
    Pump();    // fetched, not yet active
    Frames(1); // activation asked for
    EXPECT_FALSE(ads->RemoteSwitch(0)) << "fetched values wait for activation";
    // This line is logged when the activated values are read, so its absence shows that activation
    // has not finished.
    EXPECT_FALSE(Logged("this is my name"));
    Settle();
    EXPECT_TRUE(ads->RemoteSwitch(0));
    EXPECT_FALSE(ads->RemoteSwitch(1));
    EXPECT_TRUE(Logged("this is my name    valet_open"));

    EXPECT_EQ(analytics::AnalyticsService::SessionTimeoutDuration(), std::chrono::minutes(30));
    EXPECT_NE(Events().find(R"({"name":"Game_Started...")"), std::string::npos);
    EXPECT_NE(Events().find(R"("user_properties":{"sign_up_method":"Google"})"), std::string::npos);
}

TEST_F(ServicesStartup, OfflineStartRunsOnDefaults) {
    Serve(R"({"valet_open": true})");
    // Must come before Start so that the start-up fetch itself runs without a network.
    engine::Device::SetInternetReachable(false);
    Start({{"valet_open", "true"}, {"ease_open", "false"}});
    int noVideo = 0;
    auto id = adsManager::AdNotAvailable.AddListener([&] { ++noVideo; });
    Enter("MainMenu");
    Settle();
    EXPECT_EQ(remoteconfig::RemoteConfig::Info().lastFetchStatus, remoteconfig::LastFetchStatus::Failure);
    EXPECT_EQ(remoteconfig::RemoteConfig::Info().lastFetchFailureReason,
              remoteconfig::FetchFailureReason::NoNetwork);
    EXPECT_TRUE(ads->RemoteSwitch(0)) << "the default, from the key table";
    // The served file and the default both say true, so only the source tells that the value did
    // not come from a fetch.
    EXPECT_EQ(remoteconfig::RemoteConfig::GetValue("valet_open").source, remoteconfig::ValueSource::Default);
    EXPECT_FALSE(ads->isRewardVideoAvailable());
    ads->ShowRewardedVideoAd();
    ads->ShowInterstitialAd();
    ads->ShowBannerAd();
    // Three shows were refused but only the rewarded video raises the notice.
    EXPECT_EQ(noVideo, 1);
    EXPECT_FALSE(ads::AdNetwork::Showing());
    // Offline, a banner request does not even create a view.
    EXPECT_EQ(ads->myBannerView, nullptr);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0) << "an offline start is not an error";
    adsManager::AdNotAvailable.RemoveListener(id);
}

TEST_F(ServicesStartup, UnavailableAnalyticsOnlyLogsAndEventsFailQuietly) {
    analytics::AnalyticsService::SetSimulatedDependencyStatus(
        analytics::DependencyStatus::UnavailableUpdateRequired);
    Start();
    ads->isDebugLog = true;
    Settle();
    EXPECT_EQ(ads->dependencyStatus, analytics::DependencyStatus::UnavailableUpdateRequired);
    EXPECT_TRUE(Logged("Could not resolve all analytics dependencies: UnavailableUpdateRequired"));
    EXPECT_FALSE(Logged("RemoteConfig configured and ready!"));

    ads->LogEvent("main_menu"); // the service refuses; the caller goes on
    // LogEvent catches the service's exception and logs its text directly after the prefix, with
    // no space between them.
    EXPECT_TRUE(Logged("Exception Generatedanalytics is unavailable: UnavailableUpdateRequired"));
    // This line appears only for an event that the service accepted.
    EXPECT_FALSE(Logged("Logging an Event: main_menu"));
    ads->GetData(); // dependencies not available: nothing
    EXPECT_FALSE(ads->RemoteSwitch(0));
}

TEST_F(ServicesStartup, LogEventBeforeTheServiceIsReadyAndWithDebugLines) {
    Start();
    ads->isDebugLog = true;
    ads->LogEvent("main_menu"); // before the dependency check answered
    EXPECT_TRUE(Logged("Logging an Event: main_menu"));
    // An unanswered dependency check does not block events; they are refused only once the check
    // has come back as unavailable. The event is on disk at once, with no frame or delivery in
    // between.
    EXPECT_NE(Events().find(R"("name":"main_menu")"), std::string::npos);
}

TEST_F(ServicesStartup, RewardedVideoDebugLines) {
    Start();
    ads->isDebugLog = true;
    Enter("MainMenu");
    WatchVideo(7);
    Frames(1);
    for (const char* line :
         {"HandleRewardBasedVideoLoaded event received", "HandleRewardBased Reward Recieved***************",
          "HandleRewardBasedVideoClosed event received"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_NE(Events().find(R"("name":"rewarded_showed")"), std::string::npos);

    // Turned off only now because the video watched above needed fill; from here on a load is
    // answered with a failure.
    ads::AdNetwork::SetFill(false);
    ads->ShowRewardedVideoAd(); // not loaded yet: a new request
    // The frame sends the request, the Pump delivers the failure and the second frame drains it,
    // which is when the message is logged.
    Frames(1);
    Pump();
    Frames(1);
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToLoad event received with message: "));
}

TEST_F(ServicesStartup, EmptyKeyTableLogsTheReadFailure) {
    Serve(R"({"valet_open": true})");
    // An empty table, unlike the default one, leaves index 0 without a key, so even a value that
    // the server does provide cannot be reached.
    Start({});
    Settle();
    EXPECT_TRUE(Logged("Error    remoteConfigKeys has no entry 0"));
    EXPECT_FALSE(ads->RemoteSwitch(0));
    // The same gap is reported twice in different words: once by the start-up read and once by the
    // RemoteSwitch call just above.
    EXPECT_TRUE(Logged("adsManager: no remote-configuration key 0"));
}

TEST_F(ServicesStartup, NonBooleanRemoteValueLogsTheReadFailure) {
    // The value is valid JSON and is fetched normally; it fails only when it is read as a boolean.
    Serve(R"({"valet_open": "sometimes"})");
    Start();
    Settle();
    EXPECT_TRUE(Logged("Error    the value \"sometimes\" of valet_open is not a boolean"));
    // A value that cannot be read turns the switch off instead of raising an error to the caller.
    EXPECT_FALSE(ads->RemoteSwitch(0));
}

TEST_F(ServicesStartup, StartUpRunsOncePerProcess) {
    Start();
    Settle();
    // A scene load and a second manager are the two occasions on which the start-up could wrongly
    // run again.
    Enter("MainMenu");
    Build([](engine::World& w) { w.CreateEntity("copy")->AddComponent<adsManager>(); });
    Settle();
    EXPECT_EQ(ads::AdNetwork::InitializeCount(), 1);
    const std::string events = Events();
    // The first and the last occurrence are at the same position, so the event was not written a
    // second time.
    EXPECT_EQ(events.find("Game_Started..."), events.rfind("Game_Started..."));
}

TEST_F(ServicesStartup, GamingServicesStartOnTheFirstFrame) {
    Start();
    gameServicesInit* init = nullptr;
    Build([&](engine::World& w) { init = w.CreateEntity("services")->AddComponent<gameServicesInit>(); });
    EXPECT_EQ(init->environment, "production");
    // Adding the component starts nothing; the request goes out on the first frame.
    EXPECT_EQ(gameservices::GamingServices::State(), gameservices::ServicesState::Uninitialized);
    Frames(1);
    EXPECT_EQ(gameservices::GamingServices::State(), gameservices::ServicesState::Initializing);
    // The answer is delivered here, but the state is checked only after another frame, in which
    // the waiting routine resumes and ends.
    Pump();
    Frames(1);
    EXPECT_EQ(gameservices::GamingServices::State(), gameservices::ServicesState::Initialized);
    EXPECT_EQ(gameservices::GamingServices::EnvironmentName(), "production");
    EXPECT_EQ(world().RunningRoutineCount(), 0);
}

TEST_F(ServicesStartup, AFailedGamingServicesStartIsIgnored) {
    Start();
    Build([&](engine::World& w) {
        // Changed before any frame has run, because the start takes the environment on the first
        // one.
        w.CreateEntity("services")->AddComponent<gameServicesInit>()->environment = "";
    });
    Frames(1);
    Pump();
    Frames(1);
    // A failed start falls back to Uninitialized and does not stay at Initializing.
    EXPECT_EQ(gameservices::GamingServices::State(), gameservices::ServicesState::Uninitialized);
    // The routine has to end on failure too; one still waiting for an answer would be counted
    // here.
    EXPECT_EQ(world().RunningRoutineCount(), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

} // namespace
