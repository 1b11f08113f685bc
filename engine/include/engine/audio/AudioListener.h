// AudioListener: the ears of the scene (usually on the main camera), with the process-wide master
// volume and pause.
#pragma once

#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Master volume, 0..1, applied on top of every source's own volume.
    static float volume;
    // While set, every source holds its place (and scheduled starts wait); the process-state reset
    // clears it.
    static bool pause;

    void Inspect(Inspector& in) const override;
};

} // namespace engine
