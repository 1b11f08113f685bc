// Sky: its values reach the scene's look, flashes fade, and the storm beat flashes only while shown.
#include "sky/SkyController.h"
#include "sky/SkyFlash.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

// Checks that the sky controller's fields reach the sky material, the global render settings and
// the sun, and that flashes rise and fade. The fixture sets the global skybox before it builds the
// scene, then runs a frame so that the starting values are applied. Tests change fields, advance
// frames and compare with values read earlier.
class SkyTest : public testsupport::SceneFixture {
protected:
    sky::SkyController* skyCtl = nullptr;
    Light* sunLight = nullptr;
    std::shared_ptr<Material> skyMaterial = std::make_shared<Material>("Skybox/Procedural");

    void SetUp() override {
        RenderSettings::skybox = skyMaterial;
        Build([&](World& w) {
            sunLight = w.CreateEntity("Sun")->AddComponent<Light>();
            skyCtl = w.CreateEntity("Sky")->AddComponent<sky::SkyController>();
            skyCtl->sun = sunLight;
        });
        Frames(1);
    }
};

TEST_F(SkyTest, ValuesReachTheSkyMaterialFogAndDaylight) {
    EXPECT_EQ(sky::SkyController::Instance(), skyCtl);
    EXPECT_FALSE(RenderSettings::fog);
    // Taken after the first frame, these clear-sky values are the baseline, so the checks below
    // need no fixed light levels.
    const float clearAmbient = RenderSettings::ambientLight.g;
    const float clearSun = sunLight->intensity;

    // A storm: overcast, dim, foggy.
    skyCtl->cloudOpacity = 1;
    skyCtl->cloudCoverage = 1;
    skyCtl->cloudBrightness = 0.3f;
    skyCtl->atmosphereBrightness = 0.5f;
    skyCtl->atmosphereFogginess = 1;
    Frames(1);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, skyCtl->maxFogDensity);
    EXPECT_LT(RenderSettings::ambientLight.g, clearAmbient * 0.5f);
    EXPECT_LT(sunLight->intensity, clearSun * 0.5f);
    EXPECT_FLOAT_EQ(skyMaterial->GetFloat("_CloudCoverage"), 1);
    EXPECT_FLOAT_EQ(skyMaterial->GetFloat("_CloudBrightness"), 0.3f);
    EXPECT_FLOAT_EQ(skyMaterial->GetFloat("_AtmosphereFogginess"), 1);
    EXPECT_FLOAT_EQ(skyMaterial->GetFloat("_AtmosphereBrightness"), 0.5f);

    skyCtl->atmosphereFogginess = 0.5f; // dust
    Frames(1);
    // Density grows in proportion to fogginess: 1 gives the maximum, 0.5 half of it.
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, skyCtl->maxFogDensity * 0.5f);
}

TEST_F(SkyTest, FlashBrightensTheSceneAndFadesAway) {
    const float before = RenderSettings::ambientLight.r;
    // At a loss of 5 per second a flash of 1 lasts 0.2 seconds. One frame takes about 0.08, which
    // leaves more than the 0.9 checked below.
    skyCtl->flashDecay = 5;
    skyCtl->Flash(1);
    Frames(1);
    EXPECT_GT(RenderSettings::ambientLight.r, before + 0.5f);
    EXPECT_GT(skyMaterial->GetFloat("_FlashIntensity"), 0.9f);
    Tick(0.2);
    EXPECT_EQ(skyCtl->flashIntensity, 0);
    // The flash is added on top of the normal light, so the old value returns once it is gone.
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.r, before);
}

TEST_F(SkyTest, StormFlashesOnItsBeatOnlyWhileShown) {
    sky::SkyFlash* storm = nullptr;
    int flashes = 0;
    Build([&](World& w) {
        Entity* e = w.CreateEntity("SkyLightening");
        storm = e->AddComponent<sky::SkyFlash>();
        storm->firstDelay = 0.5f;
        storm->interval = 2;
        // Hidden before any frame runs, so the delay of 0.5 seconds counts from the later
        // activation.
        e->SetActive(false);
    });
    auto countFor = [&](double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 4.6 seconds is 276 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            float last = skyCtl->flashIntensity;
            Frames(1);
            // Between flashes the intensity only falls or stays at zero, so a rise from one frame
            // to the next marks a new flash.
            if (skyCtl->flashIntensity > last) ++flashes;
        }
    };
    countFor(3.0);
    EXPECT_EQ(flashes, 0);
    storm->entity()->SetActive(true);
    countFor(4.6); // flashes at 0.5, 2.5 and 4.5 s
    EXPECT_EQ(flashes, 3);
    storm->entity()->SetActive(false);
    // Six seconds would hold three more beats if the hidden storm kept counting.
    countFor(6.0);
    EXPECT_EQ(flashes, 3);
}

} // namespace
