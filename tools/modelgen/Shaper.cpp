// Shaper: the shape makers.
#include "Shaper.h"

#include <algorithm>
#include <cmath>

namespace modelgen {
namespace {

constexpr float kShaperPi = 3.14159265358979f;

// Two unit vectors across an axis.
void Across(vec3 axis, vec3* u, vec3* v) {
    // The axis needs a length above zero; it is a copy, so callers that need a unit axis normalize
    // their own.
    axis = glm::normalize(axis);
    // The helper direction must not run along the axis, or the cross product would vanish. For the
    // y axis it is x, which gives u = +z and v = +x, so angle 0 in Lathe points along +z and grows
    // towards +x.
    const vec3 ref = std::fabs(axis.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    *u = glm::normalize(glm::cross(ref, axis));
    *v = glm::cross(axis, *u);
}

} // namespace

// Triangles share no vertices, so each corner keeps its own normal and flat faces meet in hard
// edges.
void Shaper::Emit(int mat, const Vertex& a, const Vertex& b, const Vertex& c) {
    Bucket& bucket = model_.nodes[node_].mesh[mat];
    // Read before the vertices go in: with six already in the bucket, the new indices are 6, 7 and
    // 8.
    const uint32_t first = static_cast<uint32_t>(bucket.vertices.size());
    bucket.vertices.push_back(a);
    bucket.vertices.push_back(b);
    bucket.vertices.push_back(c);
    bucket.indices.insert(bucket.indices.end(), {first, first + 1, first + 2});
}

// Callers may give the corners in either order. The outward vector only picks the side the face
// looks to, so its length does not matter.
void Shaper::Tri(int mat, vec3 a, vec3 b, vec3 c, vec3 outward, vec2 ua, vec2 ub, vec2 uc) {
    vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area, and dividing by nearly zero would spoil the normal.
    // Lathe and Blob rely on this too: where a ring shrinks to a point, one half of each quad
    // collapses and is dropped here.
    if (len < 1e-9f) return; // nothing to see
    n /= len;
    if (glm::dot(n, outward) < 0) {
        // The picture coordinates move with their corners, so turning the winding round does not
        // shift the picture.
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    Emit(mat, {a, n, ua, tint_}, {b, n, ub, tint_}, {c, n, uc, tint_});
}

void Shaper::Tri(int mat, vec3 a, vec3 b, vec3 c, vec3 outward) {
    Tri(mat, a, b, c, outward, vec2(0), vec2(0), vec2(0));
}

// The corners must go round the edge in order, as the split runs from a to c. Each half gets its
// own normal, so a quad that is not flat shows a crease.
void Shaper::Quad(int mat, vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward) {
    Tri(mat, a, b, c, outward);
    Tri(mat, a, c, d, outward);
}

void Shaper::SmoothTri(int mat, vec3 a, vec3 b, vec3 c, vec3 na, vec3 nb, vec3 nc) {
    vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-9f) return;
    // The given normals decide which way the face looks, so they have to point outwards. They are
    // swapped along with their corners.
    if (glm::dot(face, na + nb + nc) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    Emit(mat, {a, glm::normalize(na), vec2(0), tint_}, {b, glm::normalize(nb), vec2(0), tint_},
         {c, glm::normalize(nc), vec2(0), tint_});
}

void Shaper::Box(int mat, vec3 centre, vec3 size, float bevel, int steps, quat rotation) {
    const vec3 h = size * 0.5f;
    // The bevel stays under the smallest half size, so that an inner box remains to round from. A
    // plate 0.05 thick allows up to 0.02375.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
    const vec3 hi = h - b;
    steps = std::max(1, steps);
    // Grid positions along one axis of a face: the flat middle, then the bevel's facets, whose
    // points land evenly round the rounded edge once pushed out from the inner box.
    auto coords = [&](float full, float inner) {
        std::vector<float> c;
        // Without a bevel each face is a single quad.
        if (b <= 0) return std::vector<float>{-full, full};
        // The angles run from 45 degrees down. With two steps the tangents are 1 and 0.41, so the
        // points lie b and 0.41 b beyond the inner box. Neighbouring faces both end on the 45
        // degree line, which closes the seam between them.
        for (int k = steps; k >= 1; --k)
            c.push_back(
                -(inner + b * std::tan(static_cast<float>(k) * kShaperPi / 4 / static_cast<float>(steps))));
        c.push_back(-inner);
        c.push_back(inner);
        for (int k = 1; k <= steps; ++k)
            c.push_back(inner +
                        b * std::tan(static_cast<float>(k) * kShaperPi / 4 / static_cast<float>(steps)));
        return c;
    };
    auto place = [&](vec3 p) {
        if (b > 0) {
            // The nearest point of the inner box. A point in a face's flat middle is already b
            // away from it and stays put; one on a sharp edge is 1.41 b away and is pulled in to
            // b, which makes the rounding.
            const vec3 q = glm::clamp(p, -hi, hi);
            const vec3 d = p - q;
            const float len = glm::length(d);
            if (len > 1e-9f) p = q + d / len * b;
        }
        return centre + rotation * p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // The other two axes in turn: for y they are z and x.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float> cu = coords(h[ua], hi[ua]), cv = coords(h[va], hi[va]);
            // A bevelled face has 2 * steps + 1 cells each way, so one step gives 9 quads a face
            // and 54 in all.
            for (size_t i = 0; i + 1 < cu.size(); ++i)
                for (size_t j = 0; j + 1 < cv.size(); ++j) {
                    vec3 p[4];
                    const float us[4] = {cu[i], cu[i + 1], cu[i + 1], cu[i]};
                    const float vs[4] = {cv[j], cv[j], cv[j + 1], cv[j + 1]};
                    for (int k = 0; k < 4; ++k) {
                        vec3 q(0);
                        q[axis] = side * h[axis];
                        q[ua] = us[k];
                        q[va] = vs[k];
                        p[k] = place(q);
                    }
                    // A box is convex round its centre, so the way from there to the quad's middle
                    // is outwards whatever the corner order.
                    const vec3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
                    Quad(mat, p[0], p[1], p[2], p[3], mid - centre);
                }
        }
}

// In the profile, x is the distance from the axis and y the height along it. No caps are added: an
// end is closed only if the profile starts or finishes at x = 0.
void Shaper::Lathe(int mat, vec3 base, vec3 axis, const std::vector<vec2>& profile, int segments, bool smooth,
                   float startAngle) {
    vec3 u, v;
    Across(axis, &u, &v);
    // Across normalized only its own copy; without this line the profile's heights would be scaled
    // by the axis length.
    axis = glm::normalize(axis);
    auto at = [&](vec2 p, float angle) {
        return base + (u * std::cos(angle) + v * std::sin(angle)) * p.x + axis * p.y;
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const vec2 p0 = profile[i], p1 = profile[i + 1];
        const vec2 t = p1 - p0;
        // A wall from (0.5, 0) to (0.5, 1) gives (1, 0), away from the axis. The same points in
        // reverse order would turn the surface inwards.
        vec2 n2(t.y, -t.x); // out of the profile, as its points run bottom, outside, top
        if (glm::length(n2) < 1e-9f) continue;
        n2 = glm::normalize(n2);
        for (int s = 0; s < segments; ++s) {
            const float a0 =
                startAngle + 2 * kShaperPi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 =
                startAngle + 2 * kShaperPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            const vec3 q[4] = {at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0)};
            auto normal = [&](float a) { return (u * std::cos(a) + v * std::sin(a)) * n2.x + axis * n2.y; };
            // Smoothing runs round the axis only; both ends of a profile segment use the same n2,
            // so corners in the profile stay sharp. Segments whose normal is within about 17
            // degrees of the axis, such as lids, are shaded flat.
            if (smooth && std::fabs(n2.x) > 0.3f) {
                SmoothTri(mat, q[0], q[1], q[2], normal(a0), normal(a1), normal(a1));
                SmoothTri(mat, q[0], q[2], q[3], normal(a0), normal(a1), normal(a0));
            } else {
                const float am = (a0 + a1) / 2;
                Quad(mat, q[0], q[1], q[2], q[3], normal(am));
            }
        }
    }
}

// Point k of one ring is joined to point k of the next, so the rings need as many points as the
// first one and a matching start and direction.
void Shaper::Loft(const std::vector<std::vector<vec3>>& rings, const std::function<int(int, int)>& material,
                  int capMat) {
    if (rings.size() < 2) return;
    const size_t n = rings[0].size();
    auto centroid = [&](const std::vector<vec3>& r) {
        vec3 c(0);
        for (const vec3& p : r)
            c += p;
        return c / static_cast<float>(r.size());
    };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        // Outwards is judged from the middle of this stretch, so the section should surround its
        // centroid without deep hollows.
        const vec3 mid = (centroid(rings[i]) + centroid(rings[i + 1])) * 0.5f;
        for (size_t k = 0; k < n; ++k) {
            const size_t k1 = (k + 1) % n;
            const vec3 a = rings[i][k], b = rings[i][k1], c = rings[i + 1][k1], d = rings[i + 1][k];
            const vec3 face = (a + b + c + d) * 0.25f;
            // Asked once for each quad with the stretch and the point index, so the material can
            // change along the body and round it.
            const int mat = material(static_cast<int>(i), static_cast<int>(k));
            Tri(mat, a, b, c, face - mid);
            Tri(mat, a, c, d, face - mid);
        }
    }
    // A negative cap material leaves both ends open.
    if (capMat < 0) return;
    for (int end = 0; end < 2; ++end) {
        const auto& ring = end == 0 ? rings.front() : rings.back();
        const auto& next = end == 0 ? rings[1] : rings[rings.size() - 2];
        // The cap looks away from the neighbouring ring. It is a fan round the centroid, which
        // must therefore see the whole edge of the ring.
        const vec3 c = centroid(ring), out = c - centroid(next);
        for (size_t k = 0; k < n; ++k)
            Tri(capMat, c, ring[k], ring[(k + 1) % n], out);
    }
}

// The outline is pushed out along local z, half the depth to either side of the centre. Front and
// back are fans round the average of the points, so each edge has to be visible from there.
void Shaper::Prism(int sideMat, int frontMat, vec3 centre, quat rotation, const std::vector<vec2>& outline,
                   float depth) {
    if (outline.size() < 3) return;
    vec2 lo = outline[0], hi = outline[0], mid(0);
    for (const vec2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        mid += p;
    }
    mid /= static_cast<float>(outline.size());
    // Keeps the division in uv finite when an outline has no width or height.
    const vec2 span = glm::max(hi - lo, vec2(1e-6f));
    auto at = [&](vec2 p, float z) { return centre + rotation * vec3(p.x, p.y, z); };
    // With x from -1 to 1, the point at x = 1 gets 0 and the one at x = -1 gets 1; the highest y
    // gets 0. Only the front face uses these.
    auto uv = [&](vec2 p) {
        // Seen from the front (+z), the picture's right runs along -x (x is the viewer's left).
        return vec2((hi.x - p.x) / span.x, (hi.y - p.y) / span.y);
    };
    const vec3 front = rotation * vec3(0, 0, 1);
    const size_t n = outline.size();
    for (size_t k = 0; k < n; ++k) {
        const vec2 p = outline[k], q = outline[(k + 1) % n];
        Tri(frontMat, at(mid, depth / 2), at(p, depth / 2), at(q, depth / 2), front, uv(mid), uv(p), uv(q));
        Tri(sideMat, at(mid, -depth / 2), at(p, -depth / 2), at(q, -depth / 2), -front);
        const vec2 e = glm::normalize(vec2(q.y - p.y, p.x - q.x));
        vec3 out = rotation * vec3(e, 0);
        // The outline may run either way round; its edge faces away from the middle.
        if (glm::dot(vec2(e), (p + q) * 0.5f - mid) < 0) out = -out;
        Quad(sideMat, at(p, depth / 2), at(q, depth / 2), at(q, -depth / 2), at(p, -depth / 2), out);
    }
}

// One-sided: the normal picks the visible side. The lengths of right and up are ignored, and size
// gives the full width and height. The picture's top left corner goes to a.
void Shaper::Panel(int mat, vec3 centre, vec3 right, vec3 up, vec2 size, vec3 normal) {
    right = glm::normalize(right) * (size.x / 2);
    up = glm::normalize(up) * (size.y / 2);
    const vec3 a = centre - right + up, b = centre + right + up, c = centre + right - up,
               d = centre - right - up;
    Tri(mat, a, b, c, normal, {0, 0}, {1, 0}, {1, 1});
    Tri(mat, a, c, d, normal, {0, 0}, {1, 1}, {0, 1});
}

void Shaper::Blob(int mat, vec3 centre, vec3 radii, int segments, int rings, bool smooth) {
    auto point = [&](int ring, int seg) {
        // Ring 0 is the bottom pole and the last ring the top one.
        const float phi = kShaperPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float th = 2 * kShaperPi * static_cast<float>(seg) / static_cast<float>(segments);
        return vec3(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const vec3 d[4] = {point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)};
            vec3 p[4];
            for (int k = 0; k < 4; ++k)
                p[k] = centre + d[k] * radii;
            if (smooth) {
                // Dividing by the radii gives the true normal of a stretched ball: with radii (2,
                // 1, 1) the diagonal direction in x and y leans to about (0.45, 0.89, 0). No
                // radius may be zero here.
                auto n = [&](vec3 dir) { return glm::normalize(dir / radii); };
                SmoothTri(mat, p[0], p[1], p[2], n(d[0]), n(d[1]), n(d[2]));
                SmoothTri(mat, p[0], p[2], p[3], n(d[0]), n(d[2]), n(d[3]));
            } else {
                const vec3 out = (p[0] + p[1] + p[2] + p[3]) * 0.25f - centre;
                Tri(mat, p[0], p[1], p[2], out);
                Tri(mat, p[0], p[2], p[3], out);
            }
        }
}

// Uses the same directions as Lathe, so equal start angles line up. The first point is not
// repeated at the end, since Loft joins the last point back to it.
std::vector<vec3> Circle(vec3 centre, vec3 axis, float radius, int segments, float startAngle) {
    vec3 u, v;
    Across(axis, &u, &v);
    std::vector<vec3> out;
    for (int s = 0; s < segments; ++s) {
        const float a = startAngle + 2 * kShaperPi * static_cast<float>(s) / static_cast<float>(segments);
        out.push_back(centre + (u * std::cos(a) + v * std::sin(a)) * radius);
    }
    return out;
}

std::vector<vec2> RoundedRect(float w, float h, float r, int perCorner) {
    // A larger radius would make the corner centres cross: a 2 x 1 rectangle asked for 0.8 gets
    // 0.5.
    r = std::min({r, w / 2, h / 2});
    std::vector<vec2> out;
    const vec2 corners[4] = {{w / 2 - r, h / 2 - r},
                             {-(w / 2 - r), h / 2 - r},
                             {-(w / 2 - r), -(h / 2 - r)},
                             {w / 2 - r, -(h / 2 - r)}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= perCorner; ++k) {
            // Corner c sweeps a quarter turn from c * 90 degrees, so two steps give 0, 45 and 90
            // for the first. With perCorner 0 each corner yields one point, and the max avoids
            // dividing by zero.
            const float a =
                kShaperPi / 2 *
                (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(std::max(1, perCorner)));
            out.push_back(corners[c] + vec2(std::cos(a), std::sin(a)) * r);
        }
    return out;
}

// The radius reaches the corners and not the sides: four points with r = 1 and a0 at 45 degrees
// make a square about 1.41 wide.
std::vector<vec2> Polygon(int n, float r, float a0) {
    std::vector<vec2> out;
    for (int k = 0; k < n; ++k) {
        const float a = a0 + 2 * kShaperPi * static_cast<float>(k) / static_cast<float>(n);
        out.push_back(vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

} // namespace modelgen
