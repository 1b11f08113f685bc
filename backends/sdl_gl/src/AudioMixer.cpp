// AudioMixer: voice bookkeeping and the mixing loop (linear interpolation between samples).
#include "sdl_gl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {

// Adds up the running voices into interleaved stereo floats. Start turns a shared sound into a
// voice with its own settings and position in seconds, the setters and queries look it up by id,
// and Mix moves the positions on and drops voices that have ended. The voice list is the shared
// state: each public method below locks the mutex for its whole run, while Find takes no lock and
// relies on its caller holding it. An output rate of zero or less becomes 44100, as Mix divides by
// it.
AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const Sound> sound, const VoiceParams& params,
                                      double startSeconds) {
    // Mix divides by the channel count and wraps by the sound's length, so a sound lacking either
    // never becomes a voice; 0 tells the caller that nothing started.
    if (!sound || sound->samples.empty() || sound->channels < 1 || sound->rate <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v{nextId_++, std::move(sound), params, std::max(startSeconds, 0.0)};
    // A length of zero or less means the whole sound.
    if (v.params.length <= 0) v.params.length = v.sound->seconds();
    // A looping start past the end wraps: length 2 s and start 5 s begin at 1 s. Without looping
    // the same start has nothing left to play.
    if (v.params.loop && v.position >= v.params.length) v.position = std::fmod(v.position, v.params.length);
    if (!v.params.loop && v.position >= v.params.length) return 0;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The pointer is good only while the lock is held, since adding or erasing voices can move them.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

// Position and length stay as they are, so the change is heard from the next Mix on without a
// restart.
void AudioMixer::SetParams(VoiceId id, float volume, float pitch, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) {
        v->params.volume = volume;
        v->params.pitch = pitch;
        v->params.loop = loop;
    }
}

// Kept apart from each voice's own flag, so lifting it leaves singly paused voices paused.
void AudioMixer::SetAllPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    allPaused_ = paused;
}

// A paused voice still counts as playing; a finished one counts until Mix erases it.
bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(id) != nullptr;
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(id);
    return v && (v->paused || allPaused_);
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->position : -1;
}

int AudioMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer hands out silence and not old buffer
    // contents.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    if (allPaused_) return;
    const double dt = 1.0 / outputRate_;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const Sound& s = *v.sound;
        const size_t count = s.samples.size() / static_cast<size_t>(s.channels);
        const double soundSeconds = s.seconds();
        const float vol = std::clamp(v.params.volume, 0.0f, 1.0f);
        // The sign of the pitch is dropped, so -1 plays forwards at normal speed; pitch 0 holds
        // the position and the voice does not end by itself.
        const double step = dt * std::fabs(v.params.pitch);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= v.params.length) {
                if (!v.params.loop || v.params.length <= 0) break;
                v.position = std::fmod(v.position, v.params.length);
            }
            // A sound shorter than the voice repeats.
            double t = std::fmod(v.position, soundSeconds) * s.rate;
            // At 22050 Hz, position 0.25 s gives t = 5512.5, halfway between samples 5512 and
            // 5513. The last sample blends into the first, which keeps a repeat smooth.
            size_t i0 = static_cast<size_t>(t) % count, i1 = (i0 + 1) % count;
            float frac = static_cast<float>(t - std::floor(t));
            float l, r;
            if (s.channels == 1) {
                l = r = s.samples[i0] + (s.samples[i1] - s.samples[i0]) * frac;
            } else {
                l = s.samples[i0 * 2] + (s.samples[i1 * 2] - s.samples[i0 * 2]) * frac;
                r = s.samples[i0 * 2 + 1] + (s.samples[i1 * 2 + 1] - s.samples[i0 * 2 + 1]) * frac;
            }
            out[i * 2] += l * vol;
            out[i * 2 + 1] += r * vol;
            v.position += step;
        }
        // Positions read between mixes stay inside a loop.
        if (v.params.loop && v.params.length > 0 && v.position >= v.params.length)
            v.position = std::fmod(v.position, v.params.length);
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return !v.params.loop && v.position >= v.params.length; }),
        voices_.end());
    // Clamped only after all voices are summed: two at 0.8 make 1.6, which goes out as 1.0.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace sdl_gl
