// Contracts of the object model: hook order, activation, destruction, handles, scenes.
#include "engine/Assets.h"
#include "engine/PathLookup.h"
#include "engine/World.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAre;

namespace {

// Shared by all probes, so the order of hooks across different entities can be checked too.
std::vector<std::string> calls;

// Records every lifecycle hook as "name.Hook".
struct ModelProbe : Component {
    // Read when a hook runs, not when the probe is added, so it has to be set before Awake.
    std::string id;
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Only counts frames; no other hook.
struct UpdateOnly : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

struct NoHooks : Component {};

// The id is set after AddComponent returns. Inside a build scope that is early enough, because
// Awake waits for the scope to close.
ModelProbe* AddProbe(Entity* e, const std::string& id) {
    auto* p = e->AddComponent<ModelProbe>();
    p->id = id;
    return p;
}

class ObjectModel : public testsupport::SceneFixture {
protected:
    // The list is a global and outlives each test, so calls left by the test before must be
    // dropped here.
    ObjectModel() { calls.clear(); }
};

TEST_F(ObjectModel, HooksRunInLifecycleOrderAndStartPrecedesFirstUpdate) {
    Build([](World& w) { AddProbe(w.CreateEntity("a"), "a"); });
    // Creation and activation run when the build scope closes, with the fields already set.
    EXPECT_THAT(calls, ElementsAre("a.Awake", "a.OnEnable"));
    calls.clear();
    world().Frame(0.02); // exactly one fixed step
    // The physics step comes first in the frame, when the component hasn't started, so it is
    // skipped. The next frame of the same length has a FixedUpdate before its Update.
    EXPECT_THAT(calls, ElementsAre("a.Start", "a.Update", "a.LateUpdate"))
        << "a physics step before the first frame hook must not reach an unstarted component";
    calls.clear();
    world().Frame(0.02);
    EXPECT_THAT(calls, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
    calls.clear();
    Destroy(Get("a"));
    EXPECT_TRUE(calls.empty()) << "destruction is deferred to the end of the frame";
    // No time passes, so there is no physics step, but the frame hooks still run once more on the
    // marked entity before it is removed.
    world().Frame(0.0);
    EXPECT_THAT(calls, ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(ObjectModel, InactiveEntityWakesOnFirstActivation) {
    Build([](World& w) {
        Entity* e = w.CreateEntity("sleeper");
        AddProbe(e, "s");
        // Switched off before the build scope closes, so not even Awake runs.
        e->SetActive(false);
    });
    EXPECT_TRUE(calls.empty());
    Frames(2);
    EXPECT_TRUE(calls.empty());
    // The leading slash makes this a path lookup, which reaches inactive entities; a bare name
    // would not find the sleeper. Awake and OnEnable run inside SetActive, while Start waits for
    // the next frame.
    Get("/sleeper")->SetActive(true);
    EXPECT_THAT(calls, ElementsAre("s.Awake", "s.OnEnable"));
    calls.clear();
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(ObjectModel, ActivationFollowsTheHierarchy) {
    Entity *parent = nullptr, *child = nullptr, *offChild = nullptr;
    Build([&](World& w) {
        parent = w.CreateEntity("parent");
        child = w.CreateEntity("child", parent);
        offChild = w.CreateEntity("off", parent);
        offChild->SetActive(false);
        AddProbe(child, "c");
        AddProbe(offChild, "o");
    });
    Frames(1);
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // The child keeps its own switch on and is off only through its parent. The other child was
    // never active, so it has nothing to disable.
    EXPECT_THAT(calls, ElementsAre("c.OnDisable"));
    calls.clear();
    parent->SetActive(true);
    // Just OnEnable: Awake ran at the first activation and isn't repeated.
    EXPECT_THAT(calls, ElementsAre("c.OnEnable")) << "a child switched off itself stays off";
    EXPECT_FALSE(offChild->activeInHierarchy());
}

TEST_F(ObjectModel, OnlyComponentsWithTheHookAreVisited) {
    UpdateOnly* u = nullptr;
    Build([&](World& w) {
        for (int i = 0; i < 5; ++i)
            w.CreateEntity("idle")->AddComponent<NoHooks>();
        u = w.CreateEntity("busy")->AddComponent<UpdateOnly>();
    });
    // The mask holds the hooks a class overrides. A class that overrides none has 0, so the frame
    // loop has no reason to visit it.
    EXPECT_EQ(u->HookMask(), kHookUpdate);
    EXPECT_EQ(world().FindAllNamed("idle", false)[0]->GetComponent<NoHooks>()->HookMask(), 0u);
    Frames(3);
    EXPECT_EQ(u->updates, 3);
    // The count stays at 3 through two disabled frames and goes on from there once enabled again.
    u->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(u->updates, 3);
    u->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(u->updates, 4);
}

// Removes a later component and adds a new one while the every-frame phase runs.
struct Mutator : Component {
    // Both are handles and start out null. The empty "added" is what makes Update create just one
    // component, however many frames run.
    Ref<UpdateOnly> victim;
    Ref<UpdateOnly> added;
    void Update() override {
        if (victim) victim->SetEnabled(false);
        if (!added) added = entity()->AddComponent<UpdateOnly>();
    }
};

TEST_F(ObjectModel, PhaseListChangesDuringTheLoopAreSafe) {
    Mutator* m = nullptr;
    UpdateOnly* victim = nullptr;
    Build([&](World& w) {
        // Created before the victim so that its Update comes first in the loop. In the other order
        // the victim would have counted one update before being disabled.
        m = w.CreateEntity("m")->AddComponent<Mutator>();
        victim = w.CreateEntity("v")->AddComponent<UpdateOnly>();
        m->victim = victim;
    });
    Frames(1);
    EXPECT_EQ(victim->updates, 0) << "a component removed earlier in the loop is skipped";
    ASSERT_TRUE(m->added);
    EXPECT_EQ(m->added->updates, 0) << "a component added during the loop waits for the next frame";
    Frames(1);
    EXPECT_EQ(m->added->updates, 1);
}

TEST_F(ObjectModel, RefGoesNullAfterTheFlushAndStaysNullWhenTheSlotIsReused) {
    Entity* e = nullptr;
    Build([&](World& w) { e = w.CreateEntity("gone"); });
    // The handle is what may be asked after the flush. The raw pointer "e" must not be used once
    // the frame has ended.
    Ref<Entity> ref = e;
    Ref<ModelProbe> probe = AddProbe(e, "p");
    Destroy(e);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(e->IsDestroyMarked());
    EXPECT_EQ(TryGet("gone"), nullptr) << "a marked entity is not found any more";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    // Ten new entities make it likely that the freed slot is taken again. The handle must then
    // tell the new object from the old one by more than its place.
    Build([](World& w) {
        for (int i = 0; i < 10; ++i)
            w.CreateEntity("new");
    });
    EXPECT_FALSE(ref) << "a new object in the same slot is not the old one";
}

TEST_F(ObjectModel, DestroyRunsChildrenFirst) {
    Build([](World& w) {
        Entity* root = w.CreateEntity("root");
        AddProbe(root, "root");
        Entity* kid = w.CreateEntity("kid", root);
        AddProbe(kid, "kid");
        AddProbe(w.CreateEntity("grandkid", kid), "grandkid");
    });
    Frames(1);
    calls.clear();
    // Only the root is destroyed by name; the two levels below go with it.
    Destroy(Get("root"));
    Frames(1);
    // The frame also records updates and OnDisable calls, so the list is narrowed to the hook
    // whose order matters here.
    std::vector<std::string> destroys;
    for (auto& c : calls)
        if (c.ends_with(".OnDestroy")) destroys.push_back(c);
    EXPECT_THAT(destroys, ElementsAre("grandkid.OnDestroy", "kid.OnDestroy", "root.OnDestroy"));
    EXPECT_EQ(world().EntityCount(), 0u);
}

TEST_F(ObjectModel, ChildOrderAndSiblingIndex) {
    Entity* p = nullptr;
    Build([&](World& w) {
        p = w.CreateEntity("panel");
        for (const char* n : {"a", "b", "c"})
            w.CreateEntity(n, p);
    });
    EXPECT_EQ(p->GetChild(0)->name, "a");
    EXPECT_EQ(p->GetChild(2)->name, "c");
    // The others move up to make room: a, b, c becomes c, a, b. Sending c to the end then restores
    // the first order.
    p->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0)->name, "c");
    EXPECT_EQ(p->GetChild(1)->name, "a");
    p->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2)->name, "c");
    // An index equal to the child count is already out of range: it gives null and a log line.
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_TRUE(Logged("Transform child out of bounds"));
    EXPECT_EQ(Get("panel/b")->GetSiblingIndex(), 1);
}

TEST_F(ObjectModel, ReparentingKeepsWorldPlacementOrLocalValues) {
    Entity *parent = nullptr, *a = nullptr, *b = nullptr;
    Build([&](World& w) {
        parent = w.CreateEntity("parent");
        parent->transform.localPosition = {10, 0, 0};
        parent->transform.SetLocalEulerAngles({0, 90, 0});
        a = w.CreateEntity("a");
        b = w.CreateEntity("b");
        a->transform.localPosition = b->transform.localPosition = {1, 2, 3};
    });
    // True keeps the world placement, so the local values are worked out anew under the moved and
    // turned parent.
    a->SetParent(parent, true);
    Vector3 pa = a->transform.position();
    EXPECT_NEAR(pa.x, 1, 1e-4);
    EXPECT_NEAR(pa.y, 2, 1e-4);
    EXPECT_NEAR(pa.z, 3, 1e-4);
    // False keeps the local numbers, so the entity jumps in the world to where they lead under the
    // new parent.
    b->SetParent(parent, false);
    EXPECT_NEAR(b->transform.localPosition.x, 1, 1e-5);
    // Yaw 90 turns local +z into world +x: (1,2,3) -> (10+3, 2, -1).
    Vector3 pb = b->transform.position();
    EXPECT_NEAR(pb.x, 13, 1e-4);
    EXPECT_NEAR(pb.y, 2, 1e-4);
    EXPECT_NEAR(pb.z, -1, 1e-4);
    // It has no turn of its own, so its world yaw is the parent's 90.
    EXPECT_NEAR(b->transform.eulerAngles().y, 90, 1e-3);
}

// A watcher hears of every change to its transform and to those above it, and of nothing else: not
// a write of the value already there, not a change beside it, not a parent it has left.
TEST_F(ObjectModel, TransformWatchersHearOfChangesOnTheirChainOnly) {
    // One letter for each call, so the log also counts them: a change reported twice would read
    // "mm" and fail. "S" marks a change that may affect scale.
    struct Heard final : TransformWatcher {
        std::string log;
        void TransformChanged(bool scaled) override { log += scaled ? "S" : "m"; }
    };
    Entity *city = nullptr, *block = nullptr, *post = nullptr, *side = nullptr, *lamp = nullptr;
    Build([&](World& w) {
        city = w.CreateEntity("city");
        block = w.CreateEntity("block", city);
        post = w.CreateEntity("post", block);
        side = w.CreateEntity("side", city);
        lamp = w.CreateEntity("lamp", side);
    });
    Heard heard;
    // The watcher is a local of this test, while the world belongs to the fixture and lives
    // longer. It is therefore taken off again before the test ends.
    post->transform.SetWatcher(&heard);
    auto after = [&](auto change) {
        heard.log.clear();
        change();
        return heard.log;
    };
    // The cases build on each other and must stay in this order. The second repeats the value the
    // first one set, and the last two rely on the move to another parent just before them.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* heard;
    } cases[] = {
        {"its own position", [&] { post->transform.localPosition = Vector3(1, 0, 0); }, "m"},
        {"the same position again", [&] { post->transform.localPosition = Vector3(1, 0, 0); }, ""},
        {"a parent's rotation", [&] { block->transform.SetLocalEulerAngles(Vector3(0, 30, 0)); }, "m"},
        {"a grandparent's scale", [&] { city->transform.localScale = Vector3(2, 1, 1); }, "S"},
        {"a step added in place", [&] { post->transform.localPosition += Vector3(0, 0, 1); }, "m"},
        {"a world placement", [&] { post->transform.SetPosition(Vector3(5, 0, 5)); }, "m"},
        {"a sibling branch", [&] { lamp->transform.localPosition = Vector3(3, 0, 0); }, ""},
        {"a move to another parent", [&] { post->SetParent(lamp, false); }, "S"},
        {"the old parent", [&] { block->transform.localPosition = Vector3(0, 0, 9); }, ""},
        {"the new parent", [&] { lamp->transform.localPosition = Vector3(4, 0, 0); }, "m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(after(c.change), c.heard) << c.what;
    // A copy of a local value is a plain value: changing it tells no one.
    auto copy = post->transform.localPosition;
    EXPECT_EQ(after([&] { copy = Vector3(7, 7, 7); }), "");
    post->transform.SetWatcher(nullptr);
    // The city is still above the post, now by way of side and lamp. The silence therefore comes
    // from the removed watcher and not from a broken chain.
    EXPECT_EQ(after([&] { city->transform.localPosition = Vector3(1, 1, 1); }), "");
}

TEST_F(ObjectModel, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 5}, {10, 200, 300}, {0, 270, 0}};
    for (const Vector3& c : cases) {
        Quaternion q = QuaternionFromEuler(c);
        Quaternion back = QuaternionFromEuler(EulerFromQuaternion(q));
        // Compared as rotations, because different angles can describe the same one. A quaternion
        // and its negative are also the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << c.x << "," << c.y << "," << c.z;
    }
}

// Headings on the ground take a shorter path than other directions; both must face the way asked,
// upright, all round the circle (including straight back, where the half angle is largest).
TEST_F(ObjectModel, LookRotationFacesTheDirectionUpright) {
    const Vector3 cases[] = {{0, 0, 1},     {1, 0, 0},    {0, 0, -1},     {-1, 0, 0},
                             {3, 0, 4},     {-3, 0, -4},  {1e-4f, 0, -1}, {-1e-4f, 0, -1},
                             {0, 0, 1e-3f}, {2, 0.5f, 1}, {0, 1, 1}};
    for (const Vector3& f : cases) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y << "," << f.z);
        const Quaternion q = QuaternionLookRotation(f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Directions need not have length 1: (3, 0, 4) must face (0.6, 0, 0.8).
        const Vector3 facing = q * Vector3(0, 0, 1), want = glm::normalize(f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(facing[i], want[i], 1e-5f);
        const Vector3 right = q * Vector3(1, 0, 0);
        EXPECT_NEAR(right.y, 0.0f, 1e-5f); // no roll
        // A level right axis alone would also fit an upside-down result. Its dot product with up x
        // direction must be the full positive length, which rules out the opposite sign.
        EXPECT_NEAR(glm::dot(right, glm::cross(Vector3(0, 1, 0), want)),
                    glm::length(glm::cross(Vector3(0, 1, 0), want)), 1e-5f);
    }
    // A zero vector has no direction, and the answer is the identity; the constructor takes w
    // first.
    EXPECT_EQ(QuaternionLookRotation(Vector3(0)), Quaternion(1, 0, 0, 0));
}

// The quick path for angles already in range must give exactly what the full remainder gives.
TEST_F(ObjectModel, WrapRadiansMatchesTheRemainderOfAFullTurn) {
    const float pi = 3.14159265358979f;
    // The values next to pi on either side of the range are where a quick range test could go
    // wrong by one step. A plain case is 7.5, which wraps to about 1.217.
    const float cases[] = {
        0,      1,       -1,   pi,       -pi, std::nextafter(pi, 4.0f), -std::nextafter(pi, 4.0f), 2 * pi,
        3 * pi, -5 * pi, 7.5f, -100.25f, 1e6f};
    for (float a : cases) {
        SCOPED_TRACE(a);
        EXPECT_EQ(WrapRadians(a), std::remainder(a, 2 * pi));
        EXPECT_LE(std::fabs(WrapRadians(a)), pi);
    }
    // NaN is checked apart from the table because it never compares equal, not even to itself.
    EXPECT_TRUE(std::isnan(WrapRadians(NAN)));
}

TEST_F(ObjectModel, FindsActiveEntitiesByNameOrPath) {
    Build([](World& w) {
        Entity* canvas = w.CreateEntity("Canvas");
        Entity* panel = w.CreateEntity("pausePanel", canvas);
        w.CreateEntity("resumeBtn", panel);
        panel->SetActive(false);
        w.CreateEntity("dup");
        w.CreateEntity("dup");
    });
    // The button's own switch is on; it counts as inactive because its panel is off.
    EXPECT_EQ(world().Find("resumeBtn"), nullptr) << "bare names only find active entities";
    EXPECT_NE(TryGet("Canvas/pausePanel/resumeBtn"), nullptr) << "a full path reaches inactive ones";
    std::string why;
    // With two entities of the same name neither is picked. The result is null, and the text tells
    // this case from a name that doesn't exist.
    EXPECT_EQ(ResolveEntityPath(world(), "dup", &why), nullptr);
    EXPECT_THAT(why, testing::HasSubstr("ambiguous"));
    EXPECT_EQ(ResolveEntityPath(world(), "Canvas/nothing", &why), nullptr);
    EXPECT_THAT(why, testing::HasSubstr("no entity"));
}

// A template and a clone: the copy gets its own components with the original's field values.
struct Counter : Component {
    int value = 0;
    Ref<Entity> label; // points inside the tree; a clone must point at its own copy
    void OnCloned(const std::function<Object*(const Object*)>& map) override {
        // At this point the label has to be led from the original's child to the copied one. The
        // map takes an object of the original tree and gives its counterpart, so the cast back to
        // Entity holds. The number needs no such step.
        label = static_cast<Entity*>(map(label.Get()));
    }
};

TEST_F(ObjectModel, InstantiateTemplatesAndCloneTrees) {
    Assets::RegisterTemplate("Items/coin", [](World& w, Entity* parent) {
        Entity* e = w.CreateEntity("coin", parent);
        AddProbe(e, "coin");
        return e;
    });
    Entity* spawned = world().Instantiate("Items/coin");
    ASSERT_NE(spawned, nullptr);
    // The id is already in place when the hooks run, so Instantiate holds them back until the
    // template function is done.
    EXPECT_THAT(calls, ElementsAre("coin.Awake", "coin.OnEnable"));
    EXPECT_EQ(world().Instantiate("Items/none"), nullptr);
    EXPECT_TRUE(Logged("no template registered at 'Items/none'"));

    Entity* original = nullptr;
    Build([&](World& w) {
        original = w.CreateEntity("item");
        Entity* label = w.CreateEntity("label", original);
        w.CreateEntity("hidden", original)->SetActive(false);
        auto* c = original->AddComponent<Counter>();
        c->value = 7;
        c->label = label;
        original->transform.localPosition = {1, 2, 3};
    });
    // This overload copies a live entity and marks the name. Switched-off children are copied too
    // and stay off, so the copy has two.
    Entity* copy = world().Instantiate(*original);
    EXPECT_EQ(copy->name, "item(Clone)");
    ASSERT_EQ(copy->ChildCount(), 2);
    EXPECT_FALSE(copy->GetChild(1)->activeSelf());
    auto* cc = copy->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->value, 7);
    // The label must be the copy's own first child; the original's would mean the handle was not
    // remapped.
    EXPECT_EQ(cc->label.Get(), copy->GetChild(0));
    EXPECT_EQ(copy->transform.localPosition, Vector3(1, 2, 3));
}

// A class the world keeps a list of once asked: the list must agree with a walk of the scene as
// components come, go, are switched off and are copied.
struct Listed final : Component {
    int id = 0;
};

// Sorted, so the order of the list doesn't matter. Duplicates are kept, so a component listed
// twice makes the comparison fail.
std::vector<int> Ids(std::vector<Listed*> found) {
    std::vector<int> ids;
    for (Listed* l : found)
        ids.push_back(l->id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(ObjectModel, ObjectsOfTypeAgreesWithAWalkOfTheScene) {
    Build([](World& w) {
        w.CreateEntity("a")->AddComponent<Listed>()->id = 1;
        Entity* off = w.CreateEntity("off");
        // Its own switch is on, but the parent is turned off below, so id 2 counts only when
        // inactive ones are included.
        w.CreateEntity("b", off)->AddComponent<Listed>()->id = 2;
        off->SetActive(false);
    });
    // The first argument is the active set, the second includes inactive ones. List and walk are
    // each held against the same numbers, so a failure shows which of them is wrong.
    auto agree = [&](std::vector<int> active, std::vector<int> all) {
        EXPECT_EQ(Ids(world().ObjectsOfType<Listed>()), active);
        EXPECT_EQ(Ids(world().ObjectsOfType<Listed>(true)), all);
        EXPECT_EQ(Ids(world().FindObjectsOfType<Listed>()), active) << "the walk itself";
        EXPECT_EQ(Ids(world().FindObjectsOfType<Listed>(true)), all) << "the walk itself";
    };
    agree({1}, {1, 2});

    // Added after the list was first asked for.
    Build([](World& w) { w.CreateEntity("c")->AddComponent<Listed>()->id = 3; });
    // A second component on the same entity: the list must hold components, not entities.
    Get("a")->AddComponent<Listed>()->id = 4;
    agree({1, 3, 4}, {1, 2, 3, 4});

    // Switched off and on, with its parent or by itself.
    Get("/off")->SetActive(true);
    // Entity "a" carries ids 1 and 4, so both leave the active set together, while id 2 joins it
    // through its parent.
    Get("a")->SetActive(false);
    agree({2, 3}, {1, 2, 3, 4});
    Get("/a")->SetActive(true);
    agree({1, 2, 3, 4}, {1, 2, 3, 4});

    // Copied with its entity.
    Entity* copy = world().Instantiate(*Get("c"));
    // The copy starts with the original's id 3 and gets a new one so that the two can be told
    // apart.
    copy->GetComponent<Listed>()->id = 5;
    agree({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});

    // Destroyed: a whole entity, then one component of an entity that stays.
    Destroy(Get("c"));
    agree({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}); // not before the end of the frame
    Frames(1);
    agree({1, 2, 4, 5}, {1, 2, 4, 5});
    // The entity still has two of these, so the one to destroy is picked by its id.
    for (Listed* l : Get("/a")->GetComponents<Listed>())
        if (l->id == 4) Destroy(l);
    Frames(1);
    agree({1, 2, 5}, {1, 2, 5});
    EXPECT_NE(TryGet("/a"), nullptr);
}

// --- scenes ---

struct Survivor : Component {
    // A handle rather than a plain pointer, so it turns null by itself when the survivor is
    // destroyed.
    static inline Ref<Survivor> instance;
    void Awake() override {
        if (instance) {
            Destroy(entity());
            // Destruction is deferred, so this object is still alive here. Without the return it
            // would replace the first instance and then vanish.
            return;
        }
        instance = this;
        DontDestroyOnLoad(entity());
    }
};

TEST_F(ObjectModel, SceneLoadReplacesEntitiesButKeepsSurvivors) {
    // The static outlives this test's world, so it is cleared at the start and again at the end.
    Survivor::instance = nullptr;
    World& w = world();
    // Scenes get their index in the order they are registered: "First" is 0 and "MainMenu" is 1.
    w.RegisterScene("First", [](World& w) {
        w.CreateEntity("manager")->AddComponent<Survivor>();
        AddProbe(w.CreateEntity("first-only"), "first");
    });
    w.RegisterScene("MainMenu", [](World& w) {
        w.CreateEntity("manager")->AddComponent<Survivor>(); // the second copy removes itself
        AddProbe(w.CreateEntity("menu-only"), "menu");
    });
    w.LoadSceneImmediate(0);
    Frames(1);
    Ref<Entity> firstOnly = Get("first-only");
    calls.clear();
    w.LoadScene("MainMenu");
    EXPECT_EQ(w.ActiveScene().name, "First") << "a load takes effect at the end of the frame";
    Frames(1);
    EXPECT_EQ(w.ActiveScene().name, "MainMenu");
    EXPECT_EQ(w.ActiveScene().buildIndex, 1);
    EXPECT_FALSE(firstOnly);
    // The old scene still runs its last frame before the switch. Dropping names with "Update"
    // removes the fixed and late ones as well and leaves the order of the handover: the old scene
    // is gone before the new one wakes.
    std::erase_if(calls, [](const std::string& c) { return c.find("Update") != std::string::npos; });
    EXPECT_THAT(calls, ElementsAre("first.OnDisable", "first.OnDestroy", "menu.Awake", "menu.OnEnable"));
    // The second manager asked for its own destruction during the load; one more frame makes sure
    // it has been removed.
    Frames(1);
    EXPECT_EQ(w.FindAllNamed("manager", false).size(), 1u) << "the survivor stays, the new copy is gone";
    EXPECT_TRUE(Survivor::instance);
    w.LoadScene("Nowhere");
    EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded"));
    Survivor::instance = nullptr;
}

TEST_F(ObjectModel, BackgroundLoadReportsProgressThenActivates) {
    World& w = world();
    w.RegisterScene("A", [](World& w) { w.CreateEntity("a"); });
    w.RegisterScene("B", [](World& w) { w.CreateEntity("b"); });
    w.LoadSceneImmediate(0);
    auto op = w.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Holds the finished load back, so the old scene stays active for as long as the flag is off.
    op->allowSceneActivation = false;
    // Below any progress value, so the first comparison always has something to pass against.
    float last = -1;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // A load that is held back stops at 0.9 and isn't done. Code that waits for isDone before
    // allowing activation would wait forever.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(w.ActiveScene().name, "A");
    op->allowSceneActivation = true;
    // One frame is enough for the switch, because the loading itself was already finished.
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(w.ActiveScene().name, "B");
    EXPECT_NE(TryGet("b"), nullptr);
}

} // namespace
