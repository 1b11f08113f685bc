// Text: inspection of a label's fields.
#include "engine/ui/Text.h"

#include "engine/Inspector.h"

namespace engine {

// Reports a label's fields to an inspector, with the alignment as a name. The enum's number
// indexes the name table, so their orders must match; numbers outside 0 to 8 give "?".
const char* TextAnchorName(TextAnchor a) {
    static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? names[i] : "?";
}

void Text::Inspect(Inspector& in) const {
    in.Field("text", text);
    in.Field("color", color);
    in.Field("fontSize", fontSize);
    in.Field("alignment", TextAnchorName(alignment));
}

} // namespace engine
