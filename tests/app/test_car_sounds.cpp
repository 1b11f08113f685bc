// The player car heard through the desktop mixer, with the game's own clips and mix table: the
// engine's pitch follows its revs (and a bigger engine is deeper), and a lesson with every sound
// playing at once stays within full scale.
#include "content/support/GameStart.h"
#include "support/SceneFixture.h"

#include "content/Cars.h"
#include "content/GameData.h"

#include "audio/CarSounds.h"
#include "audio/SoundManager.h"
#include "audio/ThunderSound.h"
#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "core/SaveData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody.h"
#include "sdl_gl/SdlAudioBackend.h"
#include "sky/SkyController.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

class CarSoundsTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        Assets::Clear();
        content::LoadGameData(content::AssetDir());
        cars = Assets::Load<content::CarData>(content::CarData::kAssetPath);
        ASSERT_TRUE(cars);
        world().GetOrAddSystem<AudioSystem>().SetBackend(backend);
    }
    void TearDown() override { world().GetOrAddSystem<AudioSystem>().SetBackend(nullptr); }

    // A drivable car whose revs and pedals the test sets (its driving model is switched off).
    vehicle::CarController* Car(const std::string& name) {
        vehicle::CarController* controller = nullptr;
        for (const content::CarModel& model : cars->cars)
            if (model.name == name)
                Build([&](World& w) {
                    Entity* car = content::BuildDrivableCar(w, nullptr, model);
                    controller = car->GetComponent<vehicle::CarController>();
                    car->GetComponent<Rigidbody>()->isKinematic = true;
                });
        if (controller) controller->SetEnabled(false);
        return controller;
    }

    // Seconds of the mixer's output, left channel.
    std::vector<float> Listen(double seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * 44100) * 2);
        backend->mixer().Mix(out.data(), static_cast<int>(out.size() / 2));
        std::vector<float> left(out.size() / 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = out[i * 2];
        return left;
    }

    // The fundamental by autocorrelation: the shortest period whose match is nearly the best one
    // (an engine's firing repeats every period; multiples of it match too).
    static double Fundamental(const std::vector<float>& x, double lowHz, double highHz) {
        const int rate = 44100;
        const int minLag = static_cast<int>(rate / highHz), maxLag = static_cast<int>(rate / lowHz);
        const size_t n = x.size() - static_cast<size_t>(maxLag) - 1; // room for the lag one past the range
        std::vector<double> r(static_cast<size_t>(maxLag) + 2, 0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double sum = 0;
            for (size_t i = 0; i < n; ++i)
                sum += static_cast<double>(x[i]) * x[i + static_cast<size_t>(lag)];
            r[static_cast<size_t>(lag)] = sum;
            best = std::max(best, sum);
        }
        for (int lag = minLag + 1; lag <= maxLag; ++lag) {
            const auto at = static_cast<size_t>(lag);
            if (r[at] >= 0.85 * best && r[at] >= r[at - 1] && r[at] >= r[at + 1])
                return rate / static_cast<double>(lag);
        }
        return 0;
    }

    double HeardAt(vehicle::CarController* car, float rpm, float throttle) {
        car->engineRPM = rpm;
        car->throttleInput = throttle;
        Tick(0.5);
        backend->mixer().Mix(std::vector<float>(4410 * 2).data(), 4410); // past the glide
        return Fundamental(Listen(0.4), 8, 400);
    }

    std::shared_ptr<sdl_gl::SdlAudioBackend> backend = std::make_shared<sdl_gl::SdlAudioBackend>();
    std::shared_ptr<content::CarData> cars;
};

TEST_F(CarSoundsTest, TheEnginesPitchFollowsItsRevsAndABiggerEngineIsDeeper) {
    struct Case {
        const char* car;
        double idleHz = 0, highHz = 0;
    } cases[] = {{"City Hatch"}, {"Supercar"}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.car);
        vehicle::CarController* car = Car(c.car);
        ASSERT_NE(car, nullptr);
        auto* sounds = car->entity()->GetComponent<CarSounds>();
        ASSERT_NE(sounds, nullptr);
        car->engineRunning = true;
        car->engineRPM = 800;
        Tick(0.3);
        EXPECT_EQ(sounds->engineLevel(), 0.0f) << "silent while the starter cranks";
        Tick(1.0);
        EXPECT_EQ(sounds->engineLevel(), 1.0f) << "running once it has caught";

        c.idleHz = HeardAt(car, 800, 0);
        c.highHz = HeardAt(car, 6000, 1);
        // A four-stroke four fires twice a turn: revs / 30 a second, scaled for the car; the large
        // engine's burble repeats once a turn, an octave below.
        const double perRev = std::string(c.car) == "Supercar" ? 60 : 30;
        const double scale = sounds->pitchScale;
        EXPECT_NEAR(c.idleHz, 800 / perRev * scale, 800 / perRev * scale * 0.12);
        EXPECT_NEAR(c.highHz, 6000 / perRev * scale, 6000 / perRev * scale * 0.12);

        std::printf("%s: heard %.1f Hz at 800 revs, %.1f Hz at 6000 revs (pitch scale %.3f)\n", c.car,
                    c.idleHz, c.highHz, scale);
        car->engineRunning = false;
        Tick(1.0);
        EXPECT_EQ(sounds->engineLevel(), 0.0f) << "the engine's sound stops with the engine";
        EXPECT_LT(backend->mixer().meter().peakIn, 1.0f);
        // What was still ringing in the mixer fades within its first milliseconds.
        const std::vector<float> after = Listen(0.2);
        float left = 0;
        for (size_t i = 441; i < after.size(); ++i)
            left = std::max(left, std::fabs(after[i]));
        EXPECT_LT(left, 1e-4f) << "and nothing of it is left";
        world().Destroy(car->entity()); // the next car alone
        Frames(1);
    }
    EXPECT_GT(cases[0].highHz, 4 * cases[0].idleHz);
    EXPECT_LT(cases[1].highHz, cases[0].highHz * 0.95) << "the bigger engine is deeper";
}

// A storm lesson at its loudest: the driving music at the level's volume, a fine and the warning
// alarm, the indicator ticking, rain on the roof, thunder, and the car at the red line on full
// throttle, squealing round a bend with the horn held as it hits something and its belt clicks.
TEST_F(CarSoundsTest, ALessonWithEverythingPlayingNeverExceedsFullScale) {
    vehicle::CarController* car = Car("Supercar");
    ASSERT_NE(car, nullptr);
    auto* sounds = car->entity()->GetComponent<CarSounds>();
    auto source = [&](const char* clip, float volume, bool loop) {
        AudioSource* s = nullptr;
        Build([&](World& w) {
            s = w.CreateEntity(clip)->AddComponent<AudioSource>();
            s->playOnAwake = false;
        });
        s->clip = Assets::Load<AudioClip>(clip);
        EXPECT_NE(s->clip, nullptr) << clip;
        s->volume = volume;
        s->loop = loop;
        return s;
    };
    AudioSource* music = source("Music/drive_rush_hour", 0.5f, true);
    AudioSource* effects = source("Sounds/ruleViolationSound", 1, false);
    AudioSource* warning = source("Sounds/warningSounds", 1, true);
    AudioSource* indicator = source("Sounds/indicatorSound", 1, true);
    AudioSource* rain = source("Sounds/rainSound", 1, true);
    AudioSource* thunder = source("Sounds/thunder", 1, false);
    for (AudioSource* s : {music, warning, indicator, rain, thunder})
        s->Play();
    car->engineRunning = true;
    Tick(1.5);
    car->engineRPM = 6800;
    car->throttleInput = 1;
    auto* rb = car->rigidbody();
    rb->isKinematic = false;
    backend->mixer().ResetMeter();
    long long frames = 0;
    for (int frame = 0; frame < 300; ++frame) {
        rb->velocity = car->transform().forward() * 25.0f;
        rb->angularVelocity = Vector3(0, 0.8f, 0);
        sounds->hornHeld = true;
        if (frame % 60 == 0) {
            effects->Play();
            sounds->Bump(15);
            sounds->BeltClick();
        }
        Frames(1);
        Listen(1.0 / 60);
        frames += 735;
    }
    EXPECT_GT(sounds->squeal(), 0.9f) << "the tyres were heard";
    const sdl_gl::AudioMixer::Meter m = backend->mixer().meter();
    EXPECT_EQ(m.frames, frames);
    EXPECT_GT(m.peakIn, 0.3f) << "everything was playing";
    EXPECT_LE(m.peakOut, 1.0f);
    EXPECT_LE(m.peakOut, sdl_gl::AudioMixer::kCeiling + 1e-6f);
    // The mix table leaves the limiter nearly idle: it catches the odd coincidence of peaks.
    EXPECT_LT(static_cast<double>(m.limitedFrames) / static_cast<double>(m.frames), 0.01)
        << "peak before the limiter " << m.peakIn;
    std::printf(
        "everything playing: peak before the limiter %.3f, after %.3f, limited %.2f %% of %lld frames\n",
        m.peakIn, m.peakOut, 100.0 * static_cast<double>(m.limitedFrames) / static_cast<double>(m.frames),
        m.frames);
}

// The storm lesson itself, as the game builds it: the engine started and the belt fastened through
// the controller, the indicator on, the driving music at the level's volume, the car thrown round
// a bend on full throttle while the storm flashes and fines ring out; the mixer's output is
// measured the whole time.
TEST(LessonSound, TheStormLessonWithEverythingPlayingStaysWithinFullScale) {
    testsupport::SceneHarness scene;
    auto backend = std::make_shared<sdl_gl::SdlAudioBackend>();
    scene.world().GetOrAddSystem<AudioSystem>().SetBackend(backend);
    testsupport::StartGame(scene);
    ASSERT_NE(SaveData::Instance, nullptr);
    SaveData& save = *SaveData::Instance;
    save.FirstStart = false;
    save.Mode1_UnlockedLevel = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    save.selectedCar = 0;
    save.Level = 9; // the lesson in the rain
    Device::OverrideSystemMemory(4096);
    scene.world().LoadSceneImmediate(scene.world().SceneIndexOf("CareerMode"));
    scene.Frames(2);
    GameManager* gm = GameManager::ins.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->currentCar.Get(), nullptr);
    auto* thunder = scene.world().FindObjectOfType<ThunderSound>();
    ASSERT_NE(thunder, nullptr) << "the rain lesson has its storm";
    SoundManager* sound = SoundManager::Instance.Get();
    ASSERT_NE(sound, nullptr);

    gm->EngineStartButton();
    scene.Tick(1.5);
    gm->SeatBeltMethod();
    gm->currentCar->Indicators(0);
    sound->PlayMusic(sound->CurrentGamePlayTrack());
    auto* car = gm->currentCar->entity()->GetComponent<vehicle::CarController>();
    auto* sounds = gm->currentCar->entity()->GetComponent<CarSounds>();
    ASSERT_TRUE(car && sounds);
    car->externalController = true;
    car->rigidbody()->isKinematic = false;
    backend->mixer().ResetMeter();
    std::vector<float> out(735 * 2);
    float squeal = 0;
    for (int frame = 0; frame < 600; ++frame) {
        car->throttleInput = 1;
        car->steerInput = 0.8f;
        if (frame % 150 == 0) {
            if (auto* sky = sky::SkyController::Instance()) sky->Flash(1);
            sound->PlaySFX(sound->soundHolder->sfxSounds.ruleViolationSound);
        }
        scene.Frames(1);
        backend->mixer().Mix(out.data(), 735);
        squeal = std::max(squeal, sounds->squeal());
    }
    EXPECT_EQ(sounds->engineLevel(), 1.0f);
    EXPECT_GT(thunder->thunderCount(), 0);
    EXPECT_TRUE(sound->MusicSource->isPlaying());
    const sdl_gl::AudioMixer::Meter m = backend->mixer().meter();
    EXPECT_GT(m.peakIn, 0.3f) << "everything was playing";
    EXPECT_LE(m.peakOut, sdl_gl::AudioMixer::kCeiling + 1e-6f);
    EXPECT_LT(static_cast<double>(m.limitedFrames) / static_cast<double>(m.frames), 0.01);
    std::printf("storm lesson: peak before the limiter %.3f, after %.3f, limited %.2f %% of %lld frames, "
                "loudest squeal %.2f, %d thunder rolls\n",
                m.peakIn, m.peakOut,
                100.0 * static_cast<double>(m.limitedFrames) / static_cast<double>(m.frames), m.frames,
                squeal, thunder->thunderCount());
    scene.world().GetOrAddSystem<AudioSystem>().SetBackend(nullptr);
}

} // namespace
