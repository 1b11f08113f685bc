// AudioSystem: settles every enabled audio source once a frame and talks to the audio backend.
#pragma once

#include "engine/World.h"

#include <memory>

namespace engine {

class AudioBackend;

// Added with world.GetOrAddSystem<AudioSystem>() when the world is set up (systems are not added from
// hooks). With the frame's input (before any hook of the frame reads a source) it advances each enabled
// source to the frame's unscaled time, and reports volume, pitch and loop changes and listener pause
// changes to the backend.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);

    void ProcessInput() override;

    // nullptr puts the null backend back.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *backend_; }

    // The backend of that world's AudioSystem, else a null backend.
    static AudioBackend& BackendFor(const World& world);

private:
    World& world_;
    std::shared_ptr<AudioBackend> backend_;
    bool reportedPause_ = false;
};

} // namespace engine
