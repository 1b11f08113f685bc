// RoadGraph: parsing, validation and walking along lanes.
#include "traffic/RoadGraph.h"

#include "engine/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace traffic {

namespace {

// Builds a graph of lanes from JSON and answers position queries by distance along a lane.
// FromFile passes its text to FromJson, which checks nesting and syntax before FromDocument
// validates the content; a failure reports its reason through `error` and returns null, so no
// partial graph gets out. Lanes are read first and their links resolved afterwards, because a lane
// may name one listed later. Lengths are measured in the horizontal x-z plane, though points keep
// their height. The queries do not check the lane index, so callers must pass a valid one.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Every element is checked before any is converted, since get<float> throws on a non-number; on
// failure `out` is untouched.
bool ReadPoint(const nlohmann::json& j, engine::Vector3* out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& c : j)
        if (!c.is_number()) return false;
    *out = engine::Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

// Segment index and the fraction along it for a distance on the lane.
void Locate(const Lane& lane, float distance, size_t* segment, float* t) {
    distance = std::clamp(distance, 0.0f, lane.Length());
    // Finds the first point beyond the distance, which is the segment's end. With cumulative
    // lengths 0, 10, 25 and distance 12 that is index 2, so the segment is 1 and the fraction 2 /
    // 15.
    auto it = std::upper_bound(lane.cumulative.begin(), lane.cumulative.end(), distance);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - lane.cumulative.begin()));
    // At the far end no entry is greater and the search returns the end position; the cap picks
    // the last segment, with fraction 1.
    i = std::min(i, lane.points.size() - 1);
    float a = lane.cumulative[i - 1], b = lane.cumulative[i];
    *segment = i - 1;
    *t = b > a ? (distance - a) / (b - a) : 0.0f;
}

} // namespace

std::shared_ptr<RoadGraph> RoadGraph::FromJson(const std::string& text, std::string* error) {
    // Checked on the raw text, so a file nested too deep gets its own message and is never parsed.
    if (!engine::JsonNestedWithin(text)) {
        Fail(error,
             "a road graph is nested more than " + std::to_string(engine::kMaxJsonNesting) + " levels deep");
        return nullptr;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Fail(error, "a road graph is an object with a \"lanes\" list");
        return nullptr;
    }
    return FromDocument(j, error);
}

std::shared_ptr<RoadGraph> RoadGraph::FromDocument(const nlohmann::json& j, std::string* error) {
    // The order matters: indexing a const JSON object with a missing key is undefined, so contains
    // comes first.
    if (!j.is_object() || !j.contains("lanes") || !j["lanes"].is_array()) {
        Fail(error, "a road graph is an object with a \"lanes\" list");
        return nullptr;
    }
    auto graph = std::make_shared<RoadGraph>();
    // Entry i of both lists belongs to lane i; they are pushed together with the lane at the end
    // of the loop body.
    std::vector<std::vector<std::string>> nextIds, yieldIds;
    for (const auto& lj : j["lanes"]) {
        Lane lane;
        if (!lj.is_object() || !lj.contains("id") || !lj["id"].is_string() ||
            lj["id"].get<std::string>().empty()) {
            Fail(error, "every lane needs an \"id\"");
            return nullptr;
        }
        lane.id = lj["id"].get<std::string>();
        // The current lane is not stored yet, so a hit here is an earlier lane with the same id.
        if (graph->LaneIndex(lane.id) >= 0) {
            Fail(error, "lane '" + lane.id + "' is listed twice");
            return nullptr;
        }
        // Optional: without it the lane keeps the default from its type.
        if (lj.contains("speedLimit")) {
            if (!lj["speedLimit"].is_number() || lj["speedLimit"].get<float>() <= 0) {
                Fail(error, "lane '" + lane.id + "' needs a positive speedLimit");
                return nullptr;
            }
            lane.speedLimit = lj["speedLimit"].get<float>();
        }
        if (!lj.contains("points") || !lj["points"].is_array() || lj["points"].size() < 2) {
            Fail(error, "lane '" + lane.id + "' needs at least two points");
            return nullptr;
        }
        float total = 0;
        for (const auto& pj : lj["points"]) {
            engine::Vector3 p;
            if (!ReadPoint(pj, &p)) {
                Fail(error, "lane '" + lane.id + "' has a point that is not [x, y, z]");
                return nullptr;
            }
            if (!lane.points.empty()) {
                engine::Vector3 d = p - lane.points.back();
                // Height is left out: from (0, 0, 0) to (3, 5, 4) counts as 5.
                float len = std::sqrt(d.x * d.x + d.z * d.z);
                // Compared with the last point kept. A purely vertical step is dropped too, so
                // DirectionAt has no segment without a horizontal direction to normalize.
                if (len < 1e-4f) continue; // a repeated point adds nothing
                total += len;
            }
            lane.points.push_back(p);
            lane.cumulative.push_back(total);
        }
        // The earlier count included repeated points; two equal ones pass it but leave a single
        // point here.
        if (lane.points.size() < 2) {
            Fail(error, "lane '" + lane.id + "' has no length");
            return nullptr;
        }
        std::vector<std::string> next, yield;
        // Both lists are optional and share the same checks; ids are only collected here, as their
        // lanes may not have been read yet.
        for (auto [key, ids] : {std::pair{"next", &next}, std::pair{"yield", &yield}}) {
            if (!lj.contains(key)) continue;
            const std::string why = "lane '" + lane.id + "': \"" + key + "\" is a list of lane ids";
            if (!lj[key].is_array()) {
                Fail(error, why);
                return nullptr;
            }
            for (const auto& n : lj[key]) {
                if (!n.is_string()) {
                    Fail(error, why);
                    return nullptr;
                }
                ids->push_back(n.get<std::string>());
            }
        }
        nextIds.push_back(std::move(next));
        yieldIds.push_back(std::move(yield));
        graph->lanes_.push_back(std::move(lane));
    }
    // All lanes are stored now, so forward references resolve. Indices refer to positions in
    // `lanes_`, so its order must not change afterwards.
    for (size_t i = 0; i < graph->lanes_.size(); ++i) {
        for (const auto& id : nextIds[i]) {
            int n = graph->LaneIndex(id);
            if (n < 0) {
                Fail(error, "lane '" + graph->lanes_[i].id + "' leads to unknown lane '" + id + "'");
                return nullptr;
            }
            graph->lanes_[i].next.push_back(n);
        }
        for (const auto& id : yieldIds[i]) {
            int n = graph->LaneIndex(id);
            if (n < 0) {
                Fail(error, "lane '" + graph->lanes_[i].id + "' gives way to unknown lane '" + id + "'");
                return nullptr;
            }
            graph->lanes_[i].yieldTo.push_back(n);
        }
    }
    return graph;
}

std::shared_ptr<RoadGraph> RoadGraph::FromFile(const std::string& path, std::string* error) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), error);
}

// A linear scan that returns -1 for an unknown id, which the parser uses to detect both duplicates
// and broken links.
int RoadGraph::LaneIndex(const std::string& id) const {
    for (size_t i = 0; i < lanes_.size(); ++i)
        if (lanes_[i].id == id) return static_cast<int>(i);
    return -1;
}

float RoadGraph::TotalLength() const {
    float total = 0;
    for (const auto& l : lanes_)
        total += l.Length();
    return total;
}

engine::Vector3 RoadGraph::PointAt(int lane, float distance) const {
    const Lane& l = lanes_[static_cast<size_t>(lane)];
    size_t s;
    float t;
    Locate(l, distance, &s, &t);
    // Interpolates all three coordinates, so height follows the slope although the fraction comes
    // from horizontal length.
    return l.points[s] + (l.points[s + 1] - l.points[s]) * t;
}

engine::Vector3 RoadGraph::DirectionAt(int lane, float distance) const {
    const Lane& l = lanes_[static_cast<size_t>(lane)];
    size_t s;
    float t;
    Locate(l, distance, &s, &t);
    engine::Vector3 d = l.points[s + 1] - l.points[s];
    // Flattened before normalizing, so the result is a horizontal unit vector. Exactly at a joint
    // it is the direction of the segment that follows.
    d.y = 0;
    return glm::normalize(d);
}

// Returns the distance along the lane of the point horizontally nearest to `p`, by trying every
// segment; the height of `p` plays no part.
float RoadGraph::Project(int lane, const engine::Vector3& p) const {
    const Lane& l = lanes_[static_cast<size_t>(lane)];
    float best = 0, bestDist2 = 1e30f;
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        engine::Vector3 a = l.points[i], b = l.points[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        // The clamp keeps the nearest point on the segment. From (0, 0) to (10, 0) in x-z, a point
        // at (4, 3) gives t = 0.4 and a squared distance of 9.
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        float qx = a.x + dx * t - p.x, qz = a.z + dz * t - p.z;
        float d2 = qx * qx + qz * qz;
        // The strict comparison keeps the earlier segment on a tie, as where a lane meets itself.
        if (d2 < bestDist2) {
            bestDist2 = d2;
            best = l.cumulative[i] + t * (l.cumulative[i + 1] - l.cumulative[i]);
        }
    }
    return best;
}

} // namespace traffic
