// ThunderSound: thunder rolls in a moment after each lightning flash of the sky.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <string>
#include <vector>

// Watches the running scene's sky: whatever lights it up (the storm's flash beat, a scripted
// flash), each new flash sends a roll of thunder after a delay between minDelay and maxDelay, as
// far off as the storm is, at a slightly different pitch and loudness each time. The thunder is
// held while the game is paused and silent while sound effects are off.
class ThunderSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source; // authoring value: plays the thunder clip
    float minDelay = 0.6f, maxDelay = 2.2f;  // seconds from the flash

    int thunderCount() const { return count_; }

    void Update() override;
    std::string TypeName() const override { return "ThunderSound"; }
    void Inspect(engine::Inspector& in) const override;

private:
    float Draw(float low, float high);

    uint32_t rng_ = 0x9e3779b9u;
    float lastFlash_ = 0;
    std::vector<float> due_; // seconds until each pending roll
    int count_ = 0;
    bool paused_ = false;
};
