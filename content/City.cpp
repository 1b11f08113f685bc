// Reading city.json: the layout record and the road graph generated from the grid.
//
// Index of this file:
// - The road graph
// - Reading the layout
// - Questions of the layout
// - Registering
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

// Turns the city's layout document into a CityData record and a graph of traffic lanes, and
// registers both as assets. RegisterCityData drives it: Parse, with ParseRoads inside it, fills
// the record section by section, then GraphMaker works out the lanes from the finished record and
// RoadGraph::FromDocument builds the graph from them. The order of the sections matters, because
// later ones are checked against roads, extensions and roundabouts read earlier. Faults gather in
// one shared JsonFaults, and a single one keeps both assets from being registered. The parser and
// the graph maker share the layout's own lookups, which match positions to within a centimetre.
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

// Strictly increasing, so a repeated position fails, and the negated comparison makes a NaN fail
// too. An empty or one-element list passes, which is why the callers test the size as well.
bool Increasing(const std::vector<float>& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (!(v[i] > v[i - 1])) return false;
    return true;
}

// Compares with a centimetre of slack, because the same position is written separately in several
// sections of the file and compared here as floats.
bool Contains(const std::vector<float>& v, float x) {
    return std::any_of(v.begin(), v.end(), [x](float y) { return std::fabs(x - y) < 0.01f; });
}

// ==== The road graph ====

// Headings: 0 north (+z), 1 east (+x), 2 south (-z), 3 west (-x). A heading's right is the next one.
constexpr std::array<engine::Vector2, 4> kHeading = {engine::Vector2(0, 1), engine::Vector2(1, 0),
                                                     engine::Vector2(0, -1), engine::Vector2(-1, 0)};
// Indexed by heading; the letters become part of the lane ids.
constexpr const char* kHeadingName = "NESW";
// Wraps round the compass: the right of west (3) is (3 + 1) % 4 = 0, north.
int RightOf(int d) {
    return (d + 1) % 4;
}
// Adds 3 instead of subtracting 1, so that the left of north is 3 and not -1, which could not
// index an array.
int LeftOf(int d) {
    return (d + 3) % 4;
}
// The opposite heading. Traffic arriving at a node heading h comes in by the arm Back(h), a step
// that recurs throughout GraphMaker.
int Back(int d) {
    return (d + 2) % 4;
}

// A crossing, a roundabout or a road's dead end, with its four arrays indexed by the heading that
// points out along an arm. An arm can exist with no lanes out or none in, when its road is one
// way. The roundabout pointer points into CityData's own vector, so that vector must not change
// while nodes exist.
struct Node {
    engine::Vector2 at;
    std::array<bool, 4> arm{}; // a road leaves the node this way
    std::array<int, 4> out{};  // lanes leaving this way
    std::array<int, 4> in{};   // lanes coming in from this way
    std::array<bool, 4> oneWay{};
    bool deadEnd = false;
    const CityData::Roundabout* roundabout = nullptr;
};

// Identifies a node by its position rounded to whole metres: (12.4, -30.6) gives "12,-31". It is
// both the key in the node map and a part of the lane ids, so two nodes that round alike would
// merge into one.
std::string Key(const engine::Vector2& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}

// Lays a plan position out as a point in space: the plan's y becomes z, at height 0.
nlohmann::json Point(const engine::Vector2& p) {
    return nlohmann::json::array({p.x, 0.0f, p.y});
}

// A bend from a (heading da) to b (heading db): a quadratic curve through where the two headings'
// lines meet, or a straight line when they do not meet ahead of a and behind b.
nlohmann::json Bend(engine::Vector2 a, engine::Vector2 da, engine::Vector2 b, engine::Vector2 db) {
    nlohmann::json points = nlohmann::json::array();
    const float cross = da.x * db.y - da.y * db.x;
    // With the control point halfway between the ends, the quadratic below reduces to a(1 - t) +
    // bt, evenly spaced points on a straight line.
    engine::Vector2 corner = (a + b) * 0.5f;
    // The cross product of two parallel headings is zero, and both divisions below are by it.
    if (std::fabs(cross) > 1e-3f) {
        const engine::Vector2 ab = b - a;
        const float s = (ab.x * db.y - ab.y * db.x) / cross;
        const float u = (ab.x * da.y - ab.y * da.x) / cross;
        if (s > 0 && u > 0) corner = a + da * s;
    }
    // Seven points. The first is exactly a and the last exactly b, so the lane meets its
    // neighbours without a gap.
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        points.push_back(Point(a * (1 - t) * (1 - t) + corner * 2.0f * t * (1 - t) + b * t * t));
    }
    return points;
}

// Builds the lanes in two passes, nodes first and lanes after. Lanes refer to each other by id,
// and both sides work an id out from the same node, heading and lane numbers, so a lane can name a
// successor that has not been added yet. The layout is held by reference and must outlive the
// maker. Make is meant for one call per object, since nodes_ and lanes_ keep what the first call
// left in them.
class GraphMaker {
public:
    explicit GraphMaker(const CityData& d) : d_(d) {}

    nlohmann::json Make() {
        // Must finish before any lane is made: AddSegment searches all nodes for the next one
        // along the road and needs its dead-end and roundabout marks to choose how far to run and
        // which ids to name.
        CollectNodes();
        for (auto& [key, n] : nodes_)
            for (int h = 0; h < 4; ++h)
                if (n.arm[static_cast<size_t>(h)]) AddSegment(n, h);
        // The lanes inside each node. Dead ends and roundabouts have their own shapes; what
        // remains is a plain crossing, taken once for each heading that traffic can arrive on.
        for (auto& [key, n] : nodes_) {
            if (n.deadEnd) {
                AddUTurns(n);
                continue;
            }
            if (n.roundabout) {
                AddRoundabout(n);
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
    // An ordered map, so the same layout gives the lanes in the same order. Its elements also stay
    // put when others are inserted, which Link relies on.
    std::map<std::string, Node> nodes_;
    std::vector<nlohmann::json> lanes_;

    // Unit vector to the right of travel on heading h, along which the lane offsets are measured;
    // for north it is (1, 0), east.
    engine::Vector2 Right(int h) const { return kHeading[static_cast<size_t>(RightOf(h))]; }
    // Lane k of those leaving n heading h, from the road's centre line to its right.
    float OutOffset(const Node& n, int h, int k) const {
        return d_.LaneOffset(n.out[static_cast<size_t>(h)], k, n.oneWay[static_cast<size_t>(h)]);
    }
    // Lane k of those coming in to n from arm `from` (heading Back(from)).
    float InOffset(const Node& n, int from, int k) const {
        return d_.LaneOffset(n.in[static_cast<size_t>(from)], k, n.oneWay[static_cast<size_t>(from)]);
    }
    // How far from a node a lane starts or ends: the stop line at a crossing, the give-way line at a
    // roundabout, a car's length short of the road's end at a dead end (room for the U-turn).
    float Reach(const Node& n) const {
        return n.deadEnd ? d_.laneWidth * 2 : n.roundabout ? n.roundabout->GiveWay() : d_.stopLine;
    }

    // Finds the node at p or creates it, so roads that share a crossing add their arms to the same
    // node.
    Node& At(const engine::Vector2& p) {
        Node& n = nodes_[Key(p)];
        n.at = p;
        if (!n.roundabout) n.roundabout = d_.RoundaboutAt(p);
        return n;
    }
    // A road from a to b heading h, of the given kind, one way or both.
    void Link(const engine::Vector2& a, const engine::Vector2& b, int h, const CityData::RoadKind& kind) {
        // The second call may insert a node while na is held; references into a std::map survive
        // that, where a vector's would not.
        Node& na = At(a);
        Node& nb = At(b);
        // The road leaves a by arm h and leaves b by the opposite arm, so each end records it
        // under its own index.
        const size_t ha = static_cast<size_t>(h), hb = static_cast<size_t>(Back(h));
        na.arm[ha] = nb.arm[hb] = true;
        int forward = kind.lanes, backward = kind.lanes;
        const CityData::OneWay* one = d_.OneWayBetween(a, b);
        if (one) {
            // True when the one-way traffic runs from a to b. For a at x = 0, b at x = 100 and a
            // stretch written from 100 to 0, the two comparisons differ, so with one lane a side
            // forward becomes 0 and backward 2: the whole road runs west.
            const bool alongH =
                one->alongX ? (one->to > one->from) == (b.x > a.x) : (one->to > one->from) == (b.y > a.y);
            forward = alongH ? 2 * kind.lanes : 0;
            backward = alongH ? 0 : 2 * kind.lanes;
        }
        // Both ends get the same counts crosswise: what leaves a arrives at b. Lane k therefore
        // has the same offset seen from either end, and the lanes inside a node start just where
        // the road's lanes stop.
        na.oneWay[ha] = nb.oneWay[hb] = one != nullptr;
        na.out[ha] = nb.in[hb] = forward;
        na.in[ha] = nb.out[hb] = backward;
    }
    // Avenues are linked piece by piece northwards (heading 0) and streets eastwards (heading 1).
    // The loops test j + 1 and i + 1 because subtracting one from an empty list's unsigned size
    // would wrap round.
    void CollectNodes() {
        for (size_t i = 0; i < d_.avenues.size(); ++i)
            for (size_t j = 0; j + 1 < d_.streets.size(); ++j)
                Link({d_.avenues[i], d_.streets[j]}, {d_.avenues[i], d_.streets[j + 1]}, 0,
                     d_.KindOf(false, d_.avenues[i]));
        for (size_t j = 0; j < d_.streets.size(); ++j)
            for (size_t i = 0; i + 1 < d_.avenues.size(); ++i)
                Link({d_.avenues[i], d_.streets[j]}, {d_.avenues[i + 1], d_.streets[j]}, 1,
                     d_.KindOf(true, d_.streets[j]));
        for (const auto& e : d_.extensions) {
            // Parse has checked that an extension starts on the grid's edge, so its near end is an
            // existing crossing that gains an arm, and the direction follows from which side it
            // leaves.
            const int h = e.to > e.from ? 1 : 3;
            Link({e.from, e.street}, {e.to, e.street}, h, d_.KindOf(true, e.street));
            // The far end was created by Link just above; the mark gives it U-turns instead of
            // crossing turns.
            At({e.to, e.street}).deadEnd = true;
        }
    }
    // The next node along a heading (a road leaves n that way).
    const Node* Neighbour(const Node& n, int h) const {
        // Splits the way to each node into a part along the heading and a part across it, and
        // keeps the nearest node straight ahead. From (0, 0) heading east, (100, 50) is 50 off the
        // line and dropped, and (100, 0) beats (200, 0). The lower bound on the distance along
        // keeps n from finding itself. Null when no node lies that way.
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
    // Lane 1 leaving the node at (100, -50) eastwards is "s100,-50E1". The first letter differs
    // for each sort of lane, which keeps their ids apart.
    static std::string SegmentId(const Node& from, int h, int k) {
        return "s" + Key(from.at) + kHeadingName[h] + std::to_string(k);
    }
    // Roundabout lanes: coming in from arm a in lane k, going out to arm a in lane k, and the ring's
    // arcs past arm a (from where traffic leaves for it to where traffic from it joins) and on from
    // arm a to the next arm round.
    static std::string EntryId(const Node& n, int a, int k) {
        return "e" + Key(n.at) + kHeadingName[a] + std::to_string(k);
    }
    static std::string ExitId(const Node& n, int a, int k) {
        return "x" + Key(n.at) + kHeadingName[a] + std::to_string(k);
    }
    // The ring's two arcs at an arm share a prefix and differ in the last letter: "p" past the
    // arm, "n" on to the next.
    static std::string PastArmId(const Node& n, int a) { return "o" + Key(n.at) + kHeadingName[a] + "p"; }
    static std::string OnFromArmId(const Node& n, int a) { return "o" + Key(n.at) + kHeadingName[a] + "n"; }

    // Adds the straight lanes that leave a node on heading h, up to the next node. The opposite
    // lanes of the same road come from the call made for the other end.
    void AddSegment(const Node& from, int h) {
        const Node* to = Neighbour(from, h);
        if (!to) return;
        const engine::Vector2 dir = kHeading[static_cast<size_t>(h)];
        // A road is looked up by the coordinate that stays constant along it: y for a street
        // running east or west, x for an avenue.
        const CityData::RoadKind& kind =
            d_.KindOf(std::fabs(dir.x) > 0.5f, std::fabs(dir.x) > 0.5f ? from.at.y : from.at.x);
        // Runs zero times against the traffic of a one-way road, where the count is 0.
        for (int k = 0; k < from.out[static_cast<size_t>(h)]; ++k) {
            // The same sideways shift serves both ends, so the lane runs parallel to the centre
            // line and keeps its number k.
            engine::Vector2 side = Right(h) * OutOffset(from, h, k);
            engine::Vector2 a = from.at + dir * Reach(from) + side;
            engine::Vector2 b = to->at - dir * Reach(*to) + side;
            nlohmann::json next = nlohmann::json::array();
            // The ids named here must match those that AddUTurns, AddRoundabout and AddTurns give
            // their lanes. A roundabout entry is named after its arm, not the heading: traffic
            // driving north comes in by the south arm, hence Back(h).
            if (to->deadEnd) {
                next.push_back(UTurnId(*to, h, k));
            } else if (to->roundabout) {
                next.push_back(EntryId(*to, Back(h), k));
            } else {
                // AddTurns asks Moves the same question with the same arguments, so each turn
                // named here is also built there.
                for (auto [out, k2] : Moves(*to, h, k))
                    next.push_back(TurnId(*to, h, out, k, k2));
            }
            lanes_.push_back({{"id", SegmentId(from, h, k)},
                              {"speedLimit", kind.speedLimit},
                              {"points", nlohmann::json::array({Point(a), Point(b)})},
                              {"next", std::move(next)}});
        }
    }
    // Where lane k of the `count` lanes of traffic arriving heading h may go: the leftmost lane
    // straight on or left, the rightmost straight on or right (one lane: any way there is); a lane
    // with neither (a corner) takes the turn there is.
    std::vector<int> Exits(const Node& n, int h, int k, int count) const {
        std::vector<int> out;
        // An arm alone is not enough: a one-way road that runs towards the node has an arm but no
        // lanes leaving by it.
        auto has = [&](int d) { return n.arm[static_cast<size_t>(d)] && n.out[static_cast<size_t>(d)] > 0; };
        if (has(h)) out.push_back(h);
        if (k == 0 && has(LeftOf(h))) out.push_back(LeftOf(h));
        // With two lanes and all ways open, lane 0 gets straight on and left, lane 1 straight on
        // and right. A single lane is both leftmost and rightmost and gets all three.
        if (k == count - 1 && has(RightOf(h))) out.push_back(RightOf(h));
        // Reached, for example, by the middle one of three lanes where no road goes straight on:
        // it is neither leftmost nor rightmost, so it is offered both turns. The result stays
        // empty when there is no way on at all.
        if (out.empty()) {
            if (has(LeftOf(h))) out.push_back(LeftOf(h));
            if (has(RightOf(h))) out.push_back(RightOf(h));
        }
        return out;
    }
    // Both letters are headings of travel, not arms: "c0,0NE01" arrives at (0, 0) driving north in
    // lane 0 and leaves driving east in lane 1. The two lane numbers stand side by side without a
    // separator, which stays unambiguous while each has one digit; four lanes a side, doubled on a
    // one-way road, give numbers up to 7.
    static std::string TurnId(const Node& n, int in, int out, int k, int k2) {
        return "c" + Key(n.at) + kHeadingName[in] + kHeadingName[out] + std::to_string(k) +
               std::to_string(k2);
    }
    static std::string UTurnId(const Node& n, int in, int k) {
        return "u" + Key(n.at) + kHeadingName[in] + std::to_string(k);
    }
    // The lanes a car may take through a crossing: a left turn into the leftmost lane, a right turn
    // into the rightmost (the only way on, round a corner: any); straight on into its own lane or the one
    // beside it, which joins the lanes of a road into one network.
    std::vector<std::pair<int, int>> Moves(const Node& n, int h, int k) const {
        std::vector<std::pair<int, int>> out;
        // Lanes arriving on heading h are counted under the arm they come from. Exits needs the
        // count to tell which lane is the rightmost.
        const int count = n.in[static_cast<size_t>(Back(h))];
        const std::vector<int> exits = Exits(n, h, k, count);
        for (int e : exits) {
            // At least 1, since Exits offers only headings with lanes leaving, so lanes - 1 below
            // is a valid lane.
            const int lanes = n.out[static_cast<size_t>(e)];
            // This goes by the lane's own exits and not the node's: at a T with no road ahead,
            // each of two arriving lanes has a single exit and may turn into any lane there.
            if (exits.size() == 1 && e != h) {
                // The only way on (round a corner): into any of its lanes.
                for (int k2 = 0; k2 < lanes; ++k2)
                    out.emplace_back(e, k2);
            } else if (e == LeftOf(h)) {
                out.emplace_back(e, 0);
            } else if (e == RightOf(h)) {
                out.emplace_back(e, lanes - 1);
            } else {
                // Clamped for a road that narrows. Lane 3 going on into a road of two lanes gets
                // own = 1; lane 0 beside it is added and lane 2 is left out as out of range.
                const int own = std::min(k, lanes - 1);
                out.emplace_back(e, own);
                for (int k2 : {own - 1, own + 1})
                    if (k2 >= 0 && k2 < lanes) out.emplace_back(e, k2);
            }
        }
        return out;
    }
    // Adds a lane for each move through a plain crossing by traffic arriving on heading h.
    void AddTurns(const Node& n, int h) {
        const engine::Vector2 in = kHeading[static_cast<size_t>(h)];
        for (int k = 0; k < n.in[static_cast<size_t>(Back(h))]; ++k) {
            for (auto [out, k2] : Moves(n, h, k)) {
                const engine::Vector2 dir = kHeading[static_cast<size_t>(out)];
                // Both ends lie on stop lines, at the same offsets AddSegment uses, so a is where
                // the arriving lane ends and b is where the lane named in "next" begins.
                engine::Vector2 a = n.at - in * d_.stopLine + Right(h) * InOffset(n, Back(h), k);
                engine::Vector2 b = n.at + dir * d_.stopLine + Right(out) * OutOffset(n, out, k2);
                nlohmann::json points =
                    out == h ? nlohmann::json::array({Point(a), Point(b)}) : Bend(a, in, b, dir);
                // The limits here are the city's general ones: speedLimit straight across and
                // turnSpeedLimit for a change of heading. A road kind's own limit applies to the
                // lanes between nodes.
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
            // The point where the road's lanes stop, short of the end; the half circles of all
            // lanes share it as their centre.
            const engine::Vector2 centre = n.at - in * Reach(n);
            // Taking the smaller count means each lane that turns round has a lane of the same
            // number to go back in.
            const int lanes =
                std::min(n.in[static_cast<size_t>(Back(h))], n.out[static_cast<size_t>(Back(h))]);
            for (int k = 0; k < lanes; ++k) {
                // Half a circle round the lane's start on the other side.
                nlohmann::json points = nlohmann::json::array();
                // The lane's distance from the centre line is the radius. With r = 2 the points
                // run from 2 m right of the centre, through 2 m beyond it, to 2 m left of it,
                // which is where lane k of the opposite direction starts.
                const float r = InOffset(n, Back(h), k);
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

    // A roundabout: one lane round the island, anticlockwise seen from above (traffic keeps right),
    // which traffic from each arm joins a little past the arm and leaves a little before it. Who
    // comes in gives way to the ring: an entry lane names the ring lanes that lead to where it joins.
    void AddRoundabout(const Node& n) {
        // Make calls this only for nodes whose roundabout is set, so the pointer can be followed
        // here.
        const CityData::Roundabout& r = *n.roundabout;
        // About 30 degrees. Neighbouring arms are at least a quarter turn (1.57) apart, so between
        // the join after one arm and the exit before the next at least 1.57 - 1.04 = 0.53 radians
        // of ring remain. A value near 0.79 would leave nothing of that arc.
        constexpr float kBranch = 0.52f; // radians either side of an arm where traffic leaves and joins
        std::vector<std::pair<float, int>> arms; // (angle, arm)
        for (int a = 0; a < 4; ++a)
            if (n.arm[static_cast<size_t>(a)]) {
                const engine::Vector2 dir = kHeading[static_cast<size_t>(a)];
                float angle = std::atan2(dir.y, dir.x);
                // Moves the angles into 0 to 2 pi: south comes out of atan2 as -pi/2 and becomes 3
                // pi/2. Sorting then gives east, north, west, south, the order in which the ring
                // meets the arms.
                if (angle < 0) angle += 2 * 3.14159265f;
                arms.emplace_back(angle, a);
            }
        std::sort(arms.begin(), arms.end());
        auto onRing = [&](float angle) {
            return n.at + engine::Vector2(std::cos(angle), std::sin(angle)) * r.Ring();
        };
        // The direction of travel on the ring at that angle: the tangent, pointing the way the
        // angle grows.
        auto along = [](float angle) { return engine::Vector2(-std::sin(angle), std::cos(angle)); };
        auto arc = [&](float from, float to) {
            nlohmann::json points = nlohmann::json::array();
            // Pieces of at most 0.17 radians, and at least two of them. The arc past an arm is
            // 1.04 long, so it gets 7 pieces and 8 points.
            const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / 0.17f)));
            for (int i = 0; i <= steps; ++i)
                points.push_back(
                    Point(onRing(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps))));
            return points;
        };
        for (size_t i = 0; i < arms.size(); ++i) {
            const auto [angle, a] = arms[i];
            // The last arm is followed by the first. For the previous one, the size is added
            // before 1 is taken off, because the unsigned index would wrap below zero at i = 0.
            const auto [nextAngle0, nextArm] = arms[(i + 1) % arms.size()];
            const auto [prevAngle0, prevArm] = arms[(i + arms.size() - 1) % arms.size()];
            (void)prevAngle0;
            float nextAngle = nextAngle0;
            // Keeps the arc running forwards across angle zero: from south (4.71) to east (0), the
            // target becomes 6.28. With a single arm it makes the arc go once round.
            if (nextAngle <= angle) nextAngle += 2 * 3.14159265f;
            const engine::Vector2 dir = kHeading[static_cast<size_t>(a)];
            // Past the arm: from where its leavers turn off to where its comers join.
            lanes_.push_back({{"id", PastArmId(n, a)},
                              {"speedLimit", d_.turnSpeedLimit},
                              {"points", arc(angle - kBranch, angle + kBranch)},
                              {"next", nlohmann::json::array({OnFromArmId(n, a)})}});
            // On round to the next arm.
            nlohmann::json next = nlohmann::json::array({PastArmId(n, nextArm)});
            // The arc ends where traffic leaves for the next arm, so a car there either stays on
            // the ring past that arm or takes one of its exit lanes, which begin at the same
            // point.
            for (int k = 0; k < n.out[static_cast<size_t>(nextArm)]; ++k)
                next.push_back(ExitId(n, nextArm, k));
            lanes_.push_back({{"id", OnFromArmId(n, a)},
                              {"speedLimit", d_.turnSpeedLimit},
                              {"points", arc(angle + kBranch, nextAngle - kBranch)},
                              {"next", std::move(next)}});
            // Coming in from the arm: giving way to the ring before the join.
            const float join = angle + kBranch, leave = angle - kBranch;
            for (int k = 0; k < n.in[static_cast<size_t>(a)]; ++k) {
                // Incoming traffic drives opposite to the arm's outward direction, so its right is
                // Right(Back(a)). The point is where AddSegment ends that lane, at the give-way
                // line.
                const engine::Vector2 start = n.at + dir * r.GiveWay() + Right(Back(a)) * InOffset(n, a, k);
                // Two ring lanes have priority: the arc past this arm, which ends at the join, and
                // the one before it, from the previous arm, which feeds it.
                lanes_.push_back(
                    {{"id", EntryId(n, a, k)},
                     {"speedLimit", d_.turnSpeedLimit},
                     {"points", Bend(start, -dir, onRing(join), along(join))},
                     {"next", nlohmann::json::array({OnFromArmId(n, a)})},
                     {"yield", nlohmann::json::array({PastArmId(n, a), OnFromArmId(n, prevArm)})}});
            }
            // Going out along the arm.
            for (int k = 0; k < n.out[static_cast<size_t>(a)]; ++k) {
                // On the give-way line at the offset of outgoing lane k, where the road's lane
                // named in "next" starts.
                const engine::Vector2 end = n.at + dir * r.GiveWay() + Right(a) * OutOffset(n, a, k);
                lanes_.push_back({{"id", ExitId(n, a, k)},
                                  {"speedLimit", d_.turnSpeedLimit},
                                  {"points", Bend(onRing(leave), along(leave), end, dir)},
                                  {"next", nlohmann::json::array({SegmentId(n, a, k)})}});
            }
        }
    }
};

// ==== Reading the layout ====

// Index of a position in a list of road positions, or -1.
int IndexOf(const std::vector<float>& v, float x) {
    // Callers must test for -1 before using the result as an index.
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i] - x) < 0.01f) return static_cast<int>(i);
    return -1;
}

// The roads' kinds, which road is which, the one-way stretches and the roundabouts; false after a
// fault.
bool ParseRoads(const JsonIn& roads, CityData* d) {
    // Needs the avenues, streets, lane width and speed limit already in the record, so Parse calls
    // it after the grid. Inside, the one-way stretches come before the roundabouts, which are
    // checked against them.
    JsonFaults& faults = roads.Faults();
    if (!roads.ExpectObject()) return false;
    const JsonIn kinds = roads.Need("kinds");
    if (!kinds.ExpectObject()) return false;
    std::map<std::string, int> byName;
    constexpr float kParkingLane = 2.2f; // a parked car's width and a little
    for (const std::string& name : kinds.Keys()) {
        const JsonIn k = kinds[name];
        if (!k.ExpectObject()) continue;
        CityData::RoadKind kind;
        kind.name = name;
        kind.width = k.Need("width").Positive(kind.width, 100);
        kind.lanes = k.Need("lanes").Int(kind.lanes, 1, 4);
        kind.parking = k["parking"].Bool(false);
        kind.speedLimit = k["speedLimit"].Positive(d->speedLimit, 200);
        // Lanes are counted per direction, hence the doubling. With lanes 3.5 m wide, one each way
        // and parking, the road needs 2 * 3.5 + 2 * 2.2 = 11.4 m. The check waits for a clean
        // list, since after a fault the numbers may be fallbacks.
        if (faults.Empty() &&
            static_cast<float>(2 * kind.lanes) * d->laneWidth + (kind.parking ? 2 * kParkingLane : 0) >
                kind.width)
            k["width"].Fault("is too narrow for its lanes" + std::string(kind.parking ? " and parking" : ""));
        // The index the kind is about to get, taken before the push.
        byName[name] = static_cast<int>(d->roadKinds.size());
        d->roadKinds.push_back(kind);
    }
    if (!faults.Empty()) return false;
    // The comma records the fault first and then returns false; the same form ends several checks
    // below.
    if (d->roadKinds.empty()) return kinds.Fault("expected at least one kind of road"), false;
    // Turns a list of kind names into indices into roadKinds. The count must match the roads
    // exactly, because KindOf finds a road's kind at the same index as its position.
    auto kindsOf = [&](const JsonIn& list, size_t count, std::vector<int>* out) {
        if (!list.ExpectList()) return;
        if (list.Size() != count)
            return list.Fault("expected a kind for each of the " + std::to_string(count) + " roads");
        for (size_t i = 0; i < list.Size(); ++i) {
            auto it = byName.find(list[i].String());
            if (it == byName.end())
                list[i].Fault("is no kind of \"kinds\"");
            else
                out->push_back(it->second);
        }
    };
    kindsOf(roads.Need("avenues"), d->avenues.size(), &d->avenueKind);
    kindsOf(roads.Need("streets"), d->streets.size(), &d->streetKind);
    if (!faults.Empty()) return false;
    // The widest kind stands for all roads in the clearance checks that follow: stop lines, the
    // distance between roads and the roundabouts' outer radius.
    d->roadWidth = 0;
    for (const auto& k : d->roadKinds)
        d->roadWidth = std::max(d->roadWidth, k.width);

    if (const JsonIn list = roads["oneWay"]; list.Present() && list.ExpectList())
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonIn o = list[i];
            if (!o.ExpectObject()) continue;
            CityData::OneWay one;
            // The key decides the axis: an entry with "street" runs along x, and without it
            // "avenue" is required.
            one.alongX = o.Has("street");
            one.at = Num(one.alongX ? o["street"] : o.Need("avenue"), 0);
            one.from = Num(o.Need("from"), 0);
            one.to = Num(o.Need("to"), 0);
            if (!faults.Empty()) return false;
            const std::vector<float>& line = one.alongX ? d->streets : d->avenues;
            const std::vector<float>& cross = one.alongX ? d->avenues : d->streets;
            // The ends must be neighbouring crossings, in either order, as from and to give the
            // direction of traffic. With avenues at 0, 100 and 200, from 200 to 100 passes and
            // from 0 to 200 does not; a longer stretch takes one entry per piece.
            const int a = IndexOf(cross, one.from), b = IndexOf(cross, one.to);
            if (IndexOf(line, one.at) < 0 || a < 0 || b < 0 || std::abs(a - b) != 1)
                return o.Fault("a one-way stretch runs on a road from one crossing to the next"), false;
            d->oneWays.push_back(one);
        }
    if (const JsonIn list = roads["roundabouts"]; list.Present() && list.ExpectList())
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonIn r = list[i];
            if (!r.ExpectObject()) continue;
            CityData::Roundabout ring;
            ring.at = r.Need("at").Vec2(ring.at, kCityMaxMetres);
            ring.island = r.Need("island").Positive(ring.island, 100);
            ring.outer = r.Need("outer").Positive(ring.outer, 100);
            if (!faults.Empty()) return false;
            if (IndexOf(d->avenues, ring.at.x) < 0 || IndexOf(d->streets, ring.at.y) < 0)
                return r["at"].Fault("expected [x, z] of a grid crossing"), false;
            // The ring between island and outer edge must be two lane widths across, and the outer
            // edge must reach beyond the sides of the widest road.
            if (ring.outer - ring.island < 2 * d->laneWidth || ring.outer <= d->roadWidth / 2)
                return r["outer"].Fault("leaves no room for a lane round the island"), false;
            for (const auto& o : d->oneWays) {
                const engine::Vector2 a =
                    o.alongX ? engine::Vector2(o.from, o.at) : engine::Vector2(o.at, o.from);
                const engine::Vector2 b =
                    o.alongX ? engine::Vector2(o.to, o.at) : engine::Vector2(o.at, o.to);
                if (glm::length(a - ring.at) < 0.01f || glm::length(b - ring.at) < 0.01f)
                    return r.Fault("a one-way stretch may not meet a roundabout"), false;
            }
            d->roundabouts.push_back(ring);
        }
    return faults.Empty();
}

// Reads the layout; every fault is added to the file's list (the city is all or nothing: its
// pieces only fit together as a whole).
void Parse(const JsonIn& j, CityData* d) {
    // Fills the record in the order the checks need. Faults within a section are mostly collected
    // together, and the function returns before a step that would work with values already known
    // to be bad. What it leaves behind after a fault is incomplete, and RegisterCityData discards
    // it.
    JsonFaults& faults = j.Faults();
    const JsonIn grid = j.Need("grid");
    if (!grid.ExpectObject()) return;
    d->avenues = Numbers(grid.Need("avenues"));
    d->streets = Numbers(grid.Need("streets"));
    d->laneWidth = Positive(grid["laneWidth"], d->laneWidth);
    d->sidewalkWidth = Positive(grid["sidewalkWidth"], d->sidewalkWidth);
    d->stopLine = Positive(grid["stopLine"], d->stopLine);
    d->speedLimit = Positive(grid["speedLimit"], d->speedLimit);
    d->turnSpeedLimit = Positive(grid["turnSpeedLimit"], d->turnSpeedLimit);
    // Stops here so that a missing list is not reported a second time as one with too few
    // positions.
    if (!faults.Empty()) return;
    if (d->avenues.size() < 2 || d->streets.size() < 2 || !Increasing(d->avenues) || !Increasing(d->streets))
        return grid.Fault("\"avenues\" and \"streets\" need two or more increasing positions");
    if (!ParseRoads(j.Need("roads"), d)) return;
    // Possible only now that ParseRoads has found the widest road: at a width of 12 m the stop
    // line must be more than 6 m from the crossing's centre.
    if (d->stopLine <= d->roadWidth / 2) return grid["stopLine"].Fault("must lie outside the crossing");
    // Leaves more than two widths of the widest road between the stop lines at either end. With
    // stop lines at 9 m and a width of 12 m, roads must be more than 42 m apart.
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
            // An extension leaves the first avenue westwards or the last one eastwards. A start on
            // any other avenue counts as false.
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
    // Two seams cut an axis into three parts, hence three by three chunks.
    if (d->chunkSeamsX.size() != 2 || d->chunkSeamsZ.size() != 2 || !Increasing(d->chunkSeamsX) ||
        !Increasing(d->chunkSeamsZ))
        return chunks.Fault(
            "\"seamsX\" and \"seamsZ\" need two increasing positions each (three by three chunks)");

    const JsonIn colours = j.Need("colours");
    if (!colours.ExpectObject()) return;
    // All these names are required. The loop goes on after a missing one, so one run reports them
    // all.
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
        dist.kerbCars = k["kerbCars"].Float(0, 0, 1);
        dist.traffic = k["traffic"].Float(1, 0, 100);
        dist.trucks = k["trucks"].Bool(false);
        // Called for its effect alone: it faults a district that has buildings but leaves out
        // their wall colours. A district without buildings may omit them.
        if (!dist.buildings.empty() && dist.walls.empty()) k.Need("walls");
        byName[name] = static_cast<int>(d->districts.size());
        d->districts.push_back(std::move(dist));
    }
    const JsonIn rows = districts.Need("blocks");
    // Blocks lie between roads, so there is one fewer of them each way than there are roads.
    const size_t columns = d->avenues.size() - 1, blockRows = d->streets.size() - 1;
    if (rows.Present() && (!rows.IsArray() || rows.Size() != blockRows))
        return rows.Fault("expected " + std::to_string(blockRows) + " rows of blocks, from the south");
    // Indexed by column and then row, the other way round from the file: the third name in the
    // first row lands in blockDistrict[2][0]. Blocks start at -1, no district.
    d->blockDistrict.assign(columns, std::vector<int>(blockRows, -1));
    for (size_t r = 0; r < rows.Size(); ++r) {
        const JsonIn row = rows[r];
        if (!row.IsArray() || row.Size() != columns) {
            row.Fault("expected " + std::to_string(columns) + " districts, from the west");
            // Skips a row of the wrong length but still checks the others.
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
            else if (d->RoundaboutAt(c))
                list[i].Fault("a roundabout has no lights");
            else if (std::any_of(d->oneWays.begin(), d->oneWays.end(), [&](const CityData::OneWay& o) {
                         // Splits the crossing into the coordinate that is constant along the
                         // one-way road and the one that varies, so a match at either end of the
                         // stretch is found on both axes.
                         const float line = o.alongX ? c.y : c.x, at = o.alongX ? c.x : c.y;
                         return std::fabs(line - o.at) < 0.01f &&
                                (std::fabs(at - o.from) < 0.01f || std::fabs(at - o.to) < 0.01f);
                     }))
                list[i].Fault("the lights stand where two-way roads meet, not at a one-way street");
            // Stored even when faulted, which does no harm as the faults end the parse just below.
            d->signalCrossings.push_back(c);
        }
    if (!faults.Empty()) return;

    // A set piece sits on an extension: the street, a position along it and the trigger before it.
    auto onExtension = [&](float street, float x, float trigger) {
        // Takes an extension from 200 to 400 with stop lines at 10: the set piece must lie between
        // 210 and 390, and the trigger on the extension but nearer to 200. For a piece at 300, a
        // trigger at 250 passes and one at 350 does not, since a car from the grid would reach the
        // piece first.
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
        // Returns quietly when the entry is absent, as the callers asked for it with Need and the
        // fault is already recorded.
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
    // Otherwise a missing number, read as 0, would also be reported as a railway in the wrong
    // place.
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
    // The river takes the place of the railway in the same test: it must cross the extension clear
    // of the stop lines, beyond the trigger.
    if (!onExtension(d->bridgeStreet, d->riverX, d->bridgeTriggerX))
        return bridge.Fault(
            "the bridge must carry an extension street, with its trigger between the grid and it");

    // Nothing after this point is checked against other sections, so faults from here on are
    // simply left in the list for RegisterCityData.
    const JsonIn p = j.Need("pedestrians");
    d->pedestrianCount = p["count"].Count(0, 1000);
    d->pedestrianSpeed = p["speed"].Positive(d->pedestrianSpeed, 10);
    d->pedestrianWalk = Positive(p["walk"], d->pedestrianWalk);
    d->pedestrianSeed = static_cast<uint32_t>(p["seed"].Count(1));
    d->pedestrianHitClip = p["hitClip"].String();

    const JsonIn t = j.Need("traffic");
    d->trafficCarCount = t["carCount"].Count(0, 1000);
    d->truckCount = t["trucks"].Count(0, 1000);
    d->trafficSeed = static_cast<uint64_t>(t["seed"].Count(1));
}

} // namespace

// ==== Questions of the layout ====

const CityData::RoadKind& CityData::KindOf(bool alongX, float c) const {
    // Static, because the function returns a reference and needs something to refer to when there
    // are no kinds. With kinds present, a position on no road gets the first kind.
    static const RoadKind kNone;
    const int i = IndexOf(alongX ? streets : avenues, c);
    const std::vector<int>& kinds = alongX ? streetKind : avenueKind;
    if (i >= 0 && static_cast<size_t>(i) < kinds.size())
        return roadKinds[static_cast<size_t>(kinds[static_cast<size_t>(i)])];
    return roadKinds.empty() ? kNone : roadKinds.front();
}

// Finds the stretch that contains the whole piece from a to b, whichever way round they are given;
// the direction of traffic is left to the caller. For a stretch between 100 and 200, a piece from
// 200 to 100 matches and one from 100 to 300 does not. Null means two-way. The pointer is into
// oneWays and holds while that vector is unchanged.
const CityData::OneWay* CityData::OneWayBetween(const engine::Vector2& a, const engine::Vector2& b) const {
    for (const OneWay& o : oneWays) {
        const bool alongX = std::fabs(a.y - b.y) < 0.01f;
        if (alongX != o.alongX) continue;
        const float line = alongX ? a.y : a.x, p = alongX ? a.x : a.y, q = alongX ? b.x : b.y;
        if (std::fabs(line - o.at) > 0.01f) continue;
        const float lo = std::min(o.from, o.to), hi = std::max(o.from, o.to);
        if (std::min(p, q) > lo - 0.01f && std::max(p, q) < hi + 0.01f) return &o;
    }
    return nullptr;
}

// The pointer is into the roundabouts vector, so it holds only while nothing is added there; null
// when there is none at p.
const CityData::Roundabout* CityData::RoundaboutAt(const engine::Vector2& p) const {
    for (const Roundabout& r : roundabouts)
        if (glm::length(r.at - p) < 0.01f) return &r;
    return nullptr;
}

// Blocks include their west and south edges but not the others. With avenues at 0, 100 and 200, x
// = 100 belongs to the second column and x = 200 to none. Outside the grid the answer is -1.
int CityData::DistrictAt(float x, float z) const {
    for (size_t c = 0; c + 1 < avenues.size(); ++c)
        for (size_t r = 0; r + 1 < streets.size(); ++r)
            if (x >= avenues[c] && x < avenues[c + 1] && z >= streets[r] && z < streets[r + 1] &&
                c < blockDistrict.size() && r < blockDistrict[c].size())
                return blockDistrict[c][r];
    return -1;
}

// ==== Registering ====

bool RegisterCityData(const std::string& dir) {
    // All or nothing: any fault is logged and the function returns false before either asset is
    // registered.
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
    // Made only from a record without faults, since GraphMaker does no checks of its own.
    // FromDocument explains a refusal in why.
    data->roads = traffic::RoadGraph::FromDocument(GraphMaker(*data).Make(), &why);
    if (!data->roads) {
        engine::Log::Error("Content: " + path + ": its road graph is broken: " + why);
        return false;
    }
    // Both registrations come last, once record and graph are complete. The graph can be reached
    // through the record and under its own path, and it is the same object.
    engine::Assets::Register<CityData>(CityData::kAssetPath, data);
    engine::Assets::Register<traffic::RoadGraph>(CityData::kRoadGraphPath, data->roads);
    return true;
}

} // namespace content
