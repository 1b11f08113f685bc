// WidgetLook: how the window draws a widget in its state (pressed, hovered, switched off), in one
// place, so the window and the screen audit judge the same colours.
#pragma once

#include "engine/Math.h"

namespace engine {

class Graphic;
class Image;
class Selectable;

// The shape an image is drawn as. Auto is a pressable button on a widget's own face and the
// sprite's plain look elsewhere.
enum class ImageLook {
    Auto,
    Flat,   // the sprite's plain look, even on a widget
    Button, // rounded, a darker bottom edge and a shadow; pressed it sinks by the edge
    Panel,  // rounded, a rim and a shadow
    Pill,   // ends fully round, a rim: counters
    Icon,   // only the sprite's icon, in the image's colour (coins and stars in gold)
};

const char* ImageLookName(ImageLook l);

// Whether the window draws this image as a pressable button.
bool DrawsAsButton(const Image& image);
// The widget whose state a graphic shows: the Selectable on its own entity, or for a label, on its
// parent. nullptr when none.
const Selectable* WidgetOf(const Graphic& g);
// The colour a graphic is drawn in: its own, darker while pressed (a label on it takes the ink that reads
// there) or hovered; a switched-off widget's face fades to 45 % into the panel colour, and its label turns to
// whichever of the two text inks reads best on that faded face.
Color DrawnColour(const Graphic& g);
// The text ink (white or near-black) that reads best on an opaque face.
Color InkOn(const Color& face);

} // namespace engine
