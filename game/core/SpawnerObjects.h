// SpawnerObjects: the level catalogue (cars, career road pieces, objectives, parking levels, quiz),
// read from JSON data and shared through the asset registry.
#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Entity;
class World;
} // namespace engine

// Templates and pictures are named by their asset paths. Catalogue file layout (every key optional,
// absent ones stay empty; a 3-vector is [x, y, z]):
//
// {
//   "cars": ["<car template>", ...],
//   "gearImg": ["<picture>", ...],
//   "levelData": [ { "levelNumber": 0,
//                    "chunkInfo": [ { "chunkName": "<road-piece template>", "totalNumber": 2,
//                                     "patchPos": [[x, y, z], ...], "patchRot": [[x, y, z], ...] } ] } ],
//   "objectiveDetails": [ { "levelNumber": 0, "levelTxt": "...",
//                           "levelImgs": ["<picture>", ...], "guideTxts": ["...", ...] } ],
//   "levelsInfo": ["<LevelInfo template>", ...],
//   "objTemplate": "<objective row template>",
//   "valetParkingLevel": ["<ParkingLevelInfo template>", ...],
//   "easeParkingLevels": ["<EaseParkingInfo template>", ...],
//   "multipleChoiceTests": [ { "questionNo": 1, "questionTxt": "...", "correctAns": "A",
//                              "answers": [ { "optionNumber": "A", "optionImg": "<picture>" } ] } ]
// }
//
// Within a record, absent keys keep the defaults below. A wrong type, a negative totalNumber, fewer
// patchPos/patchRot entries than totalNumber or fewer guideTxts than levelImgs reject the whole file
// with an error naming the offending value.
class SpawnerObjects {
public:
    struct ChunkInfo {
        std::string chunkName;
        int totalNumber = 0;
        std::vector<engine::Vector3> patchPos;
        std::vector<engine::Vector3> patchRot; // Euler degrees
    };

    struct LevelData {
        int levelNumber = 0;
        std::vector<ChunkInfo> chunkInfo;
    };

    struct ObjectiveDetails {
        int levelNumber = 0;
        std::string levelTxt;
        std::vector<std::string> levelImgs;
        std::vector<std::string> guideTxts;
    };

    struct Options {
        std::string optionNumber;
        std::string optionImg;
    };

    struct MultipleChoiceTest {
        int questionNo = 0;
        std::string questionTxt;
        std::string correctAns;
        std::vector<Options> answers;
    };

    std::vector<std::string> cars;
    std::vector<std::string> gearImg;
    std::vector<LevelData> levelData;
    std::vector<ObjectiveDetails> objectiveDetails;
    std::vector<std::string> levelsInfo;
    std::string objTemplate;
    std::vector<std::string> valetParkingLevel;
    std::vector<std::string> easeParkingLevels;
    std::vector<MultipleChoiceTest> multipleChoiceTests;

    // --- lookups ---

    // Places the road pieces of every levelData entry for this level under patchParent, keeping
    // each copy's world placement. A chunkName with no template places nothing, silently.
    void InitializePatch(int levelNumber, engine::Entity* patchParent) const;
    // The levelsInfo template path at this index; nothing when outside the list.
    std::optional<std::string> LevelInfoReference(int levelNumber) const;
    // The valetParkingLevel template path at this index; nothing when outside the list.
    std::optional<std::string> ParkingLevelInfoRef(int levelNumber) const;
    // The levelTxt of the last objectiveDetails entry for this level; nothing when none matches.
    std::optional<std::string> ShowObjectives(int levelNumber) const;

    // Puts the picture and the guide text on one objective row: `row` is the copy of objTemplate,
    // `textHolder` its first child's first child (nullptr when the template lacks it).
    using ObjectiveRowFiller = std::function<void(engine::Entity* row, const std::string& picture,
                                                  engine::Entity* textHolder, const std::string& text)>;
    // Adds one objTemplate copy per guide picture of every objectiveDetails entry for this level,
    // in order, under the objective panel's first child's first child, at local scale 1.
    void PopulateObjectivePanel(int levelNumber, engine::Entity* objectivePanel,
                                const ObjectiveRowFiller& fill) const;

    // --- loading ---

    // Where the game's catalogue is registered in the asset registry.
    static constexpr const char* kAssetPath = "Data/SpawnerObjects";

    // The catalogue in `text`, or nullptr with the reason in *error.
    static std::shared_ptr<SpawnerObjects> FromJson(const std::string& text, std::string* error = nullptr);
    // Reads a catalogue file; nullptr with the reason in *error.
    static std::shared_ptr<SpawnerObjects> LoadFile(const std::string& path, std::string* error = nullptr);
    // Loads a catalogue file and registers it at assetPath. On failure logs an error naming the file
    // and the fault, registers nothing and returns false.
    static bool RegisterFromFile(const std::string& path, const std::string& assetPath = kAssetPath);
    // The registered catalogue, or nullptr (error logged) when none is registered there.
    static std::shared_ptr<SpawnerObjects> Get(const std::string& assetPath = kAssetPath);
};
