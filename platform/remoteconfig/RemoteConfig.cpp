// The remote-configuration stand-in: defaults, fetched and active tables behind one lock.
#include "remoteconfig/RemoteConfig.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace remoteconfig {
namespace {

using Table = std::map<std::string, std::string>;

// Keeps three string tables (defaults, fetched and active) behind one mutex and answers lookups
// from them. Setting defaults, fetching and activating are posted as jobs to the service worker,
// while lookups and status reads take the lock on the calling thread. A successful fetch only
// parks its table in `fetched`; GetValue sees it after ActivateAsync has moved it to `active`.
// Callbacks run once the lock is released, because the mutex is not recursive and a callback may
// call back into this class.
struct State {
    std::mutex mutex;
    Table defaults;
    Table active;
    std::optional<Table> fetched; // fetched and not yet activated
    ConfigInfo info;
    // Id of the latest FetchAsync call. A job compares its own id with this one to learn whether
    // it may still publish its result.
    uint64_t newestFetch = 0;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess;
    // A copy apart from `fetched`, because activation moves that table away while a later cached
    // fetch still needs the values.
    Table lastSuccessValues;
    std::string sourceOverride;
};

State& S() {
    static State* state = new State(); // outlives a job still running at exit
    return *state;
}

// Clears field by field under the lock instead of assigning a new State, since a mutex cannot be
// assigned.
[[maybe_unused]] const bool kRemoteConfigRegistered = engine::RegisterProcessStateReset([] {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.defaults.clear();
    s.active.clear();
    s.fetched.reset();
    s.info = ConfigInfo{};
    s.newestFetch = 0;
    s.lastSuccess.reset();
    s.lastSuccessValues.clear();
    s.sourceOverride.clear();
});

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Matches the whole text without trimming: "ON" gives true, while " true" and "2" give nothing.
std::optional<bool> ParseBool(const std::string& text) {
    std::string t = Lower(text);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

// A reason of None marks success, and only then does `values` count; otherwise `message` explains
// the failure.
struct FetchOutcome {
    FetchFailureReason reason = FetchFailureReason::None;
    std::string message;
    Table values;
};

FetchOutcome ReadSource(const std::string& path) {
    FetchOutcome out;
    std::string error;
    auto text = engine::ReadFile(path, &error);
    if (!text) {
        // No file is the usual case; a file that is there but cannot be read is a broken one.
        struct stat st {};
        // errno is read only after lstat has failed. lstat does not follow links, so a dangling
        // link counts as present and gives BadConfig; ENOTDIR covers a path whose parent is a
        // plain file.
        const bool missing = ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
        out.reason = missing ? FetchFailureReason::NoConfig : FetchFailureReason::BadConfig;
        out.message = missing ? "no remote configuration at '" + path + "': " + error
                              : "remote configuration '" + path + "' is not used: " + error;
        return out;
    }
    auto values = RemoteConfig::ParseValues(*text);
    if (!values) {
        out.reason = FetchFailureReason::BadConfig;
        out.message = "remote configuration '" + path + "' is not a JSON object (or is nested too deep)";
        return out;
    }
    out.values = std::move(*values);
    return out;
}

} // namespace

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::NoFetchYet:
        return "NoFetchYet";
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "NoFetchYet";
}

bool ConfigValue::IsBoolean() const {
    return ParseBool(stringValue).has_value();
}

// Both "off" and "maybe" give false here; IsBoolean tells the two apart.
bool ConfigValue::BooleanValue() const {
    return ParseBool(stringValue).value_or(false);
}

void RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults,
                                    std::function<void()> done) {
    gameservices::ServiceWorker::Instance().Post([defaults = std::move(defaults), done = std::move(done)] {
        {
            std::lock_guard lock(S().mutex);
            // Clearing and refilling happen under one lock, so GetValue cannot see a half-filled
            // table.
            S().defaults.clear();
            for (const auto& [key, value] : defaults)
                S().defaults[key] = value; // a repeated key keeps its last value
        }
        if (done) done();
    });
}

gameservices::ServiceTaskPtr
RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration,
                         std::function<void(gameservices::ServiceTaskPtr)> done) {
    auto task = std::make_shared<gameservices::ServiceTask>();
    // What the device and the game know is read here, on the caller's thread.
    bool online = engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
    // SourceFile takes the same mutex, so it has to be called before the locked block below. The
    // job keeps this path even if SetSourceFile is called before it runs.
    std::string path = SourceFile();
    uint64_t id;
    bool cached = false;
    {
        std::lock_guard lock(S().mutex);
        // The new id and the Pending status are set under one lock, so the reported status belongs
        // to the newest fetch.
        id = ++S().newestFetch;
        S().info.lastFetchStatus = LastFetchStatus::Pending;
        S().info.lastFetchFailureReason = FetchFailureReason::None;
        S().info.failureMessage.clear();
        // With a lifetime of 3600 s and a success 600 s ago the fetch is cached; a zero or
        // negative lifetime, or no success so far, makes it read the source.
        cached = cacheExpiration.count() > 0 && S().lastSuccess &&
                 std::chrono::steady_clock::now() - *S().lastSuccess < cacheExpiration;
    }
    gameservices::ServiceWorker::Instance().Post([task, done = std::move(done), online, path, id, cached] {
        FetchOutcome outcome;
        // Tested before the network state, so cached values are served offline too.
        if (cached) {
            std::lock_guard lock(S().mutex);
            outcome.values = S().lastSuccessValues;
        } else if (!online) {
            outcome.reason = FetchFailureReason::NoNetwork;
            outcome.message = "no network connection";
        } else {
            // The file is read and parsed with no lock held, so lookups do not wait for the disk.
            outcome = ReadSource(path);
        }
        {
            std::lock_guard lock(S().mutex);
            State& s = S();
            // Only the newest fetch decides what the service reports; an older one that ends
            // later must not overwrite it.
            if (id == s.newestFetch) {
                if (outcome.reason == FetchFailureReason::None) {
                    s.info = ConfigInfo{LastFetchStatus::Success, FetchFailureReason::None, {}};
                    // Copied, not moved, because the same values are stored again below. This
                    // replaces an earlier fetched table that was not activated.
                    s.fetched = outcome.values;
                    s.lastSuccess = std::chrono::steady_clock::now();
                    s.lastSuccessValues = outcome.values;
                } else {
                    // A failure leaves `fetched` and the last success alone, so earlier values can
                    // still be activated or reused.
                    s.info = ConfigInfo{LastFetchStatus::Failure, outcome.reason, outcome.message};
                }
            }
        }
        // The task reports its own outcome even when a newer fetch has kept it out of the shared
        // state, so it can differ from Info(). It completes before `done` sees it.
        if (outcome.reason == FetchFailureReason::None)
            task->Succeed();
        else
            task->Fail(outcome.message);
        if (done) done(task);
    });
    return task;
}

ConfigInfo RemoteConfig::Info() {
    std::lock_guard lock(S().mutex);
    return S().info;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    gameservices::ServiceWorker::Instance().Post([done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(S().mutex);
            if (S().fetched) {
                S().active = std::move(*S().fetched);
                // A moved-from optional still holds a value; without the reset a second activation
                // would report true and replace `active` with the leftover table.
                S().fetched.reset();
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(S().mutex);
    // Presence decides, not content: an active key holding "" (from a JSON null) still hides its
    // default.
    if (auto it = S().active.find(key); it != S().active.end()) return {it->second, ValueSource::Remote};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {it->second, ValueSource::Default};
    return {};
}

std::optional<Table> RemoteConfig::ParseValues(const std::string& text) {
    // A value that is not a string is kept as its JSON text, and that writer recurses once per level:
    // a file nested deeper than the shared limit is refused as a bad one, before it is parsed.
    if (!engine::JsonNestedWithin(text)) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into an empty result.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Table values;
    for (const auto& [key, value] : json.items()) {
        // Strings are taken raw because dump would add quotes. For example
        // {"a":"x","b":null,"c":[1,2]} gives a = x, b = empty and c = [1,2].
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_null())
            values[key] = "";
        else
            values[key] = value.dump();
    }
    return values;
}

void RemoteConfig::SetSourceFile(const std::string& path) {
    std::lock_guard lock(S().mutex);
    S().sourceOverride = path;
}

std::string RemoteConfig::SourceFile() {
    {
        std::lock_guard lock(S().mutex);
        if (!S().sourceOverride.empty()) return S().sourceOverride;
    }
    return engine::PathJoin(engine::Application::persistentDataPath(), kFileName);
}

} // namespace remoteconfig
