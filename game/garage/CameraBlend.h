// CameraBlend: the garage showroom. Browsing flies the camera blender from car to car, locked cars
// are bought with coins, the preview shows a copy of the car under a free orbit camera, play stores
// the chosen car and loads the next scene; and the paint colours of the colour panel and the free
// swatches.
//
// Showroom position, catalogue car index and carNumber coincide by authoring: car i has carNumber i.
#pragma once

#include "camblend/CameraBrain.h"
#include "camblend/VirtualCamera.h"
#include "garage/CarInfo.h"
#include "garage/ColorInfo.h"
#include "garage/GarageUI.h"

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

#include <optional>
#include <string>
#include <vector>

class CarColors;

class CameraBlend : public engine::Component {
public:
    // The garage controller now loaded; set on creation, gone with the scene.
    static inline engine::Ref<CameraBlend> ins;

    // --- fields (authoring values unless noted) ---
    engine::Ref<GarageUI> garageUi;
    // One virtual camera per showroom car, in showroom order; at least two.
    std::vector<engine::Ref<camblend::VirtualCamera>> carCameras;
    std::vector<engine::Ref<CarInfo>> allCars;
    // A second copy of every car on the preview stage, in the order of allCars.
    std::vector<engine::Ref<engine::Entity>> previewCars;
    // Colour: the paint buttons of the colour panel; index j is colour number j.
    std::vector<engine::Ref<ColorInfo>> colorsBtn;
    engine::Ref<camblend::VirtualCamera> previewCam;
    engine::Ref<camblend::VirtualCamera> customizationCam; // colour
    engine::Ref<camblend::VirtualCamera> currentCam;       // code
    engine::Ref<camblend::VirtualCamera> nextCam;          // code
    engine::Ref<camblend::CameraBrain> blendBrain;
    int camIndex = 0;                            // code: showroom position of the car shown
    bool isPreviewBtn = false;                   // code
    bool isCustomBtn = false;                    // code, colour
    bool isCarUnlocked = false;                  // code: a sale was accepted and waits for OK
    engine::Ref<engine::Entity> carSelected;     // code
    engine::Ref<engine::Entity> previewCar;      // code
    engine::Ref<CarInfo> selectedCar;            // code
    std::vector<engine::Color> Mycolors;         // colour: paint by colour number
    std::vector<engine::Color> defaultCarColors; // factory body colour by showroom position
    bool unlockAllCars = false;
    int colorNumber = 0; // colour, code
    int colorPrice = 0;  // colour, code
    engine::Ref<engine::Entity> objectsInGarage;
    bool colorBtnPress = false;  // colour, code
    engine::Color buttonColor{}; // colour, code
    engine::Ref<engine::Entity> PreviewRotationCam;
    int colorNum = 0; // colour, code: the free swatch pressed last

    // Career level indices whose play skips the cutscene scene.
    static constexpr int kLevelsWithoutCutscene[] = {10, 15, 23, 29};
    static constexpr float kBrowseWait = 1.0f;    // seconds before the arrows work again
    static constexpr float kLoadWait = 2.0f;      // seconds of loading screen before the cutscene loads
    static constexpr float kNoVideoNotice = 1.5f; // seconds the no-video notice shows
    static constexpr int kGiftCoins = 1000;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- showroom: button handlers ---
    void RightButtonPressed();
    void LeftButtonPressed();
    void BuyCarReference();
    void OkBtnReference();
    void PlayButtonReference();
    void PreviewBtnReference();
    void CloseBtnReference();
    void GetCoinOnVideo();
    void GetCoinPanelCloseReference();
    void WatchVideoToGetCash(); // bound by the scene, not by GarageUI

    // --- showroom: other operations ---
    void CheckUnlockCar();
    void UnlockAllCars();
    void AllCamerasOnOff();
    void CarPriceReference();
    void CheckList();
    void PreviewCarSelection();
    void DelayinPerviewCamOff(); // handler of the blend-finished event while the preview is open
    void BGEffectDelay();
    void VideoNotAvailable();

    // --- timed routines ---
    engine::Coroutine CameraBlendForward();
    engine::Coroutine CameraBlendBackward();
    engine::Coroutine StartLoad();
    engine::Coroutine VideoNotAvailableRef();

    // --- paint colours ---
    void CustomizationBtnReference();
    void ColorChanger(engine::Image* image);
    void ColorPrice(int price);
    void CheckColorLocked(int num);
    void CheckColorAtStart();
    void CheckCarColors();
    void UpdateColorText();
    void BuyColorReference();
    void ResumeColorBtnReference();
    void ResetLockImages();
    void CheckGarageCarColor();
    void AssignBodyColorToList();
    void ColorByPass(int value);

    // Showroom positions that have both a camera and a car.
    int ShowroomCount() const;

    std::string TypeName() const override { return "CameraBlend"; }
    void Inspect(engine::Inspector& in) const override;

private:
    // The paint record of the car shown, or nullptr (warning logged) when camIndex has none.
    CarColors* ShownCarColors() const;
    CarInfo* CarAt(int position) const;
    camblend::VirtualCamera* CameraAt(int position) const;
    // The image on the first child of free swatch `index`, or nullptr.
    engine::Image* SwatchImage(int index) const;
    // Colours the first free swatch with the body colour of the car shown (first frame, each browse).
    void PaintFirstSwatch();
    // The showroom car's paint, as bought or applied in the colour panel, becomes the paint the level
    // is driven in: the first swatch carries it, and Play hands the chosen swatch on to the level.
    void ChoosePanelPaint();
    void SelectCar(int position);
    void SwitchToCamera(int position);
    void ShowMessage(const char* heading, const char* body);
    // The colour panel's price group, buy and apply buttons and the badge of colour n.
    void ShowLockState(int n, bool owned);
    engine::Entity* LockBadgeOf(int n) const;
    void HideColorPanel();
    void PlayButtonClick() const;
    void PlayUnlockSound() const;
    void RefreshCash() const;
    static void Save();

    engine::Event<>::Id adNotAvailableListener_ = 0;
    engine::Event<>::Id blendFinishedListener_ = 0;
};
