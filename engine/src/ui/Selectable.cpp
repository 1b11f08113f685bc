// Selectable: interactable flag, selection and pointer state shared by widgets.
#include "engine/ui/Selectable.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Keeps the interactable flag and the pointer state that widgets share. Left press and release
// drive one flag, enter and exit the other, and disabling clears both so that neither carries over
// to the next time the widget is enabled. Pointer state is recorded even while IsInteractable is
// false.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

void Selectable::Select() {
    // In a world without an event system this does nothing.
    if (EventSystem* es = entity()->world().FindSystem<EventSystem>()) es->SetSelectedGameObject(entity());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button == PointerButton::Left) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button == PointerButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::OnCloned(const std::function<Object*(const Object*)>& lookup) {
    // Passes each set link through lookup; unset links stay unset, and a result that is not a
    // Selectable becomes null.
    for (Ref<Selectable>* link : {&navigation.selectOnUp, &navigation.selectOnDown, &navigation.selectOnLeft,
                                  &navigation.selectOnRight})
        if (Selectable* s = link->Get()) *link = dynamic_cast<Selectable*>(lookup(s));
}

void Selectable::Inspect(Inspector& in) const {
    in.Field("interactable", interactable);
}

} // namespace engine
