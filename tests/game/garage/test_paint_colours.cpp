// Paint colours: the colour panel's lock states, buying, applying and closing, the free swatches and
// the hand-off of the swatch colour to the level.
#include "GarageTest.h"

#include "core/GlobalManager.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {
// Tests how a car gets its paint in the garage, from the colour panel and from the free swatches.
// A panel test opens the panel on car 2, presses a paint, then buys, applies or closes, and
// compares four places: the widgets, the preview copy, the showroom car and the save record. The
// record in memory and the saved file are checked separately, because some steps change the first
// and leave the second for a later save. Free swatches skip the record and reach the level through
// GlobalManager.
const char* kBuyColor = "GarageUI/colorPanel/buyColorBtn";
const char* kApply = "GarageUI/colorPanel/resumeColorBtn";
const char* kPriceGroup = "GarageUI/colorPanel/colorImg";

std::string Badge(int j) {
    return "GarageUI/colorPanel/colorsBtn" + std::to_string(j) + "/lock";
}
} // namespace

class PaintTest : public GarageTest {
protected:
    // Car 2 shown, owned, with its colour panel open.
    void OpenPanelOnCar2() {
        Open({.unlockAllCars = true});
        // Moves from car 0 to car 2, the position that car2() and the preview paths below rely on.
        Browse(2);
        Click("GarageUI/uiPanel/customizeBtn");
    }
    // A paint button pressed: its price, its lock check and its colour tried on the preview copy.
    void PressPaint(int j, int price) {
        // The price is set before the lock check, and the colour is tried last. The swatch lives
        // just for this call, yet a later buy or apply is expected to paint its colour.
        blend().ColorPrice(price);
        blend().CheckColorLocked(j);
        engine::Image swatch;
        swatch.color = garagescene::PaletteColor(j);
        blend().ColorChanger(&swatch);
    }
    // The labels come in the order of colorsBtn, so the index into the result is the colour
    // number.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (auto& b : blend().colorsBtn)
            out.push_back(b->colorTxt->text);
        return out;
    }
    // Gives a reference into the live record, so a test can change ownership in memory without
    // touching the saved file.
    CarColors& car2() { return record().allCarsColors[2]; }
};

TEST_F(PaintTest, ColourZeroIsOwnedFromTheStart) {
    OpenPanelOnCar2();
    EXPECT_TRUE(blend().isCustomBtn);
    EXPECT_TRUE(Shown("/customizationCam"));
    EXPECT_TRUE(Shown("PreviewStage/PreviewCar2"));
    EXPECT_FALSE(Shown("GarageUI/uiPanel"));
    PressPaint(0, 0);
    EXPECT_TRUE(Shown(kApply));
    EXPECT_FALSE(Shown(kBuyColor));
    EXPECT_FALSE(Shown(kPriceGroup));
    EXPECT_FALSE(Shown(Badge(0)));
    EXPECT_EQ(Labels()[0], "SELECTED");
    EXPECT_EQ(Labels()[1], "SELECT");
}

TEST_F(PaintTest, BuyingColourThreeOfCarTwoSavesAtOnce) {
    OpenPanelOnCar2();
    // Exactly the price, the lowest amount that can buy; the next test uses 499 to cover the other
    // side of the limit.
    record().TotalCash = 500;
    PressPaint(3, 500);
    EXPECT_TRUE(Shown(kPriceGroup));
    EXPECT_TRUE(Shown(kBuyColor));
    EXPECT_FALSE(Shown(kApply));
    EXPECT_TRUE(Shown(Badge(3)));
    EXPECT_EQ(TextOf(ui().colorPriceTxt), "500");
    EXPECT_EQ(Labels()[3], "LOCKED");
    EXPECT_EQ(BodyOf("PreviewStage/PreviewCar2"), garagescene::PaletteColor(3))
        << "tried on the preview copy";
    EXPECT_EQ(BodyOf("Showroom/Car2"), garagescene::CarColor(2)) << "not yet on the showroom car";

    Click(kBuyColor);
    EXPECT_EQ(TextOf(ui().congheadingTxt), "CONGRATULATIONS");
    EXPECT_TRUE(car2().CheckColor[3]);
    EXPECT_EQ(car2().carUnlockColors, std::vector<int>({0, 3}));
    // Buying also selects the colour and paints the showroom car, with no press of the apply
    // button.
    EXPECT_EQ(car2().LastSelectedColor, 3);
    EXPECT_TRUE(car2().ColorChanged);
    EXPECT_EQ(record().TotalCash, 0) << "exactly the price is enough";
    // The file already holds the sale here, before OK or apply is pressed.
    EXPECT_EQ(SavedFile()["TotalCash"], 0);
    EXPECT_EQ(SavedFile()["allCarsColors"][2]["carUnlockColors"], nlohmann::json::array({0, 3}));
    EXPECT_EQ(Labels()[3], "SELECTED");
    EXPECT_FALSE(Shown(Badge(3)));
    EXPECT_TRUE(Shown(kApply));
    EXPECT_EQ(BodyOf("Showroom/Car2"), garagescene::PaletteColor(3));

    // The message panel's OK only hides it: no car sale is pending.
    Click("GarageUI/congratsPanel/okBtn");
    EXPECT_EQ(record().PlayerUnlockNumber, std::vector<int>({0, 1, 2}));
}

TEST_F(PaintTest, TooFewCoinsChangeNothing) {
    OpenPanelOnCar2();
    // One coin short: the refusal must leave the coins, both ownership fields, the label and the
    // badge as they were.
    record().TotalCash = 499;
    PressPaint(3, 500);
    Click(kBuyColor);
    EXPECT_EQ(TextOf(ui().congheadingTxt), "CAUTION");
    EXPECT_EQ(TextOf(ui().descriptTxt), "Sorry! You don't have much cash!");
    EXPECT_EQ(record().TotalCash, 499);
    EXPECT_EQ(car2().carUnlockColors, std::vector<int>{0});
    EXPECT_FALSE(car2().CheckColor[3]);
    EXPECT_EQ(Labels()[3], "LOCKED");
    EXPECT_TRUE(Shown(Badge(3)));
}

TEST_F(PaintTest, ChoosingAnOwnedColourWaitsForTheNextSaveApplyingSaves) {
    OpenPanelOnCar2();
    // Ownership is held twice, as a list of colour numbers and as a flag per colour. Both are set
    // here, as a purchase leaves them.
    car2().carUnlockColors = {0, 4};
    car2().CheckColor[4] = true;
    // The price of 900 plays no part, since the colour is owned; pressing it selects it in the
    // record straight away.
    PressPaint(4, 900);
    EXPECT_EQ(car2().LastSelectedColor, 4);
    EXPECT_EQ(SavedFile()["allCarsColors"][2]["LastSelectedColor"], 0) << "in memory only";

    Click(kApply);
    EXPECT_EQ(SavedFile()["allCarsColors"][2]["LastSelectedColor"], 4);
    EXPECT_EQ(BodyOf("Showroom/Car2"), garagescene::PaletteColor(4));
    EXPECT_EQ(blend().allCars[2]->carColor, garagescene::PaletteColor(4));
    EXPECT_FALSE(blend().colorBtnPress);
    EXPECT_FALSE(blend().isCustomBtn);
    EXPECT_FALSE(Shown("GarageUI/colorPanel"));
    EXPECT_FALSE(Shown("/customizationCam"));
    EXPECT_TRUE(Shown("GarageUI/uiPanel"));
    // The panel is closed by now, so the badge's own active flag is read instead of its
    // visibility. Owned colours 0 and 4 are included.
    for (int j = 0; j < 6; ++j)
        EXPECT_TRUE(Get(Badge(j))->activeSelf()) << "every badge shows after apply, " << j;
}

TEST_F(PaintTest, ClosingAfterATryLeavesTheCarUnpaintedUntilALaterApply) {
    OpenPanelOnCar2();
    PressPaint(5, 100);
    Click("GarageUI/closeBtn");
    EXPECT_FALSE(blend().isCustomBtn);
    EXPECT_FALSE(Shown("GarageUI/colorPanel"));
    EXPECT_FALSE(Shown("PreviewStage/PreviewCar2"));
    EXPECT_EQ(BodyOf("Showroom/Car2"), garagescene::CarColor(2));
    // Closing leaves this flag set, whereas applying clears it, as the test before shows.
    EXPECT_TRUE(blend().colorBtnPress);

    Click("GarageUI/uiPanel/customizeBtn");
    blend().CheckColorLocked(0);
    Click(kApply);
    EXPECT_EQ(BodyOf("Showroom/Car2"), garagescene::PaletteColor(5)) << "the colour tried last";
}

TEST_F(PaintTest, FreeSwatchesPaintAtOnceAndReachTheLevelAtPlay) {
    Open({.unlockAllCars = true});
    // No swatch 7 exists: the flag is raised, but the car's paint and colorNum stay as they were.
    blend().ColorByPass(7);
    EXPECT_TRUE(GlobalManager::Instance().isColorBtnPressed) << "set even for a swatch that does not exist";
    EXPECT_EQ(BodyOf("Showroom/Car0"), garagescene::CarColor(0));
    EXPECT_EQ(blend().colorNum, 0);

    blend().ColorByPass(2);
    EXPECT_EQ(blend().colorNum, 2);
    EXPECT_EQ(BodyOf("Showroom/Car0"), garagescene::SwatchColor(2));
    EXPECT_EQ(SavedFile()["allCarsColors"][0]["ColorChanged"], false) << "not stored in the save file";
    Click("GarageUI/uiPanel/playBtn");
    // Pressing play passes the colour on through GlobalManager, since the save file does not hold
    // it.
    EXPECT_EQ(GlobalManager::Instance().newColorSelected, garagescene::SwatchColor(2));
}

TEST_F(PaintTest, PanelRefreshAndRepaintFromTheRecord) {
    Open({.unlockAllCars = true});
    // Car 1 bought colour 2 in an earlier visit.
    record().allCarsColors[1].carUnlockColors = {0, 2};
    record().allCarsColors[1].CheckColor[2] = true;
    record().allCarsColors[1].LastSelectedColor = 2;
    record().allCarsColors[1].ColorChanged = true;
    blend().CheckGarageCarColor();
    EXPECT_EQ(BodyOf("Showroom/Car1"), garagescene::PaletteColor(2));
    EXPECT_EQ(BodyOf("Showroom/Car0"), garagescene::CarColor(0)) << "no colour bought: left as it is";

    Browse(1);
    blend().ColorPrice(250);
    // Refreshes the whole panel from car 1's record: 0 and 2 are owned, so the other four are
    // locked. The buy and apply buttons are shared by all six colours, so the last one checked, 5,
    // decides their state.
    blend().CheckColorAtStart();
    std::vector<bool> locked;
    for (auto& b : blend().colorsBtn)
        locked.push_back(b->isLocked);
    EXPECT_EQ(locked, std::vector<bool>({false, true, false, true, true, true}));
    // The panel was not opened in this test, so the widgets' own flags are read.
    EXPECT_TRUE(Get(kBuyColor)->activeSelf()) << "the panel-wide widgets end on colour 5's state";
    EXPECT_FALSE(Get(kApply)->activeSelf());
    EXPECT_EQ(TextOf(ui().colorPriceTxt), "250");

    // Emptied first, so that the comparison sees just the entries this call adds. They are the
    // bodies' present colours, which is why car 1 reports its paint and not its original colour.
    blend().defaultCarColors.clear();
    blend().AssignBodyColorToList();
    EXPECT_EQ(blend().defaultCarColors,
              std::vector<engine::Color>(
                  {garagescene::CarColor(0), garagescene::PaletteColor(2), garagescene::CarColor(2)}));
}
