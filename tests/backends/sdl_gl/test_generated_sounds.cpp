// The sounds the build synthesises: every clip the sound list names has its WAV file, of the listed
// length and audible, where the desktop backend finds it, and the backend plays that file.
#include "sdl_gl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "sdl_gl/AudioMixer.h"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#if !defined(DRIVESCHOOL_SOUNDS_JSON) || !defined(DRIVESCHOOL_SOUNDS_DIR)
#error "tools/synth sets where the sound list and the generated sounds are"
#endif

namespace {

// The path is the clip's name in the list, without the ".wav" that its file carries.
struct ListedClip {
    std::string path;
    double seconds;
};

// Parsing is told not to throw. A list that can't be read or parsed gives a discarded value, which
// ListedClips turns into an empty list.
nlohmann::json SoundList() {
    std::ifstream in(DRIVESCHOOL_SOUNDS_JSON, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

std::vector<ListedClip> ListedClips() {
    const nlohmann::json doc = SoundList();
    std::vector<ListedClip> clips;
    // An entry without a path or length gets an empty string or 0, so it shows up as a failed
    // check in the tests and not as an exception here.
    if (doc.is_object() && doc.contains("clips"))
        for (const auto& c : doc["clips"])
            clips.push_back({c.value("path", std::string()), c.value("seconds", 0.0)});
    return clips;
}

TEST(GeneratedSounds, EveryListedClipHasAnAudibleFileOfItsLength) {
    const std::vector<ListedClip> clips = ListedClips();
    // An empty list would let the loop below pass without checking anything, so the size is
    // asserted first.
    ASSERT_GE(clips.size(), 20u) << "sixteen effects and two tracks per music list";
    for (const ListedClip& clip : clips) {
        SCOPED_TRACE(clip.path);
        const std::string file = sdl_gl::SdlAudioBackend::GeneratedFileFor(clip.path);
        EXPECT_EQ(std::filesystem::path(file),
                  std::filesystem::path(DRIVESCHOOL_SOUNDS_DIR) / (clip.path + ".wav"))
            << "the backend looks where the build writes";
        SDL_AudioSpec wav;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &wav, &buf, &len), nullptr) << SDL_GetError();
        EXPECT_EQ(wav.channels, 1);
        // This must hold before the bytes are read as 16-bit samples. The length is in bytes, so
        // with one channel half of it is the sample count.
        ASSERT_EQ(wav.format, AUDIO_S16LSB);
        const size_t samples = len / 2;
        // The listed length need not be a whole number of samples, so one sample either way is
        // allowed.
        EXPECT_NEAR(static_cast<double>(samples) / wav.freq, clip.seconds, 1.0 / wav.freq);

        double sum = 0;
        int peak = 0;
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        for (size_t i = 0; i < samples; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        }
        SDL_FreeWAV(buf);
        // The sum is divided by at least 1, so an empty file gives 0 and fails the check instead
        // of dividing by zero. Dividing by 32768 makes full scale 1, while the peak below stays in
        // raw units, where a quarter of full scale is 8192.
        const double rms = std::sqrt(sum / std::max<size_t>(samples, 1)) / 32768.0;
        EXPECT_GT(rms, 0.02) << "not silent";
        EXPECT_GT(peak, 32768 / 4);
    }
}

TEST(GeneratedSounds, TheBackendPlaysTheGeneratedFileForAClipWithoutOne) {
    // The backend is not opened: finding and loading a clip's sound needs no audio device.
    sdl_gl::SdlAudioBackend backend;
    for (const ListedClip& clip : ListedClips()) {
        SCOPED_TRACE(clip.path);
        // No file is set on the clip, so its name alone has to lead the backend to the generated
        // sound.
        engine::AudioClip c(clip.path, static_cast<float>(clip.seconds));
        auto sound = backend.SoundFor(c);
        ASSERT_NE(sound, nullptr);
        // A made-up sound stops at a few seconds; the music tracks are much longer than that.
        EXPECT_NEAR(sound->seconds(), clip.seconds, 2e-3);
    }
}

// The largest step between neighbouring samples, and the step across the loop's join (from the
// last sample back to the first).
struct Steps {
    float inside = 0, join = 0;
};
// Needs at least one sample, because it reads the first and the last. For 0, 0.1, 0.3 the largest
// inside step is 0.2 and the join is 0.3, which would be heard as a click.
Steps StepsOf(const std::vector<float>& s) {
    Steps out;
    for (size_t i = 1; i < s.size(); ++i)
        out.inside = std::max(out.inside, std::fabs(s[i] - s[i - 1]));
    out.join = std::fabs(s.front() - s.back());
    return out;
}

TEST(GeneratedSounds, EveryMusicTrackAndLoopingSoundLoopsWithoutAClick) {
    const nlohmann::json doc = SoundList();
    const auto& music = doc["soundHolder"]["musicClip"];
    ASSERT_GE(music["mainMenuClip"].size() + music["gamePlayClip"].size(), 6u) << "six tracks at least";
    sdl_gl::SdlAudioBackend backend;
    int loops = 0;
    for (const ListedClip& clip : ListedClips()) {
        const bool isMusic = clip.path.rfind("Music/", 0) == 0;
        // "engine" anywhere in the path counts as looping. That also catches the engine's start
        // sound, which plays once and is taken out again below.
        const bool looping = isMusic || clip.path.find("engine") != std::string::npos ||
                             clip.path == "Sounds/rainSound" || clip.path == "Sounds/tyreSqueal" ||
                             clip.path == "Sounds/horn" || clip.path == "Sounds/indicatorSound";
        if (!looping) continue;
        if (clip.path == "Sounds/engineStart") continue;
        SCOPED_TRACE(clip.path);
        ++loops;
        engine::AudioClip c(clip.path, static_cast<float>(clip.seconds));
        auto sound = backend.SoundFor(c);
        ASSERT_TRUE(sound && sound->channels == 1);
        const Steps file = StepsOf(sound->samples);
        // The sound is measured against itself: a join no larger than a step it already makes
        // elsewhere doesn't stand out.
        EXPECT_LE(file.join, file.inside) << "the file's end runs on into its start";

        // And as played: a looping voice across the join, through the mixer.
        sdl_gl::AudioMixer mixer(sound->rate);
        sdl_gl::AudioMixer::VoiceParams p;
        p.loop = true;
        p.length = clip.seconds;
        const double before = 0.05;
        // The voice starts 0.05 s before the end and 0.1 s is mixed, which puts the join in the
        // middle of the output. At 48000 Hz that is frame 2400 of 4800.
        mixer.Start(sound, p, clip.seconds - before);
        std::vector<float> out(static_cast<size_t>(0.1 * sound->rate) * 2);
        mixer.Mix(out.data(), static_cast<int>(out.size() / 2));
        const auto joinAt = static_cast<size_t>(before * sound->rate);
        float acrossJoin = 0;
        // Five steps around the join are checked, so that a start position rounded by a sample
        // still has the join inside the window. Only the left side is read, at every second value.
        for (size_t i = joinAt - 2; i <= joinAt + 2; ++i)
            acrossJoin = std::max(acrossJoin, std::fabs(out[i * 2] - out[(i - 1) * 2]));
        EXPECT_LE(acrossJoin, file.inside + 1e-6f) << "no bigger a step at the loop point than elsewhere";
    }
    // Guards against the name tests above matching too little: six tracks, the four sounds named
    // in full, and eight left for the engine sounds.
    EXPECT_GE(loops, 6 + 8 + 4);
}

TEST(GeneratedSounds, EveryClipHasItsLevelInTheMixTable) {
    const nlohmann::json doc = SoundList();
    ASSERT_TRUE(doc.contains("mix"));
    for (const ListedClip& clip : ListedClips()) {
        SCOPED_TRACE(clip.path);
        // Asserted first, because reading a missing key from a constant JSON object is not
        // allowed.
        ASSERT_TRUE(doc["mix"].contains(clip.path));
        const double level = doc["mix"][clip.path].get<double>();
        EXPECT_GT(level, 0.0);
        EXPECT_LE(level, 1.0);
    }
    // Each listed clip was found above, so equal sizes mean that the table has no entry for a clip
    // that isn't listed.
    EXPECT_EQ(doc["mix"].size(), ListedClips().size()) << "and nothing else";
}

} // namespace
