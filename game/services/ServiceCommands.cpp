// The services' headless commands. Each one that makes the ad network raise notices waits until the
// service worker has delivered them, so the game sees them on the next frame in every run.
#include "services/ServiceCommands.h"

#include "ads/AdNetwork.h"
#include "analytics/AnalyticsService.h"
#include "core/QX_SaveLoad.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "gameservices/ServiceWorker.h"

#include <ostream>

namespace {

// Turns command words into calls on the ad network, the device's connection state and the files on
// disk. Each handler returns true on success, or false after putting a message in the error
// string. The on/off words and the printing of files are handled by two shared helpers, so the
// commands differ mainly in what they call.
bool OnOff(const std::string& word, bool* out, std::string* error) {
    if (word == "on" || word == "off") {
        *out = word == "on";
        return true;
    }
    *error = "expected on or off, not '" + word + "'";
    return false;
}

bool PrintFile(engine::headless::Runner& r, const std::string& path, bool missingIsEmpty,
               std::string* error) {
    if (!engine::FileExists(path)) {
        // An absent event log counts as empty output and succeeds, while an absent save file is an
        // error.
        if (missingIsEmpty) return true;
        *error = "no file at " + path;
        return false;
    }
    std::string why;
    auto text = engine::ReadFile(path, &why);
    if (!text) {
        *error = why;
        return false;
    }
    r.out() << *text;
    // Text without a final newline gets one, so the next output starts on its own line; an empty
    // file prints nothing.
    if (!text->empty() && text->back() != '\n') r.out() << '\n';
    r.out() << std::flush;
    return true;
}

} // namespace

void RegisterServiceCommands(engine::headless::CommandTable& table) {
    table.Add({"ad", "ad fill on|off | ad watch | ad close", 1, 2,
               [](engine::headless::Runner&, const std::vector<std::string>& a, std::string* e) {
                   if (a[0] == "fill") {
                       bool fill;
                       // The size test comes first, so a[1] is read only when it exists. "ad fill"
                       // alone has size 1, skips OnOff and gets the usage text, while "ad fill
                       // maybe" keeps OnOff's own message.
                       if (a.size() != 2 || !OnOff(a[1], &fill, e)) {
                           if (a.size() != 2) *e = "usage: ad fill on|off";
                           return false;
                       }
                       ads::AdNetwork::SetFill(fill);
                       return true;
                   }
                   if (a.size() != 1 || (a[0] != "watch" && a[0] != "close")) {
                       *e = "usage: ad fill on|off | ad watch | ad close";
                       return false;
                   }
                   bool ok = a[0] == "watch" ? ads::AdNetwork::Watch(e) : ads::AdNetwork::Close(e);
                   if (ok) gameservices::ServiceWorker::Instance().Flush();
                   return ok;
               },
               true});
    table.Add({"net", "net on|off", 1, 1,
               [](engine::headless::Runner&, const std::vector<std::string>& a, std::string* e) {
                   bool online;
                   if (!OnOff(a[0], &online, e)) return false;
                   engine::Device::SetInternetReachable(online);
                   return true;
               },
               true});
    table.Add({"save", "save", 0, 0,
               [](engine::headless::Runner& r, const std::vector<std::string>&, std::string* e) {
                   return PrintFile(r, QX_SaveLoad::GetSavePath(), false, e);
               }});
    table.Add({"events", "events", 0, 0,
               [](engine::headless::Runner& r, const std::vector<std::string>&, std::string* e) {
                   return PrintFile(r, analytics::AnalyticsService::LogFilePath(), true, e);
               }});
}
