// The world and its frame loop.
//
// Index of this file:
// - Records and lifetime
// - Frame order
// - Entities
// - Activation
// - Phase lists
// - Timed routines
// - Delayed calls
// - Destruction
// - Scenes
// - Cloning
// - Free functions
#include "engine/World.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/InputTape.h"
#include "engine/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

// ==== Records and lifetime ====

World* World::current_ = nullptr;

// A started coroutine and what it is waiting for. The stack holds nested coroutine frames,
// outermost first, and the one at the back is the one to resume. The wait is copied here from the
// promise, so ResumeRoutines can test it without touching the frames.
struct World::Routine {
    uint64_t id;
    Ref<Component> owner;
    // Used for identity comparison when stopping routines. Access to the owner itself goes through
    // the Ref, which yields null once the component is gone.
    Component* ownerRaw;
    std::string name;
    std::vector<Coroutine::Handle> stack;
    WaitKind wait = WaitKind::None;
    double due = 0;
    std::function<bool()> predicate;
    // Together with the fixed step count below, keeps a routine from being resumed in the same
    // frame or step in which it suspended.
    int64_t frameSuspended = 0;
    int64_t fixedStepSuspended = 0;
    // True while Advance is inside this routine. A stop request then just sets killed, because a
    // coroutine frame must not be destroyed while it is executing; Advance destroys the frames
    // after control returns to it.
    bool running = false;
    bool killed = false;
    bool finished = false;

    // Goes from the innermost child outwards, the reverse of how the frames were nested. Clearing
    // the stack makes a second call harmless and lets an empty stack mean that nothing is left to
    // run.
    void DestroyFrames() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            it->destroy();
        stack.clear();
    }
};

// A function to run at a moment of scaled time, once or repeatedly. Cancelling sets a flag, and
// RunDelayedCalls erases the record later, since it may be holding raw pointers to these records
// while a callback cancels one.
struct World::DelayedCall {
    uint64_t id;
    Ref<Component> owner;
    const Component* ownerRaw;
    std::string name;
    double due;
    double rate; // < 0: once
    std::function<void()> fn;
    bool cancelled = false;
};

World::World() {
    assert(current_ == nullptr && "only one World may exist at a time");
    current_ = this;
    // The lambda captures this, so the destructor has to clear the time source before the world is
    // gone.
    Log::SetTimeSource([this] { return clock_.realtime; });
}

World::~World() {
    // Tear down every entity with its hooks, as at the end of a scene.
    std::vector<Entity*> roots = roots_;
    // Walks a copy of the root list because DestroyNow erases each root from roots_.
    for (Entity* r : roots)
        DestroyNow(r);
    for (auto& r : routines_)
        r->DestroyFrames();
    routines_.clear();
    delayedCalls_.clear();
    systems_.clear();
    Log::SetTimeSource(nullptr);
    current_ = nullptr;
}

World* World::Current() {
    return current_;
}

// ==== Frame order ====

void World::Frame(double realSeconds) {
    // A replay's frames are as long as the recorded ones, on a screen of the recorded size.
    if (InputTape* tape = InputTape::Current()) {
        // The tape receives pointers and may rewrite the frame length and the screen size. This
        // has to happen before the clock uses realSeconds.
        int width = Device::screenWidth(), height = Device::screenHeight();
        tape->Frame(clock_.frameCount + 1, &realSeconds, &width, &height);
        if (width != Device::screenWidth() || height != Device::screenHeight())
            Device::SetScreenSize(width, height);
    }
    if (realSeconds < 0) realSeconds = 0;
    // The cap applies to the game clocks but not to realtime. With a maximum of 0.1 and a frame of
    // 0.5 seconds, realtime gains 0.5 while unscaledTime gains 0.1, and time gains 0.05 at a
    // timeScale of 0.5.
    double dt = std::min(realSeconds, clock_.maximumDeltaTime);
    clock_.realtime += realSeconds;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    // 1. Fixed steps while the accumulator allows: hooks, physics, its events, routines waiting for it.
    RunFixedSteps();
    // 2. Input and pointer events.
    for (size_t i = 0; i < systems_.size(); ++i) // by index: a hook may add a system
        systems_[i]->ProcessInput();
    // 3. First-frame hooks of components that have not started.
    RunStarts();
    // 4. Every-frame hooks.
    Dispatch(kUpdate);
    // 5. Due delayed calls, then timed routines (scaled and real time).
    RunDelayedCalls();
    ResumeRoutines(false);
    // 6. After-every-frame hooks.
    Dispatch(kLate);
    // 7. A pending scene load.
    AdvanceSceneLoads();
    // 8. The destroy flush.
    FlushDestroyed();
    // 9. Drawing, with post-render hooks.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();
}

void World::RunFixedSteps() {
    // At a timeScale of zero no step runs, so routines waiting for a fixed step stay suspended
    // too.
    if (clock_.timeScale <= 0) return;
    clock_.fixedAccumulator += clock_.deltaTime;
    // A small tolerance keeps 0.02 + 0.02 + 0.02 from missing its third step to rounding.
    const double eps = 1e-9;
    // Spends the accumulated time in whole steps and carries the rest over. With a step of 0.02
    // and 0.05 accumulated, two steps run and about 0.01 stays for the next frame.
    while (clock_.fixedAccumulator + eps >= clock_.fixedDeltaTime) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        ++clock_.fixedStepCount;
        clock_.inFixedStep = true;
        Dispatch(kFixed);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(static_cast<float>(clock_.fixedDeltaTime));
        // A separate loop, so each system's AfterFixedStep runs when all systems have finished
        // FixedStep.
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->AfterFixedStep();
        ResumeRoutines(true);
        clock_.inFixedStep = false;
    }
    // The tolerance can let a step run on slightly too little time, which leaves a tiny negative
    // remainder. It is dropped here.
    if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;
}

void World::RunStarts() {
    // Components started by another Start in this loop begin in the same frame.
    while (!startQueue_.empty()) {
        // The queue is moved out before it is walked, because a Start hook can activate further
        // components and so append to startQueue_. The outer loop picks those up.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped for being disabled can be
            // queued again by ActivateComponent.
            c->startQueued_ = false;
            if (c->started_ || c->IsDestroyMarked()) continue;
            if (!c->enabledHooked_) {
                continue; // disabled before it started: it starts when enabled again
            }
            // Set before the hook so that the component counts as started even if Start disables
            // and re-enables it. Dispatch skips components until this flag is set.
            c->started_ = true;
            c->Start();
        }
    }
}

// Calls one phase's hook on the components listed for it. Compaction happens before the loop and
// not during it: a hook that disables a component merely nulls its slot, so the indexes being
// walked stay valid. The list is read by index because a hook may also append to it and move its
// storage.
void World::Dispatch(Phase p) {
    CompactPhase(p);
    auto& list = phases_[p];
    const size_t n = list.size(); // components added during the loop wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (p) {
        case kFixed:
            c->FixedUpdate();
            break;
        case kUpdate:
            c->Update();
            break;
        case kLate:
            c->LateUpdate();
            break;
        default:
            break;
        }
    }
}

// Returns a snapshot, so callers are unaffected by later changes to the phase list. Empty slots
// are skipped here because this const method does not compact.
std::vector<Component*> World::RenderImageHooks() const {
    std::vector<Component*> out;
    for (Component* c : phases_[kRender])
        if (c) out.push_back(c);
    return out;
}

// ==== Entities ====

Entity* World::CreateEntity(std::string name, Entity* parent) {
    std::unique_ptr<Entity> owned(new Entity(this, std::move(name)));
    Entity* e = owned.get();
    // Must equal the entity's position in storage_; DestroyNow relies on it to remove the entity
    // without a search.
    e->storageIndex_ = storage_.size();
    e->sceneId_ = currentSceneId_;
    e->shownOrder_ = ++showings_;
    storage_.push_back(std::move(owned));
    // Each entity starts as a root, even when a parent was given, because Reparent expects to find
    // a parentless entity in roots_.
    roots_.push_back(e);
    if (parent) Reparent(e, parent, false);
    return e;
}

Entity* World::Find(const std::string& nameOrPath) const {
    // A slash makes the argument a path from a root. "/Car/Wheel" loses its leading slash, "Car"
    // is matched against the roots and "Wheel" is looked up below each match. Roots sharing the
    // name are tried in turn until one gives an active entity.
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (Entity* r : roots_) {
            if (r->name != rootName || r->IsDestroyMarked()) continue;
            Entity* e = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
            if (e && e->activeInHierarchy()) return e;
        }
        return nullptr;
    }
    Entity* found = nullptr;
    // ForEachEntity cannot be stopped early, so the test on found keeps the first match in tree
    // order.
    ForEachEntity([&](Entity* e) {
        if (!found && e->activeInHierarchy() && e->name == nameOrPath) found = e;
    });
    return found;
}

void World::CollectOfType(const std::type_info& type, bool includeInactive,
                          const std::function<void(Component*)>& fn) const {
    // Lists are kept per exact class: the typeid comparison does not match derived classes. The
    // list is created by the first question about a class, and later calls avoid the scan of the
    // whole tree.
    auto [it, fresh] = byType_.try_emplace(std::type_index(type));
    std::vector<Ref<Component>>& list = it->second;
    if (fresh) {
        // The first question about this class: what the scene holds now, in tree order; from here
        // on AttachComponent adds to it.
        ForEachEntity([&](Entity* e) {
            for (auto& owned : e->components_) {
                Component& c = *owned; // typeid of a plain reference: no call inside it to evaluate
                if (typeid(c) == type) list.emplace_back(&c);
            }
        });
    }
    // Compacts the list while walking it. References whose component is gone are dropped and the
    // rest move down in order, so A, gone, C becomes A, C. Components on inactive entities stay
    // listed even when they are not reported.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].Get();
        if (!c) continue;
        list[kept++] = list[i];
        if (includeInactive || c->entity_->activeInHierarchy_) fn(c);
    }
    list.resize(kept);
}

std::vector<Entity*> World::FindAllNamed(const std::string& name, bool includeInactive) const {
    std::vector<Entity*> out;
    ForEachEntity([&](Entity* e) {
        if (e->name == name && (includeInactive || e->activeInHierarchy())) out.push_back(e);
    });
    return out;
}

Entity* World::FindWithTag(const std::string& tag) const {
    Entity* found = nullptr;
    ForEachEntity([&](Entity* e) {
        if (!found && e->activeInHierarchy() && e->tag == tag) found = e;
    });
    return found;
}

std::vector<Entity*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<Entity*> out;
    ForEachEntity([&](Entity* e) {
        if (e->activeInHierarchy() && e->tag == tag) out.push_back(e);
    });
    return out;
}

// Visits parents before children and siblings in order; pushing in reverse makes the stack pop
// them forwards. An entity marked for destruction hides its whole subtree. The children are read
// after the callback, so children it adds to the visited entity are visited too.
void World::ForEachEntity(const std::function<void(Entity*)>& fn) const {
    std::vector<Entity*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        if (e->IsDestroyMarked()) continue;
        fn(e);
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it)
            stack.push_back(*it);
    }
}

void World::Reparent(Entity* e, Entity* newParent, bool worldPositionStays) {
    if (newParent == e->parent_) return;
    // Walks up from the new parent. Meeting the entity on the way means the link would close a
    // loop, which would make recursive walks such as CollectSubtree endless. This also catches an
    // entity being made its own parent.
    for (Entity* p = newParent; p; p = p->parent_) {
        if (p == e) {
            Log::Error("SetParent: '" + e->name + "' cannot become a child of its own descendant");
            return;
        }
    }
    // The world pose has to be read while the old parent is still linked, since it is computed
    // from the parent chain.
    Vector3 pos = e->transform.position();
    Quaternion rot = e->transform.rotation();
    Vector3 scale = e->transform.lossyScale();

    // The watchers below `e` now count under the new parents instead of the old.
    const uint32_t watched = e->transform.watched_;
    if (e->parent_) {
        // Unsigned arithmetic wraps, so adding 0u - watched subtracts it. With 5 watchers counted
        // above and 2 below the entity, 5 + (0u - 2) gives 3.
        if (watched) e->parent_->transform.AddWatched(0u - watched);
        auto& sib = e->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), e));
    } else {
        roots_.erase(std::find(roots_.begin(), roots_.end(), e));
    }
    e->parent_ = newParent;
    if (newParent) {
        if (watched) newParent->transform.AddWatched(watched);
        newParent->children_.push_back(e);
        // The whole subtree takes over the new parent's scene, which decides whether it survives
        // ReplaceScene. Detaching to the root level leaves the scene ids as they were.
        std::vector<Entity*> sub;
        CollectSubtree(e, sub);
        for (Entity* s : sub)
            s->sceneId_ = newParent->sceneId_;
    } else {
        roots_.push_back(e);
    }

    if (worldPositionStays) {
        e->transform.SetPosition(pos);
        e->transform.SetRotation(rot);
        Vector3 ps = newParent ? newParent->transform.lossyScale() : Vector3(1);
        // Divides out the parent's scale per axis: a world scale of 4 under a parent scaled by 2
        // becomes a local scale of 2. On an axis where the parent's scale is zero, the old world
        // scale is stored as it is.
        e->transform.localScale =
            Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                    ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    // The chain above it is another one, whether or not its local values changed.
    e->transform.Changed(true);

    bool nowActive = e->activeSelf_ && (!newParent || newParent->activeInHierarchy_);
    if (nowActive != e->activeInHierarchy_) PropagateActive(e, nowActive);
}

// ==== Activation ====

void World::SetEntityActive(Entity* e, bool value) {
    if (e->activeSelf_ == value) return;
    e->activeSelf_ = value;
    // Switching on an entity under an inactive parent just records the flag. Its hooks run later,
    // when PropagateActive reaches it from above.
    bool nowActive = value && (!e->parent_ || e->parent_->activeInHierarchy_);
    if (nowActive != e->activeInHierarchy_) PropagateActive(e, nowActive);
}

// Appends parents before their children, so walking the result backwards meets children before
// their parents. DestroyNow depends on this order.
void World::CollectSubtree(Entity* e, std::vector<Entity*>& out) {
    out.push_back(e);
    for (Entity* c : e->children_)
        CollectSubtree(c, out);
}

void World::PropagateActive(Entity* e, bool active) {
    // Settle every flag of the subtree first, so hooks see a consistent hierarchy. Children whose own
    // flag is off were inactive before and stay so.
    std::vector<Entity*> changed;
    std::vector<Entity*> stack{e};
    while (!stack.empty()) {
        Entity* x = stack.back();
        stack.pop_back();
        x->activeInHierarchy_ = active;
        // Each showing takes a new, higher number, so the order in which entities last became
        // active can be compared.
        if (active) x->shownOrder_ = ++showings_;
        changed.push_back(x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(*it);
    }
    for (Entity* x : changed) {
        if (x->activeInHierarchy_ != active) continue; // a hook flipped it back meanwhile
        // Index loop: a hook may add components to its own entity.
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (active) {
                if (x->activeInHierarchy_ && c->enabled_) ActivateComponent(c);
            } else {
                DeactivateComponent(c);
            }
        }
        // Deactivating an entity ends the coroutines of its components. Disabling a single
        // component through SetComponentEnabled leaves its coroutines running.
        if (!active)
            for (auto& c : x->components_)
                KillRoutinesOf(c.get());
    }
}

// Takes a component through Awake, the phase lists, the start queue and OnEnable. Awake runs once
// in its lifetime, while OnEnable runs on each activation. Start is left to RunStarts, so it comes
// after the hooks run here.
void World::ActivateComponent(Component* c) {
    if (c->IsDestroyMarked() || c->enabledHooked_) return;
    if (buildDepth_ > 0 && !c->awoken_) {
        return; // still being built: the build scope's close wakes it
    }
    if (!c->awoken_) {
        // Set before the call, so that a nested activation from inside Awake does not run Awake
        // again.
        c->awoken_ = true;
        c->Awake();
        // Awake may have deactivated the entity, disabled or destroyed this component, or already
        // enabled it through a nested call. In each of these cases the rest must not run.
        if (!c->entity_->activeInHierarchy_ || !c->enabled_ || c->enabledHooked_ || c->IsDestroyMarked())
            return;
    }
    // Set before OnEnable, so a component that disables itself inside that hook is properly taken
    // down again by DeactivateComponent.
    c->enabledHooked_ = true;
    AddToPhases(c);
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
    c->OnEnable();
}

void World::DeactivateComponent(Component* c) {
    // Without this check OnDisable could run for a component whose activation was never completed,
    // or run twice.
    if (!c->enabledHooked_) return;
    c->enabledHooked_ = false;
    RemoveFromPhases(c);
    c->OnDisable();
}

void World::SetComponentEnabled(Component* c, bool value) {
    if (c->enabled_ == value) return;
    c->enabled_ = value;
    if (!c->entity_ || !c->entity_->activeInHierarchy_) return;
    if (value)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

void World::AttachComponent(Entity* e, std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->entity_ = e;
    e->components_.push_back(std::move(owned));
    // Keeps the lists of CollectOfType up to date. A class nobody has asked about has no list and
    // needs none, because the first question scans the tree.
    if (!byType_.empty()) {
        auto listed = byType_.find(std::type_index(typeid(*c)));
        if (listed != byType_.end()) listed->second.emplace_back(c);
    }
    // During a build the hooks are held back, so Awake does not run before the rest of the scene,
    // template or clone is in place.
    if (buildDepth_ > 0) {
        pendingBuild_.push_back(c);
        return;
    }
    if (e->activeInHierarchy_ && c->enabled_) ActivateComponent(c);
}

// Scopes nest by counting. A scene builder that instantiates templates opens inner scopes, and
// closing the outermost one wakes everything built inside.
World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.FinishBuildScope();
}

// Wakes components in the order they were attached. The depth is already zero here, so anything
// attached by these hooks is activated at once. The queue holds references because a hook may
// destroy a component that is still waiting its turn.
void World::FinishBuildScope() {
    auto pending = std::move(pendingBuild_);
    pendingBuild_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (c && c->entity_->activeInHierarchy_ && c->enabled_) ActivateComponent(c);
    }
}

// ==== Phase lists ====

void World::AddToPhases(Component* c) {
    // Indexed by phase, so the order has to match the Phase values.
    static const uint32_t bits[kPhaseCount] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate,
                                               kHookRenderImage};
    for (int p = 0; p < kPhaseCount; ++p) {
        // An index of zero or more means the component is already listed; adding it again would
        // call its hook twice per pass.
        if (!(c->hookMask_ & bits[p]) || c->phaseIndex_[p] >= 0) continue;
        c->phaseIndex_[p] = static_cast<int>(phases_[p].size());
        phases_[p].push_back(c);
    }
}

// Nulls the slots where erasing them would shift the list under a running Dispatch. CompactPhase
// closes the gaps later.
void World::RemoveFromPhases(Component* c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        int i = c->phaseIndex_[p];
        if (i < 0) continue;
        phases_[p][static_cast<size_t>(i)] = nullptr;
        c->phaseIndex_[p] = -1;
        phaseDirty_[p] = true;
    }
}

// Closes the gaps without changing the order of the remaining components. A, null, C becomes A, C,
// and the phase index of C changes from 2 to 1 so that RemoveFromPhases still finds the right
// slot.
void World::CompactPhase(Phase p) {
    if (!phaseDirty_[p]) return;
    auto& list = phases_[p];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->phaseIndex_[p] = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    phaseDirty_[p] = false;
}

// ==== Timed routines ====

CoroutineHandle World::StartRoutine(Component* owner, Coroutine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (!owner->entity_ || !owner->entity_->activeInHierarchy_ || owner->IsDestroyMarked()) {
        Log::Error("Coroutine couldn't be started because the the game object '" +
                   (owner->entity_ ? owner->entity_->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner = owner;
    r->ownerRaw = owner;
    r->name = std::move(name);
    r->stack.push_back(routine.Release());
    // Advance may start further routines, which can reallocate routines_. The record itself is
    // owned by a unique_ptr, so this pointer stays valid.
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    // Counts the owner's unfinished routines and lets StopRoutines return early. Each path that
    // finishes a routine must lower it exactly once.
    ++owner->routineCount_;
    Advance(*raw); // a routine runs to its first wait at once
    return CoroutineHandle{raw->id};
}

// Runs a routine until it waits, ends or is stopped. When a coroutine awaits a child, the child is
// pushed and resumed at once; when the child is done, it is popped and its parent goes on within
// the same call.
void World::Advance(Routine& r) {
    r.running = true;
    while (!r.stack.empty() && !r.killed) {
        Coroutine::Handle h = r.stack.back();
        h.resume();
        // The routine stopped itself, directly or through something it called. Its frames are
        // destroyed below, after resume has returned.
        if (r.killed) break;
        if (h.done()) {
            h.destroy();
            r.stack.pop_back();
            continue; // the awaiting parent goes on at once
        }
        auto& p = h.promise();
        if (p.wait == WaitKind::Child) {
            Coroutine::Handle child = p.child;
            // The child's handle passes from the promise to the stack, which destroys it when it
            // is done or stopped.
            p.child = {};
            p.wait = WaitKind::None;
            r.stack.push_back(child);
            continue;
        }
        r.wait = p.wait;
        r.predicate = std::move(p.predicate);
        p.predicate = nullptr;
        r.frameSuspended = clock_.frameCount;
        r.fixedStepSuspended = clock_.fixedStepCount;
        if (r.wait == WaitKind::ScaledSeconds)
            r.due = clock_.time + p.seconds;
        else if (r.wait == WaitKind::RealSeconds)
            r.due = clock_.realtime + p.seconds;
        break;
    }
    r.running = false;
    if (r.killed) r.DestroyFrames();
    if (r.stack.empty() && !r.finished) {
        r.finished = true;
        // The owner may have been destroyed while the routine ran, so its count is lowered through
        // the Ref.
        if (Component* c = r.owner.Get()) --c->routineCount_;
    }
}

void World::ResumeRoutines(bool fixedStep) {
    // The count is taken first, so routines started during this pass wait for a later one. They
    // have already run to their first wait in StartRoutine.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine* r = routines_[i].get();
        if (r->finished || r->killed || r->running) continue;
        bool ready = false;
        if (fixedStep) {
            // A routine that suspends in FixedUpdate of step 7 records 7. The pass at the end of
            // that step compares 7 > 7 and leaves it waiting, and step 8 resumes it.
            ready = r->wait == WaitKind::FixedStep && clock_.fixedStepCount > r->fixedStepSuspended;
        } else if (clock_.frameCount > r->frameSuspended) {
            switch (r->wait) {
            case WaitKind::NextFrame:
            case WaitKind::None:
                ready = true;
                break;
            case WaitKind::ScaledSeconds:
                ready = clock_.time + 1e-9 >= r->due;
                break;
            case WaitKind::RealSeconds:
                ready = clock_.realtime + 1e-9 >= r->due;
                break;
            case WaitKind::Until:
                // An empty predicate counts as fulfilled.
                ready = !r->predicate || r->predicate();
                break;
            default:
                break;
            }
        }
        // The predicate may have stopped this very routine.
        if (ready && !r->finished && !r->killed) Advance(*r);
    }
    if (!fixedStep) {
        // Records are erased in the per-frame pass and after the loop, so the indexes used above
        // and the pointers held by Advance stay valid.
        std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return r->finished; });
    }
}

void World::StopRoutine(Component* owner, CoroutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id != handle.id || r->ownerRaw != owner || r->finished) continue;
        r->killed = true;
        // A waiting routine can be torn down here. A running one is executing at this moment, so
        // Advance finishes it and lowers the count.
        if (!r->running) {
            r->DestroyFrames();
            r->finished = true;
            --owner->routineCount_;
        }
        return;
    }
}

// A null name stops all of the owner's routines; otherwise those started under that name.
void World::StopRoutines(Component* owner, const std::string* name) {
    if (owner->routineCount_ == 0) return;
    for (auto& r : routines_) {
        if (r->ownerRaw != owner || r->finished || r->killed) continue;
        if (name && r->name != *name) continue;
        r->killed = true;
        if (!r->running) {
            r->DestroyFrames();
            r->finished = true;
            --owner->routineCount_;
        }
    }
}

void World::KillRoutinesOf(Component* c) {
    StopRoutines(c, nullptr);
}

int World::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_)
        n += !r->finished;
    return n;
}

// ==== Delayed calls ====

void World::AddDelayedCall(Component* owner, const std::string& name, double delay, double rate,
                           std::function<void()> fn) {
    auto call = std::make_unique<DelayedCall>();
    call->id = nextCallId_++;
    call->owner = owner;
    call->ownerRaw = owner;
    call->name = name;
    // Measured in scaled time, so the call does not come closer while timeScale is zero. A
    // negative delay counts as zero.
    call->due = clock_.time + std::max(0.0, delay);
    call->rate = rate;
    call->fn = std::move(fn);
    delayedCalls_.push_back(std::move(call));
}

void World::CancelDelayedCalls(Component* owner, const std::string* name) {
    for (auto& c : delayedCalls_)
        if (c->ownerRaw == owner && (!name || c->name == *name)) c->cancelled = true;
}

// A one-time call is marked cancelled before its function runs, so asking from inside that
// function does not count it.
bool World::HasDelayedCall(const Component* owner, const std::string* name) const {
    for (auto& c : delayedCalls_)
        if (!c->cancelled && c->ownerRaw == owner && (!name || c->name == *name)) return true;
    return false;
}

void World::RunDelayedCalls() {
    // Due calls in order of due time, then of scheduling; calls added while running wait.
    std::vector<DelayedCall*> due;
    for (auto& c : delayedCalls_)
        if (!c->cancelled && c->due <= clock_.time + 1e-9) due.push_back(c.get());
    std::stable_sort(due.begin(), due.end(), [](DelayedCall* a, DelayedCall* b) { return a->due < b->due; });
    for (DelayedCall* c : due) {
        // A call that ran earlier in this batch may have cancelled this one.
        if (c->cancelled) continue;
        Component* owner = c->owner.Get();
        if (!owner || owner->IsDestroyMarked()) {
            c->cancelled = true;
            continue;
        }
        // The next due time builds on the previous one and not on the current time, so the rhythm
        // does not drift. With a rate of 0.1, a due time of 1.0 and the clock at 1.35, the call
        // runs once now, becomes due at 1.1 and catches up by one call per frame. A rate of zero
        // runs once.
        if (c->rate > 0)
            c->due += c->rate;
        else
            c->cancelled = true;
        auto fn = c->fn; // the call may cancel itself
        fn();
    }
    std::erase_if(delayedCalls_, [](const std::unique_ptr<DelayedCall>& c) { return c->cancelled; });

    // Delayed destroys share the scaled clock.
    std::vector<Ref<Object>> now;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.due > clock_.time + 1e-9) return false;
        now.push_back(d.target);
        return true;
    });
    for (auto& ref : now) {
        // Null if the target was destroyed before its delay ran out. Both casts then give null and
        // nothing happens.
        Object* o = ref.Get();
        if (auto* e = dynamic_cast<Entity*>(o))
            Destroy(e);
        else if (auto* c = dynamic_cast<Component*>(o))
            Destroy(c);
    }
}

// ==== Destruction ====

void World::Destroy(Entity* e, float delay) {
    if (!e || e->IsDestroyMarked()) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(e), clock_.time + delay});
        return;
    }
    // The whole subtree is marked at once, so searches skip it from now on, while hooks and
    // freeing wait for FlushDestroyed. A delayed destroy returned above and leaves the entity
    // unmarked until it is due.
    std::vector<Entity*> sub;
    CollectSubtree(e, sub);
    for (Entity* s : sub)
        s->MarkDestroyed();
    // Queueing the top entity is enough, because DestroyNow gathers the subtree again.
    destroyQueue_.push_back(Ref<Object>(e));
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->IsDestroyMarked()) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(c), clock_.time + delay});
        return;
    }
    c->MarkDestroyed();
    destroyQueue_.push_back(Ref<Object>(c));
}

void World::FlushDestroyed() {
    // Hooks run during the flush may queue more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            Object* o = ref.Get();
            // The object may have been freed earlier in this flush, for example as part of a
            // destroyed parent.
            if (!o) continue;
            if (auto* e = dynamic_cast<Entity*>(o))
                DestroyNow(e);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// OnDisable comes before OnDestroy, and the routines and delayed calls are ended between them.
// Erasing the owning pointer at the end frees the component, so it must not be used after this
// call.
void World::DestroyComponentNow(Component* c) {
    Entity* e = c->entity_;
    DeactivateComponent(c);
    KillRoutinesOf(c);
    CancelDelayedCalls(c, nullptr);
    // A component that was never awoken gets no OnDestroy, which keeps the two hooks paired.
    if (c->awoken_) c->OnDestroy();
    auto& comps = e->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyNow(Entity* e) {
    std::vector<Entity*> sub;
    CollectSubtree(e, sub);
    for (Entity* s : sub)
        s->MarkDestroyed();
    // Deactivation hooks first (parents before children), then destruction hooks children first.
    for (Entity* s : sub) {
        for (auto& c : s->components_) {
            DeactivateComponent(c.get());
            KillRoutinesOf(c.get());
            CancelDelayedCalls(c.get(), nullptr);
        }
    }
    for (auto it = sub.rbegin(); it != sub.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->awoken_ && !c->destroyHooked_) {
                // Set before the hook so that OnDestroy cannot run twice for the same component.
                c->destroyHooked_ = true;
                c->OnDestroy();
            }
    // Systems are told while the entities and their links still exist, so they can drop what they
    // hold about them.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it)
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnEntityDestroyed(*it);

    if (e->parent_) {
        auto& sib = e->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), e));
        e->parent_ = nullptr;
    } else {
        auto rit = std::find(roots_.begin(), roots_.end(), e);
        if (rit != roots_.end()) roots_.erase(rit);
    }
    // Free children first; each entity's components die with it.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        Entity* s = *it;
        // Clears any phase slot still held, so the lists keep no pointer to a component about to
        // be freed.
        for (auto& c : s->components_)
            RemoveFromPhases(c.get());
        size_t idx = s->storageIndex_;
        // Swaps the last entity into the gap instead of shifting the vector. Removing index 1 of 5
        // moves the entity at 4 to 1, and its storageIndex_ has to follow. The order of storage_
        // therefore has no meaning.
        if (idx != storage_.size() - 1) {
            std::swap(storage_[idx], storage_.back());
            storage_[idx]->storageIndex_ = idx;
        }
        storage_.pop_back();
    }
}

// ==== Scenes ====

int World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_.push_back({name, std::move(builder)});
    // The position in scenes_ is the build index, so the order of registration matters to callers
    // that load by number.
    return static_cast<int>(scenes_.size()) - 1;
}

int World::SceneIndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string World::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return {};
    return scenes_[static_cast<size_t>(buildIndex)].name;
}

void World::LoadScene(const std::string& name) {
    int index = SceneIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build order");
        return;
    }
    // Just noted here and carried out by AdvanceSceneLoads late in the frame, so the calling hook
    // can finish while its entity still exists. A second request in the same frame replaces the
    // first.
    pendingLoad_ = index;
}

bool World::CheckBuildIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(scenes_.size())) return true;
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build order");
    return false;
}

void World::LoadScene(int buildIndex) {
    if (!CheckBuildIndex(buildIndex)) return;
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    int index = SceneIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build order");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    if (!CheckBuildIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    asyncLoads_.push_back({buildIndex, op, 3});
    return op;
}

void World::AdvanceSceneLoads() {
    // Background loads report progress up to 0.9 over a few frames, then activate when allowed.
    for (auto& a : asyncLoads_) {
        if (a.framesLeft > 0) {
            --a.framesLeft;
            // Counting down from 3, progress goes 0.3, 0.6, 0.9 and stays there until the scene
            // may activate.
            a.op->progress = 0.9f * (1.0f - static_cast<float>(a.framesLeft) / 3.0f);
        }
    }
    int toLoad = pendingLoad_;
    // Cleared before the scene is replaced, so a load requested by the new scene's hooks is kept
    // for the next frame.
    pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> finishing;
    // A direct load goes first, and finished background loads keep waiting. At most one scene is
    // activated per frame.
    if (toLoad < 0) {
        for (auto it = asyncLoads_.begin(); it != asyncLoads_.end(); ++it) {
            if (it->framesLeft == 0 && it->op->allowSceneActivation) {
                toLoad = it->buildIndex;
                finishing = it->op;
                asyncLoads_.erase(it);
                break;
            }
        }
    }
    if (toLoad < 0) return;
    ReplaceScene(toLoad);
    if (finishing) {
        // Reported after ReplaceScene has returned, so code that sees isDone finds the new scene
        // in place.
        finishing->progress = 1.0f;
        finishing->isDone = true;
    }
}

// Replaces the scene inside the call instead of late in the frame. Entities of the old scene are
// freed before it returns, so pointers to them must not be used afterwards.
void World::LoadSceneImmediate(int buildIndex) {
    if (!CheckBuildIndex(buildIndex)) return;
    ReplaceScene(buildIndex);
}

void World::ReplaceScene(int buildIndex) {
    std::vector<Entity*> old;
    // Roots with scene id -1 were kept by DontDestroyOnLoad and survive. The others are gathered
    // first, because DestroyNow changes roots_.
    for (Entity* r : roots_)
        if (r->sceneId_ != -1) old.push_back(r);
    for (Entity* r : old)
        DestroyNow(r);
    // Anything the old scene still had queued for destruction is gone already.
    active_ = {scenes_[static_cast<size_t>(buildIndex)].name, buildIndex};
    // Has to be set before the builder runs, since CreateEntity stamps it on each new entity.
    currentSceneId_ = nextSceneId_++;
    {
        // Closing this scope runs the new components' Awake and OnEnable, unless an outer scope is
        // still open. Systems and sceneLoaded listeners are told after that.
        BuildScope scope(*this);
        scenes_[static_cast<size_t>(buildIndex)].builder(*this);
    }
    // Entities whose shownOrder_ is higher than this were shown after the scene was built.
    sceneBuiltOrder_ = showings_;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneLoaded();
    sceneLoaded.Invoke(active_);
}

void World::DontDestroyOnLoad(Entity* e) {
    if (!e) return;
    Entity* root = e->Root();
    if (root != e)
        Log::Warning("DontDestroyOnLoad only works for root entities; keeping the root '" + root->name + "'");
    // The scene id is checked on roots, so the whole tree of the given entity is kept, not just
    // its branch.
    std::vector<Entity*> sub;
    CollectSubtree(root, sub);
    for (Entity* s : sub)
        s->sceneId_ = -1;
}

// ==== Cloning ====

Entity* World::CloneTree(const Entity& original, Entity* parent,
                         std::unordered_map<const Object*, Object*>& map) {
    Entity* copy = CreateEntity(original.name, nullptr);
    copy->tag = original.tag;
    copy->layer = original.layer;
    // For a child copy this must come before Reparent, which works out the active state from it.
    copy->activeSelf_ = original.activeSelf_;
    map[&original] = copy;
    if (parent) Reparent(copy, parent, false);
    copy->transform.CopyLocalFrom(original.transform);
    for (auto& c : original.components_) {
        if (c->IsDestroyMarked()) continue;
        // Copying relies on the clone function stored with the component. Without one, or if it
        // returns null, the component is left out of the copy and the rest is still cloned.
        Component* dup = c->clone_ ? c->clone_(*c) : nullptr;
        if (!dup) {
            Log::Error("Instantiate: component " + c->TypeName() + " on '" + original.name +
                       "' cannot be copied");
            continue;
        }
        dup->clone_ = c->clone_;
        dup->hookMask_ = c->hookMask_;
        dup->pointerMask_ = c->pointerMask_;
        dup->enabled_ = c->enabled_;
        // Records original and copy, so references inside the tree can be redirected once all of
        // it exists.
        map[c.get()] = dup;
        AttachComponent(copy, std::unique_ptr<Component>(dup));
    }
    for (Entity* child : original.children_)
        if (!child->IsDestroyMarked()) CloneTree(*child, copy, map);
    return copy;
}

Entity* World::Instantiate(const Entity& original, Entity* parent) {
    Entity* root;
    {
        BuildScope scope(*this);
        std::unordered_map<const Object*, Object*> map;
        root = CloneTree(original, nullptr, map);
        root->name = original.name + "(Clone)";
        // Maps an object of the original tree to its copy and leaves other pointers alone. A
        // component that refers to its own child ends up with the copied child, while a reference
        // to an entity outside the tree still means that same entity.
        auto lookup = [&map](const Object* o) -> Object* {
            auto it = map.find(o);
            return it == map.end() ? const_cast<Object*>(o) : it->second;
        };
        std::vector<Entity*> sub;
        CollectSubtree(root, sub);
        // Runs after the whole tree is copied, because a component may refer to one that is cloned
        // later than itself.
        for (Entity* s : sub)
            for (auto& c : s->components_)
                c->OnCloned(lookup);
        // Done inside the build scope, so the parent is already set when Awake runs.
        if (parent) Reparent(root, parent, false);
    }
    return root;
}

Entity* World::Instantiate(const std::string& templatePath, Entity* parent) {
    const TemplateBuilder* builder = Assets::Template(templatePath);
    if (!builder) {
        Log::Error("Instantiate: no template registered at '" + templatePath + "'");
        return nullptr;
    }
    // Holds the hooks back until the builder has returned, so the template's components wake as a
    // complete tree.
    BuildScope scope(*this);
    return (*builder)(*this, parent);
}

// ==== Free functions ====

void Destroy(Entity* e, float delay) {
    // Does nothing when no world exists, for example after shutdown.
    if (World* w = World::Current()) w->Destroy(e, delay);
}
void Destroy(Component* c, float delay) {
    if (World* w = World::Current()) w->Destroy(c, delay);
}
Entity* Instantiate(const Entity& original, Entity* parent) {
    // Needs a living World, since there is nowhere else to put the copy.
    return World::Current()->Instantiate(original, parent);
}
void DontDestroyOnLoad(Entity* e) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(e);
}

} // namespace engine
