// GameConstraints: the process-wide flag that makes start-up run once.
#pragma once

#include <memory>

class GameConstraints {
public:
    // The one instance, made on first use. Never null.
    static GameConstraints& Instance();

    // Set once GameStart has loaded the save file.
    bool Initialized = false;

private:
    static std::unique_ptr<GameConstraints> instance;
};
