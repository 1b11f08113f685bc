// The main menu: its first frame, music on the way back from level selection, the exit-and-back
// order, settings and their marks, toggles, links and quit, the store, the spin-wheel entry, daily
// rewards, and the small menu components.
#include "MenuFixture.h"

#include "frontend/CrossBtnAnimation.h"
#include "frontend/MiniGameHook.h"
#include "frontend/QualitySettingScript.h"
#include "frontend/TitleAnimation.h"

#include "services/RewardScreens.h"

#include "core/QX_SaveLoad.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "engine/Preferences.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace menutest;

// Drives the main menu the way a player does, by clicking widgets by path, and checks what the
// screen, the sound sources, the record and the save file show afterwards. Most tests set up the
// record first and then call EnterMainMenu, because the menu takes its state from the record on
// its first frame. Reward tests go on to load a video, show it and let it pay out, in that order.
// Parameterised suites cover the tables of settings, links, daily prizes and device memory.
class MainMenuTest : public MenuFixture {};

// The values set before entering differ from what the menu should show or restore, so each check
// proves that the first frame did its work. BuildMainMenu helps by leaving the settings open and
// dailyRewardTime hidden.
TEST_F(MainMenuTest, FirstFrameSetsUpTheMenu) {
    engine::Time::SetTimeScale(0); // left paused by a level
    record().spinAvailable = 1;
    record().TotalCash = 1234567;
    EnterMainMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Canvas/settingPanel"));
    EXPECT_TRUE(Shown("Canvas/dailyRewardTime"));
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available : 1");
    EXPECT_EQ(TextOf("Canvas/cash"), "1,234,567");
    EXPECT_TRUE(Get("Canvas/addCashBtn")->GetComponent<Button>()->interactable);
    // The banner belongs to the ads front end made in SetUp, not to the menu scene, so its path
    // does not start at Canvas.
    EXPECT_TRUE(Shown("adsManager/BannerBg")) << "the banner was asked for";
    // activeSelf is read here instead of Shown because the toggle sits in the settings panel,
    // which has just been hidden.
    EXPECT_TRUE(Get("Canvas/settingPanel/musicOn/On")->activeSelf());
    EXPECT_FALSE(Get("Canvas/settingPanel/musicOn/Off")->activeSelf());
    EXPECT_EQ(ClipOf(music()), sound->CurrentMenuTrack()->name);
    EXPECT_TRUE(music().isPlaying());
}

struct ToggleLookCase {
    bool musicOn;
    bool soundOn;
};

class ToggleLooks : public MainMenuTest, public ::testing::WithParamInterface<ToggleLookCase> {};

// Music is stored twice, as isMusicOn and as a GameVolume of 1 or 0, and the toggle writes both,
// so the test sets them together. Exactly one look must be active for each toggle, whatever the
// other toggle says.
TEST_P(ToggleLooks, FirstFrameShowsTheStoredSettings) {
    record().isMusicOn = GetParam().musicOn;
    record().GameVolume = GetParam().musicOn ? 1.0f : 0.0f;
    record().isSoundEffectOn = GetParam().soundOn;
    EnterMainMenu();
    EXPECT_EQ(Get("Canvas/settingPanel/musicOn/On")->activeSelf(), GetParam().musicOn);
    EXPECT_EQ(Get("Canvas/settingPanel/musicOn/Off")->activeSelf(), !GetParam().musicOn);
    EXPECT_EQ(Get("Canvas/settingPanel/soundBtn/On")->activeSelf(), GetParam().soundOn);
    EXPECT_EQ(Get("Canvas/settingPanel/soundBtn/Off")->activeSelf(), !GetParam().soundOn);
    EXPECT_EQ(music().isPlaying(), GetParam().musicOn);
}

// All four combinations are run, so a toggle that showed the other one's setting would fail in the
// two mixed cases.
INSTANTIATE_TEST_SUITE_P(Settings, ToggleLooks,
                         ::testing::Values(ToggleLookCase{true, true}, ToggleLookCase{false, true},
                                           ToggleLookCase{true, false}, ToggleLookCase{false, false}));

// Leaves for level selection and comes back, then checks that the same track has simply played on.
// The play count catches a restart of the same clip, which the clip's name alone would not show.
TEST_F(MainMenuTest, MusicPlaysOnUnshuffledWhenBackFromLevelSelection) {
    EnterMainMenu();
    Tick(2);
    const std::string track = ClipOf(music());
    const int plays = music().playCount();
    std::vector<std::string> order;
    // The order is copied by name before leaving, since a reshuffle would change this very list in
    // place.
    for (auto& c : sound->soundHolder->musicClip.mainMenuClip)
        order.push_back(c->name);

    Click("Canvas/otherBtns/startBtn");
    ASSERT_EQ(world().ActiveScene().name, "LevelMenu");
    EXPECT_FALSE(GlobalManager::Instance().isComingFromLevelSel);
    GlobalManager::Instance().isComingFromLevelSel = true; // level selection's own start
    Tick(1);
    world().LoadScene("MainMenu");
    Frames(2);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");

    EXPECT_EQ(ClipOf(music()), track);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().playCount(), plays) << "the track was restarted";
    // Two seconds in the menu and one in level selection make about 3 s of play, with a little
    // slack for frame rounding. A restarted track would be only a few frames in.
    EXPECT_GT(music().time(), 2.9f);
    std::vector<std::string> after;
    for (auto& c : sound->soundHolder->musicClip.mainMenuClip)
        after.push_back(c->name);
    EXPECT_EQ(after, order) << "the menu list was reshuffled";
}

// Things are opened as store, rate-us, settings, but must close as settings, store, rate-us.
// Closing the latest first would take rate-us before the store, so the test tells a fixed
// precedence from a simple stack.
TEST_F(MainMenuTest, ExitAndBackClosesOneThingAtATimeInPrecedenceOrder) {
    EnterMainMenu();
    Click("Canvas/addCashBtn");
    Click("Canvas/otherBtns/rateUsBtn");
    // The settings come last because opening them hides otherBtns, and with it the rate-us button
    // clicked just before.
    Click("Canvas/otherBtns/settingBtn");
    ASSERT_TRUE(Shown("Canvas/settingPanel") && Shown("Canvas/storePanel") && Shown("Canvas/rateUsPanel"));
    EXPECT_FALSE(Get("Canvas/addCashBtn")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(Shown("Canvas/otherBtns"));

    Click("Canvas/exitAndBackBtn");
    EXPECT_FALSE(Shown("Canvas/settingPanel"));
    EXPECT_TRUE(Shown("Canvas/otherBtns"));
    EXPECT_TRUE(Shown("Canvas/storePanel"));
    EXPECT_TRUE(Shown("Canvas/rateUsPanel"));
    // The cash button is usable again as soon as the settings close, even though the store is
    // still open.
    EXPECT_TRUE(Get("Canvas/addCashBtn")->GetComponent<Button>()->interactable);

    Click("Canvas/exitAndBackBtn");
    EXPECT_FALSE(Shown("Canvas/storePanel"));
    EXPECT_TRUE(Shown("Canvas/rateUsPanel"));

    Click("Canvas/exitAndBackBtn");
    EXPECT_FALSE(Shown("Canvas/rateUsPanel"));
    // The press that closes the last open panel must not offer to quit as well; that takes one
    // more press.
    EXPECT_FALSE(Shown("Canvas/quitPanel"));

    Click("Canvas/exitAndBackBtn");
    EXPECT_TRUE(Shown("Canvas/quitPanel"));
    EXPECT_FALSE(Get("Canvas/addCashBtn")->GetComponent<Button>()->interactable);

    Click("Canvas/quitPanel/noQuitBtn");
    EXPECT_FALSE(Shown("Canvas/quitPanel"));
    EXPECT_TRUE(Get("Canvas/addCashBtn")->GetComponent<Button>()->interactable);
}

// Stands in for the quiz: it registers itself as the MiniGameHook when it awakes and counts how
// often it is told to close.
class QuizProbe : public engine::Component, public MiniGameHook {
public:
    int closed = 0;
    void Awake() override { RewardScreens::Register<MiniGameHook>(this); }
    void CloseMiniGame() override { ++closed; }
};

// The first press goes to the quiz and clears isMiniGame; the second finds the flag down and
// offers to quit. The count staying at 1 shows that the quiz was not closed again.
TEST_F(MainMenuTest, ExitAndBackClosesTheQuizBeforeOfferingToQuit) {
    EnterMainMenu();
    QuizProbe* quiz = nullptr;
    Build([&](World& w) { quiz = w.CreateEntity("Quiz")->AddComponent<QuizProbe>(); });
    menu().isMiniGame = true;
    Click("Canvas/exitAndBackBtn");
    EXPECT_EQ(quiz->closed, 1);
    EXPECT_FALSE(menu().isMiniGame);
    EXPECT_FALSE(Shown("Canvas/quitPanel"));
    Click("Canvas/exitAndBackBtn");
    EXPECT_EQ(quiz->closed, 1);
    EXPECT_TRUE(Shown("Canvas/quitPanel"));
}

// The quality field also selects the kind of case: -1 means a control button, checked by
// controlSelected and mode, while 0 or more means a quality button, for which those two are
// ignored.
struct ChoiceCase {
    const char* button;
    int controlSelected; // 0: a quality button
    vehicle::MobileInputMode mode;
    int quality; // -1: a control button
};

class SettingChoices : public MainMenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Clicks one choice, checks that it took effect and reached the save file, then closes and reopens
// the settings to see the marks.
TEST_P(SettingChoices, ChoiceIsAppliedSavedAndMarkedWhenTheSettingsOpenAgain) {
    const ChoiceCase& c = GetParam();
    EnterMainMenu();
    Click("Canvas/otherBtns/settingBtn");
    Click(std::string("Canvas/settingPanel/") + (c.quality < 0 ? "controls/" : "quality/") + c.button);
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
    if (c.quality < 0) {
        EXPECT_EQ(GlobalManager::Instance().controlSelected, c.controlSelected);
        EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), c.mode);
    } else {
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(record().QualitySetting, c.quality);
        EXPECT_EQ(SavedFile()["QualitySetting"], c.quality);
    }
    // For the control buttons this is the only check on the file. SavedFile gives a discarded
    // value when no file can be read, so it shows that a save was written.
    EXPECT_FALSE(SavedFile().is_discarded()) << "the choice was saved";

    Click("Canvas/settingPanel/settingbackBtn");
    Click("Canvas/otherBtns/settingBtn");
    const char* group = c.quality < 0 ? "controls" : "quality";
    Entity* choices = Get(std::string("Canvas/settingPanel/") + group);
    // Goes through the whole group, so it fails both when the chosen button has no mark and when
    // another one has kept its own. Child 0 is the Mark that AddChoice creates first.
    for (Entity* choice : choices->Children())
        EXPECT_EQ(choice->GetChild(0)->activeSelf(), choice->name == c.button) << choice->name;
}

// Controls are numbered from 1 but quality levels from 0, so the first button of each group has a
// different number.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SettingChoices,
    ::testing::Values(ChoiceCase{"l_r_Btn", 1, vehicle::MobileInputMode::TouchButtons, -1},
                      ChoiceCase{"steerBtn", 2, vehicle::MobileInputMode::SteeringWheel, -1},
                      ChoiceCase{"gyroBtn", 3, vehicle::MobileInputMode::Tilt, -1},
                      ChoiceCase{"lowQuality", 0, {}, 0}, ChoiceCase{"mediumQuality", 0, {}, 1},
                      ChoiceCase{"highQuality", 0, {}, 2}));

// Switches the music off and on again and checks the record, the file, the source and the look
// each time.
TEST_F(MainMenuTest, MusicToggleStopsAndRestartsTheMenuTrackAndSaves) {
    EnterMainMenu();
    Click("Canvas/otherBtns/settingBtn");
    // The settings button has just left buttonClick in this source. Emptying it lets the later
    // check tell whether the music toggle clicked.
    clicks().Stop();
    clicks().clip = nullptr;
    Click("Canvas/settingPanel/musicOn");
    EXPECT_FALSE(record().isMusicOn);
    EXPECT_EQ(record().GameVolume, 0.0f);
    EXPECT_EQ(SavedFile()["GameVolume"], 0.0);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_TRUE(Shown("Canvas/settingPanel/musicOn/Off"));
    EXPECT_FALSE(Shown("Canvas/settingPanel/musicOn/On"));
    EXPECT_EQ(ClipOf(clicks()), "") << "the music toggle does not click";

    Click("Canvas/settingPanel/musicOn");
    EXPECT_TRUE(record().isMusicOn);
    EXPECT_EQ(SavedFile()["GameVolume"], 1.0);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(Shown("Canvas/settingPanel/musicOn/On"));
}

// The order of muting and clicking is what is tested: switching off makes no sound, while
// switching on restores the volume and is confirmed by a click.
TEST_F(MainMenuTest, SoundToggleMutesBothEffectSourcesAndClicksOnlyWhenSwitchedOn) {
    EnterMainMenu();
    Click("Canvas/otherBtns/settingBtn");
    Click("Canvas/settingPanel/soundBtn");
    EXPECT_FALSE(record().isSoundEffectOn);
    EXPECT_EQ(SavedFile()["isSoundEffectOn"], false);
    EXPECT_EQ(clicks().volume, 0.0f);
    EXPECT_EQ(effects().volume, 0.0f);
    // The settings button's click was started just before, and the fixture's clips last 600 s, so
    // silence here means the source was stopped, not that the clip ran out.
    EXPECT_FALSE(clicks().isPlaying());
    EXPECT_TRUE(Shown("Canvas/settingPanel/soundBtn/Off"));

    Click("Canvas/settingPanel/soundBtn");
    EXPECT_EQ(SavedFile()["isSoundEffectOn"], true);
    EXPECT_EQ(clicks().volume, 1.0f);
    EXPECT_EQ(effects().volume, 1.0f);
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
    EXPECT_TRUE(clicks().isPlaying());
    EXPECT_TRUE(Shown("Canvas/settingPanel/soundBtn/On"));
}

TEST_F(MainMenuTest, WithoutALoadedRecordTheMenuInventsNoneAndLeavesTheSaveFileAlone) {
    // The player's file is on disk, but this run never loaded it (the menu scene started on its
    // own): saving a made-up record here would wipe their progress.
    record().TotalCash = 98765;
    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    // The raw bytes are kept rather than parsed values, so that even a rewrite with the same
    // fields but other text would be noticed.
    const std::optional<std::string> before = engine::ReadFile(QX_SaveLoad::GetSavePath());
    // From here on there is no record, so record() must not be used in the rest of this test.
    SaveData::Instance.reset();

    EnterMainMenu();
    Click("Canvas/otherBtns/settingBtn");
    Click("Canvas/settingPanel/quality/highQuality");
    Click("Canvas/settingPanel/musicOn");
    Click("Canvas/settingPanel/soundBtn");
    // Extra frames give a delayed save the chance to happen before the file is compared.
    Frames(2);

    EXPECT_EQ(SaveData::Live(), nullptr);
    EXPECT_EQ(engine::ReadFile(QX_SaveLoad::GetSavePath()), before);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2) << "the choice still applies to this run";
    // With nothing stored the sound settings read as on, and the toggles keep that look.
    EXPECT_TRUE(Get("Canvas/settingPanel/musicOn/On")->activeSelf());
    EXPECT_TRUE(Get("Canvas/settingPanel/soundBtn/On")->activeSelf());
    // Looks for the exact message among all logged errors, so other errors do not matter but a
    // changed wording fails the test.
    const std::vector<std::string> errors = log().Texts(engine::LogLevel::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "SplashScreenSetting: no progress record loaded"),
              errors.end());
}

// Here button is a full path from the Canvas, unlike in ChoiceCase, where it is only the last
// part.
struct LinkCase {
    const char* button;
    const char* url;
};

class MenuLinks : public MainMenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MenuLinks, ButtonOpensItsAddress) {
    EnterMainMenu();
    // The two panels are opened directly so that their buttons can be clicked without walking
    // through the menu first.
    Get("Canvas/rateUsPanel")->SetActive(true);
    Get("Canvas/quitPanel")->SetActive(true);
    Click(GetParam().button);
    ASSERT_FALSE(engine::Application::OpenedUrls().empty());
    EXPECT_EQ(engine::Application::OpenedUrls().back(), GetParam().url);
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuLinks,
    ::testing::Values(LinkCase{"Canvas/otherBtns/moreGames", "https://example.com/more"},
                      LinkCase{"Canvas/otherBtns/privacyBtn", "https://example.com/privacy"},
                      LinkCase{"Canvas/rateUsPanel/rateUsokBtn", "https://example.com/rate"},
                      LinkCase{"Canvas/quitPanel/rateUsBtnQuitBtn", "https://example.com/rate"}));

// Each outcome is checked as absent before the click that should cause it, so the quit request can
// only have come from yesQuitBtn.
TEST_F(MainMenuTest, RateUsLaterClosesWithoutOpeningAndQuitQuits) {
    EnterMainMenu();
    Click("Canvas/otherBtns/rateUsBtn");
    EXPECT_TRUE(Shown("Canvas/rateUsPanel"));
    Click("Canvas/rateUsPanel/laterBtn");
    EXPECT_FALSE(Shown("Canvas/rateUsPanel"));
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    Click("Canvas/exitAndBackBtn"); // the rate-us flag was cleared: straight to the quit offer
    EXPECT_TRUE(Shown("Canvas/quitPanel"));
    EXPECT_FALSE(engine::Application::QuitRequested());
    Click("Canvas/quitPanel/yesQuitBtn");
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(MainMenuTest, PlayLeavesForLevelSelection) {
    // Set to true first, so that finding it false after the click shows that this visit to the
    // menu cleared it.
    GlobalManager::Instance().isComingFromLevelSel = true;
    EnterMainMenu();
    Click("Canvas/otherBtns/startBtn");
    EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
    EXPECT_FALSE(GlobalManager::Instance().isComingFromLevelSel);
}

// Follows the whole path of a store reward: load a video, ask for it in the store, watch it, then
// confirm in the pop-up. The coins are checked after the pop-up's button: 500 + 1000 = 1500, on
// screen and in the file.
TEST_F(MainMenuTest, GetCoinsVideoOpensThePanelAndItsCoinsAreSavedAtOnce) {
    record().TotalCash = 500;
    QX_SaveLoad::SaveProgress();
    EnterMainMenu();
    UntilVideoLoaded();
    Click("Canvas/addCashBtn");
    Click("Canvas/storePanel/get1000Coins");
    // The reward type records what the video pays for, 2 for store coins and 3 for a spin, so it
    // has to be set by the time the video ends.
    EXPECT_EQ(GlobalManager::Instance().rewardType, 2);
    WatchShownVideo();
    EXPECT_TRUE(Shown("Canvas/getCoinsPanel"));
    EXPECT_EQ(ClipOf(effects()), "bonusSound");

    Click("Canvas/getCoinsPanel/contBtnCoin");
    EXPECT_FALSE(Shown("Canvas/getCoinsPanel"));
    EXPECT_EQ(record().TotalCash, 1500);
    EXPECT_EQ(TextOf("Canvas/cash"), "1,500");
    EXPECT_EQ(SavedFile()["TotalCash"], 1500) << "saved at once: quitting now keeps them";
}

// Only 10 of the 1000 coins fit below the limit, so a plain sum would overflow. The total has to
// stop at 2,147,483,647, both on screen and in the file.
TEST_F(MainMenuTest, StoreCoinsPaidAtTheIntLimitStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    record().TotalCash = kMax - 10; // an edited, re-signed save
    QX_SaveLoad::SaveProgress();
    EnterMainMenu();
    UntilVideoLoaded();
    Click("Canvas/addCashBtn");
    Click("Canvas/storePanel/get1000Coins");
    WatchShownVideo();
    Click("Canvas/getCoinsPanel/contBtnCoin");
    EXPECT_EQ(TextOf("Canvas/cash"), "2,147,483,647");
    EXPECT_EQ(SavedFile()["TotalCash"], kMax);
}

// With no spin left the wheel button offers a video instead of the wheel. The reward then adds the
// spin, saves it, refreshes the menu's text and prepares the wheel's pop-up. The two spellings
// differ by one space, "Available : 0" at the start and "Available: 1" after the video, and the
// test holds the menu to both.
TEST_F(MainMenuTest, NoSpinLeftOffersAVideoWhoseSpinSaysAvailableWithoutTheSpace) {
    record().spinAvailable = 0;
    EnterMainMenu();
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available : 0");
    Click("Canvas/otherBtns/spinWheelBtn");
    EXPECT_FALSE(Shown("Canvas/spinWheelPanel"));
    ASSERT_TRUE(Shown("Canvas/watchSpinWheelVideo"));

    UntilVideoLoaded();
    Click("Canvas/watchSpinWheelVideo/spinRewardVideoBtn");
    EXPECT_EQ(GlobalManager::Instance().rewardType, 3);
    WatchShownVideo();
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_EQ(SavedFile()["spinAvailable"], 1);
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available: 1");
    EXPECT_TRUE(menu().spinThroughVideo);
    EXPECT_FALSE(Shown("Canvas/watchSpinWheelVideo"));
    EXPECT_EQ(ClipOf(effects()), "bonusSound");
    Entity* congrats = Get("Canvas/spinWheelPanel/congratulationsPanel");
    // Read with activeSelf because the pop-up lies inside the wheel panel, which is not open at
    // this point.
    EXPECT_TRUE(congrats->activeSelf());
    EXPECT_EQ(TextOf("Canvas/spinWheelPanel/congratulationsPanel/descriptiveTxt"), "You got 1 Spin Wheel.");
    Image* icon = Get("Canvas/spinWheelPanel/congratulationsPanel/rewardIcon")->GetComponent<Image>();
    EXPECT_EQ(icon->sprite, "spin");
    EXPECT_FLOAT_EQ(icon->entity()->transform.localScale.x, 0.2f);
    EXPECT_TRUE(wheel().TurnButton->interactable);

    // The pop-up's close button now only hides the pop-up.
    Click("Canvas/otherBtns/spinWheelBtn");
    Click("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp");
    EXPECT_FALSE(congrats->activeSelf());
    // The spelling without the space is still there, which shows that closing the pop-up did not
    // write the text again.
    EXPECT_EQ(TextOf("Canvas/availableSpin"), "Available: 1") << "ClosePopupReference did not run";
}

// The checks at 1.4 s and 1.6 s bracket the 1.5 s after which the notice must vanish. The offer
// beneath it stays open until it is closed by hand.
TEST_F(MainMenuTest, NoVideoNoticeShowsFor1_5Seconds) {
    record().spinAvailable = 0;
    EnterMainMenu(); // no service deliveries: no video loads
    Click("Canvas/otherBtns/spinWheelBtn");
    Click("Canvas/watchSpinWheelVideo/spinRewardVideoBtn");
    EXPECT_TRUE(Shown("Canvas/spinWheelVideoNotAvail"));
    Tick(1.4);
    EXPECT_TRUE(Shown("Canvas/spinWheelVideoNotAvail"));
    Tick(0.2);
    EXPECT_FALSE(Shown("Canvas/spinWheelVideoNotAvail"));
    Click("Canvas/watchSpinWheelVideo/closeSpinWatchVideoPanel");
    EXPECT_FALSE(Shown("Canvas/watchSpinWheelVideo"));
}

// All three amounts are what the claim adds to the starting values, not the totals expected
// afterwards.
struct DailyCase {
    int day;
    int coins; // added to TotalCash
    int spins; // added to spinAvailable
    int key;   // added to "MY_REWARD_KEY"
};

class DailyPrize : public MainMenuTest, public ::testing::WithParamInterface<DailyCase> {};

// Prepares the stored claim so that the wanted day is due, claims it and checks the record, the
// screen, the preferences and the save file.
TEST_P(DailyPrize, ClaimPaysCoinsOrOnDayEightASpin) {
    const DailyCase& c = GetParam();
    record().TotalCash = 1000;
    record().spinAvailable = 1;
    // Starting from 50 instead of nothing shows that the claim adds to the stored number and does
    // not replace it: day 7 has to give 750.
    engine::PlayerPrefs::SetInt(SplashScreenSetting::kRewardKey, 50);
    // The previous day was claimed 25 hours ago, so today's day is due.
    engine::PlayerPrefs::SetInt(dailyrewards::DailyRewards::kLastDayKey, c.day - 1);
    // The time of the last claim is kept as text holding whole seconds since the epoch, so the
    // test writes it in the same form.
    engine::PlayerPrefs::SetString(dailyrewards::DailyRewards::kLastClaimKey,
                                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                      (now - std::chrono::hours(25)).time_since_epoch())
                                                      .count()));
    EnterMainMenu();
    ASSERT_EQ(main.daily->AvailableDay(), c.day);
    Click("Canvas/otherBtns/dailyRewardBtn");
    EXPECT_TRUE(Shown("Canvas/dailyRewardPanel"));
    // The fixture's daily panel has no claim button, so the prize is claimed by a direct call.
    main.daily->ClaimPrize();
    EXPECT_EQ(record().TotalCash, 1000 + c.coins);
    EXPECT_EQ(record().spinAvailable, 1 + c.spins);
    EXPECT_EQ(TextOf("Canvas/cash"), UpdateCash::Format(1000 + c.coins));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SplashScreenSetting::kRewardKey), 50 + c.key);
    EXPECT_EQ(SavedFile()["TotalCash"], 1000 + c.coins);
    EXPECT_EQ(SavedFile()["spinAvailable"], 1 + c.spins);
}

// Days 1 and 7 are the ends of the coin days. Day 8 adds no coins but one spin, and its amount of
// 1 still goes to the reward key.
INSTANTIATE_TEST_SUITE_P(Days, DailyPrize,
                         ::testing::Values(DailyCase{1, 100, 0, 100}, DailyCase{7, 700, 0, 700},
                                           DailyCase{8, 0, 1, 1}));

TEST_F(MainMenuTest, CoinDisplayUsesThousandsSeparators) {
    // 999 and 1000 sit on either side of the first separator, 1234567 needs two, and -1500 checks
    // that the minus sign does not count as a digit.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1500, "-1,500"}};
    EnterMainMenu();
    for (auto [coins, shown] : cases) {
        record().TotalCash = coins;
        // The text is refreshed by hand because the record was changed directly, not through the
        // menu.
        main.cash->CheckCashTxt();
        EXPECT_EQ(TextOf("Canvas/cash"), shown);
    }
}

// The sound is expected right after SetActive, with no frame in between, so it has to come from
// the entity being shown.
TEST_F(MainMenuTest, MenuBarClicksOnlyWhenShownWithItsBarUp) {
    EnterMainMenu();
    Get("Canvas/menuBar")->SetActive(true);
    EXPECT_EQ(ClipOf(effects()), "panelOpen");
    // Stopping and emptying the source removes the first sound, so the empty name at the end shows
    // that the second showing added none.
    effects().Stop();
    effects().clip = nullptr;
    Get("Canvas/menuBar")->SetActive(false);
    Get("Canvas/menuBar/bar")->SetActive(false);
    Get("Canvas/menuBar")->SetActive(true);
    EXPECT_EQ(ClipOf(effects()), "");
}

// The two methods are called directly, in place of the animations that would fire them.
TEST_F(MainMenuTest, AnimationEventsShowTheParticlesAndTheCross) {
    TitleAnimation* title = nullptr;
    CrossBtnAnimation* cross = nullptr;
    Build([&](World& w) {
        title = w.CreateEntity("Title")->AddComponent<TitleAnimation>();
        title->particles = w.CreateEntity("particles");
        cross = w.CreateEntity("Panel")->AddComponent<CrossBtnAnimation>();
        cross->crossBtn = Panel(w, "crossBtn", nullptr, false);
    });
    // Nothing in the test hides the particles, so TitleAnimation must have done it by the time
    // Build returns.
    EXPECT_FALSE(title->particles->activeSelf());
    title->_ParticlesReference();
    EXPECT_TRUE(title->particles->activeSelf());
    cross->CrossBtnShow();
    EXPECT_TRUE(cross->crossBtn->activeSelf());
}

struct MemoryCase {
    int megabytes;
    int level;
    int textureLimit;
};

class QualityByMemory : public MainMenuTest, public ::testing::WithParamInterface<MemoryCase> {};

// The memory is overridden before the script is created, since its effect is checked right after
// Build without running a frame. The menu is not entered here, so its own quality setting plays no
// part.
TEST_P(QualityByMemory, LevelFollowsTheDeviceMemory) {
    engine::Device::OverrideSystemMemory(GetParam().megabytes);
    Build([](World& w) { w.CreateEntity("Quality")->AddComponent<QualitySettingScript>(); });
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), GetParam().level);
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), GetParam().textureLimit);
    EXPECT_TRUE(QualitySettingScript::ins);
    // Clears the figure used by this case, so that it is not left behind for the tests that
    // follow.
    engine::Device::OverrideSystemMemory(0);
}

// The values come in pairs on either side of each step: 1499 and 1500, 3699 and 3700, 5699 and
// 5700 megabytes. The levels go 0, 1, 3, 5, skipping 2 and 4, and only the lowest one limits the
// textures.
INSTANTIATE_TEST_SUITE_P(Devices, QualityByMemory,
                         ::testing::Values(MemoryCase{1000, 0, 2}, MemoryCase{1499, 0, 2},
                                           MemoryCase{1500, 1, 0}, MemoryCase{3699, 1, 0},
                                           MemoryCase{3700, 3, 0}, MemoryCase{5699, 3, 0},
                                           MemoryCase{5700, 5, 0}, MemoryCase{12000, 5, 0}));

} // namespace
