// The car's own sounds and the thunder, as the sources show them: the switches hold, a pause holds
// them, the belt, bumps and gear changes play their clips, and thunder follows each flash.
#include "support/SceneFixture.h"

#include "audio/CarSounds.h"
#include "audio/ThunderSound.h"
#include "core/SaveData.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "sky/SkyController.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each call makes a new object, so a later comparison with a field of CarSounds tells whether that
// very clip was played, not one of the same name.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, seconds);
}

// Gives each test a car whose engine state is written by hand and whose sound sources are plain
// children of the car entity. The tests set controller or CarSounds fields, let time run, then
// read the sources.
class CarSoundsGame : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SaveData::Instance = std::make_unique<SaveData>();
        Build([&](World& w) {
            Entity* car = w.CreateEntity("PlayerCar");
            car->AddComponent<Rigidbody>()->isKinematic = true;
            controller = car->AddComponent<vehicle::CarController>();
            sounds = car->AddComponent<CarSounds>();
            // With playOnAwake off, a source found playing later must have been started by the
            // code under test.
            auto source = [&](const char* name, bool loop) {
                auto* s = w.CreateEntity(name, car)->AddComponent<AudioSource>();
                s->playOnAwake = false;
                s->loop = loop;
                s->clip = Clip(name, 1.2f);
                return s;
            };
            sounds->lowOn = source("lowOn", true);
            sounds->lowOff = source("lowOff", true);
            sounds->highOn = source("highOn", true);
            sounds->highOff = source("highOff", true);
            sounds->tyres = source("tyres", true);
            sounds->horn = source("horn", true);
            sounds->oneShots = source("oneShots", false);
            sounds->seatBeltClip = Clip("belt", 0.3f);
            sounds->impactClip = Clip("impact", 0.9f);
            sounds->gearShiftClip = Clip("gear", 0.3f);
        });
        // With the controller disabled, the engineRunning, engineRPM and currentGear that the
        // tests write are not worked out anew by its own update.
        controller->SetEnabled(false);
    }
    // The time scale is static and outlives the test, so a scale of 0 must not reach the next one.
    void TearDown() override { Time::SetTimeScale(1); }

    vehicle::CarController* controller = nullptr;
    CarSounds* sounds = nullptr;
};

TEST_F(CarSoundsGame, TheEngineRunsWithTheEngineHoldsThePauseAndTheEffectsSwitch) {
    AudioSource& idle = *sounds->lowOff;
    controller->engineRunning = true;
    controller->engineRPM = 800;
    Tick(1.2);
    ASSERT_TRUE(idle.isPlaying());
    EXPECT_GT(idle.volume, 0.5f);
    EXPECT_FALSE(sounds->highOn->isPlaying()) << "idle is all low revs";
    EXPECT_LT(idle.pitch, 1.0f) << "idle plays below the revs the loop was made at";

    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_TRUE(idle.isPaused()) << "a paused game is silent";
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(idle.isPlaying() && !idle.isPaused());

    // The horn is held while effects are off, so its zero volume is checked at a moment when it is
    // asked to sound.
    SaveData::Instance->isSoundEffectOn = false;
    sounds->hornHeld = true;
    Tick(0.1);
    for (AudioSource* s : {sounds->lowOn.Get(), sounds->lowOff.Get(), sounds->highOn.Get(),
                           sounds->highOff.Get(), sounds->horn.Get(), sounds->oneShots.Get()})
        EXPECT_EQ(s->volume, 0.0f) << s->entity()->name << " with sound effects off";
    SaveData::Instance->isSoundEffectOn = true;
    Tick(0.1);
    // hornHeld is still true from the muted stretch, so the horn must be heard again without a new
    // press.
    EXPECT_TRUE(sounds->horn->isPlaying());
    sounds->hornHeld = false;

    controller->engineRunning = false;
    Tick(1.0);
    EXPECT_FALSE(idle.isPlaying()) << "it stops with the engine";
}

TEST_F(CarSoundsGame, BeltBumpsAndGearChangesPlayTheirClips) {
    AudioSource& shots = *sounds->oneShots;
    sounds->BeltClick();
    EXPECT_EQ(shots.lastOneShotClip(), sounds->seatBeltClip);
    // The scale is compared only where heard is true; at 0.3 the knock must not be played at all,
    // rather than played at scale 0.
    struct Case {
        float speed;
        bool heard;
        float scale;
    } cases[] = {{0.3f, false, 0}, {6, true, 0.5f}, {30, true, 1}};
    for (const Case& c : cases) {
        const int before = shots.oneShotCount();
        // Lets the hold-off after the previous knock run out. Without the wait, the case at 30
        // could be swallowed like the repeated Bump further down.
        Tick(0.3);
        sounds->Bump(c.speed);
        EXPECT_EQ(shots.oneShotCount() - before, c.heard ? 1 : 0) << c.speed;
        if (c.heard) {
            EXPECT_FLOAT_EQ(shots.lastOneShotVolumeScale(), c.scale) << c.speed;
        }
    }
    Tick(0.3);
    sounds->Bump(30);
    const int knocks = shots.oneShotCount();
    // No time passes between the two calls, so the second falls within the hold-off and the count
    // must stand still.
    sounds->Bump(30);
    EXPECT_EQ(shots.oneShotCount(), knocks) << "one knock, not one per contact point";

    controller->engineRunning = true;
    Tick(1.2);
    controller->currentGear = 1;
    // The last one-shot before this was the impact clip, so finding the gear clip proves that this
    // frame played it.
    Frames(1);
    EXPECT_EQ(shots.lastOneShotClip(), sounds->gearShiftClip);
}

TEST(ThunderSoundTest, ThunderRollsAMomentAfterEachFlash) {
    testsupport::SceneHarness scene;
    SaveData::Instance = std::make_unique<SaveData>();
    sky::SkyController* sky = nullptr;
    ThunderSound* thunder = nullptr;
    scene.Build([&](World& w) {
        sky = w.CreateEntity("Sky")->AddComponent<sky::SkyController>();
        thunder = w.CreateEntity("ThunderSound")->AddComponent<ThunderSound>();
        auto* s = thunder->entity()->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = Clip("thunder", 5);
        thunder->source = s;
    });
    scene.Frames(1);
    sky->Flash(1);
    scene.Frames(1);
    // This wait ends 0.1 s short of the earliest thunder. The next one brings the total to
    // maxDelay + 0.1, just past the latest, so the test holds for whatever delay is drawn between
    // the two.
    scene.Tick(thunder->minDelay - 0.1);
    EXPECT_EQ(thunder->thunderCount(), 0) << "light is faster than sound";
    scene.Tick(thunder->maxDelay - thunder->minDelay + 0.2);
    EXPECT_EQ(thunder->thunderCount(), 1);
    EXPECT_TRUE(thunder->source->isPlaying());
    EXPECT_GT(thunder->source->volume, 0.5f);

    SaveData::Instance->isSoundEffectOn = false;
    scene.Tick(1);
    sky->Flash(1);
    scene.Tick(thunder->maxDelay + 0.2);
    // Switching effects off mutes the thunder but does not cancel it: the roll is still counted,
    // at volume 0.
    EXPECT_EQ(thunder->thunderCount(), 2);
    EXPECT_EQ(thunder->source->volume, 0.0f) << "sound effects off";
    scene.Tick(5);
    EXPECT_EQ(thunder->thunderCount(), 2) << "no flash, no thunder";
}

} // namespace
