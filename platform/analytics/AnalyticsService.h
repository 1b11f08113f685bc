// AnalyticsService: the stand-in analytics service. Every event becomes one JSON line in
// analytics.jsonl in the data folder: {"name": ..., "time": ..., params..., "user_properties": {...}}.
#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

// Raised by LogEvent when an event cannot be recorded.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // A log that has reached this size is moved to "analytics.jsonl.1" (replacing the one before)
    // and a new one is started, so the events of a long life never fill the device.
    static constexpr long long kMaxFileBytes = 1 << 20;
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    // Checks (and in a real service repairs) what the service needs; the answer arrives on the
    // service worker. The stand-in answers with the simulated status.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SetSimulatedDependencyStatus(DependencyStatus status);

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();
    // An empty value removes the property.
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetSessionTimeoutDuration(std::chrono::seconds timeout);
    static std::chrono::seconds SessionTimeoutDuration();

    // Appends one line. Throws AnalyticsError for an empty name, a parameter named "name", "time"
    // or "user_properties", after a dependency check has answered anything but Available, and when
    // the file cannot be written. Does nothing while collection is off.
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters);

    // The data folder joined with "analytics.jsonl".
    static std::string LogFilePath();
    // Seconds stamped into each line; the game's real time since start by default.
    static void SetTimeSource(std::function<double()> source);
};

} // namespace analytics
