// The traffic-rule zones judged by driving the career car through them: turn, traffic-light, stop
// line, overtaking and instruction zones, and the flags they share across a level and a run.
//
// Index of this file:
// - Turn zones
// - Traffic-light zones
// - Stop lines and instruction zones
// - Overtaking
#include "RuleZoneFixture.h"

#include "career/CustomBtn.h"
#include "career/DirectionalArrow.h"
#include "career/GiveReward.h"
#include "career/OverTakeRuleFollowed.h"
#include "career/OverTakingRule.h"
#include "career/RuleAlert.h"
#include "career/RuleFollowed.h"
#include "career/SignalFollowed.h"
#include "career/StopRuleTrigger.h"
#include "world/TrafficPole.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace careertest {
namespace {

// Builds on the shared driving fixture for tests that need a level restart between cases. Much of
// what the zones decide depends on flags in the global manager, some of which outlive a restart,
// so tests set or check those themselves.
class RuleZones : public RuleZoneFixture {
public:
    // Counts each matching line once, however often the fragment occurs in it. The log may hold
    // lines from earlier cases, so compare a count from before the drive with one from after it.
    int LogCount(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : log().Texts())
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    // A fresh attempt of the level on the side lane (zones laid before are gone with the old scene).
    void Restart() {
        StartLevel(kLevel);
        // Must come after StartLevel, because the flag belongs to the car of the new level.
        Controller()->externalController = true;
        Build([&](engine::World& w) {
            // Gives the direction arrow a target far beyond the zones, so that driving towards +z
            // counts as the right way for the whole test and facing -z as the wrong way.
            engine::Entity* ahead = w.CreateEntity("FarAhead");
            ahead->transform.SetPosition({kLaneX, 0, 1000});
            Car()->directionalArrow->target = ahead;
        });
        PlaceCar(0);
    }
};

// ==== Turn zones ====

struct TurnCase {
    const char* name;
    // The zone reads from its tag which lamp it expects, Left or Right.
    const char* zoneTag;
    const char* lampButton; // the indicator switched on before the turn, or nullptr
    bool wrongWay;
    const char* popUp; // "" when the zone says nothing
    int cash;          // from 500
    int fines;         // from 0
};

// The matching lamp earns 500 and anything else costs 100, judged when the car leaves. Judging
// disarms the zone and clears both lamps; a car going the wrong way is not judged, so zone and
// lamp stay as they were.
TEST_F(RuleZones, TurnZonesJudgeTheIndicatorOnceWhenLeft) {
    const TurnCase cases[] = {
        {"left zone, right lamp", "Left", "rightIndic", false, "No Indicator", 400, 100},
        {"right zone, right lamp", "Right", "rightIndic", false, "Used Indicator", 1000, 0},
        {"left zone, left lamp", "Left", "leftIndic", false, "Used Indicator", 1000, 0},
        {"right zone, left lamp", "Right", "leftIndic", false, "No Indicator", 400, 100},
        {"no lamp", "Right", nullptr, false, "No Indicator", 400, 100},
        {"wrong way", "Left", "leftIndic", true, "", 500, 0},
    };
    // The old zones remain in the scene, and steps of 40 keep each case's drive, from z - 6 to z +
    // 6, clear of them.
    float z = 10;
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = Lay<RuleFollowed>(std::string("Turn ") + c.name, z, 2, c.zoneTag);
        Arm();
        SetCash(500);
        GlobalManager::Instance().totalFine = 0;
        ui->popUpText->text = "";
        if (c.wrongWay) {
            // The car starts beyond the zone, turned round, and drives forward towards -z. It
            // therefore crosses the same zone while facing away from the arrow's target.
            PlaceCar(z + 6, false);
            if (c.lampButton) Click(c.lampButton);
            DriveTo(z - 6, -8);
        } else {
            PlaceCar(z - 6);
            if (c.lampButton) Click(c.lampButton);
            DriveTo(z + 6, 8);
        }
        EXPECT_EQ(TextOf("popUpText"), c.popUp);
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(Fines(), c.fines);
        auto* box = zone->GetComponent<engine::BoxCollider>();
        // Looks at the first character, since comparing the pointer with an empty literal would
        // not reliably compare the text.
        if (c.popUp[0] == '\0') {
            // The zone said nothing and stays armed; the lamp is still on.
            EXPECT_TRUE(box->enabled());
            EXPECT_TRUE(Car()->leftOn);
        } else {
            EXPECT_FALSE(box->enabled());
            EXPECT_FALSE(Car()->leftOn);
            EXPECT_FALSE(Car()->rightOn);
            EXPECT_TRUE(Shown("effectImg"));
            Tick(2.1);
            EXPECT_FALSE(Shown("effectImg"));
            // Judged once: a second pass with the right lamp changes nothing.
            PlaceCar(z - 6);
            // Uses the lamp the zone wants, so an armed zone would pay. A case that ended at 400
            // would then show 900, which the unchanged cash rules out.
            Click(std::string(c.zoneTag) == "Left" ? "leftIndic" : "rightIndic");
            DriveTo(z + 6, 8);
            EXPECT_EQ(Cash(), c.cash);
            // A spent zone no longer clears the lamp, and the lamp buttons toggle. A lamp left on
            // would be switched off by the next case's click instead of on.
            Car()->BothIndicators(false);
        }
        // The zone did not judge this case, so the lamp is still lit and has to be cleared here
        // for the same reason.
        if (c.wrongWay) Car()->BothIndicators(false);
        z += 40;
    }
}

// One drive through two zones. The first pays and clears the lamps, so the car reaches the second
// without an indicator and is fined, by then with no coins to take.
TEST_F(RuleZones, ARewardPaysIntoTheLevelAndAFineAtZeroCoinsTakesNothing) {
    Lay<RuleFollowed>("RightTurn", 10, 2, "Right");
    Lay<RuleFollowed>("LeftTurn", 40, 2, "Left");
    Arm();
    // Text is drawn white unless told otherwise: another colour shows what the pop-ups do to it.
    ui->popUpText->color = engine::Color::Yellow();
    Click("rightIndic");
    DriveTo(16, 8);
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(Rules(), 1);
    EXPECT_EQ(TextOf("cashAmount"), "500");
    EXPECT_TRUE(Shown("flyingCoin"));
    EXPECT_EQ(ui->effectImg->color, ui->ruleFollowColor);
    EXPECT_EQ(ui->popupImage->color, ui->ruleFollowColor);
    EXPECT_EQ(ColorOf("popUpText"), engine::Color::Yellow()) << "a reward leaves the text's colour alone";
    EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.ruleFollowSound);

    // Leaves nothing to take. The fine total must also stay at 0, because this zone counts the
    // coins it took and not the violations.
    SetCash(0);
    DriveTo(46, 8);
    EXPECT_EQ(TextOf("popUpText"), "No Indicator");
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Fines(), 0);
    EXPECT_EQ(ui->effectImg->color, ui->ruleViolateColor);
    EXPECT_EQ(ColorOf("popUpText"), engine::Color::White()) << "even a fine that takes nothing";
}

// ==== Traffic-light zones ====

// Three lamp entities of a pole, with exactly `lit` switched on ("red", "yellow", "green" or "").
struct Pole {
    // These point at entities owned by the scene, so a Pole must not be used after the level has
    // been restarted.
    engine::Entity* red = nullptr;
    engine::Entity* yellow = nullptr;
    engine::Entity* green = nullptr;
    // At most one lamp ends up lit. A text that matches no colour, such as the empty one, switches
    // all three off.
    void Light(const std::string& lit) {
        red->SetActive(lit == "red");
        yellow->SetActive(lit == "yellow");
        green->SetActive(lit == "green");
    }
};

// Creates a light zone together with its three lamps and wires them up. The zone holds the same
// lamp entities as the returned Pole, so a test can change the light while the car is already
// inside.
Pole LayLight(RuleZoneFixture& f, const std::string& name, float z, const std::string& lit) {
    Pole pole;
    auto* zone = f.Lay<SignalFollowed>(name, z);
    f.Build([&](engine::World& w) {
        pole.red = w.CreateEntity(name + "Red");
        pole.yellow = w.CreateEntity(name + "Yellow");
        pole.green = w.CreateEntity(name + "Green");
    });
    zone->redLight = pole.red;
    zone->yellowLight = pole.yellow;
    zone->greenLight = pole.green;
    pole.Light(lit);
    return pole;
}

// The log flag sets reversing apart from a zone that simply failed to react: both leave cash and
// text alone, but only the judged reversal logs a line.
struct LightCase {
    const char* name;
    const char* lit;
    bool reverse;
    int startCash;
    const char* popUp;
    int cash;
    int fines;
    bool nothingHappenLogged;
};

// Only a lit red lamp is fined, 100 if there are coins; yellow pays 500 just as green does.
// Leaving backwards logs one line and changes nothing, whichever lamp is lit.
TEST_F(RuleZones, LightZonesPayGreenAndYellowFineRedAndIgnoreReversing) {
    const LightCase cases[] = {
        {"green", "green", false, 0, "Green Light", 500, 0, false},
        {"yellow counts as not red", "yellow", false, 0, "Green Light", 500, 0, false},
        {"red with coins", "red", false, 500, "No Stopping on Red Light", 400, 100, false},
        {"red at 0 coins", "red", false, 0, "No Stopping on Red Light", 0, 0, false},
        {"reversing out", "green", true, 500, "", 500, 0, true},
        {"reversing out on red", "red", true, 500, "", 500, 0, true},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A level of its own for each case: the green-light reward is paid once per level.
        Restart();
        LayLight(*this, "Light", 10, c.lit);
        Arm();
        SetCash(c.startCash);
        GlobalManager::Instance().totalFine = 0;
        // Taken before the drive, so that lines logged by earlier cases do not count towards this
        // one.
        const int nothingBefore = LogCount("Nothing Happen");
        if (c.reverse) {
            // The car still faces +z but moves from 16 back to 4, so it leaves the zone in reverse
            // rather than driving the wrong way.
            PlaceCar(16);
            DriveTo(4, -6);
        } else {
            PlaceCar(4);
            DriveTo(16, 8);
        }
        EXPECT_EQ(TextOf("popUpText"), c.popUp);
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(Fines(), c.fines);
        EXPECT_EQ(LogCount("Nothing Happen") - nothingBefore, c.nothingHappenLogged ? 1 : 0);
        // The flag records that the level's green-light reward was paid. A red fine leaves it
        // false, which is what lets later light zones go on judging.
        EXPECT_EQ(GlobalManager::Instance().isAmountAdded, std::string(c.popUp) == "Green Light");
    }
}

// While the car is inside, the zone copies the lit lamp to the panel step by step, so the test
// changes the lamps without moving the car. If no lamp is lit, the last picture stays.
TEST_F(RuleZones, LightDisplayMirrorsThePoleWhileInsideAndHidesAfterward) {
    Pole pole = LayLight(*this, "Light", 10, "red");
    Arm();
    PlaceCar(9);
    Frames(3);
    auto* anim = ui->signalLightPanel->GetComponent<engine::Animator>();
    EXPECT_TRUE(Shown("signalLightPanel"));
    EXPECT_TRUE(anim->GetBool("showSignal"));
    EXPECT_TRUE(Shown("redLight"));
    EXPECT_FALSE(Shown("yellowLight"));
    EXPECT_FALSE(Shown("greenLight"));
    pole.Light("yellow");
    Frames(3);
    EXPECT_FALSE(Shown("redLight"));
    EXPECT_TRUE(Shown("yellowLight"));
    pole.Light("green");
    Frames(3);
    EXPECT_TRUE(Shown("greenLight"));
    EXPECT_FALSE(Shown("yellowLight"));
    pole.Light("");
    Frames(3);
    EXPECT_TRUE(Shown("greenLight")) << "a pole with nothing lit changes nothing";

    // Puts the lamps back on green so that leaving earns the reward, whose coin and effect are
    // checked along with the panel.
    pole.Light("green");
    DriveTo(16, 8);
    // Hiding happens in two stages: the animator flag drops on leaving, while the panel itself is
    // only required to be gone after the 3.1 s wait.
    EXPECT_FALSE(anim->GetBool("showSignal"));
    EXPECT_TRUE(Shown("flyingCoin"));
    Tick(3.1);
    EXPECT_FALSE(Shown("signalLightPanel"));
    EXPECT_FALSE(Shown("flyingCoin"));
    EXPECT_FALSE(Shown("effectImg"));
}

// The first reward closes all later light zones of the level, for fines as well as for rewards.
// Red zones met before it each fine, because a fine does not set the shared flag.
TEST_F(RuleZones, OneGreenLightRewardPerLevelWhileRedFinesRepeatBeforeIt) {
    LayLight(*this, "A", 10, "red");
    LayLight(*this, "B", 30, "red");
    LayLight(*this, "C", 50, "green");
    LayLight(*this, "D", 70, "red");
    LayLight(*this, "E", 90, "green");
    Arm();
    SetCash(1000);
    DriveTo(96, 8);
    // A and B fine, C pays, D and E judge nothing.
    EXPECT_EQ(Cash(), 1000 - 200 + 500);
    EXPECT_EQ(Fines(), 200);
    EXPECT_EQ(Rules(), 1);

    // The next attempt's light zones reset the shared flag when they are made.
    Restart();
    LayLight(*this, "Again", 10, "green");
    Arm();
    EXPECT_FALSE(GlobalManager::Instance().isAmountAdded);
    DriveTo(16, 8);
    // The new attempt starts without coins, so the 500 comes from this zone alone and not from the
    // 1300 of the attempt before.
    EXPECT_EQ(Cash(), 500);
}

// The waits pick one moment in each lamp phase of the pole's cycle, the last of them just after
// the go phase has run out.
struct PoleCase {
    const char* name;
    double wait; // seconds after the pole starts a 10 s go phase
    const char* popUp;
};

// The zone and the pole share only the lamp entities. The pole switches them on its own clock and
// the zone looks at which is lit, so this covers the two working together without lamps set by
// hand.
TEST_F(RuleZones, ALightZoneJudgesByTheLampsItsPoleSwitches) {
    const PoleCase cases[] = {
        {"opening yellow", 0.5, "Green Light"},
        {"green", 4.0, "Green Light"},
        {"closing yellow", 8.0, "Green Light"},
        {"red after the go phase", 10.5, "No Stopping on Red Light"},
    };
    for (const PoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        TrafficPole* pole = nullptr;
        // All lamps start dark, so whatever the zone sees later was switched by the pole.
        Pole lamps = LayLight(*this, "Light", 10, "");
        Build([&](engine::World& w) {
            engine::Entity* e = w.CreateEntity("Pole");
            pole = e->AddComponent<TrafficPole>();
            pole->redLight = lamps.red;
            pole->yellowLight = lamps.yellow;
            pole->greenLight = lamps.green;
            pole->StopCollider = w.CreateEntity("StopLine", e);
            pole->greenTime = TrafficPole::kGoPhase;
        });
        SetCash(500);
        // The drive adds to this wait: 9 units at 10 m/s take 0.9 s. The 10.5 s case is therefore
        // judged no later than about 11.4 s into the cycle, and the 0.5 s case by about 1.4 s.
        Tick(c.wait);
        PlaceCar(7);
        DriveTo(16, 10);
        EXPECT_EQ(TextOf("popUpText"), c.popUp);
    }
}

// ==== Stop lines and instruction zones ====

struct StopCase {
    const char* name;
    // Together with the stop and leave fields this fixes the lowest speed inside the line. 1.5 m/s
    // reads 5.4 km/h and still counts as a stop, 2 m/s reads 7.2 km/h and does not.
    float approach; // m/s into the line
    bool press;     // the stop control is pressed inside the line
    bool stop;      // the car stands still inside the line for a moment
    float leave;    // m/s out of the line: positive forward, negative backing out
    const char* popUp;
    int cash; // from 500
    int fines;
    bool zoneDisarmed;
};

// Payment needs both a press inside the line and a low enough speed there; either one alone is
// fined 100. Backing out is neither paid nor fined, but it still uses up the line.
TEST_F(RuleZones, StopLinesPayAFullStopWithTheControlPressedAndFineTheRest) {
    const StopCase cases[] = {
        {"pressed, stopped, on", 5, true, true, 5, "Stop on Intersection", 1000, 0, true},
        {"pressed, crawling at 5.4 km/h", 1.5f, true, false, 1.5f, "Stop on Intersection", 1000, 0, true},
        {"pressed, never below 7.2 km/h", 2, true, false, 2, "Stop on Intersection not follow", 400, 100,
         true},
        {"pressed, fast", 10, true, false, 10, "Stop on Intersection not follow", 400, 100, true},
        {"stopped, never pressed", 5, false, true, 5, "Stop on Intersection not follow", 400, 100, true},
        {"pressed, stopped, backing out", 5, true, true, -5, "", 500, 0, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The attempt's first stop line explains the rule; the line under test is the second.
        Lay<StopRuleTrigger>("FirstStop", 10);
        // Only this second line is examined, so its pointer is kept for the collider check at the
        // end.
        auto* line = Lay<StopRuleTrigger>("Stop", 30);
        Arm();
        DriveTo(6, 5);
        // Rolls for a set time instead of driving to a position, because the first line holds the
        // car as soon as it gets there and a target beyond it would not be reached.
        Roll(5, 0.5);
        ASSERT_TRUE(Shown("instructionPanel"));
        Click("okInstructionBtn");
        DriveTo(16, 5);
        ASSERT_EQ(Cash(), 500) << "the first line pays for the stop it made the car do";
        // Clears what the first line left behind, so that the fines and the message below belong
        // to the second line alone.
        GlobalManager::Instance().totalFine = 0;
        ui->popUpText->text = "";

        // Into the line, still rolling.
        DriveTo(28, c.approach, false);
        EXPECT_FALSE(Shown("instructionPanel"));
        if (c.press) {
            // Pressed and released at once: the line has to remember the press, as the control is
            // no longer down when the car stops or leaves.
            ASSERT_TRUE(Press("customBtn"));
            Release("customBtn");
        }
        if (c.stop) Roll(0, 0.3);
        // Forward drives end at 36, beyond the line at 30. Backing out ends at 20, on the side the
        // car came from.
        if (c.leave > 0)
            DriveTo(36, c.leave);
        else
            DriveTo(20, c.leave);
        EXPECT_EQ(TextOf("popUpText"), c.popUp);
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(Fines(), c.fines);
        // The collider is checked for the backing-out case too, where the cash gives no hint that
        // the line is spent.
        EXPECT_EQ(!line->GetComponent<engine::BoxCollider>()->enabled(), c.zoneDisarmed);
        if (std::string(c.popUp) == "Stop on Intersection") {
            // A press left standing could otherwise be credited to the next stop line.
            EXPECT_FALSE(ui->customBtn->isButtonPressed) << "a paid stop clears the control";
        }
    }
}

// A desktop player brakes with S, Down or Space (a gamepad's D-pad and A button arrive as those keys);
// a stop made that way is the stop the touch player makes with the pedal.
TEST_F(RuleZones, AStopMadeWithTheKeysIsPaidLikeOneMadeWithThePedal) {
    // All four ways run through the same course and must end with the same 1000 coins: 500 from
    // the first line and 500 from the second.
    for (const char* brake : {"pedal", "s", "down", "space"}) {
        SCOPED_TRACE(brake);
        Restart();
        Lay<StopRuleTrigger>("FirstStop", 10);
        Lay<StopRuleTrigger>("Stop", 30);
        Arm();
        DriveTo(6, 5);
        Roll(5, 0.5);
        Click("okInstructionBtn");
        DriveTo(16, 5);
        ASSERT_EQ(Cash(), 500);
        ui->popUpText->text = "";

        DriveTo(28, 5, false);
        const bool pedal = std::string(brake) == "pedal";
        if (pedal) {
            ASSERT_TRUE(Press("customBtn"));
            Release("customBtn");
        } else {
            // A key is held down through the standstill and let go before driving on, while the
            // pedal is only tapped. Both have to leave the line with a stop on record.
            ASSERT_TRUE(Key(brake, true));
        }
        Roll(0, 0.3);
        if (!pedal) {
            ASSERT_TRUE(Key(brake, false));
        }
        DriveTo(36, 5);
        EXPECT_EQ(TextOf("popUpText"), "Stop on Intersection");
        EXPECT_EQ(Cash(), 1000);
        EXPECT_EQ(Fines(), 0);
    }
}

// The car comes to a full stop inside the second line, so the early press is the only thing amiss.
// At 20 the car is between the two lines, and a press made there must not carry over.
TEST_F(RuleZones, APressBeforeTheLineDoesNotCount) {
    Lay<StopRuleTrigger>("FirstStop", 10);
    Lay<StopRuleTrigger>("Stop", 30);
    Arm();
    DriveTo(6, 5);
    Roll(5, 0.5);
    Click("okInstructionBtn");
    DriveTo(20, 5);
    ASSERT_TRUE(Press("customBtn"));
    Release("customBtn");
    DriveTo(28, 5);
    Roll(0, 0.3);
    DriveTo(36, 5);
    EXPECT_EQ(TextOf("popUpText"), "Stop on Intersection not follow");
}

// Which instruction zone a case lays: a rule alert or a stop line.
enum class Instruction { RuleAlertZone, StopLine };

// The zone shows its text, makes the body kinematic and zeroes the speed until OK is clicked. A
// later zone of the same kind then lets the car through, so the explanation appears once per
// attempt.
TEST_F(RuleZones, InstructionZonesHoldTheCarUntilOkAndOnlyTheFirstOfAKindShows) {
    for (Instruction kind : {Instruction::RuleAlertZone, Instruction::StopLine}) {
        SCOPED_TRACE(kind == Instruction::RuleAlertZone ? "rule alert" : "stop line");
        Restart();
        std::string expected;
        if (kind == Instruction::RuleAlertZone) {
            Lay<RuleAlert>("Alert1", 10)->instructionTxt = "Keep left.";
            Lay<RuleAlert>("Alert2", 30)->instructionTxt = "Second alert.";
            expected = "Keep left.";
        } else {
            Lay<StopRuleTrigger>("Stop1", 10);
            Lay<StopRuleTrigger>("Stop2", 30);
            expected = StopRuleTrigger::kInstruction;
        }
        Arm();
        if (kind == Instruction::RuleAlertZone) {
            // The flag for alerts already shown is kept in the save data. Checking it here and
            // again below shows that the first zone is what sets it.
            EXPECT_FALSE(SaveData::Instance->ruleAlert);
        }

        DriveTo(6, 5);
        Roll(5, 0.5);
        EXPECT_TRUE(Shown("instructionPanel"));
        EXPECT_EQ(TextOf("instructTxt"), expected);
        EXPECT_TRUE(Body()->isKinematic);
        EXPECT_EQ(Controller()->speed, 0.0f);
        // Without the hold, one second at 5 m/s would carry the car about 5 units on, far more
        // than the 0.01 allowed below.
        const float heldAt = CarZ();
        Roll(5, 1.0);
        EXPECT_NEAR(CarZ(), heldAt, 0.01f) << "the held car does not move";
        if (kind == Instruction::RuleAlertZone) {
            EXPECT_TRUE(SaveData::Instance->ruleAlert);
            // Searches the raw text, including the space after the colon, so this depends on how
            // the file is formatted as well as on the value.
            EXPECT_NE(SavedFile().find("\"ruleAlert\": true"), std::string::npos);
        }

        Click("okInstructionBtn");
        EXPECT_FALSE(Shown("instructionPanel"));
        EXPECT_FALSE(Body()->isKinematic);
        DriveTo(28, 5);
        EXPECT_FALSE(Shown("instructionPanel")) << "the second zone of the kind stays quiet";
        EXPECT_FALSE(Body()->isKinematic);
    }
}

// ==== Overtaking ====

struct OvertakeCase {
    const char* name;
    int startCash;
    bool facingPlusZ;
    // Velocity is along the world's z axis, not relative to the car. At -8 a car facing +z is
    // reversing, while one facing -z is driving forward the wrong way.
    float vz;
    bool fined;
    int cash;
};

// The fine comes as the rear bumper leaves the zone while the car moves forward the right way.
// Reversing through and driving the wrong way cross the same zone without any effect.
TEST_F(RuleZones, OvertakingIsFinedWhenTheRearLeavesForwardEvenAtZeroCoins) {
    const OvertakeCase cases[] = {
        {"with coins", 500, true, 8, true, 400},
        {"at 0 coins", 0, true, 8, true, 0},
        {"reversing through", 500, true, -8, false, 500},
        {"wrong way", 500, false, -8, false, 500},
    };
    for (const OvertakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The bumpers belong to the car, and the restart has just made a new one, so they are
        // fitted again for each case.
        FitBumpers();
        Lay<OverTakingRule>("Overtake", 20, 6);
        Arm();
        SetCash(c.startCash);
        GlobalManager::Instance().totalFine = 0;
        // True means that no overtaking has been fined yet, and the fine turns it false. It
        // outlives a restart, so each case has to set it back by hand.
        GlobalManager::Instance().isOverTaken = true;
        ui->popUpText->text = "";
        if (c.vz > 0) {
            PlaceCar(10, c.facingPlusZ);
            DriveTo(30, c.vz);
        } else {
            PlaceCar(30, c.facingPlusZ);
            DriveTo(10, c.vz);
        }
        EXPECT_EQ(Cash(), c.cash);
        // Holds at 0 coins too: this zone adds 100 to the fine total even when there is nothing to
        // take, unlike the turn and light zones, which leave the total alone then.
        EXPECT_EQ(Fines(), c.fined ? 100 : 0);
        EXPECT_EQ(GlobalManager::Instance().isOverTaken, !c.fined);
        EXPECT_EQ(TextOf("popUpText"), c.fined ? "Overtaking Rules Not Follow" : "");
        // The fine switches the rear bumper's collider off, so the same crossing cannot be fined a
        // second time.
        EXPECT_EQ(backBumper->enabled(), !c.fined);
    }
}

// After a fine the rear bumper stays off until the front enters an overtaking zone again. The
// second drive must therefore bring the fines to 200 and the cash from 900 to 800.
TEST_F(RuleZones, AnOvertakingZoneReArmsWhenTheFrontEntersAgain) {
    FitBumpers();
    Lay<OverTakingRule>("Overtake", 20, 6);
    Arm();
    SetCash(1000);
    PlaceCar(10);
    DriveTo(30, 8);
    ASSERT_EQ(Fines(), 100);
    EXPECT_FALSE(backBumper->enabled());
    EXPECT_TRUE(Shown("effectImg"));
    Tick(1.1);
    EXPECT_FALSE(Shown("effectImg"));

    PlaceCar(10);
    DriveTo(30, 8);
    EXPECT_EQ(Fines(), 200);
    EXPECT_EQ(Cash(), 800);
}

// This zone pays as long as isOverTaken is still true. The coins go 500, 1000, then 900 after the
// overtaking fine, and the zone at 70 adds nothing because the fine has cleared the flag.
TEST_F(RuleZones, KeepingBehindPaysOnEveryExitUntilTheFirstOvertakeOfTheRun) {
    FitBumpers();
    Lay<OverTakeRuleFollowed>("KeepBehind", 10);
    Lay<OverTakingRule>("Overtake", 40, 6);
    Lay<OverTakeRuleFollowed>("KeepBehindAfter", 70);
    Arm();
    DriveTo(16, 8);
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(TextOf("popUpText"), "No OverTaken Rule Follow");
    EXPECT_TRUE(Shown("flyingCoin"));
    // The zone stays armed: each exit pays.
    PlaceCar(4);
    DriveTo(16, 8);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(Rules(), 2);

    // One drive crosses both the overtaking zone at 40 and the second keep-behind zone at 70, so
    // the order of the two decides the result.
    DriveTo(76, 8);
    EXPECT_FALSE(GlobalManager::Instance().isOverTaken);
    EXPECT_EQ(Cash(), 900) << "the overtake fine, and nothing from the zone after it";

    // Nothing sets the flag back, not even a new attempt.
    Restart();
    Lay<OverTakeRuleFollowed>("KeepBehind", 10);
    Arm();
    DriveTo(16, 8);
    // A new attempt starts at 0 coins. A payment here would show 500, so 0 means that the cleared
    // flag came through the restart.
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(GlobalManager::Instance().isOverTaken);
}

// Every kind of zone that pays goes through the one coin ledger: at the top of the int range the
// level's coins and their read-out stay at the limit instead of wrapping to a negative number.
TEST_F(RuleZones, ZonesPayingAtTheIntLimitKeepTheCoinsThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        // Takes the fixture and the position as arguments, so each zone is laid only when its case
        // is reached and at that case's own place on the road.
        std::function<void(RuleZones&, float z)> lay;
        const char* indicator; // switched on before the zone, or nullptr
    };
    const Case cases[] = {
        {"turn with the indicator", [](RuleZones& t, float z) { t.Lay<RuleFollowed>("Turn", z, 2, "Right"); },
         "rightIndic"},
        {"reward pickup", [](RuleZones& t, float z) { t.Lay<GiveReward>("Pickup", z); }, nullptr},
        {"keeping behind", [](RuleZones& t, float z) { t.Lay<OverTakeRuleFollowed>("KeepBehind", z); },
         nullptr},
    };
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.lay(*this, z);
        Arm();
        PlaceCar(z - 6);
        // A reward of 500 on top of this would go 400 past the largest int. The addition has to be
        // limited beforehand, since signed overflow is undefined in C++.
        SetCash(kMax - 100);
        // The level is not restarted between cases, so the rule count keeps growing and only the
        // difference is compared.
        const int rules = Rules();
        if (c.indicator) Click(c.indicator);
        DriveTo(z + 6, 8);
        EXPECT_EQ(Rules(), rules + 1) << "the zone paid";
        EXPECT_EQ(Cash(), kMax);
        // The read-out is compared with the 32-bit limit written out, so a wrapped or shortened
        // number on screen would be noticed even if the stored value were right.
        EXPECT_EQ(TextOf("cashAmount"), "2147483647");
        Car()->BothIndicators(false);
        z += 40;
    }
}

} // namespace
} // namespace careertest
