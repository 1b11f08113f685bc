// GameStart: makes the save record and loads the save file once per process, on creation.
#pragma once

#include "engine/Component.h"

class GameStart : public engine::Component {
public:
    void Awake() override;

    // Makes a fresh record, loads the file over it, marks start-up done and gives every car colour 0.
    void InitializeGame();
    // Every car owns its free colour 0; cars that already own it are left as they are.
    void SetupCarColors();
};
