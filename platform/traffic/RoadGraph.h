// RoadGraph: the lanes traffic drives, read from JSON: directed polylines with a speed limit and the
// lanes a car may take at the end.
#pragma once

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace traffic {

// { "lanes": [ { "id": "north", "speedLimit": 40, "points": [[x, y, z], ...], "next": ["east"],
//                 "yield": ["ring"] } ] }
// speedLimit is in km/h (40 when left out); "next" may be empty (cars there are put elsewhere);
// "yield" names the lanes whose traffic a car at this lane's end lets by first (a roundabout's ring
// for the road coming in).
struct Lane {
    std::string id;
    std::vector<engine::Vector3> points;
    float speedLimit = 40;
    std::vector<int> next;
    std::vector<int> yieldTo;
    std::vector<float> cumulative; // distance along the lane at each point
    float Length() const { return cumulative.empty() ? 0.0f : cumulative.back(); }
};

class RoadGraph {
public:
    // nullptr with a reason for malformed data.
    static std::shared_ptr<RoadGraph> FromJson(const std::string& text, std::string* error = nullptr);
    // The same from a document already in hand (a graph made in code), without writing it out as
    // text and reading it back.
    static std::shared_ptr<RoadGraph> FromDocument(const nlohmann::json& doc, std::string* error = nullptr);
    static std::shared_ptr<RoadGraph> FromFile(const std::string& path, std::string* error = nullptr);

    const std::vector<Lane>& lanes() const { return lanes_; }
    int LaneIndex(const std::string& id) const; // -1 when unknown
    float TotalLength() const;

    // The point and unit direction `distance` metres along a lane (clamped to its ends).
    engine::Vector3 PointAt(int lane, float distance) const;
    engine::Vector3 DirectionAt(int lane, float distance) const;
    // The distance along the lane of the lane's point nearest to `p` (on the ground plane).
    float Project(int lane, const engine::Vector3& p) const;

private:
    std::vector<Lane> lanes_;
};

} // namespace traffic
