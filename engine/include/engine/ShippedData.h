// Where the game's shipped data (assets, models, sounds) is found from the running executable's place.
#pragma once

#include <string>

namespace engine {

// The folder NAME beside the executable (a build tree: <build>/bin/NAME), else in an installed copy's
// share folder (<prefix>/bin/driveschool finds <prefix>/share/driveschool/NAME), so an installed game
// runs from anywhere and a moved prefix still finds its data. Empty when neither is a folder.
std::string ShippedFolder(const std::string& name);

// The folder the executable lies in, or empty when the system cannot say.
std::string ExecutableFolder();

} // namespace engine
