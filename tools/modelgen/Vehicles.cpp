// Vehicles: the ten cars (one silhouette each, lofted from a side profile), the bus, the delivery
// truck and the train. Every road vehicle has the nodes the game moves and lights: Body, Glass,
// Wheel_FL/FR/RL/RR, HeadLight_L/R, BrakeLight_L/R and Indicator_L/R (each with its front and rear
// lamp as Indicator_FL/RL, Indicator_FR/RR), every lamp centred on its own node.
#include "Pictures.h"
#include "Recipes.h"
#include "Shaper.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace modelgen {
namespace {

constexpr float kVehiclePi = 3.14159265358979f;

// A car's silhouette, in shares of its length (from the back, 0, to the front, 1) and of the
// height from its underside to its waist (the belt line, where the side windows start).
struct Style {
    const char* name;
    float clearance;              // m
    float wheelRadius;            // m
    float wheelWidth;             // m
    float rimShare;               // of the wheel's radius: big on sporty cars, small on off-road tyres
    float rearAxle, frontAxle;    // shares of the length
    float roofRear;               // where the flat roof starts
    float windscreenRun;          // length share the windscreen leans over
    float rearRun;                // and the rear window (the hatch, on a hatchback)
    float nose, hood, deck, tail; // heights: nose, half way up the bonnet, rear deck, very back
    int pillars;                  // posts between the side windows
    bool bed = false, spare = false, rails = false, spoiler = false, bullbar = false, slidingDoor = false,
         intake = false;
};

//                 name  clear wheel width  rim  rearAx frontAx roof  ws   rear  nose  hood  deck  tail  posts
const Style kStyles[] = {
    {"hatchback", 0.16f, 0.31f, 0.2f, 0.62f, 0.16f, 0.84f, 0.12f, 0.22f, 0.1f, 0.78f, 0.93f, 1.0f, 0.96f, 1},
    {"sedan", 0.16f, 0.32f, 0.21f, 0.62f, 0.17f, 0.82f, 0.3f, 0.16f, 0.12f, 0.76f, 0.92f, 1.0f, 0.97f, 1},
    {"coupe", 0.14f, 0.32f, 0.22f, 0.66f, 0.17f, 0.82f, 0.3f, 0.2f, 0.2f, 0.72f, 0.9f, 0.98f, 0.94f, 0},
    {"estate", 0.17f, 0.33f, 0.21f, 0.62f, 0.16f, 0.82f, 0.07f, 0.16f, 0.04f, 0.78f, 0.93f, 1.0f, 0.97f, 2,
     false, false, true},
    {"pickup", 0.3f, 0.4f, 0.27f, 0.55f, 0.15f, 0.83f, 0.44f, 0.12f, 0.02f, 0.92f, 0.98f, 0.55f, 1.0f, 1,
     true},
    {"offroader", 0.34f, 0.45f, 0.3f, 0.5f, 0.17f, 0.82f, 0.05f, 0.07f, 0.01f,
     0.95f,       0.99f, 1.0f,  1.0f, 2,    false, true,  true,  false, true},
    {"van", 0.2f, 0.34f, 0.22f, 0.58f, 0.14f, 0.84f, 0.06f, 0.2f,  0.02f, 0.86f,
     0.95f, 1.0f, 1.0f,  2,     false, false, false, false, false, true},
    {"sports", 0.12f, 0.33f, 0.25f, 0.7f, 0.16f, 0.82f, 0.24f, 0.26f, 0.22f, 0.6f, 0.8f, 0.95f, 0.9f, 0,
     false, false, false, true},
    {"suv", 0.26f, 0.39f, 0.26f, 0.6f, 0.16f, 0.83f, 0.08f, 0.15f, 0.04f, 0.88f, 0.96f, 1.0f, 1.0f, 2, false,
     false, true},
    {"supercar", 0.1f,  0.34f, 0.28f, 0.72f, 0.17f, 0.8f,  0.28f, 0.28f, 0.27f, 0.45f,
     0.7f,       0.92f, 0.86f, 0,     false, false, false, true,  false, false, true},
};

const Style* FindStyle(const std::string& name) {
    for (const Style& s : kStyles)
        if (name == s.name) return &s;
    return nullptr;
}

struct Station {
    float f;   // share of the length from the back
    float top; // m
    float bottom;
};

// Cuts every inner corner of a profile into two points `d` either side, for a bevelled outline.
std::vector<Station> Chamfer(const std::vector<Station>& in, float d) {
    std::vector<Station> out{in.front()};
    for (size_t i = 1; i + 1 < in.size(); ++i) {
        const Station &a = in[i - 1], &b = in[i], &c = in[i + 1];
        const float before = std::min(d, (b.f - a.f) * 0.45f), after = std::min(d, (c.f - b.f) * 0.45f);
        auto lerp = [](const Station& p, const Station& q, float t) {
            return Station{p.f + (q.f - p.f) * t, p.top + (q.top - p.top) * t,
                           p.bottom + (q.bottom - p.bottom) * t};
        };
        const float slopeIn = (b.top - a.top) / std::max(b.f - a.f, 1e-4f);
        const float slopeOut = (c.top - b.top) / std::max(c.f - b.f, 1e-4f);
        if (std::fabs(slopeIn - slopeOut) < 0.3f) {
            out.push_back(b);
            continue;
        }
        out.push_back(lerp(b, a, before / std::max(b.f - a.f, 1e-4f)));
        out.push_back(lerp(b, c, after / std::max(c.f - b.f, 1e-4f)));
    }
    out.push_back(in.back());
    return out;
}

// Materials every road vehicle shares.
struct Looks {
    int paint, glass, trim, chrome, tyre, rim, lamp, plate;
};

Looks MakeLooks(ModelDesc& m, vec4 paint, const std::string& plateText) {
    Looks l;
    l.paint = m.Mat("Paint", paint, 0.35f, 0.1f);
    l.glass = m.Mat("Glass", look::kGlass, 0.08f, 0.2f);
    l.trim = m.Mat("Trim", look::kTrim, 0.8f);
    l.chrome = m.Mat("Chrome", look::kChrome, 0.15f, 0.9f);
    l.tyre = m.Mat("Tyre", look::kTyre, 0.9f);
    l.rim = m.Mat("Rim", look::kRim, 0.3f, 0.8f);
    l.lamp = m.Mat("Lamp", look::kLamp, 0.1f);
    Canvas plate("Plate", 128, 32, vec4(0.96f, 0.96f, 0.94f, 1));
    plate.Rect(0, 0, 128, 2, vec4(0.1f, 0.1f, 0.1f, 1));
    plate.Rect(0, 30, 128, 32, vec4(0.1f, 0.1f, 0.1f, 1));
    plate.Rect(0, 0, 2, 32, vec4(0.1f, 0.1f, 0.1f, 1));
    plate.Rect(126, 0, 128, 32, vec4(0.1f, 0.1f, 0.1f, 1));
    plate.Rect(2, 2, 14, 30, vec4(0.1f, 0.25f, 0.7f, 1)); // the country strip
    plate.Text(plateText, 70, 16, 3, vec4(0.08f, 0.08f, 0.1f, 1));
    l.plate = m.Mat("Plate", vec4(1), 0.5f, 0, vec3(0), m.AddPicture(plate.Take()));
    return l;
}

// A wheel round its node's origin, its axle along x and its outer face towards `side` (-1 left).
void Wheel(Shaper& s, const Looks& l, float side, float r, float w, float rimShare = 0.62f) {
    const float rim = r * rimShare;
    std::vector<vec2> tyre = {{rim * 0.9f, -w / 2}, {r - 0.04f, -w / 2}, {r, -w / 2 + 0.04f},
                              {r, w / 2 - 0.04f},   {r - 0.04f, w / 2},  {rim, w / 2}};
    std::vector<vec2> dish = {{rim, w / 2 - 0.01f}, {rim * 0.3f, w / 2 - 0.05f}, {0, w / 2 - 0.03f}};
    // Built for the right side; the left one is its mirror.
    auto flip = [&](std::vector<vec2> p) {
        if (side < 0) {
            for (vec2& q : p)
                q.y = -q.y;
            std::reverse(p.begin(), p.end());
        }
        return p;
    };
    s.Lathe(l.tyre, vec3(0), vec3(1, 0, 0), flip(tyre), 12, true);
    // The dish faces out: its profile runs from the rim in to the hub.
    s.Lathe(l.rim, vec3(0), vec3(1, 0, 0), flip(dish), 12);
    // Five spokes, so a turning wheel is seen to turn.
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * kVehiclePi * static_cast<float>(k) / 5;
        const quat q = glm::angleAxis(a, vec3(1, 0, 0));
        s.Box(l.rim, q * vec3(0, rim * 0.5f, 0) + vec3(side * (w / 2 - 0.035f), 0, 0),
              vec3(0.04f, rim * 0.95f, 0.07f), 0, 1, q);
    }
}

// A lamp lens centred on its node: a rounded pad, its colour in the lens (vertex colour) so every
// lamp shares the one "Lamp" material.
void Lamp(ModelDesc& m, int parent, const std::string& name, vec3 at, vec2 size, vec4 tint, int mat) {
    const int n = m.AddNode(name, parent, at);
    Shaper s(m, n);
    s.Tint(tint);
    s.Box(mat, vec3(0), vec3(size.x, size.y, 0.06f));
}

struct VehicleFrame {
    float front = 0, back = 0; // z of the body's ends
    float length, width, height, clearance, wheelRadius, wheelWidth, rearAxle, frontAxle;
    float lampHeightFront, lampHeightRear, bumperHeight;
    float lampWidth = 0.3f;
    float rimShare = 0.62f;
};

// Wheels, lamps, indicators, bumpers and plates: what every road vehicle has where it has it.
void Running(ModelDesc& m, int body, const Looks& l, const VehicleFrame& v) {
    const float hw = v.width / 2;
    const float x = hw + 0.035f - v.wheelWidth / 2; // the tyres stand just proud of the body
    const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = i < 2 ? v.frontAxle : v.rearAxle;
        const int n = m.AddNode(names[i], -1, vec3(side * x, v.wheelRadius, z));
        Shaper s(m, n);
        Wheel(s, l, side, v.wheelRadius, v.wheelWidth, v.rimShare);
    }
    const vec4 head(1.0f, 0.97f, 0.88f, 1), brake(0.8f, 0.06f, 0.05f, 1), amber(1.0f, 0.55f, 0.05f, 1);
    const float lx = hw - 0.12f - v.lampWidth / 2;
    const float zf = v.front + 0.005f, zr = v.back - 0.005f;
    Lamp(m, -1, "HeadLight_L", vec3(-lx, v.lampHeightFront, zf), vec2(v.lampWidth, 0.13f), head, l.lamp);
    Lamp(m, -1, "HeadLight_R", vec3(lx, v.lampHeightFront, zf), vec2(v.lampWidth, 0.13f), head, l.lamp);
    Lamp(m, -1, "BrakeLight_L", vec3(-lx, v.lampHeightRear, zr), vec2(v.lampWidth, 0.14f), brake, l.lamp);
    Lamp(m, -1, "BrakeLight_R", vec3(lx, v.lampHeightRear, zr), vec2(v.lampWidth, 0.14f), brake, l.lamp);
    const float ix = hw - 0.07f;
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        const int group = m.AddNode("Indicator_" + s);
        Lamp(m, group, "Indicator_F" + s, vec3(side * ix, v.lampHeightFront, zf), vec2(0.1f, 0.09f), amber,
             l.lamp);
        Lamp(m, group, "Indicator_R" + s, vec3(side * ix, v.lampHeightRear, zr), vec2(0.1f, 0.09f), amber,
             l.lamp);
    }
    // Bumpers across both ends with the plates on them.
    for (float end : {1.0f, -1.0f}) {
        const int bumper = m.AddNode(end > 0 ? "Bumper_F" : "Bumper_R", body);
        Shaper s(m, bumper);
        const float z = (end > 0 ? v.front : v.back) + end * 0.02f;
        s.Box(l.trim, vec3(0, v.bumperHeight, z), vec3(v.width - 0.06f, 0.2f, 0.16f), 0.06f, 1);
        s.Box(l.chrome, vec3(0, v.bumperHeight + 0.07f, z + end * 0.075f),
              vec3(v.width - 0.4f, 0.025f, 0.02f), 0.008f);
        const int plate = m.AddNode(end > 0 ? "Plate_F" : "Plate_R", body);
        Shaper p(m, plate);
        // Read from in front the picture's right is -x, from behind +x.
        p.Panel(l.plate, vec3(0, v.bumperHeight - 0.01f, z + end * 0.082f), vec3(-end, 0, 0), vec3(0, 1, 0),
                vec2(0.52f, 0.12f), vec3(0, 0, end));
    }
}

// A dark band round each wheel on the body's side, so the wheels sit in arches.
void Arches(Shaper& s, const Looks& l, const VehicleFrame& v, float bottom) {
    const float hw = v.width / 2;
    const float r0 = v.wheelRadius + 0.015f, r1 = v.wheelRadius + 0.08f;
    for (float z : {v.frontAxle, v.rearAxle})
        for (float side : {-1.0f, 1.0f}) {
            const vec3 c(side * (hw + 0.004f), v.wheelRadius, z);
            // Only where the body's side is: above its underside.
            const float low = std::asin(std::clamp((bottom - v.wheelRadius) / r1, -1.0f, 1.0f));
            const int steps = 14;
            for (int k = 0; k < steps; ++k) {
                const float a0 = low + (kVehiclePi - 2 * low) * static_cast<float>(k) / steps;
                const float a1 = low + (kVehiclePi - 2 * low) * static_cast<float>(k + 1) / steps;
                auto at = [&](float a, float r) { return c + vec3(0, std::sin(a) * r, std::cos(a) * r); };
                s.Quad(l.trim, at(a0, r0), at(a0, r1), at(a1, r1), at(a1, r0), vec3(side, 0, 0));
            }
        }
}

bool MakeCar(const Request& r, ModelDesc& m, std::string* error) {
    if (!r.car) {
        *error = "no car in cars.json names the model " + r.path;
        return false;
    }
    const std::string styleName =
        r.entry && r.entry->contains("style") ? (*r.entry)["style"].get<std::string>() : "";
    const Style* st = FindStyle(styleName);
    if (!st) {
        *error = "unknown car style '" + styleName + "'";
        return false;
    }
    const CarEntry& car = *r.car;
    // The body sits inside the car's size: tyres, bumpers, a bull bar or a spare wheel reach out to it.
    const float rearRoom = st->spare ? 0.22f : 0.0f, frontRoom = st->bullbar ? 0.07f : 0.0f;
    const float H = car.size.y, L = car.size.z - 0.2f - rearRoom - frontRoom,
                zMid = (rearRoom - frontRoom) / 2;
    const float W = car.size.x - 0.08f;
    const float hw = W / 2, clr = st->clearance;
    const float belt = clr + (H - clr) * (1 - car.cabin.y);
    const float waist = belt - clr;
    const float roofHalf = hw * car.cabin.x * 0.9f;
    char plate[16];
    std::snprintf(plate, sizeof plate, "DS %03d", 100 + car.number * 37 % 900);
    Looks l = MakeLooks(m, car.color, plate);

    // The side profile, back to front.
    const float roofLength = std::clamp(car.cabin.z * 0.8f, 0.12f, 0.8f);
    const float roofRear = std::clamp(st->roofRear, 0.04f, 0.9f);
    const float roofFront = std::clamp(roofRear + roofLength, roofRear + 0.05f, 0.93f);
    const float rearBase = std::max(0.03f, roofRear - st->rearRun);
    const float wsBase = std::min(0.95f, roofFront + st->windscreenRun);
    const float deckTop = clr + waist * st->deck, noseTop = clr + waist * st->nose,
                tailTop = clr + waist * st->tail;
    std::vector<Station> profile;
    if (st->bed) {
        // The load bed: low floor behind the cab, walls added below.
        const float floor = belt - 0.4f;
        profile = {{0, floor, clr + 0.1f},
                   {0.025f, floor, clr},
                   {rearBase - 0.01f, floor, clr},
                   {rearBase, belt, clr}};
    } else {
        profile.push_back({0, tailTop, clr + 0.1f});
        profile.push_back({0.025f, rearBase > 0.04f ? deckTop : belt, clr});
        if (rearBase > 0.04f) profile.push_back({rearBase, std::max(deckTop, belt), clr});
    }
    // Posts between the side windows: narrow steps in the roof where the glass stops.
    std::vector<float> posts;
    for (int k = 1; k <= st->pillars; ++k)
        posts.push_back(roofRear +
                        (roofFront - roofRear) * static_cast<float>(k) / static_cast<float>(st->pillars + 1));
    profile.push_back({roofRear, H, clr});
    for (float p : posts) {
        profile.push_back({p - 0.012f, H, clr});
        profile.push_back({p + 0.012f, H, clr});
    }
    profile.push_back({roofFront, H, clr});
    profile.push_back({wsBase, belt, clr});
    // The bonnet curves down to the nose.
    const float hoodTop = clr + waist * st->hood;
    profile.push_back({(wsBase + 0.975f) / 2, std::min(belt, hoodTop), clr});
    profile.push_back({0.975f, noseTop, clr});
    profile.push_back({1, noseTop - 0.05f, clr + 0.1f});
    profile = Chamfer(profile, 0.02f);

    auto isPost = [&](float f0, float f1) {
        for (float p : posts)
            if (std::fabs((f0 + f1) / 2 - p) < 0.013f) return true;
        return false;
    };

    const int body = m.AddNode("Body");
    const int glassNode = m.AddNode("Glass");
    {
        Shaper s(m, body);
        std::vector<std::vector<vec3>> rings;
        std::vector<float> glassShare;
        const float shoulder = 0.07f, round = 0.1f;
        for (const Station& p : profile) {
            const float z = zMid + (p.f - 0.5f) * L;
            const float sideTop = std::min(belt, p.top);
            const float g = std::clamp((p.top - sideTop) / std::max(H - belt, 0.05f), 0.0f, 1.0f);
            const float sideHeight = sideTop - p.bottom;
            const float s0 = std::min(shoulder, sideHeight * 0.3f);
            const float r0 = std::min(round, sideHeight * 0.3f);
            const float half = hw - 1.5f * shoulder + (roofHalf - (hw - 1.5f * shoulder)) * g;
            const float c = 0.09f * g;
            // Round the section: tucked in at the sill, widest low on the door, in again at the waist.
            const vec2 left[7] = {{-(hw - r0 - 0.03f), p.bottom},
                                  {-(hw - 0.035f), p.bottom + r0},
                                  {-hw, p.bottom + sideHeight * 0.45f},
                                  {-(hw - 0.02f), sideTop - s0},
                                  {-(hw - 0.6f * s0 - 0.02f), sideTop},
                                  {-(half + c), p.top - c * 0.8f},
                                  {-half, p.top}};
            std::vector<vec3> ring;
            for (int k = 0; k < 7; ++k)
                ring.push_back(vec3(left[k], z));
            for (int k = 6; k >= 0; --k)
                ring.push_back(vec3(-left[k].x, left[k].y, z));
            rings.push_back(ring);
            glassShare.push_back(g);
        }
        s.Loft(
            rings,
            [&](int i, int edge) {
                const Station &a = profile[static_cast<size_t>(i)], &b = profile[static_cast<size_t>(i) + 1];
                const bool glazed = std::max(glassShare[static_cast<size_t>(i)],
                                             glassShare[static_cast<size_t>(i) + 1]) > 0.02f;
                if (edge == 13) return l.trim;                                               // underneath
                if ((edge == 4 || edge == 8) && glazed && !isPost(a.f, b.f)) return l.glass; // side windows
                if (edge == 6 && glazed) {
                    const float slope = std::fabs(b.top - a.top) / std::max((b.f - a.f) * L, 1e-3f);
                    if (slope > 0.45f) return l.glass; // windscreen and rear window
                }
                return l.paint;
            },
            l.paint);
        // The glass is a node of its own.
        m.nodes[static_cast<size_t>(glassNode)].mesh[l.glass] =
            std::move(m.nodes[static_cast<size_t>(body)].mesh[l.glass]);
        m.nodes[static_cast<size_t>(body)].mesh.erase(l.glass);
    }

    VehicleFrame v;
    v.length = L;
    v.front = zMid + L / 2;
    v.back = zMid - L / 2;
    v.width = W;
    v.height = H;
    v.clearance = clr;
    v.wheelRadius = st->wheelRadius;
    v.wheelWidth = st->wheelWidth;
    v.rearAxle = zMid + (st->rearAxle - 0.5f) * L;
    v.frontAxle = zMid + (st->frontAxle - 0.5f) * L;
    v.lampHeightFront = std::max(clr + 0.22f, noseTop - 0.13f);
    v.lampHeightRear = std::max(clr + 0.24f, tailTop - 0.12f);
    v.bumperHeight = clr + 0.1f;
    v.lampWidth = st->nose < 0.6f ? 0.36f : 0.3f;
    v.rimShare = st->rimShare;
    {
        Shaper s(m, body);
        Arches(s, l, v, clr);
        // The grille between the headlights.
        s.Panel(l.trim, vec3(0, v.lampHeightFront, zMid + L / 2 + 0.004f), vec3(-1, 0, 0), vec3(0, 1, 0),
                vec2(W - 2 * (0.12f + v.lampWidth) - 0.3f, 0.1f), vec3(0, 0, 1));
        if (st->bed) {
            const float floor = belt - 0.4f, zBack = zMid - L / 2, zCab = zMid + (rearBase - 0.5f) * L;
            for (float side : {-1.0f, 1.0f})
                s.Box(l.paint, vec3(side * (hw - 0.05f), (floor + belt) / 2, (zBack + zCab) / 2),
                      vec3(0.1f, belt - floor, zCab - zBack), 0.03f);
            s.Box(l.paint, vec3(0, (floor + belt) / 2, zBack + 0.05f), vec3(W - 0.1f, belt - floor, 0.1f),
                  0.03f);
            s.Box(l.trim, vec3(0, floor + 0.01f, (zBack + zCab) / 2),
                  vec3(W - 0.2f, 0.02f, zCab - zBack - 0.15f));
        }
        if (st->rails)
            for (float side : {-1.0f, 1.0f})
                s.Box(
                    l.trim,
                    vec3(side * roofHalf * 0.8f, H + 0.035f, zMid + ((roofRear + roofFront) / 2 - 0.5f) * L),
                    vec3(0.05f, 0.05f, roofLength * L * 0.9f), 0.015f);
        if (st->spoiler) {
            const float z = zMid - L / 2 + 0.22f, y = tailTop + 0.2f;
            s.Box(l.trim, vec3(0, y, z), vec3(W * 0.86f, 0.04f, 0.26f), 0.015f);
            for (float side : {-1.0f, 1.0f})
                s.Box(l.trim, vec3(side * W * 0.3f, (y + tailTop) / 2, z), vec3(0.04f, y - tailTop, 0.1f));
        }
        if (st->intake)
            for (float side : {-1.0f, 1.0f})
                s.Panel(l.trim, vec3(side * (hw + 0.003f), clr + waist * 0.55f, -L * 0.12f), vec3(0, 0, 1),
                        vec3(0, 1, 0), vec2(L * 0.16f, waist * 0.35f), vec3(side, 0, 0));
        if (st->slidingDoor)
            for (float side : {-1.0f, 1.0f})
                s.Panel(l.trim, vec3(side * (hw + 0.003f), (clr + belt) / 2 + 0.05f, L * 0.05f),
                        vec3(0, 0, 1), vec3(0, 1, 0), vec2(0.025f, belt - clr - 0.2f), vec3(side, 0, 0));
        if (st->bullbar) {
            const float z = zMid + L / 2 + 0.14f;
            s.Box(l.chrome, vec3(0, noseTop - 0.05f, z), vec3(W * 0.6f, 0.05f, 0.05f), 0.02f);
            for (float side : {-1.0f, 1.0f})
                s.Box(l.chrome, vec3(side * W * 0.28f, (clr + noseTop) / 2, z),
                      vec3(0.05f, noseTop - clr, 0.05f), 0.02f);
        }
    }
    if (st->spare) {
        const int n =
            m.AddNode("SpareWheel", body, vec3(0, belt - 0.05f, zMid - L / 2 - st->wheelWidth / 2 - 0.02f));
        m.nodes[static_cast<size_t>(n)].rotation = glm::angleAxis(kVehiclePi / 2, vec3(0, 1, 0));
        Shaper s(m, n);
        Wheel(s, l, -1, st->wheelRadius * 0.95f, st->wheelWidth, st->rimShare);
    }
    // The wipers lie on the windscreen just above its foot, each hinged at its outer end.
    {
        const float zFoot = zMid + (wsBase - 0.5f) * L, zTop = zMid + (roofFront - 0.5f) * L;
        const vec3 up = glm::normalize(vec3(0, H - belt, zTop - zFoot));
        const float tilt = std::atan2(zFoot - zTop, H - belt); // the screen's lean back from upright
        const vec3 along = up * 0.06f + vec3(0, belt, zFoot);
        for (float side : {-1.0f, 1.0f}) {
            const int n =
                m.AddNode(side < 0 ? "Wiper_L" : "Wiper_R", -1, along + vec3(side * roofHalf * 0.15f, 0, 0));
            m.nodes[static_cast<size_t>(n)].rotation = glm::angleAxis(tilt - kVehiclePi / 2, vec3(1, 0, 0));
            Shaper s(m, n);
            // The blade runs inwards along the glass, raised a little off it.
            s.Box(l.trim, vec3(-side * roofHalf * 0.32f, 0.02f, 0), vec3(roofHalf * 0.62f, 0.025f, 0.03f));
        }
    }
    // The mirrors at the foot of the windscreen.
    for (float side : {-1.0f, 1.0f}) {
        const int n = m.AddNode(side < 0 ? "Mirror_L" : "Mirror_R", body,
                                vec3(side * (hw + 0.08f), belt + 0.07f, zMid + (wsBase - 0.5f) * L - 0.12f));
        Shaper s(m, n);
        s.Box(l.paint, vec3(0), vec3(0.17f, 0.11f, 0.1f), 0.03f);
        s.Box(l.trim, vec3(-side * 0.08f, -0.02f, 0.02f), vec3(0.06f, 0.04f, 0.05f));
        s.Panel(l.chrome, vec3(0, 0, -0.052f), vec3(1, 0, 0), vec3(0, 1, 0), vec2(0.14f, 0.08f),
                vec3(0, 0, -1));
    }
    Running(m, body, l, v);
    return true;
}

// A boxy long vehicle: the bus (windows all along) or the delivery truck (a cab and a box).
bool MakeBoxVehicle(const Request& r, ModelDesc& m, bool bus) {
    // Town sized: short enough to take the city's corners in its lane.
    const float W = bus ? 2.5f : 2.3f, H = bus ? 3.0f : 3.1f, L = bus ? 8.0f : 6.2f;
    const float clr = 0.3f, wr = 0.48f;
    (void)r;
    Looks l = MakeLooks(m, bus ? vec4(0.95f, 0.75f, 0.1f, 1) : vec4(0.92f, 0.92f, 0.9f, 1),
                        bus ? "BUS 21" : "DEL 07");
    const int body = m.AddNode("Body");
    const int glassNode = m.AddNode("Glass");
    Shaper s(m, body);
    Shaper g(m, glassNode);
    const float hw = W / 2;
    if (bus) {
        s.Box(l.paint, vec3(0, (clr + H) / 2, 0), vec3(W, H - clr, L), 0.18f, 2);
        s.Box(l.trim, vec3(0, clr + 0.25f, 0), vec3(W + 0.02f, 0.3f, L - 0.5f), 0.05f);
        // A band of windows down both sides and a big windscreen.
        const int n = 6;
        for (int k = 0; k < n; ++k) {
            const float z = -L / 2 + 0.9f + (L - 2.2f) * (static_cast<float>(k) + 0.5f) / n;
            for (float side : {-1.0f, 1.0f})
                g.Panel(l.glass, vec3(side * (hw + 0.005f), H - 0.85f, z), vec3(0, 0, 1), vec3(0, 1, 0),
                        vec2((L - 2.2f) / n - 0.15f, 0.9f), vec3(side, 0, 0));
        }
        g.Panel(l.glass, vec3(0, H - 1.0f, L / 2 + 0.005f), vec3(-1, 0, 0), vec3(0, 1, 0),
                vec2(W - 0.3f, 1.3f), vec3(0, 0, 1));
        g.Panel(l.glass, vec3(0, H - 0.8f, -L / 2 - 0.005f), vec3(1, 0, 0), vec3(0, 1, 0),
                vec2(W - 0.5f, 0.8f), vec3(0, 0, -1));
        // The doors, dark strips on the kerb side.
        for (float z : {L / 2 - 1.1f, -0.4f})
            s.Panel(l.trim, vec3(hw + 0.006f, (clr + H) / 2 - 0.2f, z), vec3(0, 0, 1), vec3(0, 1, 0),
                    vec2(1.0f, H - clr - 0.8f), vec3(1, 0, 0));
        // The route sign over the windscreen.
        Canvas sign("Route", 128, 32, vec4(0.05f, 0.05f, 0.05f, 1));
        sign.Text("21 CENTRE", 64, 16, 2.5f, vec4(1.0f, 0.65f, 0.1f, 1));
        const int signMat =
            m.Mat("RouteSign", vec4(1), 0.5f, 0, vec3(0.2f, 0.13f, 0.02f), m.AddPicture(sign.Take()));
        s.Panel(signMat, vec3(0, H - 0.22f, L / 2 + 0.01f), vec3(-1, 0, 0), vec3(0, 1, 0),
                vec2(W - 0.6f, 0.28f), vec3(0, 0, 1));
    } else {
        const float cabL = 1.9f, boxZ = -L / 2 + (L - cabL) / 2;
        // The cab: a rounded front with a tall windscreen.
        s.Box(l.paint, vec3(0, (clr + 2.4f) / 2, L / 2 - cabL / 2), vec3(W, 2.4f - clr, cabL), 0.2f, 2);
        g.Panel(l.glass, vec3(0, 1.85f, L / 2 + 0.005f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(W - 0.3f, 0.8f),
                vec3(0, 0, 1));
        for (float side : {-1.0f, 1.0f})
            g.Panel(l.glass, vec3(side * (hw + 0.005f), 1.85f, L / 2 - 0.7f), vec3(0, 0, 1), vec3(0, 1, 0),
                    vec2(0.8f, 0.7f), vec3(side, 0, 0));
        // The load box behind, in its own colour with the firm's stripe.
        const int box = m.Mat("CargoBox", vec4(0.93f, 0.94f, 0.95f, 1), 0.6f);
        const int stripe = m.Mat("Stripe", vec4(0.15f, 0.45f, 0.85f, 1), 0.5f);
        s.Box(box, vec3(0, (clr + 0.2f + H) / 2, boxZ), vec3(W + 0.05f, H - clr - 0.2f, L - cabL - 0.1f),
              0.06f);
        for (float side : {-1.0f, 1.0f})
            s.Panel(stripe, vec3(side * (hw + 0.03f), 1.6f, boxZ), vec3(0, 0, 1), vec3(0, 1, 0),
                    vec2(L - cabL - 0.6f, 0.35f), vec3(side, 0, 0));
        s.Box(l.trim, vec3(0, clr + 0.15f, 0), vec3(W - 0.3f, 0.25f, L - 0.4f));
    }
    VehicleFrame v;
    v.length = L;
    v.width = W;
    v.height = H;
    v.clearance = clr;
    v.wheelRadius = wr;
    v.wheelWidth = 0.3f;
    v.front = L / 2;
    v.back = -L / 2;
    v.rearAxle = -L / 2 + (bus ? 1.8f : 1.3f);
    v.frontAxle = L / 2 - (bus ? 1.7f : 1.1f);
    v.lampHeightFront = 0.75f;
    v.lampHeightRear = 0.85f;
    v.bumperHeight = clr + 0.12f;
    Arches(s, l, v, clr);
    Running(m, body, l, v);
    return true;
}

// The train: a locomotive with its cab at the back, or a wagon; 3 m wide, on the rails' gauge.
bool MakeTrain(ModelDesc& m, bool engine) {
    const int paint =
        m.Mat("Paint", engine ? vec4(0.85f, 0.15f, 0.12f, 1) : vec4(0.2f, 0.32f, 0.6f, 1), 0.45f, 0.1f);
    const int trim = m.Mat("Trim", look::kTrim, 0.8f);
    const int glass = m.Mat("Glass", look::kGlass, 0.1f, 0.2f);
    const int steel = m.Mat("Steel", vec4(0.35f, 0.36f, 0.38f, 1), 0.5f, 0.7f);
    const int yellow = m.Mat("Warning", vec4(0.98f, 0.8f, 0.1f, 1), 0.5f);
    const int body = m.AddNode("Body");
    Shaper s(m, body);
    const float L = 14, W = 3;
    // The frame and bogies, and the wheels as discs.
    s.Box(trim, vec3(0, 0.95f, 0), vec3(W - 0.2f, 0.35f, L), 0.05f);
    for (float z : {-L / 2 + 2.2f, L / 2 - 2.2f}) {
        s.Box(steel, vec3(0, 0.55f, z), vec3(W - 0.5f, 0.4f, 2.6f), 0.05f);
        for (float dz : {-0.8f, 0.8f})
            for (float side : {-1.0f, 1.0f})
                s.Lathe(steel, vec3(side * 0.75f, 0.5f, z + dz), vec3(side, 0, 0),
                        {{0, -0.06f}, {0.45f, -0.06f}, {0.45f, 0.06f}, {0, 0.06f}}, 12);
    }
    if (engine) {
        // The long hood, a cab at the back and a sloped nose at the front.
        s.Box(paint, vec3(0, 2.2f, 1.2f), vec3(W - 0.7f, 2.2f, L - 4.6f), 0.25f, 2);
        s.Box(paint, vec3(0, 2.6f, -L / 2 + 1.9f), vec3(W, 3.0f, 3.6f), 0.2f, 2);
        s.Box(trim, vec3(0, 4.15f, -L / 2 + 1.9f), vec3(W - 0.2f, 0.12f, 3.4f), 0.05f);
        for (float side : {-1.0f, 1.0f})
            s.Panel(glass, vec3(side * (W / 2 + 0.005f), 3.3f, -L / 2 + 1.9f), vec3(0, 0, 1), vec3(0, 1, 0),
                    vec2(2.2f, 0.9f), vec3(side, 0, 0));
        s.Panel(glass, vec3(0, 3.3f, -L / 2 + 3.705f), vec3(-1, 0, 0), vec3(0, 1, 0), vec2(2.4f, 0.9f),
                vec3(0, 0, 1));
        // Warning stripes across the nose and a headlamp.
        for (int k = 0; k < 5; ++k)
            s.Panel(k % 2 ? trim : yellow, vec3(-1.1f + 0.55f * static_cast<float>(k), 1.35f, L / 2 + 0.01f),
                    vec3(-1, 0, 0), vec3(0, 1, 0), vec2(0.55f, 0.35f), vec3(0, 0, 1));
        const int lamp = m.Mat("Lamp", look::kLamp, 0.1f, 0, vec3(0.9f, 0.85f, 0.6f));
        s.Lathe(lamp, vec3(0, 2.9f, L / 2 - 1.2f + 0.02f), vec3(0, 0, 1),
                {{0, -0.05f}, {0.22f, -0.05f}, {0.22f, 0.05f}, {0, 0.05f}}, 12);
    } else {
        // A covered goods wagon with ribs and a sliding door.
        s.Box(paint, vec3(0, 2.55f, 0), vec3(W, 2.9f, L - 0.4f), 0.12f, 2);
        s.Box(steel, vec3(0, 4.05f, 0), vec3(W - 0.3f, 0.15f, L - 0.6f), 0.07f);
        for (int k = -4; k <= 4; ++k)
            for (float side : {-1.0f, 1.0f})
                s.Box(trim, vec3(side * (W / 2 + 0.02f), 2.55f, static_cast<float>(k) * 1.5f),
                      vec3(0.06f, 2.8f, 0.12f));
        for (float side : {-1.0f, 1.0f})
            s.Panel(steel, vec3(side * (W / 2 + 0.06f), 2.5f, 0), vec3(0, 0, 1), vec3(0, 1, 0),
                    vec2(2.6f, 2.4f), vec3(side, 0, 0));
    }
    return true;
}

} // namespace

const std::vector<std::string>& VehicleRecipes() {
    static const std::vector<std::string> names = {"car", "bus", "truck", "locomotive", "wagon"};
    return names;
}

bool MakeVehicle(const Request& r, ModelDesc& m, std::string* error) {
    if (r.recipe == "car") return MakeCar(r, m, error);
    if (r.recipe == "bus" || r.recipe == "truck") return MakeBoxVehicle(r, m, r.recipe == "bus");
    if (r.recipe == "locomotive" || r.recipe == "wagon") return MakeTrain(m, r.recipe == "locomotive");
    *error = "no vehicle recipe '" + r.recipe + "'";
    return false;
}

} // namespace modelgen
