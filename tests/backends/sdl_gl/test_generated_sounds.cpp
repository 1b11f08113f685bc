// The sounds the build synthesises: every clip the sound list names has its WAV file, of the listed
// length and audible, where the desktop backend finds it, and the backend plays that file.
#include "sdl_gl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"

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

// The sound list is read from JSON at run time and checked from two sides. One test loads each
// clip's WAV file with SDL and measures its format, length and loudness; the other asks
// SdlAudioBackend for the clip's sound and compares the length. The path ties it together: it is
// the list's key, the file name without its ending, and the name given to the AudioClip.
struct ListedClip {
    std::string path;
    double seconds;
};

// Parsing runs without exceptions, so a missing or malformed list yields no clips, which the size
// check in the first test turns into a failure.
std::vector<ListedClip> ListedClips() {
    std::ifstream in(DRIVESCHOOL_SOUNDS_JSON, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<ListedClip> clips;
    if (doc.is_object() && doc.contains("clips"))
        for (const auto& c : doc["clips"])
            clips.push_back({c.value("path", std::string()), c.value("seconds", 0.0)});
    return clips;
}

TEST(GeneratedSounds, EveryListedClipHasAnAudibleFileOfItsLength) {
    const std::vector<ListedClip> clips = ListedClips();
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
        // This must stop the test, because the loop below reads the buffer as 16-bit samples.
        ASSERT_EQ(wav.format, AUDIO_S16LSB);
        const size_t samples = len / 2;
        // The length may be off by at most about one sample.
        EXPECT_NEAR(static_cast<double>(samples) / wav.freq, clip.seconds, 1.0 / wav.freq);

        double sum = 0;
        int peak = 0;
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        for (size_t i = 0; i < samples; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            // Widening to int first keeps the absolute value of -32768 in range.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        }
        SDL_FreeWAV(buf);
        // The divisor is at least 1, so an empty file gives 0 and fails the loudness check instead
        // of dividing by zero.
        const double rms = std::sqrt(sum / std::max<size_t>(samples, 1)) / 32768.0;
        EXPECT_GT(rms, 0.02) << "not silent";
        EXPECT_GT(peak, 32768 / 4);
    }
}

TEST(GeneratedSounds, TheBackendPlaysTheGeneratedFileForAClipWithoutOne) {
    sdl_gl::SdlAudioBackend backend;
    for (const ListedClip& clip : ListedClips()) {
        SCOPED_TRACE(clip.path);
        // The clip gets no file, so the backend has to find the WAV from the name alone.
        engine::AudioClip c(clip.path, static_cast<float>(clip.seconds));
        auto sound = backend.SoundFor(c);
        ASSERT_NE(sound, nullptr);
        // A made-up sound stops at a few seconds; the music tracks are much longer than that.
        EXPECT_NEAR(sound->seconds(), clip.seconds, 2e-3);
    }
}

} // namespace
