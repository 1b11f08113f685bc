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

// The one record behind all the static functions of AttemptRecord. `level` is -1 until the first
// Begin, and the lists stay readable after Finish until the next Begin.
struct AttemptState {
    bool recording = false;
    int level = -1;
    int stars = 0;
    std::vector<RuleEvent> events;
    std::vector<GroundPoint> route;
    std::vector<GroundPoint> plan;
};

// Being a function-local static, it is built on first use, whatever order the program's other
// statics are set up in.
AttemptState& Attempt() {
    static AttemptState s;
    return s;
}

[[maybe_unused]] const bool attemptReset =
    engine::RegisterProcessStateReset([] { Attempt() = AttemptState{}; });

// snprintf cuts a result longer than the buffer instead of running past it.
std::string FixedDigits(float v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
    return buf;
}

} // namespace

void AttemptRecord::Begin(int level, std::vector<GroundPoint> plan) {
    AttemptState& s = Attempt();
    // Drops the last attempt's events, route and stars, so nothing of it can count towards the new
    // one.
    s = AttemptState{};
    s.recording = true;
    s.level = level;
    s.plan = std::move(plan);
}

void AttemptRecord::Note(RuleEvent event) {
    AttemptState& s = Attempt();
    // Events before Begin or after Finish are dropped, and are not logged either.
    if (!s.recording) return;
    // Logged before the push because the push moves the event's text away. Levels count from 0 but
    // the log counts from 1: level 0 reads "lesson 1".
    engine::Log::Info("lesson " + std::to_string(s.level + 1) + " rule " + Describe(event));
    s.events.push_back(std::move(event));
}

void AttemptRecord::Trace(GroundPoint where) {
    AttemptState& s = Attempt();
    if (!s.recording) return;
    if (!s.route.empty()) {
        const GroundPoint& last = s.route.back();
        // Measured from the last point kept, not the last one reported, so slow driving still adds
        // up: in steps of 0.5 m the fourth step reaches 2.0 m and is stored. A standing car adds
        // nothing.
        if (std::hypot(where.x - last.x, where.z - last.z) < kTraceSpacing) return;
    }
    s.route.push_back(where);
}

int AttemptRecord::Finish(float seconds) {
    AttemptState& s = Attempt();
    if (!s.recording) return 0;
    // Cleared first, so a second Finish returns 0 and the same drive is not offered to the best
    // scores twice.
    s.recording = false;
    const int stars = StarsFor(BrokenCount(), seconds, ParSeconds(s.plan));
    s.stars = stars;
    engine::Log::Info("lesson " + std::to_string(s.level + 1) + " result: " + FixedDigits(seconds, 2) +
                      " s, " + std::to_string(s.events.size()) + " rule events, " +
                      std::to_string(BrokenCount()) + " broken, " + std::to_string(stars) +
                      (stars == 1 ? " star" : " stars"));
    BestScores::OfferLesson(s.level, stars, seconds);
    return stars;
}

int AttemptRecord::Stars() {
    return Attempt().stars;
}

bool AttemptRecord::Recording() {
    return Attempt().recording;
}

int AttemptRecord::Level() {
    return Attempt().level;
}

const std::vector<RuleEvent>& AttemptRecord::Events() {
    return Attempt().events;
}

const std::vector<GroundPoint>& AttemptRecord::Route() {
    return Attempt().route;
}

const std::vector<GroundPoint>& AttemptRecord::Plan() {
    return Attempt().plan;
}

// Counted afresh from the events on each call, so there is no separate total to keep in step.
int AttemptRecord::BrokenCount() {
    const auto& e = Attempt().events;
    return static_cast<int>(std::count_if(e.begin(), e.end(), [](const RuleEvent& r) { return !r.kept; }));
}

std::string AttemptRecord::Describe(const RuleEvent& e) {
    // Only a gain needs its sign added: 500 reads "+500", -200 brings its own minus, and 0 stays
    // plain "0".
    const std::string coins = e.coins > 0 ? "+" + std::to_string(e.coins) : std::to_string(e.coins);
    return std::string(e.kept ? "kept" : "broken") + ": " + e.what + " at " + FixedDigits(e.time, 2) +
           " s, " + FixedDigits(e.speed, 0) + " km/h, " + coins + " coins, x " + FixedDigits(e.where.x, 1) +
           " z " + FixedDigits(e.where.z, 1);
}

// Three broken rules within par take two stars: 3, 2, 1. Over par as well would give 0, which the
// final max lifts to 1. A time exactly at par costs nothing.
int StarsFor(int broken, float seconds, float parSeconds) {
    int stars = 3;
    if (broken > 0) --stars;
    if (broken > 2) --stars;
    if (seconds > parSeconds) --stars;
    return std::max(1, stars);
}

// Sums the straight lines between plan points. For (0,0), (100,0), (100,50) that is 150 m, so 150
// / 5 + 30 = 60 s. A plan of one point or none gives the 30 s start time alone.
float ParSeconds(const std::vector<GroundPoint>& plan) {
    float length = 0;
    for (size_t i = 1; i < plan.size(); ++i)
        length += std::hypot(plan[i].x - plan[i - 1].x, plan[i].z - plan[i - 1].z);
    return kParStartSeconds + length / kParSpeed;
}

} // namespace debrief
