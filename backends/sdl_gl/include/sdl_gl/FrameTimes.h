// FrameTimes: frame durations collected by the benchmark mode, and their percentiles.
#pragma once

#include <string>
#include <vector>

namespace sdl_gl {

class FrameTimes {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    size_t count() const { return samples_.size(); }
    // The p-th percentile (0..100) by the nearest-rank method; 0 with no samples.
    double Percentile(double p) const;
    double Mean() const;
    double Max() const;
    // "frames 300: p50 4.12 ms, p90 ..., p95 ..., p99 ..., max ..., mean ... (243 fps)".
    std::string Summary() const;

private:
    std::vector<double> samples_;
};

// This process's resident memory in MB (from /proc/self/status), or -1 when unknown.
double ResidentMegabytes();

} // namespace sdl_gl
