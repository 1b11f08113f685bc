// adsManager's ads: requests on the first frame, shows before loads, banners, interstitials,
// test units, a second instance, and notices from a real worker thread.
#include "ServicesFixture.h"

#include "engine/Device.h"

using servicestest::ProbeScreen;
using servicestest::ServicesFixture;

namespace {

class AdsManagerTest : public ServicesFixture {};

// Keeps the order in which LiveAds() lists the ads and keeps duplicates, so comparing the result
// with a vector checks the count and the order as well as the ids.
std::vector<std::string> LiveUnits(ads::AdFormat format) {
    std::vector<std::string> out;
    for (const auto& ad : ads::AdNetwork::LiveAds())
        if (ad.format == format) out.push_back(ad.adUnitId);
    return out;
}

TEST_F(AdsManagerTest, ShowsBeforeTheFirstFrameAreNotLoadedAndRequestLoads) {
    int notices = 0;
    auto id = adsManager::AdNotAvailable.AddListener([&] { ++notices; });
    ads->ShowInterstitialAd();
    ads->ShowInterstitialAd2();
    ads->ShowRewardedVideoAd();
    // Three shows have failed but only the rewarded one raises the notice; the interstitials fail
    // silently.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(ads::AdNetwork::Showing());
    EXPECT_TRUE(ads->isRequestInterstitial);
    EXPECT_TRUE(ads->isRequestInterstitial2);
    EXPECT_TRUE(ads->isRequestRewarded);
    // AdNotAvailable is static and outlives the test, while the listener holds a reference to the
    // local counter, so it has to go before the counter does.
    adsManager::AdNotAvailable.RemoveListener(id);

    Frames(1);
    // The failed shows only set flags, and the frame turns these into loads. The flags do not add
    // to the first frame's own requests: one load for each of the two interstitial slots and one
    // rewarded load, not twice that.
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Interstitial), 2);
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Rewarded), 1);
    // The frame clears each flag as it sends the request; a flag left set would ask for another
    // load on every later frame.
    EXPECT_FALSE(ads->isRequestInterstitial || ads->isRequestInterstitial2 || ads->isRequestRewarded);
    // Pump delivers the loads' answers into the inbox and the following frame applies them. Both
    // steps are needed, in this order, before an ad counts as loaded.
    Pump();
    Frames(1);
    EXPECT_TRUE(ads->isRewardVideoAvailable());
    EXPECT_TRUE(ads->isInterstitial2Loaded());
}

TEST_F(AdsManagerTest, NoVideoRaisesAdNotAvailableAndRetriesOnlyThen) {
    // Fill goes off before the first frame, so the very first load is the one that fails.
    ads::AdNetwork::SetFill(false);
    Frames(1);
    Pump();
    // The first of these frames takes in the failure; the others give an unwanted automatic retry
    // time to show up in the count.
    Frames(3);
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Rewarded), 1)
        << "a failed load is not retried by itself";
    int notices = 0;
    auto id = adsManager::AdNotAvailable.AddListener([&] { ++notices; });
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(notices, 1);
    Frames(1);
    // The failed show set the request flag and this frame acted on it: 1 load from the first frame
    // plus 1 now makes 2.
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Rewarded), 2);
    adsManager::AdNotAvailable.RemoveListener(id);
    ads->ShowRewardedVideoAd(); // nobody listens: still fine
}

TEST_F(AdsManagerTest, TestAdsReplaceAllFiveUnitsAndLiveAdsKeepThem) {
    Frames(1);
    using ads::AdNetwork;
    // Both interstitial slots fall back to the same test unit, so its id is expected twice.
    EXPECT_EQ(
        LiveUnits(ads::AdFormat::Interstitial),
        std::vector<std::string>({AdNetwork::kTestInterstitialUnitId, AdNetwork::kTestInterstitialUnitId}));
    EXPECT_EQ(LiveUnits(ads::AdFormat::Rewarded), std::vector<std::string>({AdNetwork::kTestRewardedUnitId}));
    // The rectangle banner has been live since start-up, so this call adds the second banner. That
    // completes the five units: two interstitials, one rewarded video and two banners.
    ads->ShowBannerAd();
    EXPECT_EQ(LiveUnits(ads::AdFormat::Banner),
              std::vector<std::string>({AdNetwork::kTestBannerUnitId, AdNetwork::kTestBannerUnitId}));
    EXPECT_EQ(ads->RewardedVideoAdID, AdNetwork::kTestRewardedUnitId);
}

class LiveAdsTest : public ServicesFixture {
protected:
    // Does not call the base SetUp, so the services start once, with live ads chosen from the
    // beginning. Both remote switches default to off.
    void SetUp() override { Start({{"valet_open", "false"}, {"ease_open", "false"}}, AdsType::LiveAds); }
};

TEST_F(LiveAdsTest, LiveAdsKeepTheAuthoringUnits) {
    Frames(1);
    ads->ShowBannerAd();
    EXPECT_EQ(LiveUnits(ads::AdFormat::Interstitial),
              std::vector<std::string>({"live/inter1", "live/inter2"}));
    EXPECT_EQ(LiveUnits(ads::AdFormat::Rewarded), std::vector<std::string>({"live/video"}));
    // The order shows that the rectangle banner was created at start-up, ahead of the banner asked
    // for just above.
    EXPECT_EQ(LiveUnits(ads::AdFormat::Banner), std::vector<std::string>({"live/rect", "live/banner"}));
}

TEST_F(AdsManagerTest, AdUnitSettingsComeFromData) {
    // This instance belongs to no entity, so it only parses settings and leaves the fixture's own
    // manager alone.
    adsManager m;
    EXPECT_TRUE(m.LoadAdUnitSettings(nlohmann::json::parse(
        R"({"adsType": "LiveAds", "BannerAdID": "b", "InterstitialAdID": "i1", "InterstitialAdID2": "i2",
            "RewardedVideoAdID": "r", "RectBannerAdID": "rb"})")));
    EXPECT_EQ(m.adsType, AdsType::LiveAds);
    // One comparison covers all five fields: b + i1 + i2 + r + rb gives bi1i2rrb, and an id stored
    // in the wrong field would change the string.
    EXPECT_EQ(m.BannerAdID + m.InterstitialAdID + m.InterstitialAdID2 + m.RewardedVideoAdID +
                  m.RectBannerAdID,
              "bi1i2rrb");
    EXPECT_FALSE(m.LoadAdUnitSettings(nlohmann::json::array()));
}

TEST_F(AdsManagerTest, BannerShowsOnceLoadedAndIsDroppedOffline) {
    ads->ShowBannerAd();
    EXPECT_EQ(ads->BannerPosition, ads::AdPosition::TopRight);
    EXPECT_TRUE(ads->BannerBg->activeSelf());
    // The background comes on with the call itself, but the banner counts as shown only after its
    // load has been delivered and a frame has run.
    EXPECT_FALSE(ads->isBannerShown);
    Pump();
    Frames(1);
    EXPECT_TRUE(ads->isBannerShown);
    EXPECT_TRUE(ads->isBannerLoaded);
    EXPECT_TRUE(ads->myBannerView->IsOnScreen());

    // The count also includes the rectangle banner's load, so the checks below compare against
    // this baseline instead of a fixed number.
    const int loads = ads::AdNetwork::LoadRequestCount(ads::AdFormat::Banner);
    ads->ShowBannerAd(); // already shown: nothing
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Banner), loads);

    // Hiding keeps the view and its loaded state, which is why the next show needs no new load.
    ads->HideBannerAd();
    EXPECT_FALSE(ads->isBannerShown);
    EXPECT_FALSE(ads->myBannerView->IsOnScreen());
    ads->ShowBannerAd(); // loaded: shown again without a new load
    EXPECT_TRUE(ads->myBannerView->IsOnScreen());
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Banner), loads);

    engine::Device::SetInternetReachable(false);
    // A show while offline tears the banner down: the view is released, the background goes off
    // and both flags are cleared.
    ads->ShowBannerAd();
    EXPECT_EQ(ads->myBannerView, nullptr);
    EXPECT_FALSE(ads->BannerBg->activeSelf());
    EXPECT_FALSE(ads->isBannerShown || ads->isBannerLoaded);

    engine::Device::SetInternetReachable(true);
    ads->ShowBannerAd();
    ASSERT_NE(ads->myBannerView, nullptr);
    // Nothing was left to reuse after the offline call, so this show creates a new view and costs
    // exactly one more load.
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Banner), loads + 1);
}

TEST_F(AdsManagerTest, RectangleBannerIsRequestedHiddenAndShownOnceLoaded) {
    // No frame has run yet: the view is created during start-up, not by the first frame's
    // requests.
    ASSERT_NE(ads->RectBannerView, nullptr);
    EXPECT_EQ(ads->RectBannerView->size().width, 240);
    EXPECT_EQ(ads->RectBannerView->size().height, 200);
    EXPECT_EQ(ads->RectBannerView->position(), ads::AdPosition::BottomLeft);
    Pump();
    Frames(1);
    EXPECT_TRUE(ads->isRectBannerLoaded);
    // Unlike the ordinary banner, which appears as soon as it is loaded, this one stays hidden
    // until it is asked for.
    EXPECT_FALSE(ads->RectBannerView->IsOnScreen());
    ads->ShowRectBannerAd();
    EXPECT_TRUE(ads->RectBannerView->IsOnScreen());
    ads->HideRectBannerAd();
    EXPECT_FALSE(ads->RectBannerView->IsOnScreen());
}

TEST_F(AdsManagerTest, ClosedInterstitialsAreReplacedAndTheSecondHidesTheMenuLoadingCover) {
    Enter("MainMenu");
    Pump();
    Frames(1);
    ASSERT_TRUE(ads->myInterstitialAd->IsLoaded());
    // Taken once both slots are filled, so every later increase is a replacement for a closed ad.
    const int loads = ads::AdNetwork::LoadRequestCount(ads::AdFormat::Interstitial);

    ads->ShowInterstitialAd();
    ASSERT_TRUE(ads::AdNetwork::Showing());
    ASSERT_TRUE(ads::AdNetwork::Close());
    Pump();
    Frames(1);
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Interstitial), loads + 1);
    // Closing the first interstitial never touches the loading cover, even in the main menu; that
    // belongs to the second one.
    EXPECT_TRUE(ProbeScreen::calls.empty());

    ASSERT_TRUE(ads->isInterstitial2Loaded());
    ads->ShowInterstitialAd2();
    ASSERT_TRUE(ads::AdNetwork::Close());
    Pump();
    Frames(1);
    EXPECT_EQ(ProbeScreen::calls, std::vector<std::string>({"HideLoadingScreen@MainMenu"}));
    // Two ads have been closed and each asked for one replacement, hence the baseline plus 2.
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Interstitial), loads + 2);

    // Outside the main menu the cover is left alone.
    Enter("Garage");
    // Delivers the replacement for the second interstitial closed above. Without it there would be
    // nothing to show here, and Close would fail.
    Pump();
    Frames(1);
    ProbeScreen::calls.clear();
    ads->ShowInterstitialAd2();
    ASSERT_TRUE(ads::AdNetwork::Close());
    Pump();
    Frames(1);
    EXPECT_TRUE(ProbeScreen::calls.empty());
}

TEST_F(AdsManagerTest, ASecondInstanceDestroysItselfAndRequestsNothing) {
    // The first frame sends the original manager's requests, so the baseline below already holds
    // all of its ads.
    Frames(1);
    const size_t liveAds = ads::AdNetwork::LiveAds().size();
    Build([](engine::World& w) { w.CreateEntity("adsManager copy")->AddComponent<adsManager>(); });
    // Gives the copy a frame in which to find the existing instance and remove itself, entity
    // included.
    Frames(1);
    EXPECT_EQ(adsManager::Instance.Get(), ads);
    EXPECT_EQ(TryGet("adsManager copy"), nullptr);
    EXPECT_EQ(world().FindObjectsOfType<adsManager>().size(), 1u);
    EXPECT_EQ(ads::AdNetwork::LiveAds().size(), liveAds);
    EXPECT_EQ(ads::AdNetwork::InitializeCount(), 1);

    Enter("Garage");
    EXPECT_EQ(adsManager::Instance.Get(), ads) << "the first instance survives scene loads";
}

TEST_F(AdsManagerTest, WorkerThreadNoticesWaitForTheMainThread) {
    gameservices::ServiceWorker& worker = gameservices::ServiceWorker::Instance();
    worker.SetDelivery(gameservices::Delivery::WorkerThread);
    // Without lockstep the frames no longer wait for the worker, so the test has to call Flush
    // wherever it relies on an answer having arrived.
    worker.SetLockstep(false);
    Enter("MainMenu");
    // Each round waits for the worker and then lets a frame drain the inbox and send what comes
    // next. The limit of three makes a load that never succeeds fail the assertion below instead
    // of looping forever.
    for (int i = 0; i < 3 && !ads->isRewardVideoAvailable(); ++i) {
        worker.Flush();
        Frames(1);
    }
    ASSERT_TRUE(ads->isRewardVideoAvailable());
    GlobalManager::Instance().rewardType = 1;
    const int cash = SaveData::Instance->TotalCash;
    ads->ShowRewardedVideoAd();
    ASSERT_TRUE(ads::AdNetwork::Watch());
    worker.Flush(); // the worker has raised every notice by now

    // Watching raises more than one notice, the reward among them, and they stay queued here
    // because no frame has run since.
    EXPECT_GE(ads->inbox()->Size(), 2u);
    EXPECT_FALSE(ads->isRewarded) << "a notice changes nothing until the frame drains it";
    EXPECT_EQ(SaveData::Instance->TotalCash, cash);
    Frames(1);
    // The frame drains the inbox on the main thread, and reward type 1 adds 500 coins there.
    EXPECT_EQ(SaveData::Instance->TotalCash, cash + 500);
}

TEST_F(AdsManagerTest, LockstepDeliversEachFramesNoticesByTheNextFrame) {
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::WorkerThread);
    // The two bare frames below depend on lockstep; without it, whether the loads had arrived
    // would be a matter of thread timing.
    ASSERT_TRUE(gameservices::ServiceWorker::Instance().lockstep());
    Frames(1); // requests the ads
    Frames(1); // the loads arrived before this frame's work
    EXPECT_TRUE(ads->isRewardVideoAvailable());
    EXPECT_TRUE(ads->isRectBannerLoaded);
}

} // namespace
