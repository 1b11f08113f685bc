// The garage tests' harness: a first-start progress record, the sound front end, the garage's
// neighbours in the build order, and the garage scene loaded and past its first frame.
#pragma once

#include "GarageScene.h"

#include "core/GameStart.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include "engine/FileIO.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>
#include <numeric>
#include <string>

class GarageHarness : public testsupport::SceneHarness {
public:
    // Loads the garage at build index 1 and runs its first frame.
    void Open(const garagescene::Options& options = {}) {
        Build([this](engine::World& w) {
            w.CreateEntity("GameStart")->AddComponent<GameStart>();
            sound = garagescene::BuildSoundManager(w);
        });
        // What the consent screen seeds on a first start.
        SaveData& record = *SaveData::Instance;
        record.TempPlayerNumbers.resize(10);
        std::iota(record.TempPlayerNumbers.begin(), record.TempPlayerNumbers.end(), 0);
        record.Mode1_UnlockedLevel = {0};
        garagescene::RegisterScenes(world(), options);
        world().LoadSceneImmediate(1);
        Frames(1);
    }

    CameraBlend& blend() { return *CameraBlend::ins; }
    camblend::CameraBrain* brain() { return blend().blendBrain.Get(); }
    GarageUI& ui() { return *GarageUI::ins; }
    SaveData& record() { return *SaveData::Instance; }
    std::string scene() { return world().ActiveScene().name; }

    bool Interactable(const engine::Ref<engine::Button>& b) { return b->interactable; }
    engine::Color BodyOf(const std::string& carPath) { return CarInfo::BodyColor(Get(carPath)); }

    // The save file as written last.
    nlohmann::json SavedFile() {
        auto text = engine::ReadFile(QX_SaveLoad::GetSavePath());
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

    // Browses right (or left) and waits out the blend's 1 s.
    void Browse(int steps) {
        for (int i = 0; i < std::abs(steps); ++i) {
            Click(steps > 0 ? "GarageUI/uiPanel/rightBtn" : "GarageUI/uiPanel/leftBtn");
            Tick(1.05);
        }
    }

    SoundManager* sound = nullptr;
};

class GarageTest : public ::testing::Test, public GarageHarness {};

// A table of cases: one fresh harness (and process state) per case.
template <class Case>
class GarageCaseTest : public ::testing::TestWithParam<Case>, public GarageHarness {};
