// Audio source playback: states, the position on the unscaled clock, and backend reports.
#include "engine/audio/AudioSource.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Playback is tracked as state plus a position that is brought up to date on demand: Advance adds
// the unscaled time since the last sync, and the playback queries call it before they answer. Play
// and PlayDelayed begin through StartAt, and Finish returns the source to Stopped and tells the
// backend. Since Advance and Finish are const yet change pb_, even a query such as isPlaying can
// end a clip. Sources join a shared list in OnEnable and leave it in OnDisable; AudioSystem walks
// that list to settle the sources of its own world.
std::vector<AudioSource*>& Enabled() {
    static std::vector<AudioSource*> sources;
    return sources;
}

[[maybe_unused]] const bool kAudioSourceRegistered = RegisterProcessStateReset([] { Enabled().clear(); });

// Frame lengths add up with rounding; a clip counts as ended this close to its end.
constexpr double kEndTolerance = 1e-9;

} // namespace

const std::vector<AudioSource*>& AudioSource::enabledSources() {
    return Enabled();
}

double AudioSource::Now() const {
    return entity() ? entity()->world().clock().unscaledTime : 0.0;
}

bool AudioSource::CanPlay(const char* what) const {
    if (entity() && entity()->activeInHierarchy() && enabled() && !IsDestroyMarked()) return true;
    Log::Warning(std::string(what) + ": can not play a disabled audio source" +
                 (entity() ? " on '" + entity()->name + "'" : std::string()));
    return false;
}

// The state is cleared before the backend hears of it, so a backend that queries the source from
// Stop already finds it Stopped.
void AudioSource::Finish() const {
    pb_.state = State::Stopped;
    pb_.position = 0;
    pb_.delayLeft = 0;
    pb_.playing.reset();
    if (entity()) AudioSystem::BackendFor(entity()->world()).Stop(*this);
}

void AudioSource::Advance() const {
    double now = Now();
    double dt = now - pb_.syncedAt;
    // The sync time moves before any early return, so time spent stopped, paused or under the
    // listener's pause is dropped and not added later in one jump.
    pb_.syncedAt = now;
    if (pb_.state == State::Stopped) return;
    if (pb_.playing != clip) {
        Finish(); // the clip was swapped or taken away under the playing source
        return;
    }
    if (pb_.state == State::Paused || AudioListener::pause || dt <= 0) return;
    if (pb_.state == State::Waiting) {
        if (dt < pb_.delayLeft) {
            pb_.delayLeft -= dt;
            return;
        }
        // Time left over after the delay counts as playback: with 0.5 s of delay left and a step
        // of 0.6 s, the clip starts and 0.1 s goes on to the position code below.
        dt -= pb_.delayLeft;
        pb_.delayLeft = 0;
        pb_.state = State::Playing;
        pb_.position = 0;
        AudioSystem::BackendFor(entity()->world()).Play(*this, *clip, 0);
    }
    // Only the size of the pitch matters here, so a pitch of -2 moves the position forward at
    // double speed.
    pb_.position += dt * std::fabs(static_cast<double>(pitch));
    const double length = clip->length;
    if (loop) {
        // The remainder handles a step that spans several rounds: position 5 in a clip of length 2
        // becomes 1. A zero length is kept out because fmod would give NaN.
        if (length > 0 && pb_.position >= length) pb_.position = std::fmod(pb_.position, length);
    } else if (pb_.position >= length - kEndTolerance) {
        Finish();
    }
}

// Callers must have passed CanPlay and checked clip, since both entity() and clip are dereferenced
// here. A source still in use is stopped at the backend first, so playing again restarts from
// zero. With a delay the backend hears nothing until Advance has used it up.
void AudioSource::StartAt(double now, double delay) {
    AudioBackend& backend = AudioSystem::BackendFor(entity()->world());
    if (pb_.state != State::Stopped) backend.Stop(*this);
    pb_.syncedAt = now;
    pb_.position = 0;
    pb_.delayLeft = delay;
    pb_.playing = clip;
    ++pb_.plays;
    pb_.state = delay > 0 ? State::Waiting : State::Playing;
    if (pb_.state == State::Playing) backend.Play(*this, *clip, 0);
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play") || !clip) return;
    StartAt(Now(), 0);
}

void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay("AudioSource.PlayDelayed") || !clip) return;
    StartAt(Now(), std::max(0.0f, delay));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip");
        return;
    }
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    // One-shots leave the state, position and main clip alone, so isPlaying and time do not
    // reflect them.
    ++pb_.oneShots;
    pb_.lastOneShot = oneShot;
    pb_.lastOneShotScale = volumeScale;
    AudioSystem::BackendFor(entity()->world()).PlayOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::Stop() {
    // Settling first lets a clip that has already run out finish here, and the check below then
    // avoids a second Stop to the backend.
    Advance();
    if (pb_.state != State::Stopped) Finish();
}

void AudioSource::Pause() {
    Advance();
    if (pb_.state != State::Playing && pb_.state != State::Waiting) return;
    // The earlier state is kept so that UnPause can return to a delay or to playback. A waiting
    // source was never started at the backend, so no Pause is sent for it.
    pb_.resumeTo = pb_.state;
    pb_.state = State::Paused;
    if (pb_.resumeTo == State::Playing) AudioSystem::BackendFor(entity()->world()).Pause(*this);
}

void AudioSource::UnPause() {
    Advance();
    if (pb_.state != State::Paused) return;
    pb_.state = pb_.resumeTo;
    if (pb_.state == State::Playing) AudioSystem::BackendFor(entity()->world()).UnPause(*this);
}

bool AudioSource::isPlaying() const {
    Advance();
    return pb_.state == State::Playing || pb_.state == State::Waiting;
}

bool AudioSource::isPaused() const {
    Advance();
    return pb_.state == State::Paused;
}

float AudioSource::time() const {
    Advance();
    return pb_.state == State::Playing || pb_.state == State::Paused ? static_cast<float>(pb_.position)
                                                                     : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    Advance();
    if ((pb_.state != State::Playing && pb_.state != State::Paused) || !clip) return;
    pb_.position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip->length));
    if (pb_.state == State::Playing) {
        AudioSystem::BackendFor(entity()->world()).Play(*this, *clip, pb_.position);
        Advance(); // a jump to the end finishes the clip at once
    }
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    // Both factors are clamped before multiplying: a source at 0.5 under a listener at 2 gives
    // 0.5, not 1.
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    Enabled().push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    auto& v = Enabled();
    // The source leaves the list before Stop, and Stop works on a disabled source because it does
    // not go through CanPlay.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Stop();
}

void AudioSource::Inspect(Inspector& in) const {
    in.Field("clip", clip ? clip->name : std::string());
    in.Field("volume", volume);
    in.Field("pitch", pitch);
    in.Field("loop", loop);
    in.Field("mute", mute);
    in.Field("playOnAwake", playOnAwake);
    in.Field("spatialBlend", spatialBlend);
    in.Field("isPlaying", isPlaying());
    in.Field("time", time());
    in.Field("playCount", pb_.plays);
    in.Field("oneShotCount", pb_.oneShots);
}

} // namespace engine
