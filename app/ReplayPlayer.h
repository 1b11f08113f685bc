// Replays from the command line: what a run records of its start, the build's id that a replay must
// match, and `--replay FILE` played headless.
#pragma once

#include "AppOptions.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace app {

// The build a replay belongs to: the headless program and the game's content files, hashed. A
// replay made by any other build is refused, as it would not play the same.
std::string ReplayBuildId();

// What a run starts from besides the data folder's files: the options that change how it plays.
// `window` is a window run (its ad screens and focus pause are in its world).
nlohmann::json ReplayStart(const AppOptions& opt, bool window);

// Plays opt.replay headless in a data folder of its own (the player's is never touched), to the
// frame its attempt reached its result. 0 when it played through; 1 with an error line when the file
// is refused or the run went otherwise than recorded.
int PlayReplay(const AppOptions& opt, std::ostream& out);

} // namespace app
