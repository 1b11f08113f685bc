// Physics bridge: drag, trigger and contact events, the layer matrix, kinematic bodies, moving parents,
// raycasts and determinism, seen through entities and component hooks.
//
// Index of this file:
// - The probe
// - Drag
// - Trigger and contact events
// - Layers
// - Kinematic bodies, moving parents and heights
// - Queries
// - Triggers on their own
// - Following changes of layer, parent and place
// - Determinism and settings
#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

#include <cmath>

using namespace engine;

namespace {

// ==== The probe ====

// Records every trigger and contact hook with the physics step it came in.
struct Probe : Component {
    // A record holds copies of the names, not pointers, so a test can still read it after the
    // other entity has been destroyed. `what` is the hook's name without its leading "On", and
    // Count and Steps match it as a whole string.
    struct Event {
        std::string what;
        std::string other;
        int64_t step;
    };
    std::vector<Event> events;
    // The number comes from the world's clock, so entries from two probes in one world can be
    // compared step for step.
    int64_t Step() const { return world().clock().fixedStepCount; }
    // The name recorded is that of the entity holding the collider, not of the one holding its
    // Rigidbody. For a car whose box sits on a child, a zone therefore records the child's name.
    void OnTriggerEnter(Collider* c) override {
        events.push_back({"TriggerEnter", c->entity()->name, Step()});
    }
    void OnTriggerStay(Collider* c) override { events.push_back({"TriggerStay", c->entity()->name, Step()}); }
    void OnTriggerExit(Collider* c) override { events.push_back({"TriggerExit", c->entity()->name, Step()}); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back({"CollisionEnter", c.entity->name, Step()});
    }
    void OnCollisionStay(const Collision& c) override {
        events.push_back({"CollisionStay", c.entity->name, Step()});
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back({"CollisionExit", c.entity->name, Step()});
    }

    // Counts entries whose name matches exactly. A misspelt name gives 0, which would also satisfy
    // a check that nothing happened.
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            n += e.what == what;
        return n;
    }
    // Steps come out in the order the hooks were called. The list is empty if the hook never came,
    // so callers check Count before they read element 0.
    std::vector<int64_t> Steps(const std::string& what) const {
        std::vector<int64_t> out;
        for (auto& e : events)
            if (e.what == what) out.push_back(e.step);
        return out;
    }
};

// Makes a dynamic car-sized box: 2 m wide, 1.5 m high and 4 m long along z unless told otherwise,
// so its ends lie 2 m before and behind `at`. The entity belongs to the world; tests keep the
// pointer only to steer it.
Entity* Body(World& w, const std::string& name, Vector3 at, Vector3 size = Vector3(2, 1.5f, 4),
             float mass = 1000) {
    Entity* e = w.CreateEntity(name);
    e->transform.localPosition = at;
    auto* rb = e->AddComponent<Rigidbody>();
    rb->mass = mass;
    e->AddComponent<BoxCollider>()->size = size;
    return e;
}
// Makes a box with no Rigidbody, so it stands on its own. By default it is a trigger that reports
// what enters it; with `trigger` false it is a solid wall for the query tests.
Entity* Zone(World& w, const std::string& name, Vector3 at, Vector3 size, bool trigger = true) {
    Entity* e = w.CreateEntity(name);
    e->transform.localPosition = at;
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return e;
}

using PhysicsTest = testsupport::SceneFixture;

// ==== Drag ====

TEST(PhysicsStandaloneTest, DragScalesVelocityByOneOverOnePlusStepTimesDragEachStep) {
    // The second number is an upper bound on the speed left after half a second, starting from 20
    // m/s. It backs up the formula below with a plain limit: for drag 0.01 it merely says that the
    // car has not sped up.
    struct Case {
        float drag;
        float maxSpeedAfterHalfSecond;
    };
    for (Case c : {Case{0.01f, 20.0f}, Case{100.0f, 0.01f}, Case{2000.0f, 1e-6f}}) {
        testsupport::SceneHarness h;
        Rigidbody* rb = nullptr;
        h.Build([&](World& w) {
            Entity* e = w.CreateEntity("car");
            rb = e->AddComponent<Rigidbody>();
            rb->mass = 1200;
            rb->drag = c.drag;
            e->AddComponent<BoxCollider>();
        });
        rb->velocity = Vector3(0, 0, 20);
        // The steps are counted from the clock rather than taken to be 25, so the expected value
        // stays right if the half second holds one step more or less.
        int64_t start = h.world().clock().fixedStepCount;
        h.Tick(0.5);
        int64_t steps = h.world().clock().fixedStepCount - start;
        // 0.02 is the step length in seconds. With drag 100 a step divides the speed by 1 + 2 = 3,
        // so 25 steps leave 20 / 3^25, practically nothing. With drag 0.01 a step divides it by
        // 1.0002, and 25 steps leave about 19.9 m/s.
        float expected = 20.0f * std::pow(1.0f / (1.0f + 0.02f * c.drag), static_cast<float>(steps));
        EXPECT_NEAR(rb->velocity.z, expected, 1e-3f * 20.0f) << "drag " << c.drag;
        EXPECT_LE(rb->velocity.z, c.maxSpeedAfterHalfSecond) << "drag " << c.drag;
        // The lower bound suits the small drag alone, since the other two cases bring the car to a
        // stop.
        if (c.drag < 1) {
            EXPECT_GT(rb->velocity.z, 19.8f) << "a car with drag 0.01 rolls on";
        }
    }
}

// ==== Trigger and contact events ====

TEST_F(PhysicsTest, TriggerPassGivesOneEnterAStayEveryStepAndOneExitOnBothSides) {
    // The pointers are set inside the build callback, where the entities are made, and are read
    // after the ticks.
    Probe *zoneProbe = nullptr, *carProbe = nullptr, *bumperProbe = nullptr;
    Rigidbody* rb = nullptr;
    Build([&](World& w) {
        Entity* car = w.CreateEntity("car");
        car->transform.localPosition = Vector3(0, 0, -10);
        rb = car->AddComponent<Rigidbody>();
        rb->mass = 1000;
        carProbe = car->AddComponent<Probe>();
        // The collider sits on a child: events reach the child and the body's entity.
        Entity* body = w.CreateEntity("bumper", car);
        // The box is 4 m long, so its front starts at z = -8 while the zone spans -1 to 1. At 10
        // m/s they meet after about 0.7 s and part after about 1.3 s, which leaves ample time for
        // the exit within the 2.5 s run.
        body->AddComponent<BoxCollider>()->size = Vector3(2, 1.5f, 4);
        bumperProbe = body->AddComponent<Probe>();
        Entity* zone = Zone(w, "zone", Vector3(0, 0, 0), Vector3(6, 3, 2));
        zoneProbe = zone->AddComponent<Probe>();
    });
    rb->velocity = Vector3(0, 0, 10);
    Tick(2.5);

    // These two must stop the test on failure, because the first enter and exit steps are read by
    // index further down.
    ASSERT_EQ(zoneProbe->Count("TriggerEnter"), 1);
    ASSERT_EQ(zoneProbe->Count("TriggerExit"), 1);
    for (Probe* p : {carProbe, bumperProbe}) {
        EXPECT_EQ(p->Count("TriggerEnter"), 1);
        EXPECT_EQ(p->Count("TriggerExit"), 1);
        // Comparing the lists of steps, not just their lengths, shows that both sides are told of
        // a stay in the same physics step.
        EXPECT_EQ(p->Steps("TriggerStay"), zoneProbe->Steps("TriggerStay"));
        for (auto& e : p->events)
            EXPECT_EQ(e.other, "zone");
    }
    for (auto& e : zoneProbe->events)
        EXPECT_EQ(e.other, "bumper");

    // A stay on every step from the enter up to the exit, none after.
    int64_t enter = zoneProbe->Steps("TriggerEnter")[0];
    int64_t exit = zoneProbe->Steps("TriggerExit")[0];
    std::vector<int64_t> expected;
    // The range takes in the enter step and leaves out the exit step: a stay already comes in the
    // step of the enter, and none comes in the step of the exit.
    for (int64_t s = enter; s < exit; ++s)
        expected.push_back(s);
    EXPECT_EQ(zoneProbe->Steps("TriggerStay"), expected);
    // 6 m of overlap (4 m car + 2 m zone) at 10 m/s is 0.6 s, 30 steps, give or take one.
    EXPECT_NEAR(static_cast<double>(expected.size()), 30.0, 2.0);
    // The exit must also drop the pair from the system's own list, or it would go on counting an
    // overlap that has ended.
    EXPECT_EQ(world().FindSystem<PhysicsSystem>()->OverlapCount(), 0);
}

// Covers the three ways a collider can vanish while inside a zone: its component switched off, its
// entity switched off, and its entity destroyed. None of them sends an exit, so a component that
// waits for an exit to undo its enter will not get one here.
TEST_F(PhysicsTest, SwitchingOffInsideATriggerSendsNoExitAndSwitchingOnEntersAgain) {
    Probe* zoneProbe = nullptr;
    Entity* car = nullptr;
    Build([&](World& w) {
        car = Body(w, "car", Vector3(0, 0, 0));
        zoneProbe = Zone(w, "zone", Vector3(0, 0, 0), Vector3(10, 3, 10))->AddComponent<Probe>();
    });
    Tick(0.1);
    ASSERT_EQ(zoneProbe->Count("TriggerEnter"), 1);

    // A tick follows each switch, so that the physics steps run in the off state and again in the
    // on state. Without the ticks between, an off and on in a row might pass unnoticed.
    car->GetComponent<BoxCollider>()->SetEnabled(false);
    Tick(0.1);
    car->GetComponent<BoxCollider>()->SetEnabled(true);
    Tick(0.1);
    car->SetActive(false);
    Tick(0.1);
    car->SetActive(true);
    Tick(0.1);

    EXPECT_EQ(zoneProbe->Count("TriggerExit"), 0);
    // One enter from the start, one after the collider is switched back on and one after the
    // entity is: 1 + 1 + 1 = 3.
    EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 3);

    // Destroyed while inside: no exit, nothing left behind, later steps are quiet.
    Destroy(car);
    // The frame runs before the events are counted, so the comparison below covers just the steps
    // that follow the destruction.
    Frames(1);
    size_t before = zoneProbe->events.size();
    Tick(0.2);
    EXPECT_EQ(zoneProbe->events.size(), before);
    EXPECT_EQ(zoneProbe->Count("TriggerExit"), 0);
    EXPECT_EQ(world().FindSystem<PhysicsSystem>()->OverlapCount(), 0);
    // The body left is the zone's: a collider without a Rigidbody counts as a body too.
    EXPECT_EQ(world().FindSystem<PhysicsSystem>()->BodyCount(), 1);
}

TEST_F(PhysicsTest, DestroyingAnEntityFromItsOwnEnterHookIsSafe) {
    // Destroys its own entity while the physics system is still handing out events. The system
    // must cope with a hook that takes away one half of the pair it is reporting.
    struct SelfDestruct : Component {
        int enters = 0;
        void OnTriggerEnter(Collider*) override {
            ++enters;
            Destroy(entity());
        }
    };
    SelfDestruct* zone = nullptr;
    Build([&](World& w) {
        // The car stands inside both zones from the start, so the enter for the second zone is due
        // at about the time the first one destroys itself. The second pair must survive that.
        Body(w, "car", Vector3(0, 0, 0));
        zone = Zone(w, "zone", Vector3(0, 0, 0), Vector3(4, 3, 4))->AddComponent<SelfDestruct>();
        Zone(w, "zone2", Vector3(0, 0, 0), Vector3(4, 3, 4));
    });
    // The reference is taken before the ticks and turns false once its component is gone. The raw
    // `zone` pointer must not be followed after the tick.
    Ref<Component> ref(zone);
    Tick(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().FindSystem<PhysicsSystem>()->OverlapCount(), 1); // the car in zone2
}

// ==== Layers ====

TEST(PhysicsStandaloneTest, TheLayerMatrixFromSettingsDecidesWhatMeets) {
    // `meet` says whether the default layer matrix lets the two layers touch. Both bodies are
    // solid here, so a pair that meets collides and a pair that does not drives straight through.
    struct Case {
        const char* a;
        const char* b;
        bool meet;
    };
    const Case cases[] = {
        {"Player", "TrafficCar", true},        {"Default", "Player", true},
        {"StopCollider", "TrafficCar", false}, {"StopCollider", "Player", false},
        {"Checkpoint", "TrafficCar", false},   {"Checkpoint", "Player", true},
    };
    for (const Case& c : cases) {
        testsupport::SceneHarness h;
        Probe *probe = nullptr, *other = nullptr;
        Rigidbody *ra = nullptr, *rb = nullptr;
        // The cars start 10 m apart from centre to centre and close at 5 + 5 = 10 m/s. Their half
        // lengths take up 4 m, so they touch after about 0.6 s. With no contact they would have
        // swapped places by the end of the 2 s, at about z = 5 and z = -5.
        h.Build([&](World& w) {
            Entity* a = w.CreateEntity("a");
            a->layer = LayerMask::NameToLayer(c.a);
            a->transform.localPosition = Vector3(0, 0, -5);
            ra = a->AddComponent<Rigidbody>();
            ra->mass = 1000;
            a->AddComponent<BoxCollider>()->size = Vector3(2, 1.5f, 4);
            probe = a->AddComponent<Probe>();
            Entity* b = w.CreateEntity("b");
            b->layer = LayerMask::NameToLayer(c.b);
            b->transform.localPosition = Vector3(0, 0, 5);
            rb = b->AddComponent<Rigidbody>();
            rb->mass = 1000;
            b->AddComponent<BoxCollider>()->size = Vector3(2, 1.5f, 4);
            other = b->AddComponent<Probe>();
        });
        ra->velocity = Vector3(0, 0, 5);
        rb->velocity = Vector3(0, 0, -5);
        h.Tick(2.0);
        bool met = probe->Count("CollisionEnter") > 0;
        EXPECT_EQ(met, c.meet) << c.a << " x " << c.b;
        // Passing through leaves them far apart; meeting leaves them in front of each other.
        EXPECT_EQ(ra->entity()->transform.position().z < rb->entity()->transform.position().z, c.meet)
            << c.a << " x " << c.b;
        // A pair that ignores each other must leave no record at all, neither contact nor trigger.
        // There is then nothing to pull apart, so the rest of the loop is skipped.
        if (!c.meet) {
            EXPECT_TRUE(probe->events.empty()) << c.a << " x " << c.b;
            continue;
        }
        // Pulled apart: the contact stayed while they touched and ends once, on both sides.
        ra->velocity = Vector3(0, 0, -5);
        h.Tick(1.0);
        // Still one enter after the cars have parted: the contact did not break and start anew
        // while they pushed against each other.
        EXPECT_EQ(probe->Count("CollisionEnter"), 1) << c.a << " x " << c.b;
        EXPECT_GT(probe->Count("CollisionStay"), 0) << c.a << " x " << c.b;
        EXPECT_EQ(probe->Count("CollisionExit"), 1) << c.a << " x " << c.b;
        // The second body must be told as well, and each of its records must name the first one.
        EXPECT_EQ(other->Count("CollisionEnter"), 1) << c.a << " x " << c.b;
        EXPECT_EQ(other->Count("CollisionExit"), 1) << c.a << " x " << c.b;
        for (auto& e : other->events)
            EXPECT_EQ(e.other, "a");
    }
}

// The car stands in the zone throughout and nothing moves, so the layers alone decide what is
// reported. A change of layer must make the system look again at a pair that it has already
// judged.
TEST_F(PhysicsTest, ChangingALayerRefiltersAnOverlapAlreadyInPlace) {
    Probe* probe = nullptr;
    Entity* zone = nullptr;
    Build([&](World& w) {
        Body(w, "car", Vector3(0, 0, 0))->layer = LayerMask::NameToLayer("TrafficCar");
        zone = Zone(w, "zone", Vector3(0, 0, 0), Vector3(4, 3, 4));
        zone->layer = LayerMask::NameToLayer("StopCollider");
        probe = zone->AddComponent<Probe>();
    });
    Tick(0.2);
    EXPECT_EQ(probe->Count("TriggerEnter"), 0);
    // TrafficCar and Player meet, so the overlap that was there all along now counts as an enter.
    zone->layer = LayerMask::NameToLayer("Player");
    Tick(0.1);
    EXPECT_EQ(probe->Count("TriggerEnter"), 1);
    // Going back to a layer that the car does not meet ends the overlap with an exit, unlike
    // switching a collider off, which sends none.
    zone->layer = LayerMask::NameToLayer("StopCollider");
    Tick(0.1);
    EXPECT_EQ(probe->Count("TriggerExit"), 1);
}

// ==== Kinematic bodies, moving parents and heights ====

TEST_F(PhysicsTest, KinematicBodyHoldsStillKeepsItsTriggersAndPushesWhenMoved) {
    // The first half holds the car still by making it kinematic, the second moves it by its
    // transform. The other car stays dynamic, so it can be pushed.
    Entity *car = nullptr, *other = nullptr;
    Probe* zoneProbe = nullptr;
    Build([&](World& w) {
        car = Body(w, "car", Vector3(0, 0, 0));
        zoneProbe = Zone(w, "zone", Vector3(0, 0, 0), Vector3(10, 3, 10))->AddComponent<Probe>();
        // Both cars are 4 m long, so this one spans z = 2.5 to 6.5. That leaves a gap of half a
        // metre to the first car and still reaches into the zone, which ends at z = 5; hence the
        // two enters expected below.
        other = Body(w, "other", Vector3(0, 0, 4.5f));
    });
    auto* rb = car->GetComponent<Rigidbody>();
    Tick(0.1);
    ASSERT_EQ(zoneProbe->Count("TriggerEnter"), 2);

    // Held inside the zone: forces do nothing and the zone keeps seeing it.
    rb->isKinematic = true;
    // Both a force and a velocity are tried, since either would set a dynamic body moving. On a
    // kinematic one the velocity must read back as zero.
    rb->AddForce(Vector3(0, 0, 1e6f));
    rb->velocity = Vector3(0, 0, 30);
    Tick(0.5);
    EXPECT_NEAR(car->transform.position().z, 0.0f, 1e-4f);
    EXPECT_EQ(rb->velocity, Vector3(0));
    // The count covers both cars. Becoming kinematic must not drop the overlap and report it
    // afresh.
    EXPECT_EQ(zoneProbe->Count("TriggerExit"), 0);

    // Moved by its transform, it shoves the car in front out of the way.
    for (int i = 0; i < 30; ++i) {
        // The 3 m are covered in 30 moves of 10 cm with a frame after each, so the car pushes its
        // way forward instead of jumping into the other one in a single move.
        car->transform.localPosition += Vector3(0, 0, 0.1f);
        Frames(1);
    }
    EXPECT_NEAR(car->transform.position().z, 3.0f, 1e-4f);
    // Two half lengths make 4 m, so the other car's centre should be at least that far ahead of z
    // = 3. The check allows 10 cm less.
    EXPECT_GT(other->transform.position().z, 3.0f + 3.9f);
}

// The car has its own dynamic body, yet must go where its parent takes it. The lift moves sideways
// and upwards at once, to cover both the ground plane that Box2D simulates and the height, which
// it knows nothing of.
TEST_F(PhysicsTest, BodyRidesOnAMovingParentAndKeepsItsHeight) {
    Entity *lift = nullptr, *car = nullptr;
    Build([&](World& w) {
        lift = w.CreateEntity("lift");
        car = Body(w, "car", Vector3(0, 0, 0));
    });
    // The lift still stands at the origin when the car is attached, so the car's local and world
    // places agree at the start and the sums below need no offset.
    car->SetParent(lift);
    Tick(0.1);
    for (int i = 0; i < 50; ++i) {
        lift->transform.localPosition += Vector3(0.05f, 0.02f, 0);
        Frames(1);
    }
    Tick(0.1);
    // 50 moves of 0.05 m give 2.5 m sideways, and 50 moves of 0.02 m give 1 m upwards.
    EXPECT_NEAR(car->transform.position().x, 2.5f, 0.01f);
    EXPECT_NEAR(car->transform.position().y, 1.0f, 1e-4f);
    // The local place must stay near zero. If the body were left behind, the car's local offset
    // would grow to about -2.5 m instead.
    EXPECT_NEAR(car->transform.localPosition.x, 0.0f, 0.01f);
}

// Seen from above, the car lies wholly within the deck, so the ground plane alone would report an
// overlap. Heights keep them apart: the car reaches up to 0.75 m and the deck begins at 4.5 m.
TEST_F(PhysicsTest, ShapesAtDifferentHeightsPassEachOther) {
    Probe* probe = nullptr;
    Build([&](World& w) {
        Body(w, "car", Vector3(0, 0, 0), Vector3(2, 1.5f, 4));
        probe = Zone(w, "upperDeck", Vector3(0, 5, 0), Vector3(10, 1, 10))->AddComponent<Probe>();
    });
    Tick(0.2);
    EXPECT_EQ(probe->events.size(), 0u);
}

// ==== Queries ====

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
    // The boxes stand in a row along z, each 1 m thick, so a ray from z = 0 meets a box half a
    // metre before its centre: 4.5, 7.5 and 11.5 m. The sign is closer than all of these but hangs
    // from 9 to 11 m up, and a search that ignored height would report it first.
    Build([&](World& w) {
        Zone(w, "near", Vector3(0, 0, 5), Vector3(4, 2, 1), false)->layer =
            LayerMask::NameToLayer("Ignore Raycast");
        Zone(w, "trigger", Vector3(0, 0, 8), Vector3(4, 2, 1), true);
        Zone(w, "wall", Vector3(0, 0, 12), Vector3(4, 2, 1), false)->layer = LayerMask::NameToLayer("Road");
        Zone(w, "sign", Vector3(0, 10, 3), Vector3(4, 2, 1), false);
    });
    Tick(0.05);
    struct Case {
        // The cases peel the row apart. The default mask passes over the box on "Ignore Raycast",
        // leaving out triggers uncovers the wall behind, and a mask for one layer sees that layer
        // alone. A null `expect` means that the ray must hit nothing.
        uint32_t mask;
        bool triggers;
        const char* expect;
        float distance;
    };
    const Case cases[] = {
        {LayerMask::DefaultRaycastLayers(), true, "trigger", 7.5f},
        {LayerMask::DefaultRaycastLayers(), false, "wall", 11.5f},
        {LayerMask::kEverything, false, "near", 4.5f},
        {LayerMask::GetMask({"Road"}), true, "wall", 11.5f},
        {LayerMask::GetMask({"Water"}), true, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found =
            Physics::Raycast(Vector3(0, 0.5f, 0), Vector3(0, 0, 1), &hit, 100.0f, c.mask, c.triggers);
        // Stops at a wrong answer before the hit is read, as `hit` means nothing when the ray
        // found nothing.
        ASSERT_EQ(found, c.expect != nullptr) << (c.expect ? c.expect : "none");
        if (!found) continue;
        EXPECT_EQ(hit.entity()->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        // The normal points back along the ray, out of the face it struck.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // With a reach of 4 m the ray ends before the nearest box in its path, whose face is at 4.5 m.
    // A caller that wants a plain yes or no may pass null for the hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.5f, 0), Vector3(0, 0, 1), nullptr, 4.0f));

    // A box cast is as wide as the box: it meets a collider a ray down the middle misses.
    Build([&](World& w) { Zone(w, "post", Vector3(0.9f, 0, 3), Vector3(0.5f, 2, 0.5f), false); });
    RaycastHit hit;
    // The post spans x = 0.65 to 1.15, so a ray at x = 0 would pass it, while the cast box reaches
    // out to x = 1. The second argument holds half extents, not full sizes.
    EXPECT_TRUE(Physics::BoxCast(Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0.1f), Vector3(0, 0, 1), &hit,
                                 Quaternion(1, 0, 0, 0), 20.0f));
    EXPECT_EQ(hit.entity()->name, "post");
    // The distance is how far the centre of the cast box travels before its front touches: 3 -
    // 0.25 (half the post) - 0.1 (half the box's depth) = 2.65 m.
    EXPECT_NEAR(hit.distance, 2.65f, 0.05f);
}

// A box 2 m wide swept 10 m along +z: what it touches, to the millimetre, at the sides, the far end
// and behind, for boxes turned or not and for spheres.
TEST(PhysicsStandaloneTest, BoxCastMeetsWhatTheSweptBoxTouchesAndNothingJustOutside) {
    // Half the diagonal, 0.25 * 1.414 = 0.354 m, is how far the turned post reaches sideways from
    // its centre. The turned cases use it to put the corner exactly where they want it.
    const float quarterTurnCorner = 0.25f * std::sqrt(2.0f); // a 0.5 m box turned 45 degrees
    // The side of the swept path is at x = 1 and its far end at z = 10 + 0.1 = 10.1. A post at x =
    // 1.245 has its near side at 0.995, 5 mm inside; one at z = 10.345 has its face at 10.095, so
    // the box touches it after 9.995 m.
    struct Case {
        const char* what;
        bool sphere;
        float yaw;
        Vector3 at;
        float expect; // distance of the hit, or < 0 for none
    } cases[] = {
        {"beside, 5 cm clear", false, 0, {1.30f, 0, 3}, -1},
        {"beside, 5 mm in", false, 0, {1.245f, 0, 3}, 2.65f},
        {"past the end, 5 cm clear", false, 0, {0, 0, 10.40f}, -1},
        {"at the end, 5 mm in", false, 0, {0, 0, 10.345f}, 9.995f},
        {"behind the start", false, 0, {0, 0, -1}, -1},
        {"turned, its corner 5 mm in", false, 45, {1 + quarterTurnCorner - 0.005f, 0, 3}, 3 - 0.1f - 0.005f},
        {"turned, its corner 5 cm clear", false, 45, {1 + quarterTurnCorner + 0.05f, 0, 3}, -1},
        {"sphere beside, 5 mm in", true, 0, {1.295f, 0, 3}, 2.85f},
        {"sphere beside, 5 cm clear", true, 0, {1.35f, 0, 3}, -1},
    };
    // Each case gets a scene of its own, so no collider left from the case before can be hit
    // instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SceneHarness h;
        h.Build([&](World& w) {
            Entity* e = w.CreateEntity("post");
            e->transform.localPosition = c.at;
            e->transform.SetEulerAngles(Vector3(0, c.yaw, 0));
            if (c.sphere)
                e->AddComponent<SphereCollider>()->radius = 0.3f;
            else
                e->AddComponent<BoxCollider>()->size = Vector3(0.5f, 2, 0.5f);
        });
        h.Tick(0.05);
        RaycastHit hit;
        const bool found = Physics::BoxCast(Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0.1f), Vector3(0, 0, 1),
                                            &hit, Quaternion(1, 0, 0, 0), 10.0f);
        // The fine limits are tested here, by whether there is a hit at all. The distance below is
        // checked more loosely, to 5 cm.
        ASSERT_EQ(found, c.expect >= 0);
        if (found) {
            EXPECT_NEAR(hit.distance, c.expect, 0.05f);
        }
    }
}

// Boxes count as overlapping when their cores come within their two 1 cm skins of each other. Each
// placement is asked twice: with the post the only collider on the asked layer (looked through by
// layer) and with a crowd far off on that layer too (looked up in the tree), which must agree.
TEST(PhysicsStandaloneTest, OverlapBoxCountsShapesWithinTheirSkinsAndNoFarther) {
    // The post is a 2 m square, so half its diagonal is 1 * 1.414 m. At x = 1 + diagonal + 0.015
    // its corner points at the query box's side, at x = 1, from 1.5 cm away.
    const float diagonal = std::sqrt(2.0f);
    // The two skins together bridge 2 cm, measured in a straight line and not axis by axis. Gaps
    // of 1.6 cm on both axes make 1.6 * 1.414 = 2.3 cm, too far, while 1.2 cm on both make 1.7 cm,
    // which counts.
    struct Case {
        const char* what;
        float yaw; // of the post, a 2 m square
        Vector3 at;
        bool expect;
    } cases[] = {
        // The query box is a 2 m square at the origin, square to the axes.
        {"side by side, 5 cm apart", 0, {2.05f, 0, 0}, false},
        {"side by side, 2.5 cm apart", 0, {2.025f, 0, 0}, false},
        {"side by side, 1.5 cm apart: the skins touch", 0, {2.015f, 0, 0}, true},
        {"side by side, 5 cm into each other", 0, {1.95f, 0, 0}, true},
        {"corner to corner, 1.6 cm apart on each axis, 2.3 cm in all", 0, {2.016f, 0, 2.016f}, false},
        {"corner to corner, 1.2 cm apart on each axis, 1.7 cm in all", 0, {2.012f, 0, 2.012f}, true},
        {"turned, its corner 2.5 cm short of the side", 45, {1 + diagonal + 0.025f, 0, 0.3f}, false},
        {"turned, its corner 1.5 cm short of the side", 45, {1 + diagonal + 0.015f, 0, 0.3f}, true},
        {"turned, its corner 10 cm in", 45, {1 + diagonal - 0.1f, 0, 0.3f}, true},
        {"the same place", 30, {0, 0, 0}, true},
        {"far off", 10, {40, 0, -7}, false},
    };
    for (const Case& c : cases) {
        // The answer must not depend on how many colliders share the layer, so the same placement
        // and the same expectation serve both rounds.
        for (bool crowd : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crowd ? ", with a crowd" : ""));
            testsupport::SceneHarness h;
            h.Build([&](World& w) {
                Entity* e = w.CreateEntity("post");
                e->transform.localPosition = c.at;
                e->transform.SetEulerAngles(Vector3(0, c.yaw, 0));
                e->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
                // Without the crowd the condition is false at once and no box is made. With it,
                // 100 boxes stand from x = 200 to 497 at z = 200, far from all the placements
                // above, so none of them may turn up in the result.
                for (int i = 0; crowd && i < 100; ++i) {
                    Entity* far = w.CreateEntity("far");
                    far->transform.localPosition = Vector3(200.0f + 3.0f * static_cast<float>(i), 0, 200);
                    far->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
                }
            });
            h.Tick(0.05);
            const auto found = Physics::OverlapBox(Vector3(0), Vector3(1, 1, 1), Quaternion(1, 0, 0, 0),
                                                   LayerMask::GetMask({"Default"}), true);
            // The exact size also rules out the post being reported twice. It has to stop the
            // test, since the first element is read next.
            ASSERT_EQ(found.size(), c.expect ? 1u : 0u);
            if (c.expect) {
                EXPECT_EQ(found[0]->entity()->name, "post");
            }
        }
    }
}

// ==== Triggers on their own ====

// A trigger standing on its own is tested by the bridge itself, a narrow one found by its place and a
// district-wide one against every body; a trigger carried by a kinematic body that stands still is
// Box2D's. A car driving through, changes of layer, moving the trigger and the queries must come out
// the same for all three.
TEST(PhysicsStandaloneTest, TriggersOnTheirOwnMeetBodiesAndQueriesAsBox2DsOwnDo) {
    // Everything that one run observes, as plain values that outlive the run's scene. A distance
    // of -1 means that the query found nothing, so a miss can be compared between runs like any
    // other result.
    struct Seen {
        std::vector<int64_t> zoneEnter, zoneStay, zoneExit, carEnter, carExit;
        std::vector<std::string> zoneOthers;
        int enterWhileApart = 0, enterAfterLayerChange = 0;
        int enterAfterMove = 0;
        float ray = -1, rayNoTriggers = -1, cast = -1, rayAfterMove = -1;
        size_t overlaps = 0, overlapsAfterMove = 0;
    };
    // Plays one script and returns what was seen. `width` is the zone's size across the car's
    // path, and `carried` gives the zone a kinematic body of its own. The script must stay the
    // same for all runs, as their results are compared field by field.
    auto run = [](float width, bool carried) {
        Seen seen;
        testsupport::SceneHarness h;
        Probe *zoneProbe = nullptr, *carProbe = nullptr;
        Rigidbody* rb = nullptr;
        h.Build([&](World& w) {
            Entity* car = Body(w, "car", Vector3(0, 0, -10));
            rb = car->GetComponent<Rigidbody>();
            carProbe = car->AddComponent<Probe>();
            Entity* zone = Zone(w, "zone", Vector3(0, 0, 0), Vector3(width, 3, 2));
            // The body is never given a velocity, so the zone stands as still as one without a
            // body.
            if (carried) zone->AddComponent<Rigidbody>()->isKinematic = true;
            zoneProbe = zone->AddComponent<Probe>();
        });
        rb->velocity = Vector3(0, 0, 10);
        h.Tick(2.5);
        seen.zoneEnter = zoneProbe->Steps("TriggerEnter");
        seen.zoneStay = zoneProbe->Steps("TriggerStay");
        seen.zoneExit = zoneProbe->Steps("TriggerExit");
        seen.carEnter = carProbe->Steps("TriggerEnter");
        seen.carExit = carProbe->Steps("TriggerExit");
        for (auto& e : zoneProbe->events)
            seen.zoneOthers.push_back(e.other);

        // A layer the car's does not meet, then one it does.
        Entity* zone = h.Get("zone");
        Entity* car = h.Get("car");
        // The car has driven through and is at about z = 15, still moving. It is stopped before it
        // is put back, or it would roll out of the zone while the layers are being tested.
        rb->velocity = Vector3(0);
        zone->layer = LayerMask::NameToLayer("StopCollider");
        car->layer = LayerMask::NameToLayer("TrafficCar");
        car->transform.localPosition = Vector3(0, 0, 0);
        // Cleared so that the counts below leave out the enter from the drive through. It is not
        // cleared again before the second count, which is right because the first must be 0.
        zoneProbe->events.clear();
        h.Tick(0.2);
        seen.enterWhileApart = zoneProbe->Count("TriggerEnter");
        zone->layer = LayerMask::NameToLayer("Player");
        h.Tick(0.1);
        seen.enterAfterLayerChange = zoneProbe->Count("TriggerEnter");

        // Queries, with the car out of the way.
        car->transform.localPosition = Vector3(0, 0, 500);
        zone->layer = 0;
        h.Tick(0.1);
        RaycastHit hit;
        // The zone is 2 m deep, so its near face is at z = -1, 19 m from the start of the ray. The
        // box cast further down meets it 0.1 m sooner, at 18.9 m, as its own front is that far
        // ahead of its centre.
        if (Physics::Raycast(Vector3(0, 0.5f, -20), Vector3(0, 0, 1), &hit)) seen.ray = hit.distance;
        if (Physics::Raycast(Vector3(0, 0.5f, -20), Vector3(0, 0, 1), &hit, 100, LayerMask::kEverything,
                             false))
            seen.rayNoTriggers = hit.distance;
        if (Physics::BoxCast(Vector3(0, 0.5f, -20), Vector3(1, 0.5f, 0.1f), Vector3(0, 0, 1), &hit))
            seen.cast = hit.distance;
        // The probe sits half a metre inside the zone's far side, at x = 199.5 for a 400 m zone. A
        // search that looked just near the zone's centre would miss it there. Adding up the
        // matches also shows a zone reported twice.
        for (Collider* c : Physics::OverlapBox(Vector3(width / 2 - 0.5f, 0, 0.5f), Vector3(0.2f)))
            seen.overlaps += c->entity() == zone;

        // Moved onto the standing car: it is entered, and found where it went.
        zoneProbe->events.clear();
        // This time the trigger goes to the car, which has stood at z = 500 since the queries. The
        // enter must come although the car itself does not move.
        zone->transform.localPosition = Vector3(0, 0, 500);
        h.Tick(0.1);
        seen.enterAfterMove = zoneProbe->Count("TriggerEnter");
        // Mask 1 is layer 0 alone, where the zone is, so the car parked inside it cannot be the
        // hit. The zone's near face is now at z = 499, 99 m from the start.
        if (Physics::Raycast(Vector3(0.5f * width - 0.5f, 0.5f, 400), Vector3(0, 0, 1), &hit, 200, 1, true))
            seen.rayAfterMove = hit.distance;
        for (Collider* c : Physics::OverlapBox(Vector3(0.5f, 0, 500), Vector3(0.2f)))
            seen.overlapsAfterMove += c->entity() == zone;
        return seen;
    };
    // The run with Box2D's own trigger sets the standard. It is checked against fixed values
    // first, because comparing the others with it proves nothing if it is wrong itself.
    const Seen box2d = run(400, true);
    ASSERT_EQ(box2d.zoneEnter.size(), 1u);
    ASSERT_EQ(box2d.zoneExit.size(), 1u);
    EXPECT_EQ(box2d.enterWhileApart, 0);
    EXPECT_EQ(box2d.enterAfterLayerChange, 1);
    EXPECT_EQ(box2d.enterAfterMove, 1);
    EXPECT_NEAR(box2d.ray, 19, 0.02f);
    EXPECT_EQ(box2d.rayNoTriggers, -1);
    EXPECT_NEAR(box2d.cast, 18.9f, 0.02f);
    EXPECT_EQ(box2d.overlaps, 1u);
    EXPECT_NEAR(box2d.rayAfterMove, 99, 0.02f);
    EXPECT_EQ(box2d.overlapsAfterMove, 1u);

    // The standard run was 400 m wide, yet it serves for the 6 m zone too: the car drives through
    // the middle, and the queries near the edge are placed from the width, so the width does not
    // change any result.
    for (float width : {6.0f, 400.0f}) {
        SCOPED_TRACE("standing on its own, " + std::to_string(width) + " m wide");
        const Seen own = run(width, false);
        EXPECT_EQ(own.zoneEnter, box2d.zoneEnter);
        EXPECT_EQ(own.zoneStay, box2d.zoneStay);
        EXPECT_EQ(own.zoneExit, box2d.zoneExit);
        EXPECT_EQ(own.carEnter, box2d.carEnter);
        EXPECT_EQ(own.carExit, box2d.carExit);
        EXPECT_EQ(own.zoneOthers, box2d.zoneOthers);
        EXPECT_EQ(own.enterWhileApart, box2d.enterWhileApart);
        EXPECT_EQ(own.enterAfterLayerChange, box2d.enterAfterLayerChange);
        EXPECT_EQ(own.enterAfterMove, box2d.enterAfterMove);
        // Held to a tenth of a millimetre, much closer than the 2 cm allowed above, since here two
        // ways of finding the same face are compared with each other.
        EXPECT_NEAR(own.ray, box2d.ray, 1e-4f);
        EXPECT_EQ(own.rayNoTriggers, box2d.rayNoTriggers);
        EXPECT_NEAR(own.cast, box2d.cast, 1e-4f);
        EXPECT_EQ(own.overlaps, box2d.overlaps);
        EXPECT_NEAR(own.rayAfterMove, box2d.rayAfterMove, 1e-4f);
        EXPECT_EQ(own.overlapsAfterMove, box2d.overlapsAfterMove);
    }
}

// Triggers on their own that stand still are found by where they lie on the ground, whichever way
// a street of them runs and however far apart the scene's triggers are: a car driving up a street
// along z meets each of its zones in turn, once, and none of the row along x nor the one far away.
TEST_F(PhysicsTest, StandingTriggersAreMetWhereverTheyLie) {
    // The street lies along z in the car's path, the row along x behind it. Both are needed
    // because a search that sorts triggers along one axis could work for the one and fail for the
    // other.
    std::vector<Probe*> street, row;
    Probe* far = nullptr;
    Rigidbody* rb = nullptr;
    Build([&](World& w) {
        rb = Body(w, "car", Vector3(0, 0, 0))->GetComponent<Rigidbody>();
        for (int i = 1; i <= 10; ++i) {
            // The zones stand at 20, 40 and so on up to 200 m. At 20 m/s the car needs about a
            // second from one to the next and clears the last at z = 203, after some 10.2 s, well
            // within the 11.5 s run.
            const float d = 20.0f * static_cast<float>(i);
            street.push_back(Zone(w, "street" + std::to_string(i), Vector3(0, 0, d), Vector3(6, 3, 2))
                                 ->AddComponent<Probe>());
            row.push_back(Zone(w, "row" + std::to_string(i), Vector3(d, 0, -20), Vector3(6, 3, 2))
                              ->AddComponent<Probe>());
        }
        // A zone more than 6 km away stretches the area that the triggers cover. The close ones
        // must still be told apart.
        far = Zone(w, "far", Vector3(5000, 0, 4000), Vector3(6, 3, 2))->AddComponent<Probe>();
    });
    rb->velocity = Vector3(0, 0, 20);
    Tick(11.5);
    // Lower than any step count, so the first zone passes the order check. After that, each zone
    // must be entered in a later step than the one before it.
    int64_t previous = -1;
    for (Probe* p : street) {
        const std::string name = p->entity()->name;
        ASSERT_EQ(p->Count("TriggerEnter"), 1) << name;
        EXPECT_EQ(p->Count("TriggerExit"), 1) << name;
        EXPECT_GT(p->Steps("TriggerEnter")[0], previous) << name << " met in its turn";
        previous = p->Steps("TriggerEnter")[0];
    }
    for (Probe* p : row)
        EXPECT_TRUE(p->events.empty()) << p->entity()->name;
    EXPECT_TRUE(far->events.empty());
}

// One moved past the others, onto a parked car, is met there, and so is one that moves away from it.
TEST_F(PhysicsTest, TriggersMovedPastEachOtherAreMetWhereTheyGo) {
    // The zones start at x = 0, 10 and 20 and the car is parked at x = -30, so nothing overlaps at
    // first. Moving the last zone to the car takes it past the other two and changes their order
    // along x.
    std::vector<Entity*> zones;
    std::vector<Probe*> probes;
    Build([&](World& w) {
        Body(w, "car", Vector3(-30, 0, 0));
        for (int i = 0; i < 3; ++i) {
            zones.push_back(Zone(w, "zone" + std::to_string(i), Vector3(10.0f * i, 0, 0), Vector3(3, 3, 3)));
            probes.push_back(zones.back()->AddComponent<Probe>());
        }
    });
    Tick(0.1);
    zones[2]->transform.localPosition = Vector3(-30, 0, 0);
    Tick(0.1);
    EXPECT_EQ(probes[2]->Count("TriggerEnter"), 1);
    // Both moves happen before one tick, so the search has to take in two changes of place at
    // once. At x = -29 this zone spans -30.5 to -27.5 and overlaps the car, which spans -31 to
    // -29.
    zones[0]->transform.localPosition = Vector3(-29, 0, 0);
    zones[2]->transform.localPosition = Vector3(40, 0, 0);
    Tick(0.1);
    EXPECT_EQ(probes[0]->Count("TriggerEnter"), 1);
    EXPECT_EQ(probes[2]->Count("TriggerExit"), 1);
    // The zone in the middle never moves and must stay silent while the others change places
    // around it.
    EXPECT_EQ(probes[1]->events.size(), 0u);
}

// ==== Following changes of layer, parent and place ====

// What is looked through by layer follows colliders that change layer, come and go.
TEST(PhysicsStandaloneTest, QueriesOnALayerSeeCollidersThatChangeLayerComeAndGo) {
    // One scene is changed step by step, and each expectation builds on the state left by the one
    // before, so the order of the steps matters.
    testsupport::SceneHarness h;
    Entity* post = nullptr;
    h.Build([&](World& w) {
        post = w.CreateEntity("post");
        post->transform.localPosition = Vector3(0, 0, 5);
        post->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);
    });
    const uint32_t cars = LayerMask::GetMask({"TrafficCar"});
    // Ticks first, so that the change just made has been through the physics steps, then sweeps a
    // 1 m wide box along z. It returns a name, not an entity, so the result stays valid whatever
    // is destroyed next.
    auto cast = [&](uint32_t mask) {
        h.Tick(0.05);
        RaycastHit hit;
        const bool found = Physics::BoxCast(Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0.1f), Vector3(0, 0, 1),
                                            &hit, Quaternion(1, 0, 0, 0), 10.0f, mask);
        return found ? hit.collider->entity()->name : std::string("nothing");
    };
    EXPECT_EQ(cast(cars), "nothing") << "on the default layer";
    post->layer = LayerMask::NameToLayer("TrafficCar");
    EXPECT_EQ(cast(cars), "post");
    EXPECT_EQ(cast(LayerMask::GetMask({"Default"})), "nothing");
    Entity* nearer = nullptr;
    // This adds to the scene and leaves the post where it was. With both on the same layer the
    // closer one must win, and once that is destroyed the post must be found again.
    h.Build([&](World& w) {
        nearer = w.CreateEntity("nearer");
        nearer->transform.localPosition = Vector3(0, 0, 3);
        nearer->layer = LayerMask::NameToLayer("TrafficCar");
        nearer->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);
    });
    EXPECT_EQ(cast(cars), "nearer");
    h.world().Destroy(nearer);
    EXPECT_EQ(cast(cars), "post");
    // Switching the collider off must take it out of the queries even though its entity lives on.
    post->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(cast(cars), "nothing");
}

// A collider without a body of its own goes where its parent takes it and grows with its scale.
TEST(PhysicsStandaloneTest, AStaticColliderFollowsItsParentsMoveAndScale) {
    // The post stays at its parent's origin all along. Whatever changes in the results comes from
    // the parent, which has no collider itself.
    testsupport::SceneHarness h;
    Entity* parent = nullptr;
    h.Build([&](World& w) {
        parent = w.CreateEntity("stand");
        parent->transform.localPosition = Vector3(5, 0, 3);
        Entity* post = w.CreateEntity("post", parent);
        post->AddComponent<BoxCollider>()->size = Vector3(0.5f, 2, 0.5f);
    });
    auto cast = [&] {
        h.Tick(0.05);
        return Physics::BoxCast(Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0.1f), Vector3(0, 0, 1), nullptr,
                                Quaternion(1, 0, 0, 0), 10.0f);
    };
    EXPECT_FALSE(cast()) << "4 m to the side";
    // The post's near side is now at x = 2 - 0.25 = 1.75 and the swept box ends at x = 1, which
    // leaves 0.75 m.
    parent->transform.localPosition = Vector3(2, 0, 3);
    EXPECT_FALSE(cast()) << "still 0.75 m clear";
    // Five times 0.5 m makes a post 2.5 m wide, whose near side is at 2 - 1.25 = 0.75, inside the
    // box's path.
    parent->transform.localScale = Vector3(5, 1, 1);
    EXPECT_TRUE(cast()) << "2.5 m wide now, it reaches 25 cm into the way";
    // The scale is put back together with the move, so the last hit is owed to the new place and
    // not to the larger size.
    parent->transform.localScale = Vector3(1, 1, 1);
    parent->transform.localPosition = Vector3(0, 0, 3);
    EXPECT_TRUE(cast()) << "moved into the way";
}

// Colliders under shared parents: each follows a move of its parent or grandparent, and so do one
// added later and one moved to another parent.
TEST(PhysicsStandaloneTest, CollidersUnderSharedParentsFollowEveryMove) {
    testsupport::SceneHarness h;
    Entity *city = nullptr, *block = nullptr, *other = nullptr;
    std::vector<Entity*> posts;
    // Makes a post at a local x under the given parent and adds it to `posts` in the order of
    // creation. The third one, made last in the first build, is posts[2], and a later call appends
    // after it.
    auto post = [&](World& w, const std::string& name, Entity* parent, float x) {
        Entity* e = w.CreateEntity(name, parent);
        e->transform.localPosition = Vector3(x, 0, 0);
        e->AddComponent<BoxCollider>()->size = Vector3(0.5f, 2, 0.5f);
        posts.push_back(e);
    };
    h.Build([&](World& w) {
        city = w.CreateEntity("city");
        block = w.CreateEntity("block", city);
        other = w.CreateEntity("other", city);
        other->transform.localPosition = Vector3(0, 0, 50);
        for (int i = 0; i < 3; ++i)
            post(w, "post" + std::to_string(i), block, 3.0f * static_cast<float>(i));
    });
    // Which posts stand at world x = 0, 3, 6 on the line z = `z`.
    auto standing = [&](float z) {
        // Steps the physics, then asks at three places from left to right, so the names come out
        // in order of x with a space after each. The small box reaches from y = 0.9 to 1.1 and so
        // meets posts whose tops are at y = 1.
        h.Tick(0.05);
        std::string seen;
        for (float x : {0.0f, 3.0f, 6.0f})
            for (Collider* c : Physics::OverlapBox(Vector3(x, 1, z), Vector3(0.1f)))
                seen += c->entity()->name + " ";
        return seen;
    };
    EXPECT_EQ(standing(0), "post0 post1 post2 ");
    block->transform.localPosition = Vector3(0, 0, 10);
    EXPECT_EQ(standing(10), "post0 post1 post2 ") << "the parent moved";
    // The block keeps its local z of 10 and the city adds another 10, so the posts are at z = 20.
    // Their direct parent's own values have not changed, so watching the parent alone would miss
    // this move.
    city->transform.localPosition = Vector3(0, 0, 10);
    EXPECT_EQ(standing(20), "post0 post1 post2 ") << "the grandparent moved";
    // This post is at x = -3, outside the three places that `standing` looks at. It therefore
    // needs a query of its own below, and the list of names stays the same.
    h.Build([&](World& w) { post(w, "late", block, -3); });
    EXPECT_EQ(standing(20), "post0 post1 post2 ");
    EXPECT_EQ(Physics::OverlapBox(Vector3(-3, 1, 20), Vector3(0.1f)).size(), 1u) << "added later";
    posts[1]->SetParent(other, false); // same local place under a parent 50 m on
    EXPECT_EQ(standing(20), "post0 post2 ");
    // The new parent is at z = 50 under the city at z = 10, so the post ends up at z = 60.
    EXPECT_EQ(standing(60), "post1 ") << "moved to another parent";
    // Back at local zero, the block's posts are at the city's z = 10. The post that was given to
    // the other parent must no longer follow it.
    block->transform.localPosition = Vector3(0, 0, 0);
    EXPECT_EQ(standing(10), "post0 post2 ");
}

// ==== Determinism and settings ====

TEST(PhysicsStandaloneTest, SameInputsGiveTheSameResults) {
    // Builds, runs and reads a fresh scene on each call, so the two runs share no entities.
    auto run = [] {
        testsupport::SceneHarness h;
        std::vector<Rigidbody*> cars;
        h.Build([&](World& w) {
            for (int i = 0; i < 6; ++i) {
                Entity* e = w.CreateEntity("car" + std::to_string(i));
                // Rows 3 m apart are shorter than a 4 m car, and the forward speeds fall from 8 to
                // -7 m/s from the first car to the last, so the cars close in on each other. The
                // turns, masses and spins differ as well, which gives the solver uneven contacts
                // to repeat.
                e->transform.localPosition =
                    Vector3(static_cast<float>(i % 3) * 2.5f, 0, static_cast<float>(i) * 3.0f);
                e->transform.SetEulerAngles(Vector3(0, static_cast<float>(i) * 17.0f, 0));
                auto* rb = e->AddComponent<Rigidbody>();
                rb->mass = 800.0f + 100.0f * static_cast<float>(i);
                rb->velocity = Vector3(static_cast<float>(i) - 2.5f, 0, 8.0f - static_cast<float>(i) * 3.0f);
                rb->angularVelocity = Vector3(0, 0.3f * static_cast<float>(i), 0);
                e->AddComponent<BoxCollider>()->size = Vector3(2, 1.5f, 4);
                cars.push_back(rb);
            }
        });
        h.Tick(3.0);
        std::vector<float> out;
        for (auto* rb : cars) {
            Vector3 p = rb->position();
            out.insert(out.end(),
                       {p.x, p.z, rb->transform().eulerAngles().y, rb->velocity.x, rb->velocity.z});
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    // Compares the floats exactly, with no tolerance: after 3 s of contacts the smallest
    // difference in the order of the sums would show.
    EXPECT_EQ(a, b);
}

TEST(PhysicsSettingsTest, BadSettingsAreRefusedAndTheOldOnesKept) {
    // The settings are shared by the whole process, not held by a world, so the test starts from
    // the defaults and restores them at the end for the tests that run after it.
    PhysicsSettings::ResetToDefaults();
    // In turn: text that is no JSON, a layer number beyond the 32 bits of a mask, one name for two
    // layers, an unknown name in a pair, a pair of two wildcards, an unknown name in a list, an
    // unknown name as a key, and a string where a list belongs.
    const char* bad[] = {
        "not json",
        R"({"layers": {"40": "Far"}})",
        R"({"layers": {"3": "A", "4": "A"}})",
        R"({"layers": {"3": "A"}, "ignoreCollisions": [["A", "Nope"]]})",
        R"({"ignoreCollisions": [["*", "*"]]})",
        R"({"layers": {"3": "A"}, "collidesOnlyWith": {"A": ["Nope"]}})",
        R"({"layers": {"3": "A"}, "collidesOnlyWith": {"Nope": []}})",
        R"({"layers": {"3": "A"}, "collidesOnlyWith": {"A": "A"}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(PhysicsSettings::LoadJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Player is layer 6 in the defaults. Finding it there after each refusal shows that a file
        // rejected partway has not replaced the names already in force.
        EXPECT_EQ(LayerMask::NameToLayer("Player"), 6) << text;
    }
    ASSERT_TRUE(PhysicsSettings::LoadJson(R"({"layers": {"0": "Default", "3": "Ghost"},
                                              "ignoreCollisions": [["Ghost", "*"]]})"));
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 3);
    // A file that loads replaces the whole table of names. It does not add to the defaults, so a
    // name it leaves out becomes unknown and gives -1.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_FALSE(PhysicsSettings::LayersCollide(3, 0));
    EXPECT_TRUE(PhysicsSettings::LayersCollide(0, 0));
    // A name that is not known adds no bit to the mask. Default is bit 0 and Ghost bit 3, so the
    // result is 1 + 8 = 0b1001.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ghost", "Nope"}), 0b1001u);
    // A layer kept to a few others meets those both ways and nothing else, itself included.
    ASSERT_TRUE(
        PhysicsSettings::LoadJson(R"({"layers": {"0": "Default", "3": "Car", "4": "Zone", "5": "Walker"},
                                              "collidesOnlyWith": {"Zone": ["Car"]}})"));
    EXPECT_TRUE(PhysicsSettings::LayersCollide(4, 3));
    // The file lists Car under Zone and says nothing under Car, yet the answer must be the same
    // whichever layer is asked first.
    EXPECT_TRUE(PhysicsSettings::LayersCollide(3, 4));
    EXPECT_FALSE(PhysicsSettings::LayersCollide(4, 5));
    EXPECT_FALSE(PhysicsSettings::LayersCollide(5, 4));
    EXPECT_FALSE(PhysicsSettings::LayersCollide(4, 4));
    EXPECT_FALSE(PhysicsSettings::LayersCollide(4, 17)); // unnamed layers too
    // The limit binds Zone alone; two layers that it does not name go on meeting each other.
    EXPECT_TRUE(PhysicsSettings::LayersCollide(3, 5));
    PhysicsSettings::ResetToDefaults();
    EXPECT_EQ(LayerMask::NameToLayer("StopCollider"), 7);
}

} // namespace
