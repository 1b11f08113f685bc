// Pictures: the few images the models carry (number plates and sign faces), painted pixel by pixel
// with a small block font, so no picture file is needed.
#pragma once

#include "ModelDesc.h"

#include <string>

namespace modelgen {

class Canvas {
public:
    Canvas(std::string name, int width, int height, vec4 fill);

    void Rect(float x0, float y0, float x1, float y1, vec4 c);
    void Disc(float cx, float cy, float r, vec4 c);
    void Ring(float cx, float cy, float r0, float r1, vec4 c);
    // A filled convex polygon (pixel coordinates, y down).
    void Poly(const std::vector<vec2>& points, vec4 c);
    // Capitals, digits, '-' and ' ' in a 5 x 7 block font, `scale` pixels a block, centred on (cx, cy).
    void Text(const std::string& text, float cx, float cy, float scale, vec4 c);

    Picture Take() { return std::move(p_); }

private:
    void Put(int x, int y, vec4 c);
    Picture p_;
};

} // namespace modelgen
