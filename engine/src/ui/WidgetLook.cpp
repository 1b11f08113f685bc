// WidgetLook: state colours of widgets and the button test, shared by the window and the audit.
#include "engine/ui/WidgetLook.h"

#include "engine/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Below this a face is a see-through hit area or a tint, not a button to draw.
constexpr float kSolidFace = 0.5f;
// How much darker a pressed face is.
constexpr float kPressedShade = 0.72f;

Color Scaled(const Color& c, float rgb) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a};
}

bool SwitchedOff(const Selectable& s) {
    return s.isActiveAndEnabled() && !s.interactable;
}

// A face faded into the panel colour behind it: opaque, so what lies further behind cannot make it
// unreadable.
Color Faded(const Color& face) {
    const Color& p = palette::kPanel;
    const float k = palette::kDisabledAlpha;
    return {face.r * k + p.r * (1 - k), face.g * k + p.g * (1 - k), face.b * k + p.b * (1 - k), face.a};
}

} // namespace

const char* ImageLookName(ImageLook l) {
    switch (l) {
    case ImageLook::Auto:
        return "Auto";
    case ImageLook::Flat:
        return "Flat";
    case ImageLook::Button:
        return "Button";
    case ImageLook::Panel:
        return "Panel";
    case ImageLook::Pill:
        return "Pill";
    case ImageLook::Icon:
        return "Icon";
    }
    return "?";
}

bool DrawsAsButton(const Image& image) {
    if (image.look == ImageLook::Button) return true;
    if (image.look != ImageLook::Auto || image.type == ImageType::Filled || image.color.a < kSolidFace)
        return false;
    // A slider draws its own track; a button's face is the image on the button itself.
    return image.GetComponent<Selectable>() && !image.GetComponent<Slider>();
}

const Selectable* WidgetOf(const Graphic& g) {
    if (const auto* s = g.GetComponent<Selectable>()) return s;
    if (!dynamic_cast<const Text*>(&g)) return nullptr;
    const Entity* parent = g.entity()->Parent();
    return parent ? parent->GetComponent<Selectable>() : nullptr;
}

Color InkOn(const Color& face) {
    return ContrastRatio(palette::kText, face) >= ContrastRatio(palette::kInkOnLight, face)
               ? palette::kText
               : palette::kInkOnLight;
}

Color DrawnColour(const Graphic& g) {
    const Selectable* s = WidgetOf(g);
    if (!s) return g.color;
    const bool own = s->entity() == g.entity();
    if (SwitchedOff(*s)) {
        if (own) return Faded(g.color);
        // A label on a faded face takes the ink that reads on it.
        const auto* face = s->GetComponent<Image>();
        if (!face || face->color.a < kSolidFace) return g.color;
        Color ink = InkOn(Faded(face->color));
        ink.a = g.color.a;
        return ink;
    }
    if (!own) {
        // A kit label on a pressed face keeps reading: the darker face may want the other ink.
        const auto* face = s->GetComponent<Image>();
        const bool kitInk = g.color == palette::kText || g.color == palette::kInkOnLight;
        if (!s->isPointerDown() || !kitInk || !face || face->color.a < kSolidFace) return g.color;
        return InkOn(Scaled(face->color, kPressedShade));
    }
    if (s->isPointerDown()) return Scaled(g.color, kPressedShade);
    if (s->isPointerInside()) return Scaled(g.color, 0.93f);
    return g.color;
}

} // namespace engine
