// Building the career city's entities from the registered layout.
//
// Index of this file:
// - Hinges
// - The builder
// - Ground, roads, sidewalks and markings
// - Traffic lights
// - Railway crossing and opening bridge
// - Pedestrians and traffic
// - Building the city
#include "content/City.h"

#include "content/Cars.h"
#include "content/ModelKit.h"
#include "content/ModelNodes.h"

#include "career/AccidentDetector.h"
#include "career/GameManager.h"
#include "world/BarrierAnimations.h"
#include "world/BridgeAllow.h"
#include "world/Civilian_move.h"
#include "world/Enabler.h"
#include "world/FoldingBridge.h"
#include "world/ShipTrigger.h"
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"
#include "world/TrainAllow.h"
#include "world/TrainStopper.h"
#include "world/WalkCycle.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveType.h"
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"
#include "traffic/RoadTraffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::Vector3;

constexpr std::array<Vector2, 4> kLaneHeading = {Vector2(0, 1), Vector2(1, 0), Vector2(0, -1),
                                                 Vector2(-1, 0)};
constexpr std::array<const char*, 4> kPoleName = {"Northbound", "Eastbound", "Southbound", "Westbound"};
// Metres between street lamps (and between trees, half way between them).
constexpr float kLampSpacing = 40;
// The cell with the petrol station on its south side: block (3, 0), its south-east cell.
constexpr uint32_t kPetrolCell = 3 * 64 + 0 * 8 + 2;

// ==== Hinges ====

// Swings a barrier boom or a bridge leaf after an animation bool, since the animators here only hold
// state, and holds the traffic with a stop line while the bool is set.
class CityHinge : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> sources; // any one set counts
    // Read from the animators in sources, so it must match the bool that is set on them:
    // "SignalOn" for the arms, "ShipAllow" for the bridge leaves.
    std::string boolName;
    // Its local rotation is overwritten by Pose(), so this should be a plain pivot entity with the
    // visible shape hanging from it.
    engine::Ref<Entity> part;
    Vector3 axis{1, 0, 0};
    float setAngle = 0;   // degrees while the bool is set
    float clearAngle = 0; // degrees while it is not
    float speed = 60;     // degrees per second
    // Optional; the bridge leaves leave it empty and so change no layer.
    engine::Ref<Entity> stop;
    // The current angle in degrees. Arm() sets it to the resting angle before play, while the
    // leaves rest at 0 and keep the default.
    float angle = 0;

    // Builds the rotation afresh from angle instead of adding to the old one, so no rounding error
    // piles up over frames.
    void Pose() {
        if (Entity* p = part.Get()) p->transform.localRotation = glm::angleAxis(glm::radians(angle), axis);
    }
    void Update() override {
        bool set = false;
        for (auto& a : sources)
            if (a && a->GetBool(boolName)) set = true;
        const float target = set ? setAngle : clearAngle;
        const float step = speed * engine::Time::deltaTime();
        // Moves towards the target and clamps there, so a long frame cannot overshoot. From -80
        // towards 0 at 60 degrees per second, a 0.1 s frame gives -74; from -3 the same step lands
        // exactly on 0.
        angle = angle < target ? std::min(target, angle + step) : std::max(target, angle - step);
        Pose();
        // The layer follows the bool and not the angle, so it changes in the frame the bool flips,
        // while the part may still be swinging.
        if (Entity* s = stop.Get())
            s->layer = engine::LayerMask::NameToLayer(set ? "Player" : "StopCollider");
    }
    std::string TypeName() const override { return "CityHinge"; }
};

// ==== The builder ====

uint32_t Next(uint32_t* s) {
    *s = *s * 1664525u + 1013904223u;
    return *s >> 8;
}
// Uses 16 of the 24 bits and divides by 65535, so both 0 and 1 can come out and a building can
// reach its full maximum height.
float Random01(uint32_t* s) {
    return static_cast<float>(Next(s) & 0xffff) / 65535.0f;
}

// The centre line of one sidewalk piece, as (x, z) ends. Stretch() collects these and
// Pedestrians() picks its routes from them.
struct Walkway {
    Vector2 a, b;
};

class Builder {
public:
    // Keeps references only, so the world and the layout must outlive the builder.
    Builder(engine::World& w, const CityData& d) : w_(w), d_(d) {}

    Entity* Build(bool withTraffic) {
        root_ = w_.CreateEntity("City");
        // Small things fade from the picture well before the buildings do.
        for (const char* small : {"Town/Bench", "Town/Bin", "Town/Hydrant", "Town/BusStop",
                                  "Town/SignSpeed40", "Town/SignSpeed20", "Town/Hedge", "Cars/Hatchback",
                                  "Cars/Sedan", "Cars/Estate", "Cars/Van", "Cars/SUV"})
            scenery_.DrawDistance(small, 120);
        for (const char* street :
             {"Town/StreetLamp", "Town/TreeBroadleaf", "Town/TreeRound", "Town/TreePine"})
            scenery_.DrawDistance(street, 180);
        Ground();
        for (int i = 0; i < 9; ++i)
            chunks_[static_cast<size_t>(i)] = w_.CreateEntity("Chunk" + std::to_string(i + 1), root_);
        for (int i = 0; i < 9; ++i) {
            far_[static_cast<size_t>(i)] = w_.CreateEntity("Chunk" + std::to_string(i + 1) + "Far", root_);
            far_[static_cast<size_t>(i)]->SetActive(false);
        }
        Roads();
        Buildings();
        Edge();
        FarViews();
        Enablers();
        Signals();
        Entity* railway = w_.CreateEntity("Railway", root_);
        Entity* bridge = w_.CreateEntity("Bridge", root_);
        Entity* population = w_.CreateEntity("Population", root_);
        Ship(bridge, population); // first: the bridge finds the population's first path mover
        Train(railway, population);
        Bridge(bridge);
        Pedestrians(w_.CreateEntity("Pedestrians", population));
        if (withTraffic) Traffic();
        scenery_.Flush(w_);
        return root_;
    }

private:
    engine::World& w_;
    const CityData& d_;
    Entity* root_ = nullptr;
    std::array<Entity*, 9> chunks_{};
    std::array<Entity*, 9> far_{};
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::vector<Walkway> walkways_;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
    // The town's buildings, trees and street furniture, one entity per chunk and model.
    SceneryBatch scenery_;
    // Devices with little memory get the buildings but no trees, lamps and benches.
    bool decorated_ = engine::Device::systemMemorySize() > GameManager::kLowMemoryMB;

    float Half() const { return d_.roadWidth / 2; }

    // A name that the layout gives no colour for is painted white instead of failing.
    std::shared_ptr<engine::Material> Paint(const std::string& name) {
        auto& m = materials_[name];
        if (!m) {
            m = std::make_shared<engine::Material>("Standard");
            m->name = name;
            auto it = d_.colours.find(name);
            m->SetColor(it != d_.colours.end() ? it->second : engine::Color::White());
        }
        return m;
    }
    // The colour counts only on the first call for a name; later calls get the cached material
    // whatever they pass. Names must therefore differ wherever colours do, as "building0" and
    // "building1" do.
    std::shared_ptr<engine::Material> Paint(const std::string& name, const engine::Color& c) {
        auto& m = materials_[name];
        if (!m) {
            m = std::make_shared<engine::Material>("Standard");
            m->name = name;
            m->SetColor(c);
        }
        return m;
    }
    // A shape of the given size centred at `at` (in the parent's space), sharing its colour.
    Entity* Shape(engine::PrimitiveType type, const std::string& name, Entity* parent, Vector3 at,
                  Vector3 size, std::shared_ptr<engine::Material> material) {
        Entity* e = w_.CreateEntity(name, parent);
        e->transform.localPosition = at;
        // The size is applied as scale, which children would inherit. Parts that carry other parts
        // are therefore made as plain entities with the shapes below them.
        e->transform.localScale = size;
        e->AddComponent<engine::MeshFilter>()->primitive = type;
        e->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return e;
    }
    Entity* Box(const std::string& name, Entity* parent, Vector3 at, Vector3 size,
                const std::string& colour) {
        return Shape(engine::PrimitiveType::Cube, name, parent, at, size, Paint(colour));
    }
    // A trigger box sized through the collider and not through the scale, so the entity keeps its
    // own scale. The position is in the parent's space, as with Shape().
    Entity* Volume(const std::string& name, Entity* parent, Vector3 at, Vector3 size) {
        Entity* e = w_.CreateEntity(name, parent);
        e->transform.localPosition = at;
        auto* box = e->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return e;
    }

    // A position exactly on a seam belongs to the chunk east or north of it, since the tests are
    // strict. Column 2 in row 1 gives index 5, the entity "Chunk6". Both seam lists need two
    // entries.
    int ChunkIndex(float x, float z) const {
        int col = x < d_.chunkSeamsX[0] ? 0 : x < d_.chunkSeamsX[1] ? 1 : 2;
        int row = z < d_.chunkSeamsZ[0] ? 0 : z < d_.chunkSeamsZ[1] ? 1 : 2;
        return row * 3 + col;
    }
    Entity* ChunkAt(float x, float z) { return chunks_[static_cast<size_t>(ChunkIndex(x, z))]; }

    // ==== Ground, roads, sidewalks and markings ====

    void Ground() {
        // Outer edge of the grid: with the default widths, 7 m of half road plus 3 m of sidewalk,
        // so a first avenue at x = 0 gives minX_ = -10. Both road lists must be non-empty.
        minX_ = d_.avenues.front() - Half() - d_.sidewalkWidth;
        maxX_ = d_.avenues.back() + Half() + d_.sidewalkWidth;
        minZ_ = d_.streets.front() - Half() - d_.sidewalkWidth;
        maxZ_ = d_.streets.back() + Half() + d_.sidewalkWidth;
        // Only the far end of an extension can widen the area. Testing it against both limits
        // covers extensions to the west and to the east alike.
        for (const auto& e : d_.extensions) {
            minX_ = std::min(minX_, e.to);
            maxX_ = std::max(maxX_, e.to);
        }
        const float margin = 200;
        Entity* g = w_.CreateEntity("Ground", root_);
        // The heights are staggered so that no two tops coincide: the grass ends at -0.2, the
        // river at -0.1 and the roads at 0. The water thus shows above the grass and below the
        // road surface.
        Box("Grass", g, Vector3((minX_ + maxX_) / 2, -0.7f, (minZ_ + maxZ_) / 2),
            Vector3(maxX_ - minX_ + 2 * margin, 1, maxZ_ - minZ_ + 2 * margin), "grass");
        Box("River", g, Vector3(d_.riverX, -0.6f, (minZ_ + maxZ_) / 2),
            Vector3(d_.riverWidth, 1, maxZ_ - minZ_ + 2 * margin), "water");
    }

    // Splits [a, b] at the chunk seams of that axis.
    std::vector<std::pair<float, float>> Split(float a, float b, const std::vector<float>& seams) const {
        // Returns at least one piece. Seams must be increasing, and one within 1 cm of either end
        // is ignored so that no sliver is made. [0, 300] with seams 100 and 200 gives (0, 100),
        // (100, 200) and (200, 300).
        std::vector<std::pair<float, float>> out;
        float from = a;
        for (float s : seams)
            if (s > from + 0.01f && s < b - 0.01f) {
                out.emplace_back(from, s);
                from = s;
            }
        out.emplace_back(from, b);
        return out;
    }

    // One stretch of road between crossings along x (alongX) or z at cross position c, from a to b
    // (each end at a crossing's edge, or a roundabout's): the surface, sidewalks on both sides, the
    // lines, the parked cars along the kerbs and the furniture. `one` makes it one way.
    void Stretch(bool alongX, float c, float a, float b, const CityData::OneWay* one = nullptr) {
        const CityData::RoadKind& kind = d_.KindOf(alongX, c);
        const float half = kind.width / 2;
        for (auto [p, q] : Split(a, b, alongX ? d_.chunkSeamsX : d_.chunkSeamsZ)) {
            const float mid = (p + q) / 2, len = q - p;
            auto at = [&](float across, float y) {
                return alongX ? Vector3(mid, y, c + across) : Vector3(c + across, y, mid);
            };
            auto size = [&](float across, float height) {
                return alongX ? Vector3(len, height, across) : Vector3(across, height, len);
            };
            Entity* chunk = alongX ? ChunkAt(mid, c) : ChunkAt(c, mid);
            Box("Road", chunk, at(0, -0.05f), size(kind.width, 0.1f), "road");
            // Two ways: the solid centre line, and dashes between the lanes of each way; one way:
            // dashes between its lanes.
            const int lanes = one ? 2 * kind.lanes : kind.lanes;
            if (!one) Box("CentreLine", chunk, at(0, 0.01f), size(0.3f, 0.02f), "centreLine");
            if (decorated_) {
                std::vector<float> dividers;
                for (int k = 1; k < lanes; ++k) {
                    const float off = (d_.LaneOffset(lanes, k - 1, one != nullptr) +
                                       d_.LaneOffset(lanes, k, one != nullptr)) /
                                      2;
                    dividers.push_back(off);
                    if (!one) dividers.push_back(-off);
                }
                const float dashYaw = alongX ? 90.0f : 0.0f;
                for (float off : dividers)
                    for (float d = 4; d + 3 <= len; d += 9)
                        scenery_.Add(chunk, "Town/LaneDash",
                                     alongX ? Vector3(p + d + 1.5f, 0, c + off)
                                            : Vector3(c + off, 0, p + d + 1.5f),
                                     dashYaw);
            }
            for (float side : {-1.0f, 1.0f}) {
                const float off = side * (half + d_.sidewalkWidth / 2);
                Box("Sidewalk", chunk, at(off, 0.075f), size(d_.sidewalkWidth, 0.15f), "sidewalk");
                Vector3 s = at(off, 0.15f), e = s;
                (alongX ? s.x : s.z) = p;
                (alongX ? e.x : e.z) = q;
                walkways_.push_back({Vector2(s.x, s.z), Vector2(e.x, e.z)});
                if (decorated_) {
                    Furnish(chunk, alongX, c, half, kind.speedLimit, p, q, side, p == a, q == b);
                    // A one-way street's two lanes take its width: no parking there.
                    if (kind.parking && !one) ParkAlong(chunk, alongX, c, half, p, q, side, p == a, q == b);
                }
            }
        }
        if (one && decorated_) OneWaySigns(alongX, c, half, a, b, *one);
    }

    // One side of a stretch of pavement: street lamps at the kerb, trees along the buildings, a
    // bench and a bin half way, a hydrant, a bus stop on the north-south roads, and the speed limit
    // for the traffic coming out of a crossing on this side (traffic keeps right: the -1 side
    // carries the traffic heading up the axis).
    void Furnish(Entity* chunk, bool alongX, float c, float half, float limitKmh, float p, float q,
                 float side, bool fromCrossing, bool toCrossing) {
        const float kerb = side * (half + 0.45f), inner = side * (half + d_.sidewalkWidth - 0.6f);
        const float y = 0.15f;
        auto at = [&](float along, float across) {
            return alongX ? Vector3(along, y, c + across) : Vector3(c + across, y, along);
        };
        // Facing the road from this side, and facing each way along it.
        const float toRoad = alongX ? (side > 0 ? 180.0f : 0.0f) : (side > 0 ? -90.0f : 90.0f);
        const float up = alongX ? 90.0f : 0.0f;
        const float len = q - p;
        const uint32_t key =
            static_cast<uint32_t>(std::lround(p * 7 + c * 13 + side * 101 + (alongX ? 5 : 0)));
        static const char* const trees[] = {"Town/TreeBroadleaf", "Town/TreeRound", "Town/TreePine"};
        for (float d = 12; d < len - 8; d += kLampSpacing)
            scenery_.Add(chunk, "Town/StreetLamp", at(p + d, kerb), toRoad);
        for (float d = 12 + kLampSpacing / 2; d < len - 8; d += kLampSpacing)
            scenery_.Add(chunk, trees[(key + static_cast<uint32_t>(d)) % 3], at(p + d, inner),
                         static_cast<float>((key * 37 + static_cast<uint32_t>(d)) % 360));
        if (len > 60) {
            scenery_.Add(chunk, "Town/Bench", at(p + len / 2, inner), toRoad);
            scenery_.Add(chunk, "Town/Bin", at(p + len / 2 + 1.6f, inner), 0);
        }
        if (side < 0 && len > 50) scenery_.Add(chunk, "Town/Hydrant", at(p + len * 0.3f, kerb), toRoad);
        if (!alongX && side > 0 && len > 90)
            scenery_.Add(chunk, "Town/BusStop", at(p + len * 0.7f, inner - 0.5f), toRoad);
        const char* limit = limitKmh <= 25   ? "Town/SignSpeed20"
                            : limitKmh >= 55 ? "Town/SignSpeed60"
                                             : "Town/SignSpeed40";
        if (side < 0 && fromCrossing && len > 30) scenery_.Add(chunk, limit, at(p + 8, kerb), up + 180);
        if (side > 0 && toCrossing && len > 30) scenery_.Add(chunk, limit, at(q - 8, kerb), up);
    }

    // Cars parked nose to tail in the lane along one kerb, facing the way the traffic beside them
    // drives, as many as the district beside them keeps there, clear of the crossings, the hydrant
    // and the bus stop. They are solid: a car that leaves its lane meets them. One box holds each
    // unbroken row (the gaps between its cars are too short for a car), since the physics pays for
    // every solid thing along the streets.
    void ParkAlong(Entity* chunk, bool alongX, float c, float half, float p, float q, float side,
                   bool fromCrossing, bool toCrossing) {
        static const char* const parked[] = {"Cars/Hatchback", "Cars/Sedan", "Cars/Estate", "Cars/Van",
                                             "Cars/SUV"};
        constexpr float kPitch = 6.5f, kCarLength = 4.3f;
        const float across = side * (half - 1.0f);
        const float yaw = alongX ? (side < 0 ? 90.0f : -90.0f) : (side < 0 ? 0.0f : 180.0f);
        const float len = q - p;
        // No parking near a crossing: a car turning in has the room to find its lane.
        const float from = p + (fromCrossing ? 30.0f : 3.0f), to = q - (toCrossing ? 30.0f : 3.0f);
        uint32_t rng =
            static_cast<uint32_t>(std::lround(p * 31 + c * 17 + side * 7 + (alongX ? 3 : 0))) * 2654435761u +
            99;
        const float hydrant = p + len * 0.3f, busStop = p + len * 0.7f;
        auto point = [&](float along) {
            return alongX ? Vector3(along, 0, c + across) : Vector3(c + across, 0, along);
        };
        float rowFrom = 0, rowTo = 0; // the middles of the row's first and last cars
        bool inRow = false;
        auto endRow = [&] {
            if (!inRow) return;
            inRow = false;
            const float length = rowTo - rowFrom + kCarLength;
            Entity* solid = w_.CreateEntity("ParkedCars", chunk);
            solid->transform.localPosition = point((rowFrom + rowTo) / 2) + Vector3(0, 0.75f, 0);
            solid->AddComponent<engine::BoxCollider>()->size =
                alongX ? Vector3(length, 1.5f, 1.8f) : Vector3(1.8f, 1.5f, length);
        };
        for (float d = from; d + 5 <= to; d += kPitch) {
            const float mid = d + 2.5f;
            const Vector3 spot = point(mid);
            // The block behind this kerb says how full its street is.
            const Vector3 behind = spot + (alongX ? Vector3(0, 0, side * 15) : Vector3(side * 15, 0, 0));
            const int district = d_.DistrictAt(behind.x, behind.z);
            const float share = district < 0 ? 0.2f : d_.districts[static_cast<size_t>(district)].kerbCars;
            const bool kept = (side < 0 && std::fabs(mid - hydrant) < 4) ||
                              (!alongX && side > 0 && std::fabs(mid - busStop) < 7);
            // A row ends at a chunk's seam too, so that each box stays with the chunk it stands in.
            if (kept || Random01(&rng) >= share || ChunkAt(spot.x, spot.z) != chunk) {
                endRow();
                continue;
            }
            scenery_.Add(chunk, parked[Next(&rng) % std::size(parked)], spot, yaw);
            if (!inRow) rowFrom = mid;
            inRow = true;
            rowTo = mid;
        }
        endRow();
    }

    // A one-way stretch: "one way" where its traffic comes in, "no entry" facing whoever would come
    // in at its other end, on both kerbs.
    void OneWaySigns(bool alongX, float c, float half, float a, float b, const CityData::OneWay& one) {
        const bool up = one.to > one.from; // the traffic drives up the axis
        const float in = up ? a : b, out = up ? b : a, step = up ? 1.0f : -1.0f;
        // A sign faces the traffic it speaks to: turned from that traffic's heading by half a turn.
        const float facingIn = alongX ? (up ? -90.0f : 90.0f) : (up ? 180.0f : 0.0f);
        for (float side : {-1.0f, 1.0f}) {
            const float kerb = side * (half + 0.45f);
            auto at = [&](float along) {
                return alongX ? Vector3(along, 0.15f, c + kerb) : Vector3(c + kerb, 0.15f, along);
            };
            // The one-way sign faces the traffic entering, beside them; the no-entry sign faces out
            // of the far end, towards traffic that would drive in there.
            const Vector3 enter = at(in + step * 4), leave = at(out - step * 4);
            scenery_.Add(ChunkAt(enter.x, enter.z), "Town/SignOneWay", enter, facingIn);
            scenery_.Add(ChunkAt(leave.x, leave.z), "Town/SignNoEntry", leave, facingIn + 180);
        }
    }

    // The lanes each way of the road along x (alongX) or z at c.
    int LanesIn(bool alongX, float c) const { return d_.KindOf(alongX, c).lanes; }

    // The end of a road at a node: the crossing's edge (half the other road's width), or a
    // roundabout's outer kerb.
    float EndAt(const Vector2& node, bool alongX) const {
        if (const CityData::Roundabout* r = d_.RoundaboutAt(node)) return r->outer - 0.5f;
        return d_.HalfWidth(!alongX, alongX ? node.x : node.y);
    }

    void Roads() {
        // The crossings' squares; the roads run between them.
        for (float x : d_.avenues)
            for (float z : d_.streets) {
                if (d_.RoundaboutAt({x, z})) continue;
                Box("Crossing", ChunkAt(x, z), Vector3(x, -0.05f, z),
                    Vector3(d_.KindOf(false, x).width, 0.1f, d_.KindOf(true, z).width), "road");
            }
        for (float x : d_.avenues)
            for (size_t j = 0; j + 1 < d_.streets.size(); ++j) {
                const Vector2 p(x, d_.streets[j]), q(x, d_.streets[j + 1]);
                Stretch(false, x, p.y + EndAt(p, false), q.y - EndAt(q, false), d_.OneWayBetween(p, q));
            }
        for (float z : d_.streets)
            for (size_t i = 0; i + 1 < d_.avenues.size(); ++i) {
                const Vector2 p(d_.avenues[i], z), q(d_.avenues[i + 1], z);
                Stretch(true, z, p.x + EndAt(p, true), q.x - EndAt(q, true), d_.OneWayBetween(p, q));
            }
        for (const auto& e : d_.extensions) {
            float a = std::min(e.from, e.to), b = std::max(e.from, e.to);
            const float end = EndAt({e.from, e.street}, true);
            (e.to > e.from ? a : b) += e.to > e.from ? end : -end;
            // The bridge deck carries the street over the river.
            const bool overRiver =
                std::fabs(e.street - d_.bridgeStreet) < 0.01f && d_.riverX > a && d_.riverX < b;
            if (overRiver) {
                Stretch(true, e.street, a, d_.riverX - d_.riverWidth / 2);
                Stretch(true, e.street, d_.riverX + d_.riverWidth / 2, b);
            } else {
                Stretch(true, e.street, a, b);
            }
        }
        for (const CityData::Roundabout& r : d_.roundabouts)
            Roundabout(r);
        // Stop lines where the lights are, and a zebra over each of their roads for the walkers.
        for (const Vector2& c : d_.signalCrossings)
            for (int h = 0; h < 4; ++h) {
                const Vector2 in = kLaneHeading[static_cast<size_t>(h)];
                const Vector2 right = kLaneHeading[static_cast<size_t>((h + 1) % 4)];
                const bool alongX = std::fabs(in.x) > 0.5f;
                const float lanes = static_cast<float>(LanesIn(alongX, alongX ? c.y : c.x)) * d_.laneWidth;
                const Vector2 p = c - in * d_.stopLine + right * (lanes / 2);
                // A centimetre over the centre line it crosses, so the two never fight.
                Box("StopLine", ChunkAt(p.x, p.y), Vector3(p.x, 0.015f, p.y),
                    alongX ? Vector3(0.4f, 0.03f, lanes) : Vector3(lanes, 0.03f, 0.4f), "stopLine");
                if (decorated_) Zebra(c, h);
            }
    }

    // The zebra on the road coming in heading h to the crossing at c: white bars along the road,
    // between the crossing's edge and the stop line.
    void Zebra(const Vector2& c, int h) {
        const Vector2 in = kLaneHeading[static_cast<size_t>(h)];
        const bool alongX = std::fabs(in.x) > 0.5f;
        const float roadHalf = d_.HalfWidth(alongX, alongX ? c.y : c.x);
        const float edge = d_.HalfWidth(!alongX, alongX ? c.x : c.y);
        const float depth = std::min(2.6f, d_.stopLine - 0.4f - edge - 0.3f);
        if (depth < 1) return;
        const Vector2 centre = c - in * (edge + 0.3f + depth / 2);
        const Vector2 across(in.y, -in.x);
        for (float o = -roadHalf + 0.75f; o <= roadHalf - 0.5f; o += 1.0f) {
            const Vector2 bar = centre + across * o;
            // Lifted clear of the centre line it crosses.
            scenery_.Add(ChunkAt(bar.x, bar.y), "Town/ZebraBar", Vector3(bar.x, 0.012f, bar.y),
                         alongX ? 90.0f : 0.0f, Vector3(1, 1, depth));
        }
    }

    // A roundabout: the ring's asphalt, the raised island of grass with a landmark on it, a kerb of
    // pavement round the outside between the roads, give-way dashes across each road coming in and a
    // roundabout sign beside them.
    void Roundabout(const CityData::Roundabout& r) {
        Entity* chunk = ChunkAt(r.at.x, r.at.y);
        Entity* ring = w_.CreateEntity("Roundabout", chunk);
        ring->transform.localPosition = Vector3(r.at.x, 0, r.at.y);
        // Unity-style primitives: a cylinder is 1 across and 2 high.
        Shape(engine::PrimitiveType::Cylinder, "Ring", ring, Vector3(0, -0.05f, 0),
              Vector3(2 * r.outer, 0.05f, 2 * r.outer), Paint("road"));
        Shape(engine::PrimitiveType::Cylinder, "Island", ring, Vector3(0, 0.1f, 0),
              Vector3(2 * r.island, 0.1f, 2 * r.island), Paint("grass"));
        Shape(engine::PrimitiveType::Cylinder, "IslandKerb", ring, Vector3(0, 0.075f, 0),
              Vector3(2 * r.island + 0.6f, 0.075f, 2 * r.island + 0.6f), Paint("sidewalk"));
        // Solid: nobody drives over the island.
        Entity* solid = w_.CreateEntity("IslandSolid", ring);
        solid->transform.localPosition = Vector3(0, 0.5f, 0);
        solid->AddComponent<engine::BoxCollider>()->size = Vector3(1.4f * r.island, 1, 1.4f * r.island);
        if (decorated_) {
            scenery_.Add(chunk, "Town/Fountain", Vector3(r.at.x, 0.2f, r.at.y), 0);
            static const char* const trees[] = {"Town/TreeRound", "Town/TreeBroadleaf"};
            for (int k = 0; k < 6; ++k) {
                const float a = 1.0472f * static_cast<float>(k) + 0.5f, rr = r.island - 2.2f;
                scenery_.Add(chunk, trees[k % 2],
                             Vector3(r.at.x + rr * std::cos(a), 0.2f, r.at.y + rr * std::sin(a)),
                             static_cast<float>(k * 61));
            }
        }
        // Which ways roads leave it.
        std::array<bool, 4> arm{};
        for (int h = 0; h < 4; ++h) {
            const Vector2 dir = kLaneHeading[static_cast<size_t>(h)];
            const bool alongX = std::fabs(dir.x) > 0.5f;
            const std::vector<float>& line = alongX ? d_.avenues : d_.streets;
            const float from = alongX ? r.at.x : r.at.y, step = alongX ? dir.x : dir.y;
            arm[static_cast<size_t>(h)] =
                std::any_of(line.begin(), line.end(), [&](float v) { return (v - from) * step > 1; });
            if (alongX)
                for (const auto& e : d_.extensions)
                    if (std::fabs(e.street - r.at.y) < 0.01f && std::fabs(e.from - r.at.x) < 0.01f &&
                        (e.to - e.from) * step > 0)
                        arm[static_cast<size_t>(h)] = true;
        }
        // The pavement round the outside, in short straight pieces, open where the roads come in.
        const int pieces = 28;
        const float mid = r.outer + d_.sidewalkWidth / 2;
        const float pieceLength = 2 * 3.14159265f * mid / static_cast<float>(pieces) + 0.3f;
        for (int k = 0; k < pieces; ++k) {
            const float a = 2 * 3.14159265f * (static_cast<float>(k) + 0.5f) / static_cast<float>(pieces);
            const Vector2 dir(std::cos(a), std::sin(a));
            bool open = false;
            for (int h = 0; h < 4; ++h) {
                if (!arm[static_cast<size_t>(h)]) continue;
                const Vector2 ad = kLaneHeading[static_cast<size_t>(h)];
                const bool alongX = std::fabs(ad.x) > 0.5f;
                const float roadHalf = d_.HalfWidth(alongX, alongX ? r.at.y : r.at.x) + d_.sidewalkWidth;
                const Vector2 p = dir * mid;
                if (glm::dot(p, ad) > 0 && std::fabs(p.x * ad.y - p.y * ad.x) < roadHalf + pieceLength / 2)
                    open = true;
            }
            if (open) continue;
            const Vector2 p = r.at + dir * mid;
            Entity* piece = Box("Sidewalk", ChunkAt(p.x, p.y), Vector3(p.x, 0.075f, p.y),
                                Vector3(d_.sidewalkWidth, 0.15f, pieceLength), "sidewalk");
            piece->transform.localRotation = engine::QuaternionFromEuler({0, glm::degrees(-a), 0});
        }
        // Give way: dashes across the lanes coming in, and the sign on their right.
        for (int h = 0; h < 4; ++h) {
            if (!arm[static_cast<size_t>(h)]) continue;
            const Vector2 out = kLaneHeading[static_cast<size_t>(h)];
            const bool alongX = std::fabs(out.x) > 0.5f;
            const CityData::RoadKind& kind = d_.KindOf(alongX, alongX ? r.at.y : r.at.x);
            const Vector2 towards = -out;               // the heading of the traffic coming in
            const Vector2 right(towards.y, -towards.x); // its right
            const float span = static_cast<float>(kind.lanes) * d_.laneWidth;
            const Vector2 line = r.at + out * (r.GiveWay() - 0.5f);
            if (decorated_) {
                for (float o = 0.6f; o < span; o += 0.9f) {
                    const Vector2 dash = line + right * o;
                    scenery_.Add(chunk, "Town/GiveWayDash", Vector3(dash.x, 0, dash.y),
                                 alongX ? 90.0f : 0.0f);
                }
                const Vector2 sign = r.at + out * (r.GiveWay() + 4) + right * (kind.width / 2 + 0.45f);
                scenery_.Add(ChunkAt(sign.x, sign.y), "Town/SignRoundabout", Vector3(sign.x, 0.15f, sign.y),
                             glm::degrees(std::atan2(out.x, out.y)));
            }
        }
    }

    void Buildings() {
        uint32_t rng = d_.buildingSeed * 2654435761u + 1;
        const int n = std::max(1, d_.buildingsPerBlockSide);
        const float inset = d_.sidewalkWidth + d_.buildingSetback;
        std::vector<bool> landmarkPlaced(d_.districts.size(), false);
        for (size_t i = 0; i + 1 < d_.avenues.size(); ++i)
            for (size_t j = 0; j + 1 < d_.streets.size(); ++j) {
                const float ax = d_.avenues[i], bx = d_.avenues[i + 1], az = d_.streets[j],
                            bz = d_.streets[j + 1];
                const float x0 = ax + d_.HalfWidth(false, ax) + inset,
                            x1 = bx - d_.HalfWidth(false, bx) - inset;
                float z0 = az + d_.HalfWidth(true, az) + inset, z1 = bz - d_.HalfWidth(true, bz) - inset;
                // A roundabout at a corner takes a bite of the block: its side along the street
                // draws back until the corner clears the ring's pavement.
                for (const Vector2 corner :
                     {Vector2(ax, az), Vector2(bx, az), Vector2(ax, bz), Vector2(bx, bz)})
                    if (const CityData::Roundabout* r = d_.RoundaboutAt(corner)) {
                        const float reach = r->outer + d_.sidewalkWidth + d_.buildingSetback;
                        const float dx = std::min(std::fabs(x0 - corner.x), std::fabs(x1 - corner.x));
                        const float dz = std::sqrt(std::max(0.0f, reach * reach - dx * dx));
                        if (corner.y < z0) z0 = std::max(z0, corner.y + dz);
                        if (corner.y > z1) z1 = std::min(z1, corner.y - dz);
                    }
                const int di = d_.blockDistrict[i][j];
                const CityData::District& district = d_.districts[static_cast<size_t>(di)];
                if (!district.landmark.empty() && !landmarkPlaced[static_cast<size_t>(di)] && decorated_) {
                    landmarkPlaced[static_cast<size_t>(di)] = true;
                    const float mx = (x0 + x1) / 2, mz = (z0 + z1) / 2;
                    scenery_.Add(ChunkAt(mx, mz), district.landmark, Vector3(mx, 0, mz), 0);
                }
                if (district.buildings.empty()) {
                    Park(x0, x1, z0, z1, static_cast<uint32_t>(i * 8 + j));
                    continue;
                }
                const float cx =
                    (x1 - x0 - static_cast<float>(n - 1) * d_.buildingGap) / static_cast<float>(n);
                const float cz =
                    (z1 - z0 - static_cast<float>(n - 1) * d_.buildingGap) / static_cast<float>(n);
                if (cx < 2 || cz < 2) continue;
                for (int a = 0; a < n; ++a)
                    for (int b = 0; b < n; ++b) {
                        const float x = x0 + cx / 2 + static_cast<float>(a) * (cx + d_.buildingGap);
                        const float z = z0 + cz / 2 + static_cast<float>(b) * (cz + d_.buildingGap);
                        const float h =
                            district.minHeight + Random01(&rng) * (district.maxHeight - district.minHeight);
                        // Solid and unseen: cars do not drive into the block; the buildings show.
                        Entity* e = w_.CreateEntity("Building", ChunkAt(x, z));
                        e->transform.localPosition = Vector3(x, h / 2, z);
                        e->transform.localScale = Vector3(cx, h, cz);
                        e->AddComponent<engine::BoxCollider>();
                        Dress(ChunkAt(x, z), district, x, z, cx, cz, a == 0, a == n - 1, b == 0, b == n - 1,
                              static_cast<uint32_t>(i * 64 + j * 8 + static_cast<size_t>(a * 2 + b)));
                    }
            }
    }

    // Fills a block's cell with its district's buildings along its sides that face streets, fronts to
    // the street, each in one of the district's wall paints; houses get a front garden behind a hedge
    // with the car in the drive, and the yards of flats and sheds their parked cars.
    void Dress(Entity* chunk, const CityData::District& district, float x, float z, float cx, float cz,
               bool west, bool east, bool south, bool north, uint32_t cell) {
        uint32_t rng = cell * 2246822519u + d_.buildingSeed;
        static const char* const parked[] = {"Cars/Hatchback", "Cars/Sedan", "Cars/Estate", "Cars/Van",
                                             "Cars/SUV"};
        const float x0 = x - cx / 2, x1 = x + cx / 2, z0 = z - cz / 2, z1 = z + cz / 2;
        const float corner = 22; // what a row along the other side takes of this one
        const float garden = district.gardens ? 7.0f : 0.0f; // a front garden's depth
        int carsLeft = decorated_ ? district.parkedCars : 0;
        // A row of buildings along one side: from `from` to `to` along the side, fronts at the edge.
        auto row = [&](bool alongX, float edge, float facing, float from, float to) {
            float cursor = from;
            const bool petrol = cell == kPetrolCell && alongX && facing < 0;
            const float yaw = alongX ? (facing > 0 ? 0.0f : 180.0f) : (facing > 0 ? 90.0f : -90.0f);
            auto place = [&](float along, float inward) {
                return alongX ? Vector3(along, 0, inward) : Vector3(inward, 0, along);
            };
            while (true) {
                const bool station = petrol && cursor == from;
                const std::string path = station ? "Town/PetrolStation"
                                                 : district.buildings[Next(&rng) % district.buildings.size()];
                const engine::Model& m = *ModelAt(path);
                const float width = m.Size().x, front = m.boundsMax.z;
                if (cursor + width > to) break;
                const float along = cursor + width / 2 - (m.boundsMin.x + m.boundsMax.x) / 2;
                // Unturned a model faces +z; turned to face the street, its front at the edge (or
                // behind its garden).
                const float inward = edge - facing * (front + 0.5f + (station ? 0 : garden));
                if (station)
                    scenery_.Add(chunk, path, place(along, inward), yaw);
                else
                    scenery_.AddPainted(chunk, path, "Wall",
                                        district.walls[Next(&rng) % district.walls.size()],
                                        place(along, inward), yaw);
                if (decorated_ && district.gardens && !station) {
                    // The hedge along the pavement in front of the house, and a tree in the garden.
                    scenery_.Add(chunk, "Town/Hedge", place(cursor + width / 2, edge - facing * 0.8f),
                                 alongX ? 0.0f : 90.0f, Vector3(width / 4, 1, 1));
                    scenery_.Add(chunk, "Town/TreeRound", place(cursor + width * 0.25f, edge - facing * 4),
                                 0);
                }
                // A car in the drive beside it, nose to the street.
                const bool car = carsLeft > 0 && !station && (district.gardens || Next(&rng) % 2 == 0);
                if (car) {
                    // In their own paints: a painted copy of a car is a mesh of its own to keep.
                    scenery_.Add(chunk, parked[Next(&rng) % std::size(parked)],
                                 place(cursor + width + 3, edge - facing * 3.2f), yaw);
                    --carsLeft;
                }
                cursor += width + (car ? 6.0f : district.gardens ? 4.0f : 3.0f);
            }
        };
        if (south) row(true, z0, -1, x0 + 1, x1 - 1);
        if (north) row(true, z1, 1, x0 + 1, x1 - 1);
        if (west) row(false, x0, -1, z0 + (south ? corner : 1), z1 - (north ? corner : 1));
        if (east) row(false, x1, 1, z0 + (south ? corner : 1), z1 - (north ? corner : 1));
        if (!decorated_) return;
        // A few trees in the back of the cell.
        const float bx = (west ? x1 : x0) * 0.7f + x * 0.3f, bz = (south ? z1 : z0) * 0.7f + z * 0.3f;
        static const char* const trees[] = {"Town/TreeBroadleaf", "Town/TreeRound", "Town/TreePine"};
        for (int k = 0; k < 3; ++k)
            scenery_.Add(
                chunk, trees[Next(&rng) % 3],
                Vector3(bx + static_cast<float>(k % 2) * 6 - 3, 0, bz + static_cast<float>(k) * 5 - 5),
                static_cast<float>(Next(&rng) % 360));
    }

    // A park: a hedge round it open at the middle of each side, paths crossing it to the landmark in
    // the middle, trees in groves and benches along the paths. It is open ground, with no solid
    // block: a car that leaves the road rolls onto its grass.
    void Park(float x0, float x1, float z0, float z1, uint32_t block) {
        const float mx = (x0 + x1) / 2, mz = (z0 + z1) / 2;
        Entity* chunk = ChunkAt(mx, mz);
        // A park may straddle a chunk seam: each copy goes to the chunk it stands in.
        auto add = [&](const std::string& path, Vector3 at, float yaw) {
            scenery_.Add(ChunkAt(at.x, at.z), path, at, yaw);
        };
        // Solid and unseen like a built block: the park is for walking, not for driving through.
        Entity* ground = w_.CreateEntity("Park", chunk);
        ground->transform.localPosition = Vector3(mx, 0.6f, mz);
        ground->transform.localScale = Vector3(x1 - x0, 1.2f, z1 - z0);
        ground->AddComponent<engine::BoxCollider>();
        Entity* paths = w_.CreateEntity("ParkPaths", chunk);
        paths->transform.localPosition = Vector3(mx, 0, mz);
        Box("PathEW", paths, Vector3(0, 0.02f, 0), Vector3(x1 - x0, 0.04f, 4), "sidewalk");
        Box("PathNS", paths, Vector3(0, 0.02f, 0), Vector3(4, 0.04f, z1 - z0), "sidewalk");
        walkways_.push_back({Vector2(x0, mz), Vector2(x1, mz)});
        walkways_.push_back({Vector2(mx, z0), Vector2(mx, z1)});
        if (!decorated_) return;
        // The hedge in 8 m lengths, open where the paths come in.
        for (float x = x0 + 4; x + 4 <= x1; x += 8)
            if (std::fabs(x - mx) > 6)
                for (float z : {z0, z1})
                    scenery_.Add(ChunkAt(x, z), "Town/Hedge", Vector3(x, 0, z), 0, Vector3(2, 1, 1));
        for (float z = z0 + 4; z + 4 <= z1; z += 8)
            if (std::fabs(z - mz) > 6)
                for (float x : {x0, x1})
                    scenery_.Add(ChunkAt(x, z), "Town/Hedge", Vector3(x, 0, z), 90, Vector3(2, 1, 1));
        uint32_t rng = block * 2654435761u + 17;
        static const char* const trees[] = {"Town/TreeBroadleaf", "Town/TreeRound", "Town/TreePine"};
        // A grove in each quarter, clear of the paths.
        for (float qx : {-1.0f, 1.0f})
            for (float qz : {-1.0f, 1.0f})
                for (int k = 0; k < 9; ++k) {
                    const float u = 10 + Random01(&rng) * ((x1 - x0) / 2 - 20);
                    const float v = 10 + Random01(&rng) * ((z1 - z0) / 2 - 20);
                    add(trees[Next(&rng) % 3], Vector3(mx + qx * u, 0, mz + qz * v),
                        static_cast<float>(Next(&rng) % 360));
                }
        for (float d : {-50.0f, -25.0f, 25.0f, 50.0f}) {
            add("Town/Bench", Vector3(mx + d, 0, mz + 3.5f), 180);
            add("Town/Bench", Vector3(mx - 3.5f, 0, mz + d), 90);
        }
    }

    // The world's edge: a fence round everything, with a solid side each way so no car leaves the
    // town, and a row of pines just outside it.
    void Edge() {
        Entity* edge = w_.CreateEntity("Edge", root_);
        const float m = d_.edgeMargin;
        const float x0 = minX_ - m, x1 = maxX_ + m, z0 = minZ_ - m, z1 = maxZ_ + m;
        struct Side {
            const char* name;
            Vector3 at, size;
        };
        const Side sides[] = {
            {"North", Vector3((x0 + x1) / 2, 1, z1), Vector3(x1 - x0 + 2, 2, 1)},
            {"South", Vector3((x0 + x1) / 2, 1, z0), Vector3(x1 - x0 + 2, 2, 1)},
            {"East", Vector3(x1, 1, (z0 + z1) / 2), Vector3(1, 2, z1 - z0 + 2)},
            {"West", Vector3(x0, 1, (z0 + z1) / 2), Vector3(1, 2, z1 - z0 + 2)},
        };
        for (const Side& s : sides) {
            Entity* e = w_.CreateEntity(s.name, edge);
            e->transform.localPosition = s.at;
            e->AddComponent<engine::BoxCollider>()->size = s.size;
        }
        // Only the fence near the player is drawn; it is the same all round.
        scenery_.DrawDistance("Town/Fence", 100);
        int k = 0;
        for (float x = x0 + 2; x + 2 <= x1; x += 4, ++k)
            for (float z : {z0, z1}) {
                scenery_.Add(ChunkAt(x, z), "Town/Fence", Vector3(x, 0, z), 0);
                if (decorated_ && k % 6 == 0)
                    scenery_.Add(ChunkAt(x, z), "Town/TreePine", Vector3(x, 0, z + (z > 0 ? 6.0f : -6.0f)),
                                 0);
            }
        k = 0;
        for (float z = z0 + 2; z + 2 <= z1; z += 4, ++k)
            for (float x : {x0, x1}) {
                scenery_.Add(ChunkAt(x, z), "Town/Fence", Vector3(x, 0, z), 90);
                if (decorated_ && k % 6 == 0)
                    scenery_.Add(ChunkAt(x, z), "Town/TreePine", Vector3(x + (x > 0 ? 6.0f : -6.0f), 0, z),
                                 0);
            }
    }

    // Each chunk's extent on the ground plane.
    void ChunkBounds(int index, float* x0, float* x1, float* z0, float* z1) const {
        // The reverse of ChunkIndex(). Inner edges are seams and outer edges are the extents from
        // Ground(). Index 5 is column 2, row 1: x from the second seam to maxX_, z from the first
        // seam to the second.
        const int col = index % 3, row = index / 3;
        *x0 = col == 0 ? minX_ : d_.chunkSeamsX[static_cast<size_t>(col - 1)];
        *x1 = col == 2 ? maxX_ : d_.chunkSeamsX[static_cast<size_t>(col)];
        *z0 = row == 0 ? minZ_ : d_.chunkSeamsZ[static_cast<size_t>(row - 1)];
        *z1 = row == 2 ? maxZ_ : d_.chunkSeamsZ[static_cast<size_t>(row)];
    }

    // What stands in for a hidden chunk: its ground as one plain slab.
    void FarViews() {
        for (int i = 0; i < 9; ++i) {
            float x0, x1, z0, z1;
            ChunkBounds(i, &x0, &x1, &z0, &z1);
            // The slab's top is at y = 0, level with the road surface it replaces.
            Box("Slab", far_[static_cast<size_t>(i)], Vector3((x0 + x1) / 2, -0.05f, (z0 + z1) / 2),
                Vector3(x1 - x0, 0.1f, z1 - z0), "far");
        }
    }

    // Near a chunk (inside its area grown by the margin) the chunk shows; elsewhere its stand-in does.
    // The volumes are as big as the chunks and only the player's car switches them, so they sit on
    // a layer that meets nothing else: otherwise every car and pedestrian in town would be a trigger
    // pair tested every step.
    void Enablers() {
        // Growing each area by the margin makes neighbouring volumes overlap by twice that, 200 m
        // by default, so near a seam the car is inside more than one volume at once.
        Entity* group = w_.CreateEntity("Enablers", root_);
        const float m = d_.enablerMargin;
        const int zoneLayer = engine::LayerMask::NameToLayer("PlayerZone");
        for (int i = 0; i < 9; ++i) {
            float x0, x1, z0, z1;
            ChunkBounds(i, &x0, &x1, &z0, &z1);
            Entity* v =
                Volume("Enabler" + std::to_string(i + 1), group, Vector3((x0 + x1) / 2, 2, (z0 + z1) / 2),
                       Vector3(x1 - x0 + 2 * m, 10, z1 - z0 + 2 * m));
            // A negative result means the layer name is unknown; the volume then falls back to
            // layer 0.
            v->layer = zoneLayer < 0 ? 0 : zoneLayer;
            auto* en = v->AddComponent<Enabler>();
            en->objectToClose = chunks_[static_cast<size_t>(i)];
            en->objectToInstantiate = far_[static_cast<size_t>(i)];
        }
    }

    // ==== Traffic lights ====

    void Signals() {
        Entity* group = w_.CreateEntity("Signals", root_);
        const int stopLayer = engine::LayerMask::NameToLayer(TrafficPole::kRedLayer);
        int crossingIndex = 0;
        for (const Vector2& c : d_.signalCrossings) {
            Entity* crossing = w_.CreateEntity("Signal " + std::to_string(static_cast<int>(c.x)) + " " +
                                                   std::to_string(static_cast<int>(c.y)),
                                               group);
            crossing->transform.localPosition = Vector3(c.x, 0, c.y);
            std::array<TrafficPole*, 4> poles{};
            for (int h = 0; h < 4; ++h) {
                const Vector2 in = kLaneHeading[static_cast<size_t>(h)];
                const Vector2 right = kLaneHeading[static_cast<size_t>((h + 1) % 4)];
                // On the right-hand corner just before the stop line.
                const bool alongX = std::fabs(in.x) > 0.5f;
                const Vector2 p =
                    -in * (d_.stopLine + 1.5f) + right * (d_.HalfWidth(alongX, alongX ? c.y : c.x) + 1.5f);
                Entity* pole = w_.CreateEntity(kPoleName[static_cast<size_t>(h)], crossing);
                pole->transform.localPosition = Vector3(p.x, 0, p.y);
                auto* tp = pole->AddComponent<TrafficPole>();
                // The light faces the oncoming cars, its arm reaching out over their lanes.
                const Vector2 toward = -in;
                const SignalLamps lamps =
                    TrafficLightModel(w_, pole, glm::degrees(std::atan2(toward.x, toward.y)));
                tp->redLight = lamps.red;
                tp->yellowLight = lamps.yellow;
                tp->greenLight = lamps.green;
                tp->yellowLight->SetActive(false);
                tp->greenLight->SetActive(false);
                // Across the approach's lanes at the stop line.
                const float lanes = static_cast<float>(LanesIn(alongX, alongX ? c.y : c.x)) * d_.laneWidth;
                const Vector2 s = -in * d_.stopLine + right * (lanes / 2) - p;
                Entity* stop = Volume("StopCollider", pole, Vector3(s.x, 1, s.y),
                                      alongX ? Vector3(0.6f, 2, lanes) : Vector3(lanes, 2, 0.6f));
                stop->layer = stopLayer;
                tp->StopCollider = stop;
                poles[static_cast<size_t>(h)] = tp;
            }
            // Neighbouring crossings start their turns at different approaches; the pole handled
            // last in the turn order has the go phase until the first turn hands it on.
            auto* manager = crossing->AddComponent<TrafficManager>();
            manager->timeTakenBetweenTrafficLight = d_.signalInterval;
            for (int k = 0; k < 4; ++k)
                manager->poles.emplace_back(poles[static_cast<size_t>((crossingIndex + k) % 4)]);
            TrafficPole* last = manager->poles.back().Get();
            last->greenTime = TrafficPole::kGoPhase;
            ++crossingIndex;
        }
    }

    // ==== Railway crossing and opening bridge ====

    // A barrier arm at `at`, its boom swinging across `length` metres towards `across` (+1 or -1 in z).
    Entity* Arm(const std::string& name, Entity* parent, Vector3 at, float across, float length,
                Vector2 stopAt, float stopAcross) {
        Entity* arm = w_.CreateEntity(name, parent);
        arm->transform.localPosition = at;
        auto* anim = arm->AddComponent<engine::Animator>();
        // Child 0 the boom's hinge, child 1 the flashing lamp (lit while shown), then the post.
        Entity* boom = w_.CreateEntity("Boom", arm);
        boom->transform.localPosition = Vector3(0, 1.1f, 0);
        Entity* signal = w_.CreateEntity("Signal", arm);
        std::shared_ptr<engine::Model> model = ModelAt("Town/RailwayBarrier");
        Entity* look = model->InstantiateMerged(w_, "Barrier", arm, {nodes::kBoom, nodes::kLamp});
        if (Entity* bar = look->Find(nodes::kBoom)) {
            // One metre of bar stretched across the road.
            bar->SetParent(boom, false);
            bar->transform.localPosition = Vector3(0);
            bar->transform.localScale = Vector3(1, 1, across * length);
        }
        AddLampGlow(w_, signal, FindParts(look, {nodes::kLamp}), engine::Color(1, 0.1f, 0.05f, 1));
        signal->SetActive(false);
        Entity* stop = Volume("Stop", arm, Vector3(stopAt.x, 1, stopAt.y) - at, Vector3(0.6f, 2, stopAcross));
        stop->layer = engine::LayerMask::NameToLayer(TrafficPole::kGoLayer);
        auto* hinge = arm->AddComponent<CityHinge>();
        hinge->sources.emplace_back(anim);
        hinge->boolName = "SignalOn";
        hinge->part = boom;
        hinge->axis = Vector3(1, 0, 0);
        hinge->setAngle = 0;                 // down across the road
        hinge->clearAngle = across * -80.0f; // raised
        hinge->angle = hinge->clearAngle;
        hinge->stop = stop;
        hinge->Pose();
        return arm;
    }

    // A straight path of two points. The parents used here stay at the origin, so the layout's
    // city coordinates can be used as they are.
    static spline::SplinePath* Path(engine::World& w, const std::string& name, Entity* parent,
                                    const CityData::Mover& m) {
        auto* path = w.CreateEntity(name, parent)->AddComponent<spline::SplinePath>();
        path->points = {m.from, m.to};
        return path;
    }
    static void Moving(Entity* e, const std::string& tag, spline::SplinePath* path, const CityData::Mover& m,
                       Vector3 box, Vector3 centre) {
        e->tag = tag;
        e->transform.localPosition = m.from;
        // Normalising a zero vector gives no valid direction, so when both ends coincide the
        // default rotation is kept.
        Vector3 dir = m.to - m.from;
        if (glm::length(dir) > 0.01f)
            e->transform.localRotation = engine::QuaternionLookRotation(glm::normalize(dir));
        // Kinematic, so the spline mover sets the motion and collisions do not push the body off
        // its path.
        e->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* collider = e->AddComponent<engine::BoxCollider>();
        collider->size = box;
        collider->center = centre;
        auto* mover = e->AddComponent<spline::SplineMover>();
        mover->path = path;
        mover->speed = m.speed;
        // Stays at its first point until something starts the mover.
        mover->moveOnStart = false;
    }

    void Train(Entity* railway, Entity* population) {
        const float x = d_.railwayX, z = d_.railwayStreet;
        const float z0 = std::min(d_.train.from.z, d_.train.to.z) - 60,
                    z1 = std::max(d_.train.from.z, d_.train.to.z) + 60;
        Entity* tracks = w_.CreateEntity("Tracks", railway);
        for (float side : {-0.75f, 0.75f})
            Box("Rail", tracks, Vector3(x + side, 0.08f, (z0 + z1) / 2), Vector3(0.15f, 0.16f, z1 - z0),
                "rail");
        spline::SplinePath* path = Path(w_, "TrainPath", railway, d_.train);
        Volume("TrainCrossing", railway, Vector3(d_.railwayTriggerX, 1.5f, z), Vector3(4, 3, d_.roadWidth))
            ->AddComponent<TrainAllow>();
        Volume("TrainStopper", railway, d_.train.to + Vector3(0, 2, 0), Vector3(6, 4, 6))
            ->AddComponent<TrainStopper>();

        // Population child 1: the train, its front at the path's point.
        Entity* train = w_.CreateEntity("Train", population);
        Moving(train, "Train", path, d_.train, Vector3(3, 4, 4), Vector3(0, 2, -2));
        PlaceScenery(w_, "Train/Locomotive", "Locomotive", train, Vector3(0, 0.12f, -7));
        for (int i = 0; i < d_.trainWagons; ++i)
            PlaceScenery(w_, "Train/Wagon", "Wagon", train,
                         Vector3(0, 0.12f, -22 - 15.0f * static_cast<float>(i)));
        // The station beside the tracks, off the street.
        if (decorated_) {
            const Vector3 station(x + 15, 0, z - 45);
            scenery_.Add(ChunkAt(station.x, station.z), "Town/Station", station, -90);
        }

        // Population child 2: the barriers, one each side for the traffic heading towards the tracks.
        const float g = d_.gateOffset, half = d_.HalfWidth(true, z);
        auto* barriers = w_.CreateEntity("RailwayBarriers", population)->AddComponent<BarrierAnimations>();
        Entity* b = barriers->entity();
        // Eastbound traffic keeps south of the street's centre, westbound north of it.
        Entity* west = Arm("BarrierWest", b, Vector3(x - g, 0, z - half - 1), 1, half + 1,
                           Vector2(x - g - 1, z - half / 2), half);
        Entity* east = Arm("BarrierEast", b, Vector3(x + g, 0, z + half + 1), -1, half + 1,
                           Vector2(x + g + 1, z + half / 2), half);
        barriers->anim = {west->GetComponent<engine::Animator>(), east->GetComponent<engine::Animator>()};
    }

    void Ship(Entity* bridge, Entity* population) {
        spline::SplinePath* path = Path(w_, "ShipPath", bridge, d_.ship);
        Volume("ShipTrigger", bridge, d_.ship.to + Vector3(0, 2, 0), Vector3(10, 4, 10))
            ->AddComponent<ShipTrigger>();
        Entity* ship = w_.CreateEntity("Ship", population);
        Moving(ship, "Ship", path, d_.ship, Vector3(8, 6, 8), Vector3(0, 2, -4));
        PlaceScenery(w_, "Town/Ship", "Hull", ship, Vector3(0));
    }

    void Bridge(Entity* bridge) {
        const float x = d_.riverX, z = d_.bridgeStreet, w = d_.riverWidth, half = d_.HalfWidth(true, z);
        Volume("BridgeCrossing", bridge, Vector3(d_.bridgeTriggerX, 1.5f, z), Vector3(4, 3, d_.roadWidth))
            ->AddComponent<BridgeAllow>();
        Entity* span = w_.CreateEntity("FoldingBridge", bridge);
        auto* anim = span->AddComponent<engine::Animator>();
        auto* folding = span->AddComponent<FoldingBridge>();
        // Two leaves hinged at the banks, lifting their river ends.
        for (float side : {1.0f, -1.0f}) {
            Entity* leaf = w_.CreateEntity(side > 0 ? "LeafEast" : "LeafWest", span);
            leaf->transform.localPosition = Vector3(x + side * w / 2, 0, z);
            auto* leafAnim = leaf->AddComponent<engine::Animator>();
            Entity* pivot = w_.CreateEntity("Pivot", leaf);
            // The leaf's model reaches out from its hinge to +x: stretched over half the river.
            PlaceScenery(w_, "Town/BridgeLeaf", "Deck", pivot, Vector3(0), 0,
                         Vector3(-side * w / 2, 1, d_.roadWidth + 2));
            auto* hinge = leaf->AddComponent<CityHinge>();
            hinge->sources = {engine::Ref<engine::Animator>(anim), engine::Ref<engine::Animator>(leafAnim)};
            hinge->boolName = "ShipAllow";
            hinge->part = pivot;
            hinge->axis = Vector3(0, 0, 1);
            hinge->setAngle = -side * 70.0f;
            hinge->clearAngle = 0;
            hinge->speed = 20;
            folding->bridgeAnim.emplace_back(leafAnim);
        }
        // Barrier arms on both banks; westbound traffic comes from the grid on the east bank.
        const float g = d_.gateOffset;
        Entity* east = Arm("BarrierEast", span, Vector3(x + w / 2 + g, 0, z + half + 1), -1, half + 1,
                           Vector2(x + w / 2 + g + 1, z + half / 2), half);
        Entity* west = Arm("BarrierWest", span, Vector3(x - w / 2 - g, 0, z - half - 1), 1, half + 1,
                           Vector2(x - w / 2 - g - 1, z - half / 2), half);
        folding->barrierAnimation = {east->GetComponent<engine::Animator>(),
                                     west->GetComponent<engine::Animator>()};
    }

    // ==== Pedestrians and traffic ====

    void Pedestrians(Entity* group) {
        // Small devices walk without them, as they drive without traffic.
        if (walkways_.empty() || engine::Device::systemMemorySize() <= GameManager::kLowMemoryMB) return;
        uint32_t rng = d_.pedestrianSeed * 2246822519u + 7;
        auto clip = d_.pedestrianHitClip.empty()
                        ? nullptr
                        : engine::Assets::Load<engine::AudioClip>(d_.pedestrianHitClip);
        if (!d_.pedestrianHitClip.empty() && !clip)
            engine::Log::Warning("City: no sound '" + d_.pedestrianHitClip + "' for a pedestrian hit");
        const float bodyY = 0.15f + 0.9f;
        std::vector<float> shares;
        float total = 0;
        for (const Walkway& wk : walkways_) {
            const Vector2 mid = (wk.a + wk.b) * 0.5f;
            const int district = d_.DistrictAt(mid.x, mid.y);
            total += glm::length(wk.b - wk.a) *
                     (district < 0 ? 0.5f : d_.districts[static_cast<size_t>(district)].pedestrians);
            shares.push_back(total);
        }
        if (!(total > 0)) return;
        for (int i = 0; i < d_.pedestrianCount; ++i) {
            // Each district gets walkers for its share: more in the centre, few at the sheds.
            const float pick = Random01(&rng) * shares.back();
            const size_t at =
                static_cast<size_t>(std::lower_bound(shares.begin(), shares.end(), pick) - shares.begin());
            const Walkway& wk = walkways_[std::min(at, walkways_.size() - 1)];
            const Vector2 dir = wk.b - wk.a;
            const float len = glm::length(dir);
            if (len < 1) continue;
            const float walk = std::min(d_.pedestrianWalk, len);
            const float start = Random01(&rng) * (len - walk);
            const Vector2 a = wk.a + dir * (start / len), b = wk.a + dir * ((start + walk) / len);
            const std::string n = std::to_string(i);
            Entity* pa = w_.CreateEntity("PointA" + n, group);
            pa->transform.localPosition = Vector3(a.x, bodyY, a.y);
            Entity* pb = w_.CreateEntity("PointB" + n, group);
            pb->transform.localPosition = Vector3(b.x, bodyY, b.y);
            // The walker's box is its old capsule's (0.6 x 1.8 x 0.6 round its middle); the person
            // inside stands on the pavement at its own size.
            const Vector3 box(0.6f, 0.9f, 0.6f);
            Entity* p = w_.CreateEntity("Pedestrian" + n, group);
            p->transform.localPosition = pa->transform.localPosition;
            p->transform.localScale = box;
            Entity* person = PersonModel(w_, "Person", p, static_cast<uint32_t>(i), p);
            person->transform.localPosition = Vector3(0, -bodyY / box.y + 0.15f / box.y, 0);
            person->transform.localScale = Vector3(1 / box.x, 1 / box.y, 1 / box.z);
            auto* walker = p->AddComponent<Civilian_move>();
            walker->PointA = pa;
            walker->PointB = pb;
            walker->Speed = d_.pedestrianSpeed;
            walker->Agent = p->AddComponent<engine::Animator>();
            // A trigger without a body of its own: only the player's car (which has one) needs to meet
            // it, and a moved collider costs the physics step far less than a body to simulate.
            auto* body = p->AddComponent<engine::BoxCollider>();
            body->isTrigger = true;
            p->AddComponent<engine::AudioSource>()->playOnAwake = false;
            p->AddComponent<AccidentDetector>()->audioClip = clip;
        }
    }

    // How much of the traffic each lane draws: the district of the block on its right (the kerb it
    // keeps to) says; lorries only where their district wants them.
    std::vector<float> LaneWeights(bool lorries) const {
        std::vector<float> out;
        for (const traffic::Lane& lane : d_.roads->lanes()) {
            const Vector3 a = lane.points.front(), b = lane.points.back();
            Vector3 dir = b - a;
            dir.y = 0;
            const float len = glm::length(dir);
            const Vector3 mid = (a + b) * 0.5f;
            const Vector3 right = len > 0.01f ? Vector3(dir.z, 0, -dir.x) / len : Vector3(0);
            const Vector3 beside = mid + right * 15.0f;
            const int k = d_.DistrictAt(beside.x, beside.z);
            if (k < 0) {
                out.push_back(lorries ? 0.0f : 0.5f);
                continue;
            }
            const CityData::District& district = d_.districts[static_cast<size_t>(k)];
            out.push_back(lorries ? (district.trucks ? 1.0f : 0.0f) : district.traffic);
        }
        return out;
    }

    void Traffic() {
        Entity* group = w_.CreateEntity("Traffic", root_);
        auto* t = group->AddComponent<traffic::RoadTraffic>();
        t->roadGraph = d_.roads;
        t->carCount = d_.trafficCarCount;
        t->seed = d_.trafficSeed;
        t->carTemplates = TrafficTemplatePaths();
        t->carTemplateSizes = TrafficTemplateSizes();
        t->paints = TrafficPaints();
        t->laneWeights = LaneWeights(false);
        if (d_.truckCount <= 0) return;
        // Lorries of their own at the industrial edge, following the same player.
        auto* lorries = w_.CreateEntity("Lorries", group)->AddComponent<traffic::RoadTraffic>();
        lorries->roadGraph = d_.roads;
        lorries->carCount = d_.truckCount;
        lorries->seed = d_.trafficSeed * 31 + 7;
        lorries->leader = t;
        const std::vector<std::string> looks = TrafficTemplatePaths();
        const std::vector<Vector3> sizes = TrafficTemplateSizes();
        for (size_t i = 0; i < looks.size() && i < sizes.size(); ++i)
            if (looks[i] == "Traffic/DeliveryTruck") {
                lorries->carTemplates = {looks[i]};
                lorries->carTemplateSizes = {sizes[i]};
            }
        lorries->laneWeights = LaneWeights(true);
    }
};

} // namespace

// ==== Building the city ====

engine::Entity* BuildCity(engine::World& w, bool withTraffic) {
    // The local handle keeps the layout alive while the builder refers to it. The check comes
    // before the builder is made, so a failed call leaves the world unchanged.
    auto data = engine::Assets::Load<CityData>(CityData::kAssetPath);
    if (!data) {
        engine::Log::Error("City: no city data registered (city.json not loaded)");
        return nullptr;
    }
    return Builder(w, *data).Build(withTraffic);
}

} // namespace content
