// PassTimes: where a frame's time goes, pass by pass, for profiling the renderer by hand. With
// DRIVESCHOOL_PASS_TIMES set, every pass waits for the driver to finish it (glFinish) and its wall
// time is added up; the means a frame are printed when the program ends. Off, it costs a test.
#pragma once

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace sdl_gl {

class PassTimes {
public:
    static PassTimes& Get() {
        static PassTimes times;
        return times;
    }
    bool on() const { return on_; }
    // Ends the pass running since the last mark (or since the frame began) under `name`.
    void Mark(const char* name) {
        if (!on_) return;
        glFinish();
        const auto now = Clock::now();
        totals_[name] += std::chrono::duration<double, std::milli>(now - last_).count();
        triangles_[name] += pending_;
        pending_ = 0;
        last_ = now;
    }
    // Triangles drawn in the running pass.
    void Triangles(double n) {
        if (on_) pending_ += n;
    }
    // Starts the count again (the benchmark's measured frames begin).
    void Reset() {
        totals_.clear();
        triangles_.clear();
        pending_ = 0;
        frames_ = 0;
        last_ = Clock::now();
    }
    void EndFrame() {
        if (on_) ++frames_;
    }
    ~PassTimes() {
        if (!on_ || frames_ == 0) return;
        double sum = 0;
        for (const auto& [name, ms] : totals_)
            sum += ms;
        std::fprintf(stderr, "pass times over %d frames (ms a frame):\n", frames_);
        for (const auto& [name, ms] : totals_)
            std::fprintf(stderr, "  %-22s %8.3f  %9.0f triangles\n", name.c_str(), ms / frames_,
                         triangles_[name] / frames_);
        std::fprintf(stderr, "  %-22s %8.3f\n", "all", sum / frames_);
    }

private:
    using Clock = std::chrono::steady_clock;
    PassTimes() : on_(std::getenv("DRIVESCHOOL_PASS_TIMES") != nullptr), last_(Clock::now()) {}
    bool on_;
    Clock::time_point last_;
    int frames_ = 0;
    std::map<std::string, double> totals_;
    std::map<std::string, double> triangles_;
    double pending_ = 0;
};

} // namespace sdl_gl
