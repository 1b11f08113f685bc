// The listener's process-wide volume and pause, and their reset.
#include "engine/audio/AudioListener.h"

#include "engine/Inspector.h"
#include "engine/ProcessState.h"

namespace engine {

float AudioListener::volume = 1;
bool AudioListener::pause = false;

namespace {
[[maybe_unused]] const bool kAudioListenerRegistered = RegisterProcessStateReset([] {
    AudioListener::volume = 1;
    AudioListener::pause = false;
});
} // namespace

void AudioListener::Inspect(Inspector& in) const {
    in.Field("volume", volume);
    in.Field("pause", pause);
}

} // namespace engine
