// The game's own scenes headless: each registered scene's load, a frame of each scene, the first
// lesson driven by the autopilot from its start to its result (the simulated seconds that one real
// second runs), and a cold start to the main menu's first frame.
//
// Scenes are whatever content::RegisterScenes registers. Every run plays a returning player (a save
// file exists, consent given) on a device with enough memory for traffic and decoration.
#include "autopilot/Autopilot.h"
#include "career/GameManager.h"
#include "content/Scenes.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
// Frames timed per scene: a fixed stretch of play (200 game seconds), because a scene's load changes
// as it plays (traffic bunching at lights and spreading out again), so a count chosen by elapsed time
// would time a different stretch on a faster or slower machine.
constexpr int kFrameIterations = 12000;

// One data folder for the whole run, removed at exit.
const std::string& DataDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "driveschool-bench-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) ? pattern : std::string();
        std::atexit([] { std::filesystem::remove_all(DataDir()); });
        return made;
    }();
    return dir;
}

// A fresh process's state and the game's scenes in a new world; the first scene has run a frame,
// so the save record is loaded and the services front end exists.
std::unique_ptr<engine::World> StartGame() {
    engine::ResetProcessState();
    engine::Log::SetConsole(nullptr);
    engine::Application::SetPersistentDataPath(DataDir());
    engine::Device::OverrideSystemMemory(4096);
    auto world = std::make_unique<engine::World>();
    engine::AddStandardSystems(*world);
    content::RegisterScenes(*world);
    world->LoadSceneImmediate(0);
    world->Frame(kFrame);
    if (SaveData::Instance) SaveData::Instance->FirstStart = false;
    return world;
}

// The way level selection and the garage leave a career lesson or parking level chosen.
void ChooseLevel(int level) {
    if (SaveData::Instance) {
        SaveData::Instance->Level = level;
        SaveData::Instance->ValetLevelNumber = level;
    }
    GlobalManager::Instance().careerlevelNumber = level;
}

void BM_SceneLoad(benchmark::State& state, int index) {
    auto world = StartGame();
    ChooseLevel(0);
    for (auto _ : state)
        world->LoadSceneImmediate(index);
    state.SetLabel(world->ActiveScene().name);
}

// Frames once the scene has run in for `warmSeconds` (a lesson's start sequence, the loading bar).
void BM_SceneFrame(benchmark::State& state, int index, double warmSeconds) {
    auto world = StartGame();
    ChooseLevel(0);
    world->LoadSceneImmediate(index);
    for (double t = 0; t < warmSeconds; t += kFrame)
        world->Frame(kFrame);
    const std::string name = world->ActiveScene().name;
    for (auto _ : state)
        world->Frame(kFrame);
    // A scene that moved on by itself (the loading bar) is named by where it ended.
    state.SetLabel(name == world->ActiveScene().name ? name : name + " -> " + world->ActiveScene().name);
}

// The first lesson as the soak plays it: the autopilot at the wheel from the lesson's scene to its
// result, traffic, rules and all. One iteration is one whole lesson; the figure that counts is the
// game seconds it runs per real second.
void BM_DrivenLesson(benchmark::State& state) {
    constexpr double kTimeout = 600; // game seconds, as the soak allows a level
    double simulated = 0;
    bool finished = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = StartGame();
        ChooseLevel(0);
        world->LoadSceneImmediate(world->SceneIndexOf("CareerMode"));
        world->Frame(kFrame);
        Autopilot::SetOn(true);
        state.ResumeTiming();
        double t = 0;
        auto over = [] { return GameManager::ins.Get() && GameManager::ins->isGameOver; };
        for (; t < kTimeout && !over(); t += kFrame)
            world->Frame(kFrame);
        simulated += t;
        finished = finished && over();
        state.PauseTiming();
        Autopilot::SetOn(false);
        world.reset();
        state.ResumeTiming();
    }
    if (!finished) state.SkipWithError("the autopilot did not finish the lesson");
    state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

// From nothing to the main menu's first frame, skipping the loading bar's 5 s: the data files read,
// the first scene's save load and services start, and the menu built.
void BM_ColdStartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        engine::Assets::Clear();
        auto world = StartGame();
        world->LoadScene("MainMenu");
        world->Frame(kFrame); // the load happens at the end of this frame
        world->Frame(kFrame); // the menu's first frame
        benchmark::DoNotOptimize(world.get());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The registered scenes, by name, as the game has them now.
    std::vector<std::string> names;
    {
        auto world = StartGame();
        for (int i = 0; i < world->SceneCountInBuildSettings(); ++i) {
            world->LoadSceneImmediate(i);
            names.push_back(world->ActiveScene().name);
        }
    }
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + names[i]).c_str(), BM_SceneLoad, i)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        const double warm = names[i] == "Loading" ? 0.5 : 12.0;
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + names[i]).c_str(), BM_SceneFrame, i, warm)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Iterations(kFrameIterations);
    }
    benchmark::RegisterBenchmark("BM_DrivenLesson", BM_DrivenLesson)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_ColdStartToMainMenu", BM_ColdStartToMainMenu)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::ResetProcessState();
    return 0;
}
