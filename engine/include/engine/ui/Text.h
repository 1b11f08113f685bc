// Text: a string drawn in its rectangle.
#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// Declares a Graphic subclass holding a string, its font size and one of nine anchors, together
// with a function that turns an anchor into a C string.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Inspect(Inspector& in) const override;
};

const char* TextAnchorName(TextAnchor a);

} // namespace engine
