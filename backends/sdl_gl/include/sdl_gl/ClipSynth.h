// ClipSynth: made-up sounds for clips that come without a sound file, chosen from words in the
// clip's name (music gets a short looping tune, "engine" a hum, "click" a blip, "coin" a chime,
// "crash" a noise burst, anything else a tone whose pitch follows the name). The same name always
// gives the same sound.
#pragma once

#include "sdl_gl/AudioMixer.h"

#include <memory>
#include <string>

namespace sdl_gl {

class ClipSynth {
public:
    enum class Kind { Music, Engine, Horn, Click, Chime, Crash, Tick, Ambient, Thunder, Skid, Beep, Tone };

    static Kind KindOf(const std::string& clipName);
    // A mono sound for the clip. Long clips get a few seconds that the mixer repeats for the clip's
    // whole length.
    static std::shared_ptr<Sound> Generate(const std::string& clipName, float clipSeconds, int rate = 44100);
    // The longest stretch generated for one clip, seconds.
    static constexpr double kMaxSeconds = 4.0;
};

} // namespace sdl_gl
