// The headless runner's `autopilot` command.
#include "autopilot/AutopilotCommands.h"

#include "autopilot/Autopilot.h"

#include "engine/headless/Runner.h"

// Adds one table entry that takes at most one word. With a word it switches the autopilot and
// prints nothing; without one it changes nothing and prints the status as JSON.
void RegisterAutopilotCommands(engine::headless::CommandTable& table) {
    using engine::headless::Runner;
    table.Add({"autopilot", "autopilot [on|off]", 0, 1, [](Runner& r, const auto& a, std::string* e) {
                   if (!a.empty()) {
                       // Matches the exact lower-case words, so "On" fills the error text and
                       // returns false before the autopilot is touched.
                       if (a[0] != "on" && a[0] != "off") {
                           *e = "autopilot needs 'on' or 'off', not '" + a[0] + "'";
                           return false;
                       }
                       Autopilot::SetOn(a[0] == "on");
                       return true;
                   }
                   Autopilot* live = Autopilot::Live();
                   nlohmann::ordered_json j;
                   j["autopilot"] = live != nullptr;
                   // With no live autopilot the output holds just the false flag.
                   if (live) {
                       j["state"] = live->state;
                       j["target"] = live->target ? live->target->name : std::string();
                       j["reversals"] = live->reversals;
                   }
                   r.PrintJson(j);
                   return true;
               }});
}
