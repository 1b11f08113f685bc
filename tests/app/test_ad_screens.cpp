// The window's ad screens: interstitials closable after their countdown, rewarded videos that pay
// only when watched to the end, banner strips where the banner sits.
#include "AdScreens.h"
#include "backends/sdl_gl/DesktopFixture.h"
#include "support/SceneFixture.h"

#include "ads/AdNetwork.h"
#include "ads/BannerView.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedAd.h"
#include "gameservices/ServiceWorker.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

// Drives ads through loading, showing and closing, and checks the entities that app::AdScreens
// puts in the scene. The worker is set to manual delivery, so each test pumps it after loading or
// closing an ad and then runs a frame before looking at the screens. The fixture's listener counts
// rewards and closes in its own fields through a captured this, so an ad using it must not outlive
// the test. A second fixture draws the same screens on the window and samples pixels instead.
class AdScreensTest : public testsupport::SceneFixture {
protected:
    app::AdScreens* screens = nullptr;
    int rewards = 0;
    int closes = 0;

    void SetUp() override {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        screens = app::AdScreens::Create(world());
    }
    ads::AdListener Listener() {
        ads::AdListener l;
        l.earnedReward = [this](const ads::Reward&) { ++rewards; };
        l.closed = [this] { ++closes; };
        return l;
    }
    static void Pump() { gameservices::ServiceWorker::Instance().Pump(); }
    engine::Entity* Full() { return Get("AdScreens/FullScreenAd"); }
    bool CloseInteractable() {
        return Get("AdScreens/FullScreenAd/CloseAd")->GetComponent<engine::Button>()->interactable;
    }
};

TEST_F(AdScreensTest, InterstitialCoversTheGameAndClosesAfterItsCountdown) {
    ads::InterstitialAd ad(ads::AdNetwork::kTestInterstitialUnitId, Listener());
    ad.LoadAd({});
    Pump();
    Frames(1);
    // Loading alone must not open the screen; that waits for Show.
    EXPECT_FALSE(Full()->activeSelf());
    ASSERT_TRUE(ad.Show());
    Frames(1);
    EXPECT_TRUE(Full()->activeSelf());
    EXPECT_EQ(Get("AdScreens/FullScreenAd/Title")->GetComponent<engine::Text>()->text, "Advertisement");
    EXPECT_FALSE(CloseInteractable());
    EXPECT_THAT(Get("AdScreens/FullScreenAd/Countdown")->GetComponent<engine::Text>()->text,
                HasSubstr("close this in 3 s"));
    Tick(app::AdScreens::kInterstitialSeconds);
    // Asserted rather than expected, because the click and the checks after it mean nothing while
    // the button is still blocked.
    ASSERT_TRUE(CloseInteractable());
    Click("AdScreens/FullScreenAd/CloseAd");
    Pump();
    Frames(1);
    EXPECT_FALSE(ads::AdNetwork::Showing());
    EXPECT_FALSE(Full()->activeSelf());
    EXPECT_EQ(closes, 1);
}

TEST_F(AdScreensTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // The reward counter runs on over both rounds: 0 for leaving early plus 1 for watching makes
    // the 1 checked after the loop.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        ads::RewardedAd ad(ads::AdNetwork::kTestRewardedUnitId, Listener());
        ad.LoadAd({});
        Pump();
        ASSERT_TRUE(ad.Show());
        Frames(1);
        EXPECT_TRUE(CloseInteractable()) << "a video can always be left";
        // Skipped in the first round, so that video is closed after a single frame.
        if (watch) Tick(app::AdScreens::kRewardedSeconds);
        Click("AdScreens/FullScreenAd/CloseAd");
        Pump();
        Frames(1);
        EXPECT_FALSE(Full()->activeSelf());
    }
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdScreensTest, BannerStripSitsWhereTheBannerIsAndGoesWithIt) {
    ads::BannerView banner(ads::AdNetwork::kTestBannerUnitId, ads::AdSize::Banner(), ads::AdPosition::Bottom);
    banner.LoadAd({});
    Pump();
    Frames(1);
    engine::Entity* strip = Get("AdScreens/Banner0");
    ASSERT_TRUE(strip->activeSelf());
    engine::Rect r = engine::RectTransform::ScreenRectOf(strip, {1280, 720});
    // Centred across the 1280-wide screen: (1280 - 320) / 2 = 480. The y of 0 is the bottom edge,
    // as screen coordinates grow upwards.
    EXPECT_EQ(r, engine::Rect(480, 0, 320, 50));
    banner.Hide();
    Frames(1);
    EXPECT_FALSE(strip->activeSelf());
}

class AdScreensDrawn : public testsupport::DesktopFixture {};

TEST_F(AdScreensDrawn, InterstitialScreenAndBannerStripOnTheWindow) {
    // This fixture adds no SetUp of its own, so manual delivery and the ad screens are prepared in
    // the test body.
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
    app::AdScreens::Create(world());
    ads::BannerView banner(ads::AdNetwork::kTestBannerUnitId, ads::AdSize::Banner(), ads::AdPosition::Top);
    banner.LoadAd({});
    ads::InterstitialAd ad(ads::AdNetwork::kTestInterstitialUnitId);
    ad.LoadAd({});
    gameservices::ServiceWorker::Instance().Pump();
    sdl_gl::Pixels withBanner = Shot("ad_banner");
    // With y growing upwards, 700 falls inside the strip at the top and 600 in the scene below it.
    EXPECT_GT(withBanner.AtScreen(640, 700).r, 0.85f) << "the strip at the top middle";
    EXPECT_LT(withBanner.AtScreen(640, 600).r, 0.05f);
    ASSERT_TRUE(ad.Show());
    sdl_gl::Pixels p = Shot("ad_interstitial", 3);
    engine::Rect close =
        engine::RectTransform::ScreenRectOf(Get("AdScreens/FullScreenAd/CloseAd"), {kWidth, kHeight});
    EXPECT_LT(p.AtScreen(40, 40).r, 0.1f) << "the dark cover";
    // The same point read above 0.85 before the ad was shown, so a dark value here proves that the
    // cover is drawn over the banner.
    EXPECT_LT(p.AtScreen(640, 700).r, 0.15f) << "over the banner too";
    engine::Color closeLook = p.AtScreen(int(close.x + 8), int(close.center().y));
    // The two bounds together tell the dimmed button from the cover, which is below 0.1, and from
    // the ready button, which must exceed 0.9 further down.
    EXPECT_LT(closeLook.r, 0.7f) << "the close button waits for its countdown: dimmed";
    EXPECT_GT(closeLook.r, 0.2f);
    Tick(app::AdScreens::kInterstitialSeconds);
    engine::Color ready = Shot("ad_interstitial_closable").AtScreen(int(close.x + 8), int(close.center().y));
    EXPECT_GT(ready.r, 0.9f);
}

} // namespace
