// The analytics stand-in: one JSON line per event, appended to the data folder's analytics.jsonl.
#include "analytics/AnalyticsService.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "gameservices/ServiceWorker.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace analytics {
namespace {

// Turns each event into one JSON line and appends it to a size-limited log file. LogEvent
// validates the event, consults the last dependency answer and the collection switch, merges in
// the user properties, then hands the text to AppendLine, which rotates the file when needed and
// writes. The settings live in one State behind a mutex that LogEvent holds through the file
// write, so threads logging together take turns. Dependency checks answer from a worker job, and
// their result affects only the events logged after it.
constexpr std::chrono::seconds kDefaultSessionTimeout{30 * 60};

struct State {
    std::mutex mutex;
    DependencyStatus simulated = DependencyStatus::Available;
    // Empty until a check has answered, and an empty value does not block logging.
    std::optional<DependencyStatus> checked; // the last answer given
    bool collectionEnabled = true;
    nlohmann::ordered_json userProperties = nlohmann::ordered_json::object();
    std::chrono::seconds sessionTimeout = kDefaultSessionTimeout;
    std::function<double()> timeSource;
};

State& S() {
    static State* state = new State(); // outlives a job still running at exit
    return *state;
}

[[maybe_unused]] const bool kAnalyticsServiceRegistered = engine::RegisterProcessStateReset([] {
    // Fields are reset one by one because the mutex cannot be assigned. A field added to State
    // needs its default restored here as well.
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.simulated = DependencyStatus::Available;
    s.checked.reset();
    s.collectionEnabled = true;
    s.userProperties = nlohmann::ordered_json::object();
    s.sessionTimeout = kDefaultSessionTimeout;
    s.timeSource = nullptr;
});

// Takes the code as an argument so a caller can save errno before another call overwrites it.
std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Returns a descriptor the caller must close, and fills st from that open file rather than from
// the path. Opened for reading too, because AppendLine looks at the last byte.
int OpenLog(const std::string& path, struct stat& st) {
    // A link planted in the data folder is not followed, and only a regular file is appended to
    // (O_NONBLOCK keeps a FIFO from stalling the open).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) throw AnalyticsError("cannot open '" + path + "': " + ErrnoText(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw AnalyticsError("cannot write '" + path + "': not a regular file");
    }
    return fd;
}

// Appends with one write on an O_APPEND descriptor, so lines never interleave. A line torn by a
// crash is closed off with a newline before the next one, so a reader loses that line only.
void AppendLine(const std::string& path, std::string line) {
    struct stat st {};
    int fd = OpenLog(path, st);
    // Checked before the append, so a file may pass the limit by its last line: at 1,048,575 bytes
    // it still takes a whole line, and the next call moves it aside.
    if (st.st_size >= AnalyticsService::kMaxFileBytes) {
        ::close(fd);
        const std::string old = path + ".1";
        if (::rename(path.c_str(), old.c_str()) != 0)
            throw AnalyticsError("cannot move '" + path + "' to '" + old + "': " + ErrnoText(errno));
        // The old descriptor would follow the renamed file, so a new one is opened. This also
        // refreshes st, whose size the next check relies on.
        fd = OpenLog(path, st);
    }
    if (st.st_size > 0) {
        // Starts as a newline so that a failed read adds nothing.
        char last = '\n';
        // If the file ends in a partial record, the text becomes newline, record, newline. The
        // extra newline travels in the same buffer as the record.
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
    }
    line.push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        // Interrupted before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since close may change errno.
            int err = errno;
            ::close(fd);
            throw AnalyticsError("cannot write '" + path + "': " + ErrnoText(err));
        }
        // Handles a short write: if 60 of 100 bytes went out, the next pass sends the remaining
        // 40.
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators.
    return "UnavailableOther";
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    gameservices::ServiceWorker::Instance().Post([done = std::move(done)] {
        DependencyStatus status;
        {
            std::lock_guard lock(S().mutex);
            // Read when the job runs, so a status set after the call but before the job still
            // counts. It is recorded before the callback, which may therefore call LogEvent and
            // get the matching result.
            status = S().simulated;
            S().checked = status;
        }
        if (done) done(status);
    });
}

void AnalyticsService::SetSimulatedDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(S().mutex);
    // Does not touch the recorded answer; LogEvent notices the change only after another check.
    S().simulated = status;
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().collectionEnabled = enabled;
}

bool AnalyticsService::AnalyticsCollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().collectionEnabled;
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(S().mutex);
    // Removing a property that was never set does nothing.
    if (value.empty())
        S().userProperties.erase(name);
    else
        S().userProperties[name] = value;
}

void AnalyticsService::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
    std::lock_guard lock(S().mutex);
    S().sessionTimeout = timeout;
}

std::chrono::seconds AnalyticsService::SessionTimeoutDuration() {
    std::lock_guard lock(S().mutex);
    return S().sessionTimeout;
}

void AnalyticsService::LogEvent(const std::string& name) {
    LogEvent(name, nlohmann::ordered_json::object());
}

void AnalyticsService::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (name.empty()) throw AnalyticsError("event name must not be empty");
    if (!parameters.is_object())
        throw AnalyticsError("event parameters of '" + name + "' must be a JSON object");
    std::lock_guard lock(S().mutex);
    State& s = S();
    // Comes before the collection switch, so an unavailable service throws even while collection
    // is off.
    if (s.checked && *s.checked != DependencyStatus::Available)
        throw AnalyticsError(std::string("analytics is unavailable: ") + DependencyStatusName(*s.checked));
    if (!s.collectionEnabled) return;

    // The time source runs with the lock held, so it must not call methods of this class that take
    // the lock.
    double seconds = s.timeSource ? s.timeSource() : engine::Time::realtimeSinceStartup();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["name"] = name;
    // Rounds to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
    line["time"] = std::round(seconds * 1000.0) / 1000.0;
    for (const auto& [key, value] : parameters.items()) {
        // These keys would overwrite the line's own fields. The throw comes before the file is
        // touched, so no partial event is recorded.
        if (key == "name" || key == "time" || key == "user_properties")
            throw AnalyticsError("event '" + name + "' uses the reserved parameter name '" + key + "'");
        line[key] = value;
    }
    if (!s.userProperties.empty()) line["user_properties"] = s.userProperties;

    std::string error;
    // Opening the log can create the file but not its folder, so the folder has to be ready first.
    if (!engine::Application::PrepareDataFolder(&error)) throw AnalyticsError(error);
    // Without an indent argument dump gives a single line, and line breaks inside strings are
    // escaped, which keeps one event per line.
    AppendLine(LogFilePath(), line.dump());
}

std::string AnalyticsService::LogFilePath() {
    return engine::PathJoin(engine::Application::persistentDataPath(), kFileName);
}

void AnalyticsService::SetTimeSource(std::function<double()> source) {
    std::lock_guard lock(S().mutex);
    // An empty function brings back the default clock.
    S().timeSource = std::move(source);
}

} // namespace analytics
