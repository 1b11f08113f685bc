// Crossings, bridges and lifts: the railway crossing and the opening bridge driven by the player's
// arrival and the train's or ship's passing, the cutscene bridge, the lift cycle, and holding a car or
// a mover while switched on.
#include "world/BarrierAnimations.h"
#include "world/BridgeAllow.h"
#include "world/FoldingBridge.h"
#include "world/Lifter.h"
#include "world/ObjectToStop.h"
#include "world/ShipTrigger.h"
#include "world/StopCar.h"
#include "world/TrainAllow.h"
#include "world/TrainStopper.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/ParkingSceneLink.h"
#include "core/GlobalManager.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Tests the crossing, bridges, lift and hold switches in tiny worlds, moving the player by hand
// and running time forward. In the crossing and bridge tests the player enters a trigger volume,
// which lowers the arms and starts a train or ship along a two-point path; that vehicle entering
// the volume at its path's end raises the arms again. The outcome is also seen in GlobalManager's
// flags, which outlive a test's world, so some tests set them wrongly first to prove they are
// reset. The Build lambdas hand out raw pointers that the checks use afterwards.
class CrossingTest : public testsupport::SceneFixture {
protected:
    // Parent of the lesson's set pieces. It is null until CareerWithPopulation runs, so call that
    // first in a Build lambda that hangs things under it.
    Entity* population = nullptr;

    // A career controller stand-in: only its population is read. It stays switched off, so none of
    // its own level set-up runs.
    void CareerWithPopulation(World& w) {
        Entity* holder = w.CreateEntity("GameManager");
        // Must come before the component is added; on an active holder GameManager's own set-up
        // could start.
        holder->SetActive(false);
        auto* gm = holder->AddComponent<GameManager>();
        // Set by hand, replacing whatever pointer an earlier test left here.
        GameManager::ins = gm;
        population = w.CreateEntity("population");
        gm->currentPopulationOn = population;
    }
    // The box reaches 3 units to each side in x but only 1 in z, so a mover 30 units away along z
    // is well clear of it.
    static Entity* Volume(World& w, const std::string& name, Vector3 at, Entity* parent = nullptr) {
        Entity* e = w.CreateEntity(name, parent);
        e->transform.localPosition = at;
        auto* box = e->AddComponent<BoxCollider>();
        box->size = Vector3(6, 4, 2);
        box->isTrigger = true;
        return e;
    }
    // A kinematic body carried by its transform, so it meets the volumes.
    static Entity* Mover(World& w, const std::string& name, const std::string& tag, Vector3 at,
                         Entity* parent = nullptr) {
        Entity* e = w.CreateEntity(name, parent);
        e->tag = tag;
        e->transform.localPosition = at;
        // Kinematic, so gravity and contacts leave it where the test or its path puts it.
        e->AddComponent<Rigidbody>()->isKinematic = true;
        e->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
        return e;
    }
    static spline::SplineMover* PathMover(World& w, Entity* e, Vector3 from, Vector3 to, float speed) {
        // The path is an entity of its own, not a child of the mover, so it does not travel along
        // with what it guides.
        auto* path = w.CreateEntity(e->name + "Path")->AddComponent<spline::SplinePath>();
        path->points = {from, to};
        auto* mover = e->AddComponent<spline::SplineMover>();
        mover->path = path;
        // Off by default, so a mover that is seen moving was started by the code under test.
        mover->moveOnStart = false;
        mover->speed = speed;
        return mover;
    }
    // `signal` is an output and must not be null. The lamp starts off, so a later active state
    // shows that something lit it.
    static Animator* Arm(World& w, const std::string& name, Entity* parent, Entity** signal) {
        Entity* arm = w.CreateEntity(name, parent);
        w.CreateEntity("pivot", arm);
        *signal = w.CreateEntity("signal", arm);
        (*signal)->SetActive(false);
        return arm->AddComponent<Animator>();
    }
};

// Follows one whole attempt: reset, closing, a false arrival by the player, then the real arrival
// by the train.
TEST_F(CrossingTest, BarriersCloseForThePlayerAndReopenOnlyWhenTheTrainReachesTheStopper) {
    GlobalManager::Instance().trainAllow = true; // left over from an earlier level
    std::vector<Animator*> arms(2);
    Entity* signal = nullptr;
    Entity* otherSignal = nullptr;
    Entity *player = nullptr, *train = nullptr, *crossing = nullptr;
    spline::SplineMover* trainMover = nullptr;
    Build([&](World& w) {
        CareerWithPopulation(w);
        auto* barriers = w.CreateEntity("barriers", population)->AddComponent<BarrierAnimations>();
        arms[0] = Arm(w, "arm0", barriers->entity(), &signal);
        arms[1] = Arm(w, "arm1", barriers->entity(), &otherSignal);
        // The order matters: the arm at index 0 is the one whose signal is expected to light.
        barriers->anim = {arms[0], arms[1]};
        Entity* trainRoot = w.CreateEntity("trainRoot", population);
        train = Mover(w, "train", "Train", Vector3(100, 0, 0), trainRoot);
        // 60 units at 20 per second take 3 seconds, and the path ends at the centre of the stopper
        // volume.
        trainMover = PathMover(w, train, Vector3(100, 0, 0), Vector3(100, 0, 60), 20);
        crossing = Volume(w, "crossing", Vector3(0, 0, 0));
        crossing->AddComponent<TrainAllow>();
        Volume(w, "stopper", Vector3(100, 0, 60))->AddComponent<TrainStopper>();
        player = Mover(w, "car", "Player", Vector3(0, 0, -30));
    });
    Frames(2);
    auto* allow = crossing->GetComponent<TrainAllow>();
    // The train is found through the career controller's population, although it sits one level
    // deeper, under "trainRoot".
    EXPECT_EQ(allow->trainMove.Get(), trainMover);
    EXPECT_FALSE(GlobalManager::Instance().trainAllow) << "reset on the first frame";
    EXPECT_FALSE(trainMover->IsMoving());

    // The jump puts the player's box inside the volume. The frames that follow give physics time
    // to notice the overlap and report the entry.
    player->transform.localPosition = Vector3(0, 0, 0);
    Frames(3);
    for (Animator* a : arms)
        EXPECT_TRUE(a->GetBool("SignalOn"));
    EXPECT_TRUE(signal->activeSelf());
    EXPECT_FALSE(otherSignal->activeSelf()) << "only the first arm carries the flashing signal";
    EXPECT_TRUE(trainMover->IsMoving());
    // With the collider off, driving in again cannot start the train a second time.
    EXPECT_FALSE(crossing->GetComponent<BoxCollider>()->enabled()) << "once per attempt";

    // The player driving on to the train's stopper does not count as the train passing.
    player->transform.localPosition = Vector3(100, 0, 60);
    // After this second the train has covered only about 20 of its 60 units, so a flag set now
    // could only have come from the player.
    Tick(1);
    EXPECT_FALSE(GlobalManager::Instance().trainAllow);
    EXPECT_TRUE(arms[0]->GetBool("SignalOn"));
    // Takes the player out of the stopper, so the train's entry is the only one left to explain
    // the change below.
    player->transform.localPosition = Vector3(0, 0, -30);

    // Together with the second above this makes over 4 seconds of travel time, against the 3
    // needed.
    Tick(3); // the train covers its 60 m
    EXPECT_TRUE(GlobalManager::Instance().trainAllow);
    for (Animator* a : arms)
        EXPECT_FALSE(a->GetBool("SignalOn"));
    EXPECT_FALSE(signal->activeSelf());
}

// The crossing and the bridge start in the city, before the lesson has picked its population on its
// own first frame: they find the train, the barriers and the ship when the player arrives.
TEST_F(CrossingTest, TheCrossingAndTheBridgeFindTheirSetPiecesWhenTheLessonPicksItsPopulationLater) {
    Entity *player = nullptr, *crossing = nullptr, *beforeBridge = nullptr;
    spline::SplineMover *trainMover = nullptr, *shipMover = nullptr;
    std::vector<Animator*> arms(2);
    Entity* signal = nullptr;
    Entity* otherSignal = nullptr;
    Build([&](World& w) {
        // Crossing and bridge are created before the career controller exists, the reverse of the
        // other tests' order.
        crossing = Volume(w, "crossing", Vector3(0, 0, 0));
        crossing->AddComponent<TrainAllow>();
        beforeBridge = Volume(w, "beforeBridge", Vector3(0, 0, 20));
        beforeBridge->AddComponent<BridgeAllow>();
        Entity* be = w.CreateEntity("bridge");
        be->AddComponent<Animator>();
        be->AddComponent<FoldingBridge>();
        CareerWithPopulation(w);
        Entity* ship = Mover(w, "ship", "Ship", Vector3(-100, 0, 0), population);
        shipMover = PathMover(w, ship, Vector3(-100, 0, 0), Vector3(-100, 0, 40), 20);
        Entity* train =
            Mover(w, "train", "Train", Vector3(100, 0, 0), w.CreateEntity("trainRoot", population));
        trainMover = PathMover(w, train, Vector3(100, 0, 0), Vector3(100, 0, 60), 20);
        auto* barriers = w.CreateEntity("barriers", population)->AddComponent<BarrierAnimations>();
        arms[0] = Arm(w, "arm0", barriers->entity(), &signal);
        arms[1] = Arm(w, "arm1", barriers->entity(), &otherSignal);
        barriers->anim = {arms[0], arms[1]};
        player = Mover(w, "car", "Player", Vector3(0, 0, -30));
    });
    // The population stays built, but the controller forgets it for the first two frames, so a
    // lookup made only at start-up would find nothing.
    Entity* picked = population;
    GameManager::ins->currentPopulationOn = nullptr;
    Frames(2);
    GameManager::ins->currentPopulationOn = picked; // the lesson's own first frame

    player->transform.localPosition = Vector3(0, 0, 0);
    Frames(3);
    EXPECT_TRUE(trainMover->IsMoving());
    for (Animator* a : arms)
        EXPECT_TRUE(a->GetBool("SignalOn"));
    EXPECT_TRUE(signal->activeSelf());
    // The two volumes are 20 units apart in z and each is 2 deep, so the player is in one at a
    // time and each entry is tested separately.
    player->transform.localPosition = Vector3(0, 0, 20);
    Frames(3);
    EXPECT_TRUE(shipMover->IsMoving());
    // A failed lookup on arrival would have logged a message with this prefix.
    EXPECT_FALSE(Logged("TrainAllow")) << "nothing is missing";
}

// A lesson whose population holds no crossing says so when the player reaches the crossing.
TEST_F(CrossingTest, ACrossingWithoutItsTrainAndBarriersIsReportedOnThePlayersArrival) {
    Entity *player = nullptr, *crossing = nullptr;
    Build([&](World& w) {
        // The population exists but is empty, so the lookup has a place to search and still finds
        // neither barriers nor train.
        CareerWithPopulation(w);
        crossing = Volume(w, "crossing", Vector3(0, 0, 0));
        crossing->AddComponent<TrainAllow>();
        player = Mover(w, "car", "Player", Vector3(0, 0, -30));
    });
    Frames(2);
    EXPECT_FALSE(Logged("TrainAllow")) << "not before the player gets there";
    player->transform.localPosition = Vector3(0, 0, 0);
    Frames(3);
    // The earlier check looks only for the prefix, so another TrainAllow message would fail it
    // too; this one wants the full wording.
    EXPECT_TRUE(Logged("TrainAllow: the lesson's population holds no crossing barriers or train"));
}

// Mirrors the crossing test, with the ship in the train's place and the arms attached to the
// bridge itself.
TEST_F(CrossingTest, TheBridgeOpensForThePlayerAndClosesWhenTheShipHasPassed) {
    Entity *player = nullptr, *bridgeVolume = nullptr, *ship = nullptr;
    FoldingBridge* bridge = nullptr;
    // Sized in advance, because Arm writes through the addresses of the two elements.
    std::vector<Entity*> signals(2);
    spline::SplineMover* shipMover = nullptr;
    Build([&](World& w) {
        CareerWithPopulation(w);
        ship = Mover(w, "ship", "Ship", Vector3(-100, 0, 0), population);
        // 40 units at 20 per second take 2 seconds, so the 3 seconds run later are enough for the
        // ship to reach "shipEnd".
        shipMover = PathMover(w, ship, Vector3(-100, 0, 0), Vector3(-100, 0, 40), 20);
        Entity* be = w.CreateEntity("bridge");
        be->AddComponent<Animator>();
        bridge = be->AddComponent<FoldingBridge>();
        bridge->barrierAnimation = {Arm(w, "arm0", be, &signals[0]), Arm(w, "arm1", be, &signals[1])};
        bridgeVolume = Volume(w, "beforeBridge", Vector3(0, 0, 0));
        bridgeVolume->AddComponent<BridgeAllow>();
        Volume(w, "shipEnd", Vector3(-100, 0, 40))->AddComponent<ShipTrigger>();
        player = Mover(w, "car", "Player", Vector3(0, 0, -30));
    });
    // Set after the world is built, so the false seen below must come from the two frames that
    // follow.
    GlobalManager::Instance().shipAllow = true;
    Frames(2);
    auto* allow = bridgeVolume->GetComponent<BridgeAllow>();
    Animator* bridgeAnim = bridge->GetComponent<Animator>();
    EXPECT_EQ(allow->bridgeAnimation.Get(), bridgeAnim);
    EXPECT_EQ(allow->ShipMover(), shipMover);
    EXPECT_FALSE(GlobalManager::Instance().shipAllow);

    player->transform.localPosition = Vector3(0, 0, 0);
    Frames(3);
    EXPECT_TRUE(bridgeAnim->GetBool("ShipAllow"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(bridge->barrierAnimation[static_cast<size_t>(i)]->GetBool("SignalOn"));
        EXPECT_TRUE(signals[static_cast<size_t>(i)]->activeSelf()) << "every arm shows its signal";
    }
    EXPECT_TRUE(shipMover->IsMoving());
    // As at the crossing, a second entry must not restart the passage.
    EXPECT_FALSE(bridgeVolume->GetComponent<BoxCollider>()->enabled());

    Tick(3);
    EXPECT_TRUE(GlobalManager::Instance().shipAllow);
    EXPECT_FALSE(bridgeAnim->GetBool("ShipAllow"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(bridge->barrierAnimation[static_cast<size_t>(i)]->GetBool("SignalOn"));
        EXPECT_FALSE(signals[static_cast<size_t>(i)]->activeSelf());
    }
}

// Runs the same bridge in two scenes: in "CutScenes" switching it on and off drives the animators,
// while in "CareerMode" it must leave them alone.
TEST_F(CrossingTest, TheFoldingBridgeFollowsItsActivationOnlyInTheCutscenes) {
    for (const char* scene : {"CutScenes", "CareerMode"}) {
        // Adds the scene name to a failure message, since both passes share the same checks.
        SCOPED_TRACE(scene);
        const bool cutscene = std::string(scene) == "CutScenes";
        FoldingBridge* bridge = nullptr;
        LoadScene(scene, [&](World& w) {
            Entity* be = w.CreateEntity("bridge");
            bridge = be->AddComponent<FoldingBridge>();
            Entity* signal = nullptr;
            // The second slot is left empty on purpose: the bridge has to pass over a missing arm.
            bridge->barrierAnimation = {Arm(w, "arm", be, &signal), Ref<Animator>()};
            bridge->bridgeAnim = {w.CreateEntity("leaf", be)->AddComponent<Animator>()};
        });
        Frames(1);
        Animator* arm = bridge->barrierAnimation[0].Get();
        Animator* leaf = bridge->bridgeAnim[0].Get();
        EXPECT_EQ(arm->GetBool("SignalOn"), cutscene);
        EXPECT_EQ(leaf->GetBool("ShipAllow"), cutscene);
        // Both flags are forced on, so switching off has something to clear. In the cutscene they
        // must end false; in career mode they must stay true.
        arm->SetBool("SignalOn", true);
        leaf->SetBool("ShipAllow", true);
        bridge->entity()->SetActive(false);
        EXPECT_EQ(arm->GetBool("SignalOn"), !cutscene);
        EXPECT_EQ(leaf->GetBool("ShipAllow"), !cutscene);
    }
}

// The parking controller as the lift reaches it; none of its answers matter here.
class ParkingLinkStub : public Component, public ParkingSceneLink {
public:
    // Registers on waking, so code that asks ParkingSceneLink for the current controller gets this
    // stub.
    void Awake() override { ParkingSceneLink::Register(this); }
    Button* LeftIndicatorButton() override { return nullptr; }
    Button* RightIndicatorButton() override { return nullptr; }
    Button* HeadLightButton() override { return nullptr; }
    Button* EmergencyButton() override { return nullptr; }
    void ShowPopUp() override {}
    void LevelFinish() override {}
    void LevelFail() override {}
    int CountParkingPoint() override { return -1; }
    int ParkingPointsReached() override { return -1; }
    std::vector<Ref<Entity>> ParkingPaths() override { return {}; }
    std::vector<Ref<Entity>> ParkingSpots() override { return {}; }
    Entity* EaseElevator() override { return nullptr; }
};

// Walks one cycle with a parked car: up from 0 to 5 s, waiting at the top until 10 s, down until
// 15 s, then a wait at the bottom that the player cuts short.
TEST_F(CrossingTest, TheLiftRisesWaitsDescendsWaitsAndLetsTheParkedCarGoAtTheTop) {
    Entity *platform = nullptr, *deck = nullptr, *car = nullptr;
    Lifter* lifter = nullptr;
    Build([&](World& w) {
        w.CreateEntity("ParkingManager")->AddComponent<ParkingLinkStub>();
        platform = w.CreateEntity("lift");
        // The Lifter sits on a child, but it is the parent platform that travels.
        lifter = w.CreateEntity("liftTrigger", platform)->AddComponent<Lifter>();
        Entity* top = w.CreateEntity("top");
        top->transform.localPosition = Vector3(0, 6, 0); // 5 s of travel at 1.2 per second
        lifter->finalValue = top;
        // The barrier's entity is expected to be on while the lift is at the top and off at the
        // bottom.
        deck = w.CreateEntity("upperDeckBarrier");
        lifter->_collider = deck->AddComponent<BoxCollider>();
        car = w.CreateEntity("car", platform); // carried by the lift, braked hard
        car->tag = "Player";
        // A large starting drag makes the change to 0.01 on release easy to see.
        car->AddComponent<Rigidbody>()->drag = 1000;
        car->AddComponent<CarBehavior>();
    });
    // Passed to OnTriggerEnter by hand below. The lift has no trigger volume here, so entries
    // happen exactly when the test makes them.
    Collider* carCollider = car->AddComponent<BoxCollider>();
    auto y = [&] { return platform->transform.position().y; };

    // 2.5 s at 1.2 per second gives a height of 3.
    Tick(2.5);
    EXPECT_NEAR(y(), 3.0f, 0.1f) << "rises as soon as the level starts";
    EXPECT_EQ(car->Parent(), platform);
    Tick(5); // 7.5 s: at the top
    EXPECT_NEAR(y(), 6.0f, 1e-4f);
    EXPECT_EQ(car->Parent(), nullptr) << "let go at the top";
    EXPECT_FLOAT_EQ(car->GetComponent<Rigidbody>()->drag, 0.01f);
    EXPECT_TRUE(deck->activeSelf());

    // 2.5 s of descent from height 6 takes off 3.
    Tick(5); // 12.5 s: descending since 10 s
    EXPECT_NEAR(y(), 3.0f, 0.1f);
    // The entry is noted at first, then dropped while the lift keeps going down: half a second
    // later the height is about 2.4 and IsAllow is false again.
    lifter->OnTriggerEnter(carCollider);
    EXPECT_TRUE(lifter->IsAllow());
    Tick(0.5);
    EXPECT_LT(y(), 3.0f) << "an entry while descending does nothing";
    EXPECT_FALSE(lifter->IsAllow());

    Tick(4); // 17 s: at the bottom since 15 s
    EXPECT_NEAR(y(), 0.0f, 1e-4f);
    EXPECT_FALSE(deck->activeSelf());
    // This reaches 18 s, still inside the wait that would end by itself at 20 s.
    Tick(1);
    EXPECT_NEAR(y(), 0.0f, 1e-4f) << "waits at the bottom";
    lifter->OnTriggerEnter(carCollider);
    // At 19 s an unprompted lift would still be at 0, so a height of 1.2, one second of travel,
    // must come from the entry.
    Tick(1);
    EXPECT_NEAR(y(), 1.2f, 0.1f) << "the player's arrival makes it rise at once";
}

// Runs the cycle with no car and no parking controller, so the second rise comes from the timer
// alone.
TEST_F(CrossingTest, TheLiftWaitsFiveSecondsAtTheBottomBeforeRisingAgain) {
    Entity* platform = nullptr;
    Build([&](World& w) {
        platform = w.CreateEntity("lift");
        Lifter* lifter = w.CreateEntity("liftTrigger", platform)->AddComponent<Lifter>();
        Entity* top = w.CreateEntity("top");
        top->transform.localPosition = Vector3(0, 6, 0);
        lifter->finalValue = top;
    });
    // One sample: the time since the world started and the height expected then.
    struct Row {
        double t;
        float y;
    };
    // Up 0-5, top 5-10, down 10-15, bottom 15-20, up 20-25.
    for (const Row& r :
         {Row{2.5, 3}, Row{7.5, 6}, Row{12.5, 3}, Row{17.5, 0}, Row{19.5, 0}, Row{22.5, 3}, Row{27.5, 6}}) {
        // Advances by the difference from the world's clock, for example 7.5 - 2.5 = 5 s, so
        // rounding does not add up over the rows. The times must therefore increase.
        Tick(r.t - world().clock().time);
        EXPECT_NEAR(platform->transform.position().y, r.y, 0.1f) << "at " << r.t << " s";
    }
}

TEST_F(CrossingTest, StopCarHoldsTheCarWithAFrameTimeDragWhileSwitchedOn) {
    vehicle::CarController* car = nullptr;
    Entity* holder = nullptr;
    Build([&](World& w) {
        Entity* ce = w.CreateEntity("car");
        ce->AddComponent<Rigidbody>();
        car = ce->AddComponent<vehicle::CarController>();
        car->externalController = true;
        // Running beforehand, so that both the stop and the later restart show as changes.
        car->engineRunning = true;
        holder = w.CreateEntity("cutsceneHold");
        holder->AddComponent<StopCar>()->carController = car;
    });
    // Checked before the test runs a frame of its own: the hold takes control away as soon as it
    // is switched on, while its drag is checked only after frames have run.
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->engineRunning) << "the engine is stopped";
    Frames(2);
    // The drag is 200 times the frame time, so it depends on the frame rate: 200 / 60 is about
    // 3.33.
    EXPECT_NEAR(car->rigidbody()->drag, 200.0f / 60.0f, 1e-3f) << "about 3.3 at 60 frames per second";

    // Control, engine and drag must all be back at once, with no frame in between.
    holder->SetActive(false);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning) << "the engine starts again";
    EXPECT_FLOAT_EQ(car->rigidbody()->drag, 0.01f);
    // Further frames show that a switched-off hold no longer writes its own drag.
    Frames(2);
    EXPECT_FLOAT_EQ(car->rigidbody()->drag, 0.01f);
}

// Checks that the mover stops where it is and later carries on from there.
TEST_F(CrossingTest, ObjectToStopHoldsAMoverUntilSwitchedOff) {
    spline::SplineMover* mover = nullptr;
    Entity* holder = nullptr;
    Build([&](World& w) {
        Entity* boat = w.CreateEntity("boat");
        // 100 units at 10 per second last 10 s, so the path cannot run out during the 4 s of this
        // test.
        mover = PathMover(w, boat, Vector3(0), Vector3(0, 0, 100), 10);
        mover->moveOnStart = true;
        holder = w.CreateEntity("hold");
        // Switched off before the component is added, so the mover gets a free first second.
        holder->SetActive(false);
        holder->AddComponent<ObjectToStop>()->pathMover = mover;
    });
    Tick(1);
    holder->SetActive(true);
    // Read after the hold begins, so it is the distance at which the mover has to stay.
    const float held = mover->distance;
    Tick(2);
    EXPECT_TRUE(mover->IsPaused());
    EXPECT_FLOAT_EQ(mover->distance, held) << "no time limit on the pause";
    holder->SetActive(false);
    Tick(1);
    // One second at 10 per second adds 10. A mover that made up for the 2 s pause would be near
    // held + 30 instead.
    EXPECT_NEAR(mover->distance, held + 10, 0.5f);
}

} // namespace
