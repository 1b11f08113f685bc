// QualitySettings: the engine's graphics quality level, chosen by the game's settings screens.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Levels run from 0 (lowest) to the last name; the drawing backend reads the current one.
// Process-wide; the process-state reset puts it back to the default level.
class QualitySettings {
public:
    static constexpr int kDefaultLevel = 2;

    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // A level outside the list is clamped to it, with a warning.
    static void SetQualityLevel(int level);
    // Textures are drawn at 1 / 2^limit of their resolution (0: full size). Negative values count as 0.
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
};

} // namespace engine
