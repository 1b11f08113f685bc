// A miniature career scene for tests: the persistent sound and ads front ends, the scene chain
// around "CareerMode", a heads-up display whose entities are named like UIManager's fields, a
// level catalogue with one car and one straight route per level, and helpers to drive the route.
//
// The sound front end holds a default paint per car (car i: red (i + 1) / 10), as the garage leaves it.
//
// Scenes, in the game's build order: "Loading" (holds SoundManager and adsManager, which survive
// every load), "MainMenu", "LevelMenu", "Garage", "CutScenes", "CareerMode". Only the first and the
// last have content; the others are empty stand-ins so that scene moves can be checked by name.
//
// "CareerMode" roots:
//   GameManager        GameManager, wired to everything below
//   HUD                UIManager; its children are named after UIManager's fields (see below)
//   VehicleCamera      engine Camera + vehicle::VehicleCamera (vehicleCam)
//   Traffic            traffic::RoadTraffic with no cars (trafficComponenet)
//   patchParent, rainDrops (off), rearViewCam (off), warningAudio (AudioSource)
//   StartPoints/start<i>, Populations/population<i>: one per level (startingPoints, populations)
//
// HUD children and the child indices the display relies on ("(off)" = starts hidden):
//   startButton        Button + Animator; 0 "Idle", 1 "Started" (off)
//   seatBeltBtn        Button; 0 "Hint" (off), 1 "Icon", 2 "Done" (off)
//   leftIndic, rightIndic, headLight, wiperBtn
//                      Button (indicators also carry Indicator 0 / 1); 0 "Hint" (off), 1 "Icon", 2 "On" (off)
//   camChangerGroup    0 "Hint" (off), 1 camChanger (Button): the hint is the first child of the
//                      camera button's parent
//   cruiseBtn, accelrator (Button + vehicle::PedalInput), customBtn (Button + CustomBtn)
//   speedTxt, levelSpeedTxt, cashAmount (Text)
//   popupPanel (off)   popupImage (Image, off), popUpText (Text)
//   warningPopup (off) warningTxt (Text)
//   instructionPanel (off)  instructTxt (Text), okInstructionBtn (Button)
//   effectImg (Image, off), flyingCoin (off), extraButtons (off), extraPauseBtn, pauseBtn (Button)
//   signalLightPanel   Animator; redLight, yellowLight, greenLight (Image)
//   pausePanel (off)   p_homeBtn, p_replyBtn, p_resumeBtn, p_steering, p_arrow, p_gyro,
//                      p_lowQualtiy, p_MediumQualtiy, p_HighQualtiy (Button),
//                      p_musicOn, p_soundOn (Button; 0 "On", 1 "Off")
//   congratsPanel (off)
//   congoPanel (off)   closeCongoPanel (Button)
//   rewardedPanel (off) carImage0..carImage3 (Image, off: carImages), driveNowBtn (Button)
//   completionCanvas (off)  levelTime, ruleFollowed, totalFine, totalCash (Text), nextBtn, homeBtn,
//                      replyBtn (Button), starsOnCompletion (off)
//   loadingScreen (off)
//
// Templates: "Cars/TestCar" (tag and layer "Player"; Rigidbody, BoxCollider, CarController,
// CarBehavior, its finish-music AudioSource; children Body/Paint (MeshRenderer), IndicatorLeft,
// IndicatorRight, HeadLights, BrakeLights, Wipers (Animator), Arrow/Pointer (DirectionalArrow),
// Particles (ParticleSystem), FinalCamera, DriverHand, DriverFullBody) and "Routes/Level<i>"
// (LevelInfo with an AudioSource; checkpoints every 20 m along +z from the start, then the finish
// spot tagged "Parking" with children Marker, Arrow, Particles).
#pragma once

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/LevelInfo.h"
#include "career/UIManager.h"

#include "game/support/GameSceneFixture.h"
#include "services/adsManager.h"

#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"

#include <string>
#include <vector>

namespace careertest {

class CareerFixture : public gametest::GameSceneFixture {
public:
    static constexpr const char* kCareerScene = "CareerMode";
    static constexpr const char* kCarTemplate = "Cars/TestCar";
    static constexpr float kCheckpointSpacing = 20.0f; // metres along +z

    // --- knobs: set before StartLevel ---
    int levelCount = 30;      // routes and LevelData entries in the catalogue
    int levelSpeed = 60;      // every route's speed limit
    int checkpointCount = 2;  // checkpoints per route
    int startPointCount = -1; // entries of startingPoints; -1: one per level
    int populationCount = -1; // entries of populations; -1: one per level
    int carImageCount = 4;    // entries of carImages
    int deviceMemoryMB = 4096;

    // --- live objects: set by StartLevel (the front ends `sound` and `ads` by SetUp) ---
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override;

    // Loads "CareerMode" with SaveData.Level = level and runs its first frame.
    void StartLevel(int level);
    // --- the player's car (Controller, Body and MoveCarTo come with the base) ---
    CarBehavior* Car() const override;
    LevelInfo* Route() const;
    // Drives past every checkpoint in order and onto the finish spot.
    void DriveRoute();
    // Holds the speedometer at this reading: the car's own controller stops driving it.
    void SetSpeed(float kmh);

    // --- level 0's guided start: each step clicks and waits as the player would ---
    // Engine, 1.5 s for the seat-belt hint, seat belt, 1.5 s for the camera hint, camera button.
    void RunFirstLessonStart();

    // --- outside the game (the services, analytics and save file come with the base) ---
    // The remote switch that opens valet parking to everyone (entry 0 of remoteConfigKeys).
    void SetRemoteValetOpen(bool open);

private:
    void BuildCareerScene(engine::World& w);
    engine::Entity* BuildHud(engine::World& w);
    void RegisterTemplates();
};

} // namespace careertest
