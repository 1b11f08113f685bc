// AudioMixer: mixes playing sounds into the sound device's stereo stream. Sounds are float samples;
// voices have a volume, a pitch (playback rate), looping, pause, and a length that may exceed their
// samples (a made-up sound shorter than its clip repeats until the clip's length is up).
//
// Nothing clicks and nothing clips: a changed volume glides to its new level over a few
// milliseconds, a stopped voice fades out instead of being cut, a voice started inside its sound
// fades in, and the sum passes a limiter whose gain drops at once to keep every sample within
// kCeiling and recovers slowly. The mixer counts what it did, so a test can hold the mix table to
// account: the peak of the sum before the limiter, and how many frames it had to catch.
//
// The main thread starts and changes voices; the device thread calls Mix. Both take one lock, held
// only for the copy of a few fields or the mixing of one buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sdl_gl {

struct Sound {
    std::vector<float> samples; // interleaved when stereo
    int channels = 1;           // 1 or 2
    int rate = 44100;
    double seconds() const {
        return channels > 0 && rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0;
    }
};

class AudioMixer {
public:
    using VoiceId = uint64_t;

    struct VoiceParams {
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        // Seconds of sound before the voice ends (or wraps when looping); 0: the sound's own length.
        double length = 0;
    };

    explicit AudioMixer(int outputRate = 44100);

    // Starts a voice at `startSeconds` into the sound. 0 when there is nothing to play.
    VoiceId Start(std::shared_ptr<const Sound> sound, const VoiceParams& params, double startSeconds = 0);
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    void SetParams(VoiceId id, float volume, float pitch, bool loop);
    // Holds every voice in place (the listener's pause).
    void SetAllPaused(bool paused);

    bool IsPlaying(VoiceId id) const; // started, not ended or stopped (paused voices count)
    bool IsPaused(VoiceId id) const;
    // Seconds into the voice's sound, or -1 when it is not playing.
    double Position(VoiceId id) const;
    int VoiceCount() const;

    // Adds `frames` stereo frames of every playing voice to out (which it clears first).
    void Mix(float* out, int frames);

    int outputRate() const { return outputRate_; }

    // The loudest a mixed sample may be.
    static constexpr float kCeiling = 0.97f;
    struct Meter {
        float peakIn = 0;  // the loudest sample of the sum, before the limiter
        float peakOut = 0; // the loudest sample given to the device
        long long frames = 0;
        long long limitedFrames = 0; // frames whose sum went over the ceiling, which the limiter caught
    };
    Meter meter() const;
    void ResetMeter();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const Sound> sound;
        VoiceParams params;
        double position; // seconds into the voice
        bool paused = false;
        float gain = 0;        // the volume as heard now, gliding towards params.volume
        float fade = 1;        // 0..1: fading in after a start inside the sound, out after a stop
        bool stopping = false; // stopped: fades out, then goes; no longer found by its id
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool allPaused_ = false;
    float limiterGain_ = 1;
    Meter meter_;
};

} // namespace sdl_gl
