// A small garage scene built in code: showroom cars with their virtual cameras, the preview stage with
// its orbit camera, the rendering camera with the blender's brain, and the garage screen. Widget
// entities are named like the GarageUI / CameraBlend fields that hold them.
#pragma once

#include "audio/SoundManager.h"
#include "frontend/UpdateCash.h"
#include "garage/CameraBlend.h"
#include "garage/CheckForCameraBlending.h"
#include "garage/DragMouseOrbit.h"
#include "garage/GarageUI.h"

#include "engine/World.h"

#include <memory>
#include <string>
#include <vector>

namespace garagescene {

struct Options {
    std::vector<int> carPrices = {0, 1000, 2500}; // one showroom car per price; car i has carNumber i
    int paintButtons = 6;                         // colour panel buttons, colour number = index
    int swatches = 3;                             // free paint swatches
    float blendTime = 0.5f;                       // seconds of every camera blend
    bool unlockAllCars = false;
};

// Factory body colour of showroom car i, palette colour j and swatch colour k.
engine::Color CarColor(int i);
engine::Color PaletteColor(int j);
engine::Color SwatchColor(int k);

struct Scene {
    CameraBlend* blend = nullptr;
    GarageUI* ui = nullptr;
    camblend::CameraBrain* brain = nullptr;
    CheckForCameraBlending* blendCheck = nullptr;
    DragMouseOrbit* orbit = nullptr;
    UpdateCash* cash = nullptr;
};

// Builds the scene's entities into the world; the garage controller is on "CameraBlend", the screen
// on "GarageUI". Entity paths:
//   GarageUI/uiPanel/{leftBtn,rightBtn,playBtn,buyBtn,previewBtn,customizeBtn,GetCoinOnVideoBtn}
//   GarageUI/uiPanel/carPriceObject/carPriceTxt, GarageUI/uiPanel/newUIColors<k> (child 0: image)
//   GarageUI/closeBtn, GarageUI/CashTxt
//   GarageUI/colorPanel/{colorsBtn<j> (children colorTxt, lock), colorImg/colorPriceTxt,
//                        buyColorBtn, resumeColorBtn}
//   GarageUI/congratsPanel/{congheadingTxt,descriptTxt,okBtn}
//   GarageUI/{noVideoAvailable,bgEffect,loadingScreen,getCoinsPanel/contBtnGiftCoins}
//   Showroom/Car<i>/Body, CarCameras/CarCam<i>, PreviewStage/PreviewCar<i>/Body,
//   PreviewStage/objectsInGarage, previewCam, customizationCam, MainCamera, PreviewRotationCam
Scene Build(engine::World& w, const Options& options = {});

// The process-wide sound front end (see game/support/FrontEnds.h) with the clips the garage plays.
SoundManager* BuildSoundManager(engine::World& w);

// Registers "LevelMenu", "Garage" (built with `options`), "CutScenes", "CareerMode" and
// "ParkingMode" in that build order; the other scenes are empty.
void RegisterScenes(engine::World& w, const Options& options = {});

} // namespace garagescene
