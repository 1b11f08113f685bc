// FrameTimes: percentiles and the summary line; resident memory from /proc.
#include "sdl_gl/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace sdl_gl {

// Nearest-rank percentile, so the result is a measured sample, not an interpolation. Of 10
// samples, p 95 gives ceil(9.5) = 10, the largest, and p 50 the fifth. Sorting a copy keeps
// samples_ in recording order.
double FrameTimes::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(s.size()));
    // p 0 gives rank 0, which would wrap around when 1 is taken off.
    const size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return s[std::min(i, s.size() - 1)];
}

double FrameTimes::Mean() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

double FrameTimes::Max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

// Each Percentile call sorts a fresh copy, so this belongs at the end of a run, not in every
// frame.
std::string FrameTimes::Summary() const {
    char buf[256];
    const double mean = Mean();
    std::snprintf(buf, sizeof buf,
                  "frames %zu: p50 %.2f ms, p90 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms, mean %.2f ms "
                  "(%.0f fps)",
                  samples_.size(), Percentile(50), Percentile(90), Percentile(95), Percentile(99), Max(),
                  mean, mean > 0 ? 1000.0 / mean : 0.0);
    return buf;
}

// The kernel gives VmRSS in kB: 51200 becomes 50. Returns -1 when the file or the line cannot be
// read.
double ResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            double kb = 0;
            if (std::sscanf(line.c_str() + 6, "%lf", &kb) == 1) return kb / 1024.0;
        }
    }
    return -1;
}

} // namespace sdl_gl
