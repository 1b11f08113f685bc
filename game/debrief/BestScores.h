// BestScores: each career lesson's best stars and best time, kept between runs in a file of their
// own in the data folder (best_scores.json), so the save file keeps its keys and its check.
#pragma once

#include <optional>
#include <string>

namespace debrief {

class BestScores {
public:
    static constexpr const char* kFileName = "best_scores.json";
    // What the file says it is; a file without these is not ours and is not written over.
    static constexpr const char* kFormat = "driveschool best scores";
    static constexpr int kVersion = 1;

    struct Best {
        int stars = 0;     // 1..3
        float seconds = 0; // the quickest finish, whatever its stars
    };

    // The lesson's best so far (0-based level), or nothing before its first finish.
    static std::optional<Best> Lesson(int level);
    // A finish: keeps the higher stars and the lower time and writes the file when either got
    // better. True when something got better.
    static bool OfferLesson(int level, int stars, float seconds);

    static std::string Path();
};

// A lesson's time as the debrief and the level tiles show it, "m:ss.s", rounded to tenths once (so
// 59.96 s reads 1:00.0).
std::string LessonClock(float seconds);

} // namespace debrief
