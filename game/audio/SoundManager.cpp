// SoundManager: the sound front end, its music lists and the music and volume rules per scene.
#include "audio/SoundManager.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
// Plays button sounds, effects and music on three separate sources and decides which track each
// scene or level event starts. Nearly all playback ends in SetAndPlay, which ignores a null clip,
// so callers pass on missing clips unchecked. The current track is the front of a list in the
// shared holder, so a shuffle decides what later pause, resume and reward calls play. The music
// and effects settings are read from the live progress record at each check rather than cached.
constexpr float kVictoryDelay = 0.2f;
constexpr float kLevelMusicVolume = 0.5f;
} // namespace

void SoundManager::Awake() {
    if (!KeepFirst()) return;
    // A source authored at volume 0 leaves the default of 1 in place; remembering 0 would make
    // AudibleMenuMusic restore silence.
    if (auto* m = MusicSource.Get(); m && m->volume > 0) menuMusicVolume_ = m->volume;
    // The sources start at their authoring volumes, but the stored effects setting holds from the
    // first scene on: with effects off, the loading screen and the menu after a restart are silent
    // too. The first scene loads the progress record before this front end is made.
    const float effects = IsSoundEffectOn() ? 1.0f : 0.0f;
    if (auto* b = buttonSource.Get()) b->volume = effects;
    if (auto* e = effects_Source.Get()) e->volume = effects;
}

void SoundManager::Inspect(engine::Inspector& in) const {
    in.Field("LowPitchRange", LowPitchRange);
    in.Field("HighPitchRange", HighPitchRange);
    in.Field("isReverseGear", isReverseGear);
    auto* music = MusicSource.Get();
    in.Field("music", music && music->clip ? music->clip->name : std::string());
    in.Field("musicPlaying", music && music->isPlaying());
}

// --- operations ---

void SoundManager::SetAndPlay(engine::AudioSource* source, const Clip& clip) {
    if (!source) {
        engine::Log::Error("SoundManager: an audio source is not set");
        return;
    }
    if (!clip) return; // no clip to give: the source is left as it was
    source->clip = clip;
    source->Play();
}

void SoundManager::PlayButtonSFX(const Clip& clip) {
    SetAndPlay(buttonSource.Get(), clip);
}

void SoundManager::PlaySoundSFXWithDelay(const Clip& clip, float delay) {
    engine::AudioSource* source = effects_Source.Get();
    if (!source) {
        engine::Log::Error("SoundManager: an audio source is not set");
        return;
    }
    // The stop comes before the clip check, so a null clip still silences this source, whereas
    // PlaySFX with a null clip leaves it playing.
    source->Stop();
    if (!clip) return;
    source->clip = clip;
    source->PlayDelayed(delay);
}

void SoundManager::PlaySFX(const Clip& clip) {
    SetAndPlay(effects_Source.Get(), clip);
}

void SoundManager::StopAllSFX() {
    if (auto* b = buttonSource.Get()) b->Stop();
    if (auto* e = effects_Source.Get()) e->Stop();
}

void SoundManager::PlayMusic(const Clip& clip) {
    SetAndPlay(MusicSource.Get(), clip);
}

void SoundManager::StopMusic() {
    if (auto* m = MusicSource.Get()) m->Stop();
}

void SoundManager::RandomSoundEffect(const ClipList& clips) {
    engine::AudioSource* source = buttonSource.Get();
    if (clips.empty() || !source) {
        engine::Log::Warning("SoundManager: RandomSoundEffect needs a clip and the button source");
        return;
    }
    // The draw indexes the list directly, which relies on the upper bound being excluded: three
    // clips need 0, 1 or 2.
    int index = engine::Random::CosmeticRange(0, static_cast<int>(clips.size()));
    source->pitch = engine::Random::CosmeticRange(LowPitchRange, HighPitchRange);
    SetAndPlay(source, clips[static_cast<size_t>(index)]);
}

// --- music lists ---

SoundManager::Clip SoundManager::CurrentMenuTrack() const {
    if (!soundHolder || soundHolder->musicClip.mainMenuClip.empty()) return nullptr;
    return soundHolder->musicClip.mainMenuClip.front();
}

SoundManager::Clip SoundManager::CurrentGamePlayTrack() const {
    if (!soundHolder || soundHolder->musicClip.gamePlayClip.empty()) return nullptr;
    return soundHolder->musicClip.gamePlayClip.front();
}

void SoundManager::ShuffleList(ClipList& clips) {
    struct Keyed {
        uint64_t high, low;
        Clip clip;
    };
    // Packs four 16-bit draws into one value, the first ending up in the top bits: draws 1, 2, 3,
    // 4 give 0x0001000200030004.
    auto draw64 = [] {
        uint64_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 16) | static_cast<uint64_t>(engine::Random::CosmeticRange(0, 1 << 16));
        return v;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(clips.size());
    for (auto& clip : clips) {
        uint64_t high = draw64();
        // Moving leaves null slots in the list until the last loop refills them, so nothing may
        // read it in between.
        keyed.push_back({high, draw64(), std::move(clip)});
    }
    // The low half counts only when the high halves are equal, and a full tie keeps the earlier
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    for (size_t i = 0; i < clips.size(); ++i)
        clips[i] = std::move(keyed[i].clip);
}

void SoundManager::ShuffleMenuMusic() {
    if (soundHolder) ShuffleList(soundHolder->musicClip.mainMenuClip);
}

void SoundManager::ShuffleGamePlayMusic() {
    if (soundHolder) ShuffleList(soundHolder->musicClip.gamePlayClip);
}

bool SoundManager::IsMusicOn() {
    // Without a record both settings count as on. The music test is against exactly 0, so a
    // GameVolume of 0.1 is on.
    const SaveData* record = SaveData::Live();
    return !record || record->GameVolume != 0.0f;
}

bool SoundManager::IsSoundEffectOn() {
    const SaveData* record = SaveData::Live();
    return !record || record->isSoundEffectOn;
}

// --- music by scene and event ---

void SoundManager::MainMenuStartMusic() {
    StopAllSFX();
    // Coming back from level selection keeps the order, so the front of the list still matches a
    // menu track that is already playing.
    if (!GlobalManager::Instance().isComingFromLevelSel) ShuffleMenuMusic();
    if (IsMusicOn()) {
        // Raised before the playing check, because a track that merely continues may be at volume
        // 0 as well.
        AudibleMenuMusic();
        // A track still playing (back from level selection) goes on where it is.
        if (auto* m = MusicSource.Get(); m && !m->isPlaying()) PlayMusic(CurrentMenuTrack());
    } else {
        StopMusic();
    }
}

void SoundManager::CareerSetupMusic() {
    // Shuffling happens at set-up and not at start, so CareerStartMusic and each later resume play
    // the same front track until the next shuffle.
    ShuffleGamePlayMusic();
}

void SoundManager::CareerStartMusic() {
    StopMusic();
    if (IsMusicOn()) PlayMusic(CurrentGamePlayTrack());
}

void SoundManager::ParkingStartMusic() {
    StopMusic();
    ShuffleGamePlayMusic();
    // Plays even with music off; LevelSoundVolumes then makes it silent by setting the source's
    // volume to 0.
    PlayMusic(CurrentGamePlayTrack());
}

void SoundManager::PauseMusic(LevelKind kind) {
    StopAllSFX();
    StopMusic();
    // The loop flag belongs to the source, not the clip, so one left on by the indicator would
    // make the next button click repeat.
    if (auto* b = buttonSource.Get()) b->loop = false;
    if (kind == LevelKind::Parking || IsMusicOn()) PlayMusic(CurrentMenuTrack());
}

void SoundManager::ResumeMusic(LevelKind kind) {
    if (kind == LevelKind::Parking) {
        // Matters when there is no driving track: PlayMusic does nothing for a null clip, and the
        // menu track from the pause would otherwise go on.
        StopMusic();
        PlayMusic(CurrentGamePlayTrack());
    } else if (IsMusicOn()) {
        PlayMusic(CurrentGamePlayTrack());
    }
}

void SoundManager::LevelCompletedMusic(LevelKind kind) {
    // Parking leaves a sounding button clip alone; with its loop cleared below it runs out by
    // itself, while the victory clip takes over the effects source.
    if (kind == LevelKind::Career) StopAllSFX();
    StopMusic();
    if (auto* b = buttonSource.Get()) b->loop = false;
    const Clip victory = soundHolder ? soundHolder->sfxSounds.gameVictory : nullptr;
    if (kind == LevelKind::Career)
        PlaySoundSFXWithDelay(victory, kVictoryDelay);
    else
        PlaySFX(victory);
}

void SoundManager::RewardMultiplierMusic() {
    PlayMusic(CurrentMenuTrack());
}

void SoundManager::MainMenuMusicToggle(bool on) {
    // Acts on the argument alone: the stored setting is neither read nor written here.
    if (on) {
        AudibleMenuMusic();
        PlayMusic(CurrentMenuTrack());
    } else {
        StopMusic();
    }
}

void SoundManager::AudibleMenuMusic() {
    // Only a silent source is changed. With an authoring volume of 0.8, a source at 0 goes back to
    // 0.8, but one left at 0.5 by a level stays at 0.5.
    if (auto* m = MusicSource.Get(); m && m->volume <= 0) m->volume = menuMusicVolume_;
}

// --- volumes ---

void SoundManager::LevelSoundVolumes(LevelKind kind) {
    if (auto* m = MusicSource.Get()) {
        if (IsMusicOn()) {
            m->volume = kLevelMusicVolume;
        } else {
            // A career level stops the track, while a parking track runs on unheard at volume 0.
            if (kind == LevelKind::Career) m->Stop();
            m->volume = 0;
        }
    }
    const float effects = IsSoundEffectOn() ? 1.0f : 0.0f;
    if (auto* b = buttonSource.Get()) b->volume = effects;
    if (auto* e = effects_Source.Get()) e->volume = effects;
}

void SoundManager::MenuScreenVolumes() {
    // The effects source keeps the volume it had.
    if (auto* b = buttonSource.Get()) b->volume = IsSoundEffectOn() ? 1.0f : 0.0f;
}

void SoundManager::EffectsToggle(bool on) {
    const float volume = on ? 1.0f : 0.0f;
    // Volumes are set before the click below, so switching effects on is confirmed by a click that
    // can be heard.
    if (auto* e = effects_Source.Get()) e->volume = volume;
    if (auto* b = buttonSource.Get()) b->volume = volume;
    if (on)
        PlayButtonSFX(soundHolder ? soundHolder->sfxSounds.buttonClick : nullptr);
    else
        StopAllSFX();
}

SoundManager::Clip SoundManager::SfxOf(Clip SfxSound::*clip) {
    SoundManager* sound = Instance.Get();
    // The member pointer picks the field at run time, so &SfxSound::levelFail yields the holder's
    // levelFail clip.
    return sound && sound->soundHolder ? sound->soundHolder->sfxSounds.*clip : nullptr;
}

void SoundManager::PlayButtonSfxOf(Clip SfxSound::*clip) {
    if (SoundManager* sound = Instance.Get()) sound->PlayButtonSFX(SfxOf(clip));
}
