// The career pause panel: music and the indicator tick across pause and resume, the rear-view
// camera, controls, quality, the music and sound switches, and scaled waits standing still.
#include "CareerFixture.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "vehicle/VehicleSettings.h"

#include <nlohmann/json.hpp>

using careertest::CareerFixture;

namespace {

// Returns a reference to the live settings, so assignments take effect in memory at once but reach
// the file only when something saves. The instance must already exist.
SaveData& PauseSave() {
    return *SaveData::Instance;
}

class PausePanel : public CareerFixture {
protected:
    std::string MusicPlaying() const {
        // An empty result stands both for a silent source and for one without a clip, so callers
        // can compare it with a track name or with an empty string.
        engine::AudioSource* music = sound->MusicSource.Get();
        return music->isPlaying() && music->clip ? music->clip->name : std::string();
    }
    // Parsing an empty text throws, so use this only after a save. Tests that expect no save check
    // SavedFile() for emptiness instead.
    nlohmann::json SavedJson() { return nlohmann::json::parse(SavedFile()); }
};

// Pausing swaps in the menu track and resuming swaps in the drive track, but only with music on.
// At volume 0 both must leave the source silent while the time scale still changes.
TEST_F(PausePanel, PauseFreezesTheGameAndPlaysMenuMusicOnlyWithMusicOn) {
    struct Case {
        float volume;
        const char* paused;  // track playing while paused
        const char* resumed; // track playing after resume
    };
    const Case cases[] = {{1.0f, "menuTrack", "driveTrack"}, {0.0f, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        PauseSave().GameVolume = c.volume;
        // The switch and the volume are kept in agreement, and both are set before the level
        // starts, since the level reads them then.
        PauseSave().isMusicOn = c.volume != 0;
        StartLevel(3);
        // Silences whatever the level start was playing, so that music heard after the click must
        // have been started by the pause.
        sound->StopMusic();
        Click("pauseBtn");
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(Shown("pausePanel"));
        EXPECT_EQ(MusicPlaying(), c.paused);
        EXPECT_EQ(sound->buttonSource->clip, sound->soundHolder->sfxSounds.buttonClick);
        Click("p_resumeBtn");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown("pausePanel"));
        EXPECT_EQ(MusicPlaying(), c.resumed);
    }
}

// The indicator tick and the button click share one source. Pause must drop the loop flag or the
// click would repeat; resume must then put the tick's clip back and loop it again.
TEST_F(PausePanel, PauseStopsTheIndicatorTickAndResumeRestartsItLooped) {
    StartLevel(3);
    Click("leftIndic");
    engine::AudioSource* button = sound->buttonSource.Get();
    ASSERT_TRUE(Car()->isOn);
    ASSERT_TRUE(button->loop);
    Click("pauseBtn");
    EXPECT_FALSE(button->loop);
    EXPECT_NE(button->clip, sound->soundHolder->sfxSounds.indicatorSound) << "only the click plays";
    Click("p_resumeBtn");
    EXPECT_TRUE(button->isPlaying());
    EXPECT_EQ(button->clip, sound->soundHolder->sfxSounds.indicatorSound);
    EXPECT_TRUE(button->loop);

    Click("leftIndic"); // off again: resume plays only the click
    Click("pauseBtn");
    Click("p_resumeBtn");
    EXPECT_EQ(button->clip, sound->soundHolder->sfxSounds.buttonClick);
    EXPECT_FALSE(button->loop);
}

TEST_F(PausePanel, RearViewCameraHidesOnPauseAndReturnsOnlyWhileReversing) {
    for (bool reversing : {true, false}) {
        SCOPED_TRACE(reversing);
        StartLevel(3);
        Named("rearViewCam")->SetActive(true);
        Click("pauseBtn");
        EXPECT_FALSE(Shown("rearViewCam"));
        // The gear is changed during the pause, so the camera's return depends on the state at
        // resume and not on whether it was showing beforehand.
        sound->isReverseGear = reversing;
        Click("p_resumeBtn");
        EXPECT_EQ(Shown("rearViewCam"), reversing);
    }
}

// The saved setting and the engine level are different scales: settings 2, 1 and 0 map to engine
// levels 3, 2 and 0. The file is read after each click, so each press must save on its own.
TEST_F(PausePanel, QualityButtonsSetTheEngineLevelAndSaveTheSetting) {
    struct Case {
        const char* button;
        int engineLevel;
        int setting;
    };
    const Case cases[] = {{"p_HighQualtiy", 3, 2}, {"p_MediumQualtiy", 2, 1}, {"p_lowQualtiy", 0, 0}};
    StartLevel(3);
    Click("pauseBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.engineLevel);
        EXPECT_EQ(PauseSave().QualitySetting, c.setting);
        EXPECT_EQ(SavedJson()["QualitySetting"], c.setting);
    }
}

// The choice is held in the global manager and applied to the vehicle package at once. It outlasts
// a level change within the run but is not written to the save file.
TEST_F(PausePanel, ControlButtonsChooseTheSteeringForThisRunOnly) {
    struct Case {
        const char* button;
        int control;
        vehicle::MobileInputMode mode;
    };
    const Case cases[] = {{"p_gyro", 3, vehicle::MobileInputMode::Tilt},
                          {"p_steering", 2, vehicle::MobileInputMode::SteeringWheel},
                          {"p_arrow", 1, vehicle::MobileInputMode::TouchButtons}};
    StartLevel(3);
    Click("pauseBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(GlobalManager::Instance().controlSelected, c.control);
        EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), c.mode);
    }
    EXPECT_TRUE(SavedFile().empty()) << "a control choice writes nothing";

    // The next level applies the choice again, whatever the package was switched to meanwhile.
    GlobalManager::Instance().controlSelected = 3;
    // Sets up a deliberate mismatch: the stored choice says 3 while the package is on touch
    // buttons. Only a level start that applies the stored choice can bring tilt back.
    vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::TouchButtons);
    StartLevel(4);
    EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), vehicle::MobileInputMode::Tilt);
}

// The saved volume and the one played differ: switching music on stores 1.0 but plays at 0.5. A
// second click takes both back to 0.
TEST_F(PausePanel, MusicSwitchPlaysMenuMusicAtHalfVolumeAndSaves) {
    PauseSave().GameVolume = 0;
    PauseSave().isMusicOn = false;
    StartLevel(3);
    EXPECT_EQ(sound->MusicSource->volume, 0.0f);
    // The switch has two pictures as children: the first is shown when on, the second when off.
    // Both are checked, as exactly one should be visible.
    EXPECT_FALSE(Named("p_musicOn")->GetChild(0)->activeSelf());
    EXPECT_TRUE(Named("p_musicOn")->GetChild(1)->activeSelf());
    Click("pauseBtn");

    Click("p_musicOn");
    EXPECT_EQ(sound->MusicSource->volume, 0.5f);
    EXPECT_EQ(MusicPlaying(), "menuTrack");
    EXPECT_TRUE(Named("p_musicOn")->GetChild(0)->activeSelf());
    EXPECT_FALSE(Named("p_musicOn")->GetChild(1)->activeSelf());
    EXPECT_EQ(SavedJson()["GameVolume"], 1.0);
    EXPECT_EQ(SavedJson()["isMusicOn"], true);

    Click("p_musicOn");
    EXPECT_EQ(sound->MusicSource->volume, 0.0f);
    EXPECT_EQ(MusicPlaying(), "");
    EXPECT_EQ(SavedJson()["GameVolume"], 0.0);
}

// The switch changes the settings in memory and mutes the sources, but does not save. Any later
// save writes the whole set, so the quality click carries the sound setting into the file.
TEST_F(PausePanel, SoundSwitchWaitsForTheNextSave) {
    StartLevel(3);
    Click("pauseBtn");
    Click("p_soundOn");
    EXPECT_FALSE(PauseSave().isSoundEffectOn);
    for (auto* source : {sound->buttonSource.Get(), sound->effects_Source.Get(), gm->warningAudio.Get()})
        EXPECT_EQ(source->volume, 0.0f) << source->entity()->name;
    // The click that switches sound off makes no sound itself, whereas the one that switches it
    // back on leaves the click clip on the source.
    EXPECT_FALSE(sound->buttonSource->isPlaying());
    EXPECT_FALSE(Named("p_soundOn")->GetChild(0)->activeSelf());
    EXPECT_TRUE(Named("p_soundOn")->GetChild(1)->activeSelf());
    EXPECT_TRUE(SavedFile().empty()) << "quitting now would start with sound on again";

    Click("p_lowQualtiy"); // the next save writes it
    EXPECT_EQ(SavedJson()["isSoundEffectOn"], false);

    Click("p_soundOn");
    for (auto* source : {sound->buttonSource.Get(), sound->effects_Source.Get(), gm->warningAudio.Get()})
        EXPECT_EQ(source->volume, 1.0f) << source->entity()->name;
    EXPECT_EQ(sound->buttonSource->clip, sound->soundHolder->sfxSounds.buttonClick);
}

TEST_F(PausePanel, SoundSettingsApplyAtLevelStart) {
    PauseSave().isSoundEffectOn = false;
    StartLevel(3);
    for (auto* source : {sound->buttonSource.Get(), sound->effects_Source.Get(), gm->warningAudio.Get()})
        EXPECT_EQ(source->volume, 0.0f) << source->entity()->name;
    EXPECT_FALSE(Named("p_soundOn")->GetChild(0)->activeSelf());
    EXPECT_TRUE(Named("p_soundOn")->GetChild(1)->activeSelf());
    // Effects and music are independent: with effects off, the music still starts at its normal
    // 0.5.
    EXPECT_EQ(sound->MusicSource->volume, 0.5f);
}

TEST_F(PausePanel, PausingFreezesEveryScaledWait) {
    StartLevel(0);
    Click("startButton"); // hint in 1.5 s, pop-up picture for 1.2 s, coin for 1 s
    // Uses up half a second of each wait, leaving 1.0 s for the hint, 0.7 s for the picture and
    // 0.5 s for the coin.
    Tick(0.5);
    Click("pauseBtn");
    // Longer than any of the remaining waits, so a timer that ran on unscaled time would have
    // finished during the pause.
    Tick(10);
    EXPECT_TRUE(Shown("popupImage"));
    EXPECT_TRUE(Shown("flyingCoin"));
    EXPECT_FALSE(Named("seatBeltBtn")->GetChild(0)->activeSelf());
    Click("p_resumeBtn");
    // Unpaused time is now 0.5 + 0.75 = 1.25 s, past the coin's 1 s and the picture's 1.2 s but
    // short of the hint's 1.5 s. The next 0.3 s brings it to 1.55 s.
    Tick(0.75);
    EXPECT_FALSE(Shown("flyingCoin"));
    EXPECT_FALSE(Shown("popupImage"));
    EXPECT_FALSE(Named("seatBeltBtn")->GetChild(0)->activeSelf());
    Tick(0.3);
    EXPECT_TRUE(Named("seatBeltBtn")->GetChild(0)->activeSelf());

    // The result panels take longer by the pause: 3 s paused in each wait.
    gm->LevelFinish();
    // Only the running time counts: 2 + 2.9 = 4.9 s is too early and 5.1 s is enough, so the first
    // panel takes 5 s without the pause.
    Tick(2);
    Click("pauseBtn");
    Tick(3);
    Click("p_resumeBtn");
    Tick(2.9);
    EXPECT_FALSE(Shown("congratsPanel"));
    Tick(0.2);
    EXPECT_TRUE(Shown("congratsPanel"));
    Tick(1);
    Click("pauseBtn");
    Tick(3);
    Click("p_resumeBtn");
    // The second wait began when the panel appeared, about 0.1 s before the check that found it.
    // That gives 0.1 + 1 + 3.85 = 4.95 s here and 5.15 s after the last step, again around 5 s.
    Tick(3.85);
    EXPECT_FALSE(Shown("completionCanvas"));
    Tick(0.2);
    EXPECT_TRUE(Shown("completionCanvas"));
}

} // namespace
