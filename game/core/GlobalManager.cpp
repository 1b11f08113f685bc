// GlobalManager: the one instance, made on first use.
#include "core/GlobalManager.h"

#include "engine/ProcessState.h"

std::unique_ptr<GlobalManager> GlobalManager::instance;

GlobalManager& GlobalManager::Instance() {
    // A fresh process has no instance; after a reset the next access makes one with the defaults.
    [[maybe_unused]] static const bool kGlobalManagerRegistered =
        engine::RegisterProcessStateReset([] { instance.reset(); });
    if (!instance) instance = std::make_unique<GlobalManager>();
    return *instance;
}
