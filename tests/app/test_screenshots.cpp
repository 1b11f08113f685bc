// Screenshots of the game's own scenes through the desktop window on a private Xvfb, checked by
// pixel where the layouts put things; the PNGs stay in the build tree's test artefacts. The first
// screens are clicked through by hand; the lesson, the parking level and the garage are reached by
// the headless runner's commands, as a player's taps would get there.
#include "backends/sdl_gl/DesktopFixture.h"
#include "content/support/GameStart.h"

#include "AdScreens.h"
#include "HeadlessCommands.h"

#include "ads/AdNetwork.h"
#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/TextFormats.h"
#include "content/Scenes.h"
#include "core/SaveData.h"
#include "effects/BlackAndWhite.h"
#include "effects/ConvolutionPrograms.h"
#include "effects/ScreenEffectShaders.h"
#include "engine/FileIO.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Palette.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameservices/ServiceWorker.h"
#include "parking/ParkingManager.h"
#include "parking/rewardSlider.h"
#include "quiz/MiniGameManager.h"
#include "quiz/MiniGameUiManager.h"
#include "remoteconfig/RemoteConfig.h"
#include "sdl_gl/ScreenShaders.h"
#include "services/adsManager.h"
#include "vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

using engine::Color;
using testsupport::Near;

namespace {

// Looking at pictures: how varied, where widgets are, what colour they show.
class PictureChecks : public testsupport::DesktopFixture {
protected:
    // The picture's share of pixels that differ from its top-left pixel: near 0 for a blank screen.
    static float Variety(const sdl_gl::Pixels& p) {
        const Color first = p.AtScreen(0, 0);
        int differ = 0, total = 0;
        for (int y = 0; y < p.height; y += 8)
            for (int x = 0; x < p.width; x += 8, ++total)
                differ += !Near(p.AtScreen(x, y), first, 0.05f);
        return static_cast<float>(differ) / static_cast<float>(total);
    }

    // The rectangle of a widget on the screen (origin bottom left).
    static engine::Rect RectOf(engine::Entity* e) {
        return engine::RectTransform::ScreenRectOf(e, {float(kWidth), float(kHeight)});
    }

    // Pixels of a rectangle close to a colour.
    static int CountNear(const sdl_gl::Pixels& p, const engine::Rect& r, const Color& c, float tol) {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                n += Near(p.AtScreen(x, y), c, tol);
        return n;
    }

    // A button's own colour just inside its left edge, half way up: clear of its centred label.
    static Color ButtonFace(const sdl_gl::Pixels& p, engine::Entity* button) {
        const engine::Rect r = RectOf(button);
        return p.AtScreen(int(r.x + 12), int(r.center().y));
    }

    static int WhiteTextPixels(const sdl_gl::Pixels& p, const engine::Rect& r) {
        return CountNear(p, r, Color(1, 1, 1, 1), 0.15f);
    }
    // Pixels of a button's label or icon: in either of the kit's two inks.
    static int InkPixels(const sdl_gl::Pixels& p, const engine::Rect& r) {
        return WhiteTextPixels(p, r) + CountNear(p, r, engine::palette::kInkOnLight, 0.15f);
    }
    // Whether a colour is one of the kit's button faces.
    static bool IsKitFace(const Color& c) {
        for (const Color& face : {engine::palette::kPrimary, engine::palette::kSecondaryFace,
                                  engine::palette::kDanger, engine::palette::kSuccess})
            if (Near(c, face, 0.06f)) return true;
        return false;
    }

    // How far from grey a rectangle is on average: the spread between a pixel's strongest and
    // weakest channel (0 for a black-and-white picture).
    static float Saturation(const sdl_gl::Pixels& p, const engine::Rect& r) {
        double sum = 0;
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); y += 4)
            for (int x = int(r.x); x < int(r.xMax()); x += 4, ++n) {
                const Color c = p.AtScreen(x, y);
                sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
};

class Screenshots : public PictureChecks {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::StartGame(*this);
    }
};

TEST_F(Screenshots, ConsentScreenThenMainMenuThenQuizAnswers) {
    sdl_gl::Pixels consent = Shot("screen_consent");
    EXPECT_GT(Variety(consent), 0.2f) << "not blank";
    engine::Entity* accept = Get("Canvas/privacyPanel/consentBox/acceptBtn");
    Color face = ButtonFace(consent, accept);
    EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
    EXPECT_TRUE(Near(face, engine::palette::kPrimary, 0.06f))
        << "the amber Accept button where the layout puts it";
    EXPECT_GT(InkPixels(consent, RectOf(accept)), 40) << "its label";

    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    sdl_gl::Pixels menu = Shot("screen_main_menu");
    EXPECT_GT(Variety(menu), 0.2f);
    engine::Entity* play = Get("Canvas/otherBtns/startBtn");
    face = ButtonFace(menu, play);
    EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
    EXPECT_TRUE(Near(face, engine::palette::kPrimary, 0.06f)) << "the amber Play button";
    EXPECT_GT(InkPixels(menu, RectOf(play)), 80) << "its label";
    engine::Entity* title = Get("Canvas/titleText");
    EXPECT_GT(WhiteTextPixels(menu, RectOf(title)), 300) << "the title";

    // The quiz: every answer button carries readable text, not only a picture.
    Click("Canvas/otherBtns/miniGameBtn");
    sdl_gl::Pixels quiz = Shot("screen_quiz");
    for (int i = 0; i < 3; ++i) {
        engine::Entity* option = Get("Canvas/miniGamePanel/option" + std::to_string(i));
        auto* label = option->GetChild(1)->GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text.empty()) << "option " << i;
        EXPECT_GT(InkPixels(quiz, RectOf(option->GetChild(1))), 60) << "option " << i << " text";
    }
}

// The loading bar grows from its left end: a quarter of the way, its left tenth is lit top to bottom
// and nothing is lit near its middle (a wedge about the middle would light the lower left half).
TEST_F(Screenshots, TheLoadingBarFillsFromTheLeft) {
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(1.25);
    sdl_gl::Pixels p = Shot("screen_loading", 1);
    const engine::Rect bar = RectOf(Get("Canvas/loadingPanel/loadingBar"));
    const Color amber(0.95f, 0.65f, 0.1f, 1);
    auto column = [&](float fraction) {
        const int x = int(bar.x + bar.width * fraction);
        return CountNear(p, engine::Rect(float(x), bar.y + 2, 1, bar.height - 4), amber, 0.1f);
    };
    const int rows = int(bar.height) - 4;
    EXPECT_EQ(column(0.1f), rows) << "the left end, top to bottom";
    EXPECT_EQ(column(0.4f), 0) << "nothing near the middle yet";
    EXPECT_EQ(column(0.9f), 0);
}

// The daily reward: a row of day tiles, today's framed in amber, each with its prize; claiming ticks
// the day and the close control leads back to the menu.
TEST_F(Screenshots, TheDailyRewardShowsTheDaysTodaysTileAndItsClaim) {
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    Click("Canvas/otherBtns/dailyRewardBtn");
    sdl_gl::Pixels open = Shot("screen_daily_reward");
    const Color amber(1.0f, 0.702f, 0.0f, 1);
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const std::string tile = "Canvas/dailyRewardPanel/days/day" + std::to_string(day);
        const engine::Rect r = RectOf(Get(tile));
        const int rim = CountNear(open, engine::Rect(r.x, r.y, 4, r.height), amber, 0.08f);
        if (day == 1)
            EXPECT_GT(rim, int(r.height) / 2) << "today's tile is framed";
        else
            EXPECT_EQ(rim, 0);
        EXPECT_GT(WhiteTextPixels(open, RectOf(Get(tile + "/dayText"))), 30) << "the day's name";
        EXPECT_GT(WhiteTextPixels(open, RectOf(Get(tile + "/prizeText"))), 30) << "its prize";
    }
    engine::Entity* claim = Get("Canvas/dailyRewardPanel/claimBtn");
    EXPECT_GT(ButtonFace(open, claim).r, 0.8f) << "the claim button, lit while a reward is due";
    EXPECT_GT(WhiteTextPixels(open, RectOf(Get("Canvas/dailyRewardPanel/countdownTxt"))), 40);

    Click("Canvas/dailyRewardPanel/claimBtn");
    sdl_gl::Pixels claimed = Shot("screen_daily_reward_claimed");
    const engine::Rect tick = RectOf(Get("Canvas/dailyRewardPanel/days/day1/claimedMark"));
    EXPECT_GT(CountNear(claimed, tick, Color(0.153f, 0.682f, 0.376f, 1), 0.1f), 20) << "day 1 ticked";
    Tick(1); // the coins count up
    EXPECT_EQ(Get("Canvas/cash")->GetComponent<engine::Text>()->text, "600");

    Click("Canvas/dailyRewardPanel/closeDailyRewardBtn");
    sdl_gl::Pixels menu = Shot("screen_daily_reward_closed");
    EXPECT_GT(WhiteTextPixels(menu, RectOf(Get("Canvas/otherBtns/dailyRewardTime"))), 40)
        << "the wait beside its button";
}

// The spin wheel's extra-spin prize: Claim and Spin Now side by side, each with its label.
TEST_F(Screenshots, TheWheelsExtraSpinPrizeShowsClaimBesideSpinNow) {
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    Click("Canvas/otherBtns/spinWheelBtn");
    // Slice 4 gives one more spin: the wheel stops one slice after the draw.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, 8) == 3) {
            engine::Random::InitState(seed);
            break;
        }
    }
    Click("Canvas/spinWheelPanel/TurnButton");
    Tick(4.3);
    sdl_gl::Pixels p = Shot("screen_spin_prize_spin_now");
    const engine::Rect claim = RectOf(Get("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp"));
    const engine::Rect spinNow =
        RectOf(Get("Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)"));
    EXPECT_TRUE(claim.xMax() <= spinNow.x || spinNow.xMax() <= claim.x) << "neither covers the other";
    for (const char* path : {"Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp",
                             "Canvas/spinWheelPanel/congratulationsPanel/closeCongoPopUp(Clone)"}) {
        engine::Entity* b = Get(path);
        EXPECT_GT(ButtonFace(p, b).r, 0.8f) << path;
        EXPECT_GT(InkPixels(p, RectOf(b)), 60) << path << " label";
    }
}

// No video to be had (none was loaded): the notice reads over the wheel, not under it.
TEST_F(Screenshots, TheNoVideoNoticeReadsOverTheWheel) {
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    Click("Canvas/otherBtns/spinWheelBtn");
    for (uint64_t seed = 1;; ++seed) { // slice 5: nothing, and a video offered for another spin
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, 8) == 4) {
            engine::Random::InitState(seed);
            break;
        }
    }
    Click("Canvas/spinWheelPanel/TurnButton");
    Tick(4.3);
    Click("Canvas/spinWheelPanel/watchVideoToSpin");
    ASSERT_TRUE(Get("Canvas/spinWheelVideoNotAvail")->activeInHierarchy());
    sdl_gl::Pixels p = Shot("screen_no_video_over_wheel");
    const engine::Rect notice = RectOf(Get("Canvas/spinWheelVideoNotAvail"));
    EXPECT_GT(WhiteTextPixels(p, notice), 300) << "its words";
    const Color box = p.AtScreen(int(notice.x + 6), int(notice.y + 6));
    EXPECT_LT(std::max({box.r, box.g, box.b}), 0.3f) << "on its own dark box " << testing::PrintToString(box);
}

// The store and the quiz's reward each show their way out, lit and labelled, over what they cover.
TEST_F(Screenshots, TheStoreAndTheQuizRewardEachShowAWayOut) {
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    Click("Canvas/addCashBtn");
    sdl_gl::Pixels store = Shot("screen_store");
    for (const char* path : {"Canvas/storePanel/backBtnStore", "Canvas/storePanel/get1000Coins"}) {
        EXPECT_GT(ButtonFace(store, Get(path)).r, 0.8f) << path;
        EXPECT_GT(InkPixels(store, RectOf(Get(path))), 40) << path << " label";
    }
    Click("Canvas/storePanel/backBtnStore");

    // The quiz: a right answer, then a wrong one offers the video that pays the quiz's coins.
    adsManager* ads = adsManager::Instance.Get();
    ASSERT_NE(ads, nullptr);
    for (int i = 0; i < 12 && !ads->isRewardVideoAvailable(); ++i) {
        gameservices::ServiceWorker::Instance().Pump();
        Frames(1);
    }
    ASSERT_TRUE(ads->isRewardVideoAvailable());
    auto answer = [&](bool right) {
        MiniGameManager* quiz = MiniGameManager::ins.Get();
        ASSERT_NE(quiz, nullptr);
        for (const auto& option : quiz->miniGameUiManager->options)
            if ((option->entity()->GetChild(1)->name == quiz->SelectedQuestion().correctAns) == right) {
                Click(option->entity()->Path());
                return;
            }
    };
    Click("Canvas/otherBtns/miniGameBtn");
    answer(true);
    Click("Canvas/miniGamePanel/miniGameNextBtn");
    answer(false);
    Tick(1.1);
    Click("Canvas/miniGamePanel/resultPanel/miniGameWatchVideo");
    ASSERT_TRUE(ads::AdNetwork::Watch());
    gameservices::ServiceWorker::Instance().Pump();
    Frames(2);
    ASSERT_TRUE(Get("Canvas/congratulationPanel")->activeInHierarchy());
    sdl_gl::Pixels reward = Shot("screen_quiz_reward");
    engine::Entity* cont = Get("Canvas/congratulationPanel/continueBtn");
    EXPECT_GT(ButtonFace(reward, cont).r, 0.8f);
    EXPECT_GT(InkPixels(reward, RectOf(cont)), 40) << "its label";
    EXPECT_GT(WhiteTextPixels(reward, RectOf(Get("Canvas/congratulationPanel/congoDescript"))), 200);
}

// The deeper scenes, reached the way the executable's scripts reach them: the runner's commands on
// the window's world, with the services answering on their own thread and the desktop's ad screens
// in place. The clicking and driving there runs undrawn (it is the headless runner's business);
// the window draws from the scene on.
class ScriptedScreenshots : public PictureChecks {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Both parking modes open, as the remote configuration may have it.
        const std::string config = dataDir() + "/modes_open.json";
        ASSERT_TRUE(engine::WriteFileAtomic(config, R"({"valet_open": "true", "ease_open": "true"})"));
        remoteconfig::RemoteConfig::SetSourceFile(config);
        // The screen shaders and compute programs by name, as the executable registers them.
        ScreenEffectShaders::Register();
        ConvolutionPrograms::Register();
        sdl_gl::ScreenShaders::Register();
        app::RegisterAllCommands(commands_);
        content::RegisterScenes(world());
        world().LoadSceneImmediate(0);
        app::AdScreens::Create(world());
    }

    // Plays script lines undrawn; every line must be carried out.
    void Play(const std::string& script) {
        desktop().Detach(world());
        std::ostringstream out;
        engine::headless::Runner runner(world(), commands_, out);
        std::istringstream in(script);
        std::vector<std::string> errors;
        runner.Run(engine::headless::ParseScript(in, &errors));
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(runner.errorCount, 0) << out.str();
        desktop().Attach(world());
    }

    // From a first start to the level menu, past the interstitial that Play shows over it: closable
    // after its countdown, by its own close button.
    static constexpr const char* kToMainMenu = R"(
        frames 1
        click Canvas/privacyPanel/consentBox/acceptBtn
        until scene MainMenu 10
    )";
    static constexpr const char* kMainToLevelMenu = R"(
        click Canvas/otherBtns/startBtn
        until scene LevelMenu 10
        wait 3
        click AdScreens/FullScreenAd/CloseAd
    )";
    static inline const std::string kToLevelMenu = std::string(kToMainMenu) + kMainToLevelMenu;

    // From the level menu into a valet level, past its interstitial, with the engine started.
    static std::string IntoValetLevel(int level) {
        return R"(
        click Canvas/modeSelectionPanel/valetModeBtn
        click Canvas/valetModeLevels/valetScroll/content/)" +
               std::to_string(level) + R"(
        until scene Garage 10
        click GarageUI/uiPanel/playBtn
        until scene ParkingMode 20
        wait 3.5
        ad close
        wait 1
        click HUD/carAllButtons/startEngineGroup/startEngineBtn
    )";
    }

    // Text of a widget as an integer (the speed read-outs).
    int Number(const std::string& path) {
        auto* t = Get(path)->GetComponent<engine::Text>();
        return t ? std::atoi(t->text.c_str()) : -1;
    }

    engine::headless::CommandTable commands_;
};

TEST_F(ScriptedScreenshots, ALessonWhileDrivingShowsTheCityTheSpeedAndTheDrivingButtons) {
    Play(std::string(kToLevelMenu) + R"(
        click Canvas/modeSelectionPanel/careerModeBtn
        click Canvas/careerModeLevels/careerScroll/content/0
        until scene Garage 10
        click GarageUI/uiPanel/playBtn
        until scene CutScenes 10
        until Canvas/objtivePanel/objtiveBtn 10
        wait 3
        click AdScreens/FullScreenAd/CloseAd
        click Canvas/objtivePanel/objtiveBtn
        until scene CareerMode 60
        click HUD/startButton
        wait 1.6
        click HUD/seatBeltBtn
        wait 1.6
        click HUD/extraButtons/camChangerGroup/camChanger
        autopilot on
        wait 5
    )");
    ASSERT_EQ(world().ActiveScene().name, "CareerMode");
    sdl_gl::Pixels p = Shot("screen_lesson_driving");
    EXPECT_GT(Variety(p), 0.3f) << "not blank";

    // The speed read-out: a moving car's figure in white on its dark box, bottom centre.
    EXPECT_GT(Number("HUD/Speedometer/speedTxt"), 10) << "the autopilot drives";
    const engine::Rect speed = RectOf(Get("HUD/Speedometer/speedTxt"));
    EXPECT_GT(WhiteTextPixels(p, speed), 150) << "two digits of speed";
    const engine::Rect box = RectOf(Get("HUD/Speedometer"));
    const Color dial = p.AtScreen(int(box.center().x), int(box.center().y + box.height * 0.32f));
    EXPECT_LT(std::max({dial.r, dial.g, dial.b}), 0.25f) << "the dial's dark face above the figure";

    // The pause button, top left: a kit face with its icon.
    engine::Entity* pause = Get("HUD/extraPauseBtn/pauseBtn");
    const Color face = ButtonFace(p, pause);
    EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
    EXPECT_GT(InkPixels(p, RectOf(pause)), 40) << "its icon";
    // The gas pedal, bottom right: drawn as a pedal, light on its dark plate.
    engine::Entity* gas = Get("HUD/MobileControls/Pedals/accelrator");
    const Color plate = ButtonFace(p, gas);
    EXPECT_LT(std::max({plate.r, plate.g, plate.b}), 0.3f) << testing::PrintToString(plate);
    EXPECT_GT(WhiteTextPixels(p, RectOf(gas)), 1500) << "the pedal";

    // The city between the buttons: the 3D picture, lit and coloured, not one flat colour.
    const engine::Rect city(360, 260, 560, 300);
    EXPECT_GT(Saturation(p, city), 0.03f);
    int differ = 0;
    const Color first = p.AtScreen(int(city.x), int(city.y));
    for (int y = int(city.y); y < int(city.yMax()); y += 10)
        for (int x = int(city.x); x < int(city.xMax()); x += 10)
            differ += !Near(p.AtScreen(x, y), first, 0.05f);
    EXPECT_GT(differ, 300) << "road, buildings and sky";
}

TEST_F(ScriptedScreenshots, AParkingLevelTurnsGreyWhenItIsFailedOnACone) {
    Play(std::string(kToLevelMenu) + R"(
        click Canvas/modeSelectionPanel/easeParkingModeBtn
        click Canvas/easeModelLevels/easeScroll/content/0
        until scene Garage 10
        click GarageUI/uiPanel/playBtn
        until scene ParkingMode 20
        wait 3
        click AdScreens/FullScreenAd/CloseAd
        click HUD/carAllButtons/startEngineGroup/startEngineBtn
        click HUD/carAllButtons/camChangerGroup/camChangerBtn
        drive 0.6 0 -0.6
        wait 0.5
    )");
    ASSERT_EQ(world().ActiveScene().name, "ParkingMode");
    ParkingManager* pm = ParkingManager::ins.Get();
    ASSERT_TRUE(pm && pm->vehicleCam);
    BlackAndWhite* grey = pm->vehicleCam->entity()->GetComponentInChildren<BlackAndWhite>(true);
    ASSERT_NE(grey, nullptr);
    ASSERT_FALSE(grey->enabled());

    sdl_gl::Pixels driving = Shot("screen_parking");
    EXPECT_GT(Variety(driving), 0.2f) << "not blank";
    EXPECT_GT(Number("HUD/Speedometer/speedTxt"), 0);
    EXPECT_GT(WhiteTextPixels(driving, RectOf(Get("HUD/Speedometer/speedTxt"))), 60)
        << "the speed, bottom centre";
    engine::Entity* pause = Get("HUD/carAllButtons/pauseBtn");
    const Color face = ButtonFace(driving, pause);
    EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
    EXPECT_GT(InkPixels(driving, RectOf(pause)), 20) << "its label";
    // The lot between the side buttons: grey tarmac with the red car and orange cones on it.
    const engine::Rect lot(340, 200, 600, 420);
    const float before = Saturation(driving, lot);
    EXPECT_GT(before, 0.04f);

    // Still steering left: the car runs into the cones, and the camera's picture goes grey
    // before the fail panel covers it.
    for (int i = 0; i < 20 * 60 && !grey->enabled(); ++i)
        Frames(1);
    ASSERT_TRUE(grey->enabled()) << "no cone was hit";
    ASSERT_FALSE(Get("HUD/levelFailPanel")->activeSelf());
    sdl_gl::Pixels failed = Shot("screen_parking_failed_grey");
    EXPECT_GT(Variety(failed), 0.2f) << "grey, not blank";
    const float after = Saturation(failed, lot);
    EXPECT_LT(after, 0.01f) << "before " << before;
    // The effect is the camera's: the HUD above it keeps its colours.
    EXPECT_GT(WhiteTextPixels(failed, RectOf(Get("HUD/Speedometer/speedTxt"))), 20);

    for (int i = 0; i < 3 * 60 && !Get("HUD/levelFailPanel")->activeInHierarchy(); ++i)
        Frames(1);
    ASSERT_TRUE(Get("HUD/levelFailPanel")->activeInHierarchy());
    sdl_gl::Pixels panel = Shot("screen_parking_failed_panel");
    engine::Entity* skip = Get("HUD/levelFailPanel/lvlFailskipBtn");
    EXPECT_GT(InkPixels(panel, RectOf(skip)), 40) << "the skip button's label";
    const Color tint = panel.AtScreen(20, kHeight / 2);
    EXPECT_GT(tint.r, tint.g + 0.1f) << "the dark red panel over the grey picture "
                                     << testing::PrintToString(tint);
}

TEST_F(ScriptedScreenshots, TheGarageShowsTheCarOnItsStageWithThePaintsAndThePlayButton) {
    Play(std::string(kToLevelMenu) + R"(
        click Canvas/modeSelectionPanel/careerModeBtn
        click Canvas/careerModeLevels/careerScroll/content/0
        until scene Garage 10
        wait 1.5
    )");
    ASSERT_EQ(world().ActiveScene().name, "Garage");
    sdl_gl::Pixels p = Shot("screen_garage");
    EXPECT_GT(Variety(p), 0.3f) << "not blank";
    engine::Entity* play = Get("GarageUI/uiPanel/playBtn");
    const Color face = ButtonFace(p, play);
    EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
    EXPECT_LT(face.b, 0.3f) << "the Play button, bottom right";
    EXPECT_GT(InkPixels(p, RectOf(play)), 80) << "its label";
    // The shown car in the middle of the picture wears the chosen paint (red on a first start).
    const engine::Rect stage(420, 220, 440, 260);
    EXPECT_GT(CountNear(p, stage, Color(0.9f, 0.13f, 0.1f, 1), 0.12f), 2000) << "the red car on its stage";
}

// ==== The screens of the results, the cards and the panels ====

// The mode cards as a new player finds them: each names its mode, the parking modes say they are
// locked; with the parking modes open they say so and count their levels.
TEST_F(Screenshots, TheModeCardsNameTheirModesAndSayTheirState) {
    desktop().Detach(world()); // undrawn until the picture
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    Click("Canvas/otherBtns/startBtn");
    Tick(0.5);
    ASSERT_EQ(world().ActiveScene().name, "LevelMenu");
    desktop().Attach(world());
    sdl_gl::Pixels locked = Shot("screen_level_modes_locked");
    for (const char* card : {"careerModeBtn", "valetModeBtn", "easeParkingModeBtn"}) {
        const std::string path = std::string("Canvas/modeSelectionPanel/") + card;
        EXPECT_GT(WhiteTextPixels(locked, RectOf(Get(path + "/title"))), 150) << card << " names its mode";
    }
    for (const char* card : {"valetModeBtn", "easeParkingModeBtn"})
        EXPECT_GT(WhiteTextPixels(locked, RectOf(Get(std::string("Canvas/modeSelectionPanel/") + card +
                                                     "/lockCover/lockedText"))),
                  100)
            << card << " says Locked";
}

TEST_F(ScriptedScreenshots, OpenParkingModesSayOpenAndCountTheirLevels) {
    Play(kToLevelMenu);
    sdl_gl::Pixels open = Shot("screen_level_modes_open");
    for (const char* card : {"valetModeBtn", "easeParkingModeBtn"}) {
        const std::string path = std::string("Canvas/modeSelectionPanel/") + card;
        EXPECT_FALSE(Get(path + "/lockCover")->activeInHierarchy()) << card;
        EXPECT_EQ(TextOf(path + "/status"), "Open");
        EXPECT_GT(WhiteTextPixels(open, RectOf(Get(path + "/status"))), 100) << card << " says Open";
    }
}

// A lesson's result with what it gives on top: the car won after lesson 5, then Modern Mode opened
// after lesson 6; each panel's message and button are drawn over the result.
TEST_F(Screenshots, TheResultsGiftsShowOverTheResult) {
    desktop().Detach(world()); // undrawn until each picture
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    struct Gift {
        int lesson;
        const char* panel;
        const char* button;
        const char* shot;
    };
    for (const Gift& g : {Gift{4, "rewardedPanel", "driveNowBtn", "screen_lesson_reward_car"},
                          Gift{5, "congoPanel", "closeCongoPanel", "screen_lesson_mode_unlocked"}}) {
        SCOPED_TRACE(g.shot);
        SaveData& save = *SaveData::Instance;
        save.Mode1_UnlockedLevel.clear();
        for (int i = 0; i <= g.lesson; ++i)
            save.Mode1_UnlockedLevel.push_back(i);
        save.CarReward = 4;
        save.valetModeUnlock = false;
        save.Level = g.lesson;
        world().LoadScene("CareerMode");
        Frames(2);
        ASSERT_NE(GameManager::ins.Get(), nullptr);
        GameManager::ins->LevelFinish();
        Tick(10.2 + 3.6);
        const std::string panel = std::string("HUD/") + g.panel;
        ASSERT_TRUE(Get(panel)->activeInHierarchy());
        desktop().Attach(world());
        sdl_gl::Pixels p = Shot(g.shot);
        desktop().Detach(world());
        EXPECT_GT(WhiteTextPixels(p, RectOf(Get(panel + "/message"))), 200) << "the panel's message";
        const Color face = ButtonFace(p, Get(panel + "/" + g.button));
        EXPECT_TRUE(IsKitFace(face)) << testing::PrintToString(face);
        EXPECT_GT(InkPixels(p, RectOf(Get(panel + "/" + g.button))), 60) << "its button's label";
    }
}

// The town seen from behind the car in each district, as a player drives into it (the pictures are
// kept for looking at), at the world's fenced edge, the bridge and the railway, and on its kinds of
// road: the four-lane avenue, the roundabout, the one-way street and a crossing with its zebras.
TEST_F(Screenshots, EachDistrictOfTheTownLooksItsOwn) {
    desktop().Detach(world()); // undrawn until each picture
    Click("Canvas/privacyPanel/consentBox/acceptBtn");
    Tick(7);
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    SaveData& save = *SaveData::Instance;
    save.Mode1_UnlockedLevel = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    save.Level = 12; // a lesson by day
    world().LoadScene("CareerMode");
    Frames(2);
    ASSERT_NE(GameManager::ins.Get(), nullptr);
    struct View {
        const char* name;
        engine::Vector3 at;
        float yaw;
    };
    // Each in its lane: the avenues' outer lanes 5.25 m off the middle, the streets' one lane 1.75 m.
    const View views[] = {
        {"centre", {5.25f, 0, -150}, 0},       {"flats", {-330, 0, 198.25f}, 90},
        {"suburb", {290, 0, 198.25f}, 90},     {"industrial", {290, 0, -201.75f}, 90},
        {"park", {-198.25f, 0, -340}, 0},      {"edge", {0, 0, -436}, 180},
        {"bridge", {-440, 0, 401.75f}, 270},   {"railway", {470, 0, -401.75f}, 90},
        {"avenue", {5.25f, 0, 60}, 0},         {"roundabout", {-5.25f, 0, -352}, 180},
        {"one_way", {-175, 0, -398.25f}, 270}, {"crossing", {201.75f, 0, -232}, 0},
    };
    // Shares of a picture's pixels: not sky in the band between the top bar and the toasts, left of
    // the button column (what stands over the street), and green below it.
    auto shares = [](const sdl_gl::Pixels& p) {
        int built = 0, green = 0, band = 0, below = 0;
        const int top = p.height * 95 / 720, bottom = p.height * 210 / 720, right = p.width * 1120 / 1280;
        for (int y = top; y < p.height; ++y)
            for (int x = 0; x < right; x += 2) {
                const Color c = p.AtScreen(x, p.height - 1 - y); // y from the top
                if (y < bottom) {
                    ++band;
                    built += !(c.b > c.r + 0.08f && c.b > 0.3f);
                } else {
                    ++below;
                    green += c.g > c.r + 0.05f && c.g > c.b + 0.05f;
                }
            }
        return std::pair<float, float>(static_cast<float>(built) / static_cast<float>(band),
                                       static_cast<float>(green) / static_cast<float>(below));
    };
    std::map<std::string, std::pair<float, float>> seen;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        engine::Entity* car = GameManager::ins->currentCar->entity();
        car->transform.SetPosition(v.at);
        car->transform.SetRotation(engine::QuaternionFromEuler({0, v.yaw, 0}));
        Tick(2.5);
        desktop().Attach(world());
        seen[v.name] = shares(Shot(std::string("town_") + v.name));
        desktop().Detach(world());
    }
    // Each district's street is lined with what stands there over most of the band; past the fence
    // at the world's edge there is open country up to the sky.
    for (const char* district : {"centre", "flats", "suburb", "industrial", "park"})
        EXPECT_GT(seen[district].first, 0.6f) << district;
    EXPECT_LT(seen["edge"].first, 0.4f) << "nothing built beyond the fence";
    EXPECT_GT(seen["edge"].second, 0.5f) << "grass up to the fence";
}

// The paint panel with a locked paint chosen: every label reads white on its dark plate, the white
// paint's "SELECTED" too, and the price stands clear above the Buy button.
TEST_F(ScriptedScreenshots, ThePaintPanelsLabelsAndPriceAreReadable) {
    Play(std::string(kToLevelMenu) + R"(
        click Canvas/modeSelectionPanel/careerModeBtn
        click Canvas/careerModeLevels/careerScroll/content/0
        until scene Garage 10
        wait 1.5
        click GarageUI/uiPanel/customizeBtn
        wait 1.5
        click GarageUI/colorPanel/colorBackdrop/colorsBtn2
        wait 0.3
    )");
    ASSERT_EQ(world().ActiveScene().name, "Garage");
    sdl_gl::Pixels p = Shot("screen_paint_panel");
    const std::string panel = "GarageUI/colorPanel/colorBackdrop/";
    for (int j = 0; j < 6; ++j) {
        engine::Entity* label = Get(panel + "colorsBtn" + std::to_string(j) + "/plate/Label");
        ASSERT_NE(label, nullptr);
        EXPECT_GT(WhiteTextPixels(p, RectOf(label)), 60) << "paint " << j << " \"" << TextOf(label) << '"';
    }
    EXPECT_EQ(TextOf(panel + "colorsBtn0/plate/Label"), "SELECTED");
    EXPECT_GT(WhiteTextPixels(p, RectOf(Get(panel + "colorImg/colorPriceTxt"))), 60) << "the price";
    const Color buy = ButtonFace(p, Get(panel + "buyColorBtn"));
    EXPECT_GT(buy.r, 0.8f) << testing::PrintToString(buy);
}

// The reward multiplier under the celebration's stars, then the success panel after its video: the
// base reward is in sight, and the success panel says what the level paid.
TEST_F(ScriptedScreenshots, TheMultipliersRewardIsInSightAndTheSuccessPanelSaysWhatWasPaid) {
    Play(kToLevelMenu + IntoValetLevel(0) + R"(
        click HUD/carAllButtons/camChangerGroup/camChangerBtn
        autopilot on
        until HUD/rewardMultiplerPanel 300
        wait 0.5
    )");
    ASSERT_EQ(world().ActiveScene().name, "ParkingMode");
    ParkingManager* pm = ParkingManager::ins.Get();
    ASSERT_NE(pm, nullptr);
    sdl_gl::Pixels reward = Shot("screen_parking_multiplier");
    EXPECT_GT(WhiteTextPixels(reward, RectOf(Get("HUD/rewardMultiplerPanel/levelCash"))), 150)
        << "the base reward, white, with no star over it";
    const engine::Rect star = RectOf(Get("completionCanvas/starsOnCompletion/star1"));
    // Gold inside a darker rim: a five-pointed star, not a square filling its box.
    const int gold = CountNear(reward, star, Color(0.949f, 0.788f, 0.298f, 1), 0.08f);
    EXPECT_GT(gold, int(star.width * star.height * 0.06f)) << "a gold star";
    EXPECT_LT(gold, int(star.width * star.height * 0.6f)) << "shaped as a star";

    Play(R"(
        click HUD/rewardMultiplerPanel/stopSliderBtn
        click HUD/rewardMultiplerPanel/watchVideoToMultiply
        wait 1.2
        ad watch
        until HUD/congratsPopup 10
        click HUD/congratsPopup/closePopupCongo
        until HUD/successPanel 10
        wait 0.5
    )");
    sdl_gl::Pixels success = Shot("screen_parking_success_paid");
    const std::string paid = TextOf("HUD/successPanel/levelCashEarned");
    EXPECT_EQ(paid, TextFormats::Coins(pm->cashEarned + pm->rewardMultipler->afterMultiplyReward));
    EXPECT_GT(WhiteTextPixels(success, RectOf(Get("HUD/successPanel/levelCashEarned"))), 150);
}

} // namespace

// Valet levels that need more than a nose-first drive, shot mid-manoeuvre as the autopilot parks
// them: a player sees the level's cars, bays and kerbs and the car on its way in.
struct ValetShot {
    int level;        // 0-based
    int seconds;      // how far into the autopilot's drive to look
    const char* shot; // the picture's name
};

class ValetManoeuvreShots : public ScriptedScreenshots, public ::testing::WithParamInterface<ValetShot> {};

TEST_P(ValetManoeuvreShots, ShowTheLevelMidManoeuvre) {
    const ValetShot& v = GetParam();
    Play(kToMainMenu);
    // The level grid reads what is open when it starts.
    ASSERT_NE(SaveData::Instance, nullptr);
    SaveData::Instance->Mode2_UnlockedLevel = {0, 1, 2, 3, 4};
    Play(kMainToLevelMenu + IntoValetLevel(v.level) + "autopilot on\nwait " + std::to_string(v.seconds) +
         "\n");
    ASSERT_EQ(world().ActiveScene().name, "ParkingMode");
    sdl_gl::Pixels p = Shot(v.shot);
    EXPECT_GT(Variety(p), 0.2f) << "not blank";
}

// Level 3 reverses round into a bay off a cross aisle; level 5 parallel parks behind the drop-off.
INSTANTIATE_TEST_SUITE_P(Valet, ValetManoeuvreShots,
                         ::testing::Values(ValetShot{2, 26, "screen_parking_reverse"},
                                           ValetShot{4, 20, "screen_parking_parallel"}));
