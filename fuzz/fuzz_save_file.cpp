// Fuzz target: the save file. The input is the text of SavedGame.json; it goes through the record
// reader alone and through a whole load from the data folder.
#include "FuzzSupport.h"

#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "engine/Application.h"
#include "engine/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using fuzzsupport::Check;

// What every loaded record must look like, whatever the file held.
void CheckLoadedShape(const SaveData& d) {
    Check(d.allCarsColors.size() >= static_cast<size_t>(SaveData::kCarCount), "fewer than ten car records");
    for (const CarColors& c : d.allCarsColors)
        Check(c.CheckColor.size() == static_cast<size_t>(CarColors::kColorCount), "CheckColor not six slots");
    int car = d.SelectedCarIndex(SaveData::kCarCount);
    Check(car >= 0 && car < SaveData::kCarCount, "SelectedCarIndex out of range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    engine::Application::SetPersistentDataPath(fuzzsupport::MakeDataFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // 1. The reader: a record it accepts writes back to a text that reads as the same record.
    SaveData parsed;
    const bool readable = QX_SaveLoad::FromJson(text, parsed);
    if (readable) {
        const std::string written = QX_SaveLoad::ToJson(parsed);
        SaveData again;
        std::string why;
        Check(QX_SaveLoad::FromJson(written, again, &why), "written record does not read back");
        Check(QX_SaveLoad::ToJson(again) == written, "written record reads back different");
    }

    // 2. The load: the raw text as the save file. Tampered or broken files reset the progress; either
    // way the game has a usable record afterwards.
    const std::string path = QX_SaveLoad::GetSavePath();
    Check(engine::WriteFileAtomic(path, text), "cannot write the save file");
    SaveData::Instance.reset();
    QX_SaveLoad::LoadProgress();
    Check(SaveData::Instance != nullptr, "no record after LoadProgress");
    CheckLoadedShape(*SaveData::Instance);

    // 3. The record saved by the game itself loads again with nothing lost.
    if (readable) {
        SaveData::Instance = std::make_unique<SaveData>(parsed);
        Check(QX_SaveLoad::SaveProgress(), "SaveProgress failed");
        const std::string hash = SaveData::Instance->hashOfSaveData;
        SaveData::Instance.reset();
        QX_SaveLoad::LoadProgress();
        Check(SaveData::Instance != nullptr, "no record after reloading a save");
        Check(SaveData::Instance->hashOfSaveData == hash, "a save the game wrote was reset on load");
        SaveData expected = parsed;
        expected.hashOfSaveData = hash;
        expected.Normalize();
        Check(QX_SaveLoad::ToJson(*SaveData::Instance) == QX_SaveLoad::ToJson(expected),
              "a saved record loads back different");
        CheckLoadedShape(*SaveData::Instance);
    }
    SaveData::Instance.reset();
    return 0;
}
