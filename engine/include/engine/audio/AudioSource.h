// AudioSource: plays one clip at a time (plus one-shots) and keeps its playback position.
#pragma once

#include "engine/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Playback follows unscaled time, so sound goes on while the game is paused with time scale 0;
// only AudioListener::pause holds it. A non-looping clip ends by itself after length / |pitch|
// seconds (pitch 0 never ends); a looping one wraps. The position catches up with the world's clock
// whenever it is read, and the AudioSystem settles every enabled source once a frame (with the
// input, before any hook of the frame), which is what sees a pause that starts and ends between two
// reads.
//
// Play restarts the clip from its start. Changing `clip` while it plays stops the source. Disabling
// the component or its entity stops it; enabling it plays the clip when playOnAwake is set. A source
// that is disabled or inactive refuses to play, with a warning. One-shots are counted and recorded
// but leave isPlaying, time and clip alone.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1; // 0..1 (clamped when applied)
    float pitch = 1;  // playback rate
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0; // 0 flat, 1 fully positional

    void Play();
    // Plays after delay seconds of unscaled time; isPlaying is true from the call.
    void PlayDelayed(float delay);
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Stop();
    // Holds the position (or what is left of a delay) until UnPause.
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; 0 when stopped or still waiting for a delayed start.
    float time() const;
    void SetTime(float seconds); // only while playing or paused

    // What the listener hears: 0 when muted, else the clamped volume times the listener's volume.
    float EffectiveVolume() const;

    int playCount() const { return pb_.plays; }
    int oneShotCount() const { return pb_.oneShots; }
    const std::shared_ptr<AudioClip>& lastOneShotClip() const { return pb_.lastOneShot; }
    float lastOneShotVolumeScale() const { return pb_.lastOneShotScale; }

    // Brings the position up to the world's clock; ends a finished clip and starts a due delayed one.
    void Advance() const;

    // Enabled sources, in the order they were enabled.
    static const std::vector<AudioSource*>& enabledSources();

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) const override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Waiting, Playing, Paused };

    bool CanPlay(const char* what) const;
    double Now() const;
    void StartAt(double now, double delay);
    void Finish() const;

    // Playback state; a copied source (Instantiate) starts silent.
    struct Playback {
        State state = State::Stopped;
        State resumeTo = State::Stopped;
        double position = 0;
        double delayLeft = 0;
        double syncedAt = 0;
        std::shared_ptr<AudioClip> playing;
        int plays = 0;
        int oneShots = 0;
        std::shared_ptr<AudioClip> lastOneShot;
        float lastOneShotScale = 0;
        // What the backend was last told.
        float reportedVolume = -1;
        float reportedPitch = 1;
        bool reportedLoop = false;

        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) = delete;
    };
    mutable Playback pb_;
};

} // namespace engine
