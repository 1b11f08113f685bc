// Pictures: the canvas and its block font.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modelgen {
namespace {

// Rows top to bottom, '#' set; five columns.
struct Glyph {
    // Text looks glyphs up by this exact character, so a lower-case letter does not match its
    // capital.
    char c;
    // Text reads columns 0 to 4 of each row without checking the length, so each string needs at
    // least five characters, blanks included.
    const char* rows[7];
};
// The order carries no meaning, because Find scans from the start and takes the first match.
constexpr Glyph kFont[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
};

// Null is an ordinary answer here: a space has no glyph, and Text relies on the null to leave a
// gap.
const Glyph* Find(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

} // namespace

// The buffer must have its full size before Rect runs, since Put indexes straight into it. The
// product is taken in size_t so that a large canvas does not overflow int.
Canvas::Canvas(std::string name, int width, int height, vec4 fill) {
    p_.name = std::move(name);
    p_.width = width;
    p_.height = height;
    p_.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    Rect(0, 0, static_cast<float>(width), static_cast<float>(height), fill);
}

// Clipping happens here, pixel by pixel, which is why Rect and Text may be given shapes that hang
// over the edges.
void Canvas::Put(int x, int y, vec4 c) {
    if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
    // Four bytes a pixel, row after row from the top: on a canvas 100 wide, pixel (3, 2) starts at
    // byte (2 * 100 + 3) * 4 = 812.
    uint8_t* px =
        &p_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x)) * 4];
    // Clamping comes before the conversion so that a colour outside 0 to 1 cannot wrap round in a
    // byte; 0.5 becomes 128. Alpha is stored like the other channels, so a later shape replaces
    // what lies under it and does not blend.
    for (int k = 0; k < 4; ++k)
        px[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
}

// Edges widen to whole pixels, with no partial cover: x from 1.5 to 3.2 paints columns 1, 2 and 3,
// while 0 to 4 paints exactly 0 to 3.
void Canvas::Rect(float x0, float y0, float x1, float y1, vec4 c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x)
            Put(x, y, c);
}

// A distance is never below zero, so an inner radius of -1 leaves no hole.
void Canvas::Disc(float cx, float cy, float r, vec4 c) {
    Ring(cx, cy, -1, r, c);
}

// Tests every pixel of the canvas, so the cost follows the canvas size and not the radius. Both
// radii count as inside.
void Canvas::Ring(float cx, float cy, float r0, float r1, vec4 c) {
    for (int y = 0; y < p_.height; ++y)
        for (int x = 0; x < p_.width; ++x) {
            // Measured from the pixel's middle: pixel (4, 4) lies about 0.71 from a centre at (5,
            // 5), so a disc of radius 0.7 there misses it.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            if (d <= r1 && d >= r0) Put(x, y, c);
        }
}

// A pixel is inside when it lies on the same side of all the edges, which holds only for convex
// outlines. The points must follow the outline, at least three of them, in either direction.
void Canvas::Poly(const std::vector<vec2>& pts, vec4 c) {
    for (int y = 0; y < p_.height; ++y)
        for (int x = 0; x < p_.width; ++x) {
            const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool inside = true;
            float sign = 0;
            for (size_t i = 0; i < pts.size() && inside; ++i) {
                const vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
                // The sign tells the side of the edge: from (0, 0) to (4, 0), the point (2, 1)
                // gives 4 and (2, -1) gives -4.
                const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                // The first edge with a non-zero result sets the side the others must match. Zero
                // means the pixel's middle is on the edge's line, which does not rule it out.
                if (sign == 0)
                    sign = cross;
                else if (cross * sign < 0)
                    inside = false;
            }
            if (inside) Put(x, y, c);
        }
}

void Canvas::Text(const std::string& text, float cx, float cy, float scale, vec4 c) {
    // Five columns and one blank column between characters.
    const float advance = 6 * scale;
    // The last character has no gap after it: two characters at scale 2 take 24 - 2 = 22 pixels.
    const float width = advance * static_cast<float>(text.size()) - scale;
    // The start may fall between pixels, and Rect then widens the blocks: one character at scale 1
    // centred on 10 starts at 7.5, so its first block covers columns 7 and 8.
    float x = cx - width / 2;
    const float y = cy - 3.5f * scale;
    for (char ch : text) {
        // A character without a glyph paints nothing but still moves x on, which is how a space
        // works.
        if (const Glyph* g = Find(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#')
                        Rect(x + static_cast<float>(col) * scale, y + static_cast<float>(row) * scale,
                             x + static_cast<float>(col + 1) * scale, y + static_cast<float>(row + 1) * scale,
                             c);
        x += advance;
    }
}

} // namespace modelgen
