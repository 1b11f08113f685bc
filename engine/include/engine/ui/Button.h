// Button: raises onClick when clicked while active, enabled and interactable.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;

    void Inspect(Inspector& in) const override;
};

} // namespace engine
