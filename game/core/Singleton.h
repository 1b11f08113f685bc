// Singleton<T>: base for a front-end component that exists once per process and survives scene loads.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"
#include "engine/World.h"

// T is the derived component itself: class SoundManager : public Singleton<SoundManager>.
// Scenes that are loaded again bring their own copy; the first one to wake keeps serving and every
// later copy destroys itself. A derived class with set-up of its own overrides Awake and starts it
// with `if (!KeepFirst()) return;`, so a copy asks for nothing before it goes.
template <class T>
class Singleton : public engine::Component {
public:
    // The process-wide instance: the first one made, null before that. Kept across scene loads;
    // only ResetProcessState (a fresh process, in tests) clears it.
    static inline engine::Ref<T> Instance;

    void Awake() override { KeepFirst(); }

protected:
    // True when this is the instance (now kept across loads); false when it is a later copy, whose
    // entity is then marked for destruction.
    bool KeepFirst() {
        (void)kResetRegistered; // naming it here is what registers the reset for this T
        T* live = Instance.Get();
        if (live && live != this) {
            world().Destroy(entity());
            return false;
        }
        Instance = static_cast<T*>(this);
        world().DontDestroyOnLoad(entity());
        return true;
    }

private:
    static inline const bool kResetRegistered = engine::RegisterProcessStateReset([] { Instance.Reset(); });
};
