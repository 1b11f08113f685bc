// EventSystem: pointer queue, hit testing, hover, press, click and drag delivery, selection.
//
// Sections: handlers · queueing and checks · delivery · pointer steps · state.
#include "engine/ui/EventSystem.h"

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/InputTape.h"
#include "engine/PathLookup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerReach.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {
namespace {

using Hook = void (Component::*)(PointerEventData&);

// ----------------------------------------------------------------------------------------------
// Handlers
// ----------------------------------------------------------------------------------------------

bool Handles(const Entity* e, uint32_t bits) {
    for (auto& c : e->Components())
        if (!c->IsDestroyMarked() && c->isActiveAndEnabled() && (PointerHandlers::MaskOf(*c) & bits))
            return true;
    return false;
}

// The nearest entity, e or an ancestor, that handles one of these hooks.
Entity* HandlerOf(Entity* e, uint32_t bits) {
    // The walk starts at e itself, so a label without hooks hands the pointer to the button above
    // it. A null e skips the loop and yields null, which the callers count on when nothing was
    // hit.
    for (Entity* x = e; x; x = x->Parent())
        if (x->activeInHierarchy() && Handles(x, bits)) return x;
    return nullptr;
}

// Runs a hook on every active component of one entity; the hook may change the entity freely.
void Execute(Entity* e, Hook hook, PointerEventData& data) {
    if (!e || !e->activeInHierarchy()) return;
    // The references are copied first because a hook may add, remove or destroy components while
    // the loop runs. Each is tested again just before its call, so one switched off by an earlier
    // hook is skipped and one added meanwhile is not called.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : e->Components())
        snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (c && !c->IsDestroyMarked() && c->isActiveAndEnabled()) (c->*hook)(data);
    }
}

// An enabled Selectable on e that is switched off for the player.
const Selectable* BlockingSelectable(const Entity* e) {
    if (!e) return nullptr;
    for (Selectable* s : e->GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && !s->interactable) return s;
    return nullptr;
}

std::string Quoted(const Entity* e) {
    return "'" + e->Path() + "'";
}

} // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? w->FindSystem<EventSystem>() : nullptr;
}

// ----------------------------------------------------------------------------------------------
// Queueing and checks
// ----------------------------------------------------------------------------------------------

void EventSystem::QueuePointerDown(Vector2 position, int pointerId, PointerButton button) {
    queue_.push_back({Kind::Down, position, pointerId, button, {}, {}});
}

void EventSystem::QueuePointerMove(Vector2 position, int pointerId) {
    queue_.push_back({Kind::Move, position, pointerId, PointerButton::Left, {}, {}});
}

void EventSystem::QueuePointerUp(Vector2 position, int pointerId, PointerButton button) {
    queue_.push_back({Kind::Up, position, pointerId, button, {}, {}});
}

bool EventSystem::Check(Kind kind, Entity* target, std::string* why) const {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!target || target->IsDestroyMarked()) return refuse("no entity");
    if (!target->activeInHierarchy()) return refuse(Quoted(target) + " is inactive in the hierarchy");

    if (kind == Kind::Drag) {
        Entity* receiver = HandlerOf(target, kPointerAnyDrag);
        if (!receiver) return refuse("no drag handler on " + Quoted(target) + " or its ancestors");
        // A finger drags a scroll view even across a locked button; only the receiver's own switch counts.
        if (BlockingSelectable(receiver)) return refuse(Quoted(receiver) + " is not interactable");
        return true;
    }

    if (BlockingSelectable(target)) return refuse(Quoted(target) + " is not interactable");
    Entity* down = HandlerOf(target, kPointerDown);
    Entity* click = HandlerOf(target, kPointerClick);
    Entity* up = HandlerOf(target, kPointerUp);
    if (!down && !click && !up)
        return refuse("no pointer handler on " + Quoted(target) + " or its ancestors");
    // The three may be different entities, such as a down handler on the target and a click
    // handler on its parent, and one locked receiver refuses the whole action. A missing receiver
    // is null and blocks nothing.
    for (Entity* receiver : {down, click, up})
        if (BlockingSelectable(receiver)) return refuse(Quoted(receiver) + " is not interactable");
    return true;
}

bool EventSystem::Queue(Action a, std::string* why) {
    if (!Check(a.kind, a.target.Get(), why)) return false;
    // The finger goes down where the player would put it; a control drawn under something else, or
    // not drawn at all, is as out of reach for a script as for a player.
    const PointerReach reach = ReachOf(world_, a.target.Get(), Canvas::ScreenSize());
    if (!reach.reached()) {
        if (why) *why = reach.Describe(a.target.Get());
        return false;
    }
    // Delivery works from this point and does not read the target, so the raycast made at that
    // time decides who gets the press, even if the UI has moved since the check.
    a.position = reach.at;
    queue_.push_back(std::move(a));
    return true;
}

bool EventSystem::Click(Entity* target, std::string* why) {
    // Counting down gives each scripted action its own pointer id, spent even when the action is
    // refused. ProcessInput takes ids of -2 and below for script pointers, so this counter has to
    // stay in that range.
    return Queue({Kind::Click, {}, nextScriptPointer_--, PointerButton::Left, target, {}}, why);
}

bool EventSystem::Drag(Entity* target, Vector2 delta, std::string* why) {
    return Queue({Kind::Drag, {}, nextScriptPointer_--, PointerButton::Left, target, delta}, why);
}

bool EventSystem::Press(Entity* target, std::string* why) {
    std::erase_if(scriptHolds_, [](auto& h) { return !h.first; });
    for (auto& h : scriptHolds_) {
        if (h.first.Get() == target) {
            if (why) *why = Quoted(target) + " is already pressed";
            return false;
        }
    }
    const int id = nextScriptPointer_--;
    // The hold is recorded after the queue accepts the press, so a refused press leaves nothing to
    // release. The shared id is what lets Release find this pointer later.
    if (!Queue({Kind::Press, {}, id, PointerButton::Left, target, {}}, why)) return false;
    scriptHolds_.emplace_back(target, id);
    return true;
}

bool EventSystem::Release(Entity* target, std::string* why) {
    auto it = std::find_if(scriptHolds_.begin(), scriptHolds_.end(),
                           [target](auto& h) { return target && h.first.Get() == target; });
    if (it == scriptHolds_.end()) {
        if (why) *why = target ? Quoted(target) + " is not pressed" : "no entity";
        return false;
    }
    const int id = it->second;
    scriptHolds_.erase(it);
    // The finger always lifts, so nothing stays held; an inactive target is still reported.
    queue_.push_back({Kind::Release, {}, id, PointerButton::Left, target, {}});
    if (!target->activeInHierarchy()) {
        if (why) *why = Quoted(target) + " is inactive in the hierarchy (let go all the same)";
        return false;
    }
    return true;
}

// Recording writes this frame's actions out and leaves them to be delivered. In any other mode the
// live actions are thrown away and the list is rebuilt from what the tape returns for this frame
// count and the name "pointer".
void EventSystem::ExchangeWithTape(InputTape& tape, std::vector<Action>& actions) {
    // The actions as the tape keeps them: the target by its path, the rest as it is.
    nlohmann::json payload;
    if (tape.mode() == InputTape::Mode::Recording) {
        if (actions.empty()) return;
        // Each action becomes eight values by position: kind, x, y, pointer id, button, path,
        // delta x, delta y. The reader below picks them by index 0 to 7, so a change to the order
        // must be made in both places.
        for (const Action& a : actions) {
            const Entity* target = a.target.Get();
            payload.push_back({static_cast<int>(a.kind), a.position.x, a.position.y, a.pointerId,
                               static_cast<int>(a.button), target ? target->Path() : std::string(), a.delta.x,
                               a.delta.y});
        }
        tape.Exchange(world_.clock().frameCount, "pointer", &payload);
        return;
    }
    tape.Exchange(world_.clock().frameCount, "pointer", &payload);
    actions.clear();
    if (!payload.is_array()) return;
    for (const auto& p : payload) {
        // Numbers off the tape are clamped before the casts: a kind of 99 becomes Drag and a
        // button of -1 becomes 0. The upper bound relies on Drag having the highest value in Kind.
        Action a{static_cast<Kind>(std::clamp(p[0].get<int>(), 0, static_cast<int>(Kind::Drag))),
                 Vector2(p[1].get<float>(), p[2].get<float>()),
                 p[3].get<int>(),
                 static_cast<PointerButton>(std::clamp(p[4].get<int>(), 0, 2)),
                 {},
                 Vector2(p[6].get<float>(), p[7].get<float>())};
        const std::string path = p[5].get<std::string>();
        // A target left empty does not stop delivery, which goes by position. It does mean that a
        // press adds no hold, and its pointer is then let go as an orphan at the end of this
        // ProcessInput.
        if (!path.empty()) a.target = ResolveEntityPath(world_, path, nullptr);
        // The script pointers the recorded run held, held again, so they are not let go as orphans.
        if (a.kind == Kind::Press && a.target) scriptHolds_.emplace_back(a.target, a.pointerId);
        if (a.kind == Kind::Release)
            std::erase_if(scriptHolds_, [id = a.pointerId](auto& h) { return h.second == id; });
        actions.push_back(std::move(a));
    }
}

bool EventSystem::IsHeld(const Entity* target) const {
    return target && std::any_of(scriptHolds_.begin(), scriptHolds_.end(),
                                 [target](auto& h) { return h.first.Get() == target; });
}

// ----------------------------------------------------------------------------------------------
// Delivery
// ----------------------------------------------------------------------------------------------

void EventSystem::ProcessInput() {
    // Actions queued by hooks during delivery wait for the next frame.
    std::vector<Action> actions = std::move(queue_);
    // A moved-from vector has no promised contents, so it is emptied before hooks start queueing
    // into it.
    queue_.clear();
    if (InputTape* tape = InputTape::Current()) ExchangeWithTape(*tape, actions);
    for (const Action& a : actions)
        Deliver(a);

    // A held entity that was destroyed can no longer be released by name: let its finger go.
    std::erase_if(scriptHolds_, [](auto& h) { return !h.first; });
    std::vector<int> orphans;
    for (auto& [id, p] : pointers_)
        if (id <= -2 && std::none_of(scriptHolds_.begin(), scriptHolds_.end(),
                                     [id = id](auto& h) { return h.second == id; }))
            orphans.push_back(id);
    for (int id : orphans) {
        Pointer& p = pointers_[id];
        // With no entity hit, the release sends OnPointerUp, and OnEndDrag if a drag was running,
        // but cannot produce a click.
        ReleaseAt(p, nullptr, p.data.position);
        Forget(id);
    }

    // The UI may have moved under a still mouse.
    if (auto it = pointers_.find(kMousePointerId); it != pointers_.end())
        Hover(it->second, RaycastAt(it->second.data.position));
}

void EventSystem::Deliver(const Action& a) {
    switch (a.kind) {
    case Kind::Down: {
        Pointer& p = PointerFor(a.pointerId);
        if (p.pressed) // a second down without an up: finish the first press where it is
            ReleaseAt(p, RaycastAt(p.data.position), p.data.position);
        PressAt(p, RaycastAt(a.position), a.position, a.button);
        return;
    }
    case Kind::Move: {
        const bool isMouse = a.pointerId == kMousePointerId;
        if (!isMouse && !pointers_.count(a.pointerId)) return; // a touch that never went down
        Pointer& p = PointerFor(a.pointerId);
        MoveTo(p, a.position, RaycastAt(a.position), false);
        return;
    }
    case Kind::Up: {
        auto it = pointers_.find(a.pointerId);
        if (it == pointers_.end()) return;
        Pointer& p = it->second;
        Entity* hit = RaycastAt(a.position);
        // The last stretch is delivered as a move first, so a drag gets its final OnDrag and can
        // even begin here. ReleaseAt then sees a delta of zero.
        if (p.data.position != a.position) MoveTo(p, a.position, hit, false);
        ReleaseAt(p, hit, a.position);
        if (a.pointerId == kMousePointerId)
            Hover(p, hit);
        else
            Forget(a.pointerId);
        return;
    }
    case Kind::Click: {
        Pointer& p = PointerFor(a.pointerId);
        // Press and release each make their own raycast because the press hooks may change the UI.
        // If the second one leads to a different click handler, no click follows.
        PressAt(p, RaycastAt(a.position), a.position, PointerButton::Left);
        ReleaseAt(p, RaycastAt(a.position), a.position);
        Forget(a.pointerId);
        return;
    }
    case Kind::Press:
        // The record stays pressed in pointers_ until a Release with the same id arrives or
        // ProcessInput finds its hold gone.
        PressAt(PointerFor(a.pointerId), RaycastAt(a.position), a.position, PointerButton::Left);
        return;
    case Kind::Release: {
        auto it = pointers_.find(a.pointerId);
        if (it == pointers_.end()) return; // its press was never delivered
        const Vector2 at = it->second.data.position;
        ReleaseAt(it->second, RaycastAt(at), at);
        Forget(a.pointerId);
        return;
    }
    case Kind::Drag: {
        Pointer& p = PointerFor(a.pointerId);
        // A scripted drag is one step. From (100, 200) with a delta of (0, -50) the pointer goes
        // straight to (100, 150): OnBeginDrag, one OnDrag with that delta, OnEndDrag. A zero delta
        // still begins and ends the drag but sends no OnDrag.
        const Vector2 from = a.position, to = a.position + a.delta;
        PressAt(p, RaycastAt(from), from, PointerButton::Left);
        MoveTo(p, to, RaycastAt(to), true);
        ReleaseAt(p, RaycastAt(to), to);
        Forget(a.pointerId);
        return;
    }
    }
}

// ----------------------------------------------------------------------------------------------
// Pointer steps
// ----------------------------------------------------------------------------------------------

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    auto [it, added] = pointers_.try_emplace(id);
    if (added) it->second.data.pointerId = id;
    return it->second;
}

void EventSystem::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Exits go out while the record still exists, since the hooks receive its data by reference.
    Hover(it->second, nullptr);
    pointers_.erase(pointerId);
}

void EventSystem::Hover(Pointer& p, Entity* target) {
    PointerEventData& d = p.data;
    std::erase_if(d.hovered, [](const Ref<Entity>& r) { return !r; });
    // A null target also equals a pointerEnter that has died while its ancestors are still listed
    // in hovered. The second half of the test lets that case through, so that they get their exit.
    if (target == d.pointerEnter.Get() && (target || d.hovered.empty())) return;

    std::vector<Entity*> chain; // target and its ancestors, leaf first
    for (Entity* x = target; x; x = x->Parent())
        chain.push_back(x);
    auto inChain = [&chain](Entity* e) { return std::find(chain.begin(), chain.end(), e) != chain.end(); };

    std::vector<Ref<Entity>> old = d.hovered;
    d.pointerEnter = target;
    d.hovered.clear();
    // Only the difference between the two chains is notified. Going from Panel/Row/A to
    // Panel/Row/B sends an exit to A and an enter to B; Row and Panel hear nothing.
    for (auto& r : old)
        if (Entity* e = r.Get(); e && !inChain(e)) Execute(e, &Component::OnPointerExit, d);
    for (Entity* e : chain) {
        d.hovered.emplace_back(e);
        if (std::none_of(old.begin(), old.end(), [e](const Ref<Entity>& r) { return r.Get() == e; }))
            Execute(e, &Component::OnPointerEnter, d);
    }
}

void EventSystem::SelectOnPress(Entity* hit) {
    // Pressing anything that is not a selectable widget clears the selection, as on a desktop UI.
    Entity* chosen = nullptr;
    // The nearest entity with an active Selectable settles it. If that one is locked or has
    // navigation None, the search stops and the selection is cleared rather than passed to a
    // widget further up.
    for (Entity* x = hit; x; x = x->Parent()) {
        Selectable* s = nullptr;
        for (Selectable* c : x->GetComponents<Selectable>())
            if (c->isActiveAndEnabled()) s = c;
        if (!s) continue;
        if (s->IsInteractable() && s->navigation.mode != NavigationMode::None) chosen = x;
        break;
    }
    selected_ = chosen;
}

void EventSystem::PressAt(Pointer& p, Entity* hit, Vector2 position, PointerButton button) {
    PointerEventData& d = p.data;
    d.delta = Vector2(0, 0);
    d.position = position;
    d.pressPosition = position;
    d.button = button;
    d.used = false;
    d.dragging = false;
    d.eligibleForClick = true;
    d.clickCount = 1;
    p.pressed = true;

    // Enter and exit hooks run before the handlers are looked up, so a change they make to the
    // hierarchy counts for this press.
    Hover(p, hit);
    SelectOnPress(hit);

    Entity* down = HandlerOf(hit, kPointerDown);
    Entity* click = HandlerOf(hit, kPointerClick);
    d.rawPointerPress = hit;
    d.pointerClick = click;
    // Without a down handler the click handler stands in as the pressed entity, so it still gets
    // OnPointerUp. A hit on nothing leaves all of these empty.
    d.pointerPress = down ? down : click;
    d.pointerDrag = HandlerOf(hit, kPointerAnyDrag);
    if (down) Execute(down, &Component::OnPointerDown, d);
}

void EventSystem::MoveTo(Pointer& p, Vector2 position, Entity* hit, bool forceDrag) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    if (!p.pressed) {
        if (d.pointerId == kMousePointerId) Hover(p, hit);
        return;
    }
    Hover(p, hit);

    Entity* drag = d.pointerDrag.Get();
    if (drag && !d.dragging) {
        const Vector2 moved = position - d.pressPosition;
        // Distance counts from the press point, so small slow moves add up, and squares are
        // compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
        // against 100 and starts the drag.
        if (forceDrag || glm::dot(moved, moved) >= pixelDragThreshold * pixelDragThreshold) {
            Execute(drag, &Component::OnBeginDrag, d);
            d.dragging = true;
            Entity* pressed = d.pointerPress.Get();
            // If the pressed entity is also the drag receiver it keeps its press, and a release
            // over it still clicks after the drag.
            if (pressed != drag) {
                // Another entity took the gesture: the pressed one is let go and gets no click.
                Execute(pressed, &Component::OnPointerUp, d);
                d.eligibleForClick = false;
                d.pointerPress.Reset();
                d.rawPointerPress.Reset();
            }
        }
    }
    // Fetched again because a hook above may have destroyed the receiver; Execute ignores null.
    // The step that begins a drag also reaches this line, so its delta is delivered too.
    if (d.dragging && d.delta != Vector2(0, 0)) Execute(d.pointerDrag.Get(), &Component::OnDrag, d);
}

void EventSystem::ReleaseAt(Pointer& p, Entity* hit, Vector2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    if (!p.pressed) return;
    p.pressed = false;

    Execute(d.pointerPress.Get(), &Component::OnPointerUp, d);
    Entity* click = d.pointerClick.Get();
    // The release must resolve to the same click handler as the press, not hit the same entity:
    // down on a button's icon and up on its label still clicks, up outside it does not.
    if (click && d.eligibleForClick && HandlerOf(hit, kPointerClick) == click)
        Execute(click, &Component::OnPointerClick, d);
    if (d.dragging) Execute(d.pointerDrag.Get(), &Component::OnEndDrag, d);

    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerClick.Reset();
    d.pointerDrag.Reset();
}

// ----------------------------------------------------------------------------------------------
// State
// ----------------------------------------------------------------------------------------------

Entity* EventSystem::RaycastAt(Vector2 screenPosition) const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return engine::RaycastAt(world_, screenPosition, Canvas::ScreenSize());
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

Entity* EventSystem::PointerEnterOf(int pointerId) const {
    const PointerEventData* d = PointerData(pointerId);
    Entity* e = d ? d->pointerEnter.Get() : nullptr;
    // An entity switched off since the last Hover is still recorded, so it is filtered out here.
    return e && e->activeInHierarchy() ? e : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return PointerEnterOf(pointerId) != nullptr;
}

} // namespace engine
