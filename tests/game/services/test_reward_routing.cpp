// Rewarded videos: the payout by reward type and active scene, on the frame after the notice.
#include "ServicesFixture.h"

using servicestest::ProbeScreen;
using servicestest::ServicesFixture;

namespace {

class RewardRouting : public ServicesFixture {};

TEST_F(RewardRouting, PaysByRewardTypeAndActiveScene) {
    // One reward type in one scene. A row with no calls, 0 coins and no sound means that the scene
    // does not take that type.
    struct Case {
        int rewardType;
        const char* scene;
        std::vector<std::string> calls; // what the scene's screen receives
        int coins;                      // added to TotalCash
        bool bonusSound;
    };
    // Type 1 adds its coins in every scene listed here and then refreshes the coin text. The other
    // types only call a method on the scene's screen, so TotalCash stays as it was; type 2, for
    // example, opens a panel and plays the sound but pays 0 itself.
    const std::vector<Case> cases = {
        {1, "MainMenu", {"CheckCashTxt@MainMenu"}, 500, false},
        {1, "ParkingMode", {"CheckCashTxt@ParkingMode"}, 500, false},
        {1, "LevelMenu", {"CheckCashTxt@LevelMenu"}, 500, false},
        {2, "MainMenu", {"ShowGetCoinsPanel@MainMenu"}, 0, true},
        {2, "Garage", {"ShowGetCoinsPanel@Garage"}, 0, true},
        {2, "ParkingMode", {}, 0, false},
        {3, "MainMenu", {"ClaimSpinWheelReward@MainMenu"}, 0, false},
        {3, "Garage", {}, 0, false},
        {4, "ParkingMode", {"SkipLevelReward@ParkingMode"}, 0, false},
        {4, "MainMenu", {}, 0, false},
        {5, "MainMenu", {"GiftedReward@MainMenu"}, 0, false},
        {5, "ParkingMode", {}, 0, false},
        {6, "ParkingMode", {"ClaimWatchVideoReward@ParkingMode"}, 0, false},
        {6, "Garage", {}, 0, false},
        {7, "MainMenu", {"ClaimRewardedVideo@MainMenu"}, 0, false},
        {7, "LevelMenu", {}, 0, false},
        {0, "MainMenu", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rewardType " << c.rewardType << " in " << c.scene);
        Enter(c.scene);
        // A bonus sound from an earlier row could still be playing and would spoil a row that
        // expects silence, such as type 2 in ParkingMode right after type 2 in Garage.
        sound->effects_Source->Stop();
        const int cashBefore = SaveData::Instance->TotalCash;
        WatchVideo(c.rewardType);
        // Drops whatever was recorded while entering the scene and waiting for the video, so only
        // the payout is compared.
        ProbeScreen::calls.clear();
        EXPECT_TRUE(ads->inbox()->Size() > 0) << "the notices wait for the next frame";
        EXPECT_EQ(SaveData::Instance->TotalCash, cashBefore) << "nothing is paid before the next frame";

        Frames(1);
        EXPECT_EQ(ProbeScreen::calls, c.calls);
        // For the first row this is cashBefore + 500; for a row with 0 coins the balance must not
        // move at all.
        EXPECT_EQ(SaveData::Instance->TotalCash, cashBefore + c.coins);
        EXPECT_EQ(sound->effects_Source->isPlaying(), c.bonusSound);
        if (c.bonusSound) {
            EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.bonusSound);
        }
        // As the type stays set, the check after the next frame shows that a payout is stopped by
        // its notice being used up, not by the type being cleared.
        EXPECT_EQ(GlobalManager::Instance().rewardType, c.rewardType) << "the type is not reset";
        Frames(1);
        EXPECT_EQ(ProbeScreen::calls, c.calls) << "paid once";
    }
}

TEST_F(RewardRouting, RewardArrivingAfterItsSceneIsGonePaysNothingAndTouchesNothingFreed) {
    Enter("MainMenu");
    UntilVideoLoaded();
    GlobalManager::Instance().rewardType = 7; // the quiz's video
    ads->ShowRewardedVideoAd();
    // The scene changes between show and reward. The payout goes by the scene that is active when
    // the notice is drained, and Garage has no taker for type 7.
    Enter("Garage"); // the quiz screen is freed with its scene
    ASSERT_TRUE(ads::AdNetwork::Watch());
    Pump();
    ProbeScreen::calls.clear();
    // The first frame drains the notices; the second would reveal a payout that was merely put
    // off.
    Frames(2);
    EXPECT_TRUE(ProbeScreen::calls.empty());
}

TEST_F(RewardRouting, ScreenFreedButSceneAllowedPaysOnlyWhatNeedsNoScreen) {
    // Scenes listed here are built without a probe screen, so a reward can be allowed in the scene
    // while nobody is there to receive it.
    withoutProbe = {"LevelMenu"};
    Enter("MainMenu");  // registers the coin display
    Enter("LevelMenu"); // has none: the old registration points at a freed screen
    const int cash = SaveData::Instance->TotalCash;
    WatchVideo(1);
    ProbeScreen::calls.clear();
    Frames(1);
    // The coins go straight into SaveData and need no screen; only the refresh of the display is
    // skipped.
    EXPECT_EQ(SaveData::Instance->TotalCash, cash + 500);
    EXPECT_TRUE(ProbeScreen::calls.empty()) << "no coin display to refresh";

    withoutProbe = {"LevelMenu", "MainMenu"};
    Enter("MainMenu");
    // Type 7 is allowed in MainMenu but consists of nothing except a call on the screen, so with
    // no screen the only trace is a log line.
    WatchVideo(7);
    Frames(1);
    EXPECT_TRUE(Logged("adsManager: no screen takes reward type 7 in scene \"MainMenu\""));
    EXPECT_TRUE(ProbeScreen::calls.empty());
}

TEST_F(RewardRouting, AReloadedSceneIsPaidThroughItsNewScreen) {
    Enter("MainMenu");
    UntilVideoLoaded();
    GlobalManager::Instance().rewardType = 3;
    ads->ShowRewardedVideoAd();
    // The screen that was there when the video was shown is freed here, so the receiver has to be
    // looked up at payout; a pointer kept from the show would be stale.
    Enter("MainMenu"); // the same scene again: a new main menu screen
    ASSERT_TRUE(ads::AdNetwork::Watch());
    Pump();
    ProbeScreen::calls.clear();
    Frames(1);
    EXPECT_EQ(ProbeScreen::calls, std::vector<std::string>({"ClaimSpinWheelReward@MainMenu"}));
}

TEST_F(RewardRouting, TwoRewardsInARowArePaidOnceEachOnTheFrameAfterTheirNotice) {
    Enter("ParkingMode");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The same type is used in both rounds, so the second payout must come from a new notice
        // and not be mistaken for a repeat of the first.
        WatchVideo(6);
        ProbeScreen::calls.clear();
        Frames(1);
        EXPECT_EQ(ProbeScreen::calls, std::vector<std::string>({"ClaimWatchVideoReward@ParkingMode"}));
        ProbeScreen::calls.clear();
        // The extra frames and the delivery also let the next video load, which must not trigger a
        // payout of its own.
        Frames(3);
        Pump();
        Frames(1);
        EXPECT_TRUE(ProbeScreen::calls.empty());
    }
}

TEST_F(RewardRouting, ClosedEarlyVideoEarnsNothingAndALaterVideoIsLoaded) {
    Enter("MainMenu");
    UntilVideoLoaded();
    const int loads = ads::AdNetwork::LoadRequestCount(ads::AdFormat::Rewarded);
    GlobalManager::Instance().rewardType = 1;
    ads->ShowRewardedVideoAd();
    // Closing raises a closed notice without a reward, while Watch raises both.
    ASSERT_TRUE(ads::AdNetwork::Close());
    Pump();
    const int cash = SaveData::Instance->TotalCash;
    // This frame takes in the close and requests the next video, the Pump after it delivers that
    // load, and the last frame below marks it as available.
    Frames(1);
    Pump();
    EXPECT_EQ(SaveData::Instance->TotalCash, cash);
    EXPECT_EQ(ads::AdNetwork::LoadRequestCount(ads::AdFormat::Rewarded), loads + 1);
    Frames(1);
    EXPECT_TRUE(ads->isRewardVideoAvailable());
}

} // namespace
