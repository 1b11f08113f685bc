// Reading city.json: the layout record and the road graph generated from the grid.
#include "content/City.h"

#include "content/GameData.h"
#include "engine/Assets.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace content {

namespace {

constexpr const char* kFile = "city.json";
constexpr double kMaxMagnitude = 100000;

// Reads values out of the file's JSON, remembering the first fault for the error line.
class Reader {
public:
    std::string fault;

    bool Fail(const std::string& why) {
        if (fault.empty()) fault = why;
        return false;
    }
    const nlohmann::json* Section(const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_object()) {
            Fail(std::string("\"") + key + "\" is missing or not an object");
            return nullptr;
        }
        return &*it;
    }
    float Num(const nlohmann::json* j, const char* key, float fallback, bool required = false) {
        if (!j) return fallback;
        auto it = j->find(key);
        if (it == j->end()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return fallback;
        }
        if (!it->is_number()) {
            Fail(std::string("\"") + key + "\" is not a number");
            return fallback;
        }
        // Every length and position in the city is well within this; anything beyond (1e308) would
        // only reach the physics as an infinity or a body it cannot hold.
        const double v = it->get<double>();
        if (!(std::fabs(v) <= kMaxMagnitude)) {
            Fail(std::string("\"") + key + "\" is out of range (at most " +
                 std::to_string(static_cast<int>(kMaxMagnitude)) + " either way)");
            return fallback;
        }
        return static_cast<float>(v);
    }
    float Positive(const nlohmann::json* j, const char* key, float fallback) {
        float v = Num(j, key, fallback);
        if (!(v > 0)) Fail(std::string("\"") + key + "\" must be positive");
        return v;
    }
    int Count(const nlohmann::json* j, const char* key, int fallback) {
        float v = Num(j, key, static_cast<float>(fallback));
        if (v < 0 || v != std::floor(v))
            Fail(std::string("\"") + key + "\" must be a whole number, 0 or more");
        return static_cast<int>(v);
    }
    std::vector<float> Numbers(const nlohmann::json* j, const char* key) {
        std::vector<float> out;
        if (!j) return out;
        auto it = j->find(key);
        if (it == j->end() || !it->is_array()) {
            Fail(std::string("\"") + key + "\" is missing or not a list");
            return out;
        }
        for (const auto& v : *it) {
            if (!v.is_number()) {
                Fail(std::string("\"") + key + "\" holds something that is not a number");
                return {};
            }
            out.push_back(v.get<float>());
        }
        return out;
    }
    engine::Vector3 Point(const nlohmann::json* j, const char* key) {
        std::vector<float> v = Numbers(j, key);
        if (v.size() != 3) {
            Fail(std::string("\"") + key + "\" must be [x, y, z]");
            return engine::Vector3(0);
        }
        return engine::Vector3(v[0], v[1], v[2]);
    }
    bool Colour(const nlohmann::json& v, engine::Color* out) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[i] = v[i].get<float>();
            if (c[i] < 0 || c[i] > 1) return false;
        }
        *out = engine::Color(c[0], c[1], c[2], c[3]);
        return true;
    }
};

bool Increasing(const std::vector<float>& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (!(v[i] > v[i - 1])) return false;
    return true;
}

bool Contains(const std::vector<float>& v, float x) {
    return std::any_of(v.begin(), v.end(), [x](float y) { return std::fabs(x - y) < 0.01f; });
}

// --- the road graph -------------------------------------------------------------------------

// Headings: 0 north (+z), 1 east (+x), 2 south (-z), 3 west (-x). A heading's right is the next one.
constexpr std::array<engine::Vector2, 4> kHeading = {engine::Vector2(0, 1), engine::Vector2(1, 0),
                                                     engine::Vector2(0, -1), engine::Vector2(-1, 0)};
constexpr const char* kHeadingName = "NESW";
int RightOf(int d) {
    return (d + 1) % 4;
}
int LeftOf(int d) {
    return (d + 3) % 4;
}
int Back(int d) {
    return (d + 2) % 4;
}

struct Node {
    engine::Vector2 at;
    std::array<bool, 4> arm{}; // a road leaves the node this way
    bool deadEnd = false;
};

std::string Key(const engine::Vector2& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

class GraphMaker {
public:
    explicit GraphMaker(const CityData& d) : d_(d) {}

    nlohmann::json Make() {
        CollectNodes();
        for (auto& [key, n] : nodes_)
            for (int h = 0; h < 4; ++h)
                if (n.arm[static_cast<size_t>(h)]) AddSegment(n, h);
        for (auto& [key, n] : nodes_) {
            if (n.deadEnd) {
                AddUTurns(n);
                continue;
            }
            for (int h = 0; h < 4; ++h)
                if (n.arm[static_cast<size_t>(Back(h))]) AddTurns(n, h); // traffic arriving heading h
        }
        nlohmann::json lanes = nlohmann::json::array();
        for (auto& l : lanes_)
            lanes.push_back(std::move(l));
        return nlohmann::json{{"lanes", std::move(lanes)}};
    }

private:
    const CityData& d_;
    std::map<std::string, Node> nodes_;
    std::vector<nlohmann::json> lanes_;

    float Offset(int k) const { return (static_cast<float>(k) + 0.5f) * d_.laneWidth; }
    engine::Vector2 Right(int h) const { return kHeading[static_cast<size_t>(RightOf(h))]; }
    // How far from a node a lane starts or ends: the stop line at a crossing, a car's length short of
    // the road's end at a dead end (room for the U-turn).
    float Reach(const Node& n) const { return n.deadEnd ? d_.laneWidth * 2 : d_.stopLine; }

    Node& At(const engine::Vector2& p) {
        Node& n = nodes_[Key(p)];
        n.at = p;
        return n;
    }
    void Link(const engine::Vector2& a, const engine::Vector2& b, int h) {
        At(a).arm[static_cast<size_t>(h)] = true;
        At(b).arm[static_cast<size_t>(Back(h))] = true;
    }
    void CollectNodes() {
        for (float x : d_.avenues)
            for (size_t j = 0; j + 1 < d_.streets.size(); ++j)
                Link({x, d_.streets[j]}, {x, d_.streets[j + 1]}, 0);
        for (float z : d_.streets)
            for (size_t i = 0; i + 1 < d_.avenues.size(); ++i)
                Link({d_.avenues[i], z}, {d_.avenues[i + 1], z}, 1);
        for (const auto& e : d_.extensions) {
            const int h = e.to > e.from ? 1 : 3;
            Link({e.from, e.street}, {e.to, e.street}, h);
            At({e.to, e.street}).deadEnd = true;
        }
    }
    // The next node along a heading (a road leaves n that way).
    const Node* Neighbour(const Node& n, int h) const {
        const Node* best = nullptr;
        float bestDistance = 1e30f;
        const engine::Vector2 dir = kHeading[static_cast<size_t>(h)];
        for (const auto& [key, m] : nodes_) {
            engine::Vector2 to = m.at - n.at;
            float along = glm::dot(to, dir);
            float across = std::fabs(to.x * dir.y - to.y * dir.x);
            if (along > 0.01f && across < 0.01f && along < bestDistance) {
                bestDistance = along;
                best = &m;
            }
        }
        return best;
    }
    static std::string SegmentId(const Node& from, int h, int k) {
        return "s" + Key(from.at) + kHeadingName[h] + std::to_string(k);
    }
    static nlohmann::json Point(const engine::Vector2& p) { return nlohmann::json::array({p.x, 0.0f, p.y}); }

    void AddSegment(const Node& from, int h) {
        const Node* to = Neighbour(from, h);
        if (!to) return;
        const engine::Vector2 dir = kHeading[static_cast<size_t>(h)];
        for (int k = 0; k < 2; ++k) {
            engine::Vector2 side = Right(h) * Offset(k);
            engine::Vector2 a = from.at + dir * Reach(from) + side;
            engine::Vector2 b = to->at - dir * Reach(*to) + side;
            nlohmann::json next = nlohmann::json::array();
            if (to->deadEnd) {
                next.push_back(UTurnId(*to, h, k));
            } else {
                for (auto [out, k2] : Moves(*to, h, k))
                    next.push_back(TurnId(*to, h, out, k, k2));
            }
            lanes_.push_back({{"id", SegmentId(from, h, k)},
                              {"speedLimit", d_.speedLimit},
                              {"points", nlohmann::json::array({Point(a), Point(b)})},
                              {"next", std::move(next)}});
        }
    }
    // Where lane k of traffic arriving heading h may go: the inner lane straight on or left, the outer
    // lane straight on or right; a lane with neither (a corner) takes the turn there is.
    std::vector<int> Exits(const Node& n, int h, int k) const {
        std::vector<int> out;
        auto has = [&](int d) { return n.arm[static_cast<size_t>(d)]; };
        if (has(h)) out.push_back(h);
        if (k == 0 && has(LeftOf(h))) out.push_back(LeftOf(h));
        if (k == 1 && has(RightOf(h))) out.push_back(RightOf(h));
        if (out.empty()) {
            if (has(LeftOf(h))) out.push_back(LeftOf(h));
            if (has(RightOf(h))) out.push_back(RightOf(h));
        }
        return out;
    }
    static std::string TurnId(const Node& n, int in, int out, int k, int k2) {
        return "c" + Key(n.at) + kHeadingName[in] + kHeadingName[out] + std::to_string(k) +
               std::to_string(k2);
    }
    static std::string UTurnId(const Node& n, int in, int k) {
        return "u" + Key(n.at) + kHeadingName[in] + std::to_string(k);
    }
    // The lanes a car may take through a crossing: turns keep their lane; straight on a car may also
    // change to the other lane, which joins the inner and outer lanes into one network.
    std::vector<std::pair<int, int>> Moves(const Node& n, int h, int k) const {
        std::vector<std::pair<int, int>> out;
        for (int e : Exits(n, h, k)) {
            out.emplace_back(e, k);
            if (e == h) out.emplace_back(e, 1 - k);
        }
        return out;
    }
    void AddTurns(const Node& n, int h) {
        const engine::Vector2 in = kHeading[static_cast<size_t>(h)];
        for (int k = 0; k < 2; ++k) {
            for (auto [out, k2] : Moves(n, h, k)) {
                const engine::Vector2 dir = kHeading[static_cast<size_t>(out)];
                engine::Vector2 a = n.at - in * d_.stopLine + Right(h) * Offset(k);
                engine::Vector2 b = n.at + dir * d_.stopLine + Right(out) * Offset(k2);
                nlohmann::json points = nlohmann::json::array();
                if (out == h) {
                    points = {Point(a), Point(b)};
                } else {
                    // A quadratic curve through the corner where the two lanes' lines meet.
                    engine::Vector2 corner =
                        std::fabs(in.x) > 0.5f ? engine::Vector2(b.x, a.y) : engine::Vector2(a.x, b.y);
                    for (int i = 0; i <= 6; ++i) {
                        float t = static_cast<float>(i) / 6.0f;
                        engine::Vector2 p = a * (1 - t) * (1 - t) + corner * 2.0f * t * (1 - t) + b * t * t;
                        points.push_back(Point(p));
                    }
                }
                lanes_.push_back({{"id", TurnId(n, h, out, k, k2)},
                                  {"speedLimit", out == h ? d_.speedLimit : d_.turnSpeedLimit},
                                  {"points", std::move(points)},
                                  {"next", nlohmann::json::array({SegmentId(n, out, k2)})}});
            }
        }
    }
    void AddUTurns(const Node& n) {
        for (int h = 0; h < 4; ++h) {
            if (!n.arm[static_cast<size_t>(Back(h))]) continue; // no traffic arrives heading h
            const engine::Vector2 in = kHeading[static_cast<size_t>(h)];
            const engine::Vector2 centre = n.at - in * Reach(n);
            for (int k = 0; k < 2; ++k) {
                // Half a circle round the lane's start on the other side.
                nlohmann::json points = nlohmann::json::array();
                const float r = Offset(k);
                for (int i = 0; i <= 6; ++i) {
                    float angle = 3.14159265f * static_cast<float>(i) / 6.0f;
                    engine::Vector2 p =
                        centre + Right(h) * (r * std::cos(angle)) + in * (r * std::sin(angle));
                    points.push_back(Point(p));
                }
                lanes_.push_back({{"id", UTurnId(n, h, k)},
                                  {"speedLimit", d_.turnSpeedLimit},
                                  {"points", std::move(points)},
                                  {"next", nlohmann::json::array({SegmentId(n, Back(h), k)})}});
            }
        }
    }
};

bool Parse(const nlohmann::json& j, CityData* d, Reader& r) {
    const nlohmann::json* grid = r.Section(j, "grid");
    d->avenues = r.Numbers(grid, "avenues");
    d->streets = r.Numbers(grid, "streets");
    d->roadWidth = r.Positive(grid, "roadWidth", d->roadWidth);
    d->laneWidth = r.Positive(grid, "laneWidth", d->laneWidth);
    d->sidewalkWidth = r.Positive(grid, "sidewalkWidth", d->sidewalkWidth);
    d->stopLine = r.Positive(grid, "stopLine", d->stopLine);
    d->speedLimit = r.Positive(grid, "speedLimit", d->speedLimit);
    d->turnSpeedLimit = r.Positive(grid, "turnSpeedLimit", d->turnSpeedLimit);
    if (!r.fault.empty()) return false;
    if (d->avenues.size() < 2 || d->streets.size() < 2 || !Increasing(d->avenues) || !Increasing(d->streets))
        return r.Fail("\"avenues\" and \"streets\" need two or more increasing positions");
    if (d->laneWidth * 2 > d->roadWidth / 2) return r.Fail("two lanes each way do not fit the road width");
    if (d->stopLine <= d->roadWidth / 2) return r.Fail("\"stopLine\" must lie outside the crossing");
    for (const auto* axis : {&d->avenues, &d->streets})
        for (size_t i = 1; i < axis->size(); ++i)
            if ((*axis)[i] - (*axis)[i - 1] <= 2 * d->stopLine + 2 * d->roadWidth)
                return r.Fail("roads are too close together for their stop lines");
    if (auto it = grid->find("extensions"); it != grid->end()) {
        if (!it->is_array()) return r.Fail("\"extensions\" is not a list");
        for (const auto& e : *it) {
            if (!e.is_object()) return r.Fail("an extension is not an object");
            CityData::Extension x{r.Num(&e, "street", 0, true), r.Num(&e, "from", 0, true),
                                  r.Num(&e, "to", 0, true)};
            if (!r.fault.empty()) return false;
            const bool fromEdge = std::fabs(x.from - d->avenues.front()) < 0.01f  ? x.to < x.from
                                  : std::fabs(x.from - d->avenues.back()) < 0.01f ? x.to > x.from
                                                                                  : false;
            if (!Contains(d->streets, x.street) || !fromEdge ||
                std::fabs(x.to - x.from) <= 2 * d->stopLine + 2 * d->roadWidth)
                return r.Fail("an extension must run on a street outwards from the grid's edge");
            d->extensions.push_back(x);
        }
    }

    const nlohmann::json* chunks = r.Section(j, "chunks");
    d->chunkSeamsX = r.Numbers(chunks, "seamsX");
    d->chunkSeamsZ = r.Numbers(chunks, "seamsZ");
    d->enablerMargin = r.Positive(chunks, "enablerMargin", d->enablerMargin);
    if (!r.fault.empty()) return false;
    if (d->chunkSeamsX.size() != 2 || d->chunkSeamsZ.size() != 2 || !Increasing(d->chunkSeamsX) ||
        !Increasing(d->chunkSeamsZ))
        return r.Fail("\"seamsX\" and \"seamsZ\" need two increasing positions each (three by three chunks)");

    const nlohmann::json* colours = r.Section(j, "colours");
    if (!colours) return false;
    for (const char* name :
         {"road", "sidewalk", "centreLine", "stopLine", "grass", "water", "far", "pole", "redLamp",
          "yellowLamp", "greenLamp", "rail", "barrier", "train", "ship", "bridge", "pedestrian"}) {
        engine::Color c;
        auto it = colours->find(name);
        if (it == colours->end() || !r.Colour(*it, &c))
            return r.Fail(std::string("colour \"") + name + "\" is missing or not [r, g, b] in 0..1");
        d->colours[name] = c;
    }

    const nlohmann::json* b = r.Section(j, "buildings");
    d->buildingsPerBlockSide = r.Count(b, "perBlockSide", d->buildingsPerBlockSide);
    d->buildingSetback = r.Num(b, "setback", d->buildingSetback);
    d->buildingGap = r.Num(b, "gap", d->buildingGap);
    d->buildingMinHeight = r.Positive(b, "minHeight", d->buildingMinHeight);
    d->buildingMaxHeight = r.Positive(b, "maxHeight", d->buildingMaxHeight);
    d->buildingSeed = static_cast<uint32_t>(r.Count(b, "seed", 1));
    if (!r.fault.empty()) return false;
    if (d->buildingMaxHeight < d->buildingMinHeight) return r.Fail("\"maxHeight\" is below \"minHeight\"");
    if (auto it = b->find("colours"); it != b->end() && it->is_array()) {
        for (const auto& c : *it) {
            engine::Color colour;
            if (!r.Colour(c, &colour)) return r.Fail("a building colour is not [r, g, b] in 0..1");
            d->buildingColours.push_back(colour);
        }
    }
    if (d->buildingColours.empty()) return r.Fail("\"buildings\" needs a list of \"colours\"");

    const nlohmann::json* s = r.Section(j, "signals");
    d->signalInterval = r.Positive(s, "interval", d->signalInterval);
    if (!r.fault.empty()) return false;
    if (auto it = s->find("crossings"); it != s->end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number() ||
                !Contains(d->avenues, c[0].get<float>()) || !Contains(d->streets, c[1].get<float>()))
                return r.Fail("a signal crossing is not [x, z] of a grid crossing");
            d->signalCrossings.emplace_back(c[0].get<float>(), c[1].get<float>());
        }
    } else {
        return r.Fail("\"signals\" needs a list of \"crossings\"");
    }

    // A set piece sits on an extension: the street, a position along it and the trigger before it.
    auto onExtension = [&](float street, float x, float trigger) {
        for (const auto& e : d->extensions) {
            if (std::fabs(e.street - street) > 0.01f) continue;
            float lo = std::min(e.from, e.to), hi = std::max(e.from, e.to);
            if (x > lo + d->stopLine && x < hi - d->stopLine && trigger > lo && trigger < hi &&
                std::fabs(trigger - e.from) < std::fabs(x - e.from))
                return true;
        }
        return false;
    };
    auto mover = [&](const nlohmann::json* m, CityData::Mover* out) {
        out->from = r.Point(m, "from");
        out->to = r.Point(m, "to");
        out->speed = r.Positive(m, "speed", out->speed);
    };
    const nlohmann::json* rail = r.Section(j, "railway");
    d->railwayX = r.Num(rail, "x", 0, true);
    d->railwayStreet = r.Num(rail, "street", 0, true);
    d->railwayTriggerX = r.Num(rail, "triggerX", 0, true);
    d->gateOffset = r.Positive(rail, "gateOffset", d->gateOffset);
    const nlohmann::json* train = rail ? r.Section(*rail, "train") : nullptr;
    mover(train, &d->train);
    d->trainWagons = r.Count(train, "wagons", d->trainWagons);
    if (!r.fault.empty()) return false;
    if (!onExtension(d->railwayStreet, d->railwayX, d->railwayTriggerX))
        return r.Fail("the railway must cross an extension street, with its trigger between the grid and it");

    const nlohmann::json* bridge = r.Section(j, "bridge");
    d->riverX = r.Num(bridge, "riverX", 0, true);
    d->riverWidth = r.Positive(bridge, "riverWidth", d->riverWidth);
    d->bridgeStreet = r.Num(bridge, "street", 0, true);
    d->bridgeTriggerX = r.Num(bridge, "triggerX", 0, true);
    mover(bridge ? r.Section(*bridge, "ship") : nullptr, &d->ship);
    if (!r.fault.empty()) return false;
    if (!onExtension(d->bridgeStreet, d->riverX, d->bridgeTriggerX))
        return r.Fail("the bridge must carry an extension street, with its trigger between the grid and it");

    const nlohmann::json* p = r.Section(j, "pedestrians");
    d->pedestrianCount = r.Count(p, "count", 0);
    d->pedestrianSpeed = r.Positive(p, "speed", d->pedestrianSpeed);
    d->pedestrianWalk = r.Positive(p, "walk", d->pedestrianWalk);
    d->pedestrianSeed = static_cast<uint32_t>(r.Count(p, "seed", 1));
    if (p)
        if (auto it = p->find("hitClip"); it != p->end() && it->is_string())
            d->pedestrianHitClip = it->get<std::string>();

    const nlohmann::json* t = r.Section(j, "traffic");
    d->trafficCarCount = r.Count(t, "carCount", 0);
    d->trafficSeed = static_cast<uint64_t>(r.Count(t, "seed", 1));
    return r.fault.empty();
}

} // namespace

bool RegisterCityData(const std::string& dir) {
    std::string path;
    const nlohmann::json j = ReadDataJson(dir, kFile, &path);
    if (j.is_null()) return false;
    auto data = std::make_shared<CityData>();
    Reader reader;
    if (!Parse(j, data.get(), reader)) {
        engine::Log::Error("Content: " + path + ": " + reader.fault);
        return false;
    }
    std::string why;
    data->roads = traffic::RoadGraph::FromJson(GraphMaker(*data).Make().dump(), &why);
    if (!data->roads) {
        engine::Log::Error("Content: " + path + ": its road graph is broken: " + why);
        return false;
    }
    engine::Assets::Register<CityData>(CityData::kAssetPath, data);
    engine::Assets::Register<traffic::RoadGraph>(CityData::kRoadGraphPath, data->roads);
    return true;
}

} // namespace content
