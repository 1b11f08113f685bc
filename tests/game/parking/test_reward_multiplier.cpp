// The reward multiplier: the zones of the needle, its sweep, and what a won level pays with and
// without the multiplied reward's video.
#include "ParkingFixture.h"

#include "parking/rewardSlider.h"

#include "career/TextFormats.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/ui/Slider.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

using parkingtest::ParkingFixture;

namespace {

// A needle on its own, with a 0..2.5 slider.
class Needle : public testsupport::SceneFixture {
protected:
    // Both pointers are filled by SetUp and belong to the scene, so a test must not delete them.
    rewardSlider* needle = nullptr;
    engine::Slider* slider = nullptr;

    // Runs before each test, so the needles share no counter, amount or slider position. It wires
    // by hand just the references these tests use.
    void SetUp() override {
        Build([&](engine::World& w) {
            engine::Entity* panel = w.CreateEntity("rewardMultiplerPanel");
            needle = panel->AddComponent<rewardSlider>();
            slider = w.CreateEntity("slider", panel)->AddComponent<engine::Slider>();
            slider->minValue = 0;
            slider->maxValue = 2.5f;
            needle->slider = slider;
            needle->rewardWillBe = w.CreateEntity("rewardWillBe", panel)->AddComponent<engine::Text>();
        });
    }
};

TEST_F(Needle, ZoneBoundariesPayTheFirstZoneInTableOrder) {
    struct Case {
        float value;
        int multiplier;
    };
    // The zones mirror each other around 1.25 and pay 2, 3, 5, 3, 2. Values close to the edges pin
    // down which zone wins there: 0.5 still pays 2, while 0.51 pays 3.
    const Case cases[] = {{0.0f, 2},  {0.5f, 2}, {0.51f, 3}, {0.97f, 3}, {1.0f, 5}, {1.53f, 3},
                          {1.54f, 3}, {2.0f, 2}, {2.01f, 2}, {2.02f, 2}, {2.5f, 2}, {1.25f, 5}};
    needle->tempRewardAmount = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        // Computes the amount from the slider's present value, so the zones can be tested without
        // moving the needle by time.
        needle->RefreshReward();
        EXPECT_EQ(needle->afterMultiplyReward, 700 * c.multiplier);
        EXPECT_EQ(needle->rewardWillBe->text, std::to_string(700 * c.multiplier)) << "no separators";
    }
}

TEST_F(Needle, OutsideEveryZoneTheLastAmountStands) {
    // 0 means that no zone matches, which RefreshReward takes as a reason to keep the old amount.
    EXPECT_EQ(rewardSlider::MultiplierAt(-0.01f), 0);
    EXPECT_EQ(rewardSlider::MultiplierAt(2.51f), 0);
    slider->maxValue = 3.0f; // a wider bar than the zones cover
    needle->tempRewardAmount = 600;
    slider->SetValue(1.0f);
    needle->RefreshReward();
    slider->SetValue(2.8f);
    needle->RefreshReward();
    // 600 times 5 from the value 1.0; at 2.8 no zone matches, so the 3000 stays.
    EXPECT_EQ(needle->afterMultiplyReward, 3000);
    EXPECT_TRUE(rewardSlider::IsBetween(0.7f, 0.97f, 0.5f)) << "bounds in either order";
}

TEST_F(Needle, SweepsBackAndForthInScaledTimeAndStopsWhenStopped) {
    needle->startMoving = true;
    // The counter gains 2.5 a second and the slider folds it back at its end: counter 3.0 shows as
    // 5.0 - 3.0 = 2.0, and 4.5 as 0.5.
    Tick(0.8); // counter 2.0, still rising
    EXPECT_NEAR(slider->value(), 2.0f, 0.1f);
    Tick(0.4); // counter 3.0: on its way back from the end of the bar
    EXPECT_NEAR(slider->value(), 2.0f, 0.1f);
    Tick(0.6); // counter 4.5
    EXPECT_NEAR(slider->value(), 0.5f, 0.1f);

    // Called directly, as this bare needle has no stop button wired.
    needle->StopBtnReference();
    const float stopped = slider->value();
    Tick(0.5);
    EXPECT_FLOAT_EQ(slider->value(), stopped);
}

// A won parking level up to the open reward-multiplier panel.
class RewardMultiplier : public ParkingFixture {
protected:
    // Reads the controller's reference on each call, so it follows the needle of the level now
    // running.
    rewardSlider* Needle() const { return pm->rewardMultipler.Get(); }

    // The level with the controller's needle reference wired to the panel's needle.
    void Start() {
        StartLevel(false, 0);
        // Fills the reference only if the scene left it empty, so a wired one is kept.
        if (!pm->rewardMultipler)
            pm->rewardMultipler = Named("rewardMultiplerPanel")->GetComponent<rewardSlider>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(Needle(), nullptr);
        // The stop button is bound to the needle in the scene data.
        rewardSlider* needle = Needle();
        // The listener holds a plain pointer, which is good as long as button and needle live in
        // the same scene. Each new level needs its own, so it is added on every Start.
        needle->stopSliderBtn->onClick.AddListener([needle] { needle->StopBtnReference(); });
    }

    void WinToRewardPanel() {
        Start();
        ParkCar();
        ASSERT_TRUE(pm->isGameOver);
        // 3.5 seconds from the win to the congratulation, 5 more to the reward panel, and a little
        // over.
        Tick(3.5 + 5.0 + 0.1);
        ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    }
};

TEST_F(RewardMultiplier, PanelShowsTheBaseRewardWithSeparatorsAndTheCelebration) {
    Start();
    ParkCar();
    // Set after the win but before the draw, which adds 500 to 999 to it; hence the range 1500 to
    // 1999 below.
    pm->cashEarned = 1000; // a base above a thousand shows its separator
    Tick(3.5 + 5.0 + 0.1);
    ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    EXPECT_GE(pm->cashEarned, 1500);
    EXPECT_LT(pm->cashEarned, 2000);
    EXPECT_EQ(Needle()->tempRewardAmount, pm->cashEarned);
    const std::string plain = std::to_string(pm->cashEarned);
    // The total has four digits, so the comma goes after the first: 1640 reads 1,640. The other
    // label shows the same amount plain.
    EXPECT_EQ(TextOf("levelCash"), plain.substr(0, 1) + "," + plain.substr(1));
    EXPECT_EQ(TextOf("levelCashEarned"), plain);
    EXPECT_FALSE(Shown("congratsPanel"));
    EXPECT_FALSE(Shown("carAllButtons"));
    EXPECT_TRUE(Shown("completionCanvas"));
    EXPECT_TRUE(Shown("starsOnCompletion"));
    EXPECT_FALSE(Car()->isFinalCamOn);
    EXPECT_EQ(sound->MusicSource->clip->name, "menuTrack");
}

TEST_F(RewardMultiplier, ClaimedVideoPaysBasePlusMultipliedAndContinuePaysBase) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        // Both rounds share one record, so the cash is put back before each.
        SaveData::Instance->TotalCash = 200;
        WinToRewardPanel();
        UntilVideoLoaded();
        // Read before the needle is stopped, since all later amounts are worked out from it.
        const int base = pm->cashEarned;
        Click("stopSliderBtn");
        EXPECT_FALSE(Shown("stopSliderBtn"));
        ASSERT_TRUE(Shown("watchVideoToMultiply"));
        const int multiplied = Needle()->afterMultiplyReward;
        EXPECT_EQ(TextOf("rewardAfterTxt"), "Reward is: " + std::to_string(multiplied));
        // The needle's place depends on time, so any of the three zones is accepted. The sums
        // below use the amount actually reached.
        ASSERT_TRUE(multiplied == 2 * base || multiplied == 3 * base || multiplied == 5 * base);

        if (watch) {
            Click("watchVideoToMultiply");
            EXPECT_FALSE(Named("watchVideoToMultiply")->GetComponent<engine::Button>()->interactable);
            EXPECT_EQ(GlobalManager::Instance().rewardType, 6);
            Tick(1.1); // the video is asked for after a second
            WatchShownVideo();
            // The video pays the multiplied part alone; the base follows when the pop-up closes.
            // With a base of 600 at 3 times, 200 becomes 2000 and then 2600.
            EXPECT_EQ(SaveData::Instance->TotalCash, 200 + multiplied);
            EXPECT_TRUE(Shown("congratsPopup"));
            EXPECT_EQ(TextOf("detailTxtCongo"),
                      "You got a reward of " + std::to_string(multiplied) + " coins.");
            EXPECT_EQ(TextOf("totalCash"), std::to_string(200 + multiplied));
            // The file already holds the payment, so closing the game with the pop-up open loses
            // none of it.
            EXPECT_EQ(nlohmann::json::parse(SavedFile())["TotalCash"], 200 + multiplied);
            Click("closePopupCongo");
            EXPECT_FALSE(Shown("congratsPopup"));
        } else {
            Click("contBtn");
        }
        EXPECT_FALSE(Shown("rewardMultiplerPanel"));
        EXPECT_TRUE(Shown("successPanel"));
        // Without the video the base alone is added: 200 and 600 make 800.
        EXPECT_EQ(SaveData::Instance->TotalCash, 200 + base + (watch ? multiplied : 0));
    }
}

// "No Thanks" pressed in the second between the watch button and the video: the success panel pays the
// level's coins then, the video watched after it pays the multiplied amount, and closing its pop-up
// pays nothing more and logs no second event.
TEST_F(RewardMultiplier, NoThanksJustBeforeTheVideoOpensPaysTheBaseOnlyOnce) {
    SaveData::Instance->TotalCash = 200;
    WinToRewardPanel();
    UntilVideoLoaded();
    const int base = pm->cashEarned;
    Click("stopSliderBtn");
    const int multiplied = Needle()->afterMultiplyReward;
    Click("watchVideoToMultiply");
    // Half of the second before the video has passed, so it is still pending when the next button
    // is pressed.
    Tick(0.5);
    Click("contBtn");
    ASSERT_TRUE(Shown("successPanel"));
    EXPECT_EQ(SaveData::Instance->TotalCash, 200 + base);
    // With the earlier 0.5 this makes 1.1 seconds, past the one-second delay.
    Tick(0.6); // the video opens
    WatchShownVideo();
    ASSERT_TRUE(Shown("congratsPopup"));
    EXPECT_EQ(SaveData::Instance->TotalCash, 200 + base + multiplied);
    Click("closePopupCongo");

    EXPECT_TRUE(Shown("successPanel"));
    // The same sum as before the click: the base was paid with the success panel, so closing the
    // pop-up must not add it again.
    EXPECT_EQ(SaveData::Instance->TotalCash, 200 + base + multiplied);
    EXPECT_EQ(nlohmann::json::parse(SavedFile())["TotalCash"], 200 + base + multiplied);
    EXPECT_EQ(TextOf("totalCash"), TextFormats::Coins(200 + base + multiplied));
    const std::string events = AnalyticsEvents();
    size_t logged = 0;
    // Counts each occurrence by searching on from one past the last hit, since a single find
    // couldn't tell one event from two.
    for (size_t at = events.find("parking mode 3 level 0"); at != std::string::npos;
         at = events.find("parking mode 3 level 0", at + 1))
        ++logged;
    EXPECT_EQ(logged, 1u);
}

TEST_F(RewardMultiplier, StoppedOnThePanelsFirstFrameTheNeedlePaysItsZone) {
    Start();
    ParkCar();
    // Steps frame by frame to catch the first one with the panel, which a fixed wait would
    // overshoot. The limit of 1200 ends the loop if the panel stays away.
    for (int i = 0; i < 1200 && !Shown("rewardMultiplerPanel"); ++i)
        Frames(1);
    ASSERT_TRUE(Shown("rewardMultiplerPanel"));
    Click("stopSliderBtn");
    const int multiplier = rewardSlider::MultiplierAt(Needle()->slider->value());
    // A multiplier of 0 would mean a needle outside the zones, and the two checks below would then
    // prove little.
    EXPECT_GT(multiplier, 0);
    EXPECT_EQ(Needle()->afterMultiplyReward, pm->cashEarned * multiplier);
    EXPECT_EQ(TextOf("rewardAfterTxt"), "Reward is: " + std::to_string(pm->cashEarned * multiplier));
}

TEST_F(RewardMultiplier, WatchingWithoutStoppingFreezesTheNeedleWhereItIs) {
    WinToRewardPanel();
    Tick(0.3);
    Named("watchVideoToMultiply")->SetActive(true); // a layout that offers the video at once
    // The stop button is not pressed, so the click itself has to halt the needle.
    Click("watchVideoToMultiply");
    engine::Slider* slider = Needle()->slider.Get();
    const float frozen = slider->value();
    const int reward = Needle()->afterMultiplyReward;
    Tick(0.5);
    EXPECT_FLOAT_EQ(slider->value(), frozen);
    // The reward must match the place where the needle froze, not an earlier one.
    EXPECT_EQ(reward, Needle()->tempRewardAmount * rewardSlider::MultiplierAt(frozen));
    // The text is the bare number here; the words before it appear when the stop button is used.
    EXPECT_EQ(TextOf("rewardAfterTxt"), std::to_string(reward));
}

} // namespace
