// The world: owns entities, the clock, scenes, phase lists, timed routines and delayed calls,
// and runs one frame in a fixed order (see World::Frame).
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A part of the engine with work at fixed points of the frame (physics, input, UI events, drawing).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float) {}           // each fixed step: advance a simulation by one step
    virtual void AfterFixedStep() {}           // after each fixed step: raise trigger and contact events
    virtual void ProcessInput() {}             // after the fixed steps: input and pointer events
    virtual void Render() {}                   // last in the frame: drawing and post-render hooks
    virtual void OnEntityDestroyed(Entity*) {} // before an entity's memory goes
    virtual void OnSceneLoaded() {}            // after a scene was built and its hooks ran
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

using SceneBuilder = std::function<void(World&)>;

// A background scene load: progress rises over a few frames, then the scene replaces the old one.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in. Exactly one exists at a time.
    static World* Current();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // --- one frame: the whole order lives in this function ---
    void Frame(double realSeconds);

    // --- entities ---
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    void Destroy(Entity* e, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    // Copies a tree: names, flags, transforms, children and copyable components; hooks run at once.
    Entity* Instantiate(const Entity& original, Entity* parent = nullptr);
    // Builds a registered template (see Assets) as a new tree; hooks run once it is built.
    Entity* Instantiate(const std::string& templatePath, Entity* parent = nullptr);
    void DontDestroyOnLoad(Entity* e);

    const std::vector<Entity*>& Roots() const { return roots_; }
    // An active entity by name, or by a '/'-separated path from a root.
    Entity* Find(const std::string& nameOrPath) const;
    // Every entity with this name (inactive ones too when asked).
    std::vector<Entity*> FindAllNamed(const std::string& name, bool includeInactive) const;
    Entity* FindWithTag(const std::string& tag) const;
    std::vector<Entity*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Entity* r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Entity* r : roots_)
            for (auto* t : r->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }
    // The same components as FindObjectsOfType<T>, without walking the scene: once asked for a
    // class, the world keeps a list of its components as they are added, so per-step lookups cost
    // what they find. A final class has no subclasses to miss, so the exact class is all there is.
    // In order of creation, not of the tree.
    template <class T>
    std::vector<T*> ObjectsOfType(bool includeInactive = false) const {
        static_assert(std::is_final_v<T>, "ObjectsOfType lists one exact class: make it final");
        std::vector<T*> out;
        CollectOfType(typeid(T), includeInactive,
                      [&out](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    // Visits every live entity, depth first in child order.
    void ForEachEntity(const std::function<void(Entity*)>& fn) const;

    // While a build scope is open, new components wait; when the outermost scope closes, each gets
    // its creation and activation hooks in creation order, with every authoring value already set.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // --- scenes ---
    int RegisterScene(const std::string& name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    int SceneIndexOf(const std::string& name) const;
    std::string SceneNameAt(int buildIndex) const;
    // Takes effect at the end of this frame, after the after-every-frame hooks.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the scene now; for start-up and tests, never from inside a hook.
    void LoadSceneImmediate(int buildIndex);
    SceneInfo ActiveScene() const { return active_; }
    // Entity::shownOrder's count when the last scene load had built its entities (and run their
    // creation and activation hooks): an entity kept over loads and shown before this lay over the
    // new scene as it came in.
    uint64_t SceneBuiltOrder() const { return sceneBuiltOrder_; }
    Event<const SceneInfo&> sceneLoaded;

    // --- systems ---
    template <class T>
    T& GetOrAddSystem() {
        if (T* found = FindSystem<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systemIndex_.push_back({&typeid(T), owned.get()});
        systems_.push_back(std::move(owned));
        return ref;
    }
    // A world has a handful of systems and physics queries ask for theirs many times a step: a short
    // list searched by the type's address beats hashing its name. Types are compared by name only
    // when no address matches (a type can have more than one record across shared libraries).
    template <class T>
    T* FindSystem() const {
        for (const auto& [type, system] : systemIndex_)
            if (type == &typeid(T)) return static_cast<T*>(system);
        for (const auto& [type, system] : systemIndex_)
            if (*type == typeid(T)) return static_cast<T*>(system);
        return nullptr;
    }

    // Components that asked for the post-render hook, for the renderer.
    std::vector<Component*> RenderImageHooks() const;

    // --- bookkeeping used by Component and Entity ---
    CoroutineHandle StartRoutine(Component* owner, Coroutine routine, std::string name);
    void StopRoutine(Component* owner, CoroutineHandle handle);
    void StopRoutines(Component* owner, const std::string* name);
    void AddDelayedCall(Component* owner, const std::string& name, double delay, double rate,
                        std::function<void()> fn);
    void CancelDelayedCalls(Component* owner, const std::string* name);
    bool HasDelayedCall(const Component* owner, const std::string* name) const;
    void SetEntityActive(Entity* e, bool value);
    void SetComponentEnabled(Component* c, bool value);
    void AttachComponent(Entity* e, std::unique_ptr<Component> c);
    void Reparent(Entity* e, Entity* newParent, bool worldPositionStays);
    int RunningRoutineCount() const;
    size_t EntityCount() const { return storage_.size(); }

private:
    struct Routine;
    struct DelayedCall;
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    enum Phase { kFixed = 0, kUpdate = 1, kLate = 2, kRender = 3, kPhaseCount = 4 };

    void RunFixedSteps();
    void RunStarts();
    void Dispatch(Phase phase);
    void ResumeRoutines(bool fixedStep);
    void RunDelayedCalls();
    void AdvanceSceneLoads();
    void FlushDestroyed();

    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void PropagateActive(Entity* e, bool active);
    void CollectSubtree(Entity* e, std::vector<Entity*>& out);
    void DestroyNow(Entity* e);
    void DestroyComponentNow(Component* c);
    void RemoveFromPhases(Component* c);
    void AddToPhases(Component* c);
    void CompactPhase(Phase p);
    void KillRoutinesOf(Component* c);
    void Advance(Routine& r);
    void FinishBuildScope();
    void ReplaceScene(int buildIndex);
    void CollectOfType(const std::type_info& type, bool includeInactive,
                       const std::function<void(Component*)>& fn) const;
    bool CheckBuildIndex(int buildIndex) const; // logs the error when out of range
    Entity* CloneTree(const Entity& original, Entity* parent,
                      std::unordered_map<const Object*, Object*>& map);

    static World* current_;

    Clock clock_;
    std::vector<std::unique_ptr<Entity>> storage_;
    std::vector<Entity*> roots_;
    std::vector<Component*> phases_[kPhaseCount];
    bool phaseDirty_[kPhaseCount] = {};
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::unique_ptr<Routine>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
    uint64_t nextCallId_ = 1;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingBuild_;

    std::vector<SceneEntry> scenes_;
    SceneInfo active_;
    int nextSceneId_ = 1;
    int currentSceneId_ = 0;
    uint64_t showings_ = 0; // counts every entity made or shown, for Entity::shownOrder
    uint64_t sceneBuiltOrder_ = 0;
    int pendingLoad_ = -1;
    struct AsyncLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    std::vector<AsyncLoad> asyncLoads_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::pair<const std::type_info*, WorldSystem*>> systemIndex_;
    // Components of the classes ObjectsOfType was asked for; dead handles are dropped when read.
    mutable std::unordered_map<std::type_index, std::vector<Ref<Component>>> byType_;
};

// Free functions that read like the game's calls; they act on World::Current().
void Destroy(Entity* e, float delay = 0);
void Destroy(Component* c, float delay = 0);
Entity* Instantiate(const Entity& original, Entity* parent = nullptr);
void DontDestroyOnLoad(Entity* e);

} // namespace engine
