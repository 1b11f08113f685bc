// AudioClip: a sound asset, registered by path with Assets::Register<AudioClip>.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name_, float lengthSeconds, int frequency_ = 44100, int channels_ = 1)
        : name(std::move(name_)), length(lengthSeconds), frequency(frequency_), channels(channels_) {}

    std::string name;
    float length = 0;      // seconds
    int frequency = 44100; // samples per second
    int channels = 1;
    std::string file; // where the desktop backend loads the sound from; empty for silent clips
    // The clip's level in the game's mix table (0..1): what is heard is the source's volume times
    // this, so every sound's loudness is set in one place and the sources keep their 0/0.5/1 rules.
    float volume = 1;

    int samples() const { return static_cast<int>(static_cast<double>(length) * frequency); }

    // A new clip registered in the asset registry at path (the clip's name when it has none).
    static std::shared_ptr<AudioClip> Create(const std::string& path, float lengthSeconds,
                                             int frequency = 44100, int channels = 1);
};

} // namespace engine
