// The player car in the parking scene, through the link the parking controller implements: valet and
// ease spots, hurdles, lifts, hazard lights and the parking display's indicator buttons.
#include "career/CarBehavior.h"
#include "career/ParkingSceneLink.h"

#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the parking controller and display: records what the car asks for.
class ParkingLinkProbe : public Component, public ParkingSceneLink {
public:
    // Assigned by BuildScene once the probe exists; the plain link test at the end leaves them
    // unset.
    Ref<Button> left, right, headLight, hazard;
    std::vector<Ref<Entity>> paths;
    std::vector<Ref<Entity>> spots; // empty: a layout that does not list its spots
    Ref<Entity> elevator;
    // Raised solely through CountParkingPoint, so a test can read from it how often the car
    // reported a spot.
    int parkingPoints = 0;
    // When false, both counters answer -1 and the path and spot lists come back empty, whatever
    // the fields hold.
    bool valetLayout = true;
    // Requests in the order they came. Tests compare the whole list, which catches a repeated or
    // extra call as well as a missing one.
    std::vector<std::string> calls;

    // Registering on Awake makes the probe the current link without the test having to pass it to
    // the car.
    void Awake() override { ParkingSceneLink::Register(this); }

    Button* LeftIndicatorButton() override { return left.Get(); }
    Button* RightIndicatorButton() override { return right.Get(); }
    Button* HeadLightButton() override { return headLight.Get(); }
    Button* EmergencyButton() override { return hazard.Get(); }
    void ShowPopUp() override { calls.push_back("ShowPopUp"); }
    void LevelFinish() override { calls.push_back("LevelFinish"); }
    void LevelFail() override { calls.push_back("LevelFail"); }
    // Counts first and returns the new total: 1 for the first spot, 2 for the second.
    // ParkingPointsReached reads the same number without changing it.
    int CountParkingPoint() override { return valetLayout ? ++parkingPoints : -1; }
    int ParkingPointsReached() override { return valetLayout ? parkingPoints : -1; }
    std::vector<Ref<Entity>> ParkingPaths() override {
        return valetLayout ? paths : std::vector<Ref<Entity>>{};
    }
    std::vector<Ref<Entity>> ParkingSpots() override {
        return valetLayout ? spots : std::vector<Ref<Entity>>{};
    }
    Entity* EaseElevator() override { return elevator.Get(); }
};

// A display button with the three children the car switches: 0 hint, 1 icon, 2 on mark.
Button* MakeButton(World& w, const std::string& name, Entity* parent) {
    Entity* e = w.CreateEntity(name, parent);
    // Creation order gives the child indices that the car and the Child helper use.
    for (const char* child : {"Hint", "Icon", "On"})
        w.CreateEntity(child, e);
    // Hint and Icon stay shown, so a test can observe the hint being hidden by the first press.
    e->GetChild(2)->SetActive(false);
    return e->AddComponent<Button>();
}

// A trigger volume standing on the ground at z, tagged as the car expects.
Entity* MakeVolume(World& w, const std::string& name, const std::string& tag, float z,
                   Vector3 size = Vector3(3, 2, 3)) {
    Entity* e = w.CreateEntity(name);
    e->tag = tag;
    e->transform.localPosition = Vector3(0, 0, z);
    auto* box = e->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return e;
}

// The car starts at the origin with the bays ahead at z = 20 and 40, and the hurdle and lifter
// behind at -20 and -40. Tests move it by placing it straight onto a volume, so it touches nothing
// in between, and then read the probe's records and the car's own state.
class ParkingCarTest : public testsupport::SceneFixture {
protected:
    CarBehavior* car = nullptr;
    ParkingLinkProbe* link = nullptr;
    Rigidbody* body = nullptr;
    Entity* spot1 = nullptr;
    Entity* spot2 = nullptr;

    void SetUp() override {
        // Set on each SetUp because GlobalManager is shared between tests and the ease test turns
        // it off. It comes before the load so that the car starts in valet mode.
        GlobalManager::Instance().isValetParking = true;
        LoadScene("ParkingMode", [this](World& w) { BuildScene(w); });
        Frames(1);
    }

    // Creates the link and its buttons ahead of the car that will ask for them, then the volumes,
    // and the car last.
    void BuildScene(World& w) {
        Entity* hud = w.CreateEntity("ParkingHUD");
        link = hud->AddComponent<ParkingLinkProbe>();
        link->left = MakeButton(w, "leftIndicatorBtn", hud);
        link->right = MakeButton(w, "rightIndicatorBtn", hud);
        link->headLight = MakeButton(w, "headLightBtn", hud);
        link->hazard = MakeButton(w, "emergencyBtn", hud);
        // Hint shown and icon hidden is the hazard button's off state; the first press swaps the
        // two and the second swaps them back.
        link->hazard->entity()->GetChild(1)->SetActive(false);
        for (const char* name : {"path0", "path1"})
            link->paths.emplace_back(w.CreateEntity(name));
        // The car starts on path0; reaching the first spot is expected to swap the two.
        link->paths[1]->SetActive(false);
        link->elevator = w.CreateEntity("Elevator");

        // Bays the car fits in: 3 m wide, 6 m long.
        for (Entity** spot : {&spot1, &spot2}) {
            *spot = MakeVolume(w, spot == &spot1 ? "spot1" : "spot2", "Parking",
                               spot == &spot1 ? 20.0f : 40.0f, Vector3(3, 2, 6));
            // Arrow must be the second child, since the tests read GetChild(1) to see whether
            // arrival hid it. Particles is looked up by name and starts hidden.
            w.CreateEntity("Marker", *spot);
            w.CreateEntity("Arrow", *spot);
            w.CreateEntity("Particles", *spot)->SetActive(false);
        }
        MakeVolume(w, "hurdle", "Hurdle", -20);
        MakeVolume(w, "lifter", "Lifter", -40);

        Entity* e = w.CreateEntity("PlayerCar");
        e->tag = "Player";
        body = e->AddComponent<Rigidbody>();
        // A small starting value, easily told apart from the 100 and 1000 the car sets, and still
        // visible when the lifter adds to it: 0.01 + 1000 = 1000.01.
        body->drag = 0.01f;
        auto* box = e->AddComponent<BoxCollider>();
        box->size = Vector3(1.8f, 1.5f, 4.2f);
        // Half the height of 1.5, so the underside of the box lies at the car's origin on the
        // ground.
        box->center = Vector3(0, 0.75f, 0);
        // The front and rear sensors of a real car template meet the same volumes.
        for (float z : {2.0f, -2.0f}) {
            // With the body box this gives the car three colliders, so one arrival can raise
            // several trigger events. The once-only checks in the tests depend on that.
            Entity* sensor = w.CreateEntity(z > 0 ? "FrontSensor" : "RearSensor", e);
            sensor->transform.localPosition = Vector3(0, 0.5f, z);
            auto* s = sensor->AddComponent<BoxCollider>();
            s->isTrigger = true;
        }
        car = e->AddComponent<CarBehavior>();
        for (const char* name : {"IndicatorLeft", "IndicatorRight"}) {
            Entity* lamp = w.CreateEntity(name, e);
            lamp->SetActive(false);
            // Index 0 is the left lamp and 1 the right, so the order of the names in the loop
            // matters.
            car->indicators.emplace_back(lamp);
        }
    }

    // Puts the car on a volume; its triggers fire within the next physics step.
    void DriveOnto(Entity* volume) {
        // Stops the car so that it stays where it is put. The volume's world position is written
        // as the car's local one, which matches while the car has no parent or the parent sits at
        // the origin.
        body->velocity = Vector3(0);
        car->transform().localPosition = volume->transform.position();
        Frames(3);
    }
    void DriveAway() {
        // 100 m to the side is clear of the volumes, which stand at x = 0, so the car leaves the
        // one it was on and can enter it anew.
        car->transform().localPosition = Vector3(100, 0, 0);
        Frames(3);
    }
    bool Child(const Ref<Button>& b, int i) { return b->entity()->GetChild(i)->activeSelf(); }
};

// Follows a full valet run: the first spot counts, swaps the paths and brings up the pop-up, and
// the second ends the level. The celebration belongs to the second alone.
TEST_F(ParkingCarTest, ValetFirstSpotSwitchesPathAndShowsPopUpSecondFinishes) {
    DriveOnto(spot1);
    EXPECT_EQ(link->parkingPoints, 1) << "three colliders of the car met the spot; it counts once";
    EXPECT_EQ(link->calls, std::vector<std::string>({"ShowPopUp"}));
    EXPECT_FLOAT_EQ(body->drag, 100.0f);
    EXPECT_FALSE(link->paths[0]->activeSelf());
    EXPECT_TRUE(link->paths[1]->activeSelf());
    EXPECT_TRUE(spot1->GetChild(1)->activeSelf()) << "no celebration at an intermediate spot";

    DriveOnto(spot2);
    EXPECT_EQ(link->parkingPoints, 2);
    EXPECT_EQ(link->calls, std::vector<std::string>({"ShowPopUp", "LevelFinish"}));
    EXPECT_FALSE(spot2->GetChild(1)->activeSelf()) << "the spot's second child is hidden on arrival";
    // The particles come on after a short delay, so they are checked after 0.1 s more.
    Tick(0.1);
    EXPECT_TRUE(spot2->Find("Particles")->activeSelf()) << "confetti shortly after";
}

TEST_F(ParkingCarTest, EaseSpotFinishesAtOnce) {
    // Switched off after the car has started, so the test also needs the car to go by the flag's
    // value at arrival. The probe would still count if asked; 0 shows that it was not.
    GlobalManager::Instance().isValetParking = false;
    DriveOnto(spot1);
    EXPECT_EQ(link->parkingPoints, 0) << "ease levels count no spots";
    EXPECT_EQ(link->calls, std::vector<std::string>({"LevelFinish"}));
    Tick(0.1);
    EXPECT_TRUE(spot1->Find("Particles")->activeSelf());
}

TEST_F(ParkingCarTest, BackingOutOfTheDropOffAndDrivingInAgainDoesNotFinish) {
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "the layout lists its spots" : "the layout does not list its spots");
        // Builds a fresh scene for each pass, in addition to the SetUp the test framework already
        // ran. The new probe starts with no calls and a count of 0, so the second pass inherits
        // nothing.
        SetUp();
        if (listed) link->spots = {spot1, spot2};
        DriveOnto(spot1);
        DriveAway();
        // The repeat visit is the point of the test: if it counted, the total would reach 2 and
        // the level would finish at the drop-off.
        DriveOnto(spot1);
        EXPECT_EQ(link->parkingPoints, 1) << "the drop-off counts once";
        EXPECT_EQ(link->calls, std::vector<std::string>({"ShowPopUp"}));
        DriveOnto(spot2);
        EXPECT_EQ(link->parkingPoints, 2);
        EXPECT_EQ(link->calls, std::vector<std::string>({"ShowPopUp", "LevelFinish"}));
    }
}

TEST_F(ParkingCarTest, TheBayBeforeTheDropOffIsNoSpotYet) {
    // With the spots listed, the car can tell that spot2 is second in line while no spot has been
    // reached yet.
    link->spots = {spot1, spot2};
    DriveOnto(spot2);
    EXPECT_EQ(link->parkingPoints, 0);
    EXPECT_TRUE(link->calls.empty()) << "parked in the bay before the car was dropped off";
    // Leaving is needed so that the later return to spot2 counts as a new arrival.
    DriveAway();
    DriveOnto(spot1);
    DriveOnto(spot2);
    EXPECT_EQ(link->calls, std::vector<std::string>({"ShowPopUp", "LevelFinish"}));
}

TEST_F(ParkingCarTest, HurdleBrakesAndFailsOnceLifterRaisesDragAndCarriesTheCar) {
    DriveOnto(Get("hurdle"));
    EXPECT_FLOAT_EQ(body->drag, 1000.0f);
    EXPECT_EQ(link->calls, std::vector<std::string>({"LevelFail"}));

    // Put back to the starting value because the hurdle left it at 1000. The lifter adds rather
    // than sets: one addition gives 1000.01, while one for each of the three colliders would give
    // 3000.01.
    body->drag = 0.01f;
    DriveOnto(Get("lifter"));
    EXPECT_NEAR(body->drag, 1000.01f, 1e-3f) << "raised once, not once per collider";
    EXPECT_EQ(car->entity()->Parent(), link->elevator.Get());
}

// The first press lights both lamps and locks the indicator buttons. Indicators(0) is then called
// directly, past the locked button, and puts out both sides instead of toggling the left. The
// second press releases the buttons.
TEST_F(ParkingCarTest, HazardLocksIndicatorsAndLeftThenSwitchesAllOff) {
    car->EmergencyButtonReference();
    EXPECT_TRUE(car->leftOn && car->rightOn && car->isOn);
    EXPECT_TRUE(car->indicators[0]->activeSelf() && car->indicators[1]->activeSelf());
    EXPECT_FALSE(Child(link->hazard, 0));
    EXPECT_TRUE(Child(link->hazard, 1));
    EXPECT_FALSE(link->left->interactable);
    EXPECT_FALSE(link->right->interactable);

    car->Indicators(0);
    EXPECT_FALSE(car->leftOn);
    EXPECT_FALSE(car->rightOn);
    EXPECT_FALSE(car->indicators[0]->activeSelf());
    EXPECT_FALSE(car->indicators[1]->activeSelf());

    car->EmergencyButtonReference();
    EXPECT_TRUE(Child(link->hazard, 0));
    EXPECT_FALSE(Child(link->hazard, 1));
    EXPECT_TRUE(link->left->interactable && link->right->interactable);
}

// The lock works the other way round too: a lit indicator blocks the hazard button until the same
// side is pressed again.
TEST_F(ParkingCarTest, IndicatorLocksHazardShowsParkingMarksAndHidesTheRightHintOnce) {
    car->Indicators(1);
    EXPECT_TRUE(car->rightOn);
    EXPECT_TRUE(Child(link->right, 2)) << "the parking display's right mark";
    EXPECT_FALSE(Child(link->left, 2));
    EXPECT_FALSE(Child(link->right, 0)) << "the right hint goes with the first press";
    EXPECT_FALSE(link->hazard->interactable);

    car->Indicators(1);
    EXPECT_FALSE(car->rightOn);
    EXPECT_FALSE(Child(link->right, 2));
    EXPECT_TRUE(link->hazard->interactable);
}

// The first switch-on leaves the hint showing and the cash at 0, unlike a lesson that rewards it.
// The second press clears the on mark.
TEST_F(ParkingCarTest, HeadlightsSwitchTheParkingButtonsMarkAndPayNothing) {
    car->ReferenceToHeadLights();
    EXPECT_TRUE(car->HeadLightIsOn());
    EXPECT_TRUE(Child(link->headLight, 2));
    EXPECT_TRUE(Child(link->headLight, 0)) << "the night-lesson hint belongs to the career scene";
    EXPECT_EQ(GlobalManager::Instance().cashValue, 0);
    car->ReferenceToHeadLights();
    EXPECT_FALSE(Child(link->headLight, 2));
}

TEST(ParkingSceneLinkTest, LinkDiesWithItsOwnerAndRefusesAComponentThatIsNoLink) {
    testsupport::SceneHarness h;
    ParkingLinkProbe* probe = nullptr;
    Component* plain = nullptr;
    h.Build([&](World& w) {
        probe = w.CreateEntity("probe")->AddComponent<ParkingLinkProbe>();
        // A Rigidbody is a Component but not a ParkingSceneLink, so it compiles as an argument to
        // Register and has to be turned down at run time.
        plain = w.CreateEntity("plain")->AddComponent<Rigidbody>();
    });
    EXPECT_EQ(ParkingSceneLink::Current(), probe);

    ParkingSceneLink::Register(plain);
    EXPECT_TRUE(h.Logged("does not implement the link"));
    EXPECT_EQ(ParkingSceneLink::Current(), probe) << "a refused registration keeps the live link";

    h.world().Destroy(probe->entity());
    // One frame lets the destruction take effect before the link is asked for again.
    h.Frames(1);
    EXPECT_EQ(ParkingSceneLink::Current(), nullptr);
}

} // namespace
