// QualitySettingScript: the memory-to-quality table.
#include "frontend/QualitySettingScript.h"

#include "engine/Device.h"
#include "engine/ProcessState.h"
#include "engine/QualitySettings.h"

namespace {
// Chooses graphics quality from memory size whenever an instance awakes, publishes that instance
// in ins, and has a process state reset clear ins again.
[[maybe_unused]] const bool kQualitySettingScriptRegistered =
    engine::RegisterProcessStateReset([] { QualitySettingScript::ins.Reset(); });
} // namespace

// The bounds are exclusive: 1499 MB gives level 0 with limit 2, while 1500 MB gives level 1 with
// limit 0. A null textureLimit is allowed.
int QualitySettingScript::LevelForMemory(int megabytes, int* textureLimit) {
    if (textureLimit) *textureLimit = megabytes < 1500 ? 2 : 0;
    if (megabytes < 1500) return 0;
    if (megabytes < 3700) return 1;
    if (megabytes < 5700) return 3;
    return 5;
}

void QualitySettingScript::Awake() {
    ins = this;
    int textureLimit = 0;
    const int level = LevelForMemory(engine::Device::systemMemorySize(), &textureLimit);
    engine::QualitySettings::SetQualityLevel(level);
    // Larger devices keep whatever texture size they already draw at.
    if (textureLimit > 0) engine::QualitySettings::SetMasterTextureLimit(textureLimit);
}
