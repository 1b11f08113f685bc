// AttemptRecord: every rule event of the attempt being driven, in order, with where and how fast it
// happened, and the car's route, for the debrief that follows the result.
#pragma once

#include <string>
#include <vector>

namespace debrief {

// A place on the ground plane (world x and z, metres).
struct GroundPoint {
    float x = 0;
    float z = 0;
};

struct RuleEvent {
    bool kept = false;   // a rule kept (paid) or broken (fined)
    std::string what;    // the pop-up's words, "Used Indicator", "Speed Limit Increase"...
    float time = 0;      // seconds into the attempt's clock
    float speed = 0;     // the car's speed then, in the speed dial's unit
    int coins = 0;       // what it paid (positive) or took (negative, 0 when there was nothing to take)
    GroundPoint where{}; // the car's place then
};

class AttemptRecord {
public:
    // Route points closer than this to the last one are not kept: the map needs the shape only.
    static constexpr float kTraceSpacing = 2.0f;

    // A new attempt of career lesson `level` (0-based) starts; `plan` is its route as laid out (the
    // start, the checkpoints, the finish), which the map draws under what was driven.
    static void Begin(int level, std::vector<GroundPoint> plan);
    // A rule event; it is logged as one line, so the same attempt replayed logs the same lines.
    static void Note(RuleEvent event);
    // The car is here now.
    static void Trace(GroundPoint where);
    // The attempt reached its result after `seconds`: its stars (StarsFor), logged with the time and
    // kept in the best scores; no more events are taken. 0 when no attempt was being recorded.
    static int Finish(float seconds);
    // The stars of the finished attempt (0 before its finish).
    static int Stars();

    static bool Recording();
    static int Level();
    static const std::vector<RuleEvent>& Events();
    static const std::vector<GroundPoint>& Route();
    static const std::vector<GroundPoint>& Plan();
    static int BrokenCount();

    // The event as the log and the debrief word it: "kept: Used Indicator at 12.3 s, 24 km/h, +500".
    static std::string Describe(const RuleEvent& event);
};

// Stars for a finished lesson: three for a drive without a fine within the par time; one less for
// any fine, one less again for more than two, one less for a time over par; never below one.
int StarsFor(int broken, float seconds, float parSeconds);

// The time a careful learner takes over the route: its length at town speed plus the start sequence.
float ParSeconds(const std::vector<GroundPoint>& plan);

} // namespace debrief
