// The game's entry point: the command line, then the headless runner (the desktop window comes later).
#include "AppOptions.h"
#include "HeadlessCommands.h"

#include "content/Scenes.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"
#include "remoteconfig/RemoteConfig.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    app::AppOptions opt;
    std::string error;
    if (!app::ParseOptions(argc, argv, &opt, &error)) {
        std::fprintf(stderr, "error: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }

    // Read the script before anything starts, so a bad path changes nothing.
    std::string scriptText;
    if (opt.script == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        scriptText = ss.str();
    } else if (!opt.script.empty()) {
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "error: cannot read script '%s'\n", opt.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        scriptText = ss.str();
    } else {
        scriptText = content::DemoScript();
    }

    engine::Log::SetConsole(stdout);
    if (!opt.headless)
        std::printf("The desktop window is not built yet: running the headless demo script instead.\n");

    if (!opt.dataDir.empty())
        engine::Application::SetPersistentDataPath(opt.dataDir);
    if (!engine::Application::PrepareDataFolder(&error))
        engine::Log::Error("Data folder unusable, progress will not be saved: " + error);
    if (opt.deviceMemory > 0)
        engine::Device::OverrideSystemMemory(opt.deviceMemory);
    engine::Device::SetInternetReachable(!opt.offline);
    engine::Random::InitState(opt.seed);
    if (!opt.remoteConfig.empty())
        remoteconfig::RemoteConfig::SetSourceFile(opt.remoteConfig);

    int rc = 0;
    {
        engine::World world;
        engine::AddStandardSystems(world);
        content::RegisterScenes(world);
        world.LoadSceneImmediate(0);

        engine::headless::CommandTable table;
        app::RegisterAllCommands(table);
        engine::headless::Runner runner(world, table, std::cout, opt.fps);

        std::istringstream in(scriptText);
        std::vector<std::string> parseErrors;
        auto lines = engine::headless::ParseScript(in, &parseErrors);
        for (auto& e : parseErrors) {
            std::cout << "error: " << e << '\n';
            ++runner.errorCount;
        }
        runner.Run(lines);
        engine::PlayerPrefs::Save();
    }
    std::cout.flush();
    return rc;
}
