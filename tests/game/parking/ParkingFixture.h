// A miniature parking scene for tests: the persistent sound and ads front ends, the scenes around
// "ParkingMode", a heads-up display whose entities are named after ParkingUI's fields, a catalogue
// with valet and ease layouts, and helpers to drive onto spots and through the result panels.
//
// Scenes, in build order: "Loading" (SoundManager and adsManager, which survive every load),
// "MainMenu", "LevelMenu", "Garage", "ParkingMode". Only the first and the last have content.
//
// "ParkingMode" roots:
//   ParkingManager      ParkingManager, wired to everything below; remarksTxt {"Great!", "Superb!"}
//   HUD                 ParkingUI; children named after its fields (below)
//   VehicleCamera       engine Camera + vehicle::VehicleCamera (vehicleCam); child "FailEffect"
//                       (BlackAndWhite, disabled)
//   CameraControl       CameraControlScript (cc) driving VehicleCamera
//   completionCanvas (off) with starsOnCompletion (off); loadingScreen (off); peopleForMode2 (off)
//   SpawnValet/spawn<i>, SpawnEase/spawn<i>: start points, level i at (0, 0, 100 i)
//
// HUD children ("(off)" = starts hidden):
//   carAllButtons       startEngineGroup/startEngineBtn; camChangerGroup: 0 "Hint" (off), 1 camChangerBtn;
//                       seatBeltBtn, wiperBtn, leftIndicatorBtn (Indicator 0), rightIndicatorBtn
//                       (Indicator 1), headLightBtn: 0 "Hint" (off), 1 "Icon", 2 "On" (off);
//                       emergencyBtn: 0 "Off", 1 "On" (off); pauseBtn
//   rearViewCam (off), speedTxt, levelNumberTxt, camNumberText, successTxtForPath1 (off)
//   levelFailPanel (off)     levelFailTotalCoin, levelFailTimeSpend, lvlFailskipBtn, lvlFailRestartbtn,
//                            lvlFailHomeBtn
//   noVideoAvailable (off), noVideoAvailableTxt (off), noVideoAvailableRewardMultipler (off)
//   congratsPopup (off)      detailTxtCongo, closePopupCongo
//   congratsModeUnlockPanel (off)  closeModeUnlockBtn
//   popupPanel (off), congratsPanel (off)
//   pausePanel (off)         p_homeBtn, p_replyBtn, p_resumeBtn, p_steering, p_arrow, p_gyro,
//                            p_lowQualtiy, p_MediumQualtiy, p_HighQualtiy, p_musicOn and p_soundOn
//                            (0 "On", 1 "Off" (off))
//   successPanel (off)       homeBtn, replyBtn, nextBtn, totalTimeSpend, levelCashEarned,
//                            totalCash, remarkTxt
//   rewardMultiplerPanel (off)  rewardSlider (rewardMultipler; startMoving true) with slider
//                            (Slider 0..2.5), rewardWillBe, rewardAfterTxt, levelCash,
//                            stopSliderBtn; contBtn, watchVideoToMultiply (off)
//
// Templates: "Cars/ParkingCar" (tag and layer "Player"; Rigidbody, BoxCollider, CarController,
// CarBehavior, its finish-music AudioSource; children Body/Paint, IndicatorLeft, IndicatorRight,
// HeadLights, BrakeLights, Wipers (Animator), Particles, FinalCamera, DriverHand, DriverFullBody);
// "ParkingEnv/valetParking" (ValetEnv with decor0, decor1), "ParkingEnv/easeParking";
// "ValetLevels/Level<i>" (ParkingLevelInfo; path0 (on), path1 (off), spots spot0 (the drop-off, 4 x 4 m)
// and spot1 (a bay, 3 m wide, 6 m long) tagged "Parking" 20 m and 40 m ahead of the level's start,
// hurdle tagged "Hurdle" 15 m to its right) and "EaseLevels/Level<i>" (EaseParkingInfo; the bay "spot"
// 20 m ahead, hurdle, lifter tagged "Lifter" 15 m to the left, Elevator). Spots carry children Marker,
// Arrow, Particles.
#pragma once

#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"

#include "career/CarBehavior.h"
#include "game/support/GameSceneFixture.h"
#include "services/adsManager.h"

#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

#include <string>

namespace parkingtest {

class ParkingFixture : public gametest::GameSceneFixture {
public:
    static constexpr const char* kParkingScene = "ParkingMode";
    static constexpr const char* kCarTemplate = "Cars/ParkingCar";
    static constexpr float kLevelSpacing = 100.0f; // metres along +z between level starts

    // --- knobs: set before StartLevel ---
    int valetLevelCount = 8;
    int easeLevelCount = 4;
    int valetSpawnCount = -1; // children of SpawnValet; -1: one per valet level
    int easeSpawnCount = -1;
    int deviceMemoryMB = 4096;

    // --- live objects: set by StartLevel (the front ends `sound` and `ads` by SetUp) ---
    ParkingManager* pm = nullptr;
    ParkingUI* ui = nullptr;

    void SetUp() override;

    // Loads "ParkingMode" for a valet (true) or ease level with the saved level number set, and
    // runs its first frame.
    void StartLevel(bool valet, int level);
    // --- the player's car and the level (Controller, Body and MoveCarTo come with the base) ---
    CarBehavior* Car() const override;
    engine::Entity* Layout() const; // the spawned level layout
    // An entity of the spawned layout by name ("spot0", "spot1", "hurdle", "lifter", "path0"...).
    engine::Entity* InLayout(const std::string& name);
    // Valet: both spots, waiting out the pop-up between them; ease: the spot.
    void ParkCar();
    // From a won level: waits out the celebration and the reward, then presses continue.
    void ToSuccessPanel();

    // --- outside the game (the services, analytics and save file come with the base) ---
    // Frames and deliveries until the rewarded video is loaded (fails the test otherwise).
    void UntilVideoLoaded();
    // The rewarded video on screen plays to its end; its reward is paid on the next frame.
    void WatchShownVideo();
    // Remote switch 0 (valet open) and 1 (ease open).
    void SetRemoteSwitches(bool first, bool second);

private:
    void BuildParkingScene(engine::World& w);
    engine::Entity* BuildHud(engine::World& w);
    void RegisterTemplates();
};

} // namespace parkingtest
