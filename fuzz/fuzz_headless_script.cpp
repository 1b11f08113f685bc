// Fuzz target: headless scripts. The input is a script; it is split into lines, and the lines are
// carried out with the engine's commands against an empty world.
#include "FuzzSupport.h"

#include "engine/ProcessState.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::Check;
using namespace engine::headless;

// A script may rightly ask for hours of game time; the fuzzer only needs the commands to run, so
// long waits are cut to a short one (a whole run stays within this many frames).
constexpr double kFrameBudget = 120;

CommandTable& Table() {
    static CommandTable table = [] {
        CommandTable t;
        RegisterEngineCommands(t);
        return t;
    }();
    return table;
}

// Frames the line may run for: a wait, a frame count or an until's timeout (300 s unless given).
double FramesAsked(const ScriptLine& line, double fps) {
    std::string ignored;
    double seconds = 0;
    long long frames = 0;
    if (line.command == "until" && !line.args.empty()) {
        const size_t withTimeout = line.args[0] == "scene" ? 3 : 2;
        if (line.args.size() != withTimeout) return 300 * fps + 1;
        return ArgDouble(line.args.back(), &seconds, &ignored) && seconds > 0 ? seconds * fps + 1 : 0;
    }
    if (line.args.size() != 1) return 0;
    if (line.command == "wait" && ArgDouble(line.args[0], &seconds, &ignored) && seconds > 0)
        return seconds * fps + 1;
    if (line.command == "frames" && ArgInt(line.args[0], &frames, &ignored) && frames > 0)
        return static_cast<double>(frames);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::istringstream in(text);
    std::vector<std::string> errors;
    const std::vector<ScriptLine> lines = ParseScript(in, &errors);
    int previous = 0;
    for (const ScriptLine& line : lines) {
        Check(!line.command.empty(), "a parsed line without a command");
        Check(line.number > previous, "line numbers out of order");
        previous = line.number;
    }
    // Each line of text gives at most one command or one error.
    Check(lines.size() + errors.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n') + 1),
          "more commands and errors than lines");

    engine::ResetProcessState();
    fuzzsupport::QuietLog();
    {
        engine::World world;
        engine::AddStandardSystems(world);
        std::ostringstream out;
        Runner runner(world, Table(), out);
        double budget = kFrameBudget;
        for (const ScriptLine& line : lines) {
            if (runner.quitRequested) break;
            const double asked = FramesAsked(line, runner.fps());
            if (asked > budget) {
                runner.Frames(1);
                continue;
            }
            budget -= asked;
            runner.Execute(line);
        }
    }
    engine::ResetProcessState();
    return 0;
}
