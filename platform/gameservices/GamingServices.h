// GamingServices: the stand-in gaming-services core, started once with an environment name.
#pragma once

#include "gameservices/ServiceTask.h"

#include <string>

namespace gameservices {

struct InitializationOptions {
    std::string environmentName;

    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName = std::move(name);
        return *this;
    }
};

enum class ServicesState { Uninitialized, Initializing, Initialized };

class GamingServices {
public:
    // Starts the core on the service worker. The task fails for an environment name that is empty,
    // longer than 30 characters or not made of lower-case letters, digits, '-' and '_'. A second
    // call after a success completes at once with the first environment kept.
    static ServiceTaskPtr InitializeAsync(const InitializationOptions& options);

    static ServicesState State();
    // The environment the core runs in; empty until initialised.
    static std::string EnvironmentName();
    // True when the name would be accepted.
    static bool IsValidEnvironmentName(const std::string& name);
};

} // namespace gameservices
