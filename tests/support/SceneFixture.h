// A reusable test fixture: build a scene in code, tick frames or seconds, find widgets, read the log.
#pragma once

#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

class SceneHarness {
public:
    explicit SceneHarness(double fps = 60.0);
    ~SceneHarness();

    engine::World& world() { return *world_; }

    // Builds entities in a build scope: creation and activation hooks run after fn returns.
    void Build(const std::function<void(engine::World&)>& fn);
    // Registers a scene and loads it at once (for tests of controllers that live in a scene).
    void LoadScene(const std::string& name, engine::SceneBuilder builder);

    void Frames(int n);
    // Runs frames at the harness rate until this many seconds have passed.
    void Tick(double seconds);

    // The entity at a path or active bare name; fails the test when missing.
    engine::Entity* Get(const std::string& path);
    // nullptr instead of a failure.
    engine::Entity* TryGet(const std::string& path);

    // The harness's own temporary data folder (removed with the harness).
    const std::string& dataDir() const { return dataDir_; }

    const engine::LogCapture& log() const { return *log_; }
    bool Logged(const std::string& fragment) const { return log_->Contains(fragment); }

private:
    double frameSeconds_;
    std::string dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::World> world_;
};

// gtest fixture holding a harness; derive test suites from it.
class SceneFixture : public ::testing::Test, public SceneHarness {};

} // namespace testsupport
