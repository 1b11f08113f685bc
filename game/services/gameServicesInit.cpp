// gameServicesInit: the core's start-up runs on the service worker; this waits for it each frame.
#include "services/gameServicesInit.h"

#include "engine/Inspector.h"
#include "gameservices/GamingServices.h"

#include <functional>

void gameServicesInit::Start() {
    StartCoroutine(InitializeServices(), "InitializeServices");
}

engine::Coroutine gameServicesInit::InitializeServices() {
    auto task = gameservices::GamingServices::InitializeAsync(
        gameservices::InitializationOptions().SetEnvironmentName(environment));
    // Named, not a temporary inside the co_await: GCC 12 destroys such a temporary's captures twice.
    std::function<bool()> finished = [task] { return task->IsCompleted(); };
    co_await engine::WaitUntil(finished);
    // A failed start-up is ignored: nothing in the game depends on the core.
}

void gameServicesInit::Inspect(engine::Inspector& in) const {
    in.Field("environment", environment);
}
