// Graphic: the base of everything a canvas draws; raycastTarget graphics also catch the pointer.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const; // the canvas that draws it
    Rect ScreenRect(Vector2 screenSize) const;

    void Inspect(Inspector& in) const override;
};

} // namespace engine
