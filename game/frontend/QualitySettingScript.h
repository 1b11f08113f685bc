// QualitySettingScript: picks the engine's graphics quality from the device's memory at start.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class QualitySettingScript : public engine::Component {
public:
    // The instance of the current scene; dies with it.
    static inline engine::Ref<QualitySettingScript> ins;

    void Awake() override;
    std::string TypeName() const override { return "QualitySettingScript"; }

    // The engine quality level for a device with this much memory (MB); small devices also get
    // quarter-resolution textures (*textureLimit 2, else 0).
    static int LevelForMemory(int megabytes, int* textureLimit = nullptr);
};
