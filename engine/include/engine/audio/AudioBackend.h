// AudioBackend: what plays sound. This base class is the null backend used headless and in tests;
// the desktop backend overrides it with a mixer.
#pragma once

namespace engine {

class AudioClip;
class AudioSource;

// Calls arrive on the main thread while the source is alive. A source that ends by itself, is
// stopped, disabled or destroyed sends Stop.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The source starts its clip at position seconds (0 for a fresh play).
    virtual void Play(const AudioSource&, const AudioClip&, double /*position*/) {}
    // An extra sound over whatever the source plays, at the source's volume times volumeScale.
    virtual void PlayOneShot(const AudioSource&, const AudioClip&, float /*volumeScale*/) {}
    virtual void Stop(const AudioSource&) {}
    virtual void Pause(const AudioSource&) {}
    virtual void UnPause(const AudioSource&) {}
    // Volume (see AudioSource::EffectiveVolume), pitch or loop changed since the last report.
    virtual void ParametersChanged(const AudioSource&) {}
    // AudioListener::pause changed.
    virtual void ListenerPaused(bool) {}
};

} // namespace engine
