// EventSystem: turns pointer actions into pointer hooks on UI entities, and keeps the element under
// each pointer and the selected element.
//
// Actions are queued and handled at the input step of the next frame, in queue order:
//  - screen actions from a backend: down, move and up at a position in screen pixels (origin at the
//    bottom-left, y up), hit-tested against the canvases as drawn (the topmost raycastTarget graphic
//    of an active canvas wins: later canvas in drawing order, then later in the tree);
//  - actions for scripts and tests (Click, Press, Release, Drag) that put a finger of their own on an
//    entity's on-screen centre and then go through the same hit test and delivery as a real finger,
//    so whatever is topmost there when the frame handles them gets the press. They are checked when
//    asked: false with a reason when the entity is inactive, not interactable or handles nothing,
//    when it is off screen or of zero size ("PATH is off screen"), and when the topmost pointer target
//    at its centre is neither the entity nor one of its children ("PATH is covered by OTHER").
//
// Delivery follows the usual UI rules: a hook goes to the nearest entity, the target or an ancestor,
// with an active and enabled component that overrides it (see PointerHandlers), and to every active
// component of that entity. Down goes to the nearest down handler (else the click handler); up goes
// back to the entity that got the down; a click fires when the release is over the same click
// handler and no drag started in between; a drag begins once the pointer moves pixelDragThreshold
// from the press, and a drag taken by another entity (a scroll view around a button) sends the
// pressed entity its up at once and cancels its click. Enter and exit go to every entity between the
// old and the new element under the pointer and their common ancestor. A touch or script pointer
// enters on its press and exits on its release; the mouse keeps its element until it moves away.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class InputTape;

class EventSystem : public WorldSystem {
public:
    static constexpr int kMousePointerId = -1;

    explicit EventSystem(World& world);

    // The current world's event system; nullptr when none was added (the app and the test fixture add it).
    static EventSystem* current();

    float pixelDragThreshold = 10;

    // --- backends ---
    void QueuePointerDown(Vector2 screenPosition, int pointerId = kMousePointerId,
                          PointerButton button = PointerButton::Left);
    void QueuePointerMove(Vector2 screenPosition, int pointerId = kMousePointerId);
    void QueuePointerUp(Vector2 screenPosition, int pointerId = kMousePointerId,
                        PointerButton button = PointerButton::Left);

    // --- scripts and tests: false with the reason in *why when refused (and nothing is pressed) ---
    // Press and release at the centre in one frame.
    bool Click(Entity* target, std::string* why = nullptr);
    // Press and hold; several entities can be held at once, each by its own script pointer.
    bool Press(Entity* target, std::string* why = nullptr);
    // Lets go of an entity held by Press. An entity that became inactive is let go as well, but the
    // call reports it.
    bool Release(Entity* target, std::string* why = nullptr);
    // True while a script pointer holds the entity (from the Press call to the Release call).
    bool IsHeld(const Entity* target) const;
    // Press at the centre, move by delta screen pixels (the drag begins whatever the distance) and
    // release there.
    bool Drag(Entity* target, Vector2 delta, std::string* why = nullptr);

    // --- state ---
    Entity* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(Entity* e) { selected_ = e; }
    // The entity under a pointer (nullptr when none, or the pointer is not down for touches).
    Entity* PointerEnterOf(int pointerId = kMousePointerId) const;
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // A pointer's current data, or nullptr when that pointer is not known.
    const PointerEventData* PointerData(int pointerId) const;
    // The entity of the topmost raycastTarget graphic showing at a screen position, or nullptr.
    Entity* RaycastAt(Vector2 screenPosition) const;

    void ProcessInput() override;

private:
    enum class Kind { Down, Move, Up, Click, Press, Release, Drag };
    struct Action {
        Kind kind;
        Vector2 position{0, 0};
        int pointerId = kMousePointerId;
        PointerButton button = PointerButton::Left;
        Ref<Entity> target;
        Vector2 delta{0, 0};
    };
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };

    bool Check(Kind kind, Entity* target, std::string* why) const;
    bool Queue(Action a, std::string* why);
    Pointer& PointerFor(int id);
    void Hover(Pointer& p, Entity* target);
    void PressAt(Pointer& p, Entity* hit, Vector2 position, PointerButton button);
    void MoveTo(Pointer& p, Vector2 position, Entity* hit, bool forceDrag);
    void ReleaseAt(Pointer& p, Entity* hit, Vector2 position);
    void Forget(int pointerId);
    void SelectOnPress(Entity* hit);
    void Deliver(const Action& a);
    void ExchangeWithTape(InputTape& tape, std::vector<Action>& actions);

    World& world_;
    std::vector<Action> queue_;
    std::map<int, Pointer> pointers_;
    // Entities held by script pointers, with their pointer ids (updated when asked, not on delivery).
    std::vector<std::pair<Ref<Entity>, int>> scriptHolds_;
    int nextScriptPointer_ = -2;
    Ref<Entity> selected_;
};

} // namespace engine
