// Soak: the autopilot plays career lessons and parking levels back to back in one headless process,
// going from level to level the way a player does (level selection, the garage, the objectives and
// cutscene, the level, back to level selection), and reports per level whether it was finished, the
// game seconds it took, the rules broken and the resident memory, then the memory growth and the
// error and warning lines.
//
//     soak CAREER PARKING [--data-dir DIR] [--seed N] [--verbose] [--trace SECONDS] [--only KIND:N,...]
//
// Lessons cycle 0..29; parking levels cycle valet 0..9, then ease 0..9. The two kinds alternate while
// both have levels left. Exit code 0 only when every level was finished, no error or warning line
// was logged (the run starts from a fresh data folder, where the game has nothing to warn about) and
// (for runs of more than ten levels) the resident memory grew by less than 5 % after the first ten.
// --trace prints where the car is and what the autopilot is doing every SECONDS of a level, and the
// traffic close by whenever a rule is broken.
#include "autopilot/Autopilot.h"
#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/UIManager.h"
#include "content/CareerLessons.h"
#include "content/Scenes.h"
#include "core/SaveData.h"
#include "parking/ParkingManager.h"
#include "parking/ParkingUI.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PathLookup.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReach.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "traffic/TrafficCar.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kFps = 60;
constexpr int kLessons = 30;
constexpr int kParkingPerMode = 10;
// Game seconds a level may take before the soak calls it unfinished.
constexpr double kLevelTimeout = 600;
// How long a level grid takes to slide to the newest level when it opens.
constexpr double kGridSlideSeconds = 0.6;

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Level {
    enum Kind { Career, Valet, Ease } kind = Career;
    int index = 0;
    const char* KindName() const { return kind == Career ? "career" : kind == Valet ? "valet" : "ease"; }
};

// The levels in play order: lessons and parking levels alternating while both last.
std::vector<Level> Order(int career, int parking) {
    std::vector<Level> out;
    int c = 0, p = 0;
    while (c < career || p < parking) {
        if (c < career) {
            out.push_back({Level::Career, c % kLessons});
            ++c;
        }
        if (p < parking) {
            const int k = p % (2 * kParkingPerMode);
            out.push_back({k < kParkingPerMode ? Level::Valet : Level::Ease, k % kParkingPerMode});
            ++p;
        }
    }
    return out;
}

class Soak {
public:
    Soak(bool verbose, double trace) : verbose_(verbose), trace_(trace) {
        sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error) ++errors_;
            if (line.level == engine::LogLevel::Warning) ++warnings_;
            if (line.level != engine::LogLevel::Info || verbose_)
                std::printf("%s\n", engine::FormatLogLine(line).c_str());
        });
        engine::AddStandardSystems(world_);
        content::RegisterScenes(world_);
        world_.LoadSceneImmediate(0);
    }
    ~Soak() { engine::Log::RemoveSink(sink_); }

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

    // Consent on a first start, the loading bar, the main menu; then every level opened, as the game's
    // own unlock-all switch does, so a lesson the autopilot missed does not lock the rest.
    bool Start() {
        Frames(1);
        if (Shown("Canvas/privacyPanel/consentBox/acceptBtn"))
            Click("Canvas/privacyPanel/consentBox/acceptBtn");
        if (!UntilScene("MainMenu", 15)) return false;
        SaveData* save = SaveData::Instance.get();
        if (!save) return Fail("no progress record after the first scene");
        auto all = [](std::vector<int>& list, int n) {
            list.clear();
            for (int i = 0; i < n; ++i)
                list.push_back(i);
        };
        all(save->Mode1_UnlockedLevel, kLessons);
        all(save->Mode2_UnlockedLevel, kParkingPerMode);
        all(save->Mode3_UnlockedLevel, kParkingPerMode);
        save->valetModeUnlock = true;
        save->EaseModeUnlocked = true;
        if (!Click("Canvas/otherBtns/startBtn")) return false;
        return UntilScene("LevelMenu", 15);
    }

    struct Result {
        bool finished = false;
        double seconds = 0;                  // game seconds from the level's scene to its result
        std::vector<std::string> violations; // the pop-up texts of the rules broken, in order
        std::string why;
    };

    // From level selection through the garage (and the objectives) into the level, the autopilot at
    // the wheel until the result, then back to level selection.
    Result Play(const Level& level) {
        Result r;
        if (world_.ActiveScene().name != "LevelMenu") {
            world_.LoadScene("LevelMenu");
            if (!UntilScene("LevelMenu", 15)) return Why(&r, "no level selection");
        }
        const std::string n = std::to_string(level.index);
        bool opened = false;
        switch (level.kind) {
        case Level::Career:
            opened = Click("Canvas/modeSelectionPanel/careerModeBtn") &&
                     ClickLevel("Canvas/careerModeLevels/careerScroll", n);
            break;
        case Level::Valet:
            opened = Click("Canvas/modeSelectionPanel/valetModeBtn") &&
                     ClickLevel("Canvas/valetModeLevels/valetScroll", n);
            break;
        case Level::Ease:
            opened = Click("Canvas/modeSelectionPanel/easeParkingModeBtn") &&
                     ClickLevel("Canvas/easeModelLevels/easeScroll", n);
            break;
        }
        if (!opened || !UntilScene("Garage", 15) || !Click("GarageUI/uiPanel/playBtn"))
            return Why(&r, "level selection or garage");

        const std::string scene = level.kind == Level::Career ? "CareerMode" : "ParkingMode";
        if (level.kind == Level::Career) {
            // Most lessons show their objectives (and a cutscene) first; a few go straight in.
            if (!Until([&] { return Scene() == "CutScenes" || Scene() == scene; }, 30))
                return Why(&r, "garage to lesson");
            if (Scene() == "CutScenes") {
                Frames(1);
                if (!Until([&] { return Shown("Canvas/objtivePanel/objtiveBtn"); }, 15) ||
                    !Click("Canvas/objtivePanel/objtiveBtn"))
                    return Why(&r, "objectives");
            }
        }
        if (!UntilScene(scene, 120)) return Why(&r, "no " + scene);

        Autopilot::SetOn(true);
        const long long start = frames_;
        bool over = false;
        bool flashing = false;
        Until(
            [&] {
                if (WatchRules(&flashing, &r.violations) && trace_ > 0) Trace(frames_ - start, true);
                if (trace_ > 0 && (frames_ - start) % static_cast<long long>(trace_ * kFps) == 0)
                    Trace(frames_ - start);
                over = Over(level, &r.finished);
                return over;
            },
            kLevelTimeout, /*quiet=*/true);
        r.seconds = static_cast<double>(frames_ - start) / kFps;
        if (!over) return Why(&r, "no result in " + std::to_string(static_cast<int>(kLevelTimeout)) + " s");
        if (!r.finished) r.why = "failed";
        // The results as a player sees them, then back to level selection.
        if (level.kind == Level::Career && !Until([&] { return Shown("HUD/completionCanvas"); }, 15))
            return Why(&r, "no results panel");
        Frames(static_cast<int>(kFps));
        Autopilot::SetOn(false);
        world_.LoadScene("LevelMenu");
        UntilScene("LevelMenu", 15);
        return r;
    }

private:
    // A broken rule flashes the display's effect image in the violation colour, whatever the rule.
    // True on the frame a rule is broken.
    static bool WatchRules(bool* flashing, std::vector<std::string>* violations) {
        UIManager* ui = UIManager::ins.Get();
        engine::Image* flash = ui ? ui->effectImg.Get() : nullptr;
        const bool now =
            flash && flash->entity()->activeInHierarchy() && flash->color == ui->ruleViolateColor;
        const bool broken = now && !*flashing;
        if (broken) violations->push_back(ui->popUpText ? ui->popUpText->text : std::string("?"));
        *flashing = now;
        return broken;
    }

    // Where the car is and what the autopilot is at, for finding out why a level is not finished; at
    // a broken rule also the traffic cars close by.
    void Trace(long long frames, bool withTraffic = false) const {
        engine::Entity* car = nullptr;
        if (GameManager* gm = GameManager::ins.Get())
            car = gm->currentCar ? gm->currentCar->entity() : nullptr;
        else if (ParkingManager* pm = ParkingManager::ins.Get())
            car = pm->currentCar ? pm->currentCar->entity() : nullptr;
        const Autopilot* ap = Autopilot::Live();
        const engine::Vector3 p = car ? car->transform.position() : engine::Vector3(0);
        const engine::Vector3 f = car ? car->transform.forward() : engine::Vector3(0);
        std::string blocker = "-";
        if (ap && ap->blocker) {
            const engine::Vector3 b = ap->blocker->transform.position();
            char at[48];
            std::snprintf(at, sizeof at, " at (%.1f, %.1f)", b.x, b.z);
            blocker = ap->blocker->Path() + at;
        }
        std::printf(
            "  t=%.1f car (%.1f, %.1f, %.1f) heading (%.2f, %.2f) state '%s' target '%s' reversals %d "
            "blocker %s\n",
            static_cast<double>(frames) / kFps, p.x, p.y, p.z, f.x, f.z, ap ? ap->state.c_str() : "-",
            ap && ap->target ? ap->target->Path().c_str() : "-", ap ? ap->reversals : 0, blocker.c_str());
        if (!withTraffic || !car) return;
        for (traffic::TrafficCar* tc : world_.FindObjectsOfType<traffic::TrafficCar>()) {
            const engine::Vector3 q = tc->transform().position(), g = tc->transform().forward();
            if (glm::length(q - p) > 15) continue;
            std::printf("    traffic car (%.1f, %.1f) heading (%.2f, %.2f) speed %.1f m/s, obstacle %s\n",
                        q.x, q.z, g.x, g.z, tc->speed, tc->obstacle ? tc->obstacle->Path().c_str() : "-");
        }
    }

    bool Over(const Level& level, bool* finished) {
        if (level.kind == Level::Career) {
            // A lesson cannot be lost: it ends at the finish spot, the results panel following.
            GameManager* gm = GameManager::ins.Get();
            *finished = gm && gm->isGameOver;
            return *finished;
        }
        ParkingManager* pm = ParkingManager::ins.Get();
        ParkingUI* ui = ParkingUI::ins.Get();
        if (!pm) return false;
        const bool failed = ui && ui->levelFailPanel && ui->levelFailPanel->activeInHierarchy();
        *finished = pm->isGameOver && !failed;
        return pm->isGameOver || failed;
    }

    std::string Scene() const { return world_.ActiveScene().name; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_.Frame(1.0 / kFps);
            ++frames_;
        }
    }

    bool Until(const std::function<bool()>& done, double seconds, bool quiet = false) {
        const long long limit = static_cast<long long>(seconds * kFps);
        for (long long i = 0; !done(); ++i) {
            if (i >= limit) {
                if (!quiet) Fail("timed out after " + std::to_string(seconds) + " s");
                return false;
            }
            Frames(1);
        }
        return true;
    }

    // A scene load happens at the end of a frame; one more frame runs the new scene's first hooks.
    bool UntilScene(const std::string& name, double seconds) {
        if (!Until([&] { return Scene() == name; }, seconds, true))
            return Fail("scene '" + name + "' not reached in " + std::to_string(seconds) + " s (in '" +
                        Scene() + "')");
        Frames(1);
        return true;
    }

    bool Shown(const std::string& path) {
        std::string ignored;
        engine::Entity* e = engine::ResolveEntityPath(world_, path, &ignored);
        return e && e->activeInHierarchy();
    }

    bool Click(const std::string& path) {
        std::string why;
        engine::Entity* e = engine::ResolveEntityPath(world_, path, &why);
        if (!e || !world_.GetOrAddSystem<engine::EventSystem>().Click(e, &why))
            return Fail("click " + path + ": " + why);
        Frames(1);
        return true;
    }

    // A level of a grid, pressed as a player does: once the grid has slid to where the game puts it,
    // a level out of view is brought in by dragging the list, then it is pressed.
    bool ClickLevel(const std::string& scroll, const std::string& level) {
        Frames(static_cast<int>(kFps * kGridSlideSeconds));
        std::string why;
        engine::Entity* view = engine::ResolveEntityPath(world_, scroll, &why);
        engine::Entity* tile =
            view ? engine::ResolveEntityPath(world_, scroll + "/content/" + level, &why) : nullptr;
        if (!tile) return Fail("no level " + level + " in " + scroll + ": " + why);
        const engine::Vector2 screen = engine::Canvas::ScreenSize();
        if (!engine::ReachOf(world_, tile, screen).reached()) {
            const engine::Rect viewRect = engine::RectTransform::ScreenRectOf(view, screen);
            const engine::Rect tileRect = engine::RectTransform::ScreenRectOf(tile, screen);
            const engine::Vector2 by(viewRect.center().x - tileRect.center().x, 0);
            if (!world_.GetOrAddSystem<engine::EventSystem>().Drag(view, by, &why))
                return Fail("drag " + scroll + ": " + why);
            Frames(1);
        }
        return Click(scroll + "/content/" + level);
    }

    bool Fail(const std::string& what) {
        ++errors_;
        std::printf("error: soak: %s\n", what.c_str());
        return false;
    }

    static Result Why(Result* r, std::string why) {
        r->why = std::move(why);
        return *r;
    }

    engine::World world_;
    bool verbose_;
    double trace_;
    int sink_ = 0;
    int errors_ = 0;
    int warnings_ = 0;
    long long frames_ = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: soak CAREER PARKING [--data-dir DIR] [--seed N] [--verbose] [--trace SECONDS]\n"
                 "            [--only KIND:N,...]   (KIND career, valet or ease)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const int career = std::atoi(argv[1]);
    const int parking = std::atoi(argv[2]);
    std::string dataDir;
    unsigned long long seed = 1;
    bool verbose = false;
    double trace = 0;
    std::string only;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc)
            dataDir = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--trace" && i + 1 < argc)
            trace = std::atof(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            return Usage();
    }
    if (career < 0 || parking < 0) return Usage();

    // A fresh data folder of its own unless told otherwise: a first start, removed at the end.
    bool ownDir = false;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "driveschool-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("soak: mkdtemp");
            return 1;
        }
        dataDir = pattern;
        ownDir = true;
    }
    engine::Log::SetConsole(nullptr);
    engine::Application::SetPersistentDataPath(dataDir);
    std::string why;
    if (!engine::Application::PrepareDataFolder(&why)) {
        std::fprintf(stderr, "soak: data folder unusable: %s\n", why.c_str());
        return 1;
    }
    // A device with memory enough for the traffic and the decoration, as the benchmarks play.
    engine::Device::OverrideSystemMemory(4096);
    engine::Random::InitState(seed);

    std::vector<Level> order = Order(career, parking);
    if (!only.empty()) {
        // KIND:N,KIND:N... (career, valet, ease): just those levels, in that order.
        order.clear();
        std::stringstream list(only);
        for (std::string item; std::getline(list, item, ',');) {
            const size_t colon = item.find(':');
            const std::string kind = item.substr(0, colon);
            const int n = colon == std::string::npos ? 0 : std::atoi(item.c_str() + colon + 1);
            if (kind != "career" && kind != "valet" && kind != "ease") return Usage();
            order.push_back({kind == "career"  ? Level::Career
                             : kind == "valet" ? Level::Valet
                                               : Level::Ease,
                             n});
        }
    }
    std::vector<Soak::Result> results;
    long rssAfterTen = 0, rssEnd = 0;
    int errors = 0, warnings = 0;
    const auto began = std::chrono::steady_clock::now();
    {
        Soak soak(verbose, trace);
        const bool started = soak.Start();
        auto lessons = content::CareerLessons::Get();
        for (size_t i = 0; started && i < order.size(); ++i) {
            const Level& level = order[i];
            const auto t0 = std::chrono::steady_clock::now();
            Soak::Result r = soak.Play(level);
            const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const long rss = ResidentKb();
            if (i + 1 == 10) rssAfterTen = rss;
            rssEnd = rss;
            std::string title;
            if (level.kind == Level::Career && lessons &&
                level.index < static_cast<int>(lessons->lessons.size()))
                title = " \"" + lessons->lessons[static_cast<size_t>(level.index)].title + "\"";
            std::string broken;
            for (const std::string& v : r.violations)
                broken += (broken.empty() ? " (" : "; ") + v;
            if (!broken.empty()) broken += ")";
            std::printf(
                "level %3zu %-6s %2d%s: %s, %.1f game s (%.2f real s), rules broken %zu%s, rss %ld kB%s%s\n",
                i + 1, level.KindName(), level.index, title.c_str(), r.finished ? "finished" : "NOT finished",
                r.seconds, real, r.violations.size(), broken.c_str(), rss, r.why.empty() ? "" : ": ",
                r.why.c_str());
            std::fflush(stdout);
            results.push_back(r);
        }
        if (!started) std::printf("error: soak: the game did not reach level selection\n");
        errors = soak.errors() + (started ? 0 : 1);
        warnings = soak.warnings();
        engine::PlayerPrefs::Save();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    int careerDone = 0, careerPlayed = 0, parkingDone = 0, parkingPlayed = 0, levelsBreaking = 0;
    size_t broken = 0;
    double gameSeconds = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const bool isCareer = order[i].kind == Level::Career;
        (isCareer ? careerPlayed : parkingPlayed) += 1;
        (isCareer ? careerDone : parkingDone) += results[i].finished ? 1 : 0;
        gameSeconds += results[i].seconds;
        broken += results[i].violations.size();
        levelsBreaking += results[i].violations.empty() ? 0 : 1;
    }
    const bool allPlayed = results.size() == order.size();
    const bool growthMeasured = rssAfterTen > 0 && order.size() > 10;
    const double growth = growthMeasured ? 100.0 * (rssEnd - rssAfterTen) / rssAfterTen : 0;
    std::printf("lessons finished: %d of %d\n", careerDone, careerPlayed);
    std::printf("parking levels finished: %d of %d\n", parkingDone, parkingPlayed);
    std::printf("rules broken: %zu in %d levels\n", broken, levelsBreaking);
    if (growthMeasured)
        std::printf("resident memory: %ld kB after 10 levels, %ld kB at the end: %+.2f %% (limit < 5 %%)\n",
                    rssAfterTen, rssEnd, growth);
    else
        std::printf("resident memory: %ld kB at the end (growth needs more than 10 levels)\n", rssEnd);
    std::printf("error lines: %d\n", errors);
    std::printf("warning lines: %d\n", warnings);
    std::printf("levels driven: %.0f game s in %.1f real s (%.0fx real time)\n", gameSeconds, real,
                real > 0 ? gameSeconds / real : 0);
    const bool ok = allPlayed && careerDone == careerPlayed && parkingDone == parkingPlayed && errors == 0 &&
                    warnings == 0 && (!growthMeasured || growth < 5.0);
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    if (ownDir) std::filesystem::remove_all(dataDir);
    return ok ? 0 : 1;
}
