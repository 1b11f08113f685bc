// BestScores: read once on first use, written atomically after each better finish.
//
//   {"format": "driveschool best scores", "version": 1,
//    "lessons": [{"level": 0, "stars": 3, "seconds": 61.25}, ...]}
//
// A file that cannot be read, is not JSON, or is someone else's (another format, a newer version)
// is moved aside (best_scores.json.corrupt) with one warning, and the scores start empty: nothing
// the player had is written over.
#include "debrief/BestScores.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace debrief {

namespace {

using ScoresJson = nlohmann::ordered_json;

// The scores as held in memory; the file is a copy of `lessons`. The map is ordered by level, so
// the file lists the lessons in ascending order whatever order they were finished in.
struct ScoresState {
    bool loaded = false;
    bool failing = false; // the last write failed (said once, and once when it works again)
    std::map<int, BestScores::Best> lessons;
};

ScoresState& Scores() {
    static ScoresState s;
    return s;
}

// Clearing the state also clears `loaded`, so the next use reads the file again.
[[maybe_unused]] const bool scoresReset = engine::RegisterProcessStateReset([] { Scores() = ScoresState{}; });

// Only moves the file and warns. The callers leave `lessons` untouched, which is what makes the
// scores start empty.
void SetScoresAside(const std::string& path, const std::string& reason) {
    std::string error;
    if (auto aside = engine::KeepAside(path, ".corrupt", &error))
        engine::Log::Warning("BestScores: " + path + " " + reason + "; kept aside as " + *aside +
                             ", starting with no best scores");
    else
        engine::Log::Warning("BestScores: " + path + " " + reason + "; could not keep it aside (" + error +
                             "), starting with no best scores");
}

// The lessons of a file in our format, or a reason why it is not one.
bool DecodeScores(const ScoresJson& doc, std::map<int, BestScores::Best>& out, std::string& reason) {
    // Each key is tested with `contains` before it is read: on a const document, `[]` with a
    // missing key is undefined behaviour, not a null value.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != BestScores::kFormat) {
        reason = "is not a best-scores file";
        return false;
    }
    // The version must be a JSON integer; 1.0 or "1" is refused like an unknown version.
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != BestScores::kVersion) {
        reason = "has a version this build does not know";
        return false;
    }
    // A file without the key counts as having no lessons yet, while a key holding something other
    // than a list is refused below.
    const ScoresJson& lessons = doc.contains("lessons") ? doc["lessons"] : ScoresJson::array();
    if (!lessons.is_array()) {
        reason = "has no list of lessons";
        return false;
    }
    for (const ScoresJson& l : lessons) {
        if (!l.is_object() || !l.contains("level") || !l["level"].is_number_integer() ||
            !l.contains("stars") || !l["stars"].is_number_integer() || !l.contains("seconds") ||
            !l["seconds"].is_number()) {
            reason = "has a lesson entry without level, stars and seconds";
            return false;
        }
        const int level = l["level"].get<int>();
        const int stars = l["stars"].get<int>();
        const double seconds = l["seconds"].get<double>();
        // One entry out of range refuses the whole file. `out` may hold earlier entries by then,
        // so a caller must not use it after a false return.
        if (level < 0 || stars < 1 || stars > 3 || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) {
            reason = "has a lesson entry out of range";
            return false;
        }
        // If a level appears twice, the later entry replaces the earlier one.
        out[level] = {stars, static_cast<float>(seconds)};
    }
    return true;
}

ScoresState& LoadedScores() {
    ScoresState& s = Scores();
    if (s.loaded) return s;
    // Set before the reading starts, so a file that fails is tried and warned about once, not on
    // every lookup.
    s.loaded = true;
    const std::string path = BestScores::Path();
    // No file is the normal state before the first finish, so it passes without a warning.
    if (!engine::FileExists(path)) return s;
    std::string error;
    auto text = engine::ReadFile(path, &error);
    if (!text) {
        SetScoresAside(path, "cannot be read (" + error + ")");
        return s;
    }
    // Checked on the raw text, before the parser builds a document from it.
    if (!engine::JsonNestedWithin(*text)) {
        SetScoresAside(path, "is nested too deep");
        return s;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which the next test catches.
    ScoresJson doc = ScoresJson::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        SetScoresAside(path, "is not valid JSON");
        return s;
    }
    // Decoded into a local map and moved over only on success, so a file refused halfway leaves no
    // entries behind.
    std::map<int, BestScores::Best> lessons;
    std::string reason;
    if (!DecodeScores(doc, lessons, reason)) {
        SetScoresAside(path, reason);
        return s;
    }
    s.lessons = std::move(lessons);
    return s;
}

// Writes the whole table each time, so a save that works also stores whatever an earlier failed
// save left out.
void WriteScores(ScoresState& s) {
    ScoresJson doc;
    doc["format"] = BestScores::kFormat;
    doc["version"] = BestScores::kVersion;
    doc["lessons"] = ScoresJson::array();
    // Times are stored to the hundredth, 61.2468 as 61.25, and rounded as double so the file does
    // not show float noise. The value in memory keeps its full precision until the next load.
    for (const auto& [level, best] : s.lessons)
        doc["lessons"].push_back({{"level", level},
                                  {"stars", best.stars},
                                  {"seconds", std::round(static_cast<double>(best.seconds) * 100) / 100}});
    std::string error;
    // If the folder cannot be prepared the write is not tried, and `error` describes the step that
    // failed.
    if (!engine::Application::PrepareDataFolder(&error) ||
        !engine::WriteFileAtomic(BestScores::Path(), doc.dump(2) + "\n", &error)) {
        // Only the first failure in a row is logged; `failing` stays set until a write succeeds.
        if (!s.failing) engine::Log::Error("BestScores: cannot save " + BestScores::Path() + ": " + error);
        s.failing = true;
        return;
    }
    if (s.failing) engine::Log::Info("BestScores: saving works again --> " + BestScores::Path());
    s.failing = false;
}

} // namespace

std::string LessonClock(float seconds) {
    // After this all parts come from the one whole number of tenths, so they cannot disagree.
    // 75.34 s gives 753: 753 / 600 = 1 minute, 153 / 10 = 15 seconds and 3 tenths, "1:15.3".
    // Negative times show as 0:00.0.
    const long tenths = std::lround(std::max(0.0f, seconds) * 10.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%ld", tenths / 600, tenths % 600 / 10, tenths % 10);
    return buf;
}

std::string BestScores::Path() {
    return engine::PathJoin(engine::Application::persistentDataPath(), kFileName);
}

std::optional<BestScores::Best> BestScores::Lesson(int level) {
    const ScoresState& s = LoadedScores();
    auto it = s.lessons.find(level);
    if (it == s.lessons.end()) return std::nullopt;
    return it->second;
}

bool BestScores::OfferLesson(int level, int stars, float seconds) {
    // Keeps values out of the table that DecodeScores would refuse on the next start, such as a
    // level below 0 or a time that is not finite.
    if (level < 0 || stars < 1 || stars > 3 || !std::isfinite(seconds) || seconds < 0) return false;
    ScoresState& s = LoadedScores();
    // Inserts only when the level has no entry; otherwise `it` points at the old best, which is
    // left unchanged for the comparisons.
    auto [it, fresh] = s.lessons.try_emplace(level, Best{stars, seconds});
    bool better = fresh;
    // Stars and time are judged separately. After 3 stars in 90 s, a 1-star drive in 70 s leaves 3
    // stars and 70 s, a pair that no single drive achieved.
    if (!fresh) {
        if (stars > it->second.stars) {
            it->second.stars = stars;
            better = true;
        }
        if (seconds < it->second.seconds) {
            it->second.seconds = seconds;
            better = true;
        }
    }
    // Equalling the best writes nothing. The result tells whether the scores in memory improved,
    // not whether the file was saved.
    if (better) WriteScores(s);
    return better;
}

} // namespace debrief
