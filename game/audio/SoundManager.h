// SoundManager: the one sound front end of the game. Its three sources play button clicks, effects
// and music; its first instance survives every scene load. The music rules of each scene and level
// event live here as one operation each, so every screen starts and stops music the same way.
#pragma once

#include "audio/SoundHolder.h"

#include "core/Singleton.h"

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <vector>

class SoundManager : public Singleton<SoundManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using ClipList = std::vector<Clip>;

    // --- authoring values ---
    std::shared_ptr<SoundHolder> soundHolder;
    engine::Ref<engine::AudioSource> buttonSource;   // clicks, and the looping indicator tick
    engine::Ref<engine::AudioSource> effects_Source; // every other effect, one at a time
    engine::Ref<engine::AudioSource> MusicSource;
    float LowPitchRange = 0.95f;
    float HighPitchRange = 1.05f;

    // The live front end's clip of one kind (e.g. &SfxSound::buttonClick); null without a front end.
    static Clip SfxOf(Clip SfxSound::*clip);
    // Plays that kind of clip as a button sound through the live front end, if there is one.
    static void PlayButtonSfxOf(Clip SfxSound::*clip);

    // Default paint colour of each car, by car index: filled by the garage, read by the career level.
    std::vector<engine::Color> carColors;
    // Shared by the level controllers: cleared at level start, read on resume from pause.
    bool isReverseGear = false;

    // Keeps the first front end, which gives its click and effect sources the stored setting.
    void Awake() override;
    void Inspect(engine::Inspector& in) const override;

    // --- operations ---
    void PlayButtonSFX(const Clip& clip);
    // Whatever the effects source was playing stops at once; the clip starts after `delay` seconds.
    void PlaySoundSFXWithDelay(const Clip& clip, float delay);
    void PlaySFX(const Clip& clip);
    // Stops the button and effects sources; the music goes on.
    void StopAllSFX();
    // Plays from the start, even when the same clip was playing.
    void PlayMusic(const Clip& clip);
    void StopMusic();
    // A random clip of the list on the button source, at a random pitch that stays set.
    void RandomSoundEffect(const ClipList& clips);

    // --- music lists ---
    // The first element, or null for an empty list (or no holder).
    Clip CurrentMenuTrack() const;
    Clip CurrentGamePlayTrack() const;
    // Gives every clip a fresh random 128-bit key and sorts by it; the new order stays in the holder.
    static void ShuffleList(ClipList& clips);
    void ShuffleMenuMusic();
    void ShuffleGamePlayMusic();

    // The two sound settings of the progress record (defaults while no record is loaded).
    static bool IsMusicOn();       // GameVolume is not 0
    static bool IsSoundEffectOn(); // isSoundEffectOn

    // --- music by scene and event ---
    enum class LevelKind { Career, Parking };

    // Main menu, first frame: stop the effects, reshuffle the menu list unless back from level
    // selection, then start the menu track if music is on and nothing plays, or stop it if off.
    void MainMenuStartMusic();
    // Career level set-up: a new driving order.
    void CareerSetupMusic();
    // Career start sequence: the driving track, if music is on.
    void CareerStartMusic();
    // Parking level start: a new driving order, and its track whatever the setting.
    void ParkingStartMusic();
    // Pause: effects and music stop, the loop of the button source goes off, the menu track plays
    // (career: only if music is on; parking: always).
    void PauseMusic(LevelKind kind);
    // Resume: the driving track from its start (career: only if music is on; parking: always).
    void ResumeMusic(LevelKind kind);
    // Level completed: music stops (career: effects first), the loop goes off, and the victory
    // sound plays (career: after 0.2 s; parking: at once).
    void LevelCompletedMusic(LevelKind kind);
    // Parking reward-multiplier panel: the menu track, whatever the setting.
    void RewardMultiplierMusic();
    // Main-menu music toggle.
    void MainMenuMusicToggle(bool on);

    // --- volumes ---
    // A level's start: music 0.5 or 0 (the career level also stops the music when off); clicks and
    // effects 1 or 0.
    void LevelSoundVolumes(LevelKind kind);
    // Garage and level selection, first frame: clicks 1 or 0.
    void MenuScreenVolumes();
    // Main-menu effects toggle: on sets clicks and effects to 1 and clicks; off sets 0 and stops both.
    void EffectsToggle(bool on);

private:
    static void SetAndPlay(engine::AudioSource* source, const Clip& clip);
    // Music the player has switched on in the menu is heard: a level played with music off left
    // the source at volume 0, and the menu otherwise keeps whatever volume the last scene set.
    void AudibleMenuMusic();

    float menuMusicVolume_ = 1.0f; // the music source's authoring volume, taken when it wakes
};
