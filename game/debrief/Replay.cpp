// Replay: the session's tape, the attempts' replay files and reading them back.
#include "debrief/Replay.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/World.h"

namespace debrief {

namespace {

// Keeps one input tape for the whole run and writes it out as a file per kind and level when an
// attempt ends. StartRecording has to come first: it makes the tape current and takes copies of
// the start files, and the attempt calls do nothing unless that tape is still the current one.
// AttemptStarts marks a frame, AttemptEnds writes the document, and Load checks such a document
// piece by piece before handing back a playing tape. The static methods share this one state,
// which also holds the watch handler and the cached build id.
struct ReplayState {
    std::function<std::string()> buildIdSource;
    std::function<void(const std::string&)> watchHandler;
    std::optional<std::string> buildId;
    std::unique_ptr<engine::InputTape> tape; // recording
    nlohmann::json start;
    std::map<std::string, std::string> files;
    std::string kind;
    int level = -1;
    // Below 0 while no attempt is open, which makes AttemptEnds return without writing.
    int64_t startFrame = -1;
    bool tooLong = false;
};

ReplayState& Session() {
    static ReplayState s;
    return s;
}

[[maybe_unused]] const bool replayReset = engine::RegisterProcessStateReset([] {
    ReplayState& s = Session();
    // The engine's current tape is a plain pointer to what this state owns, so it is cleared
    // before the assignment below destroys the tape. A current tape owned elsewhere is left in
    // place.
    if (s.tape && engine::InputTape::Current() == s.tape.get()) engine::InputTape::SetCurrent(nullptr);
    s = ReplayState{};
});

int64_t FrameNow() {
    engine::World* w = engine::World::Current();
    return w ? w->clock().frameCount : 0;
}

} // namespace

void Replay::SetBuildIdSource(std::function<std::string()> source) {
    Session().buildIdSource = std::move(source);
    Session().buildId.reset();
}

// The source is asked once and its answer kept; the returned reference holds until the source is
// replaced or the state is reset.
const std::string& Replay::BuildId() {
    ReplayState& s = Session();
    if (!s.buildId) s.buildId = s.buildIdSource ? s.buildIdSource() : std::string("unknown");
    return *s.buildId;
}

void Replay::StartRecording(nlohmann::json start) {
    ReplayState& s = Session();
    s.tape = std::make_unique<engine::InputTape>(engine::InputTape::Mode::Recording);
    s.start = std::move(start);
    s.files.clear();
    for (const char* name : kStartFiles) {
        const std::string path = engine::PathJoin(engine::Application::persistentDataPath(), name);
        // An absent file gets no entry, so a replay can tell it from one that was empty.
        if (!engine::FileExists(path)) continue;
        if (auto text = engine::ReadFile(path)) s.files[name] = *text;
    }
    engine::InputTape::SetCurrent(s.tape.get());
}

bool Replay::Recording() {
    // Without the first test, having no tape and no current tape would compare equal and count as
    // recording.
    return Session().tape && engine::InputTape::Current() == Session().tape.get();
}

std::string Replay::FileFor(const std::string& kind, int level) {
    // Level 0 of "lesson" gives replay_lesson_1.json. The name has no attempt number, so a later
    // attempt at the same level replaces the file.
    return engine::PathJoin(engine::Application::persistentDataPath(),
                            "replay_" + kind + "_" + std::to_string(level + 1) + ".json");
}

void Replay::AttemptStarts(const std::string& kind, int level) {
    if (!Recording()) return;
    ReplayState& s = Session();
    s.kind = kind;
    s.level = level;
    s.startFrame = FrameNow();
}

void Replay::AttemptEnds() {
    if (!Recording()) return;
    ReplayState& s = Session();
    if (s.startFrame < 0) return;
    // The count covers the run, not the attempt: once the tape passes 216000 frames, later
    // attempts on it are skipped too, with a single warning.
    if (s.tape->FrameCount() > kMaxFrames) {
        if (!s.tooLong)
            engine::Log::Warning("Replay: this run is too long to keep replays of; none are written");
        s.tooLong = true;
        return;
    }
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["build"] = BuildId();
    doc["attempt"] = {
        {"kind", s.kind}, {"level", s.level}, {"startFrame", s.startFrame}, {"endFrame", FrameNow()}};
    doc["start"] = s.start;
    doc["files"] = s.files;
    // The tape goes in from its first frame, since playback must pass through everything before
    // startFrame to reach the same state.
    doc["tape"] = s.tape->ToJson();
    const std::string path = FileFor(s.kind, s.level);
    std::string error;
    if (!engine::WriteFileAtomic(path, doc.dump() + "\n", &error))
        engine::Log::Warning("Replay: cannot write " + path + ": " + error);
    // Closes the attempt even when the write failed, so a second call without a new AttemptStarts
    // writes nothing.
    s.startFrame = -1;
}

void Replay::SetWatchHandler(std::function<void(const std::string& path)> handler) {
    Session().watchHandler = std::move(handler);
}

bool Replay::CanWatch(const std::string& kind, int level) {
    return Session().watchHandler && engine::FileExists(FileFor(kind, level));
}

void Replay::Watch(const std::string& kind, int level) {
    // Calling an empty std::function throws, so the handler is tested here as well as the file.
    if (!CanWatch(kind, level)) return;
    engine::Log::Info("Replay: watching " + FileFor(kind, level));
    Session().watchHandler(FileFor(kind, level));
}

std::optional<Replay::Loaded> Replay::Load(const std::string& path, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Loaded> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string readError;
    auto text = engine::ReadFile(path, &readError);
    if (!text) return fail("cannot be read (" + readError + ")");
    if (!engine::JsonNestedWithin(*text)) return fail("is nested too deep to be a replay");
    // With exceptions off, malformed text yields a discarded value, which the next test turns into
    // an ordinary failure.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != kFormat)
        return fail("is not a replay file");
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != kVersion)
        return fail("is a replay of format version " + doc.value("version", nlohmann::json()).dump() +
                    "; this build plays version " + std::to_string(kVersion));
    if (doc.value("build", "") != BuildId())
        return fail("was recorded by another build of the game (its program or content differ), so it "
                    "would not play the same");
    // A missing attempt becomes null and fails the is_object test, which must come first because
    // value() throws on anything but an object.
    const nlohmann::json& attempt = doc.value("attempt", nlohmann::json());
    if (!attempt.is_object() || !attempt.value("kind", nlohmann::json()).is_string() ||
        !attempt.value("level", nlohmann::json()).is_number_integer() ||
        !attempt.value("startFrame", nlohmann::json()).is_number_integer() ||
        !attempt.value("endFrame", nlohmann::json()).is_number_integer())
        return fail("has no attempt (kind, level, start and end frame)");
    Loaded out;
    out.kind = attempt["kind"].get<std::string>();
    out.level = attempt["level"].get<int>();
    out.startFrame = attempt["startFrame"].get<int64_t>();
    out.endFrame = attempt["endFrame"].get<int64_t>();
    out.start = doc.value("start", nlohmann::json::object());
    if (!out.start.is_object()) return fail("has no start");
    const nlohmann::json& files = doc.value("files", nlohmann::json::object());
    if (!files.is_object()) return fail("has no start files");
    // Only the listed names are copied; other entries are ignored and a missing one is accepted.
    for (const char* name : kStartFiles)
        if (files.contains(name)) {
            if (!files[name].is_string())
                return fail(std::string("has a start file ") + name + " that is not text");
            out.files[name] = files[name].get<std::string>();
        }
    out.tape = std::make_unique<engine::InputTape>(engine::InputTape::Mode::Playing);
    std::string tapeError;
    if (!doc.contains("tape") || !out.tape->FromJson(doc["tape"], &tapeError))
        return fail("has a broken tape: " + tapeError);
    // The attempt's last frame must be on the tape, or playback would run out of input before the
    // result.
    if (!out.tape->HasFrame(out.endFrame)) return fail("ends before its attempt does");
    return out;
}

} // namespace debrief
