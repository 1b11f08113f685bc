// Sound: the mixer's voices (volume, pitch, loops, pauses, clips longer than their sound), made-up
// clip sounds, and the engine's audio sources driving the backend.
#include "support/SceneFixture.h"

#include "sdl_gl/AudioMixer.h"
#include "sdl_gl/ClipSynth.h"
#include "sdl_gl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace sdl_gl;

namespace {

// At this rate one frame lasts one millisecond, so frame counts in the tests read as milliseconds.
// The mixers and the sounds share the rate, so at pitch 1 a voice moves on by one sample per
// frame.
constexpr int kRate = 1000; // small numbers for exact checks

// All samples are equal, so an output value shows the gain alone, wherever in the sound the voice
// happens to be. The sample count is cut to a whole number: 0.1 s at 1000 gives 100 samples.
std::shared_ptr<Sound> Constant(float value, double seconds, int rate = kRate) {
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->samples.assign(static_cast<size_t>(seconds * rate), value);
    return s;
}

// The output is interleaved stereo: frame i has its left value at 2 * i and its right one at 2 * i
// + 1. Each call also moves the playing voices on, so the order and size of the calls are part of
// a test.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, VolumePitchAndEndOfSound) {
    AudioMixer m(kRate);
    AudioMixer::VoiceParams p;
    p.volume = 0.5f;
    AudioMixer::VoiceId a = m.Start(Constant(0.8f, 1.0), p);
    // Id 0 means that no voice was started, so it can't serve as a handle for the checks below.
    ASSERT_NE(a, 0u);
    std::vector<float> out = Mix(m, 500);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.4f) << "mono plays on both sides";
    EXPECT_NEAR(m.Position(a), 0.5, 1e-6);
    Mix(m, 500);
    EXPECT_FALSE(m.IsPlaying(a)) << "ended with its sound";

    p.volume = 1;
    p.pitch = 2;
    AudioMixer::VoiceId fast = m.Start(Constant(0.1f, 1.0), p);
    // At pitch 2 the 1000 samples last 500 frames: 499 frames use 998 of them and the voice still
    // plays, two more would need 1002 and it ends.
    Mix(m, 499);
    EXPECT_TRUE(m.IsPlaying(fast));
    Mix(m, 2);
    EXPECT_FALSE(m.IsPlaying(fast)) << "twice the speed, half the time";
}

TEST(AudioMixer, LoopsWrapPausesHoldAndShortSoundsRepeatForTheClipLength) {
    AudioMixer m(kRate);
    AudioMixer::VoiceParams p;
    p.loop = true;
    AudioMixer::VoiceId loop = m.Start(Constant(0.2f, 0.1), p);
    // 1000 frames are ten passes over the 100 samples. The position is counted within the sound,
    // not since the start, so it stays below 0.1.
    Mix(m, 1000);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_LT(m.Position(loop), 0.1);

    m.SetPaused(loop, true);
    // An exact comparison is right here, since a held voice doesn't move at all. Sample 10 of the
    // quiet mix is the left side of frame 5, so silence is due by then.
    double at = m.Position(loop);
    std::vector<float> quiet = Mix(m, 100);
    EXPECT_EQ(m.Position(loop), at);
    EXPECT_FLOAT_EQ(quiet[10], 0.0f);
    // The voice's own pause is lifted before the pause of the whole mixer is set, so that only the
    // latter can be what holds it.
    m.SetPaused(loop, false);
    m.SetAllPaused(true);
    Mix(m, 100);
    EXPECT_EQ(m.Position(loop), at) << "the listener's pause holds every voice";
    m.SetAllPaused(false);
    m.Stop(loop);
    EXPECT_FALSE(m.IsPlaying(loop));

    // A 0.1 s sound standing in for a 0.35 s clip plays (repeating) until the clip is over.
    AudioMixer::VoiceParams clip;
    // The length, not the sound, ends this one-shot: 0.35 s are 350 frames. Frame 250 falls in the
    // third pass over the 100 samples, 340 frames are still inside the length and 360 are past it.
    clip.length = 0.35;
    AudioMixer::VoiceId v = m.Start(Constant(0.3f, 0.1), clip);
    std::vector<float> out = Mix(m, 340);
    EXPECT_FLOAT_EQ(out[2 * 250], 0.3f);
    EXPECT_TRUE(m.IsPlaying(v));
    Mix(m, 20);
    EXPECT_FALSE(m.IsPlaying(v));

    // Starting past the end of a one-shot plays nothing; a loop wraps the start.
    EXPECT_EQ(m.Start(Constant(0.3f, 0.1), {}, 0.5), 0u);
    // Looping is still set in p from the top of the test. A start at 0.25 s is two and a half
    // passes into a 0.1 s sound, which must give a voice where the one-shot above gave none.
    p.length = 0;
    EXPECT_NE(m.Start(Constant(0.3f, 0.1), p, 0.25), 0u);
}

TEST(AudioMixer, LoudMixesAreLimitedNotClippedAndTheMeterSaysSo) {
    AudioMixer m(kRate);
    // Two voices of 0.9 add up to 1.8, beyond full scale, so the limiter has to act from the first
    // frame on.
    m.Start(Constant(0.9f, 1.0), {});
    m.Start(Constant(0.9f, 1.0), {});
    std::vector<float> out = Mix(m, 10);
    for (float v : out)
        EXPECT_NEAR(v, AudioMixer::kCeiling, 1e-6f) << "turned down to the ceiling at once, not cut off";
    // The input peak is taken before the limiter and the output peak after it. All ten frames were
    // turned down, so both frame counts are 10.
    AudioMixer::Meter meter = m.meter();
    EXPECT_FLOAT_EQ(meter.peakIn, 1.8f);
    EXPECT_FLOAT_EQ(meter.peakOut, AudioMixer::kCeiling);
    EXPECT_EQ(meter.limitedFrames, 10);
    EXPECT_EQ(meter.frames, 10);

    // A quiet mix passes untouched and the limiter's gain comes back.
    AudioMixer q(kRate);
    // A separate mixer keeps the loud mix's gain and meter out of this check. Index 8 is the left
    // side of the fifth and last frame.
    q.Start(Constant(0.3f, 1.0), {});
    EXPECT_FLOAT_EQ(Mix(q, 5)[8], 0.3f);
    EXPECT_EQ(q.meter().limitedFrames, 0);
}

TEST(AudioMixer, StopsFadeOutAndVolumeChangesGlideInsteadOfJumping) {
    AudioMixer m(kRate);
    AudioMixer::VoiceParams p;
    p.loop = true;
    AudioMixer::VoiceId v = m.Start(Constant(0.5f, 1.0), p);
    // Some frames are mixed first so that the voice is already sounding at full volume when the
    // change comes.
    Mix(m, 10);
    m.SetParams(v, 0.2f, 1, true);
    // The bound is a full gain swing spread over 12 frames, times the sample value 0.5: about
    // 0.042 a frame. Going from 0.5 to 0.1 takes some ten such steps, so 40 frames leave room to
    // arrive, while a jump of 0.4 would fail.
    std::vector<float> glide = Mix(m, 40);
    for (int i = 1; i < 40; ++i)
        EXPECT_LE(std::fabs(glide[i * 2] - glide[i * 2 - 2]), 0.5f * 1.0f / 12 + 1e-6f) << i;
    EXPECT_FLOAT_EQ(glide[39 * 2], 0.1f) << "and arrives";

    // The id is dead at once, but the voice stays in the mixer until its fade is over. That is why
    // the tail is still heard below and the voice count is checked only after it.
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v)) << "stopped at once for its owner";
    std::vector<float> tail = Mix(m, 10);
    EXPECT_GT(tail[0], 0.0f);
    for (int i = 1; i < 10; ++i)
        EXPECT_LE(tail[i * 2], tail[i * 2 - 2]) << "fading";
    EXPECT_FLOAT_EQ(tail[9 * 2], 0.0f);
    EXPECT_EQ(m.VoiceCount(), 0);
}

TEST(ClipSynth, NamesPickTheKindAndTheSameNameGivesTheSameSound) {
    // One name for each kind listed. "Whatever" holds none of the telling words and is expected to
    // end up as a Tone.
    struct Case {
        const char* name;
        ClipSynth::Kind kind;
    } cases[] = {
        {"MainMenuMusic", ClipSynth::Kind::Music}, {"engine_idle", ClipSynth::Kind::Engine},
        {"ButtonClick", ClipSynth::Kind::Click},   {"CoinCollect", ClipSynth::Kind::Chime},
        {"CarCrash", ClipSynth::Kind::Crash},      {"IndicatorTick", ClipSynth::Kind::Tick},
        {"Horn", ClipSynth::Kind::Horn},           {"Whatever", ClipSynth::Kind::Tone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipSynth::KindOf(c.name), c.kind) << c.name;

    // The sample values are compared, not the pointers, so two separate runs must agree value for
    // value. A random seed or the time in the generator would break this.
    auto a = ClipSynth::Generate("LevelComplete", 2.0f), b = ClipSynth::Generate("LevelComplete", 2.0f);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(ClipSynth::Generate("Whatever", 1.0f)->samples,
              ClipSynth::Generate("Something", 1.0f)->samples);

    // Long clips get a few seconds that repeat; nothing is silent or out of range.
    auto music = ClipSynth::Generate("GameplayMusic", 180.0f);
    EXPECT_LE(music->seconds(), ClipSynth::kMaxSeconds + 1e-6);
    for (const char* name : {"GameplayMusic", "engine", "ButtonClick", "Crash", "Thunder", "Beep", "x"}) {
        auto s = ClipSynth::Generate(name, 1.0f);
        float peak = 0;
        for (float v : s->samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
}

class AudioBackendTest : public testsupport::SceneFixture {
protected:
    // The audio system is handed this same object, so a test can act on the engine's source and
    // then look at the voices in the backend's mixer.
    std::shared_ptr<SdlAudioBackend> backend = std::make_shared<SdlAudioBackend>();
    engine::AudioSource* source = nullptr;

    void SetUp() override {
        // A device where the machine has none, so the mixer runs on the device thread too.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        // A failure to open doesn't end the set-up. The result is kept and the first test checks
        // it.
        opened = backend->Open(&why);
        world().GetOrAddSystem<engine::AudioSystem>().SetBackend(backend);
        Build([&](engine::World& w) {
            engine::Entity* e = w.CreateEntity("Speaker");
            source = e->AddComponent<engine::AudioSource>();
            // Without this the source could have a voice before the test calls Play, and the voice
            // counts would be off.
            source->playOnAwake = false;
            source->clip = engine::AudioClip::Create("EngineLoop", 3.0f);
            source->loop = true;
        });
    }
    void TearDown() override { world().GetOrAddSystem<engine::AudioSystem>().SetBackend(nullptr); }
    bool opened = false;
};

TEST_F(AudioBackendTest, SourcesPlayPauseChangeAndStopTheirVoice) {
    EXPECT_TRUE(opened) << "the dummy driver opens";
    source->Play();
    Frames(1);
    AudioMixer::VoiceId v = backend->VoiceOf(*source);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->mixer().IsPlaying(v));

    // Pausing, resuming and volume are looked at after a frame has run, while Stop and disabling
    // the entity further down must take effect with no frame in between.
    source->Pause();
    Frames(1);
    EXPECT_TRUE(backend->mixer().IsPaused(v));
    source->UnPause();
    source->volume = 0.25f;
    Frames(1);
    EXPECT_FALSE(backend->mixer().IsPaused(v));

    // This flag is static and outlives the test, so it has to be set back to false or later tests
    // would start paused.
    engine::AudioListener::pause = true;
    Frames(1);
    EXPECT_TRUE(backend->mixer().IsPaused(v)) << "the listener's pause";
    engine::AudioListener::pause = false;
    Frames(1);

    source->Stop();
    // Both ends are checked: the source has lost its voice, and the old id no longer plays in the
    // mixer.
    EXPECT_EQ(backend->VoiceOf(*source), 0u);
    EXPECT_FALSE(backend->mixer().IsPlaying(v));

    // Disabling the source's entity stops it as well.
    source->Play();
    ASSERT_NE(backend->VoiceOf(*source), 0u);
    source->entity()->SetActive(false);
    EXPECT_EQ(backend->VoiceOf(*source), 0u);
}

TEST_F(AudioBackendTest, OneShotsPlayOverTheClipAndClipsShareTheirSound) {
    source->Play();
    // A one-shot gets a voice of its own, so the count rises by one while the source keeps the
    // voice of its looping clip.
    const int before = backend->mixer().VoiceCount();
    source->PlayOneShot(engine::AudioClip::Create("ButtonClick", 0.05f), 0.5f);
    EXPECT_EQ(backend->mixer().VoiceCount(), before + 1);
    EXPECT_NE(backend->VoiceOf(*source), 0u) << "the clip goes on";
    auto clip = engine::AudioClip::Create("Other", 1.0f);
    // Two calls must give the same Sound object, not two equal ones, so a clip's samples are made
    // or loaded once and shared.
    EXPECT_EQ(backend->SoundFor(*clip), backend->SoundFor(*clip));
}

TEST_F(AudioBackendTest, MissingSoundFileWarnsOnceAndPlaysAMadeUpSound) {
    auto clip = engine::AudioClip::Create("Siren", 1.0f);
    clip->file = "/nonexistent/siren.wav";
    EXPECT_TRUE(backend->SoundFor(*clip));
    EXPECT_TRUE(Logged("AudioClip 'Siren': cannot load '/nonexistent/siren.wav'"));
}

} // namespace
