// Image: native size from the sprite's picture and inspection.
#include "engine/ui/Image.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Picture.h"

namespace engine {

// Gives an image the size of its sprite's picture and writes its settings out for inspection.
// Inspect turns the two enums into words through the name functions, while SetNativeSize loads the
// picture by sprite name and writes the result to the RectTransform.
const char* ImageTypeName(ImageType t) {
    switch (t) {
    case ImageType::Simple:
        return "Simple";
    case ImageType::Sliced:
        return "Sliced";
    case ImageType::Tiled:
        return "Tiled";
    case ImageType::Filled:
        return "Filled";
    }
    // Reached only by a value outside the enum, such as one cast from a bad number.
    return "?";
}

const char* FillMethodName(FillMethod m) {
    switch (m) {
    case FillMethod::Horizontal:
        return "Horizontal";
    case FillMethod::Vertical:
        return "Vertical";
    case FillMethod::Radial90:
        return "Radial90";
    case FillMethod::Radial180:
        return "Radial180";
    case FillMethod::Radial360:
        return "Radial360";
    }
    return "?";
}

void Image::SetNativeSize() {
    auto picture = sprite.empty() ? nullptr : Assets::Load<Picture>(sprite);
    if (!picture) {
        Log::Warning("SetNativeSize: no picture named '" + sprite + "' for '" + entity()->Path() + "'");
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) {
        Log::Warning("SetNativeSize: '" + entity()->Path() + "' has no RectTransform");
        return;
    }
    // With both anchors on one point, sizeDelta alone is the size. Were they apart, the stretch
    // between them would be added to the picture's size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = Vector2(static_cast<float>(picture->width), static_cast<float>(picture->height));
}

void Image::Inspect(Inspector& in) const {
    in.Field("sprite", sprite);
    in.Field("color", color);
    in.Field("fillAmount", static_cast<float>(fillAmount));
    in.Field("type", ImageTypeName(type));
    in.Field("fillMethod", FillMethodName(fillMethod));
    in.Field("raycastTarget", raycastTarget);
    // Written only when it differs from Auto, so an ordinary image's output has no such field.
    if (look != ImageLook::Auto) in.Field("look", ImageLookName(look));
}

} // namespace engine
