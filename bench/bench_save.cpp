// Cost of a save: SaveProgress on a full record against writing the same bytes with the same
// atomic-replace sequence (temporary, write, fsync, rename, fsync of the folder). Compare the two
// median real times of one run (a Release build); the serialise-and-hash case shows what the save
// adds on top of the disk.
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

// A record as a long-played game leaves it: every level unlocked, every car and colour owned.
void FillRecord(SaveData& d) {
    d.TotalCash = 1234567;
    d.spinAvailable = 12;
    d.CarReward = 30;
    d.lastSpinTime = "05/01/2024 10:00:00";
    d.valetModeUnlock = true;
    d.EaseModeUnlocked = true;
    d.Mode1_UnlockedLevel.resize(30);
    std::iota(d.Mode1_UnlockedLevel.begin(), d.Mode1_UnlockedLevel.end(), 0);
    d.Mode2_UnlockedLevel.resize(20);
    std::iota(d.Mode2_UnlockedLevel.begin(), d.Mode2_UnlockedLevel.end(), 0);
    d.Mode3_UnlockedLevel = d.Mode2_UnlockedLevel;
    d.PlayerUnlockNumber = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    d.colorUnlocked = {0, 1, 2, 3, 4, 5};
    for (CarColors& c : d.allCarsColors) {
        c.carUnlockColors = {0, 1, 2, 3, 4, 5};
        c.LastSelectedColor = 5;
        c.CheckColor.assign(CarColors::kColorCount, true);
        c.ColorChanged = true;
    }
}

// A data folder on the same disk the game would use, removed afterwards.
class SaveSetup {
public:
    SaveSetup() {
        engine::Log::SetConsole(nullptr);
        engine::ResetProcessState();
        char pattern[] = "/tmp/driveschool-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern) ? pattern : "";
        engine::Application::SetPersistentDataPath(folder_);
        SaveData::Instance = std::make_unique<SaveData>();
        FillRecord(*SaveData::Instance);
    }
    ~SaveSetup() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        engine::ResetProcessState();
    }
    bool ok() const { return !folder_.empty(); }

private:
    std::string folder_;
};

void BM_SaveProgress(benchmark::State& state) {
    SaveSetup setup;
    if (!setup.ok() || !QX_SaveLoad::SaveProgress()) {
        state.SkipWithError("cannot save into a temporary data folder");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QX_SaveLoad::SaveProgress());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(engine::ReadFile(QX_SaveLoad::GetSavePath())->size()));
}

void BM_WriteSameBytes(benchmark::State& state) {
    SaveSetup setup;
    if (!setup.ok() || !QX_SaveLoad::SaveProgress()) {
        state.SkipWithError("cannot save into a temporary data folder");
        return;
    }
    const std::string path = QX_SaveLoad::GetSavePath();
    const std::string bytes = *engine::ReadFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::WriteFileAtomic(path, bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The part of a save that is not the disk: one serialisation of the record and its hash.
void BM_SerialiseAndHash(benchmark::State& state) {
    SaveSetup setup;
    for (auto _ : state)
        benchmark::DoNotOptimize(QX_SaveLoad::HashGenerator(QX_SaveLoad::ToJson(*SaveData::Instance)));
}

} // namespace

// Real time: most of a save is waiting for the disk, which CPU time does not see.
BENCHMARK(BM_SaveProgress)->UseRealTime()->MinTime(1.0)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteSameBytes)->UseRealTime()->MinTime(1.0)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SerialiseAndHash);

BENCHMARK_MAIN();
