// MusicMenu: a simpler music holder whose first instance keeps its entity across scene loads.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

#include <vector>

class MusicMenu : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioSource>> AudioEffects; // authoring value, read by nobody
    // The latest instance (later ones are kept, unlike SoundManager's copies).
    static inline engine::Ref<MusicMenu> inst;
    std::vector<engine::Color> carColors;

    void Awake() override;

private:
    // Set once the first instance has been made persistent.
    static inline bool AudioBegin = false;
    friend struct MusicMenuReset;
};
