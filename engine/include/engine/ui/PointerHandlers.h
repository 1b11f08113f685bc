// Which pointer hooks a component overrides, so that pointer events bubble up to the nearest entity
// that really handles them (a hook left as the base no-op does not count). The mask is worked out
// from the component's class when it is added (see Component::PointerMask).
#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace engine {

class PointerHandlers {
public:
    // The pointer hooks c's class overrides (PointerHookBits).
    static uint32_t MaskOf(const Component& c) { return c.PointerMask(); }
};

} // namespace engine
