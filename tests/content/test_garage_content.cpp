// The shipped cars and the garage: every car template spawns with what the driving scenes use, the
// catalogue lists the cars of cars.json, and the garage scene holds every widget its controllers use.
#include "content/Cars.h"
#include "content/GameData.h"
#include "content/SceneBuilders.h"
#include "content/support/GameStart.h"

#include "content/support/ContentChecks.h"
#include "content/support/Finger.h"

#include "career/CarBehavior.h"
#include "career/DirectionalArrow.h"
#include "core/GlobalManager.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "effects/DissolveSphere.h"
#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "engine/QualitySettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Text.h"
#include "garage/CameraBlend.h"
#include "garage/GarageUI.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"
#include "vehicle/WheelSpin.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Entity;

// Gives each test the parsed car file and the list of template paths, and spawns nothing itself. A
// test builds its own world through Build, instantiates a template by path and compares the
// resulting entity with the figures in `cars`.
class CarTemplates : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        engine::Assets::Clear();
        const std::string dir = content::AssetDir();
        content::LoadGameData(dir); // the other parts' faults are their own tests' business
        // Registration has to come before the two loads below, which fetch what it put in place. A
        // failed ASSERT in SetUp keeps googletest from running the test body, so the tests use
        // `cars` and `catalogue` without checking them for null.
        ASSERT_TRUE(content::RegisterCarAssets(dir)) << "asset folder: " << dir;
        cars = engine::Assets::Load<content::CarData>(content::CarData::kAssetPath);
        ASSERT_NE(cars, nullptr);
        catalogue = SpawnerObjects::Get();
        ASSERT_NE(catalogue, nullptr);
    }

    std::shared_ptr<content::CarData> cars;
    std::shared_ptr<SpawnerObjects> catalogue;
};

// Ties three things together by index: the position in the file, the car's own number and the
// catalogue entry. Other tests rely on this when they use a car number directly as an index, as in
// all[number]. The sizes are asserted first so that the loop can't read past the end of the
// shorter list.
TEST_F(CarTemplates, TheCatalogueListsTheTenCarsOfTheCarFileInNumberOrder) {
    ASSERT_EQ(cars->cars.size(), 10u);
    ASSERT_EQ(catalogue->cars.size(), cars->cars.size());
    for (size_t i = 0; i < cars->cars.size(); ++i) {
        EXPECT_EQ(cars->cars[i].number, static_cast<int>(i));
        EXPECT_EQ(catalogue->cars[i], content::CarTemplatePath(static_cast<int>(i)));
        // A catalogue entry is only a path string, so this also asks that a template is really
        // registered under it.
        EXPECT_NE(engine::Assets::Template(catalogue->cars[i]), nullptr) << catalogue->cars[i];
    }
    EXPECT_EQ(cars->cars[0].price, 0) << "the first car is everyone's from the start";
    ASSERT_EQ(cars->paints.size(), 6u);
    // The garage fixture below seeds every car with paint 0 as its one owned paint, which fits a
    // price of zero here.
    EXPECT_EQ(cars->paints[0].price, 0) << "colour 0 is owned from the first start";
    EXPECT_FALSE(cars->swatches.empty());
}

TEST_F(CarTemplates, EveryCarSpawnsWithTheGearBothDrivingScenesUse) {
    // The position in this list is the child index on the car. The checks further down fetch
    // children by bare number (1 and 2 for the indicators, 8 for the finish camera, 11 to 13 for
    // the sensors), so a change of order here means changing those numbers too.
    const std::vector<std::string> order = {
        "Body",           "IndicatorLeft", "IndicatorRight", "HeadLights",    "BrakeLights",
        "Wipers",         "Arrow",         "Particles",      "FinalCamera",   "DriverHand",
        "DriverFullBody", "FrontCollider", "BackCollider",   "PedestrianHit", "CarSounds"};
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    // Stops on a negative layer number before it is compared with the layer of each car.
    ASSERT_GE(playerLayer, 0);
    for (const std::string& path : catalogue->cars) {
        SCOPED_TRACE(path);
        Entity* car = nullptr;
        // The lambda writes the spawned entity into `car` by reference. The pointer is taken anew
        // on each pass, and none is kept from the car before.
        Build([&](engine::World& w) { car = w.Instantiate(path); });
        ASSERT_NE(car, nullptr);
        Frames(1);
        EXPECT_EQ(car->tag, "Player");
        EXPECT_EQ(car->layer, playerLayer);
        EXPECT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
        auto* box = car->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_NE(car->GetComponent<vehicle::CarController>(), nullptr);
        auto* behavior = car->GetComponent<CarBehavior>();
        ASSERT_NE(behavior, nullptr);
        // The exact count is an ASSERT because the lines after it call GetChild with fixed indices
        // up to 13. An extra child at the end fails here too, even if all the names match.
        ASSERT_EQ(car->ChildCount(), static_cast<int>(order.size()));
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(car->GetChild(static_cast<int>(i))->name, order[i]) << "child " << i;

        // The model's wheels roll and steer with the car.
        auto* spin = car->GetComponent<vehicle::WheelSpin>();
        ASSERT_NE(spin, nullptr);
        // The wheels are checked in the fixed order front left, front right, rear left, rear
        // right, so a swapped pair fails by name even though four wheels are present.
        ASSERT_EQ(spin->wheels.size(), 4u);
        const char* wheels[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(spin->wheels[static_cast<size_t>(i)]) << wheels[i];
            EXPECT_EQ(spin->wheels[static_cast<size_t>(i)]->name, wheels[i]);
            // A wheel has to hang under child 0, the body, and not merely exist somewhere on the
            // car.
            EXPECT_TRUE(spin->wheels[static_cast<size_t>(i)]->IsChildOf(car->GetChild(0)))
                << "part of the body";
        }
        // Both bounds are exclusive: a radius of 0.35 passes, while 0.25 and 0.5 themselves fail.
        EXPECT_GT(spin->radius, 0.25f);
        EXPECT_LT(spin->radius, 0.5f);

        // The paint the levels set is the renderer carBodyMat would find (body's first child).
        auto* paint = car->GetChild(0)->GetChild(0)->GetComponent<engine::MeshRenderer>();
        // The path is car, child 0 (Body), then its first child. The test of the exits follows the
        // same path on a car spawned by a driving scene, so moving the painted mesh within the
        // template breaks both.
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(behavior->carBody.Get(), paint);
        ASSERT_EQ(behavior->indicators.size(), 2u);
        EXPECT_EQ(behavior->indicators[0].Get(), car->GetChild(1));
        EXPECT_EQ(behavior->indicators[1].Get(), car->GetChild(2));
        // The state is kept twice, as flags on the behaviour and as active indicator objects. Both
        // have to start off, or the lamps and the flags would disagree from the first frame.
        EXPECT_FALSE(behavior->leftOn || behavior->rightOn);
        EXPECT_FALSE(car->GetChild(1)->activeSelf() || car->GetChild(2)->activeSelf());
        EXPECT_EQ(behavior->headLights.Get(), car->GetChild(3));
        EXPECT_EQ(behavior->BrakeLight.Get(), car->GetChild(4));
        ASSERT_NE(behavior->wiperAnimator.Get(), nullptr);
        EXPECT_EQ(behavior->wiperAnimator->entity(), car->GetChild(5));
        EXPECT_TRUE(behavior->wiperAnimator->GetBool("Move_Stop")) << "the wipers start stopped";
        EXPECT_EQ(behavior->directionalArrow.Get(), car->GetChild(6)->GetComponent<DirectionalArrow>());
        EXPECT_EQ(behavior->particleEffect.Get(), car->GetChild(7));
        EXPECT_EQ(behavior->finalCamera.Get(), car->GetChild(8));
        EXPECT_FALSE(car->GetChild(8)->activeSelf()) << "the finish camera waits for the finish";
        EXPECT_FALSE(behavior->driverHand->activeSelf());
        EXPECT_TRUE(behavior->driverFullBody->activeSelf());
        ASSERT_NE(behavior->gameFinishMusic.Get(), nullptr);
        EXPECT_NE(behavior->gameFinishMusic->clip, nullptr);
        EXPECT_FALSE(behavior->gameFinishMusic->isPlaying());

        // The tagged triggers the overtaking zones and pedestrians look for, inside the body.
        const std::pair<int, const char*> sensors[] = {
            {11, "PlayerColliderF"}, {12, "PlayerColliderB"}, {13, "AiHumanDead"}};
        // The index picks the child and the tag is what it must carry. Child 13 is named
        // PedestrianHit but tagged AiHumanDead, so the name can't stand in for the tag.
        for (const auto& [index, tag] : sensors) {
            Entity* sensor = car->GetChild(index);
            EXPECT_EQ(sensor->tag, tag);
            auto* trigger = sensor->GetComponent<engine::BoxCollider>();
            ASSERT_NE(trigger, nullptr) << tag;
            EXPECT_TRUE(trigger->isTrigger) << tag;
            // The trigger must report the rigidbody on the car's root as its own, which ties the
            // sensor to the car as one body.
            EXPECT_EQ(trigger->attachedRigidbody(), car->GetComponent<engine::Rigidbody>()) << tag;
            // The distance from the car's middle to the far end of the sensor is its offset plus
            // half its length, and it may not pass half the body's length. With a body 4 long, a
            // sensor 0.5 long may sit at most 1.75 from the middle: 1.75 + 0.25 = 2. The abs lets
            // one formula serve front and back.
            EXPECT_LE(std::abs(sensor->transform.localPosition.z) + trigger->size.z / 2, box->size.z / 2)
                << tag << " sticks out of the body";
        }
    }
}

TEST_F(CarTemplates, EachCarDrivesOffUnderThrottle) {
    // Takes the first and the last car of the ten as samples of the range.
    for (int number : {0, 9}) {
        SCOPED_TRACE(number);
        Entity* car = nullptr;
        Build([&](engine::World& w) { car = w.Instantiate(content::CarTemplatePath(number)); });
        ASSERT_NE(car, nullptr);
        // Only x depends on the number, so car 9 starts at x = 270 while z is 0 for both. The z
        // read after the run is therefore the distance driven forward.
        car->transform.SetPosition({30.0f * static_cast<float>(number), 0, 0});
        auto* controller = car->GetComponent<vehicle::CarController>();
        // The test takes the place of the driver: it marks the controller as externally driven,
        // starts the engine and then holds the throttle at 1 for the whole Tick.
        controller->externalController = true;
        controller->StartEngine();
        controller->throttleInput = 1;
        Tick(2.0);
        EXPECT_GT(car->transform.position().z, 2.0f);
        EXPECT_GT(controller->speed, 10.0f);
    }
}

// The cars drive differently, and each drives as its figures say: a dearer car is never slower, slower
// off the mark and worse to handle all at once; the free starter steers the calmest, the supercar is
// the quickest and the twitchiest; the drivable template carries the car's own tuning.
TEST_F(CarTemplates, EveryCarDrivesItsOwnWayAndNoDearerCarIsWorseOnEveryFigure) {
    const std::vector<content::CarModel>& all = cars->cars;
    // Filled in the order of `all`, so figures[i] belongs to all[i]. Working them out once spares
    // the nested loop below from calling FiguresOf again for every pair.
    std::vector<content::CarFigures> figures;
    for (const content::CarModel& c : all)
        figures.push_back(content::FiguresOf(c));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_GT(figures[i].topSpeed, 0) << all[i].name;
        // A figure of 99 or more is taken to mean that the car doesn't reach 100 km/h.
        EXPECT_LT(figures[i].zeroToHundred, 99) << all[i].name << " reaches 100 km/h";
        for (size_t j = 0; j < all.size(); ++j) {
            // Leaves the pairs where car j is strictly dearer than car i. Cars of equal price
            // aren't judged against each other, and a car is never compared with itself.
            if (all[j].price <= all[i].price) continue;
            // A tie counts against the dearer car in all three tests. If it has the same top speed
            // and the same sprint as the cheaper one, it passes only with strictly better
            // handling. The sprint is a time, so there the larger value is the worse one, hence
            // the reversed comparison.
            const bool slower = figures[j].topSpeed <= figures[i].topSpeed;
            const bool duller = figures[j].zeroToHundred >= figures[i].zeroToHundred;
            const bool clumsier = figures[j].handling <= figures[i].handling;
            EXPECT_FALSE(slower && duller && clumsier)
                << all[j].name << " costs more than " << all[i].name << " and is worse on all three figures";
        }
    }
    // Returns the first of several equal minimums, so car 0 also passes when another car shares
    // its steering speed.
    auto calmest = std::min_element(all.begin(), all.end(),
                                    [](const auto& a, const auto& b) { return a.steerSpeed < b.steerSpeed; });
    EXPECT_EQ(calmest->number, 0) << "the starter steers the calmest";
    const content::CarModel& super = all.back();
    // Stops one short of the end because the last car is the supercar itself, and the strict
    // comparisons below would fail against its own figures.
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        EXPECT_LT(all[i].steerSpeed, super.steerSpeed) << all[i].name;
        EXPECT_LT(figures[i].zeroToHundred, 99);
        EXPECT_GT(figures[i].zeroToHundred, figures.back().zeroToHundred) << all[i].name;
        EXPECT_LT(figures[i].topSpeed, figures.back().topSpeed) << all[i].name;
    }
    // The figures come from the driving model itself: the supercar's car pulls away harder.
    for (int number : {0, 9}) {
        SCOPED_TRACE(number);
        Entity* car = nullptr;
        Build([&](engine::World& w) { car = w.Instantiate(content::CarTemplatePath(number)); });
        ASSERT_NE(car, nullptr);
        const auto* c = car->GetComponent<vehicle::CarController>();
        // Uses the car number as an index, which holds because the file lists its cars in number
        // order.
        const content::CarModel& m = all[static_cast<size_t>(number)];
        // From here on the spawned controller is compared with the file, so a tuning value that is
        // edited in the data but never copied to the template shows up. The float comparison
        // allows for rounding in the last digits.
        EXPECT_FLOAT_EQ(c->maxEngineTorque, m.torque);
        EXPECT_FLOAT_EQ(c->maxspeed, m.maxspeed);
        EXPECT_FLOAT_EQ(c->tyreGrip, m.grip);
        EXPECT_FLOAT_EQ(c->maxSteerAngle, m.steerLock);
        EXPECT_FLOAT_EQ(c->steerSpeed, m.steerSpeed);
    }
    EXPECT_EQ(all[8].name, "SUV") << "car 8 wears the SUV's body";
}

// ----------------------------------------------------------------------------------------------
// The garage scene, built from the shipped data and entered from a started game
// ----------------------------------------------------------------------------------------------

constexpr const char* kRight = "GarageUI/uiPanel/rightBtn";
// These are full paths from the root of the interface, taken by Click, Shown and TextOf. Renaming
// or moving a widget in the scene means changing its path here.
constexpr const char* kPlay = "GarageUI/uiPanel/playBtn";
constexpr const char* kBuy = "GarageUI/uiPanel/buyBtn";
// Lies under the message panel and not under uiPanel, so the tests press it only after a purchase
// has opened that panel.
constexpr const char* kOk = "GarageUI/congratsPanel/okBtn";
constexpr const char* kCustomize = "GarageUI/uiPanel/customizeBtn";

// Starts the game and seeds the save record as for a player who owns only what is free. A test
// first sets cash, mode and lesson through save() and GlobalManager, then calls EnterGarage, then
// drives the screen by clicks. What it checks afterwards is the widgets, the save record and the
// save file.
class GarageContent : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // Must run first: the car data and SaveData::Instance used below are there only once the
        // game has started.
        testsupport::StartGame(*this);
        cars = engine::Assets::Load<content::CarData>(content::CarData::kAssetPath);
        ASSERT_NE(cars, nullptr);
        // A returning player, as the consent screen seeded the record on the first start.
        ASSERT_NE(SaveData::Instance, nullptr);
        SaveData& save = *SaveData::Instance;
        save.FirstStart = false;
        // Buying a car takes its number out of this list. The purchase test starts from all ten
        // and expects 1 to be gone afterwards.
        save.TempPlayerNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        save.Mode1_UnlockedLevel = {0, 1, 2, 3}; // lesson 3 is open, so its cutscene plays
        // Ownership of a paint is kept in two places, the list of unlocked numbers and the
        // CheckColor flags, so both are set for paint 0. All other paints stay locked for every
        // car.
        for (CarColors& c : save.allCarsColors) {
            c.carUnlockColors = {0};
            c.CheckColor[0] = true;
        }
    }

    // Loads the garage as the level grid does and runs its first frames.
    void EnterGarage() {
        world().LoadScene("Garage");
        Frames(2);
        ASSERT_EQ(scene(), "Garage");
        // blend() and screen() dereference these two static references without a check, so use
        // them only after EnterGarage has succeeded.
        ASSERT_NE(CameraBlend::ins.Get(), nullptr);
        ASSERT_NE(GarageUI::ins.Get(), nullptr);
    }
    std::string scene() { return world().ActiveScene().name; }
    // This and the two helpers below look the instance up on each call. After a scene has been
    // loaded again they give the current object, which a reference kept from before would not.
    SaveData& save() { return *SaveData::Instance; }
    CameraBlend& blend() { return *CameraBlend::ins; }
    GarageUI& screen() { return *GarageUI::ins; }
    // Reads the car standing in the showroom, for instance Showroom/Car0. The copy on the preview
    // stage is a different entity and can wear another colour while a paint is being tried.
    engine::Color ShowroomBody(int car) {
        return CarInfo::BodyColor(Get("Showroom/Car" + std::to_string(car)));
    }
    // Reads the file on disk and not the record in memory, so a check through it proves that
    // saving took place. With no file it returns a null value, and text that can't be parsed gives
    // a discarded value instead of a parse exception.
    nlohmann::json SavedFile() {
        auto text = engine::ReadFile(QX_SaveLoad::GetSavePath());
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    // Reports each logged line as a failure of its own, and warnings count as well as errors. It
    // sees only what has been logged so far, so it belongs at the end of a test.
    void ExpectNoErrors() {
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error: " << line;
        for (const std::string& line : log().Texts(engine::LogLevel::Warning))
            ADD_FAILURE() << "warning: " << line;
    }

    std::shared_ptr<content::CarData> cars;
};

TEST_F(GarageContent, TheGarageHoldsEveryWidgetAndOneShowroomSpotPerCar) {
    EnterGarage();
    GarageUI& ui = screen();
    EXPECT_EQ(ui.camBlend.Get(), &blend());
    // One call per reference type, since the type is the template argument. A new widget field on
    // GarageUI belongs in the list of its own type.
    contenttest::ExpectHeld<engine::Ref<engine::Button>>({
        {"leftBtn", &ui.leftBtn},
        {"rightBtn", &ui.rightBtn},
        {"playBtn", &ui.playBtn},
        {"buyBtn", &ui.buyBtn},
        {"previewBtn", &ui.previewBtn},
        {"closeBtn", &ui.closeBtn},
        {"customizeBtn", &ui.customizeBtn},
        {"okBtn", &ui.okBtn},
        {"resumeColorBtn", &ui.resumeColorBtn},
        {"buyColorBtn", &ui.buyColorBtn},
        {"GetCoinOnVideoBtn", &ui.GetCoinOnVideoBtn},
        {"contBtnGiftCoins", &ui.contBtnGiftCoins},
    });
    contenttest::ExpectHeld<engine::Ref<engine::Text>>({
        {"colorPriceTxt", &ui.colorPriceTxt},
        {"descriptTxt", &ui.descriptTxt},
        {"congheadingTxt", &ui.congheadingTxt},
        {"carPriceTxt", &ui.carPriceTxt},
    });
    contenttest::ExpectHeld<engine::Ref<Entity>>({
        {"carPriceObject", &ui.carPriceObject},
        {"noVideoAvailable", &ui.noVideoAvailable},
        {"bgEffect", &ui.bgEffect},
        {"uiPanel", &ui.uiPanel},
        {"colorPanel", &ui.colorPanel},
        {"congratsPanel", &ui.congratsPanel},
        {"colorImg", &ui.colorImg},
        {"loadingScreen", &ui.loadingScreen},
        {"getCoinsPanel", &ui.getCoinsPanel},
    });
    ASSERT_EQ(ui.newUIColors.size(), cars->swatches.size());
    // Begins at 1, so entry 0 takes part only in the size check above. The colour sits on the
    // image of the swatch's first child, not on the button itself.
    for (size_t k = 1; k < ui.newUIColors.size(); ++k) {
        Entity* swatch = ui.newUIColors[k]->entity();
        ASSERT_GT(swatch->ChildCount(), 0);
        auto* image = swatch->GetChild(0)->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << "swatch " << k << " has no image on its first child";
        EXPECT_EQ(image->color, cars->swatches[k]);
    }

    CameraBlend& b = blend();
    EXPECT_EQ(b.garageUi.Get(), &ui);
    EXPECT_TRUE(b.previewCam && b.customizationCam && b.blendBrain && b.objectsInGarage &&
                b.PreviewRotationCam);
    EXPECT_GT(b.previewCam->priority, 1) << "must outrank the car cameras";
    EXPECT_GT(b.customizationCam->priority, 1) << "must outrank the car cameras";
    // allCars, carCameras and previewCars run in parallel and are indexed by car number, so all
    // three sizes are asserted before the loop reads them.
    ASSERT_EQ(b.allCars.size(), cars->cars.size());
    ASSERT_EQ(b.carCameras.size(), cars->cars.size());
    ASSERT_EQ(b.previewCars.size(), cars->cars.size());
    for (size_t i = 0; i < cars->cars.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        const content::CarModel& model = cars->cars[i];
        ASSERT_TRUE(b.allCars[i] && b.carCameras[i] && b.previewCars[i]);
        EXPECT_EQ(b.allCars[i]->carNumber, static_cast<int>(i));
        EXPECT_EQ(b.allCars[i]->carPrice, model.price);
        // Each car has two bodies, one in the showroom and one on the preview stage. Both have to
        // start in the colour from the file, which defaultCarColors holds as well.
        EXPECT_EQ(CarInfo::BodyColor(b.allCars[i]->entity()), model.color);
        EXPECT_EQ(CarInfo::BodyColor(b.previewCars[i].Get()), model.color);
        EXPECT_EQ(b.defaultCarColors[i], model.color);
        // Car 0 is the one on show at entry, so its camera alone is active.
        EXPECT_EQ(b.carCameras[i]->entity()->activeSelf(), i == 0) << "one car camera live";
    }
    // The buttons and Mycolors share the paint number as their index, and each button also carries
    // it in colorNumber.
    ASSERT_EQ(b.colorsBtn.size(), cars->paints.size());
    ASSERT_EQ(b.Mycolors.size(), cars->paints.size());
    for (size_t j = 0; j < cars->paints.size(); ++j) {
        ASSERT_TRUE(b.colorsBtn[j]);
        EXPECT_EQ(b.colorsBtn[j]->colorNumber, static_cast<int>(j));
        EXPECT_TRUE(b.colorsBtn[j]->colorTxt);
        EXPECT_NE(b.colorsBtn[j]->LockBadge(), nullptr);
        EXPECT_EQ(b.Mycolors[j], cars->paints[j].color);
    }
    EXPECT_FALSE(Shown("GarageUI/congratsPanel")) << "the message panel waits for a purchase";
    ExpectNoErrors();
}

TEST_F(GarageContent, BuyingTheSecondCarAndPlayingALessonGoesToTheCutscenes) {
    // Exactly the price of the car, so the purchase is just affordable and must leave zero.
    save().TotalCash = cars->cars[1].price;
    GlobalManager::Instance().isCareerMode = true;
    // Lesson 3 leads through the cutscene scene, while the exits test shows lesson 10 going
    // straight to the driving scene.
    GlobalManager::Instance().careerlevelNumber = 3;
    EnterGarage();
    EXPECT_TRUE(Shown(kPlay)) << "the first car is owned";

    Click(kRight);
    // Gives the move to the next car time to finish before the buttons for it are checked.
    Tick(1.05);
    EXPECT_TRUE(Shown(kBuy));
    EXPECT_FALSE(Shown(kPlay));
    // The literal is the file's price with a thousands separator, so a new price for car 1 has to
    // be changed here too. Paint prices, by contrast, are shown without a separator.
    EXPECT_EQ(TextOf("GarageUI/uiPanel/carPriceObject/carPriceTxt"), "2,000");
    Click(kBuy);
    EXPECT_EQ(TextOf("GarageUI/congratsPanel/congheadingTxt"), "CONGRATULATIONS");
    EXPECT_EQ(save().TotalCash, cars->cars[1].price) << "nothing is paid before OK";
    // Buying takes two steps. Buy only opens the message, and OK takes the money, adds the car to
    // the unlocked list and brings back the Play button.
    Click(kOk);
    EXPECT_EQ(save().TotalCash, 0);
    EXPECT_EQ(save().PlayerUnlockNumber, (std::vector<int>{0, 1}));
    EXPECT_TRUE(Shown(kPlay));

    Click(kPlay);
    EXPECT_EQ(save().selectedCar, 1);
    EXPECT_TRUE(Shown("GarageUI/loadingScreen"));
    // Checked before the Tick below, while the loading screen is still up, so the choice has to be
    // on disk before the scene changes.
    EXPECT_EQ(SavedFile()["selectedCar"], 1) << "saved at once";
    Tick(2.5);
    EXPECT_EQ(scene(), "CutScenes");
    EXPECT_EQ(save().TempPlayerNumbers, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// One row of the exits test: the mode and lesson to set, the button to press and the scene that
// must follow. `name` only labels a failure.
struct Exit {
    const char* name;
    bool career;
    int level;
    const char* button;
    const char* scene;
};

// The card under the back button names the car shown and its figures, and follows the arrows.
TEST_F(GarageContent, TheCardShowsTheNameAndFiguresOfTheCarShown) {
    EnterGarage();
    const std::string name = "GarageUI/uiPanel/carCard/carNameTxt";
    const std::string figures = "GarageUI/uiPanel/carCard/carFiguresTxt";
    // Each pass checks the car on show and then presses the right arrow, so the next pass finds
    // the next car. The last press moves on to car 3, and the layout check after the loop runs
    // with that car's card on screen.
    for (int car : {0, 1, 2}) {
        SCOPED_TRACE(car);
        const content::CarModel& m = cars->cars[static_cast<size_t>(car)];
        EXPECT_EQ(TextOf(name), m.name);
        EXPECT_EQ(TextOf(figures), content::FiguresText(content::FiguresOf(m)));
        // The cast drops the decimals, so a maxspeed of 180.7 would be looked for as "Top speed
        // 180 km/h".
        EXPECT_NE(TextOf(figures).find("Top speed " + std::to_string(static_cast<int>(m.maxspeed)) + " km/h"),
                  std::string::npos);
        Click(kRight);
        Tick(1.05);
    }
    // The card's own texts fit, read and sit clear of everything else.
    for (const engine::AuditFault& f : engine::AuditScreen(world()))
        if (f.path.find("carCard") != std::string::npos ||
            f.details.value("other", std::string()).find("carCard") != std::string::npos ||
            f.details.value("by", std::string()).find("carCard") != std::string::npos)
            ADD_FAILURE() << f.ToJson().dump();
}

// Browsing on, the car left behind dissolves from the roof down while the view flies to the next,
// then stands whole again with no cut-off left on it (so it casts its shadow again); at the lowest
// quality nothing dissolves.
TEST_F(GarageContent, TheCarLeftBehindDissolvesAndIsWholeAgainAfterwards) {
    EnterGarage();
    auto body = [&](int car) { return Get("Showroom/Car" + std::to_string(car) + "/Body"); };
    // An empty result means that the material has no cut-off property at all, which is how a whole
    // car is recognised. The checks below ask whether a value is present, so a cut-off of 0 would
    // still count as dissolving.
    auto cutoff = [&](int car) -> std::optional<float> {
        auto* r = body(car)->GetComponent<engine::Renderer>();
        if (!r->material()->HasProperty(DissolveSphere::kCutoffProperty)) return std::nullopt;
        return r->material()->GetFloat(DissolveSphere::kCutoffProperty);
    };
    ASSERT_NE(body(0)->GetComponent<engine::Renderer>(), nullptr);
    EXPECT_FALSE(cutoff(0)) << "a car standing still has no cut-off";
    Click(kRight);
    Frames(3);
    ASSERT_TRUE(cutoff(0)) << "the car left behind dissolves";
    // Taken three frames into the move. Ten frames later the value must be lower, which shows that
    // the cut is travelling downwards.
    const float early = *cutoff(0);
    Frames(10);
    ASSERT_TRUE(cutoff(0));
    EXPECT_LT(*cutoff(0), early) << "from the roof down";
    EXPECT_FALSE(cutoff(1)) << "the car shown now stays whole";
    // Long enough for the dissolve to end. Afterwards the property must be gone from the material
    // and the DissolveSphere component gone from the body.
    Tick(1.2);
    EXPECT_FALSE(cutoff(0)) << "whole again";
    EXPECT_EQ(body(0)->GetComponent<DissolveSphere>(), nullptr);

    // Car 1 is on show by now, so the next press leaves car 1 behind, and that is the body
    // checked.
    engine::QualitySettings::SetQualityLevel(0);
    Click(kRight);
    Frames(3);
    EXPECT_FALSE(cutoff(1)) << "nothing dissolves at the lowest quality";
    ExpectNoErrors();
}

TEST_F(GarageContent, PlayAndBackLeadWhereTheModeAndLessonSay) {
    const Exit exits[] = {
        {"career lesson 10 skips its cutscene", true, 10, kPlay, "CareerMode"},
        {"parking", false, 0, kPlay, "ParkingMode"},
        {"back", true, 3, "GarageUI/closeBtn", "LevelMenu"},
    };
    // All three rows run in one game, each entering the garage from wherever the last one ended.
    // Mode and lesson are therefore set again on every pass, before the scene loads.
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        GlobalManager::Instance().isCareerMode = e.career;
        GlobalManager::Instance().careerlevelNumber = e.level;
        EnterGarage();
        Click(e.button);
        Tick(2.5);
        EXPECT_EQ(scene(), e.scene);
        // Both driving scenes spawn the chosen car from its template.
        if (scene() == "CareerMode" || scene() == "ParkingMode") {
            std::vector<CarBehavior*> spawned = world().FindObjectsOfType<CarBehavior>();
            // Exactly one car may be spawned; a second one left in the scene would fail here.
            ASSERT_EQ(spawned.size(), 1u);
            EXPECT_EQ(spawned[0]->entity()->tag, "Player");
            EXPECT_EQ(spawned[0]->carBody->entity(), spawned[0]->entity()->GetChild(0)->GetChild(0));
        }
    }
}

TEST_F(GarageContent, APaintButtonTriesSellsAndAppliesItsColour) {
    // Paint 1 is the first that isn't owned at the start. The cash is set to its exact price, so
    // buying it must leave zero.
    const content::PaintColour& red = cars->paints[1];
    save().TotalCash = red.price;
    EnterGarage();
    Click(kCustomize);
    ASSERT_TRUE(Shown("GarageUI/colorPanel"));
    EXPECT_TRUE(blend().previewCars[0]->activeSelf()) << "the copy on the preview stage shows";
    EXPECT_EQ(blend().colorsBtn[0]->colorTxt->text, "SELECTED");
    EXPECT_EQ(blend().colorsBtn[1]->colorTxt->text, "LOCKED");

    Click("GarageUI/colorPanel/colorBackdrop/colorsBtn1");
    // Trying a paint on changes only the copy on the preview stage. The showroom car keeps its
    // colour until the panel is closed with an owned paint.
    EXPECT_EQ(CarInfo::BodyColor(blend().previewCars[0].Get()), red.color) << "tried on the copy";
    EXPECT_EQ(ShowroomBody(0), cars->cars[0].color) << "not yet on the showroom car";
    EXPECT_TRUE(Shown("GarageUI/colorPanel/colorBackdrop/colorImg"));
    EXPECT_EQ(TextOf("GarageUI/colorPanel/colorBackdrop/colorImg/colorPriceTxt"), std::to_string(red.price));

    Click("GarageUI/colorPanel/colorBackdrop/buyColorBtn");
    EXPECT_EQ(save().TotalCash, 0);
    EXPECT_EQ(save().allCarsColors[0].carUnlockColors, (std::vector<int>{0, 1}));
    EXPECT_EQ(blend().colorsBtn[1]->colorTxt->text, "SELECTED");
    // Closes the purchase message first; only then does the test press the button that applies the
    // paint, closes the panel and writes the choice to the save file.
    Click(kOk);
    Click("GarageUI/colorPanel/colorBackdrop/resumeColorBtn");
    EXPECT_FALSE(Shown("GarageUI/colorPanel"));
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    EXPECT_EQ(ShowroomBody(0), red.color);
    EXPECT_EQ(SavedFile()["allCarsColors"][0]["LastSelectedColor"], 1);
}

// Escape closes what is on top, one thing a press: the bought paint's message, then the paint panel;
// then it is the back button.
TEST_F(GarageContent, EscapeClosesTheTopPanelThenGoesBack) {
    const content::PaintColour& red = cars->paints[1];
    save().TotalCash = red.price;
    EnterGarage();
    // Sends the press and the release, so each call is one complete key stroke and the next call
    // counts as a new one.
    auto escape = [&] {
        Key("escape", true);
        Key("escape", false);
    };
    Click(kCustomize);
    Click("GarageUI/colorPanel/colorBackdrop/colorsBtn1");
    Click("GarageUI/colorPanel/colorBackdrop/buyColorBtn");
    ASSERT_TRUE(Shown("GarageUI/congratsPanel"));
    escape();
    EXPECT_FALSE(Shown("GarageUI/congratsPanel"));
    EXPECT_TRUE(Shown("GarageUI/colorPanel"));
    escape();
    EXPECT_FALSE(Shown("GarageUI/colorPanel"));
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    EXPECT_EQ(ShowroomBody(0), red.color) << "closed as Apply closes it";
    EXPECT_EQ(scene(), "Garage");
    // With both panels closed, the third press leaves the garage. The scene changes only after a
    // delay, hence the Tick before the check.
    escape();
    Tick(2.5);
    EXPECT_EQ(scene(), "LevelMenu");
}

// A paint not owned, tried on: Apply is hidden then, and Escape closes the panel as Back does, the
// showroom car keeping the paint it has.
TEST_F(GarageContent, EscapeClosesThePaintPanelWhileAPaintNotOwnedIsTriedOn) {
    EnterGarage();
    Click(kCustomize);
    Click("GarageUI/colorPanel/colorBackdrop/colorsBtn1");
    // Confirms that the tried paint counts as not owned, since the Apply button is hidden. No
    // purchase is made in this test.
    ASSERT_FALSE(Shown("GarageUI/colorPanel/colorBackdrop/resumeColorBtn"));
    Key("escape", true);
    Key("escape", false);
    EXPECT_FALSE(Shown("GarageUI/colorPanel"));
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    EXPECT_EQ(ShowroomBody(0), cars->cars[0].color);
    EXPECT_EQ(scene(), "Garage");
}

TEST_F(GarageContent, AFreeSwatchPaintsTheCarAndGoesWithItToTheLevel) {
    GlobalManager::Instance().isCareerMode = true;
    GlobalManager::Instance().careerlevelNumber = 3;
    EnterGarage();
    Click("GarageUI/uiPanel/newUIColors2");
    // The number at the end of the button's name is the index into the swatches, and the colour
    // reaches the showroom car at once, with no purchase.
    EXPECT_EQ(ShowroomBody(0), cars->swatches[2]);
    Click(kPlay);
    // The colour travels to the next scene in GlobalManager, as a flag plus the colour itself.
    // Both are already set right after the click, before the scene has changed.
    EXPECT_TRUE(GlobalManager::Instance().isColorBtnPressed);
    EXPECT_EQ(GlobalManager::Instance().newColorSelected, cars->swatches[2]);
}

TEST_F(GarageContent, ThePreviewHandsTheViewToTheOrbitCameraAndBackToTheShowroom) {
    EnterGarage();
    Click("GarageUI/uiPanel/previewBtn");
    EXPECT_FALSE(Shown("GarageUI/uiPanel"));
    EXPECT_TRUE(blend().objectsInGarage->activeSelf());
    // Waits out the camera blend. Only then is the orbit camera active and the blending camera
    // control switched off, and closing the preview reverses both.
    Tick(1.5);
    EXPECT_TRUE(blend().PreviewRotationCam->activeSelf()) << "the orbit camera takes over after the blend";
    EXPECT_FALSE(blend().blendBrain->enabled());
    // This button lies outside uiPanel, so it can still be pressed while that panel is hidden.
    // During a preview it only ends the preview; with none open, the same button leads back to the
    // level menu.
    Click("GarageUI/closeBtn");
    EXPECT_EQ(scene(), "Garage") << "close leaves the preview, not the garage";
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    EXPECT_FALSE(blend().PreviewRotationCam->activeSelf());
    EXPECT_TRUE(blend().blendBrain->enabled());
    EXPECT_FALSE(blend().objectsInGarage->activeSelf());
}

// Every paint button's label reads against its own swatch in each state, and a locked paint's price
// lies clear of the Buy button.
TEST_F(GarageContent, ThePaintPanelsLabelsAndPriceReadCleanOnEverySwatch) {
    EnterGarage();
    contenttest::Tap(*this, Get(kCustomize));
    ASSERT_TRUE(Shown("GarageUI/colorPanel"));
    const std::string backdrop = "GarageUI/colorPanel/colorBackdrop/";
    for (size_t j = 0; j < blend().colorsBtn.size(); ++j) {
        SCOPED_TRACE("paint " + std::to_string(j));
        contenttest::Tap(*this, Get(backdrop + "colorsBtn" + std::to_string(j)));
        // Reads every label again after each tap, because a tap can change the state of other
        // buttons too. With six paints that makes 36 label checks.
        for (const auto& paint : blend().colorsBtn) {
            const engine::Text* label = paint->colorTxt.Get();
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(contenttest::ReadsClean(world(), label));
            const float contrast =
                contenttest::Contrast(label->color, contenttest::BackdropOf(world(), label));
            EXPECT_GE(contrast, 4.5f) << '"' << label->text << "\" on " << paint->entity()->name;
        }
        // Only paint 0 is owned and nothing is bought here, so every other paint must stay LOCKED
        // when tapped, with its price and a Buy button within reach. For paint 0 the price is
        // hidden and the Apply button must be reachable instead.
        const bool locked = j != 0;
        EXPECT_EQ(blend().colorsBtn[j]->colorTxt->text, locked ? "LOCKED" : "SELECTED");
        if (locked) {
            const engine::Text* price = screen().colorPriceTxt.Get();
            EXPECT_EQ(price->text, std::to_string(cars->paints[j].price));
            EXPECT_TRUE(contenttest::ReadsClean(world(), price));
            EXPECT_TRUE(contenttest::Reachable(world(), Get(backdrop + "buyColorBtn")));
        } else {
            EXPECT_FALSE(Shown(backdrop + "colorImg"));
            EXPECT_TRUE(contenttest::Reachable(world(), Get(backdrop + "resumeColorBtn")));
        }
    }
}

} // namespace
