// Audio clips made in code and registered by path.
#include "engine/audio/AudioClip.h"

#include "engine/Assets.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& path, float lengthSeconds, int frequency,
                                             int channels) {
    auto clip = std::make_shared<AudioClip>(path, lengthSeconds, frequency, channels);
    Assets::Register<AudioClip>(path, clip);
    return clip;
}

} // namespace engine
