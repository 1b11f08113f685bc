// AudioMixer: voice bookkeeping, the mixing loop (linear interpolation between samples), the
// de-clicking ramps and the limiter on the sum.
#include "sdl_gl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {

namespace {
// The two ramp lengths turn into per-frame steps in Mix: at 48000 Hz, 0.005 s is 240 frames, so a
// fade moves by 1/240 a frame.
constexpr double kFadeSeconds = 0.005;   // a stop's fade-out, a mid-sound start's fade-in
constexpr double kGlideSeconds = 0.012;  // a volume change from 0 to 1 glides over this long
constexpr double kReleaseSeconds = 0.15; // the limiter's recovery time constant
} // namespace

// A rate of zero or less falls back to 44100, because Mix divides by it.
AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

// Queues a voice that the next Mix picks up. Returns 0 when there is nothing to play: no sound, no
// samples, a bad format, or a start at or past the end of a voice that does not loop.
AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const Sound> sound, const VoiceParams& params,
                                      double startSeconds) {
    if (!sound || sound->samples.empty() || sound->channels < 1 || sound->rate <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice v{nextId_++, std::move(sound), params, std::max(startSeconds, 0.0)};
    // A length of zero or less means the sound's own length. A longer one makes Mix repeat the
    // sound until the voice's length is reached.
    if (v.params.length <= 0) v.params.length = v.sound->seconds();
    // A looping start past the end wraps: with a length of 2 s, a start at 5 s begins at 1 s.
    if (v.params.loop && v.position >= v.params.length) v.position = std::fmod(v.position, v.params.length);
    if (!v.params.loop && v.position >= v.params.length) return 0;
    // The gain starts at the asked volume, so only later changes through SetParams glide.
    v.gain = std::clamp(v.params.volume, 0.0f, 1.0f);
    // A sound begins at silence; a start inside it would jump straight to whatever is there.
    v.fade = v.position > 0 ? 0.0f : 1.0f;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// Callers must hold mutex_. A stopping voice is not found, so its id counts as finished at once
// while Mix still fades the sound out.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id && !v.stopping) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id && !v.stopping) return &v;
    return nullptr;
}

// Only marks the voice. Mix lowers the fade and removes the voice afterwards, as cutting it here
// would click.
void AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) v->stopping = true;
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

// The volume is stored as given; Mix clamps it to 0..1 and glides towards it. The voice's length
// stays as Start set it.
void AudioMixer::SetParams(VoiceId id, float volume, float pitch, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(id)) {
        v->params.volume = volume;
        v->params.pitch = pitch;
        v->params.loop = loop;
    }
}

// Kept apart from each voice's own flag, so lifting it leaves voices paused one by one still
// paused.
void AudioMixer::SetAllPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    allPaused_ = paused;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(id) != nullptr;
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(id);
    return v && (v->paused || allPaused_);
}

// Seconds into the voice, or -1 for an id that has ended, is stopping or was not known.
double AudioMixer::Position(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->position : -1;
}

int AudioMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping; }));
}

AudioMixer::Meter AudioMixer::meter() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return meter_;
}

void AudioMixer::ResetMeter() {
    std::lock_guard<std::mutex> lock(mutex_);
    meter_ = Meter{};
}

// Overwrites out with interleaved stereo, so it must hold frames * 2 floats. The voices are summed
// first, then the limiter runs over the sum. The lock is held throughout, so the other calls wait
// for a running mix.
void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    // A paused voice is skipped by the loop below, so its fade would not move; a stop therefore
    // removes it without one.
    const auto ended = [](const Voice& v) {
        return (v.stopping && (v.fade <= 0 || v.paused)) || (!v.params.loop && v.position >= v.params.length);
    };
    // With everything paused no fade can advance, so stopping voices go at once and the others
    // keep their positions. The limiter and the meter are left as they are.
    if (allPaused_) {
        voices_.erase(
            std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stopping; }),
            voices_.end());
        return;
    }
    const double dt = 1.0 / outputRate_;
    const auto fadeStep = static_cast<float>(dt / kFadeSeconds);
    const auto glideStep = static_cast<float>(dt / kGlideSeconds);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const Sound& s = *v.sound;
        const size_t count = s.samples.size() / static_cast<size_t>(s.channels);
        const double soundSeconds = s.seconds();
        const float target = std::clamp(v.params.volume, 0.0f, 1.0f);
        // Seconds of sound per output frame: pitch 2 runs twice as fast, and a negative pitch
        // plays forwards at its size.
        const double step = dt * std::fabs(v.params.pitch);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= v.params.length) {
                if (!v.params.loop || v.params.length <= 0) break;
                v.position = std::fmod(v.position, v.params.length);
            }
            if (v.stopping) {
                v.fade -= fadeStep;
                if (v.fade <= 0) break;
            } else if (v.fade < 1) {
                v.fade = std::min(1.0f, v.fade + fadeStep);
            }
            if (v.gain != target)
                v.gain = v.gain < target ? std::min(target, v.gain + glideStep)
                                         : std::max(target, v.gain - glideStep);
            // A sound shorter than the voice repeats.
            double t = std::fmod(v.position, soundSeconds) * s.rate;
            // At t = 10.25 the result is three quarters of sample 10 and one quarter of sample 11.
            // The second index wraps to 0 after the last sample, which joins the ends of a loop.
            size_t i0 = static_cast<size_t>(t) % count, i1 = (i0 + 1) % count;
            float frac = static_cast<float>(t - std::floor(t));
            float l, r;
            if (s.channels == 1) {
                l = r = s.samples[i0] + (s.samples[i1] - s.samples[i0]) * frac;
            } else {
                l = s.samples[i0 * 2] + (s.samples[i1 * 2] - s.samples[i0 * 2]) * frac;
                r = s.samples[i0 * 2 + 1] + (s.samples[i1 * 2 + 1] - s.samples[i0 * 2 + 1]) * frac;
            }
            // Two separate ramps: gain follows the volume, fade covers starts and stops.
            const float g = v.gain * v.fade;
            out[i * 2] += l * g;
            out[i * 2 + 1] += r * g;
            v.position += step;
        }
        // Positions read between mixes stay inside a loop.
        if (v.params.loop && v.params.length > 0 && v.position >= v.params.length)
            v.position = std::fmod(v.position, v.params.length);
    }
    // Removed only after the loop, so a voice ending in this block has still added its last
    // frames.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), ended), voices_.end());

    // The limiter: its gain falls at once to what keeps this frame within the ceiling, so no sample
    // is ever cut off, and rises back to 1 over kReleaseSeconds.
    const auto release = static_cast<float>(1 - std::exp(-dt / kReleaseSeconds));
    for (int i = 0; i < frames; ++i) {
        float& l = out[i * 2];
        float& r = out[i * 2 + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        meter_.peakIn = std::max(meter_.peakIn, peak);
        if (peak > kCeiling) ++meter_.limitedFrames;
        // A peak of twice the ceiling gives a gain of 0.5. The gain is kept between calls, so the
        // recovery carries on across blocks.
        if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
        l = std::clamp(l * limiterGain_, -1.0f, 1.0f);
        r = std::clamp(r * limiterGain_, -1.0f, 1.0f);
        meter_.peakOut = std::max({meter_.peakOut, std::fabs(l), std::fabs(r)});
        // Closes a small share of the gap to 1 each frame: from 0.5 the gain is back at about 0.82
        // after 0.15 s.
        limiterGain_ += (1 - limiterGain_) * release;
    }
    meter_.frames += frames;
}

} // namespace sdl_gl
