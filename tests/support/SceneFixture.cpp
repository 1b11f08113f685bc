// The reusable scene fixture.
#include "support/SceneFixture.h"

#include "support/FixtureLayout.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PathLookup.h"
#include "engine/ProcessState.h"
#include "engine/StandardSystems.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

// Runs a world in code and reads back what it shows. The constructor clears the process-wide state
// before it makes the data folder, log capture and world, and the destructor undoes this. Lookups
// go through a path or a name, and those meant for checks fail the test themselves when nothing is
// found. Pointer and key calls hand the action to a system of the world and then run one frame, so
// its effects can be checked as soon as they return.
SceneHarness::SceneHarness(double fps) : frameSeconds_(1.0 / fps) {
    engine::ResetProcessState();
    ResetFixtureLayout();
    engine::Log::SetConsole(nullptr);
    // Each harness writes into its own temporary data folder, never the user's real one.
    char tmpl[] = "/tmp/driveschool-test-XXXXXX";
    // mkdtemp replaces the X's inside tmpl, which is why it is a writable array. If it fails,
    // dataDir_ stays empty and the destructor has nothing to delete.
    if (char* d = mkdtemp(tmpl)) dataDir_ = d;
    engine::Application::SetPersistentDataPath(dataDir_);
    log_ = std::make_unique<engine::LogCapture>();
    world_ = std::make_unique<engine::World>();
    engine::AddStandardSystems(*world_);
}

SceneHarness::~SceneHarness() {
    // The world goes first, while the log capture and the data folder still exist for whatever its
    // teardown touches.
    world_.reset();
    engine::ResetProcessState();
    engine::Log::SetConsole(stderr);
    std::error_code ec;
    // With an error code, a folder that cannot be deleted does not throw a filesystem error out of
    // the destructor.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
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
    // Part frames round up: at 60 fps, 0.51 s is 30.6 frames and runs 31. The small subtraction
    // keeps a whole count whole when the division lands a hair above it, so 0.5 s stays 30 frames
    // and not 31. Zero seconds runs none.
    int n = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-6));
    Frames(n);
}

engine::Entity* SceneHarness::TryGet(const std::string& path) {
    return engine::ResolveEntityPath(*world_, path, nullptr);
}

engine::Entity* SceneHarness::Get(const std::string& path) {
    std::string error;
    engine::Entity* e = engine::ResolveEntityPath(*world_, path, &error);
    if (!e) ADD_FAILURE() << "fixture: " << error;
    return e;
}

namespace {

// What ColorOf answers for a missing widget: clear, so that it matches no colour a widget is given.
constexpr engine::Color kNoColor(0, 0, 0, 0);

// Resolves a path for a pointer action; false with the reason when nothing is there.
engine::Entity* ResolveFor(engine::World& world, const std::string& path, std::string* why) {
    std::string error;
    engine::Entity* e = engine::ResolveEntityPath(world, path, &error);
    // The reason is written only on failure, so a caller's string keeps its old content when the
    // path resolves.
    if (!e && why) *why = error;
    return e;
}

} // namespace

engine::Entity* SceneHarness::Named(const std::string& name) {
    std::vector<engine::Entity*> all = world_->FindAllNamed(name, true);
    if (all.empty()) {
        ADD_FAILURE() << "fixture: no entity named '" << name << "'";
        return nullptr;
    }
    return all.front();
}

engine::Entity* SceneHarness::Widget(const std::string& where) {
    // A bare name reaches hidden widgets too: a test often asks about one that is closed.
    return where.find('/') == std::string::npos ? Named(where) : Get(where);
}

bool SceneHarness::Shown(const std::string& where) {
    engine::Entity* e = Widget(where);
    // A missing widget answers false but has already failed the test in Widget, so a misspelled
    // name cannot pass for a hidden one.
    return e && e->activeInHierarchy();
}

std::string SceneHarness::TextOf(const std::string& where) {
    engine::Entity* e = Widget(where);
    // Widget has already reported a missing entity; returning here keeps the overload below from
    // reporting it a second time.
    return e ? TextOf(e) : std::string();
}

std::string SceneHarness::TextOf(const engine::Entity* widget) {
    engine::Text* text = widget ? widget->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) {
        ADD_FAILURE() << "fixture: " << (widget ? "'" + widget->name + "' shows no text" : "no widget");
        return {};
    }
    return text->text;
}

engine::Color SceneHarness::ColorOf(const std::string& where) {
    engine::Entity* e = Widget(where);
    return e ? ColorOf(e) : kNoColor;
}

engine::Color SceneHarness::ColorOf(const engine::Entity* widget) {
    engine::Graphic* graphic = widget ? widget->GetComponent<engine::Graphic>() : nullptr;
    if (!graphic) {
        ADD_FAILURE() << "fixture: " << (widget ? "'" + widget->name + "' draws nothing" : "no widget");
        return kNoColor;
    }
    return graphic->color;
}

bool SceneHarness::TryClick(const std::string& path, std::string* why) {
    engine::Entity* e = ResolveFor(*world_, path, why);
    // A missing entity stops before the event system is asked, and a refusal returns before the
    // frame, so a failed click leaves the world's time where it was.
    if (!e || !world_->GetOrAddSystem<engine::EventSystem>().Click(e, why)) return false;
    Frames(1);
    return true;
}

bool SceneHarness::Click(const std::string& path) {
    std::string why;
    if (TryClick(path, &why)) return true;
    ADD_FAILURE() << "fixture: click on '" << path << "' refused: " << why;
    return false;
}

bool SceneHarness::Press(const std::string& path, std::string* why) {
    engine::Entity* e = ResolveFor(*world_, path, why);
    if (!e || !world_->GetOrAddSystem<engine::EventSystem>().Press(e, why)) return false;
    Frames(1);
    return true;
}

bool SceneHarness::Release(const std::string& path, std::string* why) {
    engine::Entity* e = ResolveFor(*world_, path, why);
    if (!e) return false;
    // Releasing an entity that went inactive is refused but still lets go, so that frame runs too.
    auto& events = world_->GetOrAddSystem<engine::EventSystem>();
    // Asked before Release, because letting go would clear the very state that decides whether a
    // frame is due.
    const bool held = events.IsHeld(e);
    const bool ok = events.Release(e, why);
    if (held) Frames(1);
    return ok;
}

bool SceneHarness::Drag(const std::string& path, float dx, float dy, std::string* why) {
    engine::Entity* e = ResolveFor(*world_, path, why);
    if (!e || !world_->GetOrAddSystem<engine::EventSystem>().Drag(e, engine::Vector2(dx, dy), why))
        return false;
    Frames(1);
    return true;
}

bool SceneHarness::Key(const std::string& name, bool down) {
    // A key that is not accepted runs no frame.
    if (!world_->GetOrAddSystem<engine::Input>().QueueKey(name, down)) return false;
    Frames(1);
    return true;
}

} // namespace testsupport
