// AttemptRecord: the attempt's events and route in memory, for the one attempt being driven.
#include "debrief/AttemptRecord.h"

#include "debrief/BestScores.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace debrief {

namespace {

// A learner keeping to the rules averages about this over a town route (m/s), and the start
// sequence (engine, belt, view, the first instructions) takes about this long (s).
constexpr float kParSpeed = 5.0f;
constexpr float kParStartSeconds = 30.0f;

struct State {
    bool recording = false;
    int level = -1;
    int stars = 0;
    std::vector<RuleEvent> events;
    std::vector<GroundPoint> route;
    std::vector<GroundPoint> plan;
};

State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const bool registered = engine::RegisterProcessStateReset([] { S() = State{}; });

std::string Fixed(float v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
    return buf;
}

} // namespace

void AttemptRecord::Begin(int level, std::vector<GroundPoint> plan) {
    State& s = S();
    s = State{};
    s.recording = true;
    s.level = level;
    s.plan = std::move(plan);
}

void AttemptRecord::Note(RuleEvent event) {
    State& s = S();
    if (!s.recording) return;
    engine::Log::Info("lesson " + std::to_string(s.level + 1) + " rule " + Describe(event));
    s.events.push_back(std::move(event));
}

void AttemptRecord::Trace(GroundPoint where) {
    State& s = S();
    if (!s.recording) return;
    if (!s.route.empty()) {
        const GroundPoint& last = s.route.back();
        if (std::hypot(where.x - last.x, where.z - last.z) < kTraceSpacing) return;
    }
    s.route.push_back(where);
}

int AttemptRecord::Finish(float seconds) {
    State& s = S();
    if (!s.recording) return 0;
    s.recording = false;
    const int stars = StarsFor(BrokenCount(), seconds, ParSeconds(s.plan));
    s.stars = stars;
    engine::Log::Info("lesson " + std::to_string(s.level + 1) + " result: " + Fixed(seconds, 2) + " s, " +
                      std::to_string(s.events.size()) + " rule events, " + std::to_string(BrokenCount()) +
                      " broken, " + std::to_string(stars) + (stars == 1 ? " star" : " stars"));
    BestScores::OfferLesson(s.level, stars, seconds);
    return stars;
}

int AttemptRecord::Stars() {
    return S().stars;
}

bool AttemptRecord::Recording() {
    return S().recording;
}

int AttemptRecord::Level() {
    return S().level;
}

const std::vector<RuleEvent>& AttemptRecord::Events() {
    return S().events;
}

const std::vector<GroundPoint>& AttemptRecord::Route() {
    return S().route;
}

const std::vector<GroundPoint>& AttemptRecord::Plan() {
    return S().plan;
}

int AttemptRecord::BrokenCount() {
    const auto& e = S().events;
    return static_cast<int>(std::count_if(e.begin(), e.end(), [](const RuleEvent& r) { return !r.kept; }));
}

std::string AttemptRecord::Describe(const RuleEvent& e) {
    const std::string coins = e.coins > 0 ? "+" + std::to_string(e.coins) : std::to_string(e.coins);
    return std::string(e.kept ? "kept" : "broken") + ": " + e.what + " at " + Fixed(e.time, 2) + " s, " +
           Fixed(e.speed, 0) + " km/h, " + coins + " coins, x " + Fixed(e.where.x, 1) + " z " +
           Fixed(e.where.z, 1);
}

int StarsFor(int broken, float seconds, float parSeconds) {
    int stars = 3;
    if (broken > 0) --stars;
    if (broken > 2) --stars;
    if (seconds > parSeconds) --stars;
    return std::max(1, stars);
}

float ParSeconds(const std::vector<GroundPoint>& plan) {
    float length = 0;
    for (size_t i = 1; i < plan.size(); ++i)
        length += std::hypot(plan[i].x - plan[i - 1].x, plan[i].z - plan[i - 1].z);
    return kParStartSeconds + length / kParSpeed;
}

} // namespace debrief
