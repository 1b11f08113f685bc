// SplinePath: world-space sampling of the control points and lookups by distance.
#include "spline/SplinePath.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"

#include <algorithm>

namespace spline {
namespace {

// Enough for a smooth bend to measure within a fraction of a percent of its true arc length.
constexpr int kSamplesPerSmoothSegment = 24;

// Evaluates the segment from p1 to p2: t = 0 gives p1 and t = 1 gives p2. The outer points only
// shape the bend, with a tangent of (p2 - p0) / 2 at p1.
engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                           const engine::Vector3& p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

const SplinePath::Cache& SplinePath::Built() const {
    engine::Matrix4 toWorld = entity() ? transform().localToWorldMatrix() : engine::Matrix4(1.0f);
    // Inputs are compared by value, because points is public and can be edited without notice, and
    // the matrix comparison catches a moved entity. Anything new that affects the samples must be
    // added here and to the copies below.
    if (cache_.valid && cache_.points == points && cache_.pathType == pathType && cache_.closed == closed &&
        cache_.toWorld == toWorld)
        return cache_;

    cache_.points = points;
    cache_.pathType = pathType;
    cache_.closed = closed;
    cache_.toWorld = toWorld;
    cache_.samples.clear();
    cache_.lengths.clear();
    // Set before the early return for an empty path, so that result is cached too.
    cache_.valid = true;

    // Points go to world space before sampling, so lengths include the entity's scale.
    std::vector<engine::Vector3> w;
    w.reserve(points.size());
    for (const auto& p : points)
        w.push_back(engine::Vector3(toWorld * engine::Vector4(p, 1.0f)));
    const size_t n = w.size();
    if (n == 0) return cache_;

    // Closing needs at least three points; two are treated as an open path. Four points make four
    // segments when closed and three when open.
    const bool loop = closed && n > 2;
    const size_t segments = n == 1 ? 0 : (loop ? n : n - 1);
    cache_.samples.push_back(w[0]);
    // Each segment adds only the samples after its start, which is already stored. An open smooth
    // path of four points therefore has 1 + 3 * 24 = 73 samples.
    for (size_t s = 0; s < segments; ++s) {
        const engine::Vector3& p1 = w[s];
        const engine::Vector3& p2 = w[(s + 1) % n];
        if (pathType == PathType::Linear) {
            cache_.samples.push_back(p2);
            continue;
        }
        // Open ends mirror their neighbour, so the curve leaves the end point heading at the next one.
        engine::Vector3 p0 = s > 0 || loop ? w[(s + n - 1) % n] : 2.0f * p1 - p2;
        engine::Vector3 p3 = s + 2 < n || loop ? w[(s + 2) % n] : 2.0f * p2 - p1;
        for (int k = 1; k <= kSamplesPerSmoothSegment; ++k)
            cache_.samples.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / kSamplesPerSmoothSegment));
    }

    float total = 0;
    // lengths runs parallel to samples: entry i is the distance travelled at sample i, starting
    // from 0.
    cache_.lengths.push_back(0);
    for (size_t i = 1; i < cache_.samples.size(); ++i) {
        total += glm::length(cache_.samples[i] - cache_.samples[i - 1]);
        cache_.lengths.push_back(total);
    }
    return cache_;
}

float SplinePath::Length() const {
    const Cache& c = Built();
    return c.lengths.empty() ? 0.0f : c.lengths.back();
}

size_t SplinePath::Locate(float distance, float* fraction) const {
    const Cache& c = Built();
    *fraction = 0;
    // A path with no segment gives index 0, for which sample 1 does not exist, so callers must
    // check the sample count themselves.
    if (c.samples.size() < 2) return 0;
    distance = std::clamp(distance, 0.0f, c.lengths.back());
    // First running length beyond the distance ends the segment that holds it.
    auto it = std::upper_bound(c.lengths.begin(), c.lengths.end(), distance);
    // With running lengths 0, 3, 3, 7, a distance of 5 finds entry 3 and gives start 2, fraction
    // 0.5. A distance of 7 finds no larger entry, so the cap keeps the last segment, with fraction
    // 1. Entry 0 is never beyond a clamped distance, so end is at least 1.
    size_t end = std::min(static_cast<size_t>(it - c.lengths.begin()), c.lengths.size() - 1);
    size_t start = end - 1;
    float span = c.lengths[end] - c.lengths[start];
    *fraction = span > 0 ? (distance - c.lengths[start]) / span : 1.0f;
    return start;
}

engine::Vector3 SplinePath::PointAt(float distance) const {
    const Cache& c = Built();
    if (c.samples.empty()) return entity() ? transform().position() : engine::Vector3(0);
    // Handled before Locate, because the interpolation below reads sample i + 1.
    if (c.samples.size() == 1) return c.samples[0];
    float f;
    size_t i = Locate(distance, &f);
    return c.samples[i] + (c.samples[i + 1] - c.samples[i]) * f;
}

engine::Vector3 SplinePath::DirectionAt(float distance) const {
    const Cache& c = Built();
    float f;
    size_t i = Locate(distance, &f);
    // Skip zero-length pieces (repeated points) so the direction stays defined.
    for (size_t j = i; j + 1 < c.samples.size(); ++j) {
        engine::Vector3 d = c.samples[j + 1] - c.samples[j];
        if (glm::length(d) > 1e-6f) return glm::normalize(d);
    }
    // Reached when only repeated points lie ahead, as at the end of a path whose last point is
    // doubled; the last real piece behind gives the direction. For an empty path size() - 1 wraps
    // to a huge value, but the minimum is then 0 and the loop does not run.
    for (size_t j = std::min(i, c.samples.size() - 1); j > 0; --j) {
        engine::Vector3 d = c.samples[j] - c.samples[j - 1];
        if (glm::length(d) > 1e-6f) return glm::normalize(d);
    }
    return entity() ? transform().forward() : engine::Vector3(0, 0, 1);
}

void SplinePath::Inspect(engine::Inspector& in) const {
    in.Field("points", static_cast<int>(points.size()));
    in.Field("pathType", pathType == PathType::Linear ? "Linear" : "Smooth");
    in.Field("closed", closed);
    in.Field("length", Length());
}

} // namespace spline
