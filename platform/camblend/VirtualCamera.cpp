// VirtualCamera: a per-world list of the active virtual cameras, so the brain need not search the scene.
#include "camblend/VirtualCamera.h"

#include "engine/Inspector.h"
#include "engine/World.h"

#include <algorithm>

namespace camblend {
namespace {

class ActiveCameraList : public engine::WorldSystem {
public:
    explicit ActiveCameraList(engine::World&) {}
    std::vector<VirtualCamera*> cameras; // in activation order
    uint64_t lastOrder = 0;
};

} // namespace

void VirtualCamera::OnEnable() {
    auto& list = world().GetOrAddSystem<ActiveCameraList>();
    activationOrder_ = ++list.lastOrder;
    list.cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    activationOrder_ = 0;
    if (auto* list = world().FindSystem<ActiveCameraList>()) std::erase(list->cameras, this);
}

std::vector<VirtualCamera*> VirtualCamera::ActiveCameras(engine::World& world) {
    auto* list = world.FindSystem<ActiveCameraList>();
    return list ? list->cameras : std::vector<VirtualCamera*>{};
}

VirtualCamera* VirtualCamera::Live(engine::World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : ActiveCameras(world))
        if (!best || c->priority >= best->priority) // later activations win ties
            best = c;
    return best;
}

void VirtualCamera::Inspect(engine::Inspector& in) const {
    in.Field("priority", priority);
    in.Field("fieldOfView", lens.fieldOfView);
    in.Field("live", isActiveAndEnabled() && Live(world()) == this);
}

} // namespace camblend
