// The player car in a career level: indicators and their tick, headlights of the night lesson, cruise
// control on a real pedal, traffic contacts on the physics bridge, the finish camera and the set-up.
#include "CareerFixture.h"

#include "career/CarBehavior.h"

#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "vehicle/PedalInput.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Plays short career levels and checks what the player's car does with its lamps, pedal, contacts
// and cameras. The common fixture adds shortcuts for the shared counters, the button sound source
// and the held state of a lesson. Most tests start a level, put the body or a lamp hint into a
// known state, act through a button or a direct call, and read the result from the car, the
// display and GlobalManager. The traffic tests extend this with a van that is pushed against the
// car and taken away again.
constexpr int kPlainLevel = 2; // no lesson of its own

class CarBehaviorTest : public careertest::CareerFixture {
protected:
    GlobalManager& global() { return GlobalManager::Instance(); }
    AudioSource& button() { return *sound->buttonSource; }
    // Child 2 of a lamp button is its "On" mark.
    bool Mark(const char* indicator) { return Named(indicator)->GetChild(2)->activeSelf(); }
    // The tick counts as running only if the source is playing, looped and holding the indicator
    // clip. The clip pointer is tested before its name is read, so an empty source gives false.
    bool TickRunning() {
        return button().isPlaying() && button().loop && button().clip &&
               button().clip->name == "indicatorSound";
    }
    // The held car of a lesson; released means drag 0.01 and not kinematic.
    void HoldCar() {
        Body()->isKinematic = true;
        Body()->drag = 5;
    }
    // Drag is a float, so it is compared with a small tolerance.
    bool Released() { return !Body()->isKinematic && std::abs(Body()->drag - 0.01f) < 1e-6f; }
};

TEST_F(CarBehaviorTest, IndicatorPressesLightOneLampWithItsMarkAndTick) {
    struct Case {
        const char* presses; // L or R, in order
        bool left, right, tick;
    };
    // Pressing the other side switches over: after "LR" only the right lamp is lit. Pressing the
    // same side again turns it off, so "LL" ends dark, and "LRR" shows that the left lamp does not
    // return when the right one goes out.
    const Case cases[] = {
        {"L", true, false, true},     {"R", false, true, true},    {"LR", false, true, true},
        {"RL", true, false, true},    {"LL", false, false, false}, {"RR", false, false, false},
        {"LRR", false, false, false},
    };
    for (const Case& c : cases) {
        // Each case loads the level afresh, so no lamp state carries over from the previous one.
        StartLevel(kPlainLevel);
        for (const char* p = c.presses; *p; ++p)
            Click(*p == 'L' ? "HUD/leftIndic" : "HUD/rightIndic");
        CarBehavior* car = Car();
        SCOPED_TRACE(c.presses);
        EXPECT_EQ(car->leftOn, c.left);
        EXPECT_EQ(car->rightOn, c.right);
        EXPECT_EQ(car->indicators[0]->activeSelf(), c.left) << "leftOn follows the lamp";
        EXPECT_EQ(car->indicators[1]->activeSelf(), c.right) << "rightOn follows the lamp";
        EXPECT_EQ(Mark("leftIndic"), c.left);
        EXPECT_EQ(Mark("rightIndic"), c.right);
        EXPECT_EQ(TickRunning(), c.tick);
        if (!c.tick) {
            EXPECT_FALSE(button().loop) << "a stopped tick leaves the button source unlooped";
        }
    }
}

TEST_F(CarBehaviorTest, RightIndicatorReleasesTheCarOnlyInTheIndicatorLesson) {
    // Level 1 is the indicator lesson; the plain level is the counter-check, where the same click
    // must leave the car held.
    for (int level : {1, kPlainLevel}) {
        StartLevel(level);
        HoldCar();
        // The hint is shown by hand in both levels, so that hiding it, or leaving it alone, can be
        // observed.
        Named("rightIndic")->GetChild(0)->SetActive(true);
        Click("HUD/rightIndic");
        SCOPED_TRACE(level);
        EXPECT_EQ(Released(), level == 1);
        EXPECT_EQ(Named("rightIndic")->GetChild(0)->activeSelf(), level != 1) << "the lesson's hint";
    }
}

TEST_F(CarBehaviorTest, AllIndicatorsOffEndsTheTickSoTheNextClickDoesNotLoop) {
    StartLevel(kPlainLevel);
    Click("HUD/leftIndic");
    ASSERT_TRUE(TickRunning());
    Car()->BothIndicators(false);
    EXPECT_FALSE(Car()->leftOn || Car()->rightOn || Car()->isOn);
    EXPECT_FALSE(Mark("leftIndic") || Mark("rightIndic"));
    EXPECT_FALSE(button().isPlaying());
    EXPECT_FALSE(button().loop);

    // Plays a short click on the source the tick used. Had the loop flag survived, the 0.2 s click
    // would still be sounding after 0.5 s.
    sound->PlayButtonSFX(sound->soundHolder->sfxSounds.buttonClick);
    Tick(0.5);
    EXPECT_FALSE(button().isPlaying()) << "a 0.2 s click ends by itself";
}

TEST_F(CarBehaviorTest, HeadlightRewardIsPaidOnceAndOnlyInTheNightLesson) {
    // Level 8 is the night lesson and pays; level 7 runs the same steps and must pay nothing.
    for (int level : {8, 7}) {
        StartLevel(level);
        SCOPED_TRACE(level);
        HoldCar();
        Named("headLight")->GetChild(0)->SetActive(true);
        // Taken before the switch, since only the change in the play count matters.
        const int effectsPlayed = sound->effects_Source->playCount();
        CarBehavior* car = Car();

        // The call toggles: this one turns the lights on, the second turns them off, and the third
        // turns them on again to test for a repeated reward.
        car->ReferenceToHeadLights();
        EXPECT_TRUE(car->headLights->activeSelf());
        EXPECT_TRUE(Named("headLight")->GetChild(2)->activeSelf());
        const bool night = level == 8;
        EXPECT_EQ(global().cashValue, night ? 500 : 0);
        EXPECT_EQ(global().ruleFollowed, night ? 1 : 0);
        EXPECT_EQ(Released(), night);
        EXPECT_EQ(Named("headLight")->GetChild(0)->activeSelf(), !night) << "the hint";
        if (night) {
            EXPECT_EQ(TextOf("popUpText"), "Headlights On");
            EXPECT_EQ(TextOf("cashAmount"), "500");
            EXPECT_TRUE(Shown("flyingCoin"));
            EXPECT_TRUE(Shown("popupImage"));
            EXPECT_EQ(ui->effectImg->color, ui->ruleFollowColor);
            EXPECT_EQ(ui->popupImage->color, ui->ruleFollowColor);
        }
        EXPECT_EQ(sound->effects_Source->playCount(), effectsPlayed) << "the reward plays no sound";

        // Just over the second for which the coin and the flash are shown.
        Tick(1.1);
        EXPECT_FALSE(Shown("flyingCoin"));
        EXPECT_FALSE(Shown("effectImg"));

        car->ReferenceToHeadLights();
        EXPECT_FALSE(car->headLights->activeSelf());
        EXPECT_FALSE(Named("headLight")->GetChild(2)->activeSelf());
        car->ReferenceToHeadLights();
        EXPECT_EQ(global().cashValue, night ? 500 : 0) << "switching on again pays nothing more";
        EXPECT_EQ(global().ruleFollowed, night ? 1 : 0);
    }
}

TEST_F(CarBehaviorTest, CruiseKeepsAHeldPedalDrivingAndOffCapsAt50AndReleasesIt) {
    StartLevel(kPlainLevel);
    Click("HUD/startButton");
    // Frees the body by hand with the same values Released looks for; while kinematic, it would
    // not respond to the engine.
    Body()->isKinematic = false;
    Body()->drag = 0.01f;
    auto* pedal = Named("accelrator")->GetComponent<vehicle::PedalInput>();
    // Pressed and kept down, unlike Click, so the pedal is still held when cruise is switched on.
    ASSERT_TRUE(Press("HUD/accelrator"));
    Tick(0.5);
    // The reference for the next check: with cruise on, the speed must rise by more than 3 in the
    // following half second.
    const float before = Controller()->speed;
    ASSERT_GT(before, 5.0f) << "the held accelerator drives the car";

    Click("HUD/cruiseBtn");
    EXPECT_TRUE(Car()->isCruisePress);
    EXPECT_FALSE(ui->accelrator->interactable);
    Tick(0.5);
    EXPECT_TRUE(pedal->pressed);
    EXPECT_GT(Controller()->speed, before + 3.0f) << "cruise on: still accelerating";
    // Makes sure the car is still well below 50 when the cap is set, so the later limit is tested
    // by accelerating up to it.
    ASSERT_LT(Controller()->speed, 45.0f);

    Click("HUD/cruiseBtn");
    EXPECT_FALSE(Car()->isCruisePress);
    EXPECT_FLOAT_EQ(Controller()->maxspeed, 50.0f);
    EXPECT_TRUE(ui->accelrator->interactable);
    EXPECT_FALSE(pedal->pressed) << "cruise off lets go of the pedal";
    // Ends the pointer press as well, so the next Press is a new one and not the continuation of
    // the old.
    Release("HUD/accelrator");

    ASSERT_TRUE(Press("HUD/accelrator"));
    float top = 0;
    // Twenty seconds of full pedal. The highest speed is recorded on every frame, because a brief
    // overshoot would not show in the final reading.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        top = std::max(top, Controller()->speed);
    }
    // The lower bound proves that the car really came near the cap; without it, a car that barely
    // moved would pass. The upper bound allows half a unit of overshoot.
    EXPECT_GT(top, 45.0f);
    EXPECT_LE(top, 50.5f) << "the cap holds on a floored pedal";
}

// A traffic car kept against the player's front bumper, or parked far away.
class TrafficContactTest : public CarBehaviorTest {
protected:
    Entity* traffic = nullptr;

    void SetUp() override {
        CarBehaviorTest::SetUp();
        StartLevel(kPlainLevel);
        // The car must be dynamic here, so that its contacts with the van are simulated.
        Body()->isKinematic = false;
        Build([&](World& w) {
            traffic = w.CreateEntity("TrafficVan");
            traffic->tag = "TrafficCar";
            // Parked 50 m to the side, clear of the car, until Touch brings it over.
            traffic->transform.localPosition = Vector3(50, 0, 0);
            traffic->AddComponent<Rigidbody>()->mass = 3000;
            traffic->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
        });
        Frames(2);
    }
    // Keeps the van overlapping the car's front for this long.
    void Touch(double seconds = 0.1) {
        const int frames = static_cast<int>(std::ceil(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            // Two 4.2 m bodies meet at a centre distance of 4.2 m, so 4.1 m leaves them
            // overlapping by 0.1 m. The place is worked out again each frame because the contact
            // may push the car.
            traffic->transform.SetPosition(Car()->transform().position() + Vector3(0, 0, 4.1f));
            // Stops the van from building up speed from the collision while it is held in place.
            traffic->GetComponent<Rigidbody>()->velocity = Vector3(0);
            Frames(1);
        }
    }
    void Separate() {
        traffic->transform.SetPosition(Vector3(50, 0, 0));
        // A few frames let the physics report the end of the contact, which the re-arm check
        // depends on.
        Frames(3);
    }
};

TEST_F(TrafficContactTest, OneFinePerContactAndTheVanIsUntaggedFor5Seconds) {
    global().cashValue = 1000;
    // Kept so that the test can show the total unchanged while the coins fall by 100.
    const int fines = global().totalFine;
    Touch();
    EXPECT_EQ(global().cashValue, 900);
    EXPECT_EQ(global().totalFine, fines) << "traffic fines do not count into totalFine";
    EXPECT_EQ(TextOf("popUpText"), "Hit the traffic Vehicle.");
    EXPECT_EQ(TextOf("cashAmount"), "900");
    EXPECT_TRUE(Shown("effectImg"));
    EXPECT_EQ(ui->effectImg->color, ui->ruleViolateColor);
    EXPECT_EQ(ui->popupImage->color, ui->ruleViolateColor);
    // Removing the tag is what keeps the same van from being fined again straight away.
    EXPECT_EQ(traffic->tag, "Untagged");

    Separate();
    Touch();
    EXPECT_EQ(global().cashValue, 900) << "touched twice within 5 s: fined once";

    // Still in contact when the tag comes back: the end of this contact re-arms the check.
    Touch(5.5);
    EXPECT_FALSE(Shown("effectImg")) << "the flash is gone after 1 s";
    EXPECT_EQ(traffic->tag, "TrafficCar");
    EXPECT_EQ(global().cashValue, 900);
    // This time the contact ends with the tag restored, so the check is armed again and the next
    // touch takes the coins from 900 to 800.
    Separate();
    Touch();
    EXPECT_EQ(global().cashValue, 800) << "a new contact after the re-arm fines again";
}

TEST_F(TrafficContactTest, AContactEndingWhileUntaggedLeavesTheCheckDisarmed) {
    global().cashValue = 1000;
    Touch();
    Separate();
    // The contact has already ended while the van was untagged; waiting past 5 s brings the tag
    // back but does not arm the check.
    Tick(5.5);
    ASSERT_EQ(traffic->tag, "TrafficCar");
    Touch();
    EXPECT_EQ(global().cashValue, 900) << "no contact end with a tagged car came yet";
    // This separation is the first with the tag in place. It arms the check, so the touch after it
    // brings the coins from 900 down to 800.
    Separate();
    Touch();
    EXPECT_EQ(global().cashValue, 800);
}

TEST_F(TrafficContactTest, AtZeroCoinsAHitLeavesZero) {
    global().cashValue = 0;
    Touch();
    // A fine of 100 does not take the balance below zero.
    EXPECT_EQ(global().cashValue, 0);
    EXPECT_EQ(TextOf("cashAmount"), "0");
}

TEST_F(CarBehaviorTest, FinishSpotHidesItsMarkerShowsConfettiAndEndsTheLevel) {
    // Set before StartLevel, because the route reads it when it is created: one checkpoint at 20 m
    // and the finish at 40 m.
    checkpointCount = 1;
    StartLevel(kPlainLevel);
    DriveRoute();
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(Car()->isFinalCamOn);
    Entity* finish = Route()->finishLine.Get();
    // Child 1 is Arrow, which must be hidden, while child 0, Marker, stays shown.
    EXPECT_FALSE(finish->GetChild(1)->activeSelf());
    EXPECT_TRUE(finish->GetChild(0)->activeSelf());
    // The particles are checked a little later than the rest, to leave time for them to be
    // switched on.
    Tick(0.1);
    EXPECT_TRUE(finish->Find("Particles")->activeSelf());
}

TEST_F(CarBehaviorTest, HurdlesAndLiftsDoNothingInACareerLevel) {
    StartLevel(kPlainLevel);
    Body()->drag = 0.01f;
    Entity* hurdle = nullptr;
    Build([&](World& w) {
        for (const char* tag : {"Hurdle", "Lifter"}) {
            hurdle = w.CreateEntity(tag);
            hurdle->tag = tag;
            // Behind the start, away from the checkpoints, which lie along +z. Both zones share
            // this spot, so moving to the last one made puts the car inside both.
            hurdle->transform.localPosition = Vector3(0, 0, -30);
            auto* box = hurdle->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = Vector3(4, 3, 4);
        }
    });
    MoveCarTo(hurdle);
    EXPECT_FLOAT_EQ(Body()->drag, 0.01f);
    // The car still has no parent, so the lift has not attached it to itself.
    EXPECT_EQ(Car()->entity()->Parent(), nullptr);
}

TEST_F(CarBehaviorTest, FinishCameraCirclesTheCarAt30DegreesPerSecondOfPhysicsTimeLookingAtIt) {
    StartLevel(kPlainLevel);
    // Holds the car still, so the centre taken below stays valid for the whole turn.
    Body()->isKinematic = true;
    Entity* cam = Car()->finalCamera.Get();
    ASSERT_FALSE(cam->activeSelf()) << "hidden until the finish";
    const Vector3 centre = Car()->transform().position();
    // Straight behind and above: 8 m back and 3 m up. The circle must keep both the distance and
    // the height.
    cam->transform.SetPosition(centre + Vector3(0, 3, -8));
    Car()->isFinalCamOn = true;
    Frames(50);
    EXPECT_TRUE(cam->activeSelf());
    const Vector3 offset = cam->transform.position() - centre;
    EXPECT_NEAR(glm::length(Vector2(offset.x, offset.z)), 8.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 3.0f, 1e-4f);
    // 50 frames x 30 x 0.02 = 30 degrees round from straight behind.
    const float degrees = glm::degrees(std::atan2(-offset.x, -offset.z));
    // Starting from straight behind gives an angle of 0, and taking the absolute value accepts a
    // turn in either direction.
    EXPECT_NEAR(std::abs(degrees), 30.0f, 0.05f);
    const Vector3 gaze = cam->transform.forward();
    // A dot product above 0.9999 means the camera points within about 0.8 degrees of the car's
    // centre.
    EXPECT_GT(glm::dot(gaze, glm::normalize(centre - cam->transform.position())), 0.9999f);
}

TEST_F(CarBehaviorTest, SetUpStopsWipersHidesFinishCameraAndUnloopsTheButtonSource) {
    // Set by hand before the level starts, so the check below proves that starting clears it.
    button().loop = true;
    StartLevel(kPlainLevel);
    CarBehavior* car = Car();
    ASSERT_NE(car->wiperAnimator.Get(), nullptr);
    EXPECT_TRUE(car->wiperAnimator->GetBool("Move_Stop"));
    EXPECT_FALSE(car->finalCamera->activeSelf());
    EXPECT_TRUE(car->driverFullBody->activeSelf());
    EXPECT_FALSE(car->driverHand->activeSelf());
    EXPECT_FALSE(button().loop);
    EXPECT_FALSE(car->HeadLightIsOn() || car->isCruisePress || car->isOn);
}

TEST_F(CarBehaviorTest, MovingForwardIsJudgedInTheCarsOwnFrame) {
    struct Case {
        float heading; // degrees about y
        Vector3 velocity;
        bool forward;
    };
    // Turned 90 degrees, the car faces +x, so (5, 0, 0) is forward; at heading 0 the same velocity
    // is sideways and does not count. Standing still does not count either.
    const Case cases[] = {
        {0, {0, 0, 5}, true},  {0, {0, 0, -5}, false}, {0, {0, 0, 0}, false},
        {0, {5, 0, 0}, false}, {90, {5, 0, 0}, true},  {90, {-5, 0, 0}, false},
    };
    StartLevel(kPlainLevel);
    Body()->isKinematic = false;
    // Without drag, the velocity set for each case is not worn down during the frame that judges
    // it.
    Body()->drag = 0;
    for (const Case& c : cases) {
        // Heading and velocity are both set again for each case, so one level serves them all.
        Car()->transform().SetEulerAngles(Vector3(0, c.heading, 0));
        Body()->velocity = c.velocity;
        Frames(1);
        EXPECT_EQ(Car()->movingFrwd, c.forward)
            << c.heading << " deg, v=(" << c.velocity.x << ", " << c.velocity.z << ")";
    }
}

} // namespace
