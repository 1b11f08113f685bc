// CustomBtn: the latching press button.
#include "career/CustomBtn.h"

#include "engine/Inspector.h"

// Holds a press as a flag: pressing sets it, and letting go does nothing to clear it.
void CustomBtn::OnPointerDown(engine::PointerEventData&) {
    isButtonPressed = true;
}

void CustomBtn::OnPointerUp(engine::PointerEventData&) {}

void CustomBtn::Inspect(engine::Inspector& in) const {
    in.Field("isButtonPressed", isButtonPressed);
}
