// Singleton<T>: base for a front-end component that exists once per process and survives scene loads.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"
#include "engine/World.h"

// T is the derived component itself: class SoundManager : public Singleton<SoundManager>.
// A derived class that overrides Awake calls Singleton<T>::Awake() first and stops when its entity
// was marked for destruction (it was a second copy).
template <class T>
class Singleton : public engine::Component {
public:
    // The one live T: the stored one, else one found in the loaded scenes, else a new entity named
    // after T carrying a new T. nullptr only when there is no world to look in.
    static T* Instance() {
        RegisterReset();
        if (T* live = instance.Get(); live && !live->IsDestroyMarked()) return live;
        engine::World* world = engine::World::Current();
        if (!world) {
            engine::Log::Error("Singleton: no world to find or create the instance in");
            return nullptr;
        }
        if (T* found = world->FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        engine::Entity* e = world->CreateEntity("Singleton");
        T* made = e->AddComponent<T>();
        e->name = made->TypeName();
        instance = made;
        return made;
    }

    void Awake() override {
        RegisterReset();
        T* live = instance.Get();
        if (live && live != this && !live->IsDestroyMarked()) {
            world().Destroy(entity());
            return;
        }
        instance = static_cast<T*>(this);
        world().DontDestroyOnLoad(entity());
    }

private:
    static void RegisterReset() {
        [[maybe_unused]] static const bool registered =
            engine::RegisterProcessStateReset([] { instance = engine::Ref<T>(); });
    }

    static inline engine::Ref<T> instance;
};
