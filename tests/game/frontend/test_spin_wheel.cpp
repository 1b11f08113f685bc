// The spin wheel: its geometry, the eased 4 s turn, the winning slice of every draw and its pay-out,
// the "Spin Now" copy, the free-spin timer and the texts.
#include "MenuFixture.h"

#include "frontend/spinItem.h"

#include "core/QX_SaveLoad.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace menutest;

// Drives the wheel through the menu: a test seeds the save record, opens the panel with a click,
// fixes the next draw and then compares widgets, sounds, record and save file. The helpers read
// live state at each call and store nothing.
class SpinWheelTest : public MenuFixture {
public:
    // The menu with `spins` available and the wheel panel open (its first frame has run).
    void OpenWheel(int spins) {
        record().spinAvailable = spins;
        record().lastSpinTime = WallClock::ToText(now + std::chrono::hours(1)); // counting down
        EnterMainMenu();
        Click("Canvas/otherBtns/spinWheelBtn");
        ASSERT_TRUE(Shown("Canvas/spinWheelPanel"));
        Frames(1);
    }
    Button& Turn() { return *wheel().TurnButton; }
    // Finds the "Spin Now" copies by elimination: a direct child of the congratulations panel that
    // has a Button and is not the original closeCongoPopUp counts as one. Another button put
    // straight under the panel would be counted too, and its label checked.
    int SpinNowCount() {
        int n = 0;
        for (Entity* e : Get("Canvas/spinWheelPanel/congratulationsPanel")->Children())
            if (e != wheel().closeCongoPopUp->entity() && e->GetComponent<Button>()) {
                ++n;
                EXPECT_EQ(e->GetComponentInChildren<Text>(true)->text, "Spin Now");
            }
        return n;
    }
    // The angle is known only up to whole turns, so it can be compared with an unwrapped angle
    // such as -1845 only modulo 360.
    float CircleAngle() { return Get("Canvas/spinWheelPanel/Circle")->transform.localEulerAngles().z; }
};

TEST_F(SpinWheelTest, WheelIsBuiltWithEightSlicesEvery45Degrees) {
    OpenWheel(1);
    EXPECT_EQ(wheel().sectors, (std::vector<int>{45, 90, 135, 180, 225, 270, 315, 360}));
    Entity* layout = Get("Canvas/spinWheelPanel/Circle/radialLayout");
    EXPECT_EQ(layout->GetComponent<dailyrewards::RadialLayout>()->distance, 173.0f);
    ASSERT_EQ(layout->ChildCount(), 8);
    const std::vector<item> items = WheelItems();
    for (int i = 0; i < 8; ++i) {
        Entity* slice = layout->GetChild(i);
        EXPECT_TRUE(slice->activeSelf());
        auto* shown = slice->GetComponent<spinItem>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->itemname->text, items[static_cast<size_t>(i)].label);
        EXPECT_EQ(shown->icon->sprite, items[static_cast<size_t>(i)].icon);
        EXPECT_EQ(shown->itemname->entity()->Parent(), slice) << "the slice points at its own label";
        EXPECT_NEAR(slice->transform.localEulerAngles().z, std::fmod(45.0f * i + 360.0f, 360.0f), 1e-3);
    }
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available: 1");
}

TEST_F(SpinWheelTest, TurnRunsFourSecondsWithASlowStartAndEnd) {
    OpenWheel(2);
    // The draw has to be fixed before the click, as the final angle is settled by the time Click
    // returns. Draw 0 gives 45 degrees plus five whole turns, 45 + 1800 = 1845, negative because
    // the wheel turns clockwise.
    NextWheelDraw(0);
    Click("Canvas/spinWheelPanel/TurnButton");
    EXPECT_TRUE(wheel().isTurning());
    EXPECT_FLOAT_EQ(wheel().finalAngle(), -(45.0f + 5 * 360.0f));
    EXPECT_EQ(ClipOf(effects()), "spinWheel");
    EXPECT_FALSE(Turn().interactable);
    EXPECT_FALSE(wheel().closeButton->interactable);
    // The spin is used up and saved at the click, not when the wheel stops, so quitting during a
    // turn does not give it back.
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_EQ(SavedFile()["spinAvailable"], 1);
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available : 1");

    // The click's own frame already turned the wheel by one frame's time.
    const float total = wheel().finalAngle();
    // The easing curve 6t^5 - 15t^4 + 10t^3, which is flat at both ends. At t = 0.25 it gives
    // 0.0156 * 6.625, about 0.104, so after one second the wheel has covered roughly 191 of its
    // 1845 degrees.
    auto smooth = [](float t) { return t * t * t * (t * (6 * t - 15) + 10); };
    // Four seconds at 60 frames a second are 240 frames; later frames are clamped to the end of
    // the curve. The remainder drops whole turns: 315 on the circle and an expected -1845 differ
    // by 6 * 360, which counts as 0.
    auto off = [&](float frames) {
        const float expected = total * smooth(std::min(frames / 240.0f, 1.0f));
        return std::fabs(std::remainder(CircleAngle() - expected, 360.0f));
    };
    Tick(1.0);
    EXPECT_LT(off(61), 0.5f) << "about a tenth of the way after a quarter of the time";
    Tick(1.0);
    EXPECT_LT(off(121), 0.5f) << "half way at half time";
    EXPECT_TRUE(wheel().isTurning());
    // 2.05 s add 123 frames to the 121 already run, 244 in all, which is past the 240 the turn
    // needs.
    Tick(2.05);
    EXPECT_FALSE(wheel().isTurning());
    EXPECT_LT(off(240), 0.01f);
    EXPECT_TRUE(wheel().closeButton->interactable);
    EXPECT_FLOAT_EQ(wheel().startAngle(), -45.0f) << "the next turn starts where this one ended";
}

// At most one of coins and spins is above zero in a row; the row with both at zero is the slice
// that pays nothing.
struct DrawCase {
    int drawn;
    int slice; // where the wheel stops
    int coins; // added to TotalCash
    int spins; // added to spinAvailable after the turn's own spin is used
};

class EveryDraw : public SpinWheelTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(EveryDraw, WheelStopsOnTheNextSliceAndPaysIt) {
    const DrawCase& c = GetParam();
    record().TotalCash = 1000;
    // Two spins are given so that one is left after the turn: the record goes from 2 to 1, or back
    // to 2 on a slice that pays a spin.
    OpenWheel(2);
    TurnTo(c.drawn);
    EXPECT_EQ(wheel().winningSlice(), c.slice);
    // The stored result and the slice worked out again from the resting angle must agree, or the
    // wheel would point at one prize and pay another.
    EXPECT_EQ(wheel().SliceAt(wheel().finalAngle()), c.slice);
    EXPECT_EQ(record().TotalCash, 1000 + c.coins);
    EXPECT_EQ(record().spinAvailable, 1 + c.spins);
    EXPECT_EQ(SavedFile()["TotalCash"], 1000 + c.coins);
    EXPECT_EQ(SavedFile()["spinAvailable"], 1 + c.spins);
    const std::string text = TextOf("Canvas/spinWheelPanel/congratulationsPanel/descriptiveTxt");
    Image* icon = Get("Canvas/spinWheelPanel/congratulationsPanel/rewardIcon")->GetComponent<Image>();

    if (c.slice == SimpleSpin::kNoRewardSlice) {
        EXPECT_FALSE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
        EXPECT_EQ(ClipOf(effects()), "failureSound");
        EXPECT_FALSE(Shown("Canvas/spinWheelPanel/TurnButton"));
        EXPECT_TRUE(Shown("Canvas/spinWheelPanel/watchVideoToSpin"));
        EXPECT_EQ(TextOf("Canvas/spinWheelPanel/closeButton"), "Close");
    } else if (c.spins > 0) {
        EXPECT_TRUE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
        EXPECT_EQ(ClipOf(effects()), "bonusSound");
        EXPECT_EQ(text, "You Got 1 more chance to Spin");
        EXPECT_EQ(icon->sprite, "spin");
        // Size and scale belong together: the spin picture is 512 wide but shrunk to 0.2, about
        // 102 units, while the coin shows its 64 at full scale in the same icon.
        EXPECT_EQ(icon->rectTransform()->sizeDelta.x, 512.0f);
        EXPECT_FLOAT_EQ(icon->entity()->transform.localScale.x, 0.2f);
        EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available: 2");
        EXPECT_TRUE(menu().spinThroughVideo);
        EXPECT_EQ(SpinNowCount(), 1);
    } else {
        EXPECT_TRUE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
        EXPECT_EQ(ClipOf(effects()), "bonusSound");
        EXPECT_EQ(text, "You Got " + std::to_string(c.coins) + " coins");
        EXPECT_EQ(icon->sprite, "coin");
        EXPECT_EQ(icon->rectTransform()->sizeDelta.x, 64.0f) << "the picture's native size";
        EXPECT_FLOAT_EQ(icon->entity()->transform.localScale.x, 1.0f);
        EXPECT_EQ(TextOf("Canvas/cash"), UpdateCash::Format(1000 + c.coins));
        EXPECT_FALSE(menu().spinThroughVideo);
    }
}

// Clockwise, eight slices over 360 degrees: the drawn index plus one, and 0 after 7.
INSTANTIATE_TEST_SUITE_P(Draws, EveryDraw,
                         ::testing::Values(DrawCase{0, 1, 200, 0}, DrawCase{1, 2, 300, 0},
                                           DrawCase{2, 3, 400, 0}, DrawCase{3, 4, 0, 1}, DrawCase{4, 5, 0, 0},
                                           DrawCase{5, 6, 600, 0}, DrawCase{6, 7, 0, 1},
                                           DrawCase{7, 0, 100, 0}));

// Two extra spins in a row must leave one copy, not two. One opening spin lasts for all three
// turns because slices 4 and 7 each give back the spin used, so the count after the turns is 1, 1
// and 0.
TEST_F(SpinWheelTest, TwoExtraSpinsInARowMakeOneSpinNowAndACoinWinRemovesIt) {
    OpenWheel(1);
    TurnTo(3); // slice 4: one more spin
    ASSERT_EQ(SpinNowCount(), 1);
    // The clip is cleared first, since a click left over from an earlier button would otherwise
    // look like one from Spin Now.
    clicks().Stop();
    clicks().clip = nullptr;
    Click("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)");
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
    EXPECT_TRUE(Turn().interactable);
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available : 1");
    EXPECT_EQ(ClipOf(clicks()), "") << "Spin Now does not click";

    TurnTo(6); // slice 7: one more spin again
    EXPECT_EQ(SpinNowCount(), 1);
    Click("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)");

    TurnTo(0); // slice 1: coins
    Frames(1);
    EXPECT_EQ(SpinNowCount(), 0);
    EXPECT_EQ(wheel().spinNowButton(), nullptr);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. giveSpin runs once the panel is open with one spin.
struct TimerCase {
    const char* name;
    std::function<void(SpinWheelTest&)> giveSpin; // how the spin about to be used was had
    bool restarts;
};

class FreeSpinTimer : public SpinWheelTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(FreeSpinTimer, OnlyAPlainSpinRestartsTheTwentyFourHours) {
    OpenWheel(1);
    GetParam().giveSpin(*this);
    // Read only after giveSpin, because winning a spin on the wheel first uses the plain opening
    // spin, and that turn restarts the timer itself.
    const std::string before = record().lastSpinTime;
    // The clock moves on so that a restart must yield a different text. Otherwise the won-spin
    // case could restart the timer and still write the same time as before.
    now += std::chrono::minutes(10);
    Click("Canvas/spinWheelPanel/TurnButton");
    if (GetParam().restarts) {
        EXPECT_EQ(record().lastSpinTime, WallClock::ToText(now + std::chrono::hours(24)));
        EXPECT_EQ(SavedFile()["lastSpinTime"], record().lastSpinTime);
    } else {
        EXPECT_EQ(record().lastSpinTime, before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spins, FreeSpinTimer,
    ::testing::Values(TimerCase{"plain", [](SpinWheelTest&) {}, true},
                      TimerCase{"wonOnTheWheel",
                                [](SpinWheelTest& t) {
                                    t.TurnTo(3); // slice 4 gives the spin used next
                                    t.Click(
                                        "Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)");
                                },
                                false},
                      TimerCase{"giftedForAVideo", [](SpinWheelTest& t) { t.wheel().GiftedReward(); }, false},
                      TimerCase{"menuVideo", [](SpinWheelTest& t) { t.menu().ClaimSpinWheelReward(); },
                                false}),
    [](const ::testing::TestParamInfo<TimerCase>& i) { return std::string(i.param.name); });

TEST_F(SpinWheelTest, WatchVideoAfterTheEmptySliceGivesASpinThatTurnsAfterClosing) {
    OpenWheel(1);
    TurnTo(4); // slice 5: nothing
    ASSERT_EQ(record().spinAvailable, 0);
    UntilVideoLoaded();
    Click("Canvas/spinWheelPanel/watchVideoToSpin");
    EXPECT_EQ(GlobalManager::Instance().rewardType, 5);
    WatchShownVideo();
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_EQ(SavedFile()["spinAvailable"], 1) << "saved at once: quitting now keeps it";
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel/watchVideoToSpin"));
    EXPECT_TRUE(Shown("Canvas/spinWheelPanel/TurnButton"));
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/congratulationsPanel/descriptiveTxt"), "You got 1 Spin Wheel.");
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available: 1");
    EXPECT_EQ(ClipOf(effects()), "bonusSound");
    EXPECT_TRUE(menu().spinThroughVideo);

    // Closing must not pay the gift a second time: the spin was added when the video ended, and
    // the record stays at 1.
    Click("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    EXPECT_TRUE(Turn().interactable);
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Spin the Wheel");
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available : 1");
    EXPECT_EQ(SavedFile()["spinAvailable"], 1);
}

// The opening spin is the last one, so closing the win leaves nothing to turn with and the video
// offer takes the turn button's place.
TEST_F(SpinWheelTest, ClosingTheLastCoinWinOffersTheVideo) {
    OpenWheel(1);
    TurnTo(0);
    Click("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel/TurnButton"));
    EXPECT_TRUE(Shown("Canvas/spinWheelPanel/watchVideoToSpin"));
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/closeButton"), "Close");
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/availableSpin"), "Available : 0");
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available : 0");

    Click("Canvas/spinWheelPanel/closeButton");
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel"));
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/closeButton"), "No, Thanks");
}

TEST_F(SpinWheelTest, TurnWithSpinningOffOnlyClicksAndSaves) {
    OpenWheel(2);
    wheel().canSpin = false;
    // The save file is deleted so that finding it again proves this click wrote it, not an earlier
    // save with the same count of 2.
    std::remove(QX_SaveLoad::GetSavePath().c_str());
    Click("Canvas/spinWheelPanel/TurnButton");
    EXPECT_FALSE(wheel().isTurning());
    EXPECT_EQ(record().spinAvailable, 2);
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
    EXPECT_NE(ClipOf(effects()), "spinWheel");
    EXPECT_EQ(SavedFile()["spinAvailable"], 2);
}

TEST_F(SpinWheelTest, CounterClockwiseStopBetweenSlicesPaysNothingButFreesTheCloseButton) {
    OpenWheel(2);
    wheel().antiClockwise = true;
    // With no whole turns added, the final angle is the bare +45 degrees. The turn still costs its
    // spin (2 - 1 = 1), and SliceAt's -1 must end it with a log line, not a prize.
    wheel().spinIterations = 0;
    TurnTo(0); // ends at +45 degrees: |45 - 45| = 0 is no slice's end angle
    EXPECT_FALSE(wheel().isTurning());
    EXPECT_EQ(wheel().SliceAt(wheel().finalAngle()), -1);
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel/congratulationsPanel"));
    EXPECT_TRUE(wheel().closeButton->interactable);
    EXPECT_TRUE(Logged("on no slice"));
}

} // namespace
