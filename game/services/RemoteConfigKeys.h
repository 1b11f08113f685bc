// RemoteConfigKeys: one remote-configuration key with the default used until fetched values are active.
#pragma once

#include <string>

struct RemoteConfigKeys {
    std::string name;
    std::string defaultValue;
};
