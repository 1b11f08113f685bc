// Graphic: shared fields of drawn UI elements.
#include "engine/ui/Graphic.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Looks everything up through the owning entity on each call, so nothing is cached here: the
// RectTransform on that entity, the outermost canvas above it, and its rectangle for a given
// screen size.
RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return RectTransform::LayoutCanvasOf(entity());
}

Rect Graphic::ScreenRect(Vector2 screenSize) const {
    return RectTransform::ScreenRectOf(entity(), screenSize);
}

void Graphic::Inspect(Inspector& in) const {
    in.Field("color", color);
    in.Field("raycastTarget", raycastTarget);
}

} // namespace engine
