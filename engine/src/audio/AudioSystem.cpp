// The audio system: once-a-frame settling of sources and the backend link.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
AudioBackend& NullBackend() {
    static AudioBackend backend;
    return backend;
}
} // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::shared_ptr<AudioBackend>(), &NullBackend()) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    if (backend)
        backend_ = std::move(backend);
    else
        backend_ = std::shared_ptr<AudioBackend>(std::shared_ptr<AudioBackend>(), &NullBackend());
}

AudioBackend& AudioSystem::BackendFor(const World& world) {
    AudioSystem* s = world.FindSystem<AudioSystem>();
    return s ? s->backend() : NullBackend();
}

void AudioSystem::ProcessInput() {
    if (AudioListener::pause != reportedPause_) {
        reportedPause_ = AudioListener::pause;
        backend_->ListenerPaused(reportedPause_);
    }
    // Advancing only reports to the backend; it never enables or disables a source, so the list
    // stays put while we walk it.
    const auto& sources = AudioSource::enabledSources();
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        if (!s->entity() || &s->entity()->world() != &world_) continue;
        s->Advance();
        auto& pb = s->pb_;
        float v = s->EffectiveVolume();
        if (v != pb.reportedVolume || s->pitch != pb.reportedPitch || s->loop != pb.reportedLoop) {
            pb.reportedVolume = v;
            pb.reportedPitch = s->pitch;
            pb.reportedLoop = s->loop;
            backend_->ParametersChanged(*s);
        }
    }
}

} // namespace engine
