// Button: click handling.
#include "engine/ui/Button.h"

#include "engine/Inspector.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    // Checked here as well as by the event system: a click may be delivered after a listener of the
    // same frame switched the button off.
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in.Field("listeners", static_cast<int>(onClick.ListenerCount()));
}

} // namespace engine
