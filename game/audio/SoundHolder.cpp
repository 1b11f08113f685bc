// SoundHolder: clip names from authoring data, looked up in the asset registry.
#include "audio/SoundHolder.h"

#include "engine/Assets.h"
#include "engine/Log.h"

#include <utility>

namespace {

// Turns a JSON object into a holder of loaded clips. FromJson walks two optional sections: effects
// go through a table that ties field names to members, music goes through ReadList, and both
// resolve a path with FindClip. A bad entry costs just its own clip, since the problem is reported
// and loading carries on, so the caller gets a non-null holder in which clips may be null.
std::shared_ptr<engine::AudioClip> FindClip(const engine::JsonIn& value, const std::string& field) {
    if (!value.IsString()) {
        value.Fault("expected a clip path");
        return nullptr;
    }
    const auto path = value.String();
    auto clip = engine::Assets::Load<engine::AudioClip>(path);
    if (!clip) engine::Log::Error("SoundHolder: no clip '" + path + "' for " + field);
    return clip;
}

void ReadList(const engine::JsonIn& list, const char* field,
              std::vector<std::shared_ptr<engine::AudioClip>>& out) {
    // A missing list is allowed and passes without a report; a value of another type goes on to
    // ExpectList.
    if (!list.Present()) return;
    if (!list.ExpectList()) return;
    for (size_t i = 0; i < list.Size(); ++i)
        if (auto clip = FindClip(list[i], field)) out.push_back(std::move(clip));
}

} // namespace

std::shared_ptr<SoundHolder> SoundHolder::FromJson(const engine::JsonIn& data) {
    auto holder = std::make_shared<SoundHolder>();
    if (!data.ExpectObject()) return holder;
    if (const engine::JsonIn sfx = data["sfxSounds"]; sfx.Present() && sfx.ExpectObject()) {
        SfxSound& s = holder->sfxSounds;
        // The pointers lead into the new holder, so results land there directly. A clip member
        // added to SfxSound needs a row here too, or it stays null whatever the data says.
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
        // FindClip faults anything that isn't a string, so absent names are filtered out first and
        // their clips stay null quietly.
        for (const auto& [name, clip] : fields)
            if (sfx.Has(name)) *clip = FindClip(sfx[name], name);
    }
    if (const engine::JsonIn music = data["musicClip"]; music.Present() && music.ExpectObject()) {
        ReadList(music["mainMenuClip"], "mainMenuClip", holder->musicClip.mainMenuClip);
        ReadList(music["gamePlayClip"], "gamePlayClip", holder->musicClip.gamePlayClip);
    }
    return holder;
}
