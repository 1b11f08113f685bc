// Fine zones, reward pickups, wrong-lane warnings, lane switches and pedestrians, met by driving the
// career car through them.
#include "RuleZoneFixture.h"

#include "career/AccidentDetector.h"
#include "career/GivePenality.h"
#include "career/GiveReward.h"
#include "career/WarningColliderOnOff.h"
#include "career/WarningPopUp.h"
#include "world/Civilian_move.h"

#include "core/GlobalManager.h"

#include "engine/Device.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "vehicle/VehicleSceneRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace careertest {
namespace {

// Adds access to the one looping source the wrong-lane tests watch. The source belongs to the game
// manager, so both helpers need a running level.
class Hazards : public RuleZoneFixture {
public:
    engine::AudioSource* Warning() const { return gm->warningAudio.Get(); }
    // The clip lasts 2 s so that a later 3 s wait outlasts one play-through; a source that did not
    // loop would have gone quiet by then. Call it before the car enters a warning zone.
    void GiveWarningSound() { Warning()->clip = std::make_shared<engine::AudioClip>("wrongLane", 2.0f); }
};

// The expected values are totals over two passes through the same zone: 500 coins less two fines
// of 100 leave 300, and the fines add up to 200.
struct FineCase {
    const char* name;
    int startCash;
    int cash;  // after two entries
    int fines; // added by them
};

// Two passes per case show that the zone stays armed after a fine. With no coins neither the cash
// nor the fine total moves, yet the message, the colours and the sound are still expected.
TEST_F(Hazards, AFineZoneFinesOnEveryEntryButTakesNothingAtZeroCoins) {
    const FineCase cases[] = {
        {"with coins", 500, 300, 200},
        {"at 0 coins", 0, 0, 0},
    };
    // Zones from earlier cases stay in the scene, so each case gets its own stretch of road. The
    // second zone lies at 50 and the car starts at 44, well past the first one at 10.
    float z = 10;
    for (const FineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lay<GivePenality>("Fine", z)->ruleTxt = "Do not honk near the school.";
        SetCash(c.startCash);
        // The total lives in the global singleton and outlasts a case. Without this reset the 0
        // coins case would still read 200 from the case before it.
        GlobalManager::Instance().totalFine = 0;
        // Text is drawn white unless told otherwise: another colour shows that the fine whitens it.
        ui->popUpText->color = engine::Color::Yellow();
        PlaceCar(z - 6);
        DriveTo(z + 6, 8);
        EXPECT_EQ(TextOf("popUpText"), "Do not honk near the school.");
        EXPECT_EQ(ColorOf("popUpText"), engine::Color::White());
        EXPECT_EQ(ui->effectImg->color, ui->ruleViolateColor);
        EXPECT_EQ(ui->popupImage->color, ui->ruleViolateColor);
        EXPECT_EQ(sound->effects_Source->clip, sound->soundHolder->sfxSounds.ruleViolationSound);
        EXPECT_TRUE(Shown("effectImg"));
        // Waits out the effect picture, so that the second pass begins with no effect left over
        // from the first.
        Tick(3.1);
        EXPECT_FALSE(Shown("effectImg"));
        PlaceCar(z - 6);
        DriveTo(z + 6, 8);
        EXPECT_EQ(Cash(), c.cash);
        EXPECT_EQ(Fines(), c.fines);
        EXPECT_EQ(TextOf("cashAmount"), std::to_string(c.cash));
        z += 40;
    }
}

// The pickup switches its own collider off when it pays. The second drive over the same stretch
// must therefore leave the cash at 500 rather than 1000, and the rule count at 1.
TEST_F(Hazards, ARewardPickupPaysOnceThenLetsTheCarPass) {
    auto* pickup = Lay<GiveReward>("Pickup", 10);
    pickup->popupText = "Bonus Coins";
    // Other button sounds may have played before, so the test compares play counts instead of
    // expecting a fixed number.
    const int clicksBefore = sound->buttonSource->playCount();
    DriveTo(16, 8);
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(Rules(), 1);
    EXPECT_EQ(TextOf("popUpText"), "Bonus Coins");
    EXPECT_EQ(TextOf("cashAmount"), "500");
    EXPECT_TRUE(Shown("flyingCoin"));
    EXPECT_EQ(ui->effectImg->color, ui->ruleFollowColor);
    EXPECT_EQ(ui->popupImage->color, ui->ruleFollowColor);
    EXPECT_EQ(sound->buttonSource->playCount(), clicksBefore + 1);
    EXPECT_EQ(sound->buttonSource->clip, sound->soundHolder->sfxSounds.ruleFollowSound);
    EXPECT_FALSE(sound->buttonSource->isPlaying()) << "the effect sounds are stopped at once";
    EXPECT_FALSE(pickup->GetComponent<engine::BoxCollider>()->enabled());
    Tick(2.1);
    EXPECT_FALSE(Shown("flyingCoin"));
    EXPECT_FALSE(Shown("effectImg"));

    PlaceCar(4);
    DriveTo(16, 8);
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(Rules(), 1);
}

// Entering starts the sound once and sets it looping; leaving has to undo both and hide the
// pop-up, since a loop flag left on would affect whatever the source plays next.
TEST_F(Hazards, TheWrongLaneWarningLoopsWhileInsideAndStopsOnLeaving) {
    GiveWarningSound();
    Lay<WarningPopUp>("WrongLane", 10, 6);
    DriveTo(10, 8);
    Frames(3);
    EXPECT_TRUE(Shown("warningPopup"));
    EXPECT_EQ(TextOf("warningTxt"), WarningPopUp::kWarningText);
    EXPECT_TRUE(Warning()->isPlaying());
    EXPECT_TRUE(Warning()->loop);
    Tick(3); // longer than the clip: it keeps looping
    EXPECT_TRUE(Warning()->isPlaying());
    EXPECT_EQ(Warning()->playCount(), 1) << "started once, not restarted every step";

    DriveTo(20, 8);
    EXPECT_FALSE(Shown("warningPopup"));
    EXPECT_FALSE(Warning()->isPlaying());
    EXPECT_FALSE(Warning()->loop);
}

TEST_F(Hazards, AfterTheFinishTheWrongLaneShowsNothing) {
    GiveWarningSound();
    Lay<WarningPopUp>("WrongLane", 10, 6);
    // Set before the car reaches the zone. The zone, clip and drive match the looping test, so
    // this flag alone accounts for the silence.
    gm->isGameOver = true;
    DriveTo(10, 8);
    Tick(0.5);
    EXPECT_FALSE(Shown("warningPopup"));
    EXPECT_FALSE(Warning()->isPlaying());
}

TEST_F(Hazards, ALaneSwitchDisarmsTheWrongLaneAndSilencesItsWarning) {
    GiveWarningSound();
    WarningPopUp* thisLane = Lay<WarningPopUp>("WrongLaneHere", 10, 20);
    WarningPopUp* otherLane = Lay<WarningPopUp>("WrongLaneThere", 40, 20);
    // The two lanes must start in opposite states. If the other lane were active from the start,
    // the later check that it is active would pass even if the switch did nothing to it.
    otherLane->entity()->SetActive(false);
    auto* laneSwitch = Lay<WarningColliderOnOff>("LaneSwitch", 16);
    laneSwitch->colliders = {thisLane->entity(), otherLane->entity()};
    // The car is put straight into the first lane's zone, so the warning already runs before the
    // switch is touched. The two assertions below make sure there is something to silence.
    PlaceCar(4);
    Frames(3);
    ASSERT_TRUE(Warning()->isPlaying());
    ASSERT_TRUE(Shown("warningPopup"));

    // The drive ends short of the switch's centre at 16, so it is the car's front that touches it
    // while the car still stands in the first lane's stretch. The warning therefore has to end
    // through the switch, not through an ordinary exit.
    DriveTo(13.5f, 4);
    EXPECT_TRUE(Logged("name: LaneSwitch"));
    EXPECT_FALSE(thisLane->entity()->activeSelf());
    EXPECT_TRUE(otherLane->entity()->activeSelf());
    EXPECT_FALSE(Warning()->isPlaying());
    EXPECT_FALSE(Warning()->loop);
    EXPECT_FALSE(Shown("warningPopup"));
}

// The two speeds lie on either side of the limit of 5 on the speedometer: 1 m/s reads 3.6 and
// spares the pedestrian, 4 m/s reads 14.4 and knocks them down.
struct HitCase {
    const char* name;
    float vz; // m/s; the speedometer reads 3.6 times this
    bool knockedDown;
};

TEST_F(Hazards, APedestrianHitAtFiveOrMoreFallsAndIsRemovedFourSecondsLater) {
    // A precondition of the whole test: the car being driven must also be the one registered as
    // the player's vehicle.
    ASSERT_EQ(vehicle::VehicleSceneRegistry::ActivePlayerVehicle(), Controller());
    const HitCase cases[] = {
        {"3.6 km/h", 1.0f, false},
        {"14.4 km/h", 4.0f, true},
    };
    // The car's bumper is what knocks pedestrians down.
    Build([&](engine::World& w) {
        // The bumper is a child of the car, so it moves with it. Its box is 0.4 deep and centred
        // 2.0 ahead, which puts its front face 2.2 ahead of the car's origin.
        engine::Entity* bumper = w.CreateEntity("Bumper", Car()->entity());
        bumper->tag = AccidentDetector::kHitTag;
        bumper->transform.localPosition = {0, 0, 2.0f};
        auto* box = bumper->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.6f, 1.0f, 0.4f};
    });
    float z = 10;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Entity* walker = nullptr;
        Build([&](engine::World& w) {
            walker = w.CreateEntity("Pedestrian");
            walker->transform.SetPosition({kLaneX, 0, z});
            walker->AddComponent<engine::BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
            walker->GetComponent<engine::BoxCollider>()->isTrigger = true;
            walker->AddComponent<engine::Animator>();
            walker->AddComponent<engine::AudioSource>()->playOnAwake = false;
            walker->AddComponent<Civilian_move>();
            walker->AddComponent<AccidentDetector>()->audioClip =
                std::make_shared<engine::AudioClip>("scream", 1.0f);
        });
        // The reference turns false once the entity is destroyed, which the last check relies on.
        // The raw pointer must not be used after the removal.
        engine::Ref<engine::Entity> pedestrian = walker;
        const int vibrationsBefore = engine::Device::VibrateCount();
        // The bumper's front face starts at z - 1.8, short of the pedestrian's near side at z -
        // 0.25, and ends at z + 1.2. Each case thus begins clear of the pedestrian and passes
        // through them once.
        PlaceCar(z - 4);
        DriveTo(z - 1, c.vz);
        auto* anim = walker->GetComponent<engine::Animator>();
        EXPECT_EQ(anim->GetTrigger("Dead"), c.knockedDown);
        EXPECT_EQ(walker->GetComponent<Civilian_move>()->enabled(), !c.knockedDown);
        EXPECT_EQ(engine::Device::VibrateCount() - vibrationsBefore, c.knockedDown ? 1 : 0);
        EXPECT_EQ(walker->GetComponent<engine::AudioSource>()->oneShotCount(), c.knockedDown ? 1 : 0);
        // The drive after contact counts towards the four seconds too: from z - 2.45 to z - 1 at 4
        // m/s takes about 0.36 s. Adding 3.5 s stays just under the limit, and one more second
        // goes past it.
        Tick(3.5);
        EXPECT_TRUE(pedestrian) << "still lying there before 4 s";
        Tick(1.0);
        EXPECT_EQ(static_cast<bool>(pedestrian), !c.knockedDown);
        z += 20;
    }
}

} // namespace
} // namespace careertest
