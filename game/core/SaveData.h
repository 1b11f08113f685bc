// SaveData: the player's persisted progress record, written whole to the save file.
#pragma once

#include "core/CarColors.h"

#include "engine/Log.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class SaveData {
public:
    // Cars in the game; allCarsColors holds one record per car number.
    static constexpr int kCarCount = 10;

    // The owner of the live record: made by GameStart at start-up (null before that in a fresh
    // process) and replaced whole when a damaged save file resets the progress. Read it through Live.
    static std::unique_ptr<SaveData> Instance;

    // The live record, or nullptr when no save is loaded. It may be replaced by the next load, so
    // keep the pointer only for the current call. A caller that cannot do its work without a record
    // names itself in `who`, and a missing one is logged at `level` as "who: no progress record loaded".
    static SaveData* Live(const char* who = nullptr, engine::LogLevel level = engine::LogLevel::Warning);
    // For the level controllers, which keep a level playable without a loaded save: the live record,
    // or a new default one put in its place (a warning naming `who`) when there is none.
    static SaveData& LiveOrNew(const char* who);

    SaveData();

    // --- persisted fields, in file order ---
    int Level = 1;
    int ValetLevelNumber = 1;
    int easeParkingLevelNumber = 1;
    int spinAvailable = 0;
    int TotalCash = 200;
    bool Music = true;
    int CarReward = 0;
    std::string hashOfSaveData;
    std::vector<int> LevelPlayed;
    bool ruleAlert = false;
    int QualitySetting = 0;
    bool FirstStart = true;
    float GameVolume = 1.0f;
    bool isMusicOn = true;
    bool isSoundEffectOn = true;
    float GameSounds = 1.0f;
    std::string lastSpinTime;
    int ControlSelected = 1;
    bool valetModeUnlock = false;
    bool EaseModeUnlocked = false;
    int DebugHours = 1;
    int Mode2_LastSelectedLevel = 1;
    int Mode3_LastSelectedLevel = 1;
    int Mode4_LastSelectedLevel = 1;
    int currentCamera = 0;
    // Memory only: never written to the file and not covered by the hash.
    std::chrono::system_clock::time_point LastRewardTime = std::chrono::system_clock::time_point::min();
    bool isShowTutorial = false;
    bool isLastLevelPlayed_mode2 = false;
    bool isLastLevelPlayed_mode3 = false;
    std::vector<int> Mode1_UnlockedLevel;
    std::vector<int> colorUnlocked;
    std::vector<int> Mode2_UnlockedLevel;
    std::vector<int> Mode3_UnlockedLevel;
    std::vector<int> PlayerUnlockNumber;
    std::vector<int> TempPlayerNumbers;
    int selectedCar = 0;
    std::vector<CarColors> allCarsColors;

    // --- checked access for values that came from the file ---
    // A file with a valid hash is used as it is, so an index read from it may be out of range.
    // These return the index to use and log a warning when the stored one is not.

    // selectedCar when it names one of `carCount` cars, else car 0 (warning logged); -1 when there
    // are no cars at all.
    int SelectedCarIndex(int carCount) const;
    // The paint record of a car number, or nullptr (warning logged) when there is none.
    CarColors* CarColorsFor(int carNumber);
    // `index` when 0 <= index < count; otherwise -1 with a warning naming `what`.
    static int CheckedIndex(int index, int count, const char* what);

    // Pads allCarsColors to ten records and every CheckColor to six slots; true when anything changed.
    bool Normalize();
};
