// Fuzz target: the remote-configuration file. The input is the text of remote_config.json; it is
// read alone, then fetched and activated through the service as the game does at start-up.
#include "FuzzSupport.h"

#include "engine/Device.h"
#include "engine/FileIO.h"
#include "gameservices/ServiceWorker.h"
#include "remoteconfig/RemoteConfig.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzzsupport::Check;
using remoteconfig::RemoteConfig;

std::string gSource;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    gSource = engine::PathJoin(fuzzsupport::MakeDataFolder(), RemoteConfig::kFileName);
    RemoteConfig::SetSourceFile(gSource);
    engine::Device::SetInternetReachable(true);
    // Jobs run on this thread when pumped, so one input is one complete, repeatable run.
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto values = RemoteConfig::ParseValues(text);
    if (values) {
        for (const auto& [key, value] : *values) {
            remoteconfig::ConfigValue v{value, remoteconfig::ValueSource::Remote};
            // Text that is not a boolean reads as false, like a key nobody knows.
            if (!v.IsBoolean()) Check(!v.BooleanValue(), "a non-boolean value reads as true");
        }
    }

    auto& worker = gameservices::ServiceWorker::Instance();
    Check(engine::WriteFileAtomic(gSource, text), "cannot write the configuration file");
    auto task = RemoteConfig::FetchAsync(std::chrono::seconds(0));
    worker.Pump();
    Check(task->IsCompleted(), "a fetch did not finish");
    Check(task->IsFaulted() == !values, "a fetch disagrees with the file's reading");
    const auto info = RemoteConfig::Info();
    if (!values) {
        Check(info.lastFetchStatus == remoteconfig::LastFetchStatus::Failure &&
                  info.lastFetchFailureReason == remoteconfig::FetchFailureReason::BadConfig,
              "a broken file is not reported as a bad configuration");
        return 0;
    }
    Check(info.lastFetchStatus == remoteconfig::LastFetchStatus::Success, "a good file is not a success");
    bool activated = false;
    RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
    worker.Pump();
    Check(activated, "fetched values were not activated");
    for (const auto& [key, value] : *values) {
        auto v = RemoteConfig::GetValue(key);
        Check(v.source == remoteconfig::ValueSource::Remote && v.stringValue == value,
              "an activated value reads differently");
    }
    return 0;
}
