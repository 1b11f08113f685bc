// The level route on a real car body and real trigger volumes: checkpoints revealed in order, the
// finish spot, the checkpoint feedback, the wrong-way arrow, and the level-end markers and zone.
#include "CareerFixture.h"

#include "career/CheckPoint.h"
#include "career/DirectionalArrow.h"
#include "career/GOAL.h"
#include "career/Goal_2.h"
#include "career/LevelFinish.h"
#include "career/LevelInfo.h"

#include "engine/Entity.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace engine;

namespace {

constexpr int kRoutePlainLevel = 2;

// Reads the route's state back from the running level. Set checkpointCount before StartLevel,
// because the level is built with that many checkpoints.
class LevelRouteTest : public careertest::CareerFixture {
protected:
    // Which checkpoints are shown, as a string of 0/1, and whether the finish is.
    std::string Visible() {
        // Characters follow route order: of three checkpoints with the second shown the result is
        // 010, and 000+F once all are passed and the finish is out.
        std::string out;
        for (auto& cp : Route()->checkPoints)
            out += cp->activeSelf() ? '1' : '0';
        return out + (Route()->finishLine->activeSelf() ? "+F" : "");
    }
    // Null when the route has nothing to aim at, as with no checkpoints.
    Entity* ArrowTarget() { return DirectionalArrow::ins->target.Get(); }
};

// Each pass hides the checkpoint just reached and shows the next, and the arrow moves on with it.
// Entering the finish is what ends the game; revealing it does not.
TEST_F(LevelRouteTest, CheckpointsAreRevealedOneAtATimeAndThenTheFinish) {
    checkpointCount = 3;
    StartLevel(kRoutePlainLevel);
    LevelInfo* route = Route();
    ASSERT_EQ(route->checkPointList.size(), 3u);
    EXPECT_EQ(Visible(), "100");
    EXPECT_EQ(ArrowTarget(), route->checkPoints[0].Get());

    // Entry i is the expected picture after passing checkpoint i, so the last entry has no
    // checkpoint left and only the finish.
    const char* after[] = {"010", "001", "000+F"};
    for (int i = 0; i < 3; ++i) {
        MoveCarTo(route->checkPoints[i].Get());
        EXPECT_EQ(Visible(), after[i]) << "after checkpoint " << i;
        // After the last checkpoint, index 2, the finish spot takes over as the current target, so
        // code reading currentCheckPoint must expect an object that is not in the checkpoint list.
        Entity* next = i < 2 ? route->checkPoints[i + 1].Get() : route->finishLine.Get();
        EXPECT_EQ(route->currentCheckPoint.Get(), next);
        EXPECT_EQ(ArrowTarget(), next) << "the arrow follows the route";
    }
    // The index is 0 here rather than 3, so it cannot tell a completed route from one at its first
    // checkpoint. The current target can.
    EXPECT_EQ(route->CurrentCheckPointIndex(), 0);
    EXPECT_FALSE(gm->isGameOver);
    MoveCarTo(route->finishLine.Get());
    EXPECT_TRUE(gm->isGameOver);
}

// The finish is revealed by passing the last checkpoint. With one checkpoint a single pass does
// it; with none nothing triggers the reveal, so the finish stays inactive and the target null.
TEST_F(LevelRouteTest, OneCheckpointShowsTheFinishAtOnceNoneKeepsItHidden) {
    for (int count : {1, 0}) {
        checkpointCount = count;
        StartLevel(kRoutePlainLevel);
        SCOPED_TRACE(count);
        LevelInfo* route = Route();
        EXPECT_FALSE(route->finishLine->activeSelf());
        if (count == 1) {
            MoveCarTo(route->checkPoints[0].Get());
            EXPECT_TRUE(route->finishLine->activeSelf());
            EXPECT_EQ(route->currentCheckPoint.Get(), route->finishLine.Get());
        } else {
            EXPECT_EQ(route->currentCheckPoint.Get(), nullptr);
            EXPECT_EQ(ArrowTarget(), nullptr);
            MoveCarTo(route->finishLine.Get());
            EXPECT_FALSE(gm->isGameOver) << "a hidden finish spot cannot be reached";
            EXPECT_FALSE(Shown("warningPopup")) << "no target, no wrong-way warning";
        }
    }
}

TEST_F(LevelRouteTest, PassingACheckpointPlaysItsSoundAndTheCarsParticlesForOneSecond) {
    StartLevel(kRoutePlainLevel);
    auto* sound = Route()->checkPointSound.Get();
    ASSERT_NE(sound, nullptr) << "the route's own audio source";
    sound->clip = std::make_shared<AudioClip>("checkpoint", 0.5f);
    Entity* particles = Car()->particleEffect.Get();
    // The particles must start hidden, or finding them active after the checkpoint would prove
    // nothing.
    ASSERT_FALSE(particles->activeSelf());

    MoveCarTo(Route()->checkPoints[0].Get());
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_TRUE(particles->GetComponent<ParticleSystem>()->isPlaying());
    // The two waits bracket the one-second display: still shown after 0.8 s, gone once the further
    // 0.2 s has passed.
    Tick(0.8);
    EXPECT_TRUE(particles->activeSelf());
    Tick(0.2);
    EXPECT_FALSE(particles->activeSelf()) << "hidden 1 s after the checkpoint";
}

// The van has a body and a solid box but is not the player's car. Overlapping the checkpoint must
// neither advance the route nor play the sound.
TEST_F(LevelRouteTest, OnlyThePlayersColliderPassesACheckpoint) {
    StartLevel(kRoutePlainLevel);
    Entity* first = Route()->checkPoints[0].Get();
    Build([&](World& w) {
        Entity* van = w.CreateEntity("Van");
        // The van has no parent, so its local position is its world position and it lands exactly
        // on the checkpoint.
        van->transform.localPosition = first->transform.position();
        van->AddComponent<Rigidbody>();
        van->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
    });
    Frames(3);
    EXPECT_EQ(Visible(), "10");
    EXPECT_EQ(Route()->checkPointSound->playCount(), 0);
}

// The verdict follows the sign of the dot product between heading and target direction. It is
// wrong way only when negative, so 89 and 90 degrees pass while 91 fails; -135 covers the other
// side.
TEST_F(LevelRouteTest, WrongWayShowsPastNinetyDegreesButNotExactlySideways) {
    struct Case {
        float degrees; // from the car's heading to the target
        bool wrongWay;
    };
    const Case cases[] = {{0, false}, {89, false}, {90, false}, {91, true}, {180, true}, {-135, true}};
    StartLevel(kRoutePlainLevel);
    Entity* target = nullptr;
    Build([&](World& w) { target = w.CreateEntity("Target"); });
    DirectionalArrow* arrow = DirectionalArrow::ins.Get();
    // The arrow has to sit under the car, because the cases place the target around the car and
    // expect the arrow to judge by the car's heading.
    ASSERT_EQ(arrow->entity()->GetComponentInParent<CarBehavior>(), Car());
    for (const Case& c : cases) {
        const Vector3 car = Car()->transform().position();
        // The general formula cannot give this case reliably: the float cosine of 90 degrees is a
        // tiny negative number, about -4e-8, which could tip the result to wrong way.
        if (c.degrees == 90) {
            target->transform.SetPosition(car + Vector3(10, 0, 0)); // exactly sideways: dot product 0
        } else {
            const float r = glm::radians(c.degrees);
            // Zero degrees is straight ahead along +z and positive angles turn towards +x, at a
            // distance of 10. For 180 degrees the offset is about (0, 0, -10), directly behind the
            // car.
            target->transform.SetPosition(car + Vector3(10 * std::sin(r), 0, 10 * std::cos(r)));
        }
        // Replaces the checkpoint that the route chose as target when the level started.
        arrow->target = target;
        Frames(2);
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(arrow->isWrongWay, c.wrongWay);
        EXPECT_EQ(Shown("warningPopup"), c.wrongWay);
        // With the right heading the text is a single space, not an empty string, so an exact
        // comparison has to include it.
        EXPECT_EQ(TextOf("warningTxt"), c.wrongWay ? "Wrong Way!" : " ");
    }
    // Uses the target as the last case left it, at -135 degrees. The first child is the part that
    // turns, and a dot product above 0.9999 allows it to be off by less than one degree.
    const Vector3 look = arrow->entity()->GetChild(0)->transform.forward();
    const Vector3 toTarget = glm::normalize(target->transform.position() - arrow->transform().position());
    EXPECT_GT(glm::dot(look, toTarget), 0.9999f) << "the pointer looks at the target";
}

// --- level-end markers and the engine-stop zone, in a two-scene build ---

class LevelEndTest : public testsupport::SceneFixture {
protected:
    // Both are owned by the scene and stay null until LoadMarkerScene has run, so call that before
    // Enter or any check on the panel.
    Entity* panel = nullptr;
    Entity* zone = nullptr;

    // The second scene of the build (index 1), with a marker or zone at z = 10 and a car at the origin.
    template <class Marker>
    Marker* LoadMarkerScene() {
        Marker* marker = nullptr;
        // The empty scene only takes build index 0, which puts the marker's scene at index 1. The
        // expected unlock value of 2 is that index plus one.
        world().RegisterScene("First", [](World&) {});
        LoadScene("Second", [&](World& w) {
            panel = w.CreateEntity("LevelComplete");
            zone = w.CreateEntity("Zone");
            zone->transform.localPosition = Vector3(0, 0, 10);
            auto* box = zone->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = Vector3(4, 3, 4);
            marker = zone->AddComponent<Marker>();
            // Decided at compile time: for LevelFinish the assignment is dropped, so that type
            // needs no level_complete member.
            if constexpr (!std::is_same_v<Marker, LevelFinish>) marker->level_complete = panel;
        });
        // The marker's start-up work happens in this frame, so callers can check its results as
        // soon as they have the pointer.
        Frames(1);
        return marker;
    }
    // The tag is what separates the player from other cars. The engine is switched on by hand so
    // that a stop can be noticed, and the body is kinematic because the tests move it by setting
    // its position.
    vehicle::CarController* AddCar(const std::string& tag) {
        vehicle::CarController* car = nullptr;
        Build([&](World& w) {
            Entity* e = w.CreateEntity(tag + "Car");
            e->tag = tag;
            e->AddComponent<Rigidbody>()->isKinematic = true;
            e->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.5f, 4.2f);
            car = e->AddComponent<vehicle::CarController>();
            car->engineRunning = true;
        });
        Frames(1);
        return car;
    }
    // Puts the car at the zone's centre, then runs frames so that the trigger can report the
    // overlap; the move alone has no visible effect.
    void Enter(vehicle::CarController* car) {
        car->transform().SetPosition(zone->transform.position());
        Frames(3);
    }
};

TEST_F(LevelEndTest, GoalRecordsTheNextSceneIndexWhenThePlayerArrives) {
    // Starting from a frozen clock gives the later check its meaning: loading the marker has to
    // bring the time scale back to 1.
    Time::SetTimeScale(0);
    GOAL* goal = LoadMarkerScene<GOAL>();
    EXPECT_EQ(goal->unlock, 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());

    // The untagged car goes first, while nothing is recorded yet, so an entry written for the
    // wrong car would show up as an existing key.
    Enter(AddCar("Untagged"));
    EXPECT_FALSE(PlayerPrefs::HasKey("levelReached"));
    EXPECT_FALSE(panel->activeSelf());

    Enter(AddCar("Player"));
    EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 2);
    EXPECT_TRUE(panel->activeSelf());
}

// Unlike GOAL, this marker waits for no car. Loading the scene and running one frame is enough to
// record the level and open the panel.
TEST_F(LevelEndTest, Goal2RecordsAndShowsOnItsFirstFrame) {
    Goal_2* goal = LoadMarkerScene<Goal_2>();
    EXPECT_EQ(goal->unlock, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("levelReached"), 2);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(LevelEndTest, EngineStopZoneKillsOnlyThePlayersEngine) {
    LoadMarkerScene<LevelFinish>();
    vehicle::CarController* other = AddCar("Untagged");
    Enter(other);
    EXPECT_TRUE(other->engineRunning);
    // Moves the first car out, so that the player's car enters the zone on its own.
    other->transform().SetPosition(Vector3(50, 0, 0));
    vehicle::CarController* player = AddCar("Player");
    Enter(player);
    EXPECT_FALSE(player->engineRunning);
}

} // namespace
