// Image: a sprite drawn in its rectangle, optionally filled only part way (bars, timers, needles).
#pragma once

#include "engine/ui/Clamped01.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetLook.h"

#include <string>

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::string sprite; // a Picture's name in the asset registry; empty draws a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    Clamped01 fillAmount{1.0f}; // drawn only when type is Filled
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    ImageLook look = ImageLook::Auto; // the shape the window draws it as

    // Sizes the element to its sprite's pixel size (anchors collapse to anchorMin). Logs a warning
    // and changes nothing when the sprite is not registered.
    void SetNativeSize();

    void Inspect(Inspector& in) const override;
};

const char* ImageTypeName(ImageType t);
const char* FillMethodName(FillMethod m);

} // namespace engine
