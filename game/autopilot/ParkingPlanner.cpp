// ParkingPlanner: a search over places and headings (hybrid A*): from each pose the car drives short
// arcs forwards and backwards at five steering settings, every arc checked against the obstacles, the
// cheapest drive first, until a pose lies wholly inside the bay.
#include "autopilot/ParkingPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <queue>
#include <unordered_map>

namespace parkingplan {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCell = 0.4f;      // metres of a search cell
constexpr int kHeadings = 72;      // heading cells, 5 degrees each
constexpr float kMove = 0.8f;      // metres of one arc
constexpr int kChecks = 4;         // poses checked along an arc
constexpr float kBackwards = 1.3f; // a metre backwards costs this much
constexpr float kChangeGear = 2.5f;
constexpr float kSteerChange = 0.15f;
const float kSteers[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};

struct Node {
    Pose pose;
    float cost = 0;
    int parent = -1;
    bool reverse = false;
    int steer = 2; // index into kSteers
};

float WrapAngle(float a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

// The pose after driving `distance` metres (negative backwards) at curvature `k` (1/m, positive turning
// the heading to the right).
Pose Drive(const Pose& p, float distance, float k) {
    Pose out = p;
    if (std::fabs(k) < 1e-6f) {
        out.x += std::sin(p.yaw) * distance;
        out.z += std::cos(p.yaw) * distance;
        return out;
    }
    out.yaw = p.yaw + k * distance;
    out.x += (std::cos(p.yaw) - std::cos(out.yaw)) / k;
    out.z += (std::sin(out.yaw) - std::sin(p.yaw)) / k;
    out.yaw = WrapAngle(out.yaw);
    return out;
}

// The corners of a box whose heading has sine `s` and cosine `c`.
void CornersOf(const Box& b, float s, float c, float xs[4], float zs[4]) {
    // Right hand (c, -s), forward (s, c).
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            xs[i] = b.x + c * b.halfWidth * sx + s * b.halfLength * sz;
            zs[i] = b.z - s * b.halfWidth * sx + c * b.halfLength * sz;
            ++i;
        }
}

void Corners(const Box& b, float xs[4], float zs[4]) {
    CornersOf(b, std::sin(b.yaw), std::cos(b.yaw), xs, zs);
}

// A box with its heading's sine and cosine and its corners worked out once: a search tests the same
// obstacles, and each pose against several of them, hundreds of thousands of times.
struct Placed {
    float s, c;
    float xs[4], zs[4];
    explicit Placed(const Box& b) : s(std::sin(b.yaw)), c(std::cos(b.yaw)) { CornersOf(b, s, c, xs, zs); }
};

// The spread of a box's corners along an axis.
void Project(const Placed& b, float ax, float az, float* lo, float* hi) {
    *lo = 1e30f;
    *hi = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const float d = b.xs[i] * ax + b.zs[i] * az;
        *lo = std::min(*lo, d);
        *hi = std::max(*hi, d);
    }
}

bool Overlaps(const Placed& a, const Placed& b) {
    // Separating axes: the two sides of each box.
    for (const Placed* box : {&a, &b}) {
        const float s = box->s, c = box->c;
        for (const auto& [ax, az] : {std::pair<float, float>{c, -s}, std::pair<float, float>{s, c}}) {
            float alo, ahi, blo, bhi;
            Project(a, ax, az, &alo, &ahi);
            Project(b, ax, az, &blo, &bhi);
            if (ahi <= blo || bhi <= alo) return false;
        }
    }
    return true;
}

// The obstacles sorted into square cells of the ground, so a pose is only checked against those near it.
class Buckets {
public:
    static constexpr float kSize = 3.0f;

    Buckets(const std::vector<Box>& boxes, float minX, float minZ, float maxX, float maxZ)
        : minX_(minX), minZ_(minZ), nx_(std::max(1, static_cast<int>((maxX - minX) / kSize) + 1)),
          nz_(std::max(1, static_cast<int>((maxZ - minZ) / kSize) + 1)),
          cells_(static_cast<size_t>(nx_ * nz_)), stamp_(boxes.size(), 0) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            float xs[4], zs[4];
            Corners(boxes[i], xs, zs);
            ForCells(*std::min_element(xs, xs + 4), *std::min_element(zs, zs + 4),
                     *std::max_element(xs, xs + 4), *std::max_element(zs, zs + 4),
                     [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(i)); });
        }
    }

    // Calls fn with the index of every box whose cells meet the area, each once.
    template <class Fn>
    bool Any(float x0, float z0, float x1, float z1, Fn fn) const {
        ++round_;
        bool hit = false;
        ForCells(x0, z0, x1, z1, [&](const std::vector<int>& cell) {
            for (int i : cell) {
                if (hit || stamp_[static_cast<size_t>(i)] == round_) continue;
                stamp_[static_cast<size_t>(i)] = round_;
                hit = fn(i);
            }
        });
        return hit;
    }

private:
    template <class Fn>
    void ForCells(float x0, float z0, float x1, float z1, Fn fn) const {
        const int ix0 = std::clamp(static_cast<int>((x0 - minX_) / kSize), 0, nx_ - 1);
        const int ix1 = std::clamp(static_cast<int>((x1 - minX_) / kSize), 0, nx_ - 1);
        const int iz0 = std::clamp(static_cast<int>((z0 - minZ_) / kSize), 0, nz_ - 1);
        const int iz1 = std::clamp(static_cast<int>((z1 - minZ_) / kSize), 0, nz_ - 1);
        for (int ix = ix0; ix <= ix1; ++ix)
            for (int iz = iz0; iz <= iz1; ++iz)
                fn(const_cast<std::vector<int>&>(cells_[static_cast<size_t>(ix * nz_ + iz)]));
    }

    float minX_, minZ_;
    int nx_, nz_;
    std::vector<std::vector<int>> cells_;
    mutable std::vector<unsigned> stamp_;
    mutable unsigned round_ = 0;
};

// Metres from every cell of the ground to the bay for something the car's width that can turn on the
// spot: never more than the car itself has to drive, so a fair guess of what is left.
class Distances {
public:
    static constexpr float kSize = 0.5f;

    Distances(const Problem& p, const Buckets& near, const std::vector<Placed>& obstacles)
        : minX_(p.minX), minZ_(p.minZ), nx_(static_cast<int>((p.maxX - p.minX) / kSize) + 1),
          nz_(static_cast<int>((p.maxZ - p.minZ) / kSize) + 1),
          d_(static_cast<size_t>(nx_ * nz_), std::numeric_limits<float>::infinity()) {
        const float grow = p.halfWidth * 0.9f;
        std::vector<char> blocked(d_.size(), 0);
        for (int ix = 0; ix < nx_; ++ix)
            for (int iz = 0; iz < nz_; ++iz) {
                const float x = minX_ + (static_cast<float>(ix) + 0.5f) * kSize;
                const float z = minZ_ + (static_cast<float>(iz) + 0.5f) * kSize;
                const Placed dot(Box{x, z, 0, grow, grow});
                blocked[static_cast<size_t>(ix * nz_ + iz)] =
                    near.Any(x - grow, z - grow, x + grow, z + grow,
                             [&](int i) { return Overlaps(dot, obstacles[static_cast<size_t>(i)]); });
            }
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const int start = Cell(p.bay.x, p.bay.z);
        if (start < 0) return;
        d_[static_cast<size_t>(start)] = 0;
        open.push({0, start});
        while (!open.empty()) {
            const auto [d, c] = open.top();
            open.pop();
            if (d > d_[static_cast<size_t>(c)]) continue;
            const int ix = c / nz_, iz = c % nz_;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int jx = ix + dx, jz = iz + dz;
                    if ((dx == 0 && dz == 0) || jx < 0 || jz < 0 || jx >= nx_ || jz >= nz_) continue;
                    const int n = jx * nz_ + jz;
                    if (blocked[static_cast<size_t>(n)]) continue;
                    const float nd = d + kSize * ((dx != 0 && dz != 0) ? 1.4142f : 1.0f);
                    if (nd < d_[static_cast<size_t>(n)]) {
                        d_[static_cast<size_t>(n)] = nd;
                        open.push({nd, n});
                    }
                }
        }
    }

    float At(float x, float z) const {
        const int c = Cell(x, z);
        return c < 0 ? std::numeric_limits<float>::infinity() : d_[static_cast<size_t>(c)];
    }

private:
    int Cell(float x, float z) const {
        const int ix = static_cast<int>(std::floor((x - minX_) / kSize));
        const int iz = static_cast<int>(std::floor((z - minZ_) / kSize));
        if (ix < 0 || iz < 0 || ix >= nx_ || iz >= nz_) return -1;
        return ix * nz_ + iz;
    }

    float minX_, minZ_;
    int nx_, nz_;
    std::vector<float> d_;
};

class Search {
public:
    explicit Search(const Problem& p)
        : p_(p), margin_(p.margin), near_(p.obstacles, p.minX - 10, p.minZ - 10, p.maxX + 10, p.maxZ + 10),
          obstacles_(p.obstacles.begin(), p.obstacles.end()), distances_(p, near_, obstacles_) {
        // Standing too close to something already (just let go by a lift, say), it keeps what room it has.
        for (float m : {p.margin, 0.2f, 0.1f, 0.05f, 0.0f}) {
            margin_ = std::min(p.margin, m);
            if (Clear(p.start)) break;
        }
    }

    std::optional<std::vector<Step>> Run() {
        nodes_.push_back({p_.start, 0, -1, false, 2});
        open_.push({Heuristic(p_.start), 0});
        best_[Key(p_.start)] = 0;
        if (Parked(p_.start)) return Settle(0, {});
        int expansions = 0;
        std::vector<Step> arc; // the arc being tried, its room kept from one to the next
        while (!open_.empty() && expansions < p_.maxExpansions) {
            const auto [f, index] = open_.top();
            open_.pop();
            const Node node = nodes_[static_cast<size_t>(index)];
            if (auto it = best_.find(Key(node.pose)); it != best_.end() && it->second < node.cost - 1e-4f)
                continue;
            ++expansions;
            for (bool reverse : {false, true}) {
                if (reverse && !p_.allowReverse) continue;
                for (int s = 0; s < 5; ++s) {
                    arc.clear();
                    bool blocked = false, parked = false;
                    Pose q = node.pose;
                    const float k = kSteers[s] / p_.turnRadius;
                    for (int c = 1; c <= kChecks && !parked; ++c) {
                        q = Drive(node.pose, (reverse ? -kMove : kMove) * static_cast<float>(c) / kChecks, k);
                        if (!Clear(q)) {
                            blocked = true;
                            break;
                        }
                        arc.push_back({q, reverse});
                        parked = Parked(q);
                    }
                    if (blocked) continue;
                    float cost = node.cost + kMove * (reverse ? kBackwards : 1.0f) +
                                 kSteerChange * std::fabs(kSteers[s] - kSteers[node.steer]);
                    if (node.parent >= 0 && reverse != node.reverse) cost += kChangeGear;
                    nodes_.push_back({q, cost, index, reverse, s});
                    const int added = static_cast<int>(nodes_.size()) - 1;
                    if (parked) return Settle(added, arc);
                    if (std::isinf(distances_.At(q.x, q.z))) continue; // no way on from there
                    const int64_t key = Key(q);
                    auto it = best_.find(key);
                    if (it != best_.end() && it->second <= cost) continue;
                    best_[key] = cost;
                    open_.push({cost + Heuristic(q), added});
                }
            }
        }
        return std::nullopt;
    }

private:
    struct Open {
        float f;
        int index;
        bool operator<(const Open& o) const { return f > o.f; } // the cheapest on top
    };

    int64_t Key(const Pose& q) const {
        const int64_t ix = static_cast<int64_t>(std::floor(q.x / kCell)) + (1 << 20);
        const int64_t iz = static_cast<int64_t>(std::floor(q.z / kCell)) + (1 << 20);
        int ih = static_cast<int>(std::lround((q.yaw + kPi) / (2 * kPi) * kHeadings)) % kHeadings;
        if (ih < 0) ih += kHeadings;
        return (ix << 28) | (iz << 7) | ih;
    }

    float Heuristic(const Pose& q) const {
        return std::max(std::hypot(q.x - p_.bay.x, q.z - p_.bay.z), distances_.At(q.x, q.z));
    }

    bool Clear(const Pose& q) const {
        const Placed body(Footprint(q, p_.halfWidth, p_.halfLength, margin_));
        const float* xs = body.xs;
        const float* zs = body.zs;
        for (int i = 0; i < 4; ++i)
            if (xs[i] < p_.minX || xs[i] > p_.maxX || zs[i] < p_.minZ || zs[i] > p_.maxZ) return false;
        return !near_.Any(*std::min_element(xs, xs + 4), *std::min_element(zs, zs + 4),
                          *std::max_element(xs, xs + 4), *std::max_element(zs, zs + 4),
                          [&](int i) { return Overlaps(body, obstacles_[static_cast<size_t>(i)]); });
    }

    bool Parked(const Pose& q) const {
        return Inside(Footprint(q, p_.halfWidth, p_.halfLength, 0), p_.bay, p_.inside);
    }

    // The drive to node `last` (whose own arc is `arc`), then on straight while that brings the car's
    // middle nearer the bay's and keeps it inside: a car stopping a little short is still in the lines.
    std::vector<Step> Settle(int last, std::vector<Step> arc) {
        std::vector<Step> out;
        std::vector<int> chain;
        for (int i = nodes_[static_cast<size_t>(last)].parent; i >= 0;
             i = nodes_[static_cast<size_t>(i)].parent)
            chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        out.push_back({p_.start, false});
        for (size_t c = 1; c < chain.size(); ++c) {
            const Node& from = nodes_[static_cast<size_t>(chain[c - 1])];
            const Node& to = nodes_[static_cast<size_t>(chain[c])];
            const float k = kSteers[to.steer] / p_.turnRadius;
            for (int s = 1; s <= kChecks; ++s)
                out.push_back(
                    {Drive(from.pose, (to.reverse ? -kMove : kMove) * static_cast<float>(s) / kChecks, k),
                     to.reverse});
        }
        out.insert(out.end(), arc.begin(), arc.end());
        if (out.size() > 1 && out.front().reverse != out[1].reverse) out.front().reverse = out[1].reverse;
        const bool reverse = out.back().reverse;
        Pose q = out.back().pose;
        float d = std::hypot(q.x - p_.bay.x, q.z - p_.bay.z);
        for (int i = 0; i < 40; ++i) {
            const Pose next = Drive(q, reverse ? -0.1f : 0.1f, 0);
            const float nd = std::hypot(next.x - p_.bay.x, next.z - p_.bay.z);
            if (nd >= d || !Parked(next) || !Clear(next)) break;
            q = next;
            d = nd;
            if (i % 2 == 1) out.push_back({q, reverse});
        }
        if (out.back().pose.x != q.x || out.back().pose.z != q.z) out.push_back({q, reverse});
        return out;
    }

    const Problem& p_;
    float margin_;
    Buckets near_;
    std::vector<Placed> obstacles_; // the problem's, placed
    Distances distances_;
    std::vector<Node> nodes_;
    std::priority_queue<Open> open_;
    std::unordered_map<int64_t, float> best_;
};

} // namespace

Box Footprint(const Pose& pose, float halfWidth, float halfLength, float margin) {
    return {pose.x, pose.z, pose.yaw, halfWidth + margin, halfLength + margin};
}

bool Overlaps(const Box& a, const Box& b) {
    return Overlaps(Placed(a), Placed(b));
}

bool Inside(const Box& inner, const Box& outer, float slack) {
    float xs[4], zs[4];
    Corners(inner, xs, zs);
    const float s = std::sin(outer.yaw), c = std::cos(outer.yaw);
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - outer.x, dz = zs[i] - outer.z;
        const float across = dx * c - dz * s, along = dx * s + dz * c;
        if (std::fabs(across) > outer.halfWidth - slack || std::fabs(along) > outer.halfLength - slack)
            return false;
    }
    return true;
}

std::optional<std::vector<Step>> Plan(const Problem& problem) {
    if (problem.turnRadius <= 0) return std::nullopt;
    std::optional<std::vector<Step>> drive = Search(problem).Run();
#ifdef __GLIBC__
    // A long search leaves megabytes of small freed blocks; hand them back rather than let a long
    // session's memory creep up level by level.
    malloc_trim(0);
#endif
    return drive;
}

} // namespace parkingplan
