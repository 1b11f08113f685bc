// SplinePath: an authored path through control points, straight or smooth, measured by arc length.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace spline {

enum class PathType {
    Linear, // straight segments between the points
    Smooth, // a curve through every point (Catmull-Rom), with a tangent that turns gradually
};

class SplinePath : public engine::Component {
public:
    // Control points in this entity's local space. Editing them (or moving the entity) is picked up
    // on the next query.
    std::vector<engine::Vector3> points;
    PathType pathType = PathType::Linear;
    // Joins the last point back to the first, so a looping mover runs without a jump.
    bool closed = false;

    // Arc length in world units.
    float Length() const;
    // The world position at a distance along the path, clamped to [0, Length()].
    engine::Vector3 PointAt(float distance) const;
    // The unit travel direction at a distance (forward of the first segment on a degenerate path).
    engine::Vector3 DirectionAt(float distance) const;

    std::string TypeName() const override { return "SplinePath"; }
    void Inspect(engine::Inspector& in) const override;

private:
    // Samples along the world-space curve with their running length; rebuilt when an input changes.
    struct Cache {
        std::vector<engine::Vector3> points;
        PathType pathType = PathType::Linear;
        bool closed = false;
        engine::Matrix4 toWorld{0.0f};
        std::vector<engine::Vector3> samples;
        std::vector<float> lengths;
        bool valid = false;
    };
    const Cache& Built() const;
    // Index of the sample segment holding a distance, with the fraction along it.
    size_t Locate(float distance, float* fraction) const;

    mutable Cache cache_;
};

} // namespace spline
