// SaveData: the live record and checked access to indexes that came from the save file.
#include "core/SaveData.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <cstddef>
#include <string>

// Owns the one progress record shared by the process and hands it out, either as it stands or
// created on demand. Indexes taken from that record pass through range checks that log and fall
// back instead of reading outside a list. Normalize brings the paint list up to the size these
// lookups rely on.
std::unique_ptr<SaveData> SaveData::Instance;

namespace {
[[maybe_unused]] const bool kSaveDataRegistered =
    engine::RegisterProcessStateReset([] { SaveData::Instance.reset(); });
} // namespace

SaveData::SaveData() : allCarsColors(kCarCount) {}

SaveData* SaveData::Live(const char* who, engine::LogLevel level) {
    SaveData* live = Instance.get();
    if (!live && who) engine::Log::Write(level, std::string(who) + ": no progress record loaded");
    return live;
}

SaveData& SaveData::LiveOrNew(const char* who) {
    if (!Instance) {
        engine::Log::Warning(std::string(who) + ": no progress record loaded, using a new one");
        Instance = std::make_unique<SaveData>();
    }
    return *Instance;
}

int SaveData::CheckedIndex(int index, int count, const char* what) {
    if (index >= 0 && index < count) return index;
    engine::Log::Warning(std::string(what) + " " + std::to_string(index) + " is out of range (0 to " +
                         std::to_string(count - 1) + "); ignoring it");
    return -1;
}

// The fallback is returned but not stored, so a selectedCar of 12 with 10 cars gives 0 and warns
// again on the next call.
int SaveData::SelectedCarIndex(int carCount) const {
    if (selectedCar >= 0 && selectedCar < carCount) return selectedCar;
    if (carCount <= 0) {
        engine::Log::Warning("selectedCar " + std::to_string(selectedCar) +
                             ": there are no cars to choose from");
        return -1;
    }
    engine::Log::Warning("selectedCar " + std::to_string(selectedCar) + " is out of range (0 to " +
                         std::to_string(carCount - 1) + "); using car 0");
    return 0;
}

CarColors* SaveData::CarColorsFor(int carNumber) {
    int i = CheckedIndex(carNumber, static_cast<int>(allCarsColors.size()), "car number");
    return i < 0 ? nullptr : &allCarsColors[static_cast<size_t>(i)];
}

// Only grows the list: with 7 records, three default ones are appended, while records beyond
// kCarCount are kept. The |= has no short circuit, so each record is normalized even after an
// earlier one has changed.
bool SaveData::Normalize() {
    bool changed = false;
    if (allCarsColors.size() < static_cast<size_t>(kCarCount)) {
        allCarsColors.resize(kCarCount);
        changed = true;
    }
    for (CarColors& c : allCarsColors)
        changed |= c.NormalizeCheckColor();
    return changed;
}
