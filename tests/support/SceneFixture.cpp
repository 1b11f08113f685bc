// The reusable scene fixture.
#include "support/SceneFixture.h"

#include "engine/Application.h"
#include "engine/PathLookup.h"
#include "engine/ProcessState.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

SceneHarness::SceneHarness(double fps) : frameSeconds_(1.0 / fps) {
    engine::ResetProcessState();
    engine::Log::SetConsole(nullptr);
    // Each harness writes into its own temporary data folder, never the user's real one.
    char tmpl[] = "/tmp/driveschool-test-XXXXXX";
    if (char* d = mkdtemp(tmpl))
        dataDir_ = d;
    engine::Application::SetPersistentDataPath(dataDir_);
    log_ = std::make_unique<engine::LogCapture>();
    world_ = std::make_unique<engine::World>();
}

SceneHarness::~SceneHarness() {
    world_.reset();
    engine::ResetProcessState();
    engine::Log::SetConsole(stderr);
    std::error_code ec;
    if (!dataDir_.empty())
        std::filesystem::remove_all(dataDir_, ec);
}

void SceneHarness::Build(const std::function<void(engine::World&)>& fn) {
    engine::World::BuildScope scope(*world_);
    fn(*world_);
}

void SceneHarness::LoadScene(const std::string& name, engine::SceneBuilder builder) {
    int index = world_->RegisterScene(name, std::move(builder));
    world_->LoadSceneImmediate(index);
}

void SceneHarness::Frames(int n) {
    for (int i = 0; i < n; ++i)
        world_->Frame(frameSeconds_);
}

void SceneHarness::Tick(double seconds) {
    int n = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-6));
    Frames(n);
}

engine::Entity* SceneHarness::TryGet(const std::string& path) {
    return engine::ResolveEntityPath(*world_, path, nullptr);
}

engine::Entity* SceneHarness::Get(const std::string& path) {
    std::string error;
    engine::Entity* e = engine::ResolveEntityPath(*world_, path, &error);
    if (!e)
        ADD_FAILURE() << "fixture: " << error;
    return e;
}

} // namespace testsupport
