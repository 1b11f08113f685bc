// BarrierAnimations: the signal hangs under the first arm.
#include "world/BarrierAnimations.h"

#include "engine/Entity.h"

engine::Entity* BarrierAnimations::Signal() const {
    if (anim.empty() || !anim.front()) return nullptr;
    engine::Entity* arm = anim.front()->entity();
    return arm->ChildCount() > 1 ? arm->GetChild(1) : nullptr;
}
