// ParkingSceneLink: the registered parking controller, held by a checked handle.
#include "career/ParkingSceneLink.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace {
// Holds the registered controller as a component handle and reaches its link side by dynamic_cast
// on each call to Current(), so an empty handle gives nullptr.
engine::Ref<engine::Component> owner_;
[[maybe_unused]] const bool kParkingSceneLinkRegistered =
    engine::RegisterProcessStateReset([] { owner_.Reset(); });
} // namespace

ParkingSceneLink* ParkingSceneLink::Current() {
    return dynamic_cast<ParkingSceneLink*>(owner_.Get());
}

// Null skips the type check and is stored; a refused component leaves the earlier registration in
// place.
void ParkingSceneLink::Register(engine::Component* owner) {
    if (owner && !dynamic_cast<ParkingSceneLink*>(owner)) {
        engine::Log::Error("ParkingSceneLink: " + owner->TypeName() + " does not implement the link");
        return;
    }
    owner_ = owner;
}
