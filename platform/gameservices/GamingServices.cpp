// The gaming-services core stand-in: remembers its environment once its start-up has run.
#include "gameservices/GamingServices.h"

#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <mutex>

namespace gameservices {
namespace {

// Runs the core's start-up as a job on the service worker and keeps the outcome in one
// mutex-guarded record. InitializeAsync marks the start and returns a task at once; the posted job
// then checks the name, updates the record and finishes the task. State and EnvironmentName read
// under the same lock.
struct CoreState {
    std::mutex mutex;
    ServicesState state = ServicesState::Uninitialized;
    std::string environment;
};

CoreState& Core() {
    static CoreState* core = new CoreState(); // outlives a job still running at exit
    return *core;
}

[[maybe_unused]] const bool kGamingServicesRegistered = engine::RegisterProcessStateReset([] {
    std::lock_guard lock(Core().mutex);
    Core().state = ServicesState::Uninitialized;
    Core().environment.clear();
});

} // namespace

// Thirty characters pass and 31 do not; "dev-1" is accepted, "Dev" fails on its capital.
bool GamingServices::IsValidEnvironmentName(const std::string& name) {
    if (name.empty() || name.size() > 30) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

ServiceTaskPtr GamingServices::InitializeAsync(const InitializationOptions& options) {
    auto task = std::make_shared<ServiceTask>();
    {
        std::lock_guard lock(Core().mutex);
        // Only a fresh core moves on, so a repeated call cannot pull an initialized one back.
        if (Core().state == ServicesState::Uninitialized) Core().state = ServicesState::Initializing;
    }
    // Copied because the job may run after the caller's options are gone.
    std::string name = options.environmentName;
    ServiceWorker::Instance().Post([task, name] {
        CoreState& core = Core();
        std::lock_guard lock(core.mutex);
        // Tested when the job runs: of two queued calls, the second succeeds without its name
        // being checked once the first has succeeded.
        if (core.state == ServicesState::Initialized) {
            task->Succeed();
            return;
        }
        if (!IsValidEnvironmentName(name)) {
            // Lets a later call try again with another name.
            core.state = ServicesState::Uninitialized;
            task->Fail("invalid environment name '" + name + "'");
            return;
        }
        core.environment = name;
        core.state = ServicesState::Initialized;
        task->Succeed();
    });
    return task;
}

ServicesState GamingServices::State() {
    std::lock_guard lock(Core().mutex);
    return Core().state;
}

std::string GamingServices::EnvironmentName() {
    std::lock_guard lock(Core().mutex);
    return Core().environment;
}

} // namespace gameservices
