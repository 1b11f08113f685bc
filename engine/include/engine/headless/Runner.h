// The headless runner: plays a line-oriented script against the world on the manual clock.
//
// The command table is one object; each layer adds its commands through a registration function
// (see app/HeadlessCommands.cpp for the full list).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class World;
class Entity;
} // namespace engine

namespace engine::headless {

// One script line split into words; "double quotes" keep spaces inside one word.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

// Splits a script into lines; blank lines and '#' comments are dropped. A malformed line
// (an unterminated quote) becomes an entry in *errors with its line number.
std::vector<ScriptLine> ParseScript(std::istream& in, std::vector<std::string>* errors);
// One line; false with a reason when it cannot be split.
bool ParseLine(const std::string& text, int number, ScriptLine* out, std::string* error);

class Runner;

struct Command {
    std::string name;
    std::string usage; // e.g. "wait SECONDS"
    int minArgs = 0;
    int maxArgs = 0;
    // Returns false with a reason in *error when the line cannot be carried out.
    std::function<bool(Runner&, const std::vector<std::string>& args, std::string* error)> run;
    // What the command changes is no input a tape records (the random draws, the simulated
    // services): a recording keeps the line, and its replay carries it out again at the same point.
    bool replayed = false;
};

class CommandTable {
public:
    void Add(Command c);
    const Command* Find(const std::string& name) const;
    const std::map<std::string, Command>& All() const { return commands_; }

private:
    std::map<std::string, Command> commands_;
};

// The engine's own commands: wait, frames, until, click, press, release, drag, key, show, audit, scene,
// prefs, seed, quit.
void RegisterEngineCommands(CommandTable& table);

class Runner {
public:
    Runner(World& world, const CommandTable& table, std::ostream& out, double fps = 60.0);

    World& world() { return world_; }
    std::ostream& out() { return out_; }
    double fps() const { return fps_; }

    // Runs the frame loop for this many seconds of manual time (whole frames, at least one).
    void Wait(double seconds);
    void Frames(int n);

    // Carries out one line; an error prints one "error:" line and the script goes on.
    void Execute(const ScriptLine& line);
    // Runs a whole script until its end or `quit` (or the game asked to quit).
    void Run(const std::vector<ScriptLine>& lines);

    // Prints one JSON object as one line.
    void PrintJson(const nlohmann::ordered_json& j);
    void PrintError(int lineNumber, const std::string& reason);

    // Resolves a PATH argument; nullptr with a reason when missing or ambiguous.
    Entity* Resolve(const std::string& path, std::string* error);

    bool quitRequested = false;
    int errorCount = 0;

private:
    World& world_;
    const CommandTable& table_;
    std::ostream& out_;
    double fps_;
};

// Argument helpers for commands: false with a reason when the word is not a number.
bool ArgDouble(const std::string& s, double* out, std::string* error);
bool ArgInt(const std::string& s, long long* out, std::string* error);

// The JSON that `show` prints for an entity.
nlohmann::ordered_json DescribeEntity(Entity* e);

} // namespace engine::headless
