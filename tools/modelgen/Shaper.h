// Shaper: puts shapes into one node's mesh: flat-shaded triangles (the low-poly look), bevelled
// boxes, lathes (wheels, poles, cones), lofts through cross-sections (car bodies), prisms from an
// outline (signs, gables) and round blobs (heads, tree crowns). Each call names its material.
#pragma once

#include "ModelDesc.h"

#include <functional>
#include <vector>

namespace modelgen {

class Shaper {
public:
    // Node by index: adding nodes to the model may move them, so the node is looked up every time.
    Shaper(ModelDesc& model, int node) : model_(model), node_(static_cast<size_t>(node)) {}

    // The vertex colour of what follows (white by default).
    void Tint(vec4 c) { tint_ = c; }

    // One flat triangle turned to face `outward`.
    void Tri(int mat, vec3 a, vec3 b, vec3 c, vec3 outward);
    void Tri(int mat, vec3 a, vec3 b, vec3 c, vec3 outward, vec2 ua, vec2 ub, vec2 uc);
    // Corners in order round the quad.
    void Quad(int mat, vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward);
    // A triangle with its own corner normals (smooth shading); turned to face along them.
    void SmoothTri(int mat, vec3 a, vec3 b, vec3 c, vec3 na, vec3 nb, vec3 nc);

    // A box of `size` round `centre`, its edges rounded over `bevel` metres in `steps` facets per
    // half edge, turned by `rotation` about its centre.
    void Box(int mat, vec3 centre, vec3 size, float bevel = 0, int steps = 1,
             quat rotation = quat(1, 0, 0, 0));
    // A surface of revolution round `axis` through `base`: the profile's points are (radius, height
    // along the axis), ordered from the bottom through the outside to the top so their faces point
    // out. `smooth` shades round the axis smoothly (wheels, poles) instead of flat.
    void Lathe(int mat, vec3 base, vec3 axis, const std::vector<vec2>& profile, int segments,
               bool smooth = false, float startAngle = 0);
    // Rings of equal point counts joined face by face; material(ring, edge) picks each face's
    // material (edge k runs from point k to point k + 1); the ends are closed with capMat (-1: open).
    void Loft(const std::vector<std::vector<vec3>>& rings, const std::function<int(int, int)>& material,
              int capMat);
    // A convex (or star-shaped round its middle) outline in the x-y plane extruded `depth` along z,
    // placed by rotation and centre. The front (+z) face takes frontMat with the outline mapped
    // onto the picture's 0..1 (v down), the rest sideMat.
    void Prism(int sideMat, int frontMat, vec3 centre, quat rotation, const std::vector<vec2>& outline,
               float depth);
    // A one-sided rectangle facing `normal`, its u along `right` and v down `up` (a picture reads
    // from the front).
    void Panel(int mat, vec3 centre, vec3 right, vec3 up, vec2 size, vec3 normal);
    // An ellipsoid; low segment counts make the faceted blobs of trees and heads.
    void Blob(int mat, vec3 centre, vec3 radii, int segments, int rings, bool smooth = false);

private:
    void Emit(int mat, const Vertex& a, const Vertex& b, const Vertex& c);
    ModelDesc& model_;
    size_t node_;
    vec4 tint_{1, 1, 1, 1};
};

// Points of a circle of `segments` round `centre` in the plane across `axis`.
std::vector<vec3> Circle(vec3 centre, vec3 axis, float radius, int segments, float startAngle = 0);
// A rounded rectangle outline (x-y) of size w x h with corner radius r, `perCorner` points a corner.
std::vector<vec2> RoundedRect(float w, float h, float r, int perCorner);
// A regular polygon outline with n corners of circumradius r, the first at angle a0 (radians).
std::vector<vec2> Polygon(int n, float r, float a0 = 0);

} // namespace modelgen
