// Replays from the command line: what a run records of its start, the build's id that a replay must
// match, and `--replay FILE` played headless.
#pragma once

#include "AppOptions.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace engine {
class World;
}

namespace app {

// The build a replay belongs to: the headless program and the game's content files, hashed. A
// replay made by any other build is refused, as it would not play the same.
std::string ReplayBuildId();

// What a run starts from besides the data folder's files: the options that change how it plays.
// `window` is a window run (its ad screens and focus pause are in its world).
nlohmann::json ReplayStart(const AppOptions& opt, bool window);

// A replay made ready to play: its file read and checked, the process set up as the recorded run
// started (seed, memory, network, screen, remote configuration) in a data folder of its own (the
// player's is never touched), its tape in use. Gone (the folder removed) when it is destroyed.
class ReplaySession {
public:
    // Nothing, with an error line on `out`, when the file is refused.
    static std::unique_ptr<ReplaySession> Open(const AppOptions& opt, std::ostream& out);
    ~ReplaySession();

    // The world as the recorded run built it, its first scene loaded.
    void Build(engine::World& world) const;
    // One frame of the recording: the script lines it holds for this point, then the frame. False
    // once the attempt's result frame has run.
    bool Step(engine::World& world);
    int64_t startFrame() const;
    int64_t endFrame() const;
    // 0 when the run went as recorded; 1 with an error line on `out` otherwise.
    int Finish(engine::World& world);

private:
    ReplaySession() = default;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Plays opt.replay headless to the frame its attempt reached its result. 0 when it played through;
// 1 with an error line when the file is refused or the run went otherwise than recorded.
int PlayReplay(const AppOptions& opt, std::ostream& out);

} // namespace app
