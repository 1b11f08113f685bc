// RemoteConfig: the stand-in remote-configuration service. The "server" is a JSON object of
// key -> value in remote_config.json in the data folder, or in the file given by SetSourceFile.
#pragma once

#include "gameservices/ServiceTask.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace remoteconfig {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, NoNetwork, NoConfig, BadConfig };
enum class ValueSource { Static, Default, Remote };

const char* LastFetchStatusName(LastFetchStatus status);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::string failureMessage;
};

struct ConfigValue {
    std::string stringValue;
    ValueSource source = ValueSource::Static;

    // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", in any case.
    bool IsBoolean() const;
    // False for text that is not a boolean (as for a key nobody knows).
    bool BooleanValue() const;
};

class RemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";

    // Replaces the defaults table; `done` runs on the service worker once it is in place.
    static void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                                 std::function<void()> done = nullptr);

    // Fetches on the service worker. With a cache lifetime of zero the source is always read;
    // otherwise values fetched successfully within the lifetime are reused. The task fails (and the
    // last fetch status reads Failure) without a network, without a source file, or when the file
    // is not a JSON object. Until the newest fetch ends, the last fetch status reads Pending.
    // `done` runs on the worker after the task completed.
    static gameservices::ServiceTaskPtr
    FetchAsync(std::chrono::seconds cacheExpiration,
               std::function<void(gameservices::ServiceTaskPtr)> done = nullptr);

    static ConfigInfo Info();

    // Makes the last fetched values the ones GetValue returns; `done(true)` when there were fetched
    // values not yet active, `done(false)` otherwise. Runs on the service worker.
    static void ActivateAsync(std::function<void(bool)> done = nullptr);

    // The activated value, else the default, else an empty static value.
    static ConfigValue GetValue(const std::string& key);

    // Where fetches read from; empty (the default) means the data folder's remote_config.json.
    static void SetSourceFile(const std::string& path);
    static std::string SourceFile();

    // The key -> value table in a configuration file's text, as a fetch reads it: strings as they
    // are, null as "", any other value as its JSON text. Nothing when the text is not a JSON object,
    // or nests values more than 64 levels deep (the object itself counts as one).
    static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& text);
};

} // namespace remoteconfig
