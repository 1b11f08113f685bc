// Reading parking.json into the asset registry: the two parking environments, the valet and ease
// level layouts with their spots, guide paths, hurdles and lifts, and the start points of each mode.
//
// Index of this file:
// - The file's records
// - Reading
// - Building the templates
// - Registering the assets
#include "content/GameData.h"
#include "content/ModelKit.h"
#include "content/ParkingData.h"
#include "content/SceneBuilders.h"
#include "content/Shapes.h"

#include "core/SpawnerObjects.h"
#include "parking/EaseParkingInfo.h"
#include "parking/MovingHurdle.h"
#include "parking/ParkingLevelInfo.h"
#include "parking/ParkingManager.h"
#include "parking/ValetEnv.h"
#include "world/Lifter.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Turns the parking data into templates that build entities on demand, plus one ParkingData asset
// for the scene. RegisterParkingAssets drives it: the Read functions copy the JSON into a single
// Parking record and gather what is wrong in a shared JsonFaults, then the registered lambdas hold
// that record through a shared pointer to const. The Build functions run later, when a template is
// made, and take their layout from the record. Hurdle kinds have to be read before the levels,
// whose hurdles are checked against them. Faults in a document that could be read do not prevent
// registration, so the builders must cope with empty lists and unknown kinds.
constexpr const char* kParkingFile = "parking.json";

// ==== The file's records ====

struct Piece {
    std::string name;
    std::string model; // a model's path; otherwise the piece is a plain shape
    PrimitiveType shape = PrimitiveType::Cube;
    Vector3 position{0, 0, 0};
    // A factor on the model's own size, or the scale of the plain shape. ReadEnvironment lets a
    // model leave it out but requires it for a shape.
    Vector3 scale{1, 1, 1};
    float yaw = 0;
    Color color = Color::White();
    bool solid = false;    // a static wall the car cannot pass (kerbs)
    bool optional = false; // decoration only devices with memory to spare show
};

struct Environment {
    std::string root;
    std::vector<Piece> pieces;
};

// The size and colour shared by hurdles of one kind. The size serves as the trigger's box too, so
// changing it here moves the limits of each hurdle that has no size of its own.
struct HurdleKind {
    Vector3 size{1, 1, 1};
    Color color = Color::White();
};

// A hurdle that goes to and fro (MovingHurdle): from its position to `to` and back.
struct Motion {
    Vector3 to{0, 0, 0};
    float seconds = 3, pause = 2, start = 0;
};

struct Hurdle {
    // Key into Parking::kinds for size and colour; BuildHurdle also picks the model by it.
    std::string kind;
    Vector3 position{0, 0, 0};
    float yaw = 0;
    // When empty, a car takes a paint chosen from its position and a plain box takes its kind's
    // colour. The cone, barrier, pillar and bollard models do not use it.
    std::optional<Color> color;
    std::optional<Vector3> size; // instead of its kind's (a wall's length)
    std::optional<Motion> moves;
};

struct Spot {
    Vector3 position{0, 0, 0};
    float yaw = 0;
    // Width across the spot's own x axis, then length along its z axis.
    Vector2 size{3, 5};
};

// A lift and the deck it leads to. The position is the middle of the platform while it is down;
// height is how far above that its target stands. The deck is placed on its own, so its position
// must be kept in step with the lift's height by whoever edits the data.
struct Lift {
    Vector3 position{0, 0, 0};
    Vector2 size{3.6f, 6.4f}; // platform width and length
    float height = 4;
    Vector3 deckPosition{0, 0, 0};
    Vector2 deckSize{10, 20};
};

struct Level {
    ParkingLevelFacts facts;
    std::vector<Spot> spots;
    // Path k leads to spot k, so the two lists run in the same order.
    std::vector<std::vector<Vector3>> paths;
    std::vector<Hurdle> hurdles;
    std::optional<Lift> lift;
};

// Everything read from the document. Spawn i belongs to level i of the same mode, and the hurdles
// of both modes look up their kind in the one map.
struct Parking {
    std::map<std::string, HurdleKind> kinds;
    Environment valetEnv, easeEnv;
    std::vector<ParkingStart> valetSpawns, easeSpawns;
    std::vector<Level> valetLevels, easeLevels;
    std::vector<std::string> remarks;
};

// ==== Reading ====

using engine::JsonIn;

// Positions, sizes and angles of a parking ground are all far inside these.
constexpr float kParkingMaxMetres = 100000;
constexpr float kMaxDegrees = 3600;

Vector3 Position(const JsonIn& j) {
    return j.Vec3(Vector3(0), kParkingMaxMetres);
}

// A size: each side above 0.
Vector3 AssetSize(const JsonIn& j, const Vector3& fallback) {
    const Vector3 v = j.Vec3(fallback, kParkingMaxMetres);
    // The check is skipped for an absent value, where the fallback stands. Written as a negated
    // "all above 0", it also catches a NaN, which a test for "any at or below 0" would let
    // through. The fault is only recorded: the value is still returned.
    if (j.Present() && !(v.x > 0 && v.y > 0 && v.z > 0)) j.Fault("expected a size [x, y, z] above 0");
    return v;
}

// Two sides on the ground: y of the result is a length along z, not a height. A size of [3, 5] is
// 3 wide in x and 5 long in z.
Vector2 Size2(const JsonIn& j, const Vector2& fallback) {
    const Vector2 v = j.Vec2(fallback, kParkingMaxMetres);
    if (j.Present() && !(v.x > 0 && v.y > 0)) j.Fault("expected a size [width, length] above 0");
    return v;
}

// Optional, 0 when absent, and accepted up to ten full turns either way.
float Yaw(const JsonIn& j) {
    return j.Float(0, -kMaxDegrees, kMaxDegrees);
}

// A name that must be there and not be empty.
std::string AssetName(const JsonIn& j) {
    const std::string name = j.String();
    // The empty-name message is kept for a value that really is a string, so a missing or mistyped
    // one does not get it as well.
    if (j.IsString() && name.empty()) j.Fault("expected a name");
    return name;
}

PrimitiveType ShapeOf(const JsonIn& j) {
    static const std::map<std::string, PrimitiveType> shapes = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere},
        {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule},
        {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
    // The names given to OneOf must match the keys of the map above: at() throws for a name the
    // map lacks, so a new shape has to be added in both places.
    return shapes.at(j.OneOf({"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"}, "Cube"));
}

Environment ReadEnvironment(const JsonIn& j) {
    Environment env;
    env.root = AssetName(j.Need("root"));
    const JsonIn pieces = j.Need("pieces");
    pieces.ExpectList();
    for (size_t i = 0; i < pieces.Size(); ++i) {
        const JsonIn p = pieces[i];
        // An entry that is not an object is dropped and the rest are still read, so one bad piece
        // does not hide the faults in those after it.
        if (!p.ExpectObject()) continue;
        Piece piece;
        piece.name = AssetName(p.Need("name"));
        if (p.Has("model")) {
            // A model stands on its position at its own size unless scaled.
            piece.model = AssetName(p["model"]);
            piece.scale = AssetSize(p["scale"], piece.scale);
        } else {
            // Colour is read for plain shapes only; a model's "color" would not be looked at.
            piece.shape = ShapeOf(p["shape"]);
            piece.scale = AssetSize(p.Need("scale"), piece.scale);
            piece.color = p["color"].Colour(piece.color);
        }
        piece.position = Position(p.Need("position"));
        piece.yaw = Yaw(p["yaw"]);
        piece.solid = p["solid"].Bool(false);
        piece.optional = p["optional"].Bool(false);
        env.pieces.push_back(piece);
    }
    return env;
}

std::vector<ParkingStart> ReadSpawns(const JsonIn& mode) {
    std::vector<ParkingStart> out;
    const JsonIn spawns = mode.Need("spawns");
    spawns.ExpectList();
    for (size_t i = 0; i < spawns.Size(); ++i) {
        ParkingStart s;
        s.position = Position(spawns[i].Need("position"));
        s.yaw = Yaw(spawns[i]["yaw"]);
        out.push_back(s);
    }
    return out;
}

Spot ReadSpot(const JsonIn& j) {
    Spot s;
    s.position = Position(j.Need("position"));
    s.size = Size2(j.Need("size"), s.size);
    s.yaw = Yaw(j["yaw"]);
    return s;
}

std::vector<Vector3> ReadPath(const JsonIn& j) {
    std::vector<Vector3> points;
    // A refused list gives an empty path, which BuildPath turns into an entity without arrows. The
    // minimum of two matters there: the last arrow takes its heading from the point before it.
    if (!j.ExpectList(2)) return points;
    for (size_t i = 0; i < j.Size(); ++i)
        points.push_back(Position(j[i]));
    return points;
}

std::vector<Hurdle> ReadHurdles(const JsonIn& level, const std::map<std::string, HurdleKind>& kinds) {
    std::vector<Hurdle> out;
    const JsonIn list = level.Need("hurdles");
    list.ExpectList();
    for (size_t i = 0; i < list.Size(); ++i) {
        const JsonIn h = list[i];
        if (!h.ExpectObject()) continue;
        Hurdle hurdle;
        const JsonIn kind = h.Need("kind");
        hurdle.kind = AssetName(kind);
        // An empty name has had its own fault already, so it is not reported again as unknown. The
        // hurdle is kept in the list either way; BuildHurdles leaves out those whose kind it
        // cannot find.
        if (!hurdle.kind.empty() && !kinds.count(hurdle.kind))
            kind.Fault("unknown hurdle kind \"" + hurdle.kind + "\"");
        hurdle.position = Position(h.Need("position"));
        hurdle.yaw = Yaw(h["yaw"]);
        // Colour and size are set only when the entry has them, so that value_or in BuildHurdle
        // can tell "not given" from a real value. The white and the unit size here are just what
        // the reader falls back on.
        if (h.Has("color")) hurdle.color = h["color"].Colour(Color::White());
        if (h.Has("size")) hurdle.size = AssetSize(h["size"], Vector3(1));
        if (h.Has("moves")) {
            const JsonIn m = h["moves"];
            Motion motion;
            motion.to = Position(m.Need("to"));
            // Travel time must be above 0, while the pause and the start may be 0. Each is limited
            // to 600 seconds, and a value left out keeps Motion's default.
            motion.seconds = m["seconds"].Positive(motion.seconds, 600);
            motion.pause = m["pause"].Float(motion.pause, 0, 600);
            motion.start = m["start"].Float(motion.start, 0, 600);
            hurdle.moves = motion;
        }
        out.push_back(hurdle);
    }
    return out;
}

// Each entry of the mode's "levels": what it asks of the driver, its spots, paths (and lift) read by
// readSpots, then its hurdles.
template <class ReadSpots>
std::vector<Level> ReadLevels(const JsonIn& mode, const std::map<std::string, HurdleKind>& kinds,
                              ReadSpots readSpots) {
    // The two modes share this loop and differ in readSpots, which fills the level's spots, paths
    // and lift in place. A dropped entry moves the later levels down by one index; with three
    // start points and two levels left, the count check in RegisterParkingAssets reports it.
    std::vector<Level> out;
    const JsonIn levels = mode.Need("levels");
    levels.ExpectList();
    for (size_t i = 0; i < levels.Size(); ++i) {
        const JsonIn l = levels[i];
        if (!l.ExpectObject()) continue;
        Level level;
        level.facts.manoeuvre = AssetName(l.Need("manoeuvre"));
        level.facts.reverse = l["reverse"].Bool(false);
        readSpots(l, level);
        level.hurdles = ReadHurdles(l, kinds);
        out.push_back(level);
    }
    return out;
}

std::vector<Level> ReadValetLevels(const JsonIn& mode, const std::map<std::string, HurdleKind>& kinds) {
    return ReadLevels(mode, kinds, [](const JsonIn& l, Level& level) {
        // The car counts the spots it reaches against the paths: one path leads to each spot.
        const JsonIn spots = l.Need("spots");
        const JsonIn paths = l.Need("paths");
        // The count is checked only once the value is known to be a list, so a wrong type gets one
        // message, not two. The loops below still read what is there, to gather faults inside the
        // entries too.
        if (spots.ExpectList() && spots.Size() != 2) spots.Fault("a valet level has two spots");
        if (paths.ExpectList() && paths.Size() != spots.Size()) paths.Fault("one guide path per spot");
        for (size_t k = 0; k < spots.Size(); ++k)
            level.spots.push_back(ReadSpot(spots[k]));
        for (size_t k = 0; k < paths.Size(); ++k)
            level.paths.push_back(ReadPath(paths[k]));
    });
}

std::vector<Level> ReadEaseLevels(const JsonIn& mode, const std::map<std::string, HurdleKind>& kinds) {
    return ReadLevels(mode, kinds, [](const JsonIn& l, Level& level) {
        level.spots.push_back(ReadSpot(l.Need("spot")));
        level.paths.push_back(ReadPath(l.Need("path")));
        // Most of the lift's fields follow this return, so anything a level without a lift also
        // needs must be read above it.
        if (!l.Has("lift")) return;
        const JsonIn j = l["lift"];
        Lift lift;
        lift.position = Position(j.Need("position"));
        lift.size = Size2(j["size"], lift.size);
        lift.height = j["height"].Positive(lift.height, 100);
        const JsonIn deck = j.Need("deck");
        lift.deckPosition = Position(deck.Need("position"));
        lift.deckSize = Size2(deck.Need("size"), lift.deckSize);
        level.lift = lift;
    });
}

// ==== Building the templates ====

void Place(Entity* e, Vector3 position, float yaw) {
    e->transform.SetPosition(position);
    e->transform.SetEulerAngles({0, yaw, 0});
}

// Adds a box that senses overlap instead of blocking. The entity's origin is taken to be on the
// ground: a height of 3 puts the centre at 1.5, so the box reaches from 0 to 3.
engine::BoxCollider* Trigger(Entity* e, Vector3 size) {
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = {0, size.y / 2, 0}; // standing on the ground, so the car's height meets it
    return box;
}

Entity* BuildEnvironment(World& w, Entity* parent, const Environment& env, bool valet) {
    Entity* root = w.CreateEntity(env.root, parent);
    // Null for the ease environment, where a piece's optional flag therefore has no effect and the
    // piece simply stays.
    ValetEnv* decor = valet ? root->AddComponent<ValetEnv>() : nullptr;
    for (const Piece& p : env.pieces) {
        Entity* e = p.model.empty() ? Solid(w, p.shape, p.name, root, p.position, p.scale, p.color)
                                    : PlaceScenery(w, p.model, p.name, root, p.position, 0, p.scale);
        // The yaw is set here for both branches: PlaceScenery was given 0 and Solid takes no
        // angle.
        e->transform.SetLocalEulerAngles({0, p.yaw, 0});
        if (p.solid) e->AddComponent<engine::BoxCollider>(); // unit box, scaled with the piece
        if (p.optional && decor) decor->objectThatCanbeOff.emplace_back(e);
    }
    return root;
}

// A parking spot; child 0 the painted bay, child 1 the floating arrow, "Particles" the confetti. A bay's
// trigger is the bay itself, out to its lines, as the car must stand wholly inside them; the valet
// drop-off is reached by driving onto the small trigger at its middle.
Entity* BuildSpot(World& w, const std::string& name, Entity* parent, const Spot& spot, bool bay) {
    Entity* e = w.CreateEntity(name, parent);
    e->tag = "Parking";
    Place(e, spot.position, spot.yaw);
    // A bay of 3 by 5 gets a trigger of 3 x 3 x 5, the middle number being the height; a drop-off
    // gets 1.2 x 3 x 1.2 whatever its painted size.
    Trigger(e, bay ? Vector3(spot.size.x, 3.0f, spot.size.y) : Vector3(1.2f, 3.0f, 1.2f));
    Solid(w, PrimitiveType::Cube, "Marker", e, {0, 0.02f, 0}, {spot.size.x, 0.02f, spot.size.y},
          Color(0.15f, 0.75f, 0.35f, 0.8f));
    Entity* arrow = w.CreateEntity("Arrow", e);
    arrow->transform.localPosition = {0, 2.6f, 0};
    Solid(w, PrimitiveType::Cylinder, "shaft", arrow, {0, 0.5f, 0}, {0.25f, 0.5f, 0.25f}, Color::Yellow());
    Solid(w, PrimitiveType::Sphere, "tip", arrow, {0, -0.2f, 0}, {0.6f, 0.6f, 0.6f}, Color::Yellow());
    Entity* particles = w.CreateEntity("Particles", e);
    auto* confetti = particles->AddComponent<engine::ParticleSystem>();
    // The confetti neither plays by itself nor is active at first, so it waits until the spot is
    // reached and something switches it on.
    confetti->playOnAwake = false;
    particles->SetActive(false);
    const Color line(0.95f, 0.95f, 0.95f, 1);
    // The bay's lines come after the marker and the arrow so that those two keep their places as
    // children 0 and 1. For a 3 by 5 bay the sides lie at x = -1.5 and 1.5 and the back at z =
    // 2.5. There is no line at -z, the open end. They sit 0.01 higher than the marker, so they
    // show on top of it.
    const float halfW = spot.size.x / 2, halfL = spot.size.y / 2;
    Solid(w, PrimitiveType::Cube, "lineLeft", e, {-halfW, 0.03f, 0}, {0.12f, 0.02f, spot.size.y}, line);
    Solid(w, PrimitiveType::Cube, "lineRight", e, {halfW, 0.03f, 0}, {0.12f, 0.02f, spot.size.y}, line);
    Solid(w, PrimitiveType::Cube, "lineBack", e, {0, 0.03f, halfL}, {spot.size.x, 0.02f, 0.12f}, line);
    return e;
}

// A guide path: arrows painted on the ground, children "wp<k>" in driving order.
Entity* BuildPath(World& w, const std::string& name, Entity* parent, const std::vector<Vector3>& points,
                  bool shown) {
    Entity* path = w.CreateEntity(name, parent);
    for (size_t k = 0; k < points.size(); ++k) {
        const Vector3 from = points[k];
        // Each arrow points at the next point. The last has none, so the step before it is
        // repeated: after (0, 0, 0) and (0, 0, 4) it aims at (0, 0, 8). The path must therefore be
        // empty or have at least two points, since k - 1 would wrap round for a single one.
        const Vector3 to = k + 1 < points.size() ? points[k + 1] : points[k] + (points[k] - points[k - 1]);
        // x comes first in atan2 because yaw 0 faces +z: a step of (5, 0, 0) gives 90 degrees and
        // one of (0, 0, 5) gives 0.
        const float yaw = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
        Entity* wp = Solid(w, PrimitiveType::Cube, "wp" + std::to_string(k), path, {0, 0, 0},
                           {0.35f, 0.02f, 1.2f}, Color(1, 0.85f, 0.1f, 1));
        Place(wp, from + Vector3(0, 0.04f, 0), yaw);
    }
    path->SetActive(shown);
    return path;
}

Entity* BuildHurdle(World& w, const std::string& name, Entity* parent, const Hurdle& h,
                    const HurdleKind& kind) {
    Entity* e = w.CreateEntity(name, parent);
    e->tag = "Hurdle";
    Place(e, h.position, h.yaw);
    // The hurdle's own size wins over its kind's, and the one result serves the trigger, the
    // fitted car and the plain box, so what is seen and what is hit agree.
    const Vector3 s = h.size.value_or(kind.size);
    Trigger(e, s);
    if (h.moves) {
        auto* mover = e->AddComponent<MovingHurdle>();
        // The motion begins where Place has just put the hurdle, so it does not jump when it first
        // moves.
        mover->from = h.position;
        mover->to = h.moves->to;
        mover->travelSeconds = h.moves->seconds;
        mover->pauseSeconds = h.moves->pause;
        mover->startSeconds = h.moves->start;
    }
    // A hurdle's model stands in its trigger; a parked car comes in its own or a varied paint.
    if (h.kind == "car") {
        static const char* const parked[] = {"Cars/Sedan", "Cars/Hatchback", "Cars/Estate",
                                             "Cars/SUV",   "Cars/Van",       "Cars/Coupe"};
        static const Color paints[] = {{0.75f, 0.76f, 0.78f, 1}, {0.15f, 0.3f, 0.6f, 1},
                                       {0.6f, 0.12f, 0.12f, 1},  {0.95f, 0.95f, 0.93f, 1},
                                       {0.12f, 0.12f, 0.14f, 1}, {0.3f, 0.45f, 0.3f, 1}};
        // Chosen from the position instead of at random, so a car looks the same each time the
        // level is built. At x = 2, z = 3 the sum is 14 + 39 = 53, and 53 % 6 = 5 picks the coupe
        // and the last paint. fabs is needed because converting a negative float to size_t is
        // undefined.
        const size_t k = static_cast<size_t>(std::fabs(h.position.x * 7 + h.position.z * 13));
        const Color c = h.color.value_or(paints[k % std::size(paints)]);
        FittedVehicle(w, parked[k % std::size(parked)], "car", e, s, &c);
        return e;
    }
    const std::map<std::string, std::string> models = {{"cone", "Parking/Cone"},
                                                       {"barrier", "Parking/Barrier"},
                                                       {"pillar", "Parking/Pillar"},
                                                       {"bollard", "Parking/Bollard"}};
    if (auto it = models.find(h.kind); it != models.end()) {
        const engine::Model& m = *ModelAt(it->second);
        PlaceScenery(w, it->second, h.kind, e, {0, 0, 0}, 0, m.standIn ? FitScale(m, s) : Vector3(1));
        return e;
    }
    // Kinds with no model, a wall for instance, become a box raised by half its height so that its
    // foot is on the ground.
    Solid(w, PrimitiveType::Cube, h.kind, e, {0, s.y / 2, 0}, s, h.color.value_or(kind.color));
    return e;
}

void BuildHurdles(World& w, Entity* root, const Level& level,
                  const std::map<std::string, HurdleKind>& kinds) {
    for (size_t k = 0; k < level.hurdles.size(); ++k) {
        auto it = kinds.find(level.hurdles[k].kind);
        // An unknown kind was reported on reading and is left out here. Names keep the index from
        // the file: if entry 1 is skipped, hurdle0 is followed by hurdle2.
        if (it != kinds.end())
            BuildHurdle(w, "hurdle" + std::to_string(k), root, level.hurdles[k], it->second);
    }
}

// The lift: the platform "Elevator" (unscaled, since the car rides on it as a child) with the
// "lifter" volume near its far end; a gate that closes the way in while the platform is up; a wall
// behind the platform at ground height so nobody drives under the deck; the deck itself.
Entity* BuildLift(World& w, Entity* root, const Lift& lift) {
    const Color steel(0.45f, 0.5f, 0.55f, 1);
    Entity* platform = w.CreateEntity("Elevator", root);
    platform->transform.SetPosition(lift.position);
    PlaceScenery(w, "Parking/LiftPlatform", "plate", platform, {0, 0, 0}, 0, {lift.size.x, 1, lift.size.y});
    // The target hangs under the level's root, not under the platform: as a child of the platform
    // it would rise along with it and never be reached.
    Entity* top = w.CreateEntity("liftTop", root);
    top->transform.SetPosition(lift.position + Vector3(0, lift.height, 0));

    Entity* volume = w.CreateEntity("lifter", platform);
    volume->tag = "Lifter";
    // With the default length of 6.4 the centre is at 3.2 - 1.4 = 1.8 and the volume covers z from
    // 1.3 to 2.3. A car has to drive well onto the platform to touch it.
    volume->transform.localPosition = {0, 0, lift.size.y / 2 - 1.4f};
    Trigger(volume, {lift.size.x - 0.6f, 2.0f, 1.0f});
    auto* lifter = volume->AddComponent<Lifter>();
    lifter->finalValue = top;

    Entity* gate = Solid(w, PrimitiveType::Cube, "liftGate", root, {0, 0, 0}, {lift.size.x + 1, 1.2f, 0.3f},
                         Color(0.9f, 0.1f, 0.1f, 1));
    // The near end is at -z. For a length of 6.4 the gate's centre is at -3.7, so its 0.3
    // thickness ends 0.35 short of the platform. Its height of 1.2 is centred at 0.6, which puts
    // its foot on the ground.
    gate->transform.SetPosition(lift.position + Vector3(0, 0.6f, -lift.size.y / 2 - 0.5f));
    // On the player's layer, so a driver looking ahead for cars sees the closed gate and waits.
    gate->layer = engine::LayerMask::NameToLayer("Player");
    lifter->_collider = gate->AddComponent<engine::BoxCollider>();

    // The wall's height and its centre below must change together, the centre being half the
    // height. A lift of 4 gives a wall of 2.4 centred at 1.2; above about 4.17 both limits apply
    // and it stays at 2.5 centred at 1.25.
    Entity* wall = Solid(w, PrimitiveType::Cube, "liftBackWall", root, {0, 0, 0},
                         {lift.size.x + 1, std::min(2.5f, lift.height * 0.6f), 0.4f}, steel);
    wall->transform.SetPosition(lift.position +
                                Vector3(0, std::min(1.25f, lift.height * 0.3f), lift.size.y / 2 + 0.4f));
    wall->AddComponent<engine::BoxCollider>();

    // Posts stand 0.4 outside the platform's sides, leaving it room to move: at x = -2.2 and 2.2
    // for a width of 3.6. Along z they are level with its ends.
    const float halfW = lift.size.x / 2 + 0.4f, halfL = lift.size.y / 2;
    int post = 0;
    for (float x : {-halfW, halfW})
        for (float z : {-halfL, halfL})
            PlaceScenery(w, "Parking/LiftPost", "liftPost" + std::to_string(post++), root,
                         lift.position + Vector3(x, 0, z), 0, {1, lift.height, 1});

    // The slab is 0.2 thick and centred 0.12 down, so its upper face lies 0.02 below deckPosition.
    Solid(w, PrimitiveType::Cube, "upperDeck", root, lift.deckPosition - Vector3(0, 0.12f, 0),
          {lift.deckSize.x, 0.2f, lift.deckSize.y}, Color(0.35f, 0.35f, 0.38f, 1));
    int support = 0;
    // Supports stand 0.5 in from the deck's edges, at x = -4.5 and 4.5 for a width of 10. They are
    // as tall as the deck's y and centred at half of it, which takes the ground to be at y = 0.
    for (float x : {-lift.deckSize.x / 2 + 0.5f, lift.deckSize.x / 2 - 0.5f})
        for (float z : {-lift.deckSize.y / 2 + 0.5f, lift.deckSize.y / 2 - 0.5f})
            Solid(w, PrimitiveType::Cube, "deckSupport" + std::to_string(support++), root,
                  Vector3(lift.deckPosition.x + x, lift.deckPosition.y / 2, lift.deckPosition.z + z),
                  {0.6f, lift.deckPosition.y, 0.6f}, Color(0.6f, 0.6f, 0.6f, 1));
    return platform;
}

// Builds one valet layout and lists its paths and spots on ParkingLevelInfo in the file's order.
// Only path 0 starts out shown; the next is there but inactive.
Entity* BuildValetLevel(World& w, Entity* parent, int index, const Level& level,
                        const std::map<std::string, HurdleKind>& kinds) {
    Entity* root = w.CreateEntity("ValetLevel" + std::to_string(index), parent);
    auto* info = root->AddComponent<ParkingLevelInfo>();
    for (size_t k = 0; k < level.paths.size(); ++k)
        info->paths.emplace_back(BuildPath(w, "path" + std::to_string(k), root, level.paths[k], k == 0));
    // The drop-off first, the bay last.
    for (size_t k = 0; k < level.spots.size(); ++k)
        info->spots.emplace_back(
            BuildSpot(w, "spot" + std::to_string(k), root, level.spots[k], k + 1 == level.spots.size()));
    BuildHurdles(w, root, level, kinds);
    return root;
}

// Unlike a valet level, it has one path, shown from the start, and one spot, which is a full bay.
// Elevator is set only when the level has a lift.
Entity* BuildEaseLevel(World& w, Entity* parent, int index, const Level& level,
                       const std::map<std::string, HurdleKind>& kinds) {
    Entity* root = w.CreateEntity("EaseLevel" + std::to_string(index), parent);
    auto* info = root->AddComponent<EaseParkingInfo>();
    if (!level.paths.empty()) BuildPath(w, "path0", root, level.paths[0], true);
    if (!level.spots.empty()) BuildSpot(w, "spot", root, level.spots[0], true);
    BuildHurdles(w, root, level, kinds);
    if (level.lift) info->Elevator = BuildLift(w, root, *level.lift);
    return root;
}

// The catalogue's lists must name exactly the layouts this file made, in level order.
void CheckCatalogue(engine::JsonFaults& faults, const std::vector<std::string>& listed, const char* key,
                    const char* prefix, size_t count) {
    // The count and the names are checked separately, so both kinds of mistake are reported in one
    // run. Entry 3 of the valet list has to read "ValetLevels/Level3", the same path the template
    // is registered under; a swapped pair gives two faults.
    if (listed.size() != count)
        faults.Add(key, "the catalogue lists " + std::to_string(listed.size()) + " levels, the file has " +
                            std::to_string(count));
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] != prefix + std::to_string(i))
            faults.Add(key, "catalogue entry " + std::to_string(i) + " is \"" + listed[i] +
                                "\", expected \"" + prefix + std::to_string(i) + "\"");
}

} // namespace

// ==== Registering the assets ====

bool RegisterParkingAssets(const std::string& dir) {
    engine::JsonFaults faults(kParkingFile);
    std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults);
    // Without a document there is nothing to build from, so no template or asset is registered at
    // all.
    if (!doc) {
        faults.LogAll("Content: ");
        return false;
    }
    const JsonIn j(*doc, faults);
    auto data = std::make_shared<Parking>();
    const JsonIn kinds = j.Need("hurdleKinds");
    if (kinds.ExpectObject())
        for (const std::string& name : kinds.Keys()) {
            HurdleKind kind;
            kind.size = AssetSize(kinds[name].Need("size"), kind.size);
            kind.color = kinds[name].Need("color").Colour(kind.color);
            data->kinds[name] = kind;
        }
    const JsonIn envs = j.Need("environments");
    data->valetEnv = ReadEnvironment(envs.Need("valetParking"));
    data->easeEnv = ReadEnvironment(envs.Need("easeParking"));
    const JsonIn valet = j.Need("valet"), ease = j.Need("ease");
    data->valetSpawns = ReadSpawns(valet);
    data->valetLevels = ReadValetLevels(valet, data->kinds);
    data->easeSpawns = ReadSpawns(ease);
    data->easeLevels = ReadEaseLevels(ease, data->kinds);
    data->remarks = j.Need("remarks").Strings();
    // Start points are matched to levels by index alone, so unequal counts would leave a level
    // without a start or a start without a level.
    if (data->valetSpawns.size() != data->valetLevels.size()) valet.Fault("one start point per level");
    if (data->easeSpawns.size() != data->easeLevels.size()) ease.Fault("one start point per level");
    // The level catalogue has to be registered before this function is called; without it the
    // result is false even if the file has no fault.
    if (auto catalogue = SpawnerObjects::Get()) {
        CheckCatalogue(faults, catalogue->valetParkingLevel, "valetParkingLevel",
                       ParkingData::kValetLevelPrefix, data->valetLevels.size());
        CheckCatalogue(faults, catalogue->easeParkingLevels, "easeParkingLevels",
                       ParkingData::kEaseLevelPrefix, data->easeLevels.size());
    } else {
        faults.Add("", "no level catalogue is registered");
    }
    faults.LogAll("Content: ");

    // The lambdas below copy this pointer, so the record outlives this function for as long as a
    // template is registered. Being const, it cannot be changed by building one level in a way
    // that shows in the next.
    std::shared_ptr<const Parking> shared = data;
    engine::Assets::RegisterTemplate(ParkingManager::kValetEnvPath, [shared](World& w, Entity* parent) {
        return BuildEnvironment(w, parent, shared->valetEnv, true);
    });
    engine::Assets::RegisterTemplate(ParkingManager::kEaseEnvPath, [shared](World& w, Entity* parent) {
        return BuildEnvironment(w, parent, shared->easeEnv, false);
    });
    for (size_t i = 0; i < data->valetLevels.size(); ++i) {
        // The index is captured by value because the template is built long after the loop has
        // ended.
        const int index = static_cast<int>(i);
        engine::Assets::RegisterTemplate(
            ParkingData::kValetLevelPrefix + std::to_string(i), [shared, index](World& w, Entity* parent) {
                return BuildValetLevel(w, parent, index, shared->valetLevels[static_cast<size_t>(index)],
                                       shared->kinds);
            });
    }
    for (size_t i = 0; i < data->easeLevels.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::Assets::RegisterTemplate(
            ParkingData::kEaseLevelPrefix + std::to_string(i), [shared, index](World& w, Entity* parent) {
                return BuildEaseLevel(w, parent, index, shared->easeLevels[static_cast<size_t>(index)],
                                      shared->kinds);
            });
    }
    auto scene = std::make_shared<ParkingData>();
    scene->valetSpawns = data->valetSpawns;
    scene->easeSpawns = data->easeSpawns;
    scene->remarks = data->remarks;
    // Only the facts are copied, in level order, so that index i means the same level here, in the
    // spawns and in the template paths.
    for (const Level& l : data->valetLevels)
        scene->valetLevels.push_back(l.facts);
    for (const Level& l : data->easeLevels)
        scene->easeLevels.push_back(l.facts);
    engine::Assets::Register<ParkingData>(ParkingData::kAssetPath, scene);
    // True only when nothing was reported. After false, the templates and the data may still be
    // registered with whatever could be read.
    return faults.Empty();
}

} // namespace content
