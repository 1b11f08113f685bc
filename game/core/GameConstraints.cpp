// GameConstraints: the one instance, made on first use.
#include "core/GameConstraints.h"

#include "engine/ProcessState.h"

// Holds one lazily made object; a process-state reset destroys it, so the next access makes
// another with Initialized false and start-up can run again.
std::unique_ptr<GameConstraints> GameConstraints::instance;

GameConstraints& GameConstraints::Instance() {
    [[maybe_unused]] static const bool kGameConstraintsRegistered =
        engine::RegisterProcessStateReset([] { instance.reset(); });
    if (!instance) instance = std::make_unique<GameConstraints>();
    return *instance;
}
