// SoundHolder: the authoring data asset naming every effect clip and the two music lists.
#pragma once

#include "audio/MusicClip.h"
#include "audio/SfxSound.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

struct SoundHolder {
    SfxSound sfxSounds;
    MusicClip musicClip;

    // Builds a holder from authoring data whose clips are asset paths in the registry:
    //   {"sfxSounds": {"buttonClick": "Sounds/click", ...},
    //    "musicClip": {"mainMenuClip": ["Music/menu1", ...], "gamePlayClip": [...]}}
    // Unknown clip fields are ignored; a path with no registered clip is an authoring error: it is
    // logged and the clip stays empty (a music list leaves it out).
    static std::shared_ptr<SoundHolder> FromJson(const nlohmann::json& data);
};
