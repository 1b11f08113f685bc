// "Garage": the showroom of the ten cars with a virtual camera each, the preview stage with its orbit
// camera, the colour panel, and the garage screen whose widgets are named after the GarageUI fields.
#include "content/KeyboardShortcuts.h"
#include "content/PanelStack.h"
#include "content/SceneBuilders.h"
#include "content/Shapes.h"

#include "content/Cars.h"
#include "content/ModelKit.h"
#include "content/Ui.h"

#include "camblend/CameraBrain.h"
#include "camblend/VirtualCamera.h"
#include "core/SaveData.h"
#include "effects/GarageDissolve.h"
#include "effects/PanelBlur.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/CoverFade.h"
#include "frontend/PanelPop.h"
#include "frontend/UpdateCash.h"
#include "garage/CameraBlend.h"
#include "garage/CarInfo.h"
#include "garage/CheckForCameraBlending.h"
#include "garage/ColorInfo.h"
#include "garage/DragMouseOrbit.h"
#include "garage/GarageUI.h"

#include <string>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;
using engine::World;

constexpr float kCarSpacing = 14;      // metres between showroom spots along x
const Vector3 kStage{0, 0, -80};       // the preview stage, well away from the showroom
constexpr float kCameraBlend = 0.9f;   // seconds; the arrows come back after 1 s
constexpr int kOutrankCarCameras = 20; // preview and colour cameras beat the car cameras' 0 and 1

const Color kWall{0.22f, 0.27f, 0.36f, 1};
// The showroom's models: a bay of the hall per car, the room of the preview stage, the turntables.
constexpr const char* kShowroomBay = "Garage/ShowroomBay";
constexpr const char* kShowroomRoom = "Garage/Showroom";
constexpr const char* kTurntable = "Garage/Turntable";
constexpr float kTurntableSize = 7.0f; // the turntable model's width
constexpr float kTurntableTop = 0.12f; // where a car stands on it
constexpr float kHallBack = -3;        // the hall's middle, behind the cars
const Color kPanelTint{0.08f, 0.12f, 0.2f, 0.85f};

// The card of the car shown: its name and its figures, written again whenever the showroom moves to
// another car (the browse steps change CameraBlend::camIndex).
class CarCard : public engine::Component {
public:
    engine::Ref<CameraBlend> blend;
    engine::Ref<engine::Text> nameText, figuresText;
    std::vector<std::string> names, figures; // by showroom position

    void Update() override {
        const CameraBlend* b = blend.Get();
        if (!b || b->camIndex == shown_ || b->camIndex < 0 || b->camIndex >= static_cast<int>(names.size()))
            return;
        shown_ = b->camIndex;
        if (engine::Text* t = nameText.Get()) t->text = names[static_cast<size_t>(shown_)];
        if (engine::Text* t = figuresText.Get()) t->text = figures[static_cast<size_t>(shown_)];
    }
    std::string TypeName() const override { return "CarCard"; }

private:
    int shown_ = -1;
};

// A virtual camera at `position` looking at `target` (world space).
camblend::VirtualCamera* ViewOf(World& w, const std::string& name, Entity* parent, Vector3 position,
                                Vector3 target, int priority, bool active) {
    Entity* e = w.CreateEntity(name, parent);
    e->transform.SetPosition(position);
    e->transform.SetRotation(engine::QuaternionLookRotation(target - position));
    auto* cam = e->AddComponent<camblend::VirtualCamera>();
    cam->priority = priority;
    cam->lens.fieldOfView = 50;
    e->SetActive(active);
    return cam;
}

struct Stage {
    std::vector<engine::Ref<CarInfo>> allCars;
    std::vector<engine::Ref<camblend::VirtualCamera>> carCameras;
    std::vector<engine::Ref<Entity>> previewCars;
    camblend::VirtualCamera* previewCam = nullptr;
    camblend::VirtualCamera* customizationCam = nullptr;
    Entity* objectsInGarage = nullptr;
    Entity* rotationCam = nullptr;
    camblend::CameraBrain* brain = nullptr;
};

// The showroom, the preview stage and the cameras over them.
Stage BuildWorld(World& w, const CarData& data) {
    Stage s;
    Entity* sun = w.CreateEntity("Sun");
    sun->transform.SetRotation(engine::QuaternionFromEuler({50, -30, 0}));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    // The hall: a bay of it behind each car's turntable, and a room's end walls round the row.
    Entity* showroom = w.CreateEntity("Showroom");
    const float length = kCarSpacing * static_cast<float>(data.cars.size());
    for (size_t k = 0; k < data.cars.size(); ++k)
        PlaceScenery(w, kShowroomBay, "Bay" + std::to_string(k), showroom,
                     {kCarSpacing * static_cast<float>(k), 0, kHallBack}, 0);
    for (float end : {-kCarSpacing / 2, length - kCarSpacing / 2})
        Solid(w, PrimitiveType::Cube, "EndWall", showroom, {end, 3.5f, kHallBack}, {0.3f, 7, 24}, kWall);
    Entity* cameras = w.CreateEntity("CarCameras");
    for (const CarModel& model : data.cars) {
        const float x = kCarSpacing * static_cast<float>(model.number);
        const float podium = (model.size.z + 1.5f) / kTurntableSize;
        PlaceScenery(w, kTurntable, "Podium" + std::to_string(model.number), showroom, {x, 0, 0}, 0,
                     {podium, 1, podium});
        Entity* car = BuildCarModel(w, "Car" + std::to_string(model.number), showroom, model);
        car->transform.localPosition = {x, kTurntableTop, 0};
        car->transform.localRotation = engine::QuaternionFromEuler({0, 35, 0});
        auto* info = car->AddComponent<CarInfo>();
        info->carNumber = model.number;
        info->carPrice = model.price;
        info->carColor = model.color;
        s.allCars.emplace_back(info);
        // Each car is seen from the front three-quarters, a little above.
        s.carCameras.emplace_back(ViewOf(w, "CarCam" + std::to_string(model.number), cameras,
                                         {x + 2.0f, 1.8f, model.size.z / 2 + 4.5f}, {x, 0.7f, 0}, 0, true));
    }

    Entity* stage = w.CreateEntity("PreviewStage");
    stage->transform.SetPosition(kStage);
    for (const CarModel& model : data.cars) {
        Entity* copy = BuildCarModel(w, "PreviewCar" + std::to_string(model.number), stage, model);
        copy->transform.localPosition = {0, kTurntableTop, 0};
        copy->SetActive(false);
        s.previewCars.emplace_back(copy);
    }
    // The stage's set dressing only shows while the preview or the colour panel is open.
    Entity* dressing = w.CreateEntity("objectsInGarage", stage);
    PlaceScenery(w, kShowroomRoom, "Room", dressing, {0, 0, -2});
    PlaceScenery(w, kTurntable, "Turntable", dressing, {0, 0, 0});
    for (int i = -1; i <= 1; i += 2) {
        Entity* lamp = w.CreateEntity(i < 0 ? "LampLeft" : "LampRight", dressing);
        lamp->transform.localPosition = {4.0f * static_cast<float>(i), 4, 3};
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::LightType::Point;
        light->range = 14;
    }
    dressing->SetActive(false);
    s.objectsInGarage = dressing;
    const Vector3 centre = kStage + Vector3{0, 0.8f, 0};
    s.previewCam = ViewOf(w, "previewCam", nullptr, kStage + Vector3{4.5f, 2.2f, 6.5f}, centre,
                          kOutrankCarCameras, false);
    s.customizationCam = ViewOf(w, "customizationCam", nullptr, kStage + Vector3{-5.5f, 1.8f, 4.5f}, centre,
                                kOutrankCarCameras, false);

    // The rendering camera: the brain flies it between the virtual cameras.
    Entity* main = w.CreateEntity("MainCamera");
    main->tag = "MainCamera";
    main->AddComponent<engine::Camera>()->fieldOfView = 50;
    s.brain = main->AddComponent<camblend::CameraBrain>();
    s.brain->defaultBlend = {camblend::BlendStyle::EaseInOut, kCameraBlend};
    main->AddComponent<CheckForCameraBlending>();
    // Browsing on, the car left behind dissolves as the view flies to the next.
    main->AddComponent<GarageDissolve>();

    // The free camera of the preview, drawn over the main one while it is on.
    Entity* target = w.CreateEntity("orbitTarget", stage);
    target->transform.localPosition = {0, 0.8f, 0};
    Entity* rotationCam = w.CreateEntity("PreviewRotationCam");
    rotationCam->transform.SetPosition(kStage + Vector3{0, 2.5f, 7});
    rotationCam->transform.SetRotation(engine::QuaternionFromEuler({15, 180, 0}));
    auto* lens = rotationCam->AddComponent<engine::Camera>();
    lens->depth = 1;
    lens->fieldOfView = 50;
    auto* orbit = rotationCam->AddComponent<DragMouseOrbit>();
    orbit->target = target;
    orbit->distance = 7;
    orbit->xSpeed = 0.1f;
    orbit->ySpeed = 0.5f;
    orbit->yMinLimit = 3;
    orbit->yMaxLimit = 55;
    orbit->smoothTime = 3;
    orbit->autoRotateOn = true;
    orbit->autoRotateSpeed = 0.5f;
    rotationCam->SetActive(false);
    s.rotationCam = rotationCam;
    return s;
}

// A free paint swatch: a frame button whose first child is the image showing its colour.
engine::Button* Swatch(World& w, const std::string& name, Entity* parent, Vector2 position, Color c) {
    Entity* e = w.CreateEntity(name, parent);
    ui::Place(e, kBottom, position, {64, 64});
    e->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.9f);
    auto* button = e->AddComponent<engine::Button>();
    Entity* image = w.CreateEntity("Image", e);
    ui::Place(image, kCentre, {0, 0}, {52, 52});
    image->AddComponent<engine::Image>()->color = c;
    return button;
}

// The showroom's main panel: arrows, play or buy, preview, paint, the price and the free swatches.
void BuildShowroomPanel(World& w, Entity* screen, GarageUI& ui, const CarData& data,
                        engine::Ref<CameraBlend> blend) {
    Entity* panel = ui::Group(w, "uiPanel", screen);
    ui.uiPanel = panel;
    ui.leftBtn = ui::Button(w, "leftBtn", panel, "<", {0, 0.5f}, {90, 0}, {110, 110});
    ui.rightBtn = ui::Button(w, "rightBtn", panel, ">", kRight, {-90, 0}, {110, 110});
    ui.playBtn = ui::Button(w, "playBtn", panel, "Play", kBottomRight, {-170, 70}, {260, 90});
    ui.buyBtn = ui::Button(w, "buyBtn", panel, "Buy", kBottomRight, {-170, 70}, {260, 90});
    ui.previewBtn = ui::Button(w, "previewBtn", panel, "Preview", kBottomLeft, {130, 160}, {200, 76});
    ui.customizeBtn = ui::Button(w, "customizeBtn", panel, "Paint", kBottomLeft, {130, 70}, {200, 76});
    ui.GetCoinOnVideoBtn =
        ui::Button(w, "GetCoinOnVideoBtn", panel, "Video: +1,000", kTopRight, {-150, -130}, {260, 70});
    // The small coin offer: its reward is paid wherever the player is.
    engine::Button* cashVideo =
        ui::Button(w, "watchVideoToGetCash", panel, "Video: +500", kTopRight, {-150, -210}, {260, 70});
    cashVideo->onClick.AddListener([blend] {
        if (CameraBlend* b = blend.Get()) b->WatchVideoToGetCash();
    });

    Entity* price = ui::Box(w, "carPriceObject", panel, true, {360, 80}, {0, -220});
    ui.carPriceObject = price;
    ui::Label(w, "priceLabel", price, "PRICE", {0, 0.5f}, {70, 0}, {120, 60}, 26);
    ui.carPriceTxt = ui::Label(w, "carPriceTxt", price, "PRICE", kCentre, {50, 0}, {220, 60}, 34);

    // The car's name and figures, under the back button.
    Entity* card = ui::Box(w, "carCard", panel, true, {340, 190});
    ui::Place(card, kTopLeft, {200, -215}, {340, 190});
    auto* cardInfo = card->AddComponent<CarCard>();
    cardInfo->blend = blend;
    cardInfo->nameText =
        ui::Label(w, "carNameTxt", card, data.cars.front().name, {0.5f, 1}, {0, -32}, {310, 44}, 30);
    cardInfo->figuresText = ui::Label(w, "carFiguresTxt", card, FiguresText(FiguresOf(data.cars.front())),
                                      {0.5f, 1}, {0, -118}, {310, 118}, 22);
    for (const CarModel& car : data.cars) {
        cardInfo->names.push_back(car.name);
        cardInfo->figures.push_back(FiguresText(FiguresOf(car)));
    }

    const float pitch = 76;
    const float first = -pitch * static_cast<float>(data.swatches.size() - 1) / 2;
    for (size_t k = 0; k < data.swatches.size(); ++k) {
        engine::Button* swatch = Swatch(w, "newUIColors" + std::to_string(k), panel,
                                        {first + pitch * static_cast<float>(k), 60}, data.swatches[k]);
        const int index = static_cast<int>(k);
        swatch->onClick.AddListener([blend, index] {
            if (CameraBlend* b = blend.Get()) b->ColorByPass(index);
        });
        ui.newUIColors.emplace_back(swatch);
    }
}

// The colour panel: six paint buttons, the price group, buy and apply, each on a row of its own. A
// paint button is its colour, with its label on a dark plate along the bottom (readable on any paint)
// and its lock badge in the top corner, clear of the label.
std::vector<engine::Ref<ColorInfo>> BuildColorPanel(World& w, Entity* screen, GarageUI& ui,
                                                    const CarData& data, engine::Ref<CameraBlend> blend) {
    Entity* panel = ui::Group(w, "colorPanel", screen, false);
    ui.colorPanel = panel;
    Entity* backdrop = ui::Box(w, "colorBackdrop", panel, true, {420, 580}, {410, -10});
    backdrop->GetComponent<engine::Image>()->color = kPanelTint;
    ui::Label(w, "colorTitle", backdrop, "Paint", {0.5f, 1}, {0, -36}, {300, 56}, 36);
    std::vector<engine::Ref<ColorInfo>> buttons;
    for (size_t j = 0; j < data.paints.size(); ++j) {
        const PaintColour& paint = data.paints[j];
        const float x = -90 + 180 * static_cast<float>(j % 2);
        const float y = 150 - 115 * static_cast<float>(j / 2);
        Entity* e = w.CreateEntity("colorsBtn" + std::to_string(j), backdrop);
        ui::Place(e, kCentre, {x, y}, {160, 100});
        auto* image = e->AddComponent<engine::Image>();
        image->color = paint.color;
        engine::Button* b = e->AddComponent<engine::Button>();
        auto* info = e->AddComponent<ColorInfo>();
        info->colorNumber = static_cast<int>(j);
        Entity* plate = w.CreateEntity("plate", e);
        ui::Place(plate, {0.5f, 0}, {0, 19}, {152, 30});
        auto* plateImage = plate->AddComponent<engine::Image>();
        plateImage->color = ui::palette::kPanel;
        plateImage->raycastTarget = false;
        engine::Text* label = ui::Label(w, "Label", plate, "SELECT", kCentre, {0, 0}, {148, 30}, 20);
        label->raycastTarget = false;
        info->colorTxt = label;
        engine::Image* lock = ui::Picture(w, "lock", e, "lock", {1, 1}, {-20, -20}, {30, 30});
        lock->color = Color(0.1f, 0.1f, 0.1f, 0.9f);
        lock->raycastTarget = false;
        // Try it on the preview copy, then the price before the lock check so the price text is current.
        engine::Ref<engine::Image> swatchImage = image;
        const int number = static_cast<int>(j);
        const int cost = paint.price;
        b->onClick.AddListener([blend, swatchImage, number, cost] {
            CameraBlend* c = blend.Get();
            if (!c) return;
            c->ColorChanger(swatchImage.Get());
            c->ColorPrice(cost);
            c->CheckColorLocked(number);
        });
        buttons.emplace_back(info);
    }
    Entity* priceGroup = ui::Box(w, "colorImg", backdrop, true, {300, 50}, {0, -170});
    ui.colorImg = priceGroup;
    ui::Label(w, "priceLabel", priceGroup, "PRICE", {0, 0.5f}, {60, 0}, {100, 44}, 22);
    ui.colorPriceTxt = ui::Label(w, "colorPriceTxt", priceGroup, "0", kCentre, {50, 0}, {180, 44}, 30);
    ui.buyColorBtn = ui::Button(w, "buyColorBtn", backdrop, "Buy", {0.5f, 0}, {-90, 45}, {160, 64});
    ui.resumeColorBtn = ui::Button(w, "resumeColorBtn", backdrop, "Apply", {0.5f, 0}, {90, 45}, {160, 64});
    return buttons;
}

void BuildMessagePanels(World& w, Entity* screen, GarageUI& ui) {
    // Authored open: the screen hides it on its first frame.
    Entity* congrats = ui::Panel(w, "congratsPanel", screen, true);
    ui.congratsPanel = congrats;
    ui.congheadingTxt = ui::Label(w, "congheadingTxt", congrats, "", kCentre, {0, 110}, {800, 80}, 48);
    ui.descriptTxt = ui::Label(w, "descriptTxt", congrats, "", kCentre, {0, 20}, {900, 80}, 32);
    ui.okBtn = ui::Button(w, "okBtn", congrats, "OK", kCentre, {0, -100});

    Entity* notice = ui::Box(w, "noVideoAvailable", screen, false, {640, 120});
    ui::Label(w, "noticeText", notice, "No video available right now", kCentre, {0, 0}, {600, 100}, 30);
    ui.noVideoAvailable = notice;

    Entity* effect = ui::Group(w, "bgEffect", screen, false);
    ui::Picture(w, "glow", effect, "", kCentre, {0, 0}, {900, 500})->color = Color(1, 0.9f, 0.6f, 0.15f);
    ui.bgEffect = effect;

    Entity* gift = ui::Panel(w, "getCoinsPanel", screen, false);
    ui.getCoinsPanel = gift;
    ui::Label(w, "getCoinsText", gift, "You got 1,000 coins!", kCentre, {0, 80}, {800, 80}, 40);
    ui.contBtnGiftCoins = ui::Button(w, "contBtnGiftCoins", gift, "Continue", kCentre, {0, -60});

    // Drawn over everything while the next scene loads.
    Entity* cover = ui::Panel(w, "loadingScreen", screen, false, ui::palette::kBackdrop);
    ui::Label(w, "loadingText", cover, "Loading...", kCentre, {0, 0}, {600, 80}, 40);
    ui.loadingScreen = cover;
    cover->AddComponent<CoverFade>(); // the garage fades out under it
    congrats->AddComponent<PanelPop>();
    gift->AddComponent<PanelPop>();

    auto* keys = screen->AddComponent<KeyboardShortcuts>();
    keys->BindPaths("return", {"congratsPanel/okBtn", "uiPanel/playBtn"});
    keys->BindPaths("left", {"uiPanel/leftBtn"});
    keys->BindPaths("right", {"uiPanel/rightBtn"});

    // For the screen audit (the panels' close controls are the panel stack's, below): what goes by
    // itself and the notice that must show on top.
    ui::MarkTransient(screen, {"loadingScreen"});
    ui::MarkNotices(screen, {"noVideoAvailable"});
}

} // namespace

void BuildGarage(World& w) {
    auto data = engine::Assets::Load<CarData>(CarData::kAssetPath);
    if (!data || data->cars.size() < 2) {
        engine::Log::Error("Content: the garage needs the car data of cars.json");
        BuildPendingScene(w, "Garage");
        return;
    }
    Stage stage = BuildWorld(w, *data);

    auto* blend = w.CreateEntity("CameraBlend")->AddComponent<CameraBlend>();
    const engine::Ref<CameraBlend> blendRef = blend;

    // The screen wires its buttons on creation, so every field is set before the hooks run.
    Entity* screen = ui::MakeCanvas(w, "GarageUI");
    auto* ui = screen->AddComponent<GarageUI>();
    ui->camBlend = blend;
    BuildShowroomPanel(w, screen, *ui, *data, blendRef);
    ui->closeBtn = ui::Button(w, "closeBtn", screen, "Back", kTopLeft, {90, -50}, {150, 70});
    ui::MarkExits(screen, {"closeBtn", "uiPanel/playBtn"});
    ui::CoinPill(w, "cashPill", screen, kTopRight, {-470, -50}, {300, 64});
    engine::Text* cash = ui::Label(w, "cashTxt", screen, "", kTopRight, {-450, -50}, {240, 60}, 32);
    cash->entity()->AddComponent<UpdateCash>()->countSeconds = 0.6f; // coins won count up
    std::vector<engine::Ref<ColorInfo>> paintButtons = BuildColorPanel(w, screen, *ui, *data, blendRef);
    BuildMessagePanels(w, screen, *ui);
    // Escape closes the paint panel or answers a message; with none open it is the back button. The
    // paint panel closes as Apply closes it, or as Back does while a paint not owned is tried on
    // (Apply is hidden then).
    // The showroom softens behind the messages.
    auto* blur = stage.brain->entity()->AddComponent<PanelBlur>();
    blur->panels = {ui->congratsPanel, ui->getCoinsPanel};
    auto* panels = screen->AddComponent<PanelStack>();
    panels->AddPaths("colorPanel",
                     std::vector<std::string>{"colorPanel/colorBackdrop/resumeColorBtn", "closeBtn"});
    panels->AddPaths("congratsPanel", "congratsPanel/okBtn");
    panels->AddPaths("getCoinsPanel", "getCoinsPanel/contBtnGiftCoins");
    panels->AddPaths("loadingScreen", ""); // the level is loading
    panels->SetBack({ui->closeBtn.Get()});

    blend->garageUi = ui;
    blend->carCameras = stage.carCameras;
    blend->allCars = stage.allCars;
    blend->previewCars = stage.previewCars;
    blend->colorsBtn = paintButtons;
    blend->previewCam = stage.previewCam;
    blend->customizationCam = stage.customizationCam;
    blend->blendBrain = stage.brain;
    for (const PaintColour& paint : data->paints)
        blend->Mycolors.push_back(paint.color);
    for (const CarModel& model : data->cars)
        blend->defaultCarColors.push_back(model.color);
    blend->objectsInGarage = stage.objectsInGarage;
    blend->PreviewRotationCam = stage.rotationCam;

    // Opening the colour panel first reads the shown car's owned paints into the buttons' lock flags,
    // so their labels say which are locked (this listener runs before the screen's own).
    if (engine::Button* customize = ui->customizeBtn.Get())
        customize->onClick.AddListener([blendRef] {
            if (CameraBlend* b = blendRef.Get()) b->CheckColorAtStart();
        });
    // The showroom cars wear the paints bought for them (the record exists once the game has started).
    if (SaveData::Live()) blend->CheckGarageCarColor();
}

} // namespace content
