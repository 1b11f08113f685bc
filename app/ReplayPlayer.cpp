// Replays from the command line: the build's id, the recorded start and the headless playback.
#include "ReplayPlayer.h"

#include "AdScreens.h"
#include "FocusPause.h"
#include "HeadlessCommands.h"

#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/QX_SaveLoad.h"
#include "debrief/Replay.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"
#include "remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace app {

namespace {

// Identifies the build, records what a run starts from and plays a recording back frame by frame.
// A session goes through Open, Build, Step until it returns false, and Finish; PlayReplay is that
// whole sequence. Open changes process-wide state such as the data path, random seed, device
// figures and current input tape, so it has to come before the world is built.
std::string SlurpFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

std::string ReplayBuildId() {
    // The headless program stands for the code (the window program is built from the same sources
    // and keeps it beside itself), the content files for the data.
    std::string all;
    std::error_code ec;
    // On Linux this link names the running program. Only its folder is used, so either program
    // beside "driveschool" hashes that same file.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) all += SlurpFile(self.parent_path() / "driveschool");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(content::AssetDir(), ec))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order; without sorting, the same files could give different
    // hashes.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        all += f.filename().string() + '\n' + SlurpFile(f);
    return QX_SaveLoad::HashGenerator(all);
}

// Open and Build read these keys by name, so a renamed key has to change there too. The screen
// size comes from the device, which must have its final size before this call.
nlohmann::json ReplayStart(const AppOptions& opt, bool window) {
    nlohmann::json start;
    start["seed"] = opt.seed;
    start["deviceMemory"] = opt.deviceMemory;
    start["offline"] = opt.offline;
    start["screen"] = {engine::Device::screenWidth(), engine::Device::screenHeight()};
    start["window"] = window;
    if (!opt.remoteConfig.empty()) {
        // Keeps the file's text, not its path, so playback does not need the original file. An
        // unreadable file is recorded as empty text.
        auto text = engine::ReadFile(opt.remoteConfig);
        start["remoteConfig"] = text.value_or("");
    }
    return start;
}

// Members are destroyed in reverse order, so the runner goes before the table it was built with.
// The output stream is not owned and has to outlive the session.
struct ReplaySession::Parts {
    debrief::Replay::Loaded replay;
    std::string dir;
    std::ostream* out = nullptr;
    double fps = 60;
    engine::headless::CommandTable table;
    std::unique_ptr<engine::headless::Runner> runner;
};

std::unique_ptr<ReplaySession> ReplaySession::Open(const AppOptions& opt, std::ostream& out) {
    debrief::Replay::SetBuildIdSource(ReplayBuildId);
    std::string error;
    auto replay = debrief::Replay::Load(opt.replay, &error);
    if (!replay) {
        out << "error: the replay " << opt.replay << " " << error << "; it is not played\n" << std::flush;
        return nullptr;
    }
    // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
    // holds the real folder name.
    char tmpl[] = "/tmp/driveschool-replay-XXXXXX";
    if (!mkdtemp(tmpl)) {
        out << "error: cannot make a data folder for the replay\n" << std::flush;
        return nullptr;
    }
    // The constructor is private, which keeps std::make_unique from reaching it.
    std::unique_ptr<ReplaySession> session(new ReplaySession);
    session->parts_ = std::make_unique<Parts>();
    Parts& p = *session->parts_;
    p.replay = std::move(*replay);
    p.dir = tmpl;
    p.out = &out;
    p.fps = opt.fps;
    engine::Application::SetPersistentDataPath(p.dir);
    for (const auto& [name, text] : p.replay.files)
        engine::WriteFileAtomic(engine::PathJoin(p.dir, name), text);
    const nlohmann::json& start = p.replay.start;
    // A recorded 0 means the original run kept its machine's own figure, so nothing is overridden.
    if (start.value("deviceMemory", 0) > 0)
        engine::Device::OverrideSystemMemory(start.value("deviceMemory", 0));
    engine::Device::SetInternetReachable(!start.value("offline", false));
    engine::Random::InitState(start.value("seed", engine::Random::kDefaultSeed));
    // SetSourceFile takes a path, so the recorded text is written out as a file in the session's
    // folder first.
    if (start.contains("remoteConfig") && start["remoteConfig"].is_string()) {
        const std::string path = engine::PathJoin(p.dir, ".replay_remote_config.json");
        engine::WriteFileAtomic(path, start["remoteConfig"].get<std::string>());
        remoteconfig::RemoteConfig::SetSourceFile(path);
    }
    if (start.contains("screen") && start["screen"].is_array() && start["screen"].size() == 2)
        engine::Device::SetScreenSize(start["screen"][0].get<int>(), start["screen"][1].get<int>());
    out << "replay: " << p.replay.kind << " " << p.replay.level + 1 << " from " << opt.replay << '\n'
        << std::flush;
    engine::InputTape::SetCurrent(p.replay.tape.get());
    return session;
}

ReplaySession::~ReplaySession() {
    // The session owns the tape, so the global pointer must be cleared before the tape goes. The
    // comparison leaves another tape alone if one has since been put in use.
    if (engine::InputTape::Current() == parts_->replay.tape.get()) engine::InputTape::SetCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(parts_->dir, ec);
}

void ReplaySession::Build(engine::World& world) const {
    engine::AddStandardSystems(world);
    content::RegisterScenes(world);
    world.LoadSceneImmediate(0);
    // The ad screens and the focus pause are part of the world only when the recorded run had a
    // window.
    if (parts_->replay.start.value("window", false)) {
        AdScreens::Create(world);
        FocusPause::Create(world);
    }
    RegisterAllCommands(parts_->table);
    parts_->runner =
        std::make_unique<engine::headless::Runner>(world, parts_->table, *parts_->out, parts_->fps);
}

// Needs Build first, which makes the runner. Recorded commands run before the frame they were
// stored under, so their changes are in place when it is simulated. A recorded ["ad", "watch"]
// becomes the command "ad" with one argument, "watch".
bool ReplaySession::Step(engine::World& world) {
    if (world.clock().frameCount >= parts_->replay.endFrame) return false;
    // What the script changed between these frames besides inputs (seed, ad network, network).
    nlohmann::json commands;
    parts_->replay.tape->Exchange(world.clock().frameCount, "command", &commands);
    if (commands.is_array())
        for (const auto& words : commands) {
            engine::headless::ScriptLine line;
            line.command = words.at(0).get<std::string>();
            for (size_t i = 1; i < words.size(); ++i)
                line.args.push_back(words[i].get<std::string>());
            parts_->runner->Execute(line);
        }
    // Every frame advances by the same step, 1/60 s at 60 fps, however long it really takes.
    world.Frame(1.0 / parts_->fps);
    return true;
}

int64_t ReplaySession::startFrame() const {
    return parts_->replay.startFrame;
}

int64_t ReplaySession::endFrame() const {
    return parts_->replay.endFrame;
}

// The closing line is written in both cases; only a tape that ran out of inputs makes the result
// 1.
int ReplaySession::Finish(engine::World& world) {
    int rc = 0;
    if (parts_->replay.tape->RanOut()) {
        *parts_->out << "error: the replay went otherwise than its recording (the car asked for more inputs "
                        "than were kept)\n";
        rc = 1;
    }
    *parts_->out << "replay: played to frame " << world.clock().frameCount << '\n' << std::flush;
    return rc;
}

int PlayReplay(const AppOptions& opt, std::ostream& out) {
    auto session = ReplaySession::Open(opt, out);
    if (!session) return 1;
    // Declared after the session, so the world is destroyed first, while the tape and the data
    // folder still exist.
    engine::World world;
    session->Build(world);
    while (session->Step(world)) {
    }
    return session->Finish(world);
}

} // namespace app
