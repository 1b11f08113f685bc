// Reading city.json: the layout record and the road graph generated from the grid.
#include "content/City.h"

#include "content/GameData.h"
#include "engine/Assets.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace content {

namespace {

constexpr const char* kCityFile = "city.json";
using engine::JsonFaults;

using engine::JsonIn;

// Every length and position in the city is well within this; anything beyond (1e308) would only
// reach the physics as an infinity or a body it cannot hold.
constexpr float kCityMaxMetres = 100000;

// A number of the city: finite and within the town's reach.
float Num(const JsonIn& j, float fallback) {
    return j.Float(fallback, -kCityMaxMetres, kCityMaxMetres);
}
float Positive(const JsonIn& j, float fallback) {
    return j.Positive(fallback, kCityMaxMetres);
}
// A list of positions (asked for with Need: an absent one is already a fault).
std::vector<float> Numbers(const JsonIn& j) {
    if (!j.Present() || !j.ExpectList()) return {};
    return j.Floats(-kCityMaxMetres, kCityMaxMetres);
}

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

// Reads the layout; every fault is added to the file's list (the city is all or nothing: its
// pieces only fit together as a whole).
void Parse(const JsonIn& j, CityData* d) {
    JsonFaults& faults = j.Faults();
    const JsonIn grid = j.Need("grid");
    if (!grid.ExpectObject()) return;
    d->avenues = Numbers(grid.Need("avenues"));
    d->streets = Numbers(grid.Need("streets"));
    d->roadWidth = Positive(grid["roadWidth"], d->roadWidth);
    d->laneWidth = Positive(grid["laneWidth"], d->laneWidth);
    d->sidewalkWidth = Positive(grid["sidewalkWidth"], d->sidewalkWidth);
    d->stopLine = Positive(grid["stopLine"], d->stopLine);
    d->speedLimit = Positive(grid["speedLimit"], d->speedLimit);
    d->turnSpeedLimit = Positive(grid["turnSpeedLimit"], d->turnSpeedLimit);
    if (!faults.Empty()) return;
    if (d->avenues.size() < 2 || d->streets.size() < 2 || !Increasing(d->avenues) || !Increasing(d->streets))
        return grid.Fault("\"avenues\" and \"streets\" need two or more increasing positions");
    if (d->laneWidth * 2 > d->roadWidth / 2)
        return grid.Fault("two lanes each way do not fit the road width");
    if (d->stopLine <= d->roadWidth / 2) return grid["stopLine"].Fault("must lie outside the crossing");
    for (const auto* axis : {&d->avenues, &d->streets})
        for (size_t i = 1; i < axis->size(); ++i)
            if ((*axis)[i] - (*axis)[i - 1] <= 2 * d->stopLine + 2 * d->roadWidth)
                return grid.Fault("roads are too close together for their stop lines");
    if (const JsonIn ext = grid["extensions"]; ext.Present() && ext.ExpectList()) {
        for (size_t i = 0; i < ext.Size(); ++i) {
            const JsonIn e = ext[i];
            if (!e.ExpectObject()) continue;
            CityData::Extension x{Num(e.Need("street"), 0), Num(e.Need("from"), 0), Num(e.Need("to"), 0)};
            if (!faults.Empty()) return;
            const bool fromEdge = std::fabs(x.from - d->avenues.front()) < 0.01f  ? x.to < x.from
                                  : std::fabs(x.from - d->avenues.back()) < 0.01f ? x.to > x.from
                                                                                  : false;
            if (!Contains(d->streets, x.street) || !fromEdge ||
                std::fabs(x.to - x.from) <= 2 * d->stopLine + 2 * d->roadWidth)
                return e.Fault("an extension must run on a street outwards from the grid's edge");
            d->extensions.push_back(x);
        }
    }

    const JsonIn chunks = j.Need("chunks");
    d->chunkSeamsX = Numbers(chunks.Need("seamsX"));
    d->chunkSeamsZ = Numbers(chunks.Need("seamsZ"));
    d->enablerMargin = Positive(chunks["enablerMargin"], d->enablerMargin);
    if (!faults.Empty()) return;
    if (d->chunkSeamsX.size() != 2 || d->chunkSeamsZ.size() != 2 || !Increasing(d->chunkSeamsX) ||
        !Increasing(d->chunkSeamsZ))
        return chunks.Fault(
            "\"seamsX\" and \"seamsZ\" need two increasing positions each (three by three chunks)");

    const JsonIn colours = j.Need("colours");
    if (!colours.ExpectObject()) return;
    for (const char* name :
         {"road", "sidewalk", "centreLine", "stopLine", "grass", "water", "far", "pole", "redLamp",
          "yellowLamp", "greenLamp", "rail", "barrier", "train", "ship", "bridge", "pedestrian"})
        d->colours[name] = colours.Need(name).Colour(engine::Color::White());

    const JsonIn b = j.Need("buildings");
    d->buildingsPerBlockSide = b["perBlockSide"].Int(d->buildingsPerBlockSide, 1, 8);
    d->buildingSetback = Num(b["setback"], d->buildingSetback);
    d->buildingGap = Num(b["gap"], d->buildingGap);
    d->buildingSeed = static_cast<uint32_t>(b["seed"].Count(1));
    if (!faults.Empty()) return;

    // Districts: their kinds, then which block is which.
    const JsonIn districts = j.Need("districts");
    const JsonIn kinds = districts.Need("kinds");
    if (!kinds.ExpectObject()) return;
    std::map<std::string, int> byName;
    for (const std::string& name : kinds.Keys()) {
        const JsonIn k = kinds[name];
        if (!k.ExpectObject()) continue;
        CityData::District dist;
        dist.name = name;
        if (k.Has("buildings")) dist.buildings = k["buildings"].Strings();
        if (const JsonIn walls = k["walls"]; walls.Present() && walls.ExpectList())
            for (size_t i = 0; i < walls.Size(); ++i)
                dist.walls.push_back(walls[i].Colour(engine::Color::White()));
        dist.minHeight = k["minHeight"].Positive(dist.minHeight, 300);
        dist.maxHeight = k["maxHeight"].Positive(dist.maxHeight, 300);
        if (dist.maxHeight < dist.minHeight) k["maxHeight"].Fault("is below \"minHeight\"");
        dist.gardens = k["gardens"].Bool(false);
        dist.parkedCars = k["parkedCars"].Count(0, 20);
        dist.pedestrians = k["pedestrians"].Float(dist.pedestrians, 0, 100);
        dist.landmark = k["landmark"].String();
        if (!dist.buildings.empty() && dist.walls.empty()) k.Need("walls");
        byName[name] = static_cast<int>(d->districts.size());
        d->districts.push_back(std::move(dist));
    }
    const JsonIn rows = districts.Need("blocks");
    const size_t columns = d->avenues.size() - 1, blockRows = d->streets.size() - 1;
    if (rows.Present() && (!rows.IsArray() || rows.Size() != blockRows))
        return rows.Fault("expected " + std::to_string(blockRows) + " rows of blocks, from the south");
    d->blockDistrict.assign(columns, std::vector<int>(blockRows, -1));
    for (size_t r = 0; r < rows.Size(); ++r) {
        const JsonIn row = rows[r];
        if (!row.IsArray() || row.Size() != columns) {
            row.Fault("expected " + std::to_string(columns) + " districts, from the west");
            continue;
        }
        for (size_t c = 0; c < columns; ++c) {
            const std::string name = row[c].String();
            auto it = byName.find(name);
            if (it == byName.end())
                row[c].Fault("\"" + name + "\" is no district of \"kinds\"");
            else
                d->blockDistrict[c][r] = it->second;
        }
    }
    d->edgeMargin = j.Need("edge")["margin"].Positive(d->edgeMargin, 1000);

    const JsonIn s = j.Need("signals");
    d->signalInterval = Positive(s["interval"], d->signalInterval);
    if (const JsonIn list = s.Need("crossings"); list.ExpectList())
        for (size_t i = 0; i < list.Size(); ++i) {
            const engine::Vector2 c = list[i].Vec2(engine::Vector2(0), kCityMaxMetres);
            if (!Contains(d->avenues, c.x) || !Contains(d->streets, c.y))
                list[i].Fault("expected [x, z] of a grid crossing");
            d->signalCrossings.push_back(c);
        }
    if (!faults.Empty()) return;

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
    auto mover = [&](const JsonIn& m, CityData::Mover* out) {
        if (!m.Present() || !m.ExpectObject()) return;
        out->from = m.Need("from").Vec3(out->from, kCityMaxMetres);
        out->to = m.Need("to").Vec3(out->to, kCityMaxMetres);
        out->speed = Positive(m["speed"], out->speed);
    };
    const JsonIn rail = j.Need("railway");
    d->railwayX = Num(rail.Need("x"), 0);
    d->railwayStreet = Num(rail.Need("street"), 0);
    d->railwayTriggerX = Num(rail.Need("triggerX"), 0);
    d->gateOffset = Positive(rail["gateOffset"], d->gateOffset);
    const JsonIn train = rail.Need("train");
    mover(train, &d->train);
    d->trainWagons = train["wagons"].Count(d->trainWagons, 20);
    if (!faults.Empty()) return;
    if (!onExtension(d->railwayStreet, d->railwayX, d->railwayTriggerX))
        return rail.Fault(
            "the railway must cross an extension street, with its trigger between the grid and it");

    const JsonIn bridge = j.Need("bridge");
    d->riverX = Num(bridge.Need("riverX"), 0);
    d->riverWidth = bridge["riverWidth"].Positive(d->riverWidth, 1000);
    d->bridgeStreet = Num(bridge.Need("street"), 0);
    d->bridgeTriggerX = Num(bridge.Need("triggerX"), 0);
    mover(bridge.Need("ship"), &d->ship);
    if (!faults.Empty()) return;
    if (!onExtension(d->bridgeStreet, d->riverX, d->bridgeTriggerX))
        return bridge.Fault(
            "the bridge must carry an extension street, with its trigger between the grid and it");

    const JsonIn p = j.Need("pedestrians");
    d->pedestrianCount = p["count"].Count(0, 1000);
    d->pedestrianSpeed = p["speed"].Positive(d->pedestrianSpeed, 10);
    d->pedestrianWalk = Positive(p["walk"], d->pedestrianWalk);
    d->pedestrianSeed = static_cast<uint32_t>(p["seed"].Count(1));
    d->pedestrianHitClip = p["hitClip"].String();

    const JsonIn t = j.Need("traffic");
    d->trafficCarCount = t["carCount"].Count(0, 1000);
    d->trafficSeed = static_cast<uint64_t>(t["seed"].Count(1));
}

} // namespace

int CityData::DistrictAt(float x, float z) const {
    for (size_t c = 0; c + 1 < avenues.size(); ++c)
        for (size_t r = 0; r + 1 < streets.size(); ++r)
            if (x >= avenues[c] && x < avenues[c + 1] && z >= streets[r] && z < streets[r + 1] &&
                c < blockDistrict.size() && r < blockDistrict[c].size())
                return blockDistrict[c][r];
    return -1;
}

bool RegisterCityData(const std::string& dir) {
    JsonFaults faults(kCityFile);
    std::string path;
    const std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults, &path);
    auto data = std::make_shared<CityData>();
    if (doc) Parse(JsonIn(*doc, faults), data.get());
    if (!faults.Empty()) {
        faults.LogAll("Content: ");
        return false;
    }
    std::string why;
    data->roads = traffic::RoadGraph::FromDocument(GraphMaker(*data).Make(), &why);
    if (!data->roads) {
        engine::Log::Error("Content: " + path + ": its road graph is broken: " + why);
        return false;
    }
    engine::Assets::Register<CityData>(CityData::kAssetPath, data);
    engine::Assets::Register<traffic::RoadGraph>(CityData::kRoadGraphPath, data->roads);
    return true;
}

} // namespace content
