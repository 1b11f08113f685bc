// Fuzz target: the level catalogue. The input is a catalogue file's text; an accepted catalogue is
// then used the way the career and cutscene scenes use it, against a small world.
#include "FuzzSupport.h"

#include "core/SpawnerObjects.h"
#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

using fuzzsupport::Check;

// Feeds arbitrary text to the catalogue loader and checks what an accepted catalogue builds in a
// small world. Two templates are registered once at start-up; each accepted input then gets its
// own world, in which one level after another is queried, placed and shown. The entities added are
// compared with counts taken from the catalogue's own data, and a failed check aborts the run.
constexpr const char* kPiece = "Road";
constexpr const char* kRow = "Row";

void RegisterTemplates() {
    engine::Assets::RegisterTemplate(
        kPiece, [](engine::World& w, engine::Entity* parent) { return w.CreateEntity("piece", parent); });
    // The text sits two levels below the row, inside a holder. The row check further down relies
    // on this shape when it demands a text holder.
    engine::Assets::RegisterTemplate(kRow, [](engine::World& w, engine::Entity* parent) {
        engine::Entity* row = w.CreateEntity("row", parent);
        w.CreateEntity("text", w.CreateEntity("holder", row));
        return row;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    RegisterTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto catalogue = SpawnerObjects::FromJson(text, &error);
    // Rejection is a normal outcome for fuzzed text; only a rejection without a reason fails.
    if (!catalogue) {
        Check(!error.empty(), "a rejected catalogue gives no reason");
        return 0;
    }

    // Every level the file names, and a few it does not.
    std::set<int> levels = {-1, 0, 1};
    // The set merges duplicates, so a level named in both lists, or several times in one, is run
    // once.
    for (const auto& l : catalogue->levelData)
        levels.insert(l.levelNumber);
    for (const auto& d : catalogue->objectiveDetails)
        levels.insert(d.levelNumber);

    engine::World world;
    engine::Entity* patchParent = nullptr;
    engine::Entity* panel = nullptr;
    {
        engine::World::BuildScope scope(world);
        patchParent = world.CreateEntity("Patches");
        panel = world.CreateEntity("ObjectivePanel");
        // The inner call runs first and supplies the parent, so Rows is the first child of the
        // panel's first child, which is where rows are counted.
        world.CreateEntity("Rows", world.CreateEntity("Frame", panel));
    }
    engine::Entity* rows = panel->GetChild(0)->GetChild(0);

    for (int level : levels) {
        (void)catalogue->LevelInfoReference(level);
        (void)catalogue->ParkingLevelInfoRef(level);
        (void)catalogue->ShowObjectives(level);

        // The loader promises enough placements for every copy, so each copy of a known piece is placed.
        size_t expectedPieces = 0;
        // Repeated entries for a level add up: two entries asking for 2 and 3 pieces named Road
        // expect 5. Other chunk names are left out, since only that piece has a template here.
        for (const auto& l : catalogue->levelData)
            if (l.levelNumber == level)
                for (const auto& c : l.chunkInfo)
                    if (c.chunkName == kPiece) expectedPieces += static_cast<size_t>(c.totalNumber);
        // The parent is shared by all levels and may still hold earlier pieces, so only the
        // difference counts.
        const int piecesBefore = patchParent->ChildCount();
        catalogue->InitializePatch(level, patchParent);
        Check(static_cast<size_t>(patchParent->ChildCount() - piecesBefore) == expectedPieces,
              "InitializePatch placed a different number of pieces");

        size_t expectedRows = 0;
        for (const auto& d : catalogue->objectiveDetails)
            if (d.levelNumber == level) expectedRows += d.levelImgs.size();
        const int rowsBefore = rows->ChildCount();
        // Callbacks and added children are counted separately, so a row added without a callback,
        // or reported without being added, is caught.
        size_t filled = 0;
        catalogue->PopulateObjectivePanel(
            level, panel,
            [&](engine::Entity* row, const std::string&, engine::Entity* textHolder, const std::string&) {
                Check(row != nullptr, "an objective row without an entity");
                if (catalogue->objTemplate == kRow)
                    Check(textHolder != nullptr, "an objective row without its text");
                ++filled;
            });
        // Row counts are checked only when the catalogue names the registered row template; with
        // any other name the call still has to run without crashing.
        if (catalogue->objTemplate == kRow) {
            Check(filled == expectedRows, "PopulateObjectivePanel filled a different number of rows");
            Check(static_cast<size_t>(rows->ChildCount() - rowsBefore) == expectedRows,
                  "PopulateObjectivePanel added a different number of rows");
        }
        // Steps the world once per level, so trouble caused by the new entities shows up under the
        // same input.
        world.Frame(1.0 / 60.0);
    }
    return 0;
}
