// SoundHolder: the authoring data asset naming every effect clip and the two music lists.
#pragma once

#include "audio/MusicClip.h"
#include "audio/SfxSound.h"

#include "engine/JsonReader.h"

#include <memory>
#include <string>

struct SoundHolder {
    SfxSound sfxSounds;
    MusicClip musicClip;

    // Builds a holder from authoring data whose clips are asset paths in the registry:
    //   {"sfxSounds": {"buttonClick": "Sounds/click", ...},
    //    "musicClip": {"mainMenuClip": ["Music/menu1", ...], "gamePlayClip": [...]}}
    // Unknown clip fields are ignored; a value that is not a clip path is a fault of the file at its
    // path, and a path with no registered clip is logged; either way the clip stays empty (a music
    // list leaves it out).
    static std::shared_ptr<SoundHolder> FromJson(const engine::JsonIn& data);
};
