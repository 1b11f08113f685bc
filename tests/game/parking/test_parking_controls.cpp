// The parking level's in-level controls: camera presets, cabin buttons, the pause panel with its
// control, quality, music and sound settings, and the sound check at the start.
#include "ParkingFixture.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "garage/CameraControlScript.h"

#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSettings.h"

#include <nlohmann/json.hpp>

using parkingtest::ParkingFixture;

namespace {

// Starts parking levels in a chosen state, clicks their buttons by name and checks what each click
// changed. Starting values go into the live save record through this accessor before the level
// starts, because the level reads them while it sets itself up. After that a test compares up to
// three places: the running components, the record in memory and the save file on disk, which may
// differ on purpose. Some effects are immediate and others need a frame, so the order of clicks,
// Frames and Tick matters. The accessor dereferences the record, so it may be used only while one
// exists.
SaveData& ControlsSave() {
    return *SaveData::Instance;
}

class ParkingControls : public ParkingFixture {
protected:
    // Looks the camera up through the controller on each call, so it follows the level now running
    // after a restart.
    vehicle::VehicleCamera* Cam() const { return pm->vehicleCam.Get(); }
    // The hint is found by position, as the first child of the camera button's parent, so
    // reordering that group in the scene breaks this lookup.
    engine::Entity* CamHint() const { return ui->camChangerBtn->entity()->Parent()->GetChild(0); }
    // Gives an empty string both when the source is silent and when it has no clip, so one
    // comparison covers which track plays and whether one plays.
    std::string MusicPlaying() const {
        engine::AudioSource* music = sound->MusicSource.Get();
        return music->isPlaying() && music->clip ? music->clip->name : std::string();
    }
    // Child 0 is the on icon, child 1 the off icon.
    static bool Icon(const engine::Ref<engine::Button>& b, int child) {
        // Reads the icon's own active flag, so the icons can be checked before the pause panel is
        // opened.
        return b->entity()->GetChild(child)->activeSelf();
    }
    // Reads and parses the file afresh on each call, so it shows what was written and not what the
    // record holds. Text that isn't valid JSON throws, and an absent key gives null, which fails
    // the comparison.
    nlohmann::json SavedJson() { return nlohmann::json::parse(SavedFile()); }
};

// Level 0 ignores the saved camera, so 2 still starts on 0, while level 1 honours 2 and 3 and
// falls back to 0 for 7.
TEST_F(ParkingControls, FirstLevelStartsOnPresetZeroOthersOnTheSavedOne) {
    struct Case {
        int level;
        int saved;
        const char* shown;
    };
    // A saved camera beyond the presets (an old or edited record) starts on preset 0.
    const Case cases[] = {{0, 2, "0"}, {1, 2, "2"}, {1, 3, "3"}, {1, 7, "0"}};
    for (const Case& c : cases) {
        // The trace number packs both inputs: level 1 with saved camera 7 reads as 17.
        SCOPED_TRACE(c.level * 10 + c.saved);
        // Has to come before StartLevel, which picks the starting preset from the record.
        ControlsSave().currentCamera = c.saved;
        StartLevel(true, c.level);
        EXPECT_EQ(TextOf("camNumberText"), c.shown);
        EXPECT_EQ(pm->switchCamIndex, std::stoi(c.shown));
        EXPECT_FALSE(pm->isCamChange) << "the preset is applied on the first frame";
    }
    EXPECT_TRUE(Logged("saved camera 7 has no preset, using 0"));
}

TEST_F(ParkingControls, EachPresetSetsTheFollowCameraAndTheHeightLimit) {
    struct Row {
        float sideways, offsetX, distance, heightLimit;
    };
    // The long decimals matter: EXPECT_FLOAT_EQ allows four float steps, and 3.459998 is about
    // eight steps from 3.46, so a rounded value would fail.
    const Row rows[] = {
        {0, 0, 6.31f, 3.459998f}, {0, 0, 4.52f, 12.5f}, {0, 0, 9.66f, 5.270005f}, {-2.53f, 1, 7.8f, 5.699f}};
    // Starting on the last preset makes the first click test the wrap.
    ControlsSave().currentCamera = 3;
    StartLevel(true, 1);
    auto* cc = pm->cc.Get();
    // From preset 3 the button wraps to 0, then walks the table.
    for (int press = 0; press < 5; ++press) {
        // The start preset 3 plus one for the click gives the 4 added here; five clicks therefore
        // cover the wrap twice.
        const int preset = (press + 4) % 4; // 0, 1, 2, 3, 0
        SCOPED_TRACE(preset);
        Click("camChangerBtn");
        EXPECT_EQ(TextOf("camNumberText"), std::to_string(preset));
        EXPECT_EQ(ControlsSave().currentCamera, preset);
        // The click changes the number and the record at once, but the camera values are applied
        // on the next frame, so reading them without this would give the old preset.
        Frames(1);
        EXPECT_FLOAT_EQ(Cam()->tpsSidewaysOffset, rows[preset].sideways);
        EXPECT_FLOAT_EQ(Cam()->tpsOffset.x, rows[preset].offsetX);
        EXPECT_FLOAT_EQ(Cam()->tpsDistance, rows[preset].distance);
        EXPECT_FLOAT_EQ(cc->maxY, rows[preset].heightLimit);
    }
}

TEST_F(ParkingControls, OnTheFirstLevelTheCameraButtonHidesTheHintAndReleasesTheCar) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        StartLevel(false, level);
        // Hint and car are forced into the state the button should undo, so a change can come only
        // from the click.
        CamHint()->SetActive(true);
        Body()->isKinematic = true;
        Click("camChangerBtn");
        // On level 0 the hint goes and the car is released; on level 1 both stay as set above.
        EXPECT_EQ(CamHint()->activeSelf(), level != 0);
        EXPECT_EQ(Body()->isKinematic, level != 0);
    }
}

TEST_F(ParkingControls, ALevelOpenedWithoutARecordPlaysOnOneNewRecord) {
    // The parking scene opened on its own, with no start-up scene to load the save before it.
    SaveData::Instance.reset();
    // The mode is set by hand because the scene is loaded directly here, without StartLevel.
    GlobalManager::Instance().isValetParking = true;
    world().LoadSceneImmediate(world().SceneIndexOf(kParkingScene));
    Frames(1);
    // Live gives a pointer that can be null, so it is tested before the record is read.
    const SaveData* made = SaveData::Live();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pm->currentLevelNumber, 1) << "a new record's valet level";

    Click("camChangerBtn");
    Click("camChangerBtn");
    // Comparing addresses shows that the two clicks did not replace the record with another new
    // one.
    EXPECT_EQ(SaveData::Live(), made) << "every later step keeps to the same record";
    EXPECT_EQ(made->currentCamera, pm->switchCamIndex);
    // Counts exact matches, since a second warning would mean the record was created again.
    int warnings = 0;
    for (const std::string& line : log().Texts(engine::LogLevel::Warning))
        warnings += line == "ParkingManager: no progress record loaded, using a new one";
    EXPECT_EQ(warnings, 1);
}

TEST_F(ParkingControls, APresetPendingWhenTheLevelIsWonIsNotApplied) {
    StartLevel(false, 1);
    ParkCar();
    ASSERT_TRUE(pm->isGameOver);
    const float distance = Cam()->tpsDistance;
    // Called directly after the win to leave a preset pending. The four presets all have different
    // distances, so applying any next one would show in the comparison below.
    pm->CamChanger();
    Frames(2);
    EXPECT_FLOAT_EQ(Cam()->tpsDistance, distance);
}

TEST_F(ParkingControls, CabinButtons) {
    StartLevel(false, 1);
    // The engine may start in either state, so the test checks that the click flips it.
    const bool running = Controller()->engineRunning;
    Click("startEngineBtn");
    EXPECT_NE(Controller()->engineRunning, running);
    EXPECT_FALSE(Shown("startEngineGroup"));
    // Button sounds share one source, so the clip has to be checked before the next click replaces
    // it.
    EXPECT_EQ(sound->effects_Source->clip->name, "engineStart");

    Click("seatBeltBtn");
    engine::Entity* belt = ui->seatBeltBtn->entity();
    EXPECT_TRUE(belt->GetChild(2)->activeSelf());
    // The belt button turns itself off after one press, unlike the wiper button, which toggles.
    EXPECT_FALSE(ui->seatBeltBtn->interactable);
    EXPECT_EQ(sound->effects_Source->clip->name, "ruleFollowSound");

    engine::Animator* wipers = Car()->wiperAnimator.Get();
    engine::Entity* wiperMark = ui->wiperBtn->entity()->GetChild(2);
    Click("wiperBtn");
    EXPECT_TRUE(wiperMark->activeSelf());
    // Move_Stop is true while the wipers rest, so it runs opposite to the mark on the button.
    EXPECT_FALSE(wipers->GetBool("Move_Stop"));
    Click("wiperBtn");
    EXPECT_FALSE(wiperMark->activeSelf());
    EXPECT_TRUE(wipers->GetBool("Move_Stop"));
}

TEST_F(ParkingControls, PauseAlwaysPlaysMenuMusicAndFreezesTheLevel) {
    // Both music settings are off, so the menu track heard later can come only from pausing.
    ControlsSave().GameVolume = 0;
    ControlsSave().isMusicOn = false;
    StartLevel(false, 1);
    // Shown beforehand so that hiding it on pause can be observed.
    Named("rearViewCam")->SetActive(true);
    Tick(0.5);
    Click("pauseBtn");
    const float timer = pm->timer; // the frame of the click was already under way
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("pausePanel"));
    EXPECT_FALSE(Shown("rearViewCam"));
    EXPECT_EQ(MusicPlaying(), "menuTrack") << "whatever the music setting";
    Tick(1.0);
    EXPECT_FLOAT_EQ(pm->timer, timer);

    // Set before resuming, which is then expected to bring the rear view back.
    sound->isReverseGear = true;
    Click("p_resumeBtn");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_TRUE(Shown("rearViewCam"));
    // The drive track starts on resume although the settings are off; the check covers the track,
    // not its volume.
    EXPECT_EQ(MusicPlaying(), "driveTrack");
}

TEST_F(ParkingControls, ControlChoiceLastsForTheRunAndIsNotSaved) {
    struct Case {
        const char* button;
        int selected;
        vehicle::MobileInputMode mode;
    };
    // The arrow button comes last and leaves choice 1, which the end of the test relies on.
    const Case cases[] = {{"p_gyro", 3, vehicle::MobileInputMode::Tilt},
                          {"p_steering", 2, vehicle::MobileInputMode::SteeringWheel},
                          {"p_arrow", 1, vehicle::MobileInputMode::TouchButtons}};
    StartLevel(false, 1);
    const int savedControl = ControlsSave().ControlSelected;
    Click("pauseBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(GlobalManager::Instance().controlSelected, c.selected);
        EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), c.mode);
        EXPECT_EQ(ControlsSave().ControlSelected, savedControl);
    }
    // The next attempt keeps the package's mode: the parking level does not apply the choice.
    vehicle::VehicleSettings::SetMobileInputMode(vehicle::MobileInputMode::Tilt);
    StartLevel(false, 1);
    // Tilt differs from the last choice, touch buttons, so a level that applied the choice would
    // be caught here.
    EXPECT_EQ(vehicle::VehicleSettings::mobileInputMode(), vehicle::MobileInputMode::Tilt);
    EXPECT_EQ(GlobalManager::Instance().controlSelected, 1);
}

TEST_F(ParkingControls, QualityButtonsSetTheEngineLevelAndSave) {
    struct Case {
        const char* button;
        int engineLevel;
        int setting;
    };
    // The saved setting runs 0, 1, 2 while the engine levels are 0, 2, 3, so the two numbers can't
    // be swapped. The order high, low, medium makes each click a real change.
    const Case cases[] = {{"p_HighQualtiy", 3, 2}, {"p_lowQualtiy", 0, 0}, {"p_MediumQualtiy", 2, 1}};
    StartLevel(false, 1);
    Click("pauseBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.engineLevel);
        EXPECT_EQ(SavedJson()["QualitySetting"], c.setting);
    }
}

TEST_F(ParkingControls, MusicSwitchedOnAfterAQuietStartPlaysAtTheStartVolume) {
    ControlsSave().GameVolume = 0;
    ControlsSave().isMusicOn = false;
    StartLevel(false, 1);
    EXPECT_FALSE(Icon(ui->p_musicOn, 0));
    EXPECT_TRUE(Icon(ui->p_musicOn, 1));
    EXPECT_FLOAT_EQ(sound->MusicSource->volume, 0.0f);
    Click("pauseBtn");
    Click("p_musicOn");
    EXPECT_EQ(MusicPlaying(), "driveTrack");
    EXPECT_FLOAT_EQ(sound->MusicSource->volume, 0.0f) << "the sound check's volume stays";
    EXPECT_TRUE(Icon(ui->p_musicOn, 0));
    EXPECT_FALSE(Icon(ui->p_musicOn, 1));
    // The file records full volume while the source itself stays at 0 until a later sound check.
    EXPECT_EQ(SavedJson()["GameVolume"], 1.0f);
    EXPECT_EQ(SavedJson()["isMusicOn"], true);

    Click("p_musicOn");
    EXPECT_EQ(MusicPlaying(), "");
    EXPECT_TRUE(Icon(ui->p_musicOn, 1));
    EXPECT_EQ(SavedJson()["GameVolume"], 0.0f);
}

TEST_F(ParkingControls, SoundSwitchSetsVolumesAndWaitsForTheNextSave) {
    ControlsSave().isSoundEffectOn = false;
    StartLevel(false, 1);
    EXPECT_FLOAT_EQ(sound->buttonSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(sound->effects_Source->volume, 0.0f);
    EXPECT_TRUE(Icon(ui->p_soundOn, 1));
    // The whole file is kept as text, so a write that changed any field would show.
    const std::string before = SavedFile();
    Click("pauseBtn");
    Click("p_soundOn");
    // The record in memory changes at once; it reaches the disk with whatever saves next.
    EXPECT_TRUE(ControlsSave().isSoundEffectOn);
    EXPECT_TRUE(Icon(ui->p_soundOn, 0));
    EXPECT_FALSE(Icon(ui->p_soundOn, 1));
    EXPECT_FLOAT_EQ(sound->buttonSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(sound->effects_Source->volume, 1.0f);
    EXPECT_EQ(SavedFile(), before) << "no save of its own";

    Click("p_soundOn");
    EXPECT_FLOAT_EQ(sound->buttonSource->volume, 0.0f);
    EXPECT_FALSE(sound->effects_Source->isPlaying());
    EXPECT_TRUE(Icon(ui->p_soundOn, 1));
}

} // namespace
