// Fixture scenes for the front end: the loading scene, the main menu with its spin wheel and free-spin
// timer, and the persistent sound and ads front ends. Every widget entity is named like the field that
// holds it, so tests reach it by path ("Canvas/settingPanel/musicOn") and content can follow suit.
#pragma once

#include "frontend/InitLoadingManager.h"
#include "frontend/RemainingTime.h"
#include "frontend/SimpleSpin.h"
#include "frontend/SplashScreenSetting.h"
#include "frontend/UpdateCash.h"
#include "frontend/WallClock.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "game/support/FrontEnds.h"

#include "dailyrewards/DailyRewards.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ButtonHandler;

namespace menutest {

using engine::Button;
using engine::Entity;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::World;
using gametest::ClipOf;

// --- widgets ---

Entity* Panel(World& w, const std::string& name, Entity* parent, bool active = true);
Text* AddText(World& w, const std::string& name, Entity* parent, const std::string& value = "");
// A button with a "Label" text child.
Button* AddButton(World& w, const std::string& name, Entity* parent, const std::string& label = "");
// A toggle: child 0 "On" is the on look, child 1 "Off" the off look.
Button* AddToggle(World& w, const std::string& name, Entity* parent);
// A choice of a button group: child 0 "Mark" (the selection mark), child 1 "Label".
Button* AddChoice(World& w, const std::string& name, ButtonHandler* group);

// --- the sound front end's clips ---

// Clips are named after their fields: the effects the menus play and `menuTracks` menu tracks.
std::shared_ptr<SoundHolder> MakeSoundHolder(int menuTracks = 4);

// --- the loading scene ---

InitLoadingManager* BuildLoadingScene(World& w, const std::vector<std::string>& hints, int totalCash);

// --- the main menu ---

// Eight slices: coins on 0, 1, 2, 3 and 6, one more spin on 4 and 7, nothing on 5.
std::vector<item> WheelItems();

// Daily rewards: day n pays n * 100, except day 8, whose amount (1) is a spin.
std::vector<dailyrewards::Reward> DailyTable();

struct MainMenuRefs {
    Ref<SplashScreenSetting> menu;
    Ref<SimpleSpin> wheel;
    Ref<RemainingTime> timer;
    Ref<UpdateCash> cash;
    Ref<dailyrewards::DailyRewards> daily;
};

// The "MainMenu" scene. Paths: Canvas/<menu field>, Canvas/settingPanel/..., Canvas/spinWheelPanel/<wheel
// field>, Canvas/spinWheelPanel/congratulationsPanel/<wheel field>.
MainMenuRefs BuildMainMenu(World& w);

// --- the fixture ---

// Build order: 0 "Loading", 1 "MainMenu", 2 "LevelMenu". The sound and ads front ends are made first
// and survive every load, as in the game. The wall clock stands still at `now` unless a test moves it.
// Widgets are read with the harness's Shown, TextOf and ColorOf.
class MenuFixture : public testsupport::SceneFixture {
public:
    void SetUp() override;

    // The menu's first frame has run.
    void EnterMainMenu();
    void EnterLoading();

    SplashScreenSetting& menu() { return *main.menu; }
    SimpleSpin& wheel() { return *main.wheel; }
    SaveData& record() { return *SaveData::Instance; }
    engine::AudioSource& effects() { return *sound->effects_Source; }
    engine::AudioSource& clicks() { return *sound->buttonSource; }
    engine::AudioSource& music() { return *sound->MusicSource; }

    // The save file as written, parsed.
    nlohmann::json SavedFile();
    // A restart: the running process's record is dropped and the file is read into a fresh one.
    void Restart();

    // Frames and service deliveries until the rewarded video is loaded.
    void UntilVideoLoaded();
    // The video on screen plays to its end and the reward is paid on the next frame.
    void WatchShownVideo();

    // Seeds the shared random source so that the wheel's next draw among 8 slices is `index`.
    static void NextWheelDraw(int index);
    // Turns the wheel so it stops after the draw `index` and lets the 4 s turn run out.
    void TurnTo(int index);

    WallClock::TimePoint now = WallClock::TimePoint(std::chrono::seconds(1798000000)); // a whole second
    std::vector<std::string> hints = {"h0", "h1", "h2", "h3", "h4"};
    int startingCoins = 250;
    bool withAds = true;
    SoundManager* sound = nullptr;
    adsManager* ads = nullptr;
    InitLoadingManager* loading = nullptr;
    MainMenuRefs main;
};

} // namespace menutest
