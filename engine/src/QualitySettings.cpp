// The engine's graphics quality level.
#include "engine/QualitySettings.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <algorithm>

namespace engine {
namespace {
// Holds two process-wide graphics numbers, the quality level and a texture limit, behind static
// accessors. The setters bring input into range before storing it, so the getters can return the
// values as they are. A registered reset callback puts both back to their starting values.
int gLevel = QualitySettings::kDefaultLevel;
int gTextureLimit = 0;
[[maybe_unused]] const bool kQualitySettingsRegistered = RegisterProcessStateReset([] {
    gLevel = QualitySettings::kDefaultLevel;
    gTextureLimit = 0;
});
} // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> list{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return list;
}

int QualitySettings::GetQualityLevel() {
    return gLevel;
}

void QualitySettings::SetQualityLevel(int level) {
    // With six names the last level is 5, so 9 is stored as 5.
    const int last = static_cast<int>(names().size()) - 1;
    const int clamped = std::clamp(level, 0, last);
    if (clamped != level)
        Log::Warning("QualitySettings: no quality level " + std::to_string(level) + ", using " +
                     std::to_string(clamped));
    gLevel = clamped;
}

int QualitySettings::masterTextureLimit() {
    return gTextureLimit;
}

void QualitySettings::SetMasterTextureLimit(int limit) {
    gTextureLimit = std::max(limit, 0);
}

} // namespace engine
