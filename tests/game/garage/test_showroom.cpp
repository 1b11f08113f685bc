// The garage showroom: first visit, browsing with blends, buying, play's scene choice, the preview,
// rewarded-video offers and the guards against indexes that do not fit.
#include "GarageTest.h"

#include "core/GlobalManager.h"
#include "services/RewardScreens.h"
#include "services/adsManager.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {
// Runs the garage scene the way a player would, by clicking widgets found by path and letting time
// pass, and checks the screen, the record in memory and the saved file against each other.
// Browsing moves camIndex, which decides the active car camera and whether play or buy is offered;
// buying, play and the preview then work on that position. Some tests call the blend controller's
// methods directly to get past a button that is switched off. Static events are checked for
// leftover listeners, because they outlive the scene.
const char* kPlay = "GarageUI/uiPanel/playBtn";
const char* kBuy = "GarageUI/uiPanel/buyBtn";
const char* kCustomize = "GarageUI/uiPanel/customizeBtn";
const char* kPrice = "GarageUI/uiPanel/carPriceObject";
const char* kOk = "GarageUI/congratsPanel/okBtn";
const char* kPanel = "GarageUI/congratsPanel";

// Which car cameras are active, by showroom position.
std::vector<int> ActiveCameras(CameraBlend& b) {
    std::vector<int> out;
    // Positions come out in ascending order, so comparing with a one-element list proves both that
    // this camera is on and that all the others are off.
    for (size_t i = 0; i < b.carCameras.size(); ++i)
        if (b.carCameras[i]->entity()->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
}
} // namespace

TEST_F(GarageTest, FirstVisitOwnsTheFirstCarAndShowsPricesOfTheOthers) {
    Open();
    EXPECT_EQ(record().PlayerUnlockNumber, std::vector<int>{0});
    EXPECT_EQ(SavedFile()["PlayerUnlockNumber"], nlohmann::json::array({0})) << "saved at once";
    EXPECT_EQ(record().colorUnlocked, std::vector<int>{0});
    EXPECT_TRUE(Shown(kPlay));
    EXPECT_TRUE(Shown(kCustomize));
    EXPECT_FALSE(Shown(kBuy));
    EXPECT_FALSE(Shown(kPrice));
    EXPECT_EQ(TextOf(ui().carPriceTxt), "PRICE") << "the first frame leaves the authored price text";
    EXPECT_EQ(TextOf(ui().descriptTxt), " ");
    EXPECT_EQ(ActiveCameras(blend()), std::vector<int>{0});
    EXPECT_EQ(ui().newUIColors[0]->entity()->GetChild(0)->GetComponent<engine::Image>()->color,
              garagescene::CarColor(0))
        << "the first swatch shows the car's colour";
    EXPECT_EQ(sound->buttonSource->volume, 1.0f);

    // The second car is not owned, so play and customize give way to buy and the price. The price
    // text gets a thousands separator.
    Browse(1);
    EXPECT_FALSE(Shown(kPlay));
    EXPECT_FALSE(Shown(kCustomize));
    EXPECT_TRUE(Shown(kBuy));
    EXPECT_TRUE(Shown(kPrice));
    EXPECT_EQ(TextOf(ui().carPriceTxt), "1,000");
    Browse(1);
    EXPECT_EQ(TextOf(ui().carPriceTxt), "2,500");
}

TEST_F(GarageTest, BrowsingBlendsCarToCarAndBlocksTheArrowsForOneSecond) {
    Open();
    Click("GarageUI/uiPanel/rightBtn");
    EXPECT_EQ(blend().camIndex, 1);
    EXPECT_EQ(ActiveCameras(blend()), std::vector<int>{1});
    EXPECT_EQ(blend().selectedCar->carNumber, 1);
    EXPECT_FALSE(Interactable(ui().rightBtn));
    EXPECT_FALSE(Interactable(ui().leftBtn));
    // Two frames and 0.9 s make about 0.93 s, just inside the block; the further 0.1 s below
    // passes the full second.
    Frames(2);
    EXPECT_TRUE(brain()->IsBlending());
    Tick(0.9);
    EXPECT_FALSE(Interactable(ui().rightBtn)) << "still inside the 1 s";
    Tick(0.1);
    EXPECT_TRUE(Interactable(ui().rightBtn));
    EXPECT_TRUE(Interactable(ui().leftBtn));

    // At the last car the right arrow stays off; pressing it does nothing but click.
    Browse(1);
    EXPECT_EQ(blend().camIndex, 2);
    EXPECT_FALSE(Interactable(ui().rightBtn));
    EXPECT_TRUE(Interactable(ui().leftBtn));
    // Calls the handler directly, since a switched-off button would swallow a click. This shows
    // that the handler keeps the index in range by itself, whatever state the button is in.
    blend().RightButtonPressed();
    EXPECT_EQ(blend().camIndex, 2);
    EXPECT_EQ(ActiveCameras(blend()), std::vector<int>{2});

    // Back to the first car: the left arrow goes off there.
    Browse(-2);
    EXPECT_EQ(blend().camIndex, 0);
    EXPECT_EQ(ActiveCameras(blend()), std::vector<int>{0});
    EXPECT_FALSE(Interactable(ui().leftBtn));
    EXPECT_TRUE(Interactable(ui().rightBtn));
    // The same check at the lower end: the index must not drop to -1.
    blend().LeftButtonPressed();
    EXPECT_EQ(blend().camIndex, 0);
}

struct BuyCase {
    // The car at position 1 costs 1,000, so 1000 is exactly enough and 999 is one coin short.
    int cash;
    bool sold;
    const char* heading;
    const char* body;
};

class BuyTest : public GarageCaseTest<BuyCase> {};

TEST_P(BuyTest, CoinsMoveOnlyAtOkAndOnlyOnce) {
    const BuyCase& c = GetParam();
    Open();
    Browse(1);
    // Changes the record in memory only; the file and the coin read-out still hold 200. This is
    // how the checks after OK can tell whether a save and a refresh took place.
    record().TotalCash = c.cash;
    Click(kBuy);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_EQ(TextOf(ui().congheadingTxt), c.heading);
    EXPECT_EQ(TextOf(ui().descriptTxt), c.body);
    EXPECT_EQ(record().TotalCash, c.cash) << "no coins move before OK";
    // A successful purchase hides the buy button at once, although the coins are taken only at OK.
    EXPECT_EQ(Shown(kBuy), !c.sold);

    Click(kOk);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(record().TotalCash, c.sold ? 0 : c.cash);
    EXPECT_EQ(record().PlayerUnlockNumber, c.sold ? std::vector<int>({0, 1}) : std::vector<int>{0});
    EXPECT_EQ(Shown(kPlay), c.sold);
    EXPECT_EQ(Shown(kPrice), !c.sold);
    // Without a sale the file keeps its 200, not the 999 in memory, so a refused purchase writes
    // nothing.
    EXPECT_EQ(SavedFile()["TotalCash"], c.sold ? 0 : 200) << "a sale saves at OK";
    EXPECT_EQ(TextOf("GarageUI/CashTxt"), c.sold ? "0" : "200") << "the read-out is refreshed by a sale";

    // The panel again, without a sale pending: OK only hides it.
    ui().ShowEntity(ui().congratsPanel);
    // If the sale were still pending, this second OK would take another 1,000 coins and add car 1
    // to the list again.
    Click(kOk);
    EXPECT_EQ(record().TotalCash, c.sold ? 0 : c.cash);
    EXPECT_EQ(record().PlayerUnlockNumber.size(), c.sold ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Garage, BuyTest,
    ::testing::Values(BuyCase{1000, true, "CONGRATULATIONS", "You successfully purchase the item."},
                      BuyCase{999, false, "CAUTION", "Sorry! You don't have much cash!"}));

struct PlayCase {
    bool career;
    int level;
    // 0 means the scene has already changed when the click returns. The cutscene route waits about
    // two seconds, so it is sampled on both sides, at 1.9 s and at 2.2 s.
    double after;      // seconds after the press
    const char* scene; // the scene active then
};

class PlayTest : public GarageCaseTest<PlayCase> {};

TEST_P(PlayTest, StoresTheShowroomPositionAndChoosesTheNextScene) {
    const PlayCase& c = GetParam();
    Open({.unlockAllCars = true});
    GlobalManager::Instance().isCareerMode = c.career;
    GlobalManager::Instance().careerlevelNumber = c.level;
    Browse(1);
    Click(kPlay);
    // This case is still in the garage when sampled, so the loading screen must be up during the
    // wait.
    if (std::string(c.scene) == "Garage") {
        EXPECT_TRUE(Shown("GarageUI/loadingScreen"));
    }
    Tick(c.after);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(record().selectedCar, 1);
    EXPECT_EQ(SavedFile()["selectedCar"], 1);
    // Of the numbers 0 to 9 just the chosen car, 1, is missing from the list.
    EXPECT_EQ(SavedFile()["TempPlayerNumbers"], nlohmann::json::array({0, 2, 3, 4, 5, 6, 7, 8, 9}))
        << "an owned car leaves the locked list";
}

INSTANTIATE_TEST_SUITE_P(
    Garage, PlayTest,
    ::testing::Values(PlayCase{true, 10, 0, "CareerMode"}, PlayCase{true, 15, 0, "CareerMode"},
                      PlayCase{true, 23, 0, "CareerMode"}, PlayCase{true, 29, 0, "CareerMode"},
                      PlayCase{true, 3, 1.9, "Garage"}, PlayCase{true, 3, 2.2, "CutScenes"},
                      PlayCase{false, 3, 0, "ParkingMode"}));

TEST_F(GarageTest, PreviewHandsTheViewToTheOrbitCameraWhenTheBlendEnds) {
    Open();
    Click("GarageUI/uiPanel/previewBtn");
    EXPECT_TRUE(blend().isPreviewBtn);
    // The preview camera is switched on and the brain starts blending to it. The orbit camera
    // stays off until the end of that blend is reported.
    EXPECT_TRUE(Shown("/previewCam"));
    EXPECT_FALSE(Shown("GarageUI/uiPanel"));
    EXPECT_TRUE(Shown("PreviewStage/objectsInGarage"));
    EXPECT_TRUE(Shown("PreviewStage/PreviewCar0"));
    EXPECT_FALSE(Shown("PreviewStage/PreviewCar1"));
    // The one listener is what performs the hand-off; closing the preview has to remove it again.
    EXPECT_EQ(CheckForCameraBlending::onCameraBlendFinished.ListenerCount(), 1u);

    Tick(0.3);
    EXPECT_TRUE(brain()->enabled()) << "still blending";
    EXPECT_FALSE(Shown("/PreviewRotationCam"));
    // 0.7 s after the click the blend is over: brain and preview camera are disabled, so that they
    // no longer compete with the orbit camera for the view.
    Tick(0.4);
    EXPECT_FALSE(brain()->enabled());
    EXPECT_TRUE(Shown("/PreviewRotationCam"));
    EXPECT_FALSE(blend().previewCam->enabled());

    // The same button does two jobs. With isPreviewBtn set it undoes the preview and stays in the
    // garage; with it cleared, as at the end of this test, it leaves the scene.
    Click("GarageUI/closeBtn");
    EXPECT_FALSE(blend().isPreviewBtn);
    EXPECT_TRUE(brain()->enabled());
    EXPECT_TRUE(blend().previewCam->enabled());
    EXPECT_FALSE(Shown("/previewCam"));
    EXPECT_FALSE(Shown("/PreviewRotationCam"));
    EXPECT_FALSE(Shown("PreviewStage/PreviewCar0"));
    EXPECT_FALSE(Shown("PreviewStage/objectsInGarage"));
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    EXPECT_EQ(CheckForCameraBlending::onCameraBlendFinished.ListenerCount(), 0u);
    // Long enough for the blend back to finish. A listener still attached would disable the brain
    // here and bring the orbit camera back.
    Tick(1.0);
    EXPECT_TRUE(brain()->enabled()) << "the blend back to the car raises no hand-off";
    EXPECT_EQ(scene(), "Garage");

    // From the showroom, close leaves the garage for level selection.
    Click("GarageUI/closeBtn");
    Frames(1);
    EXPECT_EQ(scene(), "LevelMenu");
}

TEST_F(GarageTest, GiftCoinsAreSavedAtOnceAndTheNoVideoNoticeShowsBriefly) {
    Open({.unlockAllCars = true});
    Click("GarageUI/uiPanel/GetCoinOnVideoBtn");
    EXPECT_EQ(GlobalManager::Instance().rewardType, 2);
    // The get-coins reward finds the garage screen as the one with a get-coins panel.
    ASSERT_EQ(RewardScreens::Find<GetCoinsPanelHook>(), static_cast<GetCoinsPanelHook*>(&ui()));
    // No video is played; the test opens the panel itself, through the same hook a finished reward
    // uses.
    RewardScreens::Find<GetCoinsPanelHook>()->ShowGetCoinsPanel();
    EXPECT_TRUE(Shown("GarageUI/getCoinsPanel"));
    Click("GarageUI/getCoinsPanel/contBtnGiftCoins");
    EXPECT_FALSE(Shown("GarageUI/getCoinsPanel"));
    // The gift is 1,000 coins on top of the 200 at the start.
    EXPECT_EQ(record().TotalCash, 1200);
    EXPECT_EQ(TextOf("GarageUI/CashTxt"), "1,200");
    EXPECT_EQ(SavedFile()["TotalCash"], 1200) << "saved at once: quitting now keeps them";

    blend().WatchVideoToGetCash();
    EXPECT_EQ(GlobalManager::Instance().rewardType, 1);
    // Raises the event by hand to stand in for a missing video. The notice is still up after 1.45
    // s and gone after 1.55 s.
    adsManager::AdNotAvailable.Invoke();
    EXPECT_TRUE(Shown("GarageUI/noVideoAvailable"));
    Tick(1.45);
    EXPECT_TRUE(Shown("GarageUI/noVideoAvailable"));
    Tick(0.1);
    EXPECT_FALSE(Shown("GarageUI/noVideoAvailable"));

    Click(kPlay);
    // Play saves as well, and must not put an older coin total back into the file.
    EXPECT_EQ(SavedFile()["TotalCash"], 1200);
}

TEST_F(GarageTest, DefaultColoursAreAppendedOnEveryVisit) {
    Open();
    // The list belongs to the sound front end, which survives the scene change, so a second visit
    // finds the first three entries and adds three more.
    EXPECT_EQ(sound->carColors.size(), 3u);
    Click("GarageUI/closeBtn");
    Frames(1);
    ASSERT_EQ(scene(), "LevelMenu");
    EXPECT_EQ(adsManager::AdNotAvailable.ListenerCount(), 0u) << "the garage let go of the ads event";
    world().LoadSceneImmediate(1);
    Frames(1);
    // An assertion that ends the test here, because the loop below indexes the list.
    ASSERT_EQ(sound->carColors.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sound->carColors[static_cast<size_t>(i)], garagescene::CarColor(i))
            << "the first visit's entries stay";
}

TEST_F(GarageTest, IndexesThatDoNotFitAreGuarded) {
    // Eleven cars: position 10 has no paint record; one camera fewer than cars ends browsing early.
    std::vector<int> prices(11, 0);
    Open({.carPrices = prices, .unlockAllCars = true});
    // Leaves ten cameras for eleven cars, so the highest position that has both is 9.
    blend().carCameras.pop_back();
    Browse(9);
    EXPECT_FALSE(Interactable(ui().rightBtn)) << "browsing stops where cameras and cars both exist";
    blend().RightButtonPressed();
    EXPECT_EQ(blend().camIndex, 9);

    // Repeats the last camera to bring the list back to eleven entries; position 10 can now be
    // reached and the missing paint record comes into play.
    blend().carCameras.push_back(blend().carCameras.back());
    blend().RightButtonPressed();
    Tick(1.05);
    ASSERT_EQ(blend().camIndex, 10);
    Click(kCustomize);
    EXPECT_TRUE(Logged("car number 10 is out of range"));
    // Goes through a paint purchase for the car without a record: both calls must return without
    // touching the coins.
    blend().CheckColorLocked(2);
    blend().BuyColorReference();
    EXPECT_EQ(record().TotalCash, 200) << "no paint record, no sale";

    // A paint number from the file beyond the palette leaves the car unpainted.
    record().allCarsColors[1].ColorChanged = true;
    // The palette has three colours, so 9 is past its end. The number is reported and the car body
    // keeps the colour it was built with.
    record().allCarsColors[1].LastSelectedColor = 9;
    blend().CheckGarageCarColor();
    EXPECT_TRUE(Logged("paint colour 9 is out of range"));
    EXPECT_EQ(BodyOf("Showroom/Car1"), garagescene::CarColor(1));
}
