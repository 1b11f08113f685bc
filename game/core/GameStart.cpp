// GameStart: start-up of the save record, once per process.
#include "core/GameStart.h"

#include "core/GameConstraints.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"

#include <algorithm>

void GameStart::Awake() {
    // Any scene may hold a GameStart; only the first one of the process does the work.
    if (!GameConstraints::Instance().Initialized) InitializeGame();
}

void GameStart::InitializeGame() {
    SaveData::Instance = std::make_unique<SaveData>();
    QX_SaveLoad::LoadProgress();
    GameConstraints::Instance().Initialized = true;
    SetupCarColors();
}

void GameStart::SetupCarColors() {
    SaveData* record = SaveData::Live();
    if (!record) return;
    for (CarColors& car : record->allCarsColors) {
        auto& owned = car.carUnlockColors;
        if (std::find(owned.begin(), owned.end(), 0) != owned.end()) continue;
        owned.push_back(0);
        car.LastSelectedColor = 0;
        car.NormalizeCheckColor();
        car.CheckColor[0] = true;
    }
}
