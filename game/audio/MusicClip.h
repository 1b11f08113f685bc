// MusicClip: the two music lists. A list's current track is its first element.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

struct MusicClip {
    std::vector<std::shared_ptr<engine::AudioClip>> mainMenuClip; // menu, pauses, reward-multiplier panel
    std::vector<std::shared_ptr<engine::AudioClip>> gamePlayClip; // career and parking driving
};
