// A reusable test fixture: build a scene in code, tick frames or seconds, find widgets, read the log.
#pragma once

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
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

    // --- what the player sees ---
    // The first entity with this name, hidden ones included; fails the test when there is none.
    engine::Entity* Named(const std::string& name);
    // A widget by path ("Canvas/panel/label", "/root"), or by a bare name as Named finds it; fails
    // the test when missing.
    engine::Entity* Widget(const std::string& where);
    // Active in the hierarchy.
    bool Shown(const std::string& where);
    // The text a widget shows: its own Text, else the first under it (a button's label), hidden ones
    // included; fails the test when there is none.
    std::string TextOf(const std::string& where);
    std::string TextOf(const engine::Entity* widget);
    template <class T>
    std::string TextOf(const engine::Ref<T>& widget) {
        return TextOf(widget ? widget->entity() : nullptr);
    }
    // The colour of a widget's own graphic (a Text or an Image); fails the test when it has none.
    engine::Color ColorOf(const std::string& where);
    engine::Color ColorOf(const engine::Entity* widget);

    // The harness's own temporary data folder (removed with the harness).
    const std::string& dataDir() const { return dataDir_; }

    // --- pointer and keys: queue through the event system or input, then run one frame ---
    // The pointer goes down at the element's on-screen centre and through the hit test, so what is
    // topmost there takes it: a covered, off-screen or sizeless element is refused like a hidden or
    // locked one (fixture screens give their controls boxes of their own, see FixtureLayout.h).
    // Clicks like a finger; a refused click fails the test with the reason.
    bool Click(const std::string& path);
    // The same without failing the test; the reason lands in *why.
    bool TryClick(const std::string& path, std::string* why = nullptr);
    // Press and hold; Release lets go. Both return false (no test failure) when refused.
    bool Press(const std::string& path, std::string* why = nullptr);
    bool Release(const std::string& path, std::string* why = nullptr);
    // Press at the centre, move by (dx, dy) screen pixels, release.
    bool Drag(const std::string& path, float dx, float dy, std::string* why = nullptr);
    // A key going down or up (lower-case key names, see engine/Input.h).
    bool Key(const std::string& name, bool down);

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

// gtest prints colours readably.
namespace engine {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace engine
