// Checks the content tests share: every widget a controller holds is there and named after its field.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace contenttest {

inline const engine::Entity* EntityOf(const engine::Entity* e) {
    return e;
}
inline const engine::Entity* EntityOf(const engine::Component* c) {
    return c ? c->entity() : nullptr;
}

// Every named reference is set, and its widget is named after the field that holds it.
template <class R>
void ExpectHeld(const std::vector<std::pair<const char*, const R*>>& refs) {
    for (const auto& [name, ref] : refs) {
        EXPECT_TRUE(ref && *ref) << name << " is not held";
        if (ref && *ref) {
            EXPECT_EQ(EntityOf(ref->Get())->name, name) << "the widget is named after its field";
        }
    }
}

} // namespace contenttest
