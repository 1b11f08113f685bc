// SoundHolder: clip names from authoring data, looked up in the asset registry.
#include "audio/SoundHolder.h"

#include "engine/Assets.h"
#include "engine/Log.h"

#include <utility>

namespace {

// Both failures, a value that is not a string and a path with no registered clip, are logged and
// come back as null, so callers only have to test the pointer.
std::shared_ptr<engine::AudioClip> FindClip(const nlohmann::json& value, const std::string& field) {
    if (!value.is_string()) {
        engine::Log::Error("SoundHolder: " + field + " must name a clip");
        return nullptr;
    }
    const auto path = value.get<std::string>();
    auto clip = engine::Assets::Load<engine::AudioClip>(path);
    if (!clip) engine::Log::Error("SoundHolder: no clip '" + path + "' for " + field);
    return clip;
}

// Appends in authoring order and skips entries that do not resolve, so ["a", 5, "b"] gives two
// clips and one logged error when both names are registered. A missing field is accepted silently.
void ReadList(const nlohmann::json& music, const char* field,
              std::vector<std::shared_ptr<engine::AudioClip>>& out) {
    if (!music.contains(field)) return;
    const auto& list = music[field];
    if (!list.is_array()) {
        engine::Log::Error(std::string("SoundHolder: ") + field + " must be a list of clips");
        return;
    }
    for (const auto& item : list)
        if (auto clip = FindClip(item, field)) out.push_back(std::move(clip));
}

} // namespace

// The result is never null: data that is not an object gives a holder with null clips and empty
// music lists.
std::shared_ptr<SoundHolder> SoundHolder::FromJson(const nlohmann::json& data) {
    auto holder = std::make_shared<SoundHolder>();
    if (!data.is_object()) {
        engine::Log::Error("SoundHolder: authoring data must be a JSON object");
        return holder;
    }
    // A section that is missing or is not an object is skipped without a log.
    if (auto it = data.find("sfxSounds"); it != data.end() && it->is_object()) {
        SfxSound& s = holder->sfxSounds;
        // Ties each JSON key to the member it fills. A clip added to SfxSound needs a row here, or
        // it stays null.
        const std::pair<const char*, SfxSound::Clip*> fields[] = {
            {"buttonClick", &s.buttonClick},
            {"warningSounds", &s.warningSounds},
            {"engineStart", &s.engineStart},
            {"indicatorSound", &s.indicatorSound},
            {"ruleViolationSound", &s.ruleViolationSound},
            {"ruleFollowSound", &s.ruleFollowSound},
            {"gearShiftSound", &s.gearShiftSound},
            {"gameVictory", &s.gameVictory},
            {"rainSound", &s.rainSound},
            {"levelFail", &s.levelFail},
            {"spinWheel", &s.spinWheel},
            {"bonusSound", &s.bonusSound},
            {"failureSound", &s.failureSound},
            {"panelOpen", &s.panelOpen},
            {"loadingSound", &s.loadingSound},
            {"carUnlockSound", &s.carUnlockSound},
        };
        // The loop walks the table, not the JSON, so unknown keys are never looked at and an
        // absent key leaves its clip null.
        for (const auto& [name, clip] : fields)
            if (auto f = it->find(name); f != it->end()) *clip = FindClip(*f, name);
    }
    if (auto it = data.find("musicClip"); it != data.end() && it->is_object()) {
        ReadList(*it, "mainMenuClip", holder->musicClip.mainMenuClip);
        ReadList(*it, "gamePlayClip", holder->musicClip.gamePlayClip);
    }
    return holder;
}
