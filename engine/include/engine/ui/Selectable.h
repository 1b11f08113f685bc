// Selectable: the base of widgets the player operates (buttons, sliders), with the interactable flag.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>

namespace engine {

class Selectable;

enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

// Step-by-step (key or pad) neighbours; the explicit links are used in Explicit mode.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    bool wrapAround = false;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

class Selectable : public Component {
public:
    bool interactable = true;
    Navigation navigation;

    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const;
    // Makes this the event system's selected element.
    void Select();

    // Pointer state, for the look of pressed and hovered widgets.
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;
    void OnCloned(const std::function<Object*(const Object*)>& lookup) override;

    void Inspect(Inspector& in) const override;

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

} // namespace engine
