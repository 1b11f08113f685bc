// PointerEventData: what a pointer hook learns about the finger or mouse that raised it.
#pragma once

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

enum class PointerButton { Left, Right, Middle };

// Screen positions are in pixels with the origin at the bottom-left corner and y up.
struct PointerEventData {
    // -1 is the mouse, 0 and up are touch finger ids, -2 and below are script pointers.
    int pointerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};         // movement since the pointer's previous event
    Vector2 pressPosition{0, 0}; // where the current press began
    PointerButton button = PointerButton::Left;

    Ref<Entity> pointerEnter;         // the entity under the pointer
    Ref<Entity> rawPointerPress;      // the entity hit by the press, before bubbling
    Ref<Entity> pointerPress;         // the entity that received the press
    Ref<Entity> pointerClick;         // the entity that would receive the click
    Ref<Entity> pointerDrag;          // the entity that receives drag events
    std::vector<Ref<Entity>> hovered; // every entity that got an enter and no exit yet, leaf first

    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;

    bool used = false;
    void Use() { used = true; }
};

} // namespace engine
