// Props: the parking lots' cones, barriers, bollards, pillars, kerbs and lift, and the garage's
// showroom and turntable. Parts the game stretches to its data are made one metre long.
#include "Recipes.h"
#include "Shaper.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace modelgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// A traffic cone 0.5 x 0.8 x 0.5: square foot, orange body with two reflective bands.
bool Cone(ModelDesc& m) {
    const int orange = m.Mat("ConeOrange", vec4(1.0f, 0.42f, 0.05f, 1), 0.6f);
    const int white = m.Mat("Reflector", vec4(0.97f, 0.97f, 0.97f, 1), 0.3f);
    const int n = m.AddNode("Cone");
    Shaper s(m, n);
    s.Box(orange, vec3(0, 0.025f, 0), vec3(0.5f, 0.05f, 0.5f), 0.02f);
    auto band = [&](float y0, float y1, int mat) {
        const float r0 = 0.2f - 0.17f * (y0 - 0.05f) / 0.72f, r1 = 0.2f - 0.17f * (y1 - 0.05f) / 0.72f;
        s.Lathe(mat, vec3(0), vec3(0, 1, 0), {{r0, y0}, {r1, y1}}, 14, true);
    };
    band(0.05f, 0.25f, orange);
    band(0.25f, 0.36f, white);
    band(0.36f, 0.48f, orange);
    band(0.48f, 0.56f, white);
    band(0.56f, 0.77f, orange);
    s.Lathe(orange, vec3(0), vec3(0, 1, 0), {{0.03f, 0.77f}, {0.025f, 0.8f}, {0, 0.8f}}, 14);
    return true;
}

// A road barrier 2.6 x 1.0 x 0.4: a red and white board on two feet.
bool ParkingBarrier(ModelDesc& m) {
    const int red = m.Mat("BoardRed", vec4(0.88f, 0.12f, 0.1f, 1), 0.5f);
    const int white = m.Mat("BoardWhite", vec4(0.97f, 0.97f, 0.97f, 1), 0.5f);
    const int metal = m.Mat("Metal", vec4(0.3f, 0.31f, 0.33f, 1), 0.5f, 0.5f);
    const int n = m.AddNode("Barrier");
    Shaper s(m, n);
    const int stripes = 7;
    for (int k = 0; k < stripes; ++k) {
        const float x = -1.3f + 2.6f * (static_cast<float>(k) + 0.5f) / stripes;
        s.Box(k % 2 ? white : red, vec3(x, 0.72f, 0), vec3(2.6f / stripes, 0.36f, 0.06f));
    }
    for (float x : {-1.05f, 1.05f}) {
        s.Box(metal, vec3(x, 0.45f, 0), vec3(0.07f, 0.9f, 0.07f));
        s.Box(metal, vec3(x, 0.03f, 0), vec3(0.12f, 0.06f, 0.4f), 0.02f);
    }
    return true;
}

// A bollard 0.3 x 1 x 0.3 with a reflective ring.
bool Bollard(ModelDesc& m) {
    const int body = m.Mat("BollardBody", vec4(0.22f, 0.22f, 0.24f, 1), 0.5f, 0.4f);
    const int ring = m.Mat("Reflector", vec4(1.0f, 0.8f, 0.1f, 1), 0.3f);
    const int n = m.AddNode("Bollard");
    Shaper s(m, n);
    s.Lathe(body, vec3(0), vec3(0, 1, 0), {{0, 0}, {0.15f, 0}, {0.13f, 0.75f}}, 12, true);
    s.Lathe(ring, vec3(0), vec3(0, 1, 0), {{0.13f, 0.75f}, {0.13f, 0.86f}}, 12, true);
    s.Lathe(body, vec3(0), vec3(0, 1, 0), {{0.13f, 0.86f}, {0.12f, 0.95f}, {0.06f, 1.0f}, {0, 1.0f}}, 12,
            true);
    return true;
}

// A square concrete pillar 0.8 x 3 x 0.8 with black and yellow stripes at car height.
bool Pillar(ModelDesc& m) {
    const int concrete = m.Mat("Concrete", vec4(0.7f, 0.7f, 0.68f, 1), 0.9f);
    const int yellow = m.Mat("HazardYellow", vec4(0.98f, 0.78f, 0.1f, 1), 0.6f);
    const int black = m.Mat("HazardBlack", vec4(0.1f, 0.1f, 0.1f, 1), 0.6f);
    const int n = m.AddNode("Pillar");
    Shaper s(m, n);
    s.Box(concrete, vec3(0, 1.5f, 0), vec3(0.8f, 3, 0.8f), 0.04f);
    for (int k = 0; k < 4; ++k)
        s.Box(k % 2 ? black : yellow, vec3(0, 0.15f + 0.25f * static_cast<float>(k), 0),
              vec3(0.82f, 0.25f, 0.82f));
    return true;
}

// One metre of kerb along z, 1 x 1 in section round its middle (the game stretches it), its top
// edges rounded all along and its ends square so it joins the next.
bool Kerb(ModelDesc& m) {
    const int stone = m.Mat("KerbStone", vec4(0.8f, 0.79f, 0.76f, 1), 0.9f);
    const int n = m.AddNode("Kerb");
    Shaper s(m, n);
    std::vector<vec2> section = {{0.5f, -0.5f}, {0.5f, 0.3f},    {0.45f, 0.44f}, {0.3f, 0.5f},
                                 {-0.3f, 0.5f}, {-0.45f, 0.44f}, {-0.5f, 0.3f},  {-0.5f, -0.5f}};
    s.Prism(stone, stone, vec3(0), quat(1, 0, 0, 0), section, 1.0f);
    return true;
}

// The lift's platform, 1 x 1 across (scaled to the lift) and 0.1 thick: a chequered steel plate
// with hazard-striped edges and the rails it rides on.
bool LiftPlatform(ModelDesc& m) {
    const int steel = m.Mat("Steel", vec4(0.55f, 0.58f, 0.6f, 1), 0.35f, 0.8f);
    const int tread = m.Mat("Tread", vec4(0.42f, 0.44f, 0.46f, 1), 0.4f, 0.8f);
    const int yellow = m.Mat("HazardYellow", vec4(0.98f, 0.78f, 0.1f, 1), 0.6f);
    const int black = m.Mat("HazardBlack", vec4(0.1f, 0.1f, 0.1f, 1), 0.6f);
    const int n = m.AddNode("Platform");
    Shaper s(m, n);
    s.Box(steel, vec3(0, 0.05f, 0), vec3(1, 0.1f, 1));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 8; ++j)
            s.Box(tread,
                  vec3(-0.42f + 0.168f * static_cast<float>(i), 0.102f,
                       -0.44f + 0.125f * static_cast<float>(j)),
                  vec3(0.06f, 0.004f, 0.02f), 0, 1,
                  glm::angleAxis((i + j) % 2 ? 0.6f : -0.6f, vec3(0, 1, 0)));
    for (float z : {-0.47f, 0.47f})
        for (int k = 0; k < 10; ++k)
            s.Box(k % 2 ? black : yellow, vec3(-0.45f + 0.1f * static_cast<float>(k), 0.103f, z),
                  vec3(0.1f, 0.006f, 0.06f));
    for (float x : {-0.5f, 0.5f})
        s.Box(black, vec3(x, 0.06f, 0), vec3(0.04f, 0.12f, 1.0f));
    return true;
}

// A lift post, 1 m tall (scaled to the lift's height): a steel column with a guide rail.
bool LiftPost(ModelDesc& m) {
    const int steel = m.Mat("Steel", vec4(0.35f, 0.38f, 0.42f, 1), 0.4f, 0.8f);
    const int yellow = m.Mat("HazardYellow", vec4(0.98f, 0.78f, 0.1f, 1), 0.6f);
    const int n = m.AddNode("Post");
    Shaper s(m, n);
    s.Box(steel, vec3(0, 0.5f, 0), vec3(0.3f, 1, 0.3f));
    s.Box(yellow, vec3(0, 0.5f, 0.16f), vec3(0.08f, 1, 0.04f));
    return true;
}

// The showroom: a floor of tiles, a back wall with light strips and a sign, lamps overhead; open
// towards +z where the cameras stand. The room (24 m wide) has side walls; a bay (14 m wide, one
// car's spot of the long showroom) has none, so bays side by side make one hall. 24 m deep, 7 m
// high, its floor at y = 0.
bool Showroom(ModelDesc& m, bool bay) {
    const int floor = m.Mat("Floor", vec4(0.78f, 0.79f, 0.82f, 1), 0.25f, 0.1f);
    const int tile = m.Mat("FloorLine", vec4(0.6f, 0.62f, 0.66f, 1), 0.3f);
    const int wall = m.Mat("Wall", vec4(0.22f, 0.27f, 0.36f, 1), 0.8f);
    const int panel = m.Mat("WallPanel", vec4(0.3f, 0.36f, 0.46f, 1), 0.7f);
    const int light = m.Mat("LightStrip", vec4(1), 0.2f, 0, vec3(0.95f, 0.93f, 0.85f));
    const int brand = m.Mat("Brand", vec4(1.0f, 0.7f, 0.0f, 1), 0.4f, 0, vec3(0.4f, 0.28f, 0));
    const int n = m.AddNode("Room");
    Shaper s(m, n);
    const float w = bay ? 14.0f : 24.0f, d = 24, h = 7;
    s.Box(floor, vec3(0, -0.1f, 0), vec3(w, 0.2f, d));
    const int lines = static_cast<int>(w / 4);
    for (int k = -lines; k <= lines; ++k)
        s.Box(tile, vec3(2.0f * static_cast<float>(k), 0.002f, 0), vec3(0.03f, 0.004f, d));
    for (int k = -5; k <= 5; ++k)
        s.Box(tile, vec3(0, 0.002f, 2.0f * static_cast<float>(k)), vec3(w, 0.004f, 0.03f));
    s.Box(wall, vec3(0, h / 2, -d / 2), vec3(w, h, 0.3f));
    if (!bay)
        for (float side : {-1.0f, 1.0f})
            s.Box(wall, vec3(side * w / 2, h / 2, 0), vec3(0.3f, h, d));
    // Lit strips and panels along the back wall.
    const int panels = bay ? 1 : 2;
    for (int k = -panels; k <= panels; ++k) {
        s.Box(panel, vec3(4.6f * static_cast<float>(k), 3.2f, -d / 2 + 0.2f), vec3(4.0f, 4.5f, 0.1f), 0.05f);
        s.Box(light, vec3(4.6f * static_cast<float>(k) + 2.3f, 3.2f, -d / 2 + 0.22f),
              vec3(0.12f, 5.0f, 0.08f));
    }
    if (!bay)
        for (float side : {-1.0f, 1.0f}) {
            s.Box(light, vec3(side * (w / 2 - 0.2f), 5.8f, 0), vec3(0.08f, 0.12f, d - 1));
            s.Box(light, vec3(side * (w / 2 - 0.2f), 0.3f, 0), vec3(0.08f, 0.06f, d - 1));
        }
    s.Box(light, vec3(0, 5.8f, -d / 2 + 0.2f), vec3(bay ? w : w - 1, 0.12f, 0.08f));
    s.Box(brand, vec3(0, 6.2f, -d / 2 + 0.25f), vec3(bay ? 4.0f : 7.0f, 0.6f, 0.1f), 0.1f);
    // Spotlights hanging over the middle.
    const int metal = m.Mat("Metal", vec4(0.2f, 0.2f, 0.22f, 1), 0.4f, 0.6f);
    for (float x : bay ? std::vector<float>{-2.5f, 2.5f} : std::vector<float>{-4.0f, 0.0f, 4.0f}) {
        s.Box(metal, vec3(x, h - 0.3f, 0), vec3(0.06f, 0.6f, 0.06f));
        s.Lathe(metal, vec3(x, h - 0.9f, 0), vec3(0, 1, 0), {{0, 0}, {0.3f, 0}, {0.18f, 0.35f}, {0, 0.35f}},
                10);
        s.Panel(light, vec3(x, h - 0.905f, 0), vec3(1, 0, 0), vec3(0, 0, 1), vec2(0.4f, 0.4f),
                vec3(0, -1, 0));
    }
    return true;
}

// The turntable a car stands on: 7 m across, 0.12 high, with a lit ring round its edge.
bool Turntable(ModelDesc& m) {
    const int top = m.Mat("Top", vec4(0.32f, 0.33f, 0.36f, 1), 0.3f, 0.5f);
    const int edge = m.Mat("Edge", vec4(0.85f, 0.86f, 0.88f, 1), 0.2f, 0.9f);
    const int ring = m.Mat("Ring", vec4(1), 0.2f, 0, vec3(1.0f, 0.72f, 0.1f));
    const int n = m.AddNode("Turntable");
    Shaper s(m, n);
    s.Lathe(edge, vec3(0), vec3(0, 1, 0), {{0, 0}, {3.5f, 0}, {3.5f, 0.08f}, {3.3f, 0.12f}}, 40, true);
    s.Lathe(top, vec3(0), vec3(0, 1, 0), {{3.3f, 0.12f}, {0, 0.12f}}, 40);
    s.Lathe(ring, vec3(0), vec3(0, 1, 0), {{3.52f, 0.03f}, {3.52f, 0.06f}}, 40);
    for (int k = 0; k < 12; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 12;
        s.Box(edge, vec3(std::cos(a) * 2.6f, 0.121f, std::sin(a) * 2.6f), vec3(0.5f, 0.004f, 0.04f), 0, 1,
              glm::angleAxis(-a, vec3(0, 1, 0)));
    }
    return true;
}

} // namespace

const std::vector<std::string>& PropRecipes() {
    static const std::vector<std::string> names = {"cone",         "parking_barrier", "bollard",   "pillar",
                                                   "kerb",         "lift_platform",   "lift_post", "showroom",
                                                   "showroom_bay", "turntable"};
    return names;
}

bool MakeProp(const Request& r, ModelDesc& m, std::string* error) {
    const std::string& k = r.recipe;
    if (k == "cone") return Cone(m);
    if (k == "parking_barrier") return ParkingBarrier(m);
    if (k == "bollard") return Bollard(m);
    if (k == "pillar") return Pillar(m);
    if (k == "kerb") return Kerb(m);
    if (k == "lift_platform") return LiftPlatform(m);
    if (k == "lift_post") return LiftPost(m);
    if (k == "showroom" || k == "showroom_bay") return Showroom(m, k == "showroom_bay");
    if (k == "turntable") return Turntable(m);
    *error = "no prop recipe '" + k + "'";
    return false;
}

} // namespace modelgen
