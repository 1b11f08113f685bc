// Replay: the inputs of the whole run, kept on an engine::InputTape from the first frame, so that the
// last attempt of each lesson and parking level can be played again exactly. When an attempt reaches
// its result, the tape so far is written as replay_<kind>_<level>.json in the data folder, with what
// the run started from (its options and the data folder's files): played from the same start with
// the same inputs, the simulation, deterministic by seed, does the same again.
#pragma once

#include "engine/InputTape.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace debrief {

class Replay {
public:
    static constexpr const char* kFormat = "driveschool replay";
    static constexpr int kVersion = 1;
    // The data folder's files a run starts from, kept in the replay.
    static constexpr const char* kStartFiles[] = {"SavedGame.json", "prefs.json", "remote_config.json",
                                                  "best_scores.json"};
    // A run longer than this (frames) stops recording, so a long session's tape stays small.
    static constexpr int64_t kMaxFrames = 60 * 60 * 60;

    // What the replay was made by: anything else is refused. Asked for only when a replay is
    // written or read (hashing the program takes a moment).
    static void SetBuildIdSource(std::function<std::string()> source);
    static const std::string& BuildId();

    // --- recording ---
    // The run records from now on. `start` holds its options (seed, memory, network, screen...); the
    // data folder's start files are read now. Call before the world's first frame.
    static void StartRecording(nlohmann::json start);
    static bool Recording();
    // An attempt of `kind` ("lesson", "valet", "ease") at `level` (0-based) begins / reached its
    // result; the result writes its replay file.
    static void AttemptStarts(const std::string& kind, int level);
    static void AttemptEnds();
    static std::string FileFor(const std::string& kind, int level);

    // --- watching from the debrief ---
    // Whoever can show a replay (the window: a window of its own playing the file). Without one
    // the debrief offers none.
    static void SetWatchHandler(std::function<void(const std::string& path)> handler);
    // The last attempt of that kind and level has a replay file and there is a way to show it.
    static bool CanWatch(const std::string& kind, int level);
    static void Watch(const std::string& kind, int level);

    // --- playing ---
    struct Loaded {
        nlohmann::json start;                     // the options the run started with
        std::map<std::string, std::string> files; // the data folder's files then
        std::string kind;
        int level = 0;
        int64_t startFrame = 0;
        int64_t endFrame = 0;
        std::unique_ptr<engine::InputTape> tape; // playing
    };
    // The replay in `path`, or nothing with a reason: not a replay, another format or version, or
    // made by another build (its content or program differ), which would not play the same.
    static std::optional<Loaded> Load(const std::string& path, std::string* error);
};

} // namespace debrief
