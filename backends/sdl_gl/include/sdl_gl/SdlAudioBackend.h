// SdlAudioBackend: the engine's audio sources heard through the SDL2 sound device and our mixer.
// Clips load from their WAV file (or the one generated at build time for their name), or are made up
// by ClipSynth when they have none. Without a sound device (none present, or SDL_AUDIODRIVER=dummy)
// everything runs the same, silently.
// Sound is flat stereo: spatialBlend is not used.
#pragma once

#include "sdl_gl/AudioMixer.h"

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sdl_gl {

class SdlAudioBackend : public engine::AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default sound device; false with a reason (the backend then stays silent).
    bool Open(std::string* error);
    void Close();
    bool deviceOpen() const { return device_ != 0; }

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip, double position) override;
    void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                     float volumeScale) override;
    void Stop(const engine::AudioSource& source) override;
    void Pause(const engine::AudioSource& source) override;
    void UnPause(const engine::AudioSource& source) override;
    void ParametersChanged(const engine::AudioSource& source) override;
    void ListenerPaused(bool paused) override;

    AudioMixer& mixer() { return mixer_; }
    // The voice playing the source's clip, or 0.
    AudioMixer::VoiceId VoiceOf(const engine::AudioSource& source) const;
    // The sound a clip plays (loaded or made up once, then shared). A clip without a file of its own
    // plays the build's generated file for its name when there is one.
    std::shared_ptr<const Sound> SoundFor(const engine::AudioClip& clip);
    // Where the build's sound synthesiser put the clip of this name: <folder>/<name>.wav, the folder
    // being $DRIVESCHOOL_SOUNDS or "sounds" next to the executable (or in an installed copy's
    // share/driveschool/). Empty for a name that is not a plain relative path.
    static std::string GeneratedFileFor(const std::string& clipName);

private:
    AudioMixer mixer_;
    uint32_t device_ = 0;
    std::map<const engine::AudioSource*, AudioMixer::VoiceId> voices_;
    std::map<std::string, std::shared_ptr<const Sound>> sounds_;
    std::set<std::string> warned_;
};

} // namespace sdl_gl
