// The garage fixture scene.
#include "GarageScene.h"

#include "game/support/FrontEnds.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/FixtureLayout.h"

namespace garagescene {

using engine::Entity;
using engine::World;

// Red steps by 0.1 per car: car 0 gets 0.1, car 2 gets 0.3. A colour read back from a body
// therefore tells which car it came from, and cannot be mistaken for a palette colour (blue 0.5)
// or a swatch (green 0.6).
engine::Color CarColor(int i) {
    return {0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 1};
}

engine::Color PaletteColor(int j) {
    return {0.9f, 0.1f * static_cast<float>(j), 0.5f, 1};
}

engine::Color SwatchColor(int k) {
    return {0.3f, 0.6f, 0.1f * static_cast<float>(k + 1), 1};
}

namespace {

// A null parent makes a root entity. The active state is set before the caller adds components.
Entity* Child(World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity* e = w.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}

// A button in a box of its own, where a finger reaches it.
engine::Button* MakeButton(World& w, const std::string& name, Entity* parent) {
    Entity* e = Child(w, name, parent);
    testsupport::PlaceControl(e);
    return e->AddComponent<engine::Button>();
}

// Texts show, but a finger goes through them.
engine::Text* MakeText(World& w, const std::string& name, Entity* parent, const std::string& text = {}) {
    auto* t = testsupport::PassThrough(Child(w, name, parent)->AddComponent<engine::Text>());
    t->text = text;
    return t;
}

// A car or preview copy: the body renderer on the first child, painted `color`.
Entity* MakeCar(World& w, const std::string& name, Entity* parent, engine::Color color, bool active) {
    // Each call makes its own material, so painting one car leaves the others, and the preview
    // copy of the same car, unchanged. Body has to stay the first child, where the car's renderer
    // is expected.
    Entity* car = Child(w, name, parent, active);
    auto* body = Child(w, "Body", car)->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor("_Color", color);
    body->SetSharedMaterial(material);
    return car;
}

// Showroom cameras are built active with priority 0, the preview and customization cameras
// inactive with 20, so switching one of those on ranks it above the cameras of the cars.
camblend::VirtualCamera* MakeVirtualCamera(World& w, const std::string& name, Entity* parent, int priority,
                                           engine::Vector3 position, bool active) {
    Entity* e = Child(w, name, parent, active);
    e->transform.localPosition = position;
    auto* cam = e->AddComponent<camblend::VirtualCamera>();
    cam->priority = priority;
    return cam;
}

} // namespace

// Builds the world objects first, then the screen, then the controller, which comes last because
// its lists and references point at entities and components made before it. The returned pointers
// are borrowed: they refer to components on entities in the world and must not be used once the
// scene is gone.
Scene Build(World& w, const Options& o) {
    Scene s;
    const int cars = static_cast<int>(o.carPrices.size());

    // --- showroom, cameras and preview stage ---
    Entity* showroom = Child(w, "Showroom", nullptr);
    Entity* cameras = Child(w, "CarCameras", nullptr);
    Entity* stage = Child(w, "PreviewStage", nullptr);
    // The stage stands well away from the showroom, whose three default cars are at x = 0, 10 and
    // 20. The preview and customization cameras repeat this x = 100, so they must move with it. An
    // eleventh price would put a showroom car at 100 too.
    stage->transform.localPosition = {100, 0, 0};
    std::vector<engine::Ref<CarInfo>> allCars;
    std::vector<engine::Ref<camblend::VirtualCamera>> carCameras;
    std::vector<engine::Ref<Entity>> previewCars;
    // Index i means the same car in allCars, carCameras and previewCars, and equals its carNumber.
    // The three lists must grow together, one entry each per pass.
    for (int i = 0; i < cars; ++i) {
        Entity* car = MakeCar(w, "Car" + std::to_string(i), showroom, CarColor(i), true);
        car->transform.localPosition = {10.0f * static_cast<float>(i), 0, 0};
        auto* info = car->AddComponent<CarInfo>();
        info->carNumber = i;
        info->carPrice = o.carPrices[static_cast<size_t>(i)];
        allCars.emplace_back(info);
        carCameras.emplace_back(MakeVirtualCamera(w, "CarCam" + std::to_string(i), cameras, 0,
                                                  {10.0f * static_cast<float>(i), 2, -6}, true));
        // The preview copies get no position of their own, so they share the stage's origin and
        // would overlap if more than one were active.
        previewCars.emplace_back(MakeCar(w, "PreviewCar" + std::to_string(i), stage, CarColor(i), false));
    }
    Entity* objectsInGarage = Child(w, "objectsInGarage", stage, false);
    auto* previewCam = MakeVirtualCamera(w, "previewCam", nullptr, 20, {100, 3, -8}, false);
    auto* customizationCam = MakeVirtualCamera(w, "customizationCam", nullptr, 20, {100, 1, -5}, false);

    Entity* mainCamera = Child(w, "MainCamera", nullptr);
    mainCamera->tag = "MainCamera";
    mainCamera->AddComponent<engine::Camera>();
    s.brain = mainCamera->AddComponent<camblend::CameraBrain>();
    s.brain->defaultBlend = {camblend::BlendStyle::EaseInOut, o.blendTime};
    s.blendCheck = mainCamera->AddComponent<CheckForCameraBlending>();

    Entity* rotationCam = Child(w, "PreviewRotationCam", nullptr, false);
    rotationCam->AddComponent<engine::Camera>()->depth = 1;
    s.orbit = rotationCam->AddComponent<DragMouseOrbit>();
    // The orbit turns around the stage, not a car, so its target stays right whichever preview
    // copy is shown.
    s.orbit->target = stage;
    s.orbit->distance = 6;

    // --- the garage screen ---
    Entity* screen = Child(w, "GarageUI", nullptr);
    testsupport::MakeCanvas(screen);
    s.ui = screen->AddComponent<GarageUI>();
    GarageUI& ui = *s.ui;
    Entity* uiPanel = Child(w, "uiPanel", screen);
    ui.uiPanel = uiPanel;
    ui.leftBtn = MakeButton(w, "leftBtn", uiPanel);
    ui.rightBtn = MakeButton(w, "rightBtn", uiPanel);
    ui.playBtn = MakeButton(w, "playBtn", uiPanel);
    ui.buyBtn = MakeButton(w, "buyBtn", uiPanel);
    ui.previewBtn = MakeButton(w, "previewBtn", uiPanel);
    ui.customizeBtn = MakeButton(w, "customizeBtn", uiPanel);
    ui.GetCoinOnVideoBtn = MakeButton(w, "GetCoinOnVideoBtn", uiPanel);
    Entity* priceGroup = Child(w, "carPriceObject", uiPanel);
    ui.carPriceObject = priceGroup;
    ui.carPriceTxt = MakeText(w, "carPriceTxt", priceGroup, "PRICE");
    for (int k = 0; k < o.swatches; ++k) {
        auto* swatch = MakeButton(w, "newUIColors" + std::to_string(k), uiPanel);
        testsupport::PassThrough(Child(w, "Image", swatch->entity())->AddComponent<engine::Image>())->color =
            SwatchColor(k);
        ui.newUIColors.emplace_back(swatch);
    }
    // The close button and the cash text hang on the screen, not on uiPanel, so hiding that panel
    // leaves them visible.
    ui.closeBtn = MakeButton(w, "closeBtn", screen);
    s.cash = Child(w, "CashTxt", screen)->AddComponent<UpdateCash>();
    testsupport::PassThrough(s.cash->entity()->AddComponent<engine::Text>());

    Entity* colorPanel = Child(w, "colorPanel", screen, false);
    ui.colorPanel = colorPanel;
    std::vector<engine::Ref<ColorInfo>> colorsBtn;
    for (int j = 0; j < o.paintButtons; ++j) {
        // Put together by hand because ColorInfo must sit on the same entity as the Button. The
        // children keep a fixed order: colorTxt is child 0 and lock is child 1.
        Entity* button = Child(w, "colorsBtn" + std::to_string(j), colorPanel);
        testsupport::PlaceControl(button);
        button->AddComponent<engine::Button>();
        auto* info = button->AddComponent<ColorInfo>();
        info->colorNumber = j;
        info->colorTxt = MakeText(w, "colorTxt", button);
        Child(w, "lock", button);
        colorsBtn.emplace_back(info);
    }
    Entity* colorImg = Child(w, "colorImg", colorPanel);
    ui.colorImg = colorImg;
    ui.colorPriceTxt = MakeText(w, "colorPriceTxt", colorImg);
    ui.buyColorBtn = MakeButton(w, "buyColorBtn", colorPanel);
    ui.resumeColorBtn = MakeButton(w, "resumeColorBtn", colorPanel);

    // Unlike the colour panel and the other pop-ups here, this panel is built active.
    Entity* congrats = Child(w, "congratsPanel", screen);
    ui.congratsPanel = congrats;
    ui.congheadingTxt = MakeText(w, "congheadingTxt", congrats);
    ui.descriptTxt = MakeText(w, "descriptTxt", congrats);
    ui.okBtn = MakeButton(w, "okBtn", congrats);

    ui.noVideoAvailable = Child(w, "noVideoAvailable", screen, false);
    ui.bgEffect = Child(w, "bgEffect", screen, false);
    ui.loadingScreen = Child(w, "loadingScreen", screen, false);
    Entity* giftPanel = Child(w, "getCoinsPanel", screen, false);
    ui.getCoinsPanel = giftPanel;
    ui.contBtnGiftCoins = MakeButton(w, "contBtnGiftCoins", giftPanel);

    // --- the controller ---
    s.blend = Child(w, "CameraBlend", nullptr)->AddComponent<CameraBlend>();
    // The fields are filled after the component was added, so they are still empty while
    // AddComponent runs. The screen and the controller also point at each other, and both links
    // are set here.
    CameraBlend& b = *s.blend;
    ui.camBlend = s.blend;
    b.garageUi = s.ui;
    b.carCameras = carCameras;
    b.allCars = allCars;
    b.previewCars = previewCars;
    b.colorsBtn = colorsBtn;
    b.previewCam = previewCam;
    b.customizationCam = customizationCam;
    b.blendBrain = s.brain;
    // One palette entry per paint button, in the same order, so a button's colorNumber is a valid
    // index: button 2 stands for Mycolors[2]. The default colours below repeat what MakeCar
    // painted, so going back to a default matches the car as built.
    for (int j = 0; j < o.paintButtons; ++j)
        b.Mycolors.push_back(PaletteColor(j));
    for (int i = 0; i < cars; ++i)
        b.defaultCarColors.push_back(CarColor(i));
    b.unlockAllCars = o.unlockAllCars;
    b.objectsInGarage = objectsInGarage;
    b.PreviewRotationCam = rotationCam;
    return s;
}

SoundManager* BuildSoundManager(World& w) {
    auto holder = std::make_shared<SoundHolder>();
    holder->sfxSounds.buttonClick = gametest::Clip("click", 0.2f);
    holder->sfxSounds.carUnlockSound = gametest::Clip("unlock", 0.5f);
    holder->sfxSounds.bonusSound = gametest::Clip("bonus", 1.0f);
    return gametest::AddSoundManager(w, holder);
}

// The order of the calls sets the build index: LevelMenu is 0, Garage 1 and ParkingMode 4. The
// test harness loads the garage by index 1, so a scene put in front of it would be loaded instead.
void RegisterScenes(World& w, const Options& options) {
    w.RegisterScene("LevelMenu", [](World&) {});
    // The options are captured by value because the builder runs later, when the scene is loaded;
    // the reference may name a default argument that is gone by then.
    w.RegisterScene("Garage", [options](World& world) { Build(world, options); });
    w.RegisterScene("CutScenes", [](World&) {});
    w.RegisterScene("CareerMode", [](World&) {});
    w.RegisterScene("ParkingMode", [](World&) {});
}

} // namespace garagescene
