// The headless runner: script parsing, the command table, and the engine's own commands.
#include "engine/headless/Runner.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/PathLookup.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenAudit.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace engine::headless {

// ----------------------------------------------------------------------------------------------
// Parsing
// ----------------------------------------------------------------------------------------------

bool ParseLine(const std::string& text, int number, ScriptLine* out, std::string* error) {
    // Words are split at blanks, and quotes keep blanks and '#' inside a word: click "Main
    // Menu/Play" # go gives the command click and the single argument Main Menu/Play. On failure
    // out is left untouched.
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (quoted) {
            // There is no escape character, so a quoted part cannot contain a double quote.
            if (ch == '"')
                quoted = false;
            else
                cur += ch;
            continue;
        }
        if (ch == '#') break; // the rest of the line is a comment
        if (ch == '"') {
            quoted = true;
            // Marking the word as begun lets "" count as an empty argument instead of vanishing.
            inWord = true;
            continue;
        }
        // Treating the carriage return as a blank keeps it out of the last word when a script has
        // Windows line ends.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
            continue;
        }
        // A quote does not end the current word, so ab"c d"e becomes the one word abc de.
        cur += ch;
        inWord = true;
    }
    if (quoted) {
        if (error) *error = "unterminated quote";
        return false;
    }
    if (inWord) words.push_back(cur);
    out->number = number;
    // A blank or comment-only line succeeds with an empty command, which ParseScript uses to leave
    // it out.
    out->command.clear();
    out->args.clear();
    if (!words.empty()) {
        out->command = words[0];
        out->args.assign(words.begin() + 1, words.end());
    }
    return true;
}

std::vector<ScriptLine> ParseScript(std::istream& in, std::vector<std::string>* errors) {
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counting happens before parsing, so blank and faulty lines count too and reported
        // numbers match the script text, starting at 1.
        ++number;
        ScriptLine line;
        std::string why;
        if (!ParseLine(text, number, &line, &why)) {
            // A faulty line is left out and parsing goes on, so one pass gathers the errors of the
            // whole script. With errors null they are dropped silently.
            if (errors) errors->push_back("line " + std::to_string(number) + ": " + why);
            continue;
        }
        if (!line.command.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// ----------------------------------------------------------------------------------------------
// Command table and runner
// ----------------------------------------------------------------------------------------------

void CommandTable::Add(Command c) {
    std::string name = c.name;
    // Adding a command under a name already in the table replaces the earlier one.
    commands_[name] = std::move(c);
}

const Command* CommandTable::Find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

Runner::Runner(World& world, const CommandTable& table, std::ostream& out, double fps)
    : world_(world), table_(table), out_(out), fps_(fps) {}

void Runner::Frames(int n) {
    for (int i = 0; i < n; ++i)
        world_.Frame(1.0 / fps_);
}

void Runner::Wait(double seconds) {
    // Part of a frame rounds up, so 0.01 s at 60 fps plays one frame. The small subtraction
    // absorbs floating-point noise: 0.07 * 100 comes out slightly above 7 and would otherwise play
    // 8 frames.
    int n = static_cast<int>(std::ceil(seconds * fps_ - 1e-6));
    Frames(std::max(n, 0));
}

void Runner::PrintJson(const nlohmann::ordered_json& j) {
    // dump without an indent keeps the value on one line, and the flush hands it over before the
    // next command runs.
    out_ << j.dump() << '\n' << std::flush;
}

void Runner::PrintError(int lineNumber, const std::string& reason) {
    ++errorCount;
    out_ << "error: line " << lineNumber << ": " << reason << '\n' << std::flush;
}

Entity* Runner::Resolve(const std::string& path, std::string* error) {
    return ResolveEntityPath(world_, path, error);
}

// The argument count is checked before the handler runs, so handlers may index the arguments up to
// their declared minimum. A failure prints an error and returns, so a failed command is never put
// on the tape.
void Runner::Execute(const ScriptLine& line) {
    const Command* c = table_.Find(line.command);
    if (!c) {
        PrintError(line.number, "unknown command '" + line.command + "'");
        return;
    }
    int n = static_cast<int>(line.args.size());
    if (n < c->minArgs || n > c->maxArgs) {
        PrintError(line.number, "wrong arguments for '" + line.command + "': usage: " + c->usage);
        return;
    }
    std::string why;
    if (!c->run(*this, line.args, &why)) {
        // A handler may fail without giving a reason; the general message then stands in for it.
        PrintError(line.number, why.empty() ? "cannot carry out '" + line.command + "'" : why);
        return;
    }
    if (InputTape* tape = InputTape::Current();
        tape && c->replayed && tape->mode() == InputTape::Mode::Recording) {
        // The tape entry is a list of commands, each a list of words, so seed 42 is stored as
        // [["seed","42"]]. Calling array() explicitly keeps the JSON library from guessing between
        // array and object from the braces.
        nlohmann::json words = nlohmann::json::array({line.command});
        for (const std::string& a : line.args)
            words.push_back(a);
        nlohmann::json payload = nlohmann::json::array({words});
        tape->Exchange(world_.clock().frameCount, "command", &payload);
    }
}

// Errors do not stop the run; only a quit request does. It is checked before each line, so a
// request made during a line lets that line finish and skips the rest.
void Runner::Run(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines) {
        // The game may ask to quit too (the quit dialog's yes button).
        if (quitRequested || Application::QuitRequested()) break;
        Execute(line);
    }
}

// ----------------------------------------------------------------------------------------------
// show
// ----------------------------------------------------------------------------------------------

nlohmann::ordered_json DescribeEntity(Entity* e) {
    // The ordered JSON type keeps keys in the order they are inserted here, so the output layout
    // follows the code.
    nlohmann::ordered_json j;
    j["path"] = e->Path();
    j["activeSelf"] = e->activeSelf();
    j["activeInHierarchy"] = e->activeInHierarchy();
    j["tag"] = e->tag;
    j["layer"] = e->layer;
    j["children"] = e->ChildCount();
    // The widget facts a script checks most often are lifted to the top level.
    static const char* kLifted[] = {"text", "color", "fillAmount", "interactable", "value", "sprite"};
    nlohmann::ordered_json components = nlohmann::ordered_json::object();
    for (auto& c : e->Components()) {
        if (c->IsDestroyMarked()) continue;
        Inspector in;
        // The enabled flag goes in ahead of whatever the component reports about itself.
        in.Field("enabled", c->enabled());
        c->Inspect(in);
        const auto& fields = in.Fields();
        // The first component that has a key supplies the top-level value; later ones still show
        // theirs under components.
        for (const char* key : kLifted)
            if (fields.contains(key) && !j.contains(key)) j[key] = fields[key];
        std::string name = c->TypeName();
        // Components of the same type need distinct keys or the later would overwrite the earlier.
        // The first keeps the plain name, the second gets #2, the third #3.
        if (components.contains(name)) {
            int k = 2;
            while (components.contains(name + "#" + std::to_string(k)))
                ++k;
            name += "#" + std::to_string(k);
        }
        components[name] = fields;
    }
    j["components"] = components;
    return j;
}

// ----------------------------------------------------------------------------------------------
// The engine's commands
// ----------------------------------------------------------------------------------------------

namespace {

bool ParseDouble(const std::string& s, double* out) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        // stod stops quietly at the first character it cannot use, so the used length must cover
        // the whole text: 1.5x is refused. It also accepts inf and nan, which the finite check
        // turns away.
        if (used != s.size() || !std::isfinite(v)) return false;
        *out = v;
        return true;
    } catch (...) {
        // stod throws on text without a number and on values out of range; both become a plain
        // false, with out unchanged.
        return false;
    }
}

bool ParseInt(const std::string& s, long long* out) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        // For 1.5 stoll reads only the 1, so the length check is what refuses fractions.
        if (used != s.size()) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// Unlike the parsers it wraps, this writes the message for the script's reader. The error pointer
// is written without a check, so it must not be null.
bool ArgDouble(const std::string& s, double* out, std::string* error) {
    if (ParseDouble(s, out)) return true;
    *error = "'" + s + "' is not a number";
    return false;
}

bool ArgInt(const std::string& s, long long* out, std::string* error) {
    if (ParseInt(s, out)) return true;
    *error = "'" + s + "' is not a whole number";
    return false;
}

namespace {

// The longest a single line may play: ten million frames (46 hours of game time at 60 per second).
// Longer asks are mistakes, and their frame counts would not fit the counters.
constexpr long long kMaxFramesPerLine = 10'000'000;

// The most seconds a line may ask for at the runner's frame rate, for messages.
std::string MaxSeconds(const Runner& r) {
    std::ostringstream s;
    // The limit depends on the frame rate: at 50 fps it is 200000 seconds.
    s << static_cast<double>(kMaxFramesPerLine) / r.fps();
    return s.str();
}

} // namespace

// Handlers share one contract with Execute: return true when done, or put a reason in the string
// and return false. The two numbers in each entry are the least and most arguments allowed, and an
// optional final true marks the command for recording on the input tape.
void RegisterEngineCommands(CommandTable& t) {
    t.Add({"wait", "wait SECONDS", 1, 1, [](Runner& r, const auto& a, std::string* e) {
               double s;
               if (!ArgDouble(a[0], &s, e)) return false;
               // The comparison is made in double before Wait converts to int, so an oversized
               // request is refused before it can overflow the frame count.
               if (s < 0 || s * r.fps() > static_cast<double>(kMaxFramesPerLine)) {
                   *e = "wait needs a number of seconds from 0 to " + MaxSeconds(r);
                   return false;
               }
               r.Wait(s);
               return true;
           }});
    t.Add({"frames", "frames N", 1, 1, [](Runner& r, const auto& a, std::string* e) {
               long long n;
               if (!ArgInt(a[0], &n, e)) return false;
               if (n < 0 || n > kMaxFramesPerLine) {
                   *e = "frames needs a count from 0 to 10000000";
                   return false;
               }
               // The range check above makes this narrowing lossless.
               r.Frames(static_cast<int>(n));
               return true;
           }});
    // Pointer actions go through the UI event system like a finger would, and take one frame.
    auto pointer = [](const char* name, const char* usage, int args,
                      bool (*act)(EventSystem&, Entity*, const std::vector<std::string>&, std::string*)) {
        // The count serves as both minimum and maximum, so a[0] is present here and drag can rely
        // on a[1] and a[2]. The action is a plain function pointer, so the lambdas passed in must
        // not capture anything.
        return Command{name, usage, args, args,
                       [act](Runner& r, const std::vector<std::string>& a, std::string* e) {
                           Entity* ent = r.Resolve(a[0], e);
                           if (!ent) return false;
                           if (!act(r.world().GetOrAddSystem<EventSystem>(), ent, a, e)) return false;
                           // The frame is played only after the action succeeded; a bad path or a
                           // refused action leaves game time where it was.
                           r.Frames(1);
                           return true;
                       }};
    };
    t.Add(pointer("click", "click PATH", 1, [](EventSystem& es, Entity* ent, const auto&, std::string* e) {
        return es.Click(ent, e);
    }));
    // Press and release are separate commands so that a script can hold: press a path, wait 1,
    // then release it.
    t.Add(pointer("press", "press PATH", 1, [](EventSystem& es, Entity* ent, const auto&, std::string* e) {
        return es.Press(ent, e);
    }));
    t.Add(
        pointer("release", "release PATH", 1, [](EventSystem& es, Entity* ent, const auto&, std::string* e) {
            return es.Release(ent, e);
        }));
    t.Add(pointer("drag", "drag PATH DX DY", 3,
                  [](EventSystem& es, Entity* ent, const auto& a, std::string* e) {
                      double dx, dy;
                      // Both offsets are parsed before the event system is touched, so a bad
                      // number causes no partial drag.
                      if (!ArgDouble(a[1], &dx, e) || !ArgDouble(a[2], &dy, e)) return false;
                      return es.Drag(ent, Vector2(static_cast<float>(dx), static_cast<float>(dy)), e);
                  }));
    t.Add({"key", "key NAME down|up", 2, 2, [](Runner& r, const auto& a, std::string* e) {
               if (a[1] != "down" && a[1] != "up") {
                   *e = "key needs 'down' or 'up', not '" + a[1] + "'";
                   return false;
               }
               if (!r.world().GetOrAddSystem<Input>().QueueKey(a[0], a[1] == "down")) {
                   *e = "unknown key '" + a[0] + "'";
                   return false;
               }
               // The key is only queued above; playing a frame moves the game on before the next
               // script line. A held key therefore spans the frames between its down and up lines.
               r.Frames(1);
               return true;
           }});
    t.Add({"show", "show PATH", 1, 1, [](Runner& r, const auto& a, std::string* e) {
               Entity* ent = r.Resolve(a[0], e);
               if (!ent) return false;
               // No frame is played, so show reports the state as the previous line left it.
               r.PrintJson(DescribeEntity(ent));
               return true;
           }});
    // Plays frames until an entity is shown (active in the hierarchy) or a scene is the active one,
    // so scripts need not guess how long a drive or a load takes. Fails after the timeout.
    t.Add({"until", "until PATH|scene NAME [SECONDS]", 1, 3, [](Runner& r, const auto& a, std::string* e) {
               // The word scene selects the scene form, so the optional timeout is the third
               // argument there and the second in the path form: until scene Menu 10 against until
               // Menu/Play 10.
               const bool byScene = a[0] == "scene";
               if (byScene && a.size() < 2) {
                   *e = "until scene needs a scene name";
                   return false;
               }
               if (!byScene && a.size() > 2) {
                   *e = "wrong arguments for 'until': usage: until PATH|scene NAME [SECONDS]";
                   return false;
               }
               double timeout = 300;
               std::string timeoutText = "300";
               if (a.size() == (byScene ? 3u : 2u)) {
                   timeoutText = a.back();
                   if (!ArgDouble(a.back(), &timeout, e)) return false;
                   if (timeout < 0 || timeout * r.fps() > static_cast<double>(kMaxFramesPerLine)) {
                       *e = "until needs a timeout from 0 to " + MaxSeconds(r) + " s";
                       return false;
                   }
               }
               auto reached = [&r, &a, byScene] {
                   if (byScene) return r.world().ActiveScene().name == a[1];
                   // Failing to find the entity is normal while waiting, so the lookup's message
                   // is thrown away and the path is resolved afresh on each check.
                   std::string ignored;
                   Entity* ent = r.Resolve(a[0], &ignored);
                   return ent && ent->activeInHierarchy();
               };
               // The extra frame covers the fraction lost in the cast and lets a timeout of 0
               // still play one frame. The default of 300 s at 60 fps allows 18001 frames.
               const long long maxFrames = static_cast<long long>(timeout * r.fps()) + 1;
               long long frames = 0;
               while (!reached()) {
                   // The condition is tested before this limit, so a goal already met costs no
                   // waiting frames. A quit request ends the wait with the same message as a
                   // timeout.
                   if (frames >= maxFrames || r.quitRequested || Application::QuitRequested()) {
                       *e = "'" + (byScene ? a[1] : a[0]) + "' not reached in " + timeoutText + " s";
                       return false;
                   }
                   r.Frames(1);
                   ++frames;
               }
               // A scene loads at the end of a frame: one more frame runs its first-frame hooks, so
               // the next line meets the scene as a player would.
               if (byScene) {
                   r.Frames(1);
                   // The extra frame is counted too, so the seconds printed below cover all the
                   // time this line played: 90 frames at 60 fps give 1.5.
                   ++frames;
               }
               r.PrintJson(
                   {{"until", byScene ? a[1] : a[0]}, {"seconds", static_cast<double>(frames) / r.fps()}});
               return true;
           }});
    // The screen audit: one JSON line per fault on the screen as it is, or "audit: ok".
    t.Add({"audit", "audit", 0, 0, [](Runner& r, const auto&, std::string*) {
               // Faults are output, not a failed command: the line still succeeds and errorCount
               // does not change.
               const std::vector<AuditFault> faults = AuditScreen(r.world());
               for (const AuditFault& f : faults)
                   r.PrintJson(f.ToJson());
               if (faults.empty()) r.out() << "audit: ok\n" << std::flush;
               return true;
           }});
    t.Add({"scene", "scene", 0, 0, [](Runner& r, const auto&, std::string*) {
               SceneInfo s = r.world().ActiveScene();
               r.PrintJson({{"scene", s.name}, {"buildIndex", s.buildIndex}});
               return true;
           }});
    t.Add({"prefs", "prefs", 0, 0, [](Runner& r, const auto&, std::string*) {
               r.out() << PlayerPrefs::ToJson() << '\n' << std::flush;
               return true;
           }});
    // The random draws start again from N, as --seed starts them: what follows plays the same
    // whatever ran before (threads and timing included).
    t.Add({"seed", "seed N", 1, 1,
           [](Runner&, const auto& a, std::string* e) {
               long long n;
               if (!ArgInt(a[0], &n, e)) return false;
               if (n < 0) {
                   *e = "seed needs a non-negative whole number";
                   return false;
               }
               // The negative check above matters because the cast would turn -1 into a huge seed.
               // The true after this handler sets the replayed flag, so Execute records the line
               // on a recording tape.
               Random::InitState(static_cast<uint64_t>(n));
               return true;
           },
           true});
    t.Add({"quit", "quit", 0, 0, [](Runner& r, const auto&, std::string*) {
               // This only raises the flag; Run sees it before the next line and stops there.
               r.quitRequested = true;
               return true;
           }});
}

} // namespace engine::headless
