// The main menu as built from the shipped data, tapped through as a finger does: the daily reward's
// day tiles, claim and way out; a way out of every panel by touch and by Escape, the top one first;
// the no-video notice over what is open; the spin prize's buttons side by side; the spin counts; the
// settings marks.
#include "content/Scenes.h"
#include "content/support/Finger.h"

#include "ads/AdNetwork.h"
#include "audio/SoundManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "dailyrewards/DailyRewards.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/RemainingTime.h"
#include "frontend/SimpleSpin.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/WallClock.h"
#include "gameservices/ServiceWorker.h"
#include "quiz/MiniGameManager.h"
#include "quiz/MiniGameUiManager.h"
#include "services/adsManager.h"
#include "support/SceneFixture.h"
#include "vehicle/VehicleSettings.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using contenttest::DrawnAbove;
using contenttest::DrawnOver;
using contenttest::Reachable;
using engine::Entity;

// Runs the real menu scene under controlled time and services, so taps, countdowns and ads give
// the same result on each run. SetUp takes over the service queue, the ad fill and both clocks
// before it loads the first scene, then puts known values into the save. A test adjusts the save
// if it needs to, enters the menu, taps by path under the Canvas and reads back labels, visibility
// and the saved file. Game time moves with Tick and Frames, calendar time with `now`, and service
// answers with Pump; the three are independent. TearDown turns logged errors into failures.
class MenuScreens : public testsupport::SceneFixture {
protected:
    // The order matters: delivery, fill, clocks and scene registration must be in place before
    // scene 0 loads, because the start-up chain already uses them. The clock lambdas read the
    // member `now` at each call, so a test moves the time simply by changing it.
    void SetUp() override {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        ads::AdNetwork::SetFill(fill);
        dailyrewards::DailyRewards::SetClock([this] { return now; });
        WallClock::SetNow([this] { return now; });
        content::RegisterScenes(world());
        world().LoadSceneImmediate(0);
        // The services' start-up chain: analytics checks, remote defaults, the first ad loads.
        for (int i = 0; i < 8; ++i) {
            // Pump comes before the frame, so an answer delivered in one round can trigger the
            // next request within that frame, and the following round delivers that one. Eight
            // rounds cover the whole chain.
            Pump();
            Frames(1);
        }
        ASSERT_NE(SaveData::Instance, nullptr);
        // These values go into the live save once scene 0 has created it and before the menu
        // loads, so the menu starts from them.
        SaveData::Instance->FirstStart = false;
        // Low enough that the coins label stays below a thousand after the first daily prize,
        // which lets the test compare it with a plain number.
        SaveData::Instance->TotalCash = 500;
        // With one spin in hand the menu's wheel button opens the wheel; with none it opens the
        // video offer. Tests of the offer set this to 0 themselves.
        SaveData::Instance->spinAvailable = 1;
        // The free spin an hour away, so no test gets one it did not ask for.
        SaveData::Instance->lastSpinTime = WallClock::ToText(now + std::chrono::hours(1));
    }
    // Nothing on the screens is reported missing or misbuilt.
    void TearDown() override {
        // Errors logged at any point of the test fail it here, even if its own checks passed.
        // Warnings are not looked at.
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error: " << line;
    }

    static void Pump() { gameservices::ServiceWorker::Instance().Pump(); }

    // LoadScene takes effect during the following frames, unlike LoadSceneImmediate in SetUp, so
    // the name is checked after two of them. Values the menu reads as it starts must be set before
    // this call.
    void EnterMenu() {
        world().LoadScene("MainMenu");
        Frames(2);
        ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    }
    Entity* At(const std::string& path) { return Get("Canvas/" + path); }
    // Asks for activity in the whole hierarchy: a tile whose own flag is on still counts as hidden
    // while its panel is closed. A path that finds nothing counts as hidden too.
    bool Shown(const std::string& path) {
        Entity* e = At(path);
        return e && e->activeInHierarchy();
    }
    // Also searches inactive children, so a label can be read while its panel is closed. The
    // marker text makes a missing label readable in the failure message.
    std::string TextOf(const std::string& path) {
        Entity* e = At(path);
        auto* t = e ? e->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<no text>";
    }
    void Tap(const std::string& path) { contenttest::Tap(*this, At(path)); }
    // Returns gtest's AssertionResult instead of a bool, so a failed expectation can print the
    // reason the finger did not get through.
    testing::AssertionResult CanTap(const std::string& path) { return Reachable(world(), At(path)); }

    // Each round gives the ads manager a frame and then delivers pending answers, for up to six
    // rounds. Call it before tapping anything that shows a rewarded video. An ASSERT in a helper
    // leaves only the helper, so the test itself carries on after a failure here.
    void UntilVideoLoaded() {
        adsManager* ads = adsManager::Instance.Get();
        ASSERT_NE(ads, nullptr);
        for (int i = 0; i < 6 && !ads->isRewardVideoAvailable(); ++i) {
            Frames(1);
            Pump();
        }
        ASSERT_TRUE(ads->isRewardVideoAvailable());
    }
    // Needs a video already on show. Watching it only queues the outcome; Pump hands that to the
    // game, and two frames let the reward's panel open.
    void WatchShownVideo() {
        std::string why;
        ASSERT_TRUE(ads::AdNetwork::Watch(&why)) << why;
        Pump();
        Frames(2);
    }

    // The wheel stops on the slice after the drawn one: seeds the shared random source so that the
    // next draw among the wheel's 8 slices is `index`.
    static void NextWheelDraw(int index) {
        // A search is used because the test wants a certain result, not a certain seed. Seeds are
        // tried in order from 1, so the same index leads to the same seed each time.
        for (uint64_t seed = 1; seed < 10000; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 8) == index) {
                // The trial draw has already used up the first number of this seed. Seeding again
                // rewinds the source, so the wheel's own draw repeats `index`; without it the
                // wheel would get the second number.
                engine::Random::InitState(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << index;
    }
    // Expects the wheel to be open with a spin in hand. Seeding comes right before the tap, since
    // another draw in between would take the chosen number. `TurnTo(3)` therefore stops on slice
    // 4, and the extra 0.2 s carries the game past the end of the turn.
    void TurnTo(int drawn) {
        NextWheelDraw(drawn);
        Tap("spinWheelPanel/TurnButton");
        Tick(SimpleSpin::kTurnSeconds + 0.2);
    }

    // Takes the first manager found without checking for one, so call it only while the menu scene
    // is loaded.
    MiniGameManager& Quiz() { return *world().FindObjectsOfType<MiniGameManager>().front(); }
    // Taps the right (or a wrong) answer of the question on screen.
    void Answer(bool right) {
        const std::string& correct = Quiz().SelectedQuestion().correctAns;
        MiniGameUiManager& ui = *Quiz().miniGameUiManager;
        // An option's second child carries the answer as its name. Comparing the match with
        // `right` serves both uses: with options A, B, C and B correct, `Answer(true)` taps B and
        // `Answer(false)` taps A, the first that does not match.
        for (const auto& option : ui.options)
            if ((option->entity()->GetChild(1)->name == correct) == right) {
                contenttest::Tap(*this, option->entity());
                return;
            }
        FAIL() << "no such answer on screen";
    }

    // Reads the file anew on each call, so it shows what has reached the disk and not what the
    // game holds in memory. Parsing is told not to throw: bad text gives a discarded value.
    nlohmann::json SavedFile() {
        std::ifstream in(QX_SaveLoad::GetSavePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    // Whether the ad network has videos to give. SetUp passes it on, so a derived fixture must
    // change it before calling the base SetUp.
    bool fill = true;
    // The one time source behind the daily reward and the wall clock. It stands still unless a
    // test adds to it, however long Tick runs, which is why countdown texts can be compared to the
    // second.
    dailyrewards::DailyRewards::Clock::time_point now =
        dailyrewards::DailyRewards::Clock::time_point(std::chrono::seconds(1'800'000'000));
};

// --- the daily reward ---

TEST_F(MenuScreens, TheDailyRewardShowsItsDaysPaysTodaysPrizeIntoTheSaveAndCloses) {
    EnterMenu();
    EXPECT_EQ(TextOf("otherBtns/dailyRewardTime"), "Claim now!") << "beside the menu's button";
    Tap("otherBtns/dailyRewardBtn");
    ASSERT_TRUE(Shown("dailyRewardPanel"));
    EXPECT_FALSE(CanTap("otherBtns/startBtn")) << "the panel is in front of the menu";

    // One tile per day of the table, each with its prize; today is the first and lit.
    auto* rewards = dailyrewards::DailyRewards::Instance();
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->rewards.size(), 8u);
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const std::string tile = "dailyRewardPanel/days/day" + std::to_string(day);
        // Days count from 1 and the table from 0: day 1 is `rewards[0]`, day 8 is `rewards[7]`.
        const auto& reward = rewards->rewards[static_cast<size_t>(day - 1)];
        EXPECT_EQ(TextOf(tile + "/dayText"), "Day " + std::to_string(day));
        EXPECT_EQ(TextOf(tile + "/prizeText"), std::to_string(reward.amount) + " " + reward.label);
        EXPECT_EQ(Shown(tile + "/todayMark"), day == 1);
        EXPECT_FALSE(Shown(tile + "/claimedMark"));
        // Checked on all tiles, not just the lit one, because the mark will be switched on there
        // on a later day and must not cover the prize.
        EXPECT_TRUE(DrawnAbove(world(), At(tile + "/prizeText"), At(tile + "/todayMark")));
        // Measured on a 1280 x 720 canvas, so a tile has to lie between x = 24 and x = 1256.
        const engine::Rect r = engine::RectTransform::CanvasRectOf(At(tile), {1280, 720});
        EXPECT_GE(r.x, 24.0f) << "inside the safe margin";
        EXPECT_LE(r.xMax(), 1280.0f - 24.0f);
    }
    EXPECT_EQ(TextOf("dailyRewardPanel/countdownTxt"), "Claim now!");

    // Both are read before the claim, so the expected total does not depend on what the claim
    // changes.
    const int coins = SaveData::Instance->TotalCash;
    const int prize = rewards->rewards[0].amount;
    ASSERT_TRUE(CanTap("dailyRewardPanel/claimBtn"));
    Tap("dailyRewardPanel/claimBtn");
    EXPECT_EQ(SaveData::Instance->TotalCash, coins + prize);
    EXPECT_EQ(SavedFile()["TotalCash"], coins + prize) << "the prize is saved at once";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SplashScreenSetting::kRewardKey, 0), prize);
    // The save is paid at once but the label runs up to the new total, so straight after the tap
    // it must still differ. One second of game time is enough for it to arrive.
    EXPECT_NE(TextOf("cash"), std::to_string(coins + prize)) << "the coins count up to it";
    Tick(1);
    EXPECT_EQ(TextOf("cash"), std::to_string(coins + prize)) << "under a thousand: no separator";
    Frames(1);
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day1/claimedMark"));
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day1/todayMark")) << "today's reward, taken";
    // Exactly 24 hours, although a second of game time has passed: the reward counts by `now`,
    // which has not moved since the claim.
    EXPECT_EQ(TextOf("dailyRewardPanel/countdownTxt"), "Next reward in 24:00:00");
    EXPECT_FALSE(At("dailyRewardPanel/claimBtn")->GetComponent<engine::Button>()->interactable);
    // Tapping the disabled button proves that the refusal holds in the payout as well as in the
    // flag.
    Tap("dailyRewardPanel/claimBtn"); // a second tap pays nothing
    EXPECT_EQ(SaveData::Instance->TotalCash, coins + prize);

    Tap("dailyRewardPanel/closeDailyRewardBtn");
    EXPECT_FALSE(Shown("dailyRewardPanel"));
    EXPECT_TRUE(CanTap("otherBtns/startBtn"));
    EXPECT_EQ(TextOf("otherBtns/dailyRewardTime"), "Next in 24:00:00");

    // The next day the second tile is today's and pays its own prize.
    now += std::chrono::hours(24);
    // The menu notices the moved clock on its next frame.
    Frames(1);
    EXPECT_EQ(TextOf("otherBtns/dailyRewardTime"), "Claim now!");
    Tap("otherBtns/dailyRewardBtn");
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day2/todayMark"));
    EXPECT_FALSE(Shown("dailyRewardPanel/days/day1/todayMark"));
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day1/claimedMark"));
    Tap("dailyRewardPanel/claimBtn");
    // The sum holds both prizes, so paying day 1 twice or skipping the save would show here,
    // provided the two amounts differ.
    EXPECT_EQ(SavedFile()["TotalCash"], coins + prize + rewards->rewards[1].amount);
}

// --- a way out of every panel, by touch and by Escape ---

struct PanelCase {
    // Also becomes the last part of the gtest name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Brings the panel up from a freshly entered menu. It takes the base fixture because
    // MenuPanels is declared further down and itself needs this struct; the lambdas cast down,
    // which is valid as only MenuPanels tests run them.
    std::function<void(MenuScreens&)> open;
    const char* panel; // the one on top once open
    const char* close; // its way out by touch
    const char* under; // the panel it was opened from, still open once it is closed; may be null
};

// The steps in the table are plain lambdas outside the class, so they cannot reach the fixture's
// protected helpers. These public wrappers open just the ones they need.
class MenuPanels : public MenuScreens, public testing::WithParamInterface<PanelCase> {
public:
    void Tapping(const std::string& path) { Tap(path); }
    void Answering(bool right) { Answer(right); }
    void Turning(int drawn) { TurnTo(drawn); }
    void VideoLoaded() { UntilVideoLoaded(); }
    void Watched() { WatchShownVideo(); }
    void Ticking(double s) { Tick(s); }
};

// Each row runs through both tests below, once left by touch and once by Escape. A new panel needs
// only a new row. Where a video is involved, it is loaded before the tap that asks for it.
const PanelCase kPanels[] = {
    {"settings", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("otherBtns/settingBtn"); },
     "settingPanel", "settingPanel/settingbackBtn", nullptr},
    {"rateUs", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("otherBtns/rateUsBtn"); },
     "rateUsPanel", "rateUsPanel/laterBtn", nullptr},
    {"store", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("addCashBtn"); }, "storePanel",
     "storePanel/backBtnStore", nullptr},
    {"storeCoinsForAVideo",
     [](MenuScreens& t) {
         auto& p = static_cast<MenuPanels&>(t);
         p.VideoLoaded();
         p.Tapping("addCashBtn");
         p.Tapping("storePanel/get1000Coins");
         p.Watched();
     },
     "getCoinsPanel", "getCoinsPanel/contBtnCoin", "storePanel"},
    {"quit", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("exitAndBackBtn"); }, "quitPanel",
     "quitPanel/noQuitBtn", nullptr},
    {"dailyReward", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("otherBtns/dailyRewardBtn"); },
     "dailyRewardPanel", "dailyRewardPanel/closeDailyRewardBtn", nullptr},
    {"spinWheel", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("otherBtns/spinWheelBtn"); },
     "spinWheelPanel", "spinWheelPanel/closeButton", nullptr},
    {"spinPrize",
     [](MenuScreens& t) {
         auto& p = static_cast<MenuPanels&>(t);
         p.Tapping("otherBtns/spinWheelBtn");
         // Draw 0 stops on slice 1, which pays coins, so the prize panel opens over the wheel.
         p.Turning(0);
     },
     "spinWheelPanel/congratulationsPanel", "spinWheelPanel/congratulationsPanel/closeCongoPopUp",
     "spinWheelPanel"},
    {"spinOffer",
     [](MenuScreens& t) {
         // Set after the menu has loaded, so the wheel button has to look at the count when it is
         // tapped to show the offer.
         SaveData::Instance->spinAvailable = 0;
         static_cast<MenuPanels&>(t).Tapping("otherBtns/spinWheelBtn");
     },
     "watchSpinWheelVideo", "watchSpinWheelVideo/closeSpinWatchVideoPanel", nullptr},
    {"spinFromTheOffersVideo",
     [](MenuScreens& t) {
         auto& p = static_cast<MenuPanels&>(t);
         SaveData::Instance->spinAvailable = 0;
         p.VideoLoaded();
         p.Tapping("otherBtns/spinWheelBtn");
         p.Tapping("watchSpinWheelVideo/spinRewardVideoBtn");
         p.Watched();
     },
     "spinWheelPanel/congratulationsPanel", "spinWheelPanel/congratulationsPanel/closeCongoPopUp",
     "spinWheelPanel"},
    {"quiz", [](MenuScreens& t) { static_cast<MenuPanels&>(t).Tapping("otherBtns/miniGameBtn"); },
     "miniGamePanel", "miniGamePanel/miniGameCloseBtn", nullptr},
    {"quizResult",
     [](MenuScreens& t) {
         auto& p = static_cast<MenuPanels&>(t);
         p.Tapping("otherBtns/miniGameBtn");
         // A wrong answer ends the quiz, and the result panel needs about a second to appear,
         // hence the 1.1 s. The row names no panel underneath, so the tests make no claim about
         // what the quiz shows once its result is closed.
         p.Answering(false);
         p.Ticking(1.1);
     },
     "miniGamePanel/resultPanel", "miniGamePanel/resultPanel/homeBtn", nullptr},
    {"quizReward",
     [](MenuScreens& t) {
         auto& p = static_cast<MenuPanels&>(t);
         p.VideoLoaded();
         p.Tapping("otherBtns/miniGameBtn");
         // One right answer, Next, then a wrong one: the round ends with a score behind it before
         // the result's video button is tapped. The reward then lies over the result, which must
         // still be there afterwards.
         p.Answering(true);
         p.Tapping("miniGamePanel/miniGameNextBtn");
         p.Answering(false);
         p.Ticking(1.1);
         p.Tapping("miniGamePanel/resultPanel/miniGameWatchVideo");
         p.Watched();
     },
     "congratulationPanel", "congratulationPanel/continueBtn", "miniGamePanel/resultPanel"},
};

std::string PanelName(const testing::TestParamInfo<PanelCase>& info) {
    return info.param.name;
}

// gtest finds this by argument-dependent lookup and prints the case's name; without it a failure
// would dump the struct's raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(MenuPanels, TheTopPanelHasAWayOutByTouch) {
    const PanelCase& c = GetParam();
    EnterMenu();
    c.open(*this);
    ASSERT_TRUE(Shown(c.panel));
    // Compared with an empty list rather than tested for emptiness, so a failure prints the names
    // of whatever lies on top.
    EXPECT_EQ(DrawnOver(world(), At(c.panel)), std::vector<std::string>{}) << "nothing floats over it";
    ASSERT_NE(At(c.close), nullptr);
    Tap(c.close);
    EXPECT_FALSE(Shown(c.panel));
    // Rows without a panel underneath skip this check.
    if (c.under) {
        EXPECT_TRUE(Shown(c.under)) << "one tap, one panel";
    }
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
}

TEST_P(MenuPanels, EscapeClosesTheTopPanelOnly) {
    const PanelCase& c = GetParam();
    EnterMenu();
    c.open(*this);
    ASSERT_TRUE(Shown(c.panel));
    contenttest::Escape(*this);
    EXPECT_FALSE(Shown(c.panel));
    if (c.under) {
        EXPECT_TRUE(Shown(c.under)) << "one press, one panel";
    }
    // Escape with nothing open asks to quit, so one press handled twice would close the panel and
    // open this one. The quit row is left out as its panel was checked above. The std::string
    // makes this compare the text and not two pointers.
    if (std::string(c.panel) != "quitPanel") {
        EXPECT_FALSE(Shown("quitPanel")) << "not a step too far";
    }
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuPanels, testing::ValuesIn(kPanels), PanelName);

// With the quiz closed by its own button nothing is open: the next Escape asks to quit.
// Every card and button of the main menu that opens something clicks as it is pressed.
TEST_F(MenuScreens, TheMenusButtonsClickAsTheyArePressed) {
    for (const char* button : {"otherBtns/settingBtn", "otherBtns/spinWheelBtn", "otherBtns/dailyRewardBtn",
                               "otherBtns/miniGameBtn", "addCashBtn", "exitAndBackBtn"}) {
        SCOPED_TRACE(button);
        // Entering the menu again for each button clears away the panel the previous one opened,
        // which would otherwise cover the next button.
        EnterMenu();
        engine::AudioSource* clicks = SoundManager::Instance->buttonSource.Get();
        ASSERT_NE(clicks, nullptr);
        // Silences whatever was playing, so a playing source afterwards can only come from this
        // tap.
        clicks->Stop();
        ASSERT_TRUE(CanTap(button));
        Tap(button);
        EXPECT_TRUE(clicks->isPlaying()) << "a click";
        ASSERT_NE(clicks->clip, nullptr);
        EXPECT_EQ(clicks->clip->name, "Sounds/buttonClick");
    }
}

// Guards against the quiz still counting as open once its button has closed it: Escape would then
// be spent on the quiz and the quit panel would stay away.
TEST_F(MenuScreens, AfterTheQuizIsClosedByTouchEscapeAsksToQuit) {
    EnterMenu();
    Tap("otherBtns/miniGameBtn");
    Tap("miniGamePanel/miniGameCloseBtn");
    ASSERT_FALSE(Shown("miniGamePanel"));
    contenttest::Escape(*this);
    EXPECT_TRUE(Shown("quitPanel"));
}

// A spin bought from the menu's offer lands on the wheel, confirmed, and ready to turn.
TEST_F(MenuScreens, ASpinFromTheMenusOfferIsConfirmedOnTheWheel) {
    // Set before the menu loads, so the count shown at the end has to come from the video's
    // reward.
    SaveData::Instance->spinAvailable = 0;
    EnterMenu();
    UntilVideoLoaded();
    Tap("otherBtns/spinWheelBtn");
    Tap("watchSpinWheelVideo/spinRewardVideoBtn");
    WatchShownVideo();
    EXPECT_FALSE(Shown("watchSpinWheelVideo"));
    ASSERT_TRUE(Shown("spinWheelPanel/congratulationsPanel"));
    EXPECT_EQ(TextOf("spinWheelPanel/congratulationsPanel/descriptiveTxt"), "You got 1 Spin Wheel.");
    Tap("spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    EXPECT_FALSE(Shown("spinWheelPanel/congratulationsPanel"));
    EXPECT_TRUE(CanTap("spinWheelPanel/TurnButton"));
    EXPECT_EQ(TextOf("availableSpin"), "Available: 1");
}

// --- the spin prize's buttons ---

TEST_F(MenuScreens, SpinNowStandsBesideClaimAndBothCanBeTapped) {
    EnterMenu();
    Tap("otherBtns/spinWheelBtn");
    TurnTo(3); // slice 4: one more spin
    ASSERT_TRUE(Shown("spinWheelPanel/congratulationsPanel"));
    Entity* claim = At("spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    // The second button is a copy of Claim under the same parent and is found by the suffix its
    // copying added. The tests rely on that name.
    Entity* spinNow = At("spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)");
    ASSERT_NE(spinNow, nullptr);
    ASSERT_EQ(spinNow->GetComponentInChildren<engine::Text>()->text, "Spin Now");
    EXPECT_TRUE(Reachable(world(), claim));
    EXPECT_TRUE(Reachable(world(), spinNow));
    const engine::Rect a = engine::RectTransform::CanvasRectOf(claim, {1280, 720});
    const engine::Rect b = engine::RectTransform::CanvasRectOf(spinNow, {1280, 720});
    // Either button may be the left one; they just must not overlap.
    EXPECT_TRUE(a.xMax() <= b.x || b.xMax() <= a.x) << "side by side";
    EXPECT_FLOAT_EQ(a.center().y, b.center().y);

    Tap("spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)");
    EXPECT_FALSE(Shown("spinWheelPanel/congratulationsPanel"));
    EXPECT_TRUE(CanTap("spinWheelPanel/TurnButton"));
    TurnTo(0); // slice 1: coins; the copy goes and Claim is alone in the middle again
    Frames(1);
    // TryGet, because here the button is meant to be gone.
    EXPECT_EQ(TryGet("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)"), nullptr);
    // Half of the 1280 canvas is 640, give or take half a pixel.
    EXPECT_NEAR(engine::RectTransform::CanvasRectOf(claim, {1280, 720}).center().x, 640.0f, 0.5f);
}

// --- the no-video notice ---

class NoVideo : public MenuScreens {
protected:
    void SetUp() override {
        // Must precede the base SetUp, which hands the value to the ad network and then runs the
        // first ad loads.
        fill = false;
        MenuScreens::SetUp();
    }
    void TearDown() override {
        // The network's setting is not part of the fixture and would outlast this test, so it is
        // switched back.
        ads::AdNetwork::SetFill(true);
        MenuScreens::TearDown();
    }
};

TEST_F(NoVideo, TheNoticeIsDrawnOverTheWheelAndOverTheQuiz) {
    EnterMenu();
    Tap("otherBtns/spinWheelBtn");
    TurnTo(4); // slice 5: nothing, and a video offered for another spin
    ASSERT_TRUE(CanTap("spinWheelPanel/watchVideoToSpin"));
    Tap("spinWheelPanel/watchVideoToSpin");
    ASSERT_TRUE(Shown("spinWheelVideoNotAvail"));
    EXPECT_TRUE(DrawnAbove(world(), At("spinWheelVideoNotAvail"), At("spinWheelPanel")));
    // Casts a ray at the middle of the notice. Hitting nothing is fine, and so is hitting
    // something below; hitting the notice or one of its children is not, as it would swallow taps
    // meant for the panel.
    const Entity* hit = world().GetOrAddSystem<engine::EventSystem>().RaycastAt(
        contenttest::CentreOf(At("spinWheelVideoNotAvail")));
    EXPECT_TRUE(!hit ||
                !(hit == At("spinWheelVideoNotAvail") || hit->IsChildOf(At("spinWheelVideoNotAvail"))))
        << "the notice lets taps through to what is under it";
    // The notice goes away by itself within this time. Waiting for it also ensures that its later
    // appearance over the quiz is a new one.
    Tick(1.6);
    EXPECT_FALSE(Shown("spinWheelVideoNotAvail"));
    Tap("spinWheelPanel/closeButton");

    Tap("otherBtns/miniGameBtn");
    Answer(true);
    Tap("miniGamePanel/miniGameNextBtn");
    Answer(false);
    Tick(1.1);
    Tap("miniGamePanel/resultPanel/miniGameWatchVideo");
    ASSERT_TRUE(Shown("spinWheelVideoNotAvail"));
    EXPECT_TRUE(DrawnAbove(world(), At("spinWheelVideoNotAvail"), At("miniGamePanel")));
}

// --- spin counts and settings marks ---

TEST_F(MenuScreens, AFreeSpinFromTheTimerShowsTheSameCountEverywhere) {
    SaveData::Instance->spinAvailable = 0;
    EnterMenu();
    EXPECT_EQ(TextOf("availableSpin"), "Available : 0");
    // SetUp put the free spin one hour ahead, so one second more makes it due.
    now += std::chrono::hours(1) + std::chrono::seconds(1);
    Frames(2);
    ASSERT_EQ(SaveData::Instance->spinAvailable, 1) << "the free spin came";
    // The two labels space their colon differently, and the comparison is exact.
    EXPECT_EQ(TextOf("timerTxt"), "Available: 1");
    EXPECT_EQ(TextOf("availableSpin"), "Available : 1");
    Tap("otherBtns/spinWheelBtn");
    EXPECT_EQ(TextOf("spinWheelPanel/availableSpin"), "Available: 1");
    EXPECT_TRUE(CanTap("spinWheelPanel/TurnButton"));
}

TEST_F(MenuScreens, ADailySpinShowsInTheMenusCounts) {
    // Days 1 to 7 claimed: day 8, a spin, is due.
    engine::PlayerPrefs::SetInt(dailyrewards::DailyRewards::kLastDayKey, 7);
    // The last claim is stored as text holding seconds since the epoch. Twenty-five hours ago is
    // more than a day, so the next reward can be claimed.
    engine::PlayerPrefs::SetString(dailyrewards::DailyRewards::kLastClaimKey,
                                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                      (now - std::chrono::hours(25)).time_since_epoch())
                                                      .count()));
    SaveData::Instance->lastSpinTime = WallClock::ToText(now - std::chrono::hours(1)); // free spin due
    EnterMenu();
    // Still the single spin from SetUp although a free one is due. The 2 after the claim is
    // therefore owed to the daily reward alone.
    ASSERT_EQ(SaveData::Instance->spinAvailable, 1);
    EXPECT_EQ(TextOf("timerTxt"), "Available: 1");
    Tap("otherBtns/dailyRewardBtn");
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day8/todayMark"));
    EXPECT_TRUE(Shown("dailyRewardPanel/days/day7/claimedMark"));
    Tap("dailyRewardPanel/claimBtn");
    EXPECT_EQ(SaveData::Instance->spinAvailable, 2);
    EXPECT_EQ(TextOf("availableSpin"), "Available : 2");
    EXPECT_EQ(TextOf("timerTxt"), "Available: 2");
}

TEST_F(MenuScreens, TheSettingsMarksFollowEachPress) {
    EnterMenu();
    Tap("otherBtns/settingBtn");
    struct Press {
        const char* button;
        const char* group;
    };
    // The last press in each group decides the final checks: steering after gyro gives the
    // steering wheel, medium after low gives quality 1. Reordering the list means changing those
    // expectations.
    for (Press p : {Press{"l_r_Btn", "controls"}, Press{"gyroBtn", "controls"}, Press{"steerBtn", "controls"},
                    Press{"highQuality", "quality"}, Press{"lowQuality", "quality"},
                    Press{"mediumQuality", "quality"}}) {
        SCOPED_TRACE(p.button);
        const std::string group = std::string("settingPanel/") + p.group;
        Tap(group + "/" + p.button);
        // Goes through the whole group, so a mark left on at an earlier choice fails as surely as
        // one missing from the pressed button.
        for (Entity* choice : At(group)->Children())
            EXPECT_EQ(choice->GetChild(0)->activeSelf(), choice->name == p.button) << choice->name;
    }
    EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), vehicle::MobileInputMode::SteeringWheel);
    EXPECT_EQ(SaveData::Instance->QualitySetting, 1);
}

} // namespace
