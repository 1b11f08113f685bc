// SpawnerObjects: catalogue lookups, and reading the catalogue from JSON with clear errors.
#include "core/SpawnerObjects.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

template <class T>
std::optional<std::string> PathAt(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

// --- reading: each record reads its own keys; a wrong type stops with the JSON path of the value ---

std::string Join(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}

class CatalogueReader {
public:
    std::string error;

    bool Int(const Json& o, const char* key, int& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (it->is_number_integer()) {
            // Unsigned values above INT64_MAX read as a huge int64 here, so check both ways.
            if (it->is_number_unsigned() &&
                it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Fail(Join(where, key), "an int in range");
            auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(v);
                return true;
            }
            return Fail(Join(where, key), "an int in range");
        }
        return Fail(Join(where, key), "an integer");
    }

    bool String(const Json& j, std::string& out, const std::string& where) {
        if (!j.is_string()) return Fail(where, "a string");
        out = j.get<std::string>();
        return true;
    }
    bool String(const Json& o, const char* key, std::string& out, const std::string& where) {
        auto it = o.find(key);
        return it == o.end() || String(*it, out, Join(where, key));
    }

    bool Vector(const Json& j, engine::Vector3& out, const std::string& where) {
        if (!j.is_array() || j.size() != 3) return Fail(where, "an [x, y, z] array");
        float v[3];
        for (size_t i = 0; i < 3; ++i) {
            if (!j[i].is_number()) return Fail(where, "an [x, y, z] array of numbers");
            double d = j[i].get<double>();
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
                return Fail(where, "an [x, y, z] array of numbers in float range");
            v[i] = static_cast<float>(d);
        }
        out = engine::Vector3(v[0], v[1], v[2]);
        return true;
    }

    // A list under `key` whose items are read by item(json, out, where).
    template <class T, class F>
    bool List(const Json& o, const char* key, std::vector<T>& out, const std::string& where, F item) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        std::string path = Join(where, key);
        if (!it->is_array()) return Fail(path, "an array");
        out.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            T value{};
            if (!item((*it)[i], value, path + "[" + std::to_string(i) + "]")) return false;
            out.push_back(std::move(value));
        }
        return true;
    }
    bool StringList(const Json& o, const char* key, std::vector<std::string>& out, const std::string& where) {
        return List(o, key, out, where,
                    [this](const Json& j, std::string& s, const std::string& w) { return String(j, s, w); });
    }
    bool VectorList(const Json& o, const char* key, std::vector<engine::Vector3>& out,
                    const std::string& where) {
        return List(o, key, out, where, [this](const Json& j, engine::Vector3& v, const std::string& w) {
            return Vector(j, v, w);
        });
    }

    bool Object(const Json& j, const std::string& where) { return j.is_object() || Fail(where, "an object"); }

    bool Chunk(const Json& j, SpawnerObjects::ChunkInfo& c, const std::string& where) {
        if (!Object(j, where) || !String(j, "chunkName", c.chunkName, where) ||
            !Int(j, "totalNumber", c.totalNumber, where) || !VectorList(j, "patchPos", c.patchPos, where) ||
            !VectorList(j, "patchRot", c.patchRot, where))
            return false;
        if (c.totalNumber < 0) return Fail(where + ".totalNumber", "zero or more");
        auto needed = static_cast<size_t>(c.totalNumber);
        if (c.patchPos.size() < needed || c.patchRot.size() < needed) {
            error = "'" + where + "' places " + std::to_string(c.totalNumber) + " copies but has " +
                    std::to_string(c.patchPos.size()) + " patchPos and " + std::to_string(c.patchRot.size()) +
                    " patchRot entries";
            return false;
        }
        return true;
    }

    bool Level(const Json& j, SpawnerObjects::LevelData& l, const std::string& where) {
        return Object(j, where) && Int(j, "levelNumber", l.levelNumber, where) &&
               List(j, "chunkInfo", l.chunkInfo, where,
                    [this](const Json& c, SpawnerObjects::ChunkInfo& out, const std::string& w) {
                        return Chunk(c, out, w);
                    });
    }

    bool Objective(const Json& j, SpawnerObjects::ObjectiveDetails& d, const std::string& where) {
        if (!Object(j, where) || !Int(j, "levelNumber", d.levelNumber, where) ||
            !String(j, "levelTxt", d.levelTxt, where) || !StringList(j, "levelImgs", d.levelImgs, where) ||
            !StringList(j, "guideTxts", d.guideTxts, where))
            return false;
        if (d.guideTxts.size() < d.levelImgs.size()) {
            error = "'" + where + "' has " + std::to_string(d.levelImgs.size()) + " levelImgs but only " +
                    std::to_string(d.guideTxts.size()) + " guideTxts";
            return false;
        }
        return true;
    }

    bool Option(const Json& j, SpawnerObjects::Options& o, const std::string& where) {
        return Object(j, where) && String(j, "optionNumber", o.optionNumber, where) &&
               String(j, "optionImg", o.optionImg, where);
    }

    bool Question(const Json& j, SpawnerObjects::MultipleChoiceTest& q, const std::string& where) {
        return Object(j, where) && Int(j, "questionNo", q.questionNo, where) &&
               String(j, "questionTxt", q.questionTxt, where) &&
               String(j, "correctAns", q.correctAns, where) &&
               List(j, "answers", q.answers, where,
                    [this](const Json& o, SpawnerObjects::Options& out, const std::string& w) {
                        return Option(o, out, w);
                    });
    }

    bool Catalogue(const Json& j, SpawnerObjects& s) {
        if (!j.is_object()) {
            error = "the catalogue is not a JSON object";
            return false;
        }
        return StringList(j, "cars", s.cars, "") && StringList(j, "gearImg", s.gearImg, "") &&
               List(j, "levelData", s.levelData, "",
                    [this](const Json& l, SpawnerObjects::LevelData& out, const std::string& w) {
                        return Level(l, out, w);
                    }) &&
               List(j, "objectiveDetails", s.objectiveDetails, "",
                    [this](const Json& d, SpawnerObjects::ObjectiveDetails& out, const std::string& w) {
                        return Objective(d, out, w);
                    }) &&
               StringList(j, "levelsInfo", s.levelsInfo, "") && String(j, "objTemplate", s.objTemplate, "") &&
               StringList(j, "valetParkingLevel", s.valetParkingLevel, "") &&
               StringList(j, "easeParkingLevels", s.easeParkingLevels, "") &&
               List(j, "multipleChoiceTests", s.multipleChoiceTests, "",
                    [this](const Json& q, SpawnerObjects::MultipleChoiceTest& out, const std::string& w) {
                        return Question(q, out, w);
                    });
    }

private:
    bool Fail(const std::string& where, const char* expected) {
        error = "'" + where + "' is not " + expected;
        return false;
    }
};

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
    for (const LevelData& level : levelData) {
        if (level.levelNumber != levelNumber) continue;
        for (const ChunkInfo& chunk : level.chunkInfo) {
            const engine::TemplateBuilder* builder = engine::Assets::Template(chunk.chunkName);
            if (!builder) continue; // a missing road piece is skipped without a word
            // The loader makes sure the placement lists are long enough; code-built catalogues may not.
            size_t copies = static_cast<size_t>(std::max(chunk.totalNumber, 0));
            copies = std::min({copies, chunk.patchPos.size(), chunk.patchRot.size()});
            for (size_t k = 0; k < copies; ++k) {
                engine::Entity* piece = (*builder)(world, nullptr);
                if (!piece) continue;
                piece->transform.SetPosition(chunk.patchPos[k]);
                piece->transform.SetRotation(engine::QuaternionFromEuler(chunk.patchRot[k]));
                piece->SetParent(patchParent, true);
            }
        }
    }
}

std::optional<std::string> SpawnerObjects::LevelInfoReference(int levelNumber) const {
    return PathAt(levelsInfo, levelNumber);
}

std::optional<std::string> SpawnerObjects::ParkingLevelInfoRef(int levelNumber) const {
    return PathAt(valetParkingLevel, levelNumber);
}

std::optional<std::string> SpawnerObjects::ShowObjectives(int levelNumber) const {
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
                engine::World::BuildScope scope(world);
                row = (*builder)(world, nullptr);
                if (!row) continue;
                row->SetParent(rows, true);
                row->transform.localScale = engine::Vector3(1, 1, 1);
            }
            engine::Entity* holder = row->ChildCount() > 0 ? row->GetChild(0) : nullptr;
            engine::Entity* textHolder = holder && holder->ChildCount() > 0 ? holder->GetChild(0) : nullptr;
            const std::string& text = j < d.guideTxts.size() ? d.guideTxts[j] : std::string();
            if (fill) fill(row, d.levelImgs[j], textHolder, text);
        }
    }
}

// --- loading ---

std::shared_ptr<SpawnerObjects> SpawnerObjects::FromJson(const std::string& text, std::string* error) {
    if (!engine::JsonNestedWithin(text)) {
        if (error)
            *error = "the catalogue is nested more than " + std::to_string(engine::kMaxJsonNesting) +
                     " levels deep";
        return nullptr;
    }
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        if (error) *error = "the catalogue is not valid JSON";
        return nullptr;
    }
    auto catalogue = std::make_shared<SpawnerObjects>();
    CatalogueReader reader;
    if (!reader.Catalogue(doc, *catalogue)) {
        if (error) *error = reader.error;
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
    auto catalogue = LoadFile(path, &error);
    if (!catalogue) {
        engine::Log::Error("Level catalogue '" + path + "' not loaded: " + error);
        return false;
    }
    engine::Assets::Register<SpawnerObjects>(assetPath, std::move(catalogue));
    return true;
}

std::shared_ptr<SpawnerObjects> SpawnerObjects::Get(const std::string& assetPath) {
    auto catalogue = engine::Assets::Load<SpawnerObjects>(assetPath);
    if (!catalogue) engine::Log::Error("No level catalogue registered at '" + assetPath + "'");
    return catalogue;
}
