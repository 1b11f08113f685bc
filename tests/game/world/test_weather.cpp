// Weather: the sky, rain and lightning fading towards the authored settings, and the rain curtain
// pinned under a roof while the car is inside.
#include "world/RainPositionShift.h"
#include "world/WeatherManager.h"

#include "career/GameManager.h"

#include "engine/Entity.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "sky/SkyController.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Puts a sky, a rain emitter, thunder, a flash and a sound source into a small world and ticks it,
// so that WeatherManager drives them towards the chosen rain, clouds and atmosphere. A test calls
// Scene first, since the pointers are null until then, changes the manager's settings, runs frames
// and reads the results from the driven components. The table test builds a fresh world for each
// row instead, and the roof test builds its own world and calls the trigger callbacks by hand.
class WeatherTest : public testsupport::SceneFixture {
protected:
    sky::SkyController* sky = nullptr;
    WeatherManager* weather = nullptr;
    ParticleSystem* rain = nullptr;
    Animator* thunder = nullptr;
    Entity* flash = nullptr;
    AudioSource* audio = nullptr;

    // With withRain false, rain stays null and the manager's RainParticleSystem is left unset, so
    // such a test must not touch rain. Thunder, flash and audio are there in both cases.
    void Scene(bool withRain = true) {
        Build([&](World& w) {
            sky = w.CreateEntity("Sky")->AddComponent<sky::SkyController>();
            // The authored look the weather fades from.
            sky->cloudOpacity = 0.8f;
            // The fade tests depend on these start values: to reach a coverage of 1 from 0.3 the
            // gap is 0.7, and to reach a fogginess of 1 from 0.2 it is 0.8.
            sky->cloudCoverage = 0.3f;
            sky->cloudBrightness = 0.9f;
            sky->atmosphereFogginess = 0.2f;
            sky->atmosphereBrightness = 1.2f;
            Entity* we = w.CreateEntity("Weather");
            audio = we->AddComponent<AudioSource>();
            audio->clip = std::make_shared<AudioClip>("rain", 30.0f);
            audio->loop = true;
            // Off at the start, so a playing source later on is the manager's doing.
            audio->playOnAwake = false;
            weather = we->AddComponent<WeatherManager>();
            if (withRain) {
                rain = w.CreateEntity("Rain")->AddComponent<ParticleSystem>();
                // The expected rates are multiples of this authored 2: light rain ends at 2 * 5.85
                // = 11.7, heavy rain at 2 * 9.85 = 19.7.
                rain->emission.rateOverTimeMultiplier = 2;
                weather->RainParticleSystem = rain;
            }
            thunder = w.CreateEntity("Thunder")->AddComponent<Animator>();
            weather->Thunder = thunder->entity();
            flash = w.CreateEntity("SkyLightening");
            // Starts switched off, so finding it active later shows that heavy rain turned it on.
            flash->SetActive(false);
            weather->SkyLightening = flash;
        });
    }
};

TEST(Weather, WithoutAFadeTimeEverySettingIsAppliedAtOnce) {
    struct Row {
        RainType rain;
        CloudType clouds;
        AtmosphereType atmosphere;
        float emission, opacity, coverage, cloudBrightness, fog, brightness;
    };
    // Only the storm row dims the sky: 0.27 is 0.3 of the authored 0.9 and 0.6 is half of the
    // authored 1.2. The other rows keep both brightnesses. Opacity drops to 0 for CloudType::None
    // alone and otherwise stays at the authored 0.8.
    const Row rows[] = {
        {RainType::None, CloudType::None, AtmosphereType::Clear, 0, 0, 0, 0.9f, 0, 1.2f},
        {RainType::Light, CloudType::Few, AtmosphereType::Dust, 2 * 5.85f, 0.8f, 0.1f, 0.9f, 0.5f, 1.2f},
        {RainType::Heavy, CloudType::Scattered, AtmosphereType::Storm, 2 * 9.85f, 0.8f, 0.3f, 0.27f, 1, 0.6f},
        {RainType::None, CloudType::Broken, AtmosphereType::Fog, 0, 0.8f, 0.6f, 0.9f, 1, 1.2f},
        {RainType::Light, CloudType::Overcast, AtmosphereType::Clear, 2 * 5.85f, 0.8f, 1, 0.9f, 0, 1.2f},
    };
    for (const Row& r : rows) {
        // The cloud type differs in every row, so its number is enough to tell which row failed.
        SCOPED_TRACE(static_cast<int>(r.clouds));
        // The manager changes the sky and the rain rate in place, so a shared world would start
        // each row from the previous row's result instead of the authored look.
        testsupport::SceneHarness fresh;
        sky::SkyController* s = nullptr;
        WeatherManager* wm = nullptr;
        ParticleSystem* ps = nullptr;
        fresh.Build([&](World& w) {
            s = w.CreateEntity("Sky")->AddComponent<sky::SkyController>();
            s->cloudOpacity = 0.8f;
            s->cloudCoverage = 0.3f;
            s->cloudBrightness = 0.9f;
            s->atmosphereFogginess = 0.2f;
            s->atmosphereBrightness = 1.2f;
            wm = w.CreateEntity("Weather")->AddComponent<WeatherManager>();
            ps = w.CreateEntity("Rain")->AddComponent<ParticleSystem>();
            ps->emission.rateOverTimeMultiplier = 2;
            wm->RainParticleSystem = ps;
            wm->FadeTime = r.rain == RainType::Heavy ? -1.0f : 0.0f; // zero or below: no fade
            wm->Rain = r.rain;
            wm->Clouds = r.clouds;
            wm->Atmosphere = r.atmosphere;
        });
        fresh.Frames(1);
        EXPECT_NEAR(ps->emission.rateOverTimeMultiplier, r.emission, 1e-4f);
        EXPECT_NEAR(s->cloudOpacity, r.opacity, 1e-4f);
        EXPECT_NEAR(s->cloudCoverage, r.coverage, 1e-4f);
        EXPECT_NEAR(s->cloudBrightness, r.cloudBrightness, 1e-4f);
        EXPECT_NEAR(s->atmosphereFogginess, r.fog, 1e-4f);
        EXPECT_NEAR(s->atmosphereBrightness, r.brightness, 1e-4f);
        EXPECT_EQ(ps->entity()->activeSelf(), r.rain != RainType::None);
    }
}

// The gap shrinks exponentially, by exp(-t / 10) with the default fade. After 10 s, 0.368 of it is
// left: coverage is 1 - 0.7 * 0.368 = 0.742 and fogginess 1 - 0.8 * 0.368 = 0.706.
TEST_F(WeatherTest, TheDefaultFadeLeavesAbout37PercentOfTheGapAfterTenSeconds) {
    Scene();
    weather->Clouds = CloudType::Overcast;
    weather->Atmosphere = AtmosphereType::Fog;
    weather->Rain = RainType::Heavy;
    Tick(10);
    const float left = std::exp(-1.0f);
    EXPECT_NEAR(sky->cloudCoverage, 1 - 0.7f * left, 0.01f);
    EXPECT_NEAR(sky->atmosphereFogginess, 1 - 0.8f * left, 0.01f);
    // From 2 towards 19.7: 19.7 * 0.632 + 2 * 0.368 is about 13.19. The gap of 17.7 is far wider
    // than those of the sky, hence the larger tolerance.
    EXPECT_NEAR(rain->emission.rateOverTimeMultiplier, 2 * 9.85f * (1 - left) + 2 * left, 0.1f);
    // Adds to the 10 s above, so 30 s have passed and coverage is about 1 - 0.7 * 0.05 = 0.965.
    Tick(20);
    EXPECT_NEAR(sky->cloudCoverage, 1 - 0.7f * std::exp(-3.0f), 0.01f) << "5 % left after 30 s";
}

TEST_F(WeatherTest, WithoutARainParticleSystemTheSkyStillFades) {
    Scene(false);
    weather->FadeTime = 0;
    weather->Rain = RainType::Heavy;
    weather->Clouds = CloudType::Overcast;
    Frames(1);
    EXPECT_EQ(weather->GetRainEmission(), 0.0f);
    // With no particle system there is nowhere to keep the rate: the call must be harmless and the
    // next read still gives 0.
    weather->SetRainEmission(5);
    EXPECT_EQ(weather->GetRainEmission(), 0.0f);
    EXPECT_FLOAT_EQ(weather->rainEmissionMax, 0);
    EXPECT_FLOAT_EQ(sky->cloudCoverage, 1);
    EXPECT_TRUE(flash->activeSelf());
}

// The three kinds of rain follow each other in one world, so the trigger counts add up over the
// steps and each step starts from what the last one left.
TEST_F(WeatherTest, HeavyRainFlashesLightRainKeepsTheFlashButStopsTheLightningNoRainClearsUp) {
    Scene();
    weather->Rain = RainType::Heavy;
    Frames(3);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_TRUE(rain->entity()->activeSelf());
    EXPECT_EQ(thunder->triggerSetCount("Lightening"), 3) << "set on every frame";
    EXPECT_FLOAT_EQ(audio->volume, 1);

    weather->Rain = RainType::Light;
    Frames(3);
    // Still the 3 from heavy rain: three frames of light rain added none.
    EXPECT_EQ(thunder->triggerSetCount("Lightening"), 3);
    EXPECT_TRUE(flash->activeSelf()) << "left as heavy rain left it";
    EXPECT_TRUE(audio->isPlaying());
    // Half volume is reached within three frames although the fade time is the default one, so the
    // volume steps and does not follow the slow fade.
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);

    weather->Rain = RainType::None;
    // One frame is enough: the rain object goes off at once and does not wait for its rate to fade
    // out.
    Frames(1);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(rain->entity()->activeSelf());
    EXPECT_EQ(thunder->triggerSetCount("ProperLight"), 1);
    EXPECT_TRUE(audio->isPaused());
}

TEST_F(WeatherTest, TheRainCurtainHangsUnderTheRoofWhileTheCarIsInsideAndReturnsToTheCamera) {
    Entity *camera = nullptr, *curtain = nullptr, *roof = nullptr;
    RainPositionShift* shift = nullptr;
    Collider *car = nullptr, *other = nullptr;
    Build([&](World& w) {
        Entity* holder = w.CreateEntity("GameManager"); // off: only its rain curtain is read
        holder->SetActive(false);
        auto* gm = holder->AddComponent<GameManager>();
        // The curtain is reached through this static pointer, which is set by hand because the
        // holder is inactive.
        GameManager::ins = gm;
        camera = w.CreateEntity("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform.localPosition = Vector3(10, 3, 0);
        curtain = w.CreateEntity("rainDrops", camera);
        // An offset from the camera, giving (10, 8, 2) in the world at the start. The last check
        // expects this same offset back.
        curtain->transform.localPosition = Vector3(0, 5, 2);
        gm->rainDrops = curtain;
        roof = w.CreateEntity("roofAnchor");
        roof->transform.localPosition = Vector3(50, 0, 50);
        shift = w.CreateEntity("underRoof")->AddComponent<RainPositionShift>();
        shift->rainNewPosition = roof;
        Entity* ce = w.CreateEntity("car");
        // The tag is what sets the car apart from the untagged traffic collider, which must
        // neither move the curtain nor release it.
        ce->tag = "Player";
        car = ce->AddComponent<BoxCollider>();
        other = w.CreateEntity("traffic")->AddComponent<BoxCollider>();
    });
    Frames(1);
    shift->OnTriggerStay(other);
    EXPECT_EQ(curtain->Parent(), camera);
    shift->OnTriggerStay(car);
    EXPECT_EQ(curtain->Parent(), roof);
    // Exactly on the anchor: had the curtain kept its offset of (0, 5, 2), it would be at (50, 5,
    // 52).
    EXPECT_NEAR(glm::length(curtain->transform.position() - Vector3(50, 0, 50)), 0, 1e-4f);
    camera->transform.localPosition = Vector3(40, 3, 40); // the camera drives on; the curtain stays
    EXPECT_NEAR(glm::length(curtain->transform.position() - Vector3(50, 0, 50)), 0, 1e-4f);

    shift->OnTriggerExit(other);
    EXPECT_EQ(curtain->Parent(), roof);
    shift->OnTriggerExit(car);
    EXPECT_EQ(curtain->Parent(), camera);
    // Compared in local space because the camera has moved meanwhile: the curtain is now at (40,
    // 8, 42) in the world, not back where it began.
    EXPECT_NEAR(glm::length(curtain->transform.localPosition - Vector3(0, 5, 2)), 0, 1e-4f);
}

} // namespace
