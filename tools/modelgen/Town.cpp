// Town: buildings of several kinds (fronts towards +z, standing on y = 0), trees, street furniture,
// traffic lights, road signs, the railway barrier, the opening bridge's leaf and the ship.
#include "Pictures.h"
#include "Recipes.h"
#include "Shaper.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace modelgen {
namespace {

// Used once, in Sign, to turn the stop sign's octagon by half a corner step.
constexpr float kTownPi = 3.14159265358979f;

// Reads a whole number from the recipe's entry. A missing entry, a missing key or a value that
// isn't stored as an integer gives the fallback, so "floors": 7.5 or "floors": "7" leaves an
// office at its 10 floors.
int Setting(const Request& r, const char* key, int fallback) {
    // The order of the tests matters: the pointer first, then the key, then the type, so [] and
    // get<int>() are reached only for a value that exists and is an integer.
    if (r.entry && r.entry->contains(key) && (*r.entry)[key].is_number_integer())
        return (*r.entry)[key].get<int>();
    return fallback;
}

// Reads a colour as an array of at least three numbers. A missing key, a value that isn't an array
// or a shorter array gives the whole fallback, not a mix of the two. A fourth number is ignored
// and alpha is fixed at 1.
vec4 Colour(const Request& r, const char* key, vec4 fallback) {
    if (!r.entry || !r.entry->contains(key)) return fallback;
    // The elements themselves are not tested: get<float>() throws if one of them is a string or
    // another type that is not a number.
    const auto& c = (*r.entry)[key];
    if (!c.is_array() || c.size() < 3) return fallback;
    return vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1);
}

// Material indices as ModelDesc::Mat returned them, so a Facade is of use only with the model it
// was made for.
struct Facade {
    int wall, window, frame, roof, trim;
};

// The part of the palette that the buildings share; just the wall's colour differs between them.
// AddFarLook asks for "Wall", "Window" and "Roof" by these same names, so a rename here has to be
// made there too.
Facade Materials(ModelDesc& m, vec4 wall) {
    Facade f;
    f.wall = m.Mat("Wall", wall, 0.85f);
    f.window = m.Mat("Window", vec4(0.32f, 0.45f, 0.6f, 1), 0.1f, 0.3f);
    f.frame = m.Mat("Frame", vec4(0.92f, 0.92f, 0.9f, 1), 0.6f);
    f.roof = m.Mat("Roof", vec4(0.35f, 0.36f, 0.38f, 1), 0.9f);
    f.trim = m.Mat("Trim", vec4(0.2f, 0.2f, 0.22f, 1), 0.7f);
    return f;
}

// Rows of windows on one face of a block: the face's middle, its outward normal and its right.
void WindowGrid(Shaper& s, const Facade& f, vec3 centre, vec3 normal, vec3 right, float width, float height,
                int columns, int rows, float firstRow, float rowHeight, vec2 pane) {
    // Row 0 is the lowest. Zero rows or columns draw nothing, and zero columns never reach the
    // division below.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            // The middle of the column's cell as a fraction of the width, from -0.5 to 0.5. Four
            // columns give -0.375, -0.125, 0.125 and 0.375, which over a width of 14 m is 5.25 and
            // 1.75 m to either side. The spread is symmetric, so the sign of `right` does not move
            // the grid.
            const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(columns) - 0.5f;
            // firstRow is the height of the lowest panes' middle above the ground, while centre
            // lies half way up the face; taking off height / 2 turns one into the other. With
            // centre.y = 4, height = 8 and firstRow = 6 the panes end up at y = 6. The caller must
            // therefore pass centre.y as height / 2.
            const vec3 at = centre + right * (u * width) +
                            vec3(0, firstRow + rowHeight * static_cast<float>(row) - height / 2, 0) +
                            normal * 0.03f;
            // Wall, frame and glass need a depth of their own, or they would flicker through each
            // other: the frame lies 0.02 m before the wall and the glass 0.03 m. The frame is 0.25
            // m larger in total, which leaves a border of 0.125 m round the pane.
            s.Panel(f.frame, at - normal * 0.01f, right, vec3(0, 1, 0), pane + vec2(0.25f), normal);
            s.Panel(f.window, at, right, vec3(0, 1, 0), pane, normal);
        }
}

// Windows round all four sides of a w x d block from y = 0 to h.
void WindowsAround(Shaper& s, const Facade& f, float w, float d, float h, int floors, float firstRow,
                   float floorHeight, vec2 pane, float spacing) {
    const vec3 normals[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const vec3& n : normals) {
        // `along` is the length of this face and `across` the block's depth behind it. The faces
        // towards +z and -z are w long and stand d / 2 from the middle; the other two are the
        // reverse.
        const float along = std::fabs(n.z) > 0.5f ? w : d;
        const float across = std::fabs(n.z) > 0.5f ? d : w;
        // Up cross normal gives a horizontal direction lying in the face: +x for the face towards
        // +z, and -z for the one towards +x.
        const vec3 right = glm::cross(vec3(0, 1, 0), n);
        // Rounded down, but at least one, so a face shorter than the spacing still gets a window.
        // A 16 m face at a spacing of 4.5 m has 3 columns, a 12 m face has 2.
        const int columns = std::max(1, static_cast<int>(along / spacing));
        // The columns share out the face's length less 1 m, which keeps them away from the
        // corners. The middle is put at h / 2 because WindowGrid measures its rows from there.
        WindowGrid(s, f, n * (across / 2) + vec3(0, h / 2, 0), n, right, along - 1.0f, h, columns, floors,
                   firstRow, floorHeight, pane);
    }
}

// A board's picture, 32 pixels high with the text placed at its middle. The width has to suit the
// word: the default of 128 serves SHOP and FUEL, while STATION asks for 160 and BUS for 64.
Picture SignPicture(const std::string& name, const std::string& text, vec4 back, vec4 ink, int width = 128) {
    Canvas c(name, width, 32, back);
    c.Text(text, static_cast<float>(width) / 2, 16, 3, ink);
    return c.Take();
}

// ==== Buildings ====

bool Shop(const Request& r, ModelDesc& m) {
    // The body is centred on the origin in x and z, so its front wall is the plane z = d / 2 = 6,
    // and the small amounts added to d / 2 below are distances out from that wall.
    const float w = 16, d = 12, h = 8;
    Facade f = Materials(m, Colour(r, "wall", vec4(0.86f, 0.74f, 0.6f, 1)));
    const vec4 awningColour = Colour(r, "awning", vec4(0.85f, 0.2f, 0.2f, 1));
    const int awning = m.Mat("Awning", awningColour, 0.8f);
    const int stripe = m.Mat("AwningStripe", vec4(0.97f, 0.97f, 0.95f, 1), 0.8f);
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    // Boxes are placed by their middle: h / 2 makes the walls stand on y = 0. In the same way the
    // roof slab, 0.3 m thick, is centred 0.15 m above h so that it rests on the walls.
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d), 0.15f);
    s.Box(f.roof, vec3(0, h + 0.15f, 0), vec3(w + 0.3f, 0.3f, d + 0.3f), 0.05f);
    // The shop window and door on the ground floor.
    s.Panel(f.trim, vec3(0, 1.7f, d / 2 + 0.02f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(w - 1.4f, 3.0f),
            vec3(0, 0, 1));
    // Glass and door lie 0.02 m in front of the dark trim panel, which shows round them as the
    // shop front's surround. The glass runs from x = -7 to 4 and the door from 5.1 to 6.5, so the
    // two don't meet.
    s.Panel(f.window, vec3(-1.5f, 1.8f, d / 2 + 0.04f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(w - 5.0f, 2.4f),
            vec3(0, 0, 1));
    s.Panel(f.frame, vec3(w / 2 - 2.2f, 1.3f, d / 2 + 0.04f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(1.4f, 2.5f),
            vec3(0, 0, 1));
    // A striped awning sloping out over the pavement.
    const int strips = 8;
    // The right edge of one strip is worked out by the same formula as the left edge of the next,
    // so neighbours share their corners. The awning is 15 m wide: strip 0 runs from -7.5 to -5.625
    // and strip 1 starts there. The cast keeps k / strips from being a whole-number division,
    // which would give 0 for all eight.
    for (int k = 0; k < strips; ++k) {
        const float x0 = -w / 2 + 0.5f + (w - 1.0f) * static_cast<float>(k) / strips;
        const float x1 = -w / 2 + 0.5f + (w - 1.0f) * static_cast<float>(k + 1) / strips;
        const int mat = k % 2 ? stripe : awning;
        const vec3 a(x0, 3.7f, d / 2), b(x1, 3.7f, d / 2), c(x1, 3.1f, d / 2 + 1.8f),
            e(x0, 3.1f, d / 2 + 1.8f);
        // Faces are one-sided, so the cloth is drawn twice with the same corners and opposite
        // outward directions; without the second quad it would vanish when seen from below. The
        // direction follows the slope, which falls 0.6 m over 1.8 m.
        s.Quad(mat, a, b, c, e, vec3(0, 1, 0.3f));
        s.Quad(mat, a, b, c, e, vec3(0, -1, -0.3f));
        // The strip's hanging edge, 0.35 m deep, drawn for viewers in front of the shop.
        s.Quad(mat, e, c, c + vec3(0, -0.35f, 0), e + vec3(0, -0.35f, 0), vec3(0, 0, 1));
    }
    // The name board over the awning.
    const int board =
        m.Mat("ShopSign", vec4(1), 0.5f, 0, vec3(0.05f),
              m.AddPicture(SignPicture("ShopSign", "SHOP", vec4(0.1f, 0.3f, 0.55f, 1), vec4(1))));
    // The board spans y = 3.8 to 5.0, between the awning's top edge at 3.7 and the frames of the
    // upper windows, which begin at 5.125.
    s.Panel(board, vec3(0, 4.4f, d / 2 + 0.04f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(6, 1.2f), vec3(0, 0, 1));
    // The flat above.
    WindowGrid(s, f, vec3(0, h / 2, d / 2), vec3(0, 0, 1), vec3(-1, 0, 0), w - 2, h, 4, 1, 6.0f, 3,
               vec2(1.3f, 1.5f));
    WindowsAround(s, f, w, d, h, 1, 6.0f, 3, vec2(1.2f, 1.4f), 4.5f);
    return true;
}

bool Office(const Request& r, ModelDesc& m) {
    const int floors = Setting(r, "floors", 10);
    // Height follows from the floor count: a plinth of 1 m and 3.4 m a floor, so the default 10
    // floors give 35 m. All that is placed from h below moves with it.
    const float w = 20, d = 18, fh = 3.4f, h = 1.0f + fh * static_cast<float>(floors);
    Facade f = Materials(m, Colour(r, "wall", vec4(0.62f, 0.66f, 0.72f, 1)));
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d), 0.2f);
    s.Box(f.trim, vec3(0, h + 0.4f, 0), vec3(w - 4, 0.8f, d - 4), 0.1f); // the plant room on the roof
    s.Box(f.roof, vec3(0, h + 0.05f, 0), vec3(w - 0.4f, 0.1f, d - 0.4f));
    // Bands of glass floor by floor, with mullions between them.
    const vec3 normals[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const vec3& nn : normals) {
        const float along = std::fabs(nn.z) > 0.5f ? w : d, across = std::fabs(nn.z) > 0.5f ? d : w;
        const vec3 right = glm::cross(vec3(0, 1, 0), nn);
        for (int k = 0; k < floors; ++k) {
            // The middle of the floor's glass band, a little above the middle of the storey. Floor
            // 0 has it at 2.87 m. The band is 0.62 of a floor high, about 2.1 m, so roughly 1.3 m
            // of wall shows between one band and the next.
            const float y = 1.0f + fh * (static_cast<float>(k) + 0.55f);
            s.Panel(f.window, nn * (across / 2 + 0.02f) + vec3(0, y, 0), right, vec3(0, 1, 0),
                    vec2(along - 1.2f, fh * 0.62f), nn);
        }
        // One bay per 2.5 m, rounded down: 8 on the 20 m faces and 7 on the 18 m ones. The loop
        // starts at 1 and stops before cols, so there are mullions between the bays (7 and 6) but
        // none at the corners.
        const int cols = static_cast<int>(along / 2.5f);
        for (int c = 1; c < cols; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cols) - 0.5f;
            // One tall box does for all floors, from y = 1 up to h. Its size is built from the
            // absolute values of the face's directions, since these may point along a negative
            // axis and a size must not: on the faces towards +z and -z it is 0.15 wide in x and
            // 0.1 deep in z, on the others the reverse. It stands out 0.1 m, past the glass at
            // 0.02 m.
            s.Box(f.frame,
                  nn * (across / 2 + 0.05f) + right * (u * (along - 1.2f)) + vec3(0, h / 2 + 0.5f, 0),
                  glm::abs(right) * 0.15f + glm::abs(nn) * 0.1f + vec3(0, h - 1.0f, 0));
        }
    }
    // The entrance.
    s.Box(f.trim, vec3(0, 3.2f, d / 2 + 1.2f), vec3(6, 0.3f, 2.4f), 0.05f);
    // At 0.05 m this lies in front of the lowest glass band, which is at 0.02 m and starts at a
    // height of about 1.8 m, lower than the top of this panel at 2.55 m.
    s.Panel(f.window, vec3(0, 1.3f, d / 2 + 0.05f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(4, 2.5f),
            vec3(0, 0, 1));
    return true;
}

bool Flats(const Request& r, ModelDesc& m) {
    const int floors = Setting(r, "floors", 6);
    // A base of 0.6 m and 3 m a floor: 18.6 m for the default 6 floors. Floor k therefore begins
    // at 0.6 + 3k, which the window rows and the balconies both rely on.
    const float w = 22, d = 13, fh = 3.0f, h = 0.6f + fh * static_cast<float>(floors);
    Facade f = Materials(m, Colour(r, "wall", vec4(0.9f, 0.86f, 0.78f, 1)));
    const int rail = m.Mat("Railing", vec4(0.3f, 0.3f, 0.32f, 1), 0.5f, 0.5f);
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d), 0.15f);
    s.Box(f.roof, vec3(0, h + 0.2f, 0), vec3(w + 0.4f, 0.4f, d + 0.4f), 0.1f);
    // The first row is centred at 2.0 m, 1.4 m above the ground floor's level, and the rows rise
    // by the same fh as the floors, so that holds on all of them.
    WindowsAround(s, f, w, d, h, floors, 2.0f, fh, vec2(1.3f, 1.5f), 3.6f);
    // Balconies on the front: a slab, a railing and a door behind.
    for (int k = 1; k < floors; ++k)
        for (float x : {-6.5f, 0.0f, 6.5f}) {
            // The slab's middle is at the level of floor k. Counting starts at 1 because the
            // ground floor has no balcony: six floors give five levels of three, from 3.6 to 15.6
            // m, and a single floor gives none.
            const float y = 0.6f + fh * static_cast<float>(k);
            // Plain boxes: a block of flats has dozens of balconies, seen from the street.
            s.Box(f.frame, vec3(x, y, d / 2 + 0.7f), vec3(3.2f, 0.2f, 1.4f));
            // The railing starts at y + 0.1, the top of the 0.2 m slab, and ends at y + 1.0. Its
            // front and sides are set in by half their thickness or a little more, so they stay
            // within the slab's edge.
            s.Box(rail, vec3(x, y + 0.55f, d / 2 + 1.35f), vec3(3.2f, 0.9f, 0.08f));
            for (float side : {-1.0f, 1.0f})
                s.Box(rail, vec3(x + side * 1.56f, y + 0.55f, d / 2 + 0.7f), vec3(0.08f, 0.9f, 1.4f));
        }
    s.Panel(f.trim, vec3(0, 1.2f, d / 2 + 0.04f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(1.8f, 2.3f),
            vec3(0, 0, 1));
    return true;
}

bool House(const Request& r, ModelDesc& m) {
    const float w = 10, d = 8, h = 5.5f, ridge = 3.2f;
    Facade f = Materials(m, Colour(r, "wall", vec4(0.95f, 0.92f, 0.85f, 1)));
    const int tiles = m.Mat("Tiles", Colour(r, "roof", vec4(0.7f, 0.28f, 0.2f, 1)), 0.8f);
    const int door = m.Mat("Door", vec4(0.45f, 0.25f, 0.15f, 1), 0.7f);
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d), 0.08f);
    // The gables and the two slopes of the pitched roof, overhanging a little.
    for (float side : {-1.0f, 1.0f})
        s.Tri(f.wall, vec3(side * w / 2, h, -d / 2), vec3(side * w / 2, h, d / 2),
              vec3(side * w / 2, h + ridge, 0), vec3(side, 0, 0));
    // How far the roof reaches past the walls on all four sides.
    const float o = 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The ridge runs along x at z = 0 and the eaves lie 0.5 m outside the walls. They drop
        // 0.35 m where the gables' slope would drop 0.4 m, so the tiles pass just over the walls:
        // above the wall at z = 4 the roof is at about 5.54 m, against walls of 5.5 m.
        const vec3 a(-w / 2 - o, h - 0.35f, side * (d / 2 + o)), b(w / 2 + o, h - 0.35f, side * (d / 2 + o));
        const vec3 c(w / 2 + o, h + ridge, 0), e(-w / 2 - o, h + ridge, 0);
        // Both sides of each slope are drawn, because the overhang can be seen from below and a
        // single quad shows from one side.
        s.Quad(tiles, a, b, c, e, vec3(0, 1, side));
        s.Quad(tiles, a, b, c, e, vec3(0, -1, -side));
    }
    // The chimney comes through the back slope. Its foot, at about 6.3 m, is hidden under the
    // tiles, which lie between 7.6 and 8.2 m there, and its top at about 8.5 m stays just under
    // the ridge at 8.7 m.
    s.Box(f.wall, vec3(w * 0.25f, h + ridge * 0.6f, -1.0f), vec3(0.8f, 2.2f, 0.8f)); // the chimney
    // Centred at half its height, so it reaches down to the ground. It has room at x = 0 because
    // the two window columns on the front are centred 2.25 m to either side.
    s.Panel(door, vec3(0, 1.1f, d / 2 + 0.03f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(1.1f, 2.2f),
            vec3(0, 0, 1));
    WindowGrid(s, f, vec3(0, h / 2, d / 2), vec3(0, 0, 1), vec3(-1, 0, 0), w - 1, h, 2, 2, 1.5f, 2.5f,
               vec2(1.3f, 1.2f));
    WindowsAround(s, f, w, d, h, 2, 1.5f, 2.5f, vec2(1.2f, 1.1f), 4.0f);
    return true;
}

// Builds what MakeTown calls "station": a long hall with a clock tower, a canopy along the front
// and a STATION board. The pumps, the price pylon and the FUEL board belong to Petrol, which
// serves "petrol_station"; take care which of the two you change.
bool FuelStation(const Request& r, ModelDesc& m) {
    const float w = 30, d = 12, h = 8;
    Facade f = Materials(m, Colour(r, "wall", vec4(0.78f, 0.45f, 0.35f, 1)));
    const int clockFace = m.Mat("Clock", vec4(0.97f, 0.97f, 0.95f, 1), 0.4f);
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d), 0.2f);
    // The tower stands on the hall's top, from y = 8 to 13, and is 1 m less deep than the hall, so
    // its front wall is at (d - 1) / 2 = 5.5. The clock's parts are placed from that plane and not
    // from d / 2.
    s.Box(f.wall, vec3(0, h + 2.5f, 0), vec3(8, 5, d - 1), 0.2f); // the clock tower
    s.Box(f.roof, vec3(0, h + 0.25f, 0), vec3(w + 0.6f, 0.5f, d + 0.6f), 0.1f);
    s.Box(f.roof, vec3(0, h + 5.3f, 0), vec3(8.6f, 0.6f, d - 0.4f), 0.1f);
    // A flat disc of 1.6 m radius turned round the z axis. The profile goes out along the back, up
    // the 0.15 m rim and back to the axis, which closes the face towards +z.
    s.Lathe(clockFace, vec3(0, h + 2.6f, (d - 1) / 2), vec3(0, 0, 1),
            {{0, 0}, {1.6f, 0}, {1.6f, 0.15f}, {0, 0.15f}}, 16);
    // The hands are centred 0.2 m before the tower's wall and are 0.05 m thick, so they begin just
    // in front of the clock face, which ends at 0.15 m.
    s.Box(f.trim, vec3(0.35f, h + 2.9f, (d - 1) / 2 + 0.2f), vec3(0.12f, 0.9f, 0.05f));
    s.Box(f.trim, vec3(-0.3f, h + 2.6f, (d - 1) / 2 + 0.2f), vec3(0.7f, 0.12f, 0.05f));
    // Tall arched-looking windows and a canopy along the front.
    WindowGrid(s, f, vec3(0, h / 2, d / 2), vec3(0, 0, 1), vec3(-1, 0, 0), w - 4, h, 7, 1, 3.6f, 3,
               vec2(2.0f, 4.2f));
    s.Box(f.roof, vec3(0, 3.6f, d / 2 + 2.2f), vec3(w - 2, 0.25f, 4.4f), 0.05f);
    // Posts under the canopy's outer edge at x = -13, -6.5, 0, 6.5 and 13. The 0.01 keeps the last
    // one if adding up the steps in floats should land slightly beyond the limit; a change to w or
    // the step can leave the row uneven.
    for (float x = -w / 2 + 2; x <= w / 2 - 2 + 0.01f; x += 6.5f)
        s.Box(f.trim, vec3(x, 1.8f, d / 2 + 4.0f), vec3(0.25f, 3.6f, 0.25f));
    const int board =
        m.Mat("StationSign", vec4(1), 0.5f, 0, vec3(0.05f),
              m.AddPicture(SignPicture("StationSign", "STATION", vec4(0.1f, 0.25f, 0.5f, 1), vec4(1), 160)));
    // The board covers y = 6.0 to 7.6, above the tall windows, whose frames end just over 5.8 m.
    s.Panel(board, vec3(0, 6.8f, d / 2 + 0.05f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(9, 1.6f), vec3(0, 0, 1));
    return true;
}

// The colours here are fixed: the entry's "wall" is not read, unlike in the other buildings. The
// request is taken so that all the building functions are called alike.
bool Petrol(const Request& r, ModelDesc& m) {
    (void)r;
    Facade f = Materials(m, vec4(0.95f, 0.95f, 0.95f, 1));
    const int brand = m.Mat("Brand", vec4(0.1f, 0.6f, 0.3f, 1), 0.5f);
    const int pump = m.Mat("Pump", vec4(0.9f, 0.15f, 0.12f, 1), 0.5f);
    const int light = m.Mat("CanopyLight", vec4(1), 0.3f, 0, vec3(0.8f, 0.8f, 0.75f));
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    // The canopy on four columns over two pump islands.
    s.Box(f.wall, vec3(0, 5.2f, 2), vec3(14, 0.8f, 10), 0.1f);
    // The brand's band is 0.05 m larger than the canopy on each side but less than half as high,
    // so it shows as a stripe round the canopy's edge.
    s.Box(brand, vec3(0, 5.2f, 2), vec3(14.1f, 0.35f, 10.1f));
    // The canopy's underside is at y = 4.8; the light lies 0.01 m below it and faces down. Since a
    // panel is one-sided, it is seen from underneath alone.
    s.Panel(light, vec3(0, 4.79f, 2), vec3(1, 0, 0), vec3(0, 0, 1), vec2(12, 8), vec3(0, -1, 0));
    for (float x : {-4.5f, 4.5f})
        for (float z : {-1.0f, 5.0f})
            s.Box(f.wall, vec3(x, 2.4f, z), vec3(0.5f, 4.8f, 0.5f), 0.05f);
    for (float x : {-3.0f, 3.0f}) {
        s.Box(f.trim, vec3(x, 0.1f, 2), vec3(1.2f, 0.2f, 5), 0.05f);
        for (float z : {0.5f, 3.5f}) {
            // Centred at 0.95 m and 1.5 m high, the pump stands on the island's top at y = 0.2.
            // Its display lies 0.01 m before the front face at z + 0.45.
            s.Box(pump, vec3(x, 0.95f, z), vec3(0.7f, 1.5f, 0.9f), 0.08f);
            s.Panel(f.window, vec3(x, 1.3f, z + 0.46f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(0.5f, 0.4f),
                    vec3(0, 0, 1));
        }
    }
    // The kiosk at the back.
    s.Box(f.wall, vec3(0, 2, -6), vec3(9, 4, 5), 0.1f);
    s.Box(brand, vec3(0, 4.1f, -6), vec3(9.2f, 0.3f, 5.2f));
    // The kiosk's front wall is at z = -6 + 2.5 = -3.5, so -3.47 sets its window and door 0.03 m
    // before it. Move these along when the kiosk's place or depth changes.
    s.Panel(f.window, vec3(-1.5f, 1.7f, -3.47f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(4.5f, 2.2f),
            vec3(0, 0, 1));
    s.Panel(f.trim, vec3(2.6f, 1.2f, -3.47f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(1.3f, 2.4f), vec3(0, 0, 1));
    // The price pylon.
    const int sign = m.Mat("FuelSign", vec4(1), 0.5f, 0, vec3(0.05f),
                           m.AddPicture(SignPicture("FuelSign", "FUEL", vec4(0.1f, 0.6f, 0.3f, 1), vec4(1))));
    s.Box(f.wall, vec3(6.5f, 3, 7.5f), vec3(0.4f, 6, 0.4f));
    s.Box(brand, vec3(6.5f, 5.2f, 7.5f), vec3(2.4f, 1.4f, 0.3f), 0.05f);
    s.Panel(sign, vec3(6.5f, 5.2f, 7.66f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(2.2f, 0.8f), vec3(0, 0, 1));
    return true;
}

// A shed of the industrial edge: a long low hall with a pitched roof in corrugated rows, a roller
// door and a loading bay at the front, and a row of high windows along its sides.
bool Warehouse(const Request& r, ModelDesc& m) {
    const float w = 24, d = 16, h = 7, ridge = 2.2f;
    Facade f = Materials(m, Colour(r, "wall", vec4(0.62f, 0.66f, 0.7f, 1)));
    // Uses the entry's "roof" colour for the sheets; the Facade's own roof material goes to the
    // loading dock further down.
    const int sheet = m.Mat("Sheet", Colour(r, "roof", vec4(0.45f, 0.5f, 0.52f, 1)), 0.6f, 0.3f);
    const int door = m.Mat("RollerDoor", vec4(0.78f, 0.55f, 0.15f, 1), 0.6f, 0.2f);
    const int n = m.AddNode("Building");
    Shaper s(m, n);
    s.Box(f.wall, vec3(0, h / 2, 0), vec3(w, h, d));
    for (float side : {-1.0f, 1.0f})
        s.Tri(f.wall, vec3(side * w / 2, h, -d / 2), vec3(side * w / 2, h, d / 2),
              vec3(side * w / 2, h + ridge, 0), vec3(side, 0, 0));
    // The roof's sheets: ribs across each slope, so it reads as corrugated from the street.
    for (float side : {-1.0f, 1.0f}) {
        const vec3 a(-w / 2 - 0.3f, h - 0.1f, side * (d / 2 + 0.3f)),
            b(w / 2 + 0.3f, h - 0.1f, side * (d / 2 + 0.3f));
        const vec3 c(w / 2 + 0.3f, h + ridge, 0), e(-w / 2 - 0.3f, h + ridge, 0);
        s.Quad(sheet, a, b, c, e, vec3(0, 1, side));
        s.Quad(sheet, a, b, c, e, vec3(0, -1, -side));
    }
    // Ribs every 3 m from x = -10.5 to 10.5, eight on a slope. Each is a straight bar put at the
    // middle of the slope, half way up the ridge and at a quarter of the depth, then turned about
    // x by the roof's angle, atan2(2.2, 8) or about 15 degrees. Multiplying by side tilts the bars
    // of both slopes down towards their own eaves.
    for (float x = -w / 2 + 1.5f; x < w / 2; x += 3)
        for (float side : {-1.0f, 1.0f})
            s.Box(f.trim, vec3(x, h + ridge / 2 + 0.05f, side * d / 4), vec3(0.15f, 0.12f, d / 2 + 0.4f), 0,
                  1, glm::angleAxis(side * std::atan2(ridge, d / 2), vec3(1, 0, 0)));
    // Two roller doors with a concrete apron, and a dock edge between them.
    for (float x : {-w / 4, w / 4}) {
        s.Panel(door, vec3(x, 2.4f, d / 2 + 0.03f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(5.5f, 4.8f),
                vec3(0, 0, 1));
        for (float y = 0.6f; y < 4.8f; y += 0.6f)
            s.Panel(f.trim, vec3(x, y, d / 2 + 0.05f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(5.5f, 0.06f),
                    vec3(0, 0, 1));
    }
    s.Box(f.roof, vec3(0, 0.5f, d / 2 + 1.5f), vec3(w * 0.3f, 1.0f, 3.0f));
    WindowsAround(s, f, w, d, h, 1, 5.2f, 3.0f, vec2(2.2f, 0.9f), 4.0f);
    return true;
}

// The far look of a building: its box in the wall's colour with a band of windows round it, drawn
// instead of the building once it is far off (the node "Lod").
void AddFarLook(ModelDesc& m) {
    // Needs the finished "Building" node, since the far look is measured from its vertices.
    // Without such a node the model is left as it is.
    const int building = m.FindNode("Building");
    if (building < 0) return;
    // The bounds start inside out, so the first vertex sets both. If the node has no vertices they
    // stay that way, and the test after the loop leaves before a box of nonsense size is made.
    vec3 lo(1e9f), hi(-1e9f);
    // The reference into m.nodes is finished with before AddNode is called below; this order has
    // to stay, because adding a node may move the others.
    for (const auto& [mat, bucket] : m.nodes[static_cast<size_t>(building)].mesh)
        for (const Vertex& v : bucket.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    if (lo.x > hi.x) return;
    const int wall = m.Mat("Wall", vec4(0.8f, 0.8f, 0.8f, 1), 0.85f);
    const int window = m.Mat("Window", vec4(0.32f, 0.45f, 0.6f, 1), 0.1f, 0.3f);
    const int roof = m.Mat("Roof", vec4(0.35f, 0.36f, 0.38f, 1), 0.9f);
    const int n = m.AddNode("Lod");
    Shaper s(m, n);
    const vec3 size = hi - lo, mid = (lo + hi) * 0.5f;
    // The bounds include roofs, awnings and canopies that stick out beyond the walls, so the box
    // is drawn in by 4 % in x and z. The height is kept in full, so the far look has the same foot
    // and top as the building.
    s.Box(wall, mid, size * vec3(0.96f, 1.0f, 0.96f));
    s.Panel(roof, vec3(mid.x, hi.y + 0.01f, mid.z), vec3(1, 0, 0), vec3(0, 0, 1),
            vec2(size.x, size.z) * 0.96f, vec3(0, 1, 0));
    const vec3 normals[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const vec3& nn : normals) {
        const float across = std::fabs(nn.z) > 0.5f ? size.z : size.x,
                    along = std::fabs(nn.z) > 0.5f ? size.x : size.z;
        // The box's face is at 0.48 of the size from the middle, and 0.02 m more puts the band in
        // front of it. The band is 0.6 of the height, centred at 0.58, so it covers the wall from
        // 28 % to 88 % of the way up; its length of 0.8 leaves bare corners.
        s.Panel(window, mid + nn * (across * 0.48f + 0.02f) + vec3(0, size.y * 0.08f, 0),
                glm::cross(vec3(0, 1, 0), nn), vec3(0, 1, 0), vec2(along * 0.8f, size.y * 0.6f), nn);
    }
}

// ==== Trees ====

bool Tree(const Request& r, ModelDesc& m) {
    // The recipe's name picks the shape. Names other than tree_pine and tree_round end in the last
    // branch, the broad crown, so a new "tree_" name gives a tree even before it has a branch of
    // its own.
    const int bark = m.Mat("Bark", vec4(0.42f, 0.3f, 0.2f, 1), 0.9f);
    const int n = m.AddNode("Tree");
    Shaper s(m, n);
    if (r.recipe == "tree_pine") {
        const int needles = m.Mat("Needles", vec4(0.16f, 0.42f, 0.24f, 1), 0.9f);
        // The profile starts at the trunk's radius and not on the axis, so the underside is left
        // open where it meets the ground; the last point at radius 0 closes the top.
        s.Lathe(bark, vec3(0), vec3(0, 1, 0), {{0.22f, 0}, {0.16f, 2.5f}, {0, 2.5f}}, 8);
        for (int k = 0; k < 3; ++k) {
            // Three cones, each smaller and 1.7 m higher than the one below. As they are 2.6 m
            // high, they overlap by 0.9 m: 1.6 to 4.2, 3.3 to 5.9 and 5.0 to 7.6 m. The trunk ends
            // at 2.5 m, inside the first. The start angle of 0.3 radians per tier keeps their
            // facets from lining up.
            const float y = 1.6f + 1.7f * static_cast<float>(k), rr = 2.3f - 0.55f * static_cast<float>(k);
            s.Lathe(needles, vec3(0, y, 0), vec3(0, 1, 0), {{0, 0}, {rr, 0}, {0, 2.6f}}, 9, false,
                    0.3f * static_cast<float>(k));
        }
    } else if (r.recipe == "tree_round") {
        const int leaves = m.Mat("Leaves", vec4(0.45f, 0.66f, 0.25f, 1), 0.9f);
        s.Lathe(bark, vec3(0), vec3(0, 1, 0), {{0.14f, 0}, {0.1f, 3.5f}, {0, 3.5f}}, 7);
        // The crown reaches from 2.0 to 7.2 m, so the trunk's end at 3.5 m is hidden inside it.
        s.Blob(leaves, vec3(0, 4.6f, 0), vec3(1.6f, 2.6f, 1.6f), 8, 6);
    } else {
        const int leaves = m.Mat("Leaves", vec4(0.3f, 0.58f, 0.22f, 1), 0.9f);
        s.Lathe(bark, vec3(0), vec3(0, 1, 0), {{0.25f, 0}, {0.18f, 3.0f}, {0, 3.0f}}, 8);
        // A branch that starts within the trunk at a height of about 2.8 m and rises to about x =
        // 1, y = 3.4, where it ends inside the second crown blob.
        s.Box(bark, vec3(0.5f, 3.1f, 0), vec3(1.2f, 0.2f, 0.2f), 0.05f, 1,
              glm::angleAxis(0.6f, vec3(0, 0, 1)));
        // A tint holds until the next Tint call. The bark is drawn before this with the default
        // white; after it each blob sets its own, which gives three shades from a single leaf
        // material.
        s.Tint(vec4(1));
        s.Blob(leaves, vec3(0, 4.4f, 0), vec3(2.3f, 1.9f, 2.3f), 8, 5);
        s.Tint(vec4(0.88f, 0.95f, 0.85f, 1));
        s.Blob(leaves, vec3(1.2f, 3.9f, 0.6f), vec3(1.4f, 1.2f, 1.4f), 7, 4);
        s.Tint(vec4(1.08f, 1.05f, 0.95f, 1));
        s.Blob(leaves, vec3(-1.0f, 4.1f, -0.7f), vec3(1.5f, 1.3f, 1.5f), 7, 4);
    }
    return true;
}

// ==== Street furniture ====

bool Furniture(const Request& r, ModelDesc& m) {
    const int metal = m.Mat("Metal", vec4(0.28f, 0.3f, 0.32f, 1), 0.5f, 0.6f);
    // The lamp's post gets a node name of its own, "Pole"; the other pieces are put into "Prop".
    const int n = m.AddNode(r.recipe == "street_lamp" ? "Pole" : "Prop");
    Shaper s(m, n);
    if (r.recipe == "street_lamp") {
        s.Lathe(metal, vec3(0), vec3(0, 1, 0),
                {{0.16f, 0}, {0.16f, 0.5f}, {0.08f, 0.6f}, {0.07f, 6.2f}, {0, 6.2f}}, 8, true);
        s.Box(metal, vec3(0, 6.15f, 0.7f), vec3(0.1f, 0.1f, 1.5f), 0.03f);
        // The lamp is a child node at the arm's end, so what is drawn through its Shaper is placed
        // from there: the light at y = -0.005 is just below the housing, whose underside is at the
        // node's origin.
        const int lampNode = m.AddNode("Lamp", n, vec3(0, 6.05f, 1.4f));
        Shaper l(m, lampNode);
        const int lamp = m.Mat("Lamp", vec4(1, 0.96f, 0.85f, 1), 0.2f, 0, vec3(0.35f, 0.32f, 0.25f));
        l.Box(metal, vec3(0, 0.08f, 0), vec3(0.5f, 0.16f, 0.7f), 0.06f);
        l.Panel(lamp, vec3(0, -0.005f, 0), vec3(1, 0, 0), vec3(0, 0, 1), vec2(0.4f, 0.55f), vec3(0, -1, 0));
    } else if (r.recipe == "bench") {
        const int wood = m.Mat("Wood", vec4(0.62f, 0.42f, 0.25f, 1), 0.8f);
        // Seat slats 0.12 m deep at a spacing of 0.15 m, which leaves gaps of 0.03 m. The backrest
        // is at negative z, so the bench faces +z.
        for (int k = 0; k < 3; ++k)
            s.Box(wood, vec3(0, 0.45f, -0.15f + 0.15f * static_cast<float>(k)), vec3(1.8f, 0.05f, 0.12f),
                  0.02f);
        for (int k = 0; k < 2; ++k)
            s.Box(wood, vec3(0, 0.65f + 0.18f * static_cast<float>(k), -0.27f), vec3(1.8f, 0.12f, 0.05f),
                  0.02f);
        for (float x : {-0.75f, 0.75f}) {
            s.Box(metal, vec3(x, 0.22f, 0), vec3(0.06f, 0.44f, 0.45f), 0.02f);
            s.Box(metal, vec3(x, 0.7f, -0.27f), vec3(0.06f, 0.5f, 0.06f), 0.02f);
        }
    } else if (r.recipe == "bin") {
        const int green = m.Mat("BinBody", vec4(0.2f, 0.45f, 0.3f, 1), 0.6f);
        // The profile begins and ends on the axis, so both bottom and lid are closed; the radius
        // grows up to the rim at 0.9 m.
        s.Lathe(green, vec3(0), vec3(0, 1, 0), {{0, 0}, {0.25f, 0}, {0.3f, 0.85f}, {0.32f, 0.9f}, {0, 0.95f}},
                10, true);
        s.Box(metal, vec3(0, 0.5f, 0), vec3(0.05f, 1.0f, 0.05f));
    } else if (r.recipe == "hydrant") {
        const int red = m.Mat("HydrantRed", vec4(0.85f, 0.12f, 0.1f, 1), 0.5f, 0.2f);
        s.Lathe(red, vec3(0), vec3(0, 1, 0),
                {{0, 0},
                 {0.18f, 0},
                 {0.18f, 0.08f},
                 {0.12f, 0.1f},
                 {0.12f, 0.6f},
                 {0.15f, 0.62f},
                 {0.13f, 0.7f},
                 {0.06f, 0.8f},
                 {0, 0.82f}},
                10, true);
        // The outlets are lathed round the x axis, to either side. They begin 0.1 m from the
        // middle, inside the body's radius of 0.12 m, so there is no gap at the joint, and at a
        // height where the body is straight.
        for (float side : {-1.0f, 1.0f})
            s.Lathe(red, vec3(side * 0.1f, 0.45f, 0), vec3(side, 0, 0),
                    {{0, 0}, {0.06f, 0}, {0.06f, 0.1f}, {0, 0.1f}}, 8);
    } else if (r.recipe == "bus_stop") {
        const int glass = m.Mat("Glass", vec4(0.6f, 0.75f, 0.85f, 0.5f), 0.1f);
        const int roof = m.Mat("Roof", vec4(0.2f, 0.35f, 0.6f, 1), 0.5f);
        s.Box(roof, vec3(0, 2.5f, 0), vec3(3.6f, 0.12f, 1.6f), 0.04f);
        for (float x : {-1.7f, 1.7f})
            for (float z : {-0.65f, 0.65f})
                s.Box(metal, vec3(x, 1.25f, z), vec3(0.08f, 2.5f, 0.08f));
        // A panel shows from one side, so the glass is drawn twice in the same place, facing into
        // the shelter and out of its back.
        s.Panel(glass, vec3(0, 1.3f, -0.66f), vec3(1, 0, 0), vec3(0, 1, 0), vec2(3.3f, 2.0f), vec3(0, 0, 1));
        s.Panel(glass, vec3(0, 1.3f, -0.66f), vec3(1, 0, 0), vec3(0, 1, 0), vec2(3.3f, 2.0f), vec3(0, 0, -1));
        const int wood = m.Mat("Wood", vec4(0.62f, 0.42f, 0.25f, 1), 0.8f);
        s.Box(wood, vec3(0, 0.5f, -0.4f), vec3(2.6f, 0.06f, 0.35f), 0.02f);
        const int sign =
            m.Mat("BusSign", vec4(1), 0.5f, 0, vec3(0.05f),
                  m.AddPicture(SignPicture("BusSign", "BUS", vec4(0.1f, 0.5f, 0.25f, 1), vec4(1), 64)));
        s.Box(metal, vec3(2.2f, 1.5f, 0.5f), vec3(0.08f, 3.0f, 0.08f));
        s.Box(metal, vec3(2.2f, 2.8f, 0.5f), vec3(0.7f, 0.7f, 0.06f), 0.02f);
        s.Panel(sign, vec3(2.2f, 2.8f, 0.535f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(0.62f, 0.62f),
                vec3(0, 0, 1));
        // The back of the sign is the front turned half round: `right` changes its sign with the
        // normal, so the picture lies the same way for a viewer on either side. The plate is 0.06
        // m thick, and both pictures lie 0.005 m off its faces.
        s.Panel(sign, vec3(2.2f, 2.8f, 0.465f), vec3(1, 0, 0), vec3(0, 1, 0), vec2(0.62f, 0.62f),
                vec3(0, 0, -1));
    }
    return true;
}

// ==== Traffic lights and signs ====

// A pole on the right-hand corner with an arm reaching over the road (+x) and a three-lamp head
// facing the oncoming cars (+z). The lamps' nodes sit where their lit glow belongs.
bool TrafficLight(ModelDesc& m) {
    const int metal = m.Mat("Metal", vec4(0.22f, 0.23f, 0.25f, 1), 0.5f, 0.5f);
    const int housing = m.Mat("Housing", vec4(0.12f, 0.12f, 0.13f, 1), 0.6f);
    const int lens = m.Mat("Lens", vec4(0.25f, 0.25f, 0.25f, 1), 0.15f);
    const int stripe = m.Mat("Backboard", vec4(0.95f, 0.8f, 0.15f, 1), 0.6f);
    const int pole = m.AddNode("Pole");
    Shaper p(m, pole);
    p.Lathe(metal, vec3(0), vec3(0, 1, 0), {{0.2f, 0}, {0.2f, 0.4f}, {0.12f, 0.5f}, {0.11f, 5.6f}, {0, 5.6f}},
            10, true);
    // A small head low on the pole for those already at the line.
    p.Box(housing, vec3(0, 2.8f, 0.2f), vec3(0.3f, 0.8f, 0.22f), 0.05f);
    // Arm and head have no parent (-1), so their positions are given from the model's origin and
    // moving the pole's node does not carry them along. The head hangs near the end of the 3.2 m
    // arm: its backboard, 0.8 m to either side of y = 4.6, just reaches the arm at 5.4.
    const int arm = m.AddNode("Arm", -1, vec3(0, 5.4f, 0));
    Shaper a(m, arm);
    a.Lathe(metal, vec3(0), vec3(1, 0, 0), {{0, 0}, {0.09f, 0}, {0.07f, 3.2f}, {0, 3.2f}}, 8, true);
    const int head = m.AddNode("Head", -1, vec3(3.0f, 4.6f, 0.05f));
    Shaper h(m, head);
    h.Box(stripe, vec3(0, 0, -0.1f), vec3(0.75f, 1.6f, 0.05f), 0.05f);
    h.Box(housing, vec3(0, 0, 0.05f), vec3(0.5f, 1.35f, 0.3f), 0.08f);
    // Names and tints go together by index, from top to bottom: k = 0 is red at y = 0.42, then
    // yellow at 0 and green at -0.42.
    const char* names[] = {"Lamp_Red", "Lamp_Yellow", "Lamp_Green"};
    const vec4 tints[] = {{0.5f, 0.12f, 0.1f, 1}, {0.5f, 0.4f, 0.1f, 1}, {0.1f, 0.45f, 0.2f, 1}};
    for (int k = 0; k < 3; ++k) {
        const float y = 0.42f - 0.42f * static_cast<float>(k);
        h.Box(housing, vec3(0, y + 0.12f, 0.27f), vec3(0.4f, 0.05f, 0.16f), 0.02f); // the visor
        // The lamps are children of the head, so they are placed from its middle. The housing's
        // front is at z = 0.2; the lens starts 0.02 m behind its node at 0.21, inside the housing,
        // and bulges out of it. `h` stays usable after these AddNode calls because a Shaper keeps
        // the node's index and not a reference.
        const int lamp = m.AddNode(names[k], head, vec3(0, y, 0.21f));
        Shaper l(m, lamp);
        // The lamps share one lens material and differ by vertex colour alone.
        l.Tint(tints[k]);
        l.Lathe(lens, vec3(0), vec3(0, 0, 1),
                {{0, -0.02f}, {0.15f, -0.02f}, {0.15f, 0.01f}, {0.1f, 0.03f}, {0, 0.035f}}, 12, true);
    }
    return true;
}

// Draws a face of 64 x 64 pixels for the part of the recipe's name after "sign_". Shapes painted
// later cover earlier ones, so the order of the calls within a picture counts. The round signs
// start from a fully transparent canvas, so what lies outside their disc is empty.
Picture SignFace(const std::string& kind) {
    const vec4 white(1, 1, 1, 1), red(0.85f, 0.1f, 0.1f, 1), black(0.08f, 0.08f, 0.08f, 1),
        blue(0.1f, 0.35f, 0.75f, 1);
    if (kind == "stop") {
        Canvas c("Stop", 64, 64, red);
        c.Text("STOP", 32, 32, 2.5f, white);
        return c.Take();
    }
    if (kind == "crossing") {
        Canvas c("Crossing", 64, 64, blue);
        // y grows downwards on the canvas: the triangle's tip is at y = 6 and its base at y = 54.
        c.Poly({{32, 6}, {58, 54}, {6, 54}}, white);
        // A walker on the stripes.
        for (int k = 0; k < 4; ++k)
            c.Rect(16 + 9.0f * static_cast<float>(k), 46, 21 + 9.0f * static_cast<float>(k), 51, black);
        c.Disc(32, 22, 3.2f, black);
        c.Rect(30, 26, 34, 37, black);
        c.Poly({{30, 36}, {33, 37}, {28, 45}, {25, 44}}, black);
        c.Poly({{32, 36}, {35, 36}, {39, 44}, {36, 45}}, black);
        c.Poly({{30, 27}, {31, 30}, {25, 34}, {24, 32}}, black);
        c.Poly({{33, 27}, {39, 31}, {38, 33}, {33, 30}}, black);
        return c.Take();
    }
    if (kind == "one_way") {
        // A white arrow pointing up: on along the street.
        Canvas c("OneWay", 64, 64, blue);
        c.Rect(28, 22, 36, 56, white);
        c.Poly({{16, 26}, {32, 6}, {48, 26}}, white);
        return c.Take();
    }
    if (kind == "no_entry") {
        Canvas c("NoEntry", 64, 64, vec4(0, 0, 0, 0));
        c.Disc(32, 32, 31, red);
        c.Rect(12, 27, 52, 37, white);
        return c.Take();
    }
    if (kind == "roundabout") {
        // Three white arrows chasing each other round a ring.
        Canvas c("Roundabout", 64, 64, vec4(0, 0, 0, 0));
        // Three discs on top of each other make the ring: the white one of radius 20 is covered by
        // blue up to 13, which leaves a white band 7 pixels wide.
        c.Disc(32, 32, 31, blue);
        c.Disc(32, 32, 20, white);
        c.Disc(32, 32, 13, blue);
        for (int k = 0; k < 3; ++k) {
            // A third of a turn in radians, so the arrows sit at 0, 120 and 240 degrees.
            const float a = 2.0944f * static_cast<float>(k);
            const float x = 32 + 16.5f * std::cos(a), y = 32 + 16.5f * std::sin(a);
            const float tx = -std::sin(a), ty = std::cos(a), nx = std::cos(a), ny = std::sin(a);
            // An arrowhead on the middle of the band, at radius 16.5. (nx, ny) points outwards and
            // (tx, ty) along the ring: two corners lie 8 pixels out and in, the tip 9 pixels
            // ahead. For k = 0 these are (56.5, 32), (40.5, 32) and (48.5, 41). With y downwards
            // the arrows run clockwise.
            c.Poly({{x + nx * 8, y + ny * 8}, {x + tx * 9, y + ty * 9}, {x - nx * 8, y - ny * 8}}, white);
        }
        return c.Take();
    }
    // What is left is no_overtaking and the speed limits, which share the red rim, 7 pixels wide.
    // For a limit, `kind` is itself the text: "40" makes a picture named "Speed40" that reads 40.
    // Another limit thus needs no code here, but a misspelt kind would be printed on the sign as
    // it stands.
    Canvas c(kind == "no_overtaking" ? "NoOvertaking" : "Speed" + kind, 64, 64, vec4(0, 0, 0, 0));
    c.Disc(32, 32, 31, red);
    c.Disc(32, 32, 24, white);
    if (kind == "no_overtaking") {
        // A red car beside a black one.
        c.Rect(15, 25, 29, 40, black);
        c.Rect(17, 20, 27, 26, black);
        c.Rect(35, 25, 49, 40, red);
        c.Rect(37, 20, 47, 26, red);
    } else {
        c.Text(kind, 32, 32, 3.2f, black);
    }
    return c.Take();
}

// A sign on a post: the face is its own node; speed signs carry their limit.
bool Sign(const Request& r, ModelDesc& m) {
    const int metal = m.Mat("Metal", vec4(0.6f, 0.62f, 0.65f, 1), 0.4f, 0.7f);
    // substr throws if the name has fewer than 5 characters; MakeTown calls this only for names
    // that begin with "sign_".
    std::string kind = r.recipe.substr(5); // "sign_40" -> "40"
    const int post = m.AddNode("Post");
    Shaper p(m, post);
    p.Lathe(metal, vec3(0), vec3(0, 1, 0), {{0.05f, 0}, {0.05f, 2.3f}, {0, 2.3f}}, 8, true);
    const int face = m.AddNode("Face", -1, vec3(0, 2.35f, 0.06f));
    Shaper f(m, face);
    const int pic = m.AddPicture(SignFace(kind));
    const int front = m.Mat("SignFace", vec4(1), 0.5f, 0, vec3(0.06f), pic);
    const int back = m.Mat("SignBack", vec4(0.55f, 0.57f, 0.6f, 1), 0.5f, 0.5f);
    std::vector<vec2> outline;
    // The outline must suit the picture SignFace drew for the same kind: an octagon, a square with
    // rounded corners, or for the rest a 20-sided polygon that passes for a circle. The octagon's
    // first corner is turned by 22.5 degrees so that it has flat edges at top and bottom; from
    // angle 0 it would stand on a corner.
    if (kind == "stop")
        outline = Polygon(8, 0.42f, kTownPi / 8);
    else if (kind == "crossing" || kind == "one_way")
        outline = RoundedRect(0.75f, 0.75f, 0.06f, 2);
    else
        outline = Polygon(20, 0.38f);
    f.Prism(back, front, vec3(0), quat(1, 0, 0, 0), outline, 0.03f);
    return true;
}

// ==== Railway, bridge and ship ====

// The railway barrier: a post with its flashing lamp, and a boom whose node is the hinge (its bar
// runs along +z, the road's width, and swings up round x).
bool Barrier(ModelDesc& m) {
    const int metal = m.Mat("Metal", vec4(0.3f, 0.3f, 0.32f, 1), 0.5f, 0.5f);
    const int red = m.Mat("BoomRed", vec4(0.88f, 0.12f, 0.1f, 1), 0.5f);
    const int white = m.Mat("BoomWhite", vec4(0.96f, 0.96f, 0.96f, 1), 0.5f);
    const int lens = m.Mat("Lens", vec4(0.35f, 0.1f, 0.1f, 1), 0.2f);
    const int post = m.AddNode("Post");
    Shaper p(m, post);
    p.Box(metal, vec3(0, 0.6f, 0), vec3(0.35f, 1.2f, 0.35f), 0.05f);
    p.Box(metal, vec3(0, 1.1f, 0), vec3(0.5f, 0.3f, 0.5f), 0.05f);
    p.Lathe(metal, vec3(0, 1.2f, 0), vec3(0, 1, 0), {{0.05f, 0}, {0.05f, 0.7f}, {0, 0.7f}}, 6);
    // A node of its own, apart from the post. The post's thin rod ends at 1.9 m, inside this ball
    // of 0.2 m radius round 1.8 m.
    const int lamp = m.AddNode("Lamp", -1, vec3(0, 1.8f, 0));
    Shaper l(m, lamp);
    l.Blob(lens, vec3(0), vec3(0.2f), 10, 6, true);
    const int boom = m.AddNode("Boom", -1, vec3(0, 1.1f, 0));
    // The bar has to start at the node's z = 0 and be exactly 1 m long: the four pieces of 0.25 m
    // run from 0 to 1, red at the hinge. Then a scale along z equals the length in metres, and the
    // end at the hinge stays in place.
    Shaper b(m, boom);
    // One metre of bar in alternating stripes: the game stretches it to the road's width along z.
    for (int k = 0; k < 4; ++k)
        b.Box(k % 2 ? white : red, vec3(0, 0, 0.125f + 0.25f * static_cast<float>(k)),
              vec3(0.14f, 0.14f, 0.25f));
    return true;
}

// One leaf of the opening bridge: a deck 1 x 1 (scaled to the span) with rails, hinged at its
// node's origin on the bank side (-x) and reaching out over the water to +x.
bool BridgeLeaf(ModelDesc& m) {
    const int deck = m.Mat("Deck", vec4(0.4f, 0.4f, 0.42f, 1), 0.9f);
    const int steel = m.Mat("Steel", vec4(0.3f, 0.42f, 0.55f, 1), 0.4f, 0.7f);
    const int line = m.Mat("Line", vec4(0.95f, 0.95f, 0.9f, 1), 0.8f);
    const int n = m.AddNode("Deck");
    Shaper s(m, n);
    // The deck fills x = 0 to 1 and z = -0.5 to 0.5, with its top at y = 0, level with the hinge.
    // Keep to the unit size, or the scaled leaf no longer fits the span.
    s.Box(deck, vec3(0.5f, -0.1f, 0), vec3(1, 0.2f, 1));
    // The line's underside rests on the deck and its top is 0.004 above, enough to keep the two
    // surfaces apart.
    s.Box(line, vec3(0.5f, 0.002f, 0), vec3(0.9f, 0.004f, 0.02f));
    for (float side : {-1.0f, 1.0f}) {
        s.Box(steel, vec3(0.5f, 0.45f, side * 0.48f), vec3(1, 0.06f, 0.03f));
        s.Box(steel, vec3(0.5f, -0.3f, side * 0.48f), vec3(1, 0.25f, 0.04f));
        // Six posts with five gaps of 0.192, from x = 0.02 to 0.98, so the outer ones stay within
        // the leaf's ends.
        for (int k = 0; k <= 5; ++k)
            s.Box(steel, vec3(0.02f + 0.192f * static_cast<float>(k), 0.22f, side * 0.48f),
                  vec3(0.015f, 0.45f, 0.03f));
    }
    return true;
}

// A coaster: its bow at the node's origin, its length behind it along -z.
bool Ship(ModelDesc& m) {
    const int hull = m.Mat("Hull", vec4(0.15f, 0.22f, 0.38f, 1), 0.6f);
    const int red = m.Mat("Keel", vec4(0.7f, 0.15f, 0.12f, 1), 0.7f);
    const int white = m.Mat("Superstructure", vec4(0.95f, 0.95f, 0.93f, 1), 0.6f);
    const int glass = m.Mat("Glass", look::kGlass, 0.1f, 0.2f);
    const int funnel = m.Mat("Funnel", vec4(0.9f, 0.6f, 0.1f, 1), 0.5f);
    const int n = m.AddNode("Hull");
    Shaper s(m, n);
    const float L = 30, W = 8;
    // The hull lofted from a pointed bow to a square stern.
    std::vector<std::vector<vec3>> rings;
    // Places along the hull as fractions of its length, from bow to stern. They are closer
    // together at the bow, where the shape changes; from 0.25 on the cross-section stays the same.
    const float stations[] = {0, 0.04f, 0.12f, 0.25f, 0.5f, 0.8f, 1.0f};
    for (float f : stations) {
        const float z = -f * L;
        // Half the hull's width. It starts at 15 % so the bow is narrow but not a single line,
        // grows with the root of the distance and is full from a quarter of the length: 0.6 m at f
        // = 0, 1.96 at 0.04, 2.96 at 0.12 and 4 from 0.25.
        const float wide = W / 2 * std::min(1.0f, 0.15f + std::sqrt(f / 0.25f) * 0.85f);
        // The bottom slopes from -0.2 at the bow to -0.8 at f = 0.12, where both formulas give the
        // same depth, so there is no step.
        const float keel = f < 0.12f ? -0.2f - f * 5 : -0.8f; // below the waterline
        // Six points round the section: up the -x side, across the deck at y = 3.2 and down the +x
        // side. The order fixes the edge numbers that the material choice below goes by, and all
        // rings must have the same number of points for Loft.
        std::vector<vec3> ring = {{-wide * 0.7f, keel, z}, {-wide, 1.4f, z}, {-wide, 3.2f, z},
                                  {wide, 3.2f, z},         {wide, 1.4f, z},  {wide * 0.7f, keel, z}};
        rings.push_back(ring);
    }
    // Edges 0 and 4 are the lower sides up to y = 1.4 and edge 5 is the bottom, all red; edge 2 is
    // the deck, white; edges 1 and 3 are the upper sides in the hull's colour, which also closes
    // bow and stern.
    s.Loft(
        rings,
        [&](int, int edge) { return edge == 0 || edge == 4 || edge == 5 ? red
                                    : edge == 2                         ? white
                                                                        : hull; },
        hull);
    // The deck is at y = 3.2, so a house 4 m high is centred at 5.2. Its front is at z = -19.9,
    // and the windows further down are set 0.01 m before it.
    s.Box(white, vec3(0, 5.2f, -L * 0.78f), vec3(6, 4, 7), 0.2f);
    s.Box(white, vec3(0, 7.8f, -L * 0.8f), vec3(5, 1.4f, 4), 0.15f);
    s.Panel(glass, vec3(0, 7.9f, -L * 0.8f + 2.01f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(4.4f, 0.8f),
            vec3(0, 0, 1));
    for (float x : {-2.0f, 0.0f, 2.0f})
        s.Panel(glass, vec3(x, 5.6f, -L * 0.78f + 3.51f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(1.2f, 1.0f),
                vec3(0, 0, 1));
    s.Lathe(funnel, vec3(0, 8.5f, -L * 0.9f), vec3(0, 1, 0), {{0, 0}, {0.9f, 0}, {0.8f, 3}, {0, 3}}, 10);
    // Containers on deck.
    const vec4 boxes[] = {
        {0.8f, 0.2f, 0.15f, 1}, {0.15f, 0.45f, 0.7f, 1}, {0.9f, 0.7f, 0.1f, 1}, {0.2f, 0.55f, 0.3f, 1}};
    for (int k = 0; k < 4; ++k) {
        const int mat = m.Mat("Container" + std::to_string(k), boxes[k], 0.7f);
        // Two rows of two: k % 2 picks the side and the whole-number k / 2 the row, so k = 0 and 1
        // lie at z = -5.5 and k = 2 and 3 at -10. At y = 4.4 the 2.4 m high boxes rest on the
        // deck.
        s.Box(mat, vec3(k % 2 ? 1.3f : -1.3f, 4.4f, -5.5f - 4.5f * static_cast<float>(k / 2)),
              vec3(2.4f, 2.4f, 4.2f), 0.05f);
    }
    return true;
}

// The town's edge and gardens: a fence section 4 m long (posts and three rails) and a hedge as long,
// both along x with their middle at the origin.
bool Boundary(const Request& r, ModelDesc& m) {
    const int n = m.AddNode("Body");
    Shaper s(m, n);
    if (r.recipe == "hedge") {
        const int leaves = m.Mat("Leaves", vec4(0.24f, 0.46f, 0.2f, 1), 0.9f);
        // The hedge's edges are rounded over 0.25 m in two steps, which takes off the look of a
        // plain block.
        s.Box(leaves, vec3(0, 0.6f, 0), vec3(4, 1.2f, 1.0f), 0.25f, 2);
        return true;
    }
    const int wood = m.Mat("FenceWood", vec4(0.55f, 0.4f, 0.26f, 1), 0.85f);
    for (float x : {-1.9f, 0.0f, 1.9f})
        s.Box(wood, vec3(x, 0.75f, 0), vec3(0.16f, 1.5f, 0.16f));
    // The rails run the full 4 m and the outer posts end at 1.98 m from the middle, so sections
    // set 4 m apart join without a gap. Rails are thinner than posts and pass through them.
    for (float y : {0.35f, 0.8f, 1.25f})
        s.Box(wood, vec3(0, y, 0), vec3(4.0f, 0.14f, 0.06f));
    return true;
}

// The park's fountain: a round basin with water and a jet in the middle; and the industrial edge's
// water tower: a tank on four legs, both landmarks seen from far off.
bool Landmark(const Request& r, ModelDesc& m) {
    const int n = m.AddNode("Body");
    Shaper s(m, n);
    const int stone = m.Mat("Stone", vec4(0.78f, 0.76f, 0.7f, 1), 0.8f);
    if (r.recipe == "fountain") {
        const int water = m.Mat("Water", vec4(0.35f, 0.6f, 0.85f, 1), 0.15f, 0.1f);
        // The basin as one profile: out along the bottom, up the outer wall to 0.7 m, in over the
        // rim, down the inner wall and back to the middle at 0.3 m, which is the floor inside.
        s.Lathe(stone, vec3(0), vec3(0, 1, 0),
                {{0, 0}, {4.5f, 0}, {4.5f, 0.7f}, {4.1f, 0.7f}, {4.1f, 0.3f}, {0, 0.3f}}, 16);
        // The water lies at 0.5 m, between the basin's floor at 0.3 and its rim at 0.7, and fills
        // it up to the inner wall at 4.1 m. The last point, 0.01 m higher on the axis, gives the
        // upper surface that is seen from above.
        s.Lathe(water, vec3(0, 0.5f, 0), vec3(0, 1, 0), {{0, 0}, {4.1f, 0}, {0, 0.01f}}, 16);
        s.Lathe(stone, vec3(0), vec3(0, 1, 0),
                {{0, 0}, {0.8f, 0}, {0.5f, 1.6f}, {1.6f, 1.8f}, {1.6f, 2.0f}, {0, 2.0f}}, 12);
        s.Lathe(water, vec3(0, 2.0f, 0), vec3(0, 1, 0), {{0, 0}, {0.25f, 0}, {0.05f, 2.4f}, {0, 2.5f}}, 8);
        return true;
    }
    // MakeTown sends just two names here, so what isn't the fountain is the water tower.
    const int steel = m.Mat("Steel", vec4(0.42f, 0.5f, 0.55f, 1), 0.5f, 0.5f);
    const int tank = m.Mat("Tank", vec4(0.85f, 0.35f, 0.2f, 1), 0.6f, 0.2f);
    for (float x : {-2.5f, 2.5f})
        for (float z : {-2.5f, 2.5f})
            s.Box(steel, vec3(x, 8, z), vec3(0.4f, 16, 0.4f));
    s.Box(steel, vec3(0, 6, 0), vec3(5.4f, 0.3f, 5.4f));
    s.Lathe(tank, vec3(0, 16, 0), vec3(0, 1, 0),
            {{0, 0}, {4.0f, 0.5f}, {4.0f, 5.5f}, {2.0f, 7.0f}, {0, 7.2f}}, 14);
    s.Box(stone, vec3(0, 0.2f, 0), vec3(7, 0.4f, 7));
    return true;
}

// Paint on the road, lying on y = 0: a zebra crossing's bar (0.5 m by 1 m along z, stretched to the
// crossing's depth), a lane line's dash (0.15 m by 3 m along z) and a give-way line's short dash.
bool Marking(const Request& r, ModelDesc& m) {
    const int n = m.AddNode("Body");
    Shaper s(m, n);
    // All three marks are boxes 0.02 m thick centred at y = 0.01, so they rest on the road and
    // their tops stand clear of it. The zebra bar is 1 m long in z, so its scale there is the
    // crossing's depth in metres.
    const int paint = m.Mat("RoadPaint", vec4(0.93f, 0.93f, 0.9f, 1), 0.7f);
    if (r.recipe == "zebra_bar")
        s.Box(paint, vec3(0, 0.01f, 0), vec3(0.5f, 0.02f, 1.0f));
    else if (r.recipe == "lane_dash")
        s.Box(paint, vec3(0, 0.01f, 0), vec3(0.15f, 0.02f, 3.0f));
    else
        s.Box(paint, vec3(0, 0.01f, 0), vec3(0.6f, 0.02f, 0.3f));
    return true;
}

} // namespace

// The names MakeTown can build. The list is made on the first call and kept, so the reference
// stays good. MakeTown does not read it: a name added here needs a branch there, unless it begins
// with "tree_" or "sign_", which are matched by their beginning.
const std::vector<std::string>& TownRecipes() {
    static const std::vector<std::string> names = {"shop",
                                                   "office",
                                                   "flats",
                                                   "house",
                                                   "station",
                                                   "petrol_station",
                                                   "warehouse",
                                                   "fence",
                                                   "hedge",
                                                   "fountain",
                                                   "water_tower",
                                                   "tree_broadleaf",
                                                   "tree_pine",
                                                   "tree_round",
                                                   "street_lamp",
                                                   "bench",
                                                   "bin",
                                                   "hydrant",
                                                   "bus_stop",
                                                   "traffic_light",
                                                   "sign_40",
                                                   "sign_20",
                                                   "sign_stop",
                                                   "sign_no_overtaking",
                                                   "sign_crossing",
                                                   "sign_60",
                                                   "sign_one_way",
                                                   "sign_no_entry",
                                                   "sign_roundabout",
                                                   "zebra_bar",
                                                   "lane_dash",
                                                   "give_way_dash",
                                                   "railway_barrier",
                                                   "bridge_leaf",
                                                   "ship"};
    return names;
}

// Fills the model for one recipe and returns true. For an unknown name it returns false with the
// model untouched and writes the message through `error`, which therefore must not be null.
bool MakeTown(const Request& r, ModelDesc& m, std::string* error) {
    const std::string& k = r.recipe;
    // Taken as true and cleared by the last else, so the building kinds all go on to the far look
    // while the other recipes are tried further down.
    bool building = true;
    if (k == "shop")
        Shop(r, m);
    else if (k == "office")
        Office(r, m);
    else if (k == "flats")
        Flats(r, m);
    else if (k == "house")
        House(r, m);
    else if (k == "station")
        FuelStation(r, m);
    else if (k == "petrol_station")
        Petrol(r, m);
    else if (k == "warehouse")
        Warehouse(r, m);
    else
        building = false;
    if (building) {
        // Has to come after the building is made, because it measures the finished mesh.
        AddFarLook(m);
        return true;
    }
    // rfind with position 0 can match just at the start, so this is a test for the prefix.
    if (k.rfind("tree_", 0) == 0) return Tree(r, m);
    if (k == "street_lamp" || k == "bench" || k == "bin" || k == "hydrant" || k == "bus_stop")
        return Furniture(r, m);
    if (k == "traffic_light") return TrafficLight(m);
    if (k.rfind("sign_", 0) == 0) return Sign(r, m);
    if (k == "fence" || k == "hedge") return Boundary(r, m);
    if (k == "fountain" || k == "water_tower") return Landmark(r, m);
    if (k == "railway_barrier") return Barrier(m);
    if (k == "bridge_leaf") return BridgeLeaf(m);
    if (k == "ship") return Ship(m);
    if (k == "zebra_bar" || k == "lane_dash" || k == "give_way_dash") return Marking(r, m);
    *error = "no town recipe '" + k + "'";
    return false;
}

} // namespace modelgen
