// SpawnerObjects: catalogue lookups, and reading the catalogue from JSON with clear errors.
#include "core/SpawnerObjects.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/FileIO.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Turns JSON text into a level catalogue and answers lookups on it, including building road pieces
// and objective rows in the world. Loading runs from file to text to Catalogue, which hands each
// list to Items with a reader for one record; the readers report into one shared fault list, and a
// single fault rejects the result. An accepted catalogue goes into the asset registry, where Get
// finds it, so registration has to come first. Some lookups use the level number as a list index,
// others compare it with a levelNumber field.
template <class T>
std::optional<std::string> PathAt(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

// --- reading: each record reads its own keys; every fault is named by the JSON path of its value ---

using engine::JsonIn;

// Positions and turns of road pieces lie well within this; anything beyond is a typing error.
constexpr float kMaxPlacement = 100000;

// Adds one vector for each JSON element, so entry k of patchPos and entry k of patchRot still
// describe the same copy. A list that is present replaces the old content, even when it is empty.
void Vectors(const JsonIn& list, std::vector<engine::Vector3>& out) {
    if (!list.Present() || !list.ExpectList()) return;
    out.clear();
    for (size_t i = 0; i < list.Size(); ++i)
        out.push_back(list[i].Vec3(engine::Vector3(0), kMaxPlacement));
}

// Each item of the list at `list` read by item(place, out); absent lists leave `out` as it is.
template <class T, class F>
void Items(const JsonIn& list, std::vector<T>& out, F item) {
    if (!list.Present() || !list.ExpectList()) return;
    out.clear();
    for (size_t i = 0; i < list.Size(); ++i) {
        // Starts from the struct's defaults, which is what absent keys keep. An element that is
        // not an object is still pushed as a default record, so positions in the vector match
        // those in the JSON list.
        T value{};
        if (list[i].ExpectObject()) item(list[i], value);
        out.push_back(std::move(value));
    }
}

void Chunk(const JsonIn& j, SpawnerObjects::ChunkInfo& c) {
    c.chunkName = j["chunkName"].String(c.chunkName);
    c.totalNumber = j["totalNumber"].Count(c.totalNumber);
    Vectors(j["patchPos"], c.patchPos);
    Vectors(j["patchRot"], c.patchRot);
    // Compared only after both lists are read. A totalNumber of 3 with 3 patchPos and 2 patchRot
    // entries is a fault; surplus entries are accepted, and InitializePatch leaves them unused.
    const auto needed = static_cast<size_t>(c.totalNumber);
    if (c.patchPos.size() < needed || c.patchRot.size() < needed)
        j.Fault("places " + std::to_string(c.totalNumber) + " copies but has " +
                std::to_string(c.patchPos.size()) + " patchPos and " + std::to_string(c.patchRot.size()) +
                " patchRot entries");
}

void Level(const JsonIn& j, SpawnerObjects::LevelData& l) {
    l.levelNumber = j["levelNumber"].Int(l.levelNumber);
    Items(j["chunkInfo"], l.chunkInfo, Chunk);
}

void Objective(const JsonIn& j, SpawnerObjects::ObjectiveDetails& d) {
    d.levelNumber = j["levelNumber"].Int(d.levelNumber);
    d.levelTxt = j["levelTxt"].String(d.levelTxt);
    if (j.Has("levelImgs")) d.levelImgs = j["levelImgs"].Strings();
    if (j.Has("guideTxts")) d.guideTxts = j["guideTxts"].Strings();
    // Also covers an absent guideTxts key: two pictures without it compare as 0 < 2 and are a
    // fault. Extra texts pass, since rows are made per picture.
    if (d.guideTxts.size() < d.levelImgs.size())
        j.Fault("has " + std::to_string(d.levelImgs.size()) + " levelImgs but only " +
                std::to_string(d.guideTxts.size()) + " guideTxts");
}

void Option(const JsonIn& j, SpawnerObjects::Options& o) {
    o.optionNumber = j["optionNumber"].String(o.optionNumber);
    o.optionImg = j["optionImg"].String(o.optionImg);
}

void Question(const JsonIn& j, SpawnerObjects::MultipleChoiceTest& q) {
    q.questionNo = j["questionNo"].Int(q.questionNo);
    q.questionTxt = j["questionTxt"].String(q.questionTxt);
    q.correctAns = j["correctAns"].String(q.correctAns);
    Items(j["answers"], q.answers, Option);
}

void Catalogue(const JsonIn& j, SpawnerObjects& s) {
    // Gives the plain string lists the same rule as Items: a missing key leaves the member
    // untouched.
    auto strings = [&](const char* key, std::vector<std::string>& out) {
        if (j.Has(key)) out = j[key].Strings();
    };
    strings("cars", s.cars);
    strings("gearImg", s.gearImg);
    Items(j["levelData"], s.levelData, Level);
    Items(j["objectiveDetails"], s.objectiveDetails, Objective);
    strings("levelsInfo", s.levelsInfo);
    s.objTemplate = j["objTemplate"].String(s.objTemplate);
    strings("valetParkingLevel", s.valetParkingLevel);
    strings("easeParkingLevels", s.easeParkingLevels);
    Items(j["multipleChoiceTests"], s.multipleChoiceTests, Question);
}

} // namespace

// --- lookups ---

void SpawnerObjects::InitializePatch(int levelNumber, engine::Entity* patchParent) const {
    if (!patchParent) {
        engine::Log::Error("InitializePatch: no patchParent to place the road pieces under");
        return;
    }
    engine::World& world = patchParent->world();
    // One scope for the whole level: the pieces' creation hooks run once they are placed.
    engine::World::BuildScope scope(world);
    // The search goes on after a match, so several entries with the same levelNumber add their
    // pieces together.
    for (const LevelData& level : levelData) {
        if (level.levelNumber != levelNumber) continue;
        for (const ChunkInfo& chunk : level.chunkInfo) {
            const engine::TemplateBuilder* builder = engine::Assets::Template(chunk.chunkName);
            if (!builder) continue; // a missing road piece is skipped without a word
            // The loader makes sure the placement lists are long enough; code-built catalogues may not.
            size_t copies = static_cast<size_t>(std::max(chunk.totalNumber, 0));
            // The shortest of the three decides: totalNumber 5 with 4 positions and 3 rotations
            // places 3 copies. A negative total was raised to 0 before the cast, as it would
            // otherwise become a huge unsigned count.
            copies = std::min({copies, chunk.patchPos.size(), chunk.patchRot.size()});
            for (size_t k = 0; k < copies; ++k) {
                engine::Entity* piece = (*builder)(world, nullptr);
                if (!piece) continue;
                piece->transform.SetPosition(chunk.patchPos[k]);
                piece->transform.SetRotation(engine::QuaternionFromEuler(chunk.patchRot[k]));
                // Comes after the position and rotation are set; the true argument keeps that
                // world placement, so a moved or turned patchParent does not shift the road.
                piece->SetParent(patchParent, true);
            }
        }
    }
}

// The level number is a zero-based index here, not a match on a field: with 3 entries, 0 to 2 give
// a path, while -1 and 3 give nothing.
std::optional<std::string> SpawnerObjects::LevelInfoReference(int levelNumber) const {
    return PathAt(levelsInfo, levelNumber);
}

std::optional<std::string> SpawnerObjects::ParkingLevelInfoRef(int levelNumber) const {
    return PathAt(valetParkingLevel, levelNumber);
}

std::optional<std::string> SpawnerObjects::ShowObjectives(int levelNumber) const {
    // Stays empty until an entry matches, so a caller can tell a level without an entry from one
    // whose levelTxt is empty. The loop has no early exit, which lets a later duplicate win.
    std::optional<std::string> text;
    for (const ObjectiveDetails& d : objectiveDetails)
        if (d.levelNumber == levelNumber) text = d.levelTxt;
    return text;
}

void SpawnerObjects::PopulateObjectivePanel(int levelNumber, engine::Entity* objectivePanel,
                                            const ObjectiveRowFiller& fill) const {
    engine::Entity* first = objectivePanel ? objectivePanel->GetChild(0) : nullptr;
    engine::Entity* rows = first ? first->GetChild(0) : nullptr;
    if (!rows) {
        engine::Log::Error("PopulateObjectivePanel: the objective panel has no row container");
        return;
    }
    // Looked up once, before any row is made, so a missing template leaves the panel unchanged.
    const engine::TemplateBuilder* builder = engine::Assets::Template(objTemplate);
    if (!builder) {
        engine::Log::Error("PopulateObjectivePanel: no objective row template at '" + objTemplate + "'");
        return;
    }
    engine::World& world = rows->world();
    for (const ObjectiveDetails& d : objectiveDetails) {
        if (d.levelNumber != levelNumber) continue;
        for (size_t j = 0; j < d.levelImgs.size(); ++j) {
            engine::Entity* row = nullptr;
            {
                // The scope covers one row and closes before fill is called, so the row is built
                // and parented by the time its picture and text are set.
                engine::World::BuildScope scope(world);
                row = (*builder)(world, nullptr);
                if (!row) continue;
                row->SetParent(rows, true);
                // Has to follow SetParent: keeping the world placement there can rewrite the local
                // scale, and this puts it back to 1.
                row->transform.localScale = engine::Vector3(1, 1, 1);
            }
            engine::Entity* holder = row->ChildCount() > 0 ? row->GetChild(0) : nullptr;
            engine::Entity* textHolder = holder && holder->ChildCount() > 0 ? holder->GetChild(0) : nullptr;
            // A catalogue built in code may have fewer texts than pictures: with 3 pictures and 2
            // texts, the third row gets an empty text. The reference is bound to a temporary
            // string, which lives until the end of this loop pass.
            const std::string& text = j < d.guideTxts.size() ? d.guideTxts[j] : std::string();
            if (fill) fill(row, d.levelImgs[j], textHolder, text);
        }
    }
}

// --- loading ---

std::shared_ptr<SpawnerObjects> SpawnerObjects::FromJson(const std::string& text, std::string* error) {
    // The catalogue is all or nothing: a lesson without its pieces or texts is worse than none.
    engine::JsonFaults faults("the catalogue");
    std::optional<engine::JsonData> doc = engine::ParseJsonDocument(text, faults);
    auto catalogue = std::make_shared<SpawnerObjects>();
    if (doc) Catalogue(JsonIn(*doc, faults), *catalogue);
    // Tested once for both steps, so parse errors and bad values take the same way out. Only the
    // first reason is passed on, and the partly filled catalogue is dropped.
    if (!faults.Empty()) {
        if (error) *error = faults.FirstReason();
        return nullptr;
    }
    return catalogue;
}

std::shared_ptr<SpawnerObjects> SpawnerObjects::LoadFile(const std::string& path, std::string* error) {
    auto text = engine::ReadFile(path, error);
    if (!text) return nullptr;
    return FromJson(*text, error);
}

bool SpawnerObjects::RegisterFromFile(const std::string& path, const std::string& assetPath) {
    std::string error;
    // Loading finishes before the registry is touched, so a failed load leaves whatever was
    // registered at assetPath in place.
    auto catalogue = LoadFile(path, &error);
    if (!catalogue) {
        engine::Log::Error("Level catalogue '" + path + "' not loaded: " + error);
        return false;
    }
    engine::Assets::Register<SpawnerObjects>(assetPath, std::move(catalogue));
    return true;
}

// The caller gets shared ownership, so the catalogue stays alive for as long as the returned
// pointer is held.
std::shared_ptr<SpawnerObjects> SpawnerObjects::Get(const std::string& assetPath) {
    auto catalogue = engine::Assets::Load<SpawnerObjects>(assetPath);
    if (!catalogue) engine::Log::Error("No level catalogue registered at '" + assetPath + "'");
    return catalogue;
}
