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

std::string Slurp(const std::filesystem::path& path) {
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
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) all += Slurp(self.parent_path() / "driveschool");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(content::AssetDir(), ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        all += f.filename().string() + '\n' + Slurp(f);
    return QX_SaveLoad::HashGenerator(all);
}

nlohmann::json ReplayStart(const AppOptions& opt, bool window) {
    nlohmann::json start;
    start["seed"] = opt.seed;
    start["deviceMemory"] = opt.deviceMemory;
    start["offline"] = opt.offline;
    start["screen"] = {engine::Device::screenWidth(), engine::Device::screenHeight()};
    start["window"] = window;
    if (!opt.remoteConfig.empty()) {
        auto text = engine::ReadFile(opt.remoteConfig);
        start["remoteConfig"] = text.value_or("");
    }
    return start;
}

int PlayReplay(const AppOptions& opt, std::ostream& out) {
    debrief::Replay::SetBuildIdSource(ReplayBuildId);
    std::string error;
    auto replay = debrief::Replay::Load(opt.replay, &error);
    if (!replay) {
        out << "error: the replay " << opt.replay << " " << error << "; it is not played\n" << std::flush;
        return 1;
    }
    // A data folder of its own, holding the files the run started from.
    char tmpl[] = "/tmp/driveschool-replay-XXXXXX";
    if (!mkdtemp(tmpl)) {
        out << "error: cannot make a data folder for the replay\n" << std::flush;
        return 1;
    }
    const std::string dir = tmpl;
    engine::Application::SetPersistentDataPath(dir);
    for (const auto& [name, text] : replay->files)
        engine::WriteFileAtomic(engine::PathJoin(dir, name), text);
    const nlohmann::json& start = replay->start;
    if (start.value("deviceMemory", 0) > 0)
        engine::Device::OverrideSystemMemory(start.value("deviceMemory", 0));
    engine::Device::SetInternetReachable(!start.value("offline", false));
    engine::Random::InitState(start.value("seed", engine::Random::kDefaultSeed));
    if (start.contains("remoteConfig") && start["remoteConfig"].is_string()) {
        const std::string path = engine::PathJoin(dir, ".replay_remote_config.json");
        engine::WriteFileAtomic(path, start["remoteConfig"].get<std::string>());
        remoteconfig::RemoteConfig::SetSourceFile(path);
    }
    if (start.contains("screen") && start["screen"].is_array() && start["screen"].size() == 2)
        engine::Device::SetScreenSize(start["screen"][0].get<int>(), start["screen"][1].get<int>());

    out << "replay: " << replay->kind << " " << replay->level + 1 << " from " << opt.replay << '\n'
        << std::flush;
    int rc = 0;
    {
        engine::InputTape::SetCurrent(replay->tape.get());
        engine::World world;
        engine::AddStandardSystems(world);
        content::RegisterScenes(world);
        world.LoadSceneImmediate(0);
        if (start.value("window", false)) {
            AdScreens::Create(world);
            FocusPause::Create(world);
        }
        engine::headless::CommandTable table;
        RegisterAllCommands(table);
        engine::headless::Runner runner(world, table, out, opt.fps);
        while (world.clock().frameCount < replay->endFrame) {
            // What the script changed between these frames besides inputs (seed, ad network, network).
            nlohmann::json commands;
            replay->tape->Exchange(world.clock().frameCount, "command", &commands);
            if (commands.is_array())
                for (const auto& words : commands) {
                    engine::headless::ScriptLine line;
                    line.command = words.at(0).get<std::string>();
                    for (size_t i = 1; i < words.size(); ++i)
                        line.args.push_back(words[i].get<std::string>());
                    runner.Execute(line);
                }
            world.Frame(1.0 / opt.fps);
        }
        if (replay->tape->RanOut()) {
            out << "error: the replay went otherwise than its recording (the car asked for more inputs than "
                   "were kept)\n";
            rc = 1;
        }
        out << "replay: played to frame " << world.clock().frameCount << '\n' << std::flush;
        engine::InputTape::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(dir);
    return rc;
}

} // namespace app
