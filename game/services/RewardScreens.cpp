// RewardScreens: one generation-checked handle per hook type.
#include "services/RewardScreens.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"

#include <map>

namespace {

// Maps each hook type to the one component that answers it; registering again overwrites the
// entry, and a lookup returns the component only while it is still alive.
std::map<std::type_index, engine::Ref<engine::Component>>& Screens() {
    static std::map<std::type_index, engine::Ref<engine::Component>> screens;
    return screens;
}

[[maybe_unused]] const bool kRewardScreensRegistered =
    engine::RegisterProcessStateReset([] { Screens().clear(); });

} // namespace

void RewardScreens::RegisterRaw(std::type_index hook, engine::Component* screen) {
    if (!screen) {
        engine::Log::Error("RewardScreens: a reward screen must be a component");
        return;
    }
    Screens()[hook] = screen;
}

engine::Component* RewardScreens::FindRaw(std::type_index hook) {
    auto it = Screens().find(hook);
    if (it == Screens().end()) return nullptr;
    engine::Component* c = it->second.Get();
    // A component marked for destruction can still resolve through its handle, so the mark is
    // tested separately.
    return c && !c->IsDestroyMarked() ? c : nullptr;
}
