// The level catalogue: reading it from JSON, its lookups, road-piece placement and objective rows.
#include "core/SpawnerObjects.h"

#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "support/SceneFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace {

// Level 0 has two entries with level 1 between them, so lookups that stop at the first match fail.
// Its second entry opens with a template that SetUp does not register. The objectives for level 0
// are split in the same way around level 2, and several keys, such as gearImg, are left out on
// purpose to test their defaults.
const char* kCatalogue = R"({
  "cars": ["Cars/Car0", "Cars/Car1"],
  "levelData": [
    {"levelNumber": 0, "chunkInfo": [
      {"chunkName": "Chunks/A", "totalNumber": 2, "patchPos": [[1, 0, 2], [3, 0, 4]],
       "patchRot": [[0, 90, 0], [0, 0, 0]]}]},
    {"levelNumber": 1, "chunkInfo": [{"chunkName": "Chunks/A", "totalNumber": 0}]},
    {"levelNumber": 0, "chunkInfo": [
      {"chunkName": "Chunks/Missing", "totalNumber": 1, "patchPos": [[0, 0, 0]], "patchRot": [[0, 0, 0]]},
      {"chunkName": "Chunks/B", "totalNumber": 1, "patchPos": [[5, 0, 6]], "patchRot": [[0, 180, 0]]}]}
  ],
  "objectiveDetails": [
    {"levelNumber": 0, "levelTxt": "First text", "levelImgs": ["Guide/Belt"], "guideTxts": ["Fasten the belt"]},
    {"levelNumber": 2, "levelTxt": "Other level"},
    {"levelNumber": 0, "levelTxt": "Second text", "levelImgs": ["Guide/Light", "Guide/Stop"],
     "guideTxts": ["Lights on", "Stop at the line"]}
  ],
  "levelsInfo": ["Levels/L0", "Levels/L1", "Levels/L2"],
  "objTemplate": "UI/ObjectiveRow",
  "valetParkingLevel": ["Parking/V0"],
  "multipleChoiceTests": [
    {"questionNo": 1, "questionTxt": "Red light?", "correctAns": "B",
     "answers": [{"optionNumber": "A", "optionImg": "Quiz/A"}, {"optionNumber": "B", "optionImg": "Quiz/B"}]}
  ]
})";

class LevelCatalogueTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // Templates are registered through static calls and outlive a scene, so they are cleared
        // both before and after each test.
        engine::Assets::Clear();
        for (const char* name : {"A", "B"}) {
            std::string piece = name;
            // The name is captured by value because the template runs long after this loop
            // variable is gone.
            engine::Assets::RegisterTemplate(
                "Chunks/" + piece, [piece](engine::World& w, engine::Entity* parent) {
                    engine::Entity* root = w.CreateEntity("Piece" + piece, parent);
                    // Sits below the piece's root, so counting the children of the patch parent
                    // counts pieces and not kerbs.
                    w.CreateEntity("Kerb", root)->transform.localPosition = engine::Vector3(0, 0, 1);
                    return root;
                });
        }
        // An objective row: a picture whose first child's first child holds the text.
        engine::Assets::RegisterTemplate("UI/ObjectiveRow", [](engine::World& w, engine::Entity* parent) {
            engine::Entity* row = w.CreateEntity("Row", parent);
            // A scale other than 1, so the row test can tell that filling the panel resets it.
            row->transform.localScale = engine::Vector3(2, 2, 2);
            w.CreateEntity("Text", w.CreateEntity("Frame", row));
            return row;
        });
        std::string error;
        catalogue = SpawnerObjects::FromJson(kCatalogue, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // catalogue without checking it for null.
        ASSERT_TRUE(catalogue) << error;
    }
    void TearDown() override { engine::Assets::Clear(); }

    std::shared_ptr<SpawnerObjects> catalogue;
};

// Compares each component with a tolerance of 0.0001, since positions and angles pass through
// rotation arithmetic and rarely come back exact.
bool Near(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(LevelCatalogueTest, ReadsTheFixtureAndLeavesAbsentKeysEmpty) {
    EXPECT_EQ(catalogue->cars, (std::vector<std::string>{"Cars/Car0", "Cars/Car1"}));
    EXPECT_TRUE(catalogue->gearImg.empty());
    EXPECT_TRUE(catalogue->easeParkingLevels.empty());
    ASSERT_EQ(catalogue->levelData.size(), 3u);
    const auto& chunk = catalogue->levelData[0].chunkInfo[0];
    EXPECT_EQ(chunk.chunkName, "Chunks/A");
    EXPECT_EQ(chunk.totalNumber, 2);
    EXPECT_TRUE(Near(chunk.patchPos[1], {3, 0, 4}));
    // This entry has a totalNumber of 0 and no position or rotation lists, which is valid: absent
    // lists read as empty.
    EXPECT_TRUE(catalogue->levelData[1].chunkInfo[0].patchPos.empty());
    EXPECT_TRUE(catalogue->objectiveDetails[1].levelImgs.empty());
    ASSERT_EQ(catalogue->multipleChoiceTests.size(), 1u);
    const auto& q = catalogue->multipleChoiceTests[0];
    EXPECT_EQ(q.questionTxt, "Red light?");
    EXPECT_EQ(q.correctAns, "B");
    ASSERT_EQ(q.answers.size(), 2u);
    EXPECT_EQ(q.answers[1].optionNumber, "B");
    EXPECT_EQ(q.answers[1].optionImg, "Quiz/B");
}

TEST_F(LevelCatalogueTest, PlacesThePiecesOfEveryMatchingEntryAtTheirWorldPlacement) {
    engine::Entity* patchParent = world().CreateEntity("Patches");
    // The parent is moved and turned so that world and local placement differ. Were the first
    // piece placed locally, it would end up near x = 100 instead of at (1, 0, 2).
    patchParent->transform.SetPosition({100, 0, 0});
    patchParent->transform.SetEulerAngles({0, 45, 0});

    catalogue->InitializePatch(0, patchParent);
    // Both entries for level 0, in order; the missing template is skipped without a word.
    ASSERT_EQ(patchParent->ChildCount(), 3);
    // Two copies of A from the first entry, then B from the second.
    EXPECT_EQ(patchParent->GetChild(0)->name, "PieceA");
    EXPECT_EQ(patchParent->GetChild(1)->name, "PieceA");
    EXPECT_EQ(patchParent->GetChild(2)->name, "PieceB");
    EXPECT_TRUE(Near(patchParent->GetChild(0)->transform.position(), {1, 0, 2}));
    EXPECT_TRUE(Near(patchParent->GetChild(0)->transform.eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(patchParent->GetChild(1)->transform.position(), {3, 0, 4}));
    EXPECT_TRUE(Near(patchParent->GetChild(2)->transform.position(), {5, 0, 6}));
    // A turn of 180 degrees about y can be read back as different Euler triples, so the direction
    // is compared instead: forward goes from +z to -z.
    EXPECT_TRUE(Near(patchParent->GetChild(2)->transform.forward(), {0, 0, -1}));
    // Checked before the calls below, so it covers the skipped template alone.
    EXPECT_TRUE(log().Lines().empty());

    // totalNumber 0, and a level with no entry, place nothing.
    catalogue->InitializePatch(1, patchParent);
    catalogue->InitializePatch(7, patchParent);
    EXPECT_EQ(patchParent->ChildCount(), 3);
}

TEST_F(LevelCatalogueTest, ObjectiveTextIsTheLastEntrysAndRowsComeFromEveryEntry) {
    // Both entries for level 0 match and the later one wins, although the rows below are gathered
    // from both.
    EXPECT_EQ(catalogue->ShowObjectives(0), "Second text");
    EXPECT_EQ(catalogue->ShowObjectives(2), "Other level");
    // A level without an entry gives no value at all, which a caller can tell apart from an empty
    // text.
    EXPECT_EQ(catalogue->ShowObjectives(5), std::nullopt);

    engine::Entity* panel = world().CreateEntity("ObjectivePanel");
    // Rows are expected under the first child of the panel's first child, so this nesting is part
    // of the contract.
    engine::Entity* rows = world().CreateEntity("Rows", world().CreateEntity("Scroll", panel));
    std::vector<std::pair<std::string, std::string>> filled;
    // The catalogue makes each row and finds its text entity; putting the picture and the guide
    // text on them is left to this callback.
    catalogue->PopulateObjectivePanel(
        0, panel,
        [&](engine::Entity* row, const std::string& picture, engine::Entity* text, const std::string& guide) {
            EXPECT_EQ(row->Parent(), rows);
            EXPECT_EQ(row->transform.localScale, engine::Vector3(1, 1, 1));
            // Inside the lambda a failed assertion leaves only the lambda; the pair is then not
            // recorded, so the comparison below fails as well.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->name, "Text");
            filled.emplace_back(picture, guide);
        });
    // Pictures and guide texts are paired by index within an entry, and entries keep their
    // catalogue order: one row from the first, two from the second.
    EXPECT_EQ(filled, (std::vector<std::pair<std::string, std::string>>{{"Guide/Belt", "Fasten the belt"},
                                                                        {"Guide/Light", "Lights on"},
                                                                        {"Guide/Stop", "Stop at the line"}}));
    EXPECT_EQ(rows->ChildCount(), 3);

    // No entry means no row, so the empty callback is not needed, and the rows of the earlier call
    // are left in place.
    catalogue->PopulateObjectivePanel(5, panel, nullptr);
    EXPECT_EQ(rows->ChildCount(), 3);
}

TEST_F(LevelCatalogueTest, IndexLookupsGiveNothingOutsideTheList) {
    struct Case {
        int index;
        std::optional<std::string> level, parking;
    };
    // The fixture lists three levels and one parking level, so index 1 exists in one list but not
    // in the other, and -1 and 3 lie just outside the longer one.
    const Case cases[] = {
        {-1, std::nullopt, std::nullopt}, {0, "Levels/L0", "Parking/V0"},  {1, "Levels/L1", std::nullopt},
        {2, "Levels/L2", std::nullopt},   {3, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(catalogue->LevelInfoReference(c.index), c.level);
        EXPECT_EQ(catalogue->ParkingLevelInfoRef(c.index), c.parking);
    }
}

TEST(LevelCatalogue, MalformedCatalogueIsRejectedWithTheOffendingValueNamed) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error starts with the path to the value, with list indices counted from 0. Some numbers
    // probe the limits: 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, and
    // 1e39 is beyond the range of a float. The count checks compare lists that must match, such as
    // 2 copies against 1 position.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"cars": "Cars/Car0"})", "cars: expected a list of texts"},
        {R"({"cars": ["a", 3]})", "cars[1]: expected a text"},
        {R"({"objTemplate": null})", "objTemplate: expected a text"},
        {R"({"levelData": [{"levelNumber": "0"}]})", "levelData[0].levelNumber: expected a whole number"},
        {R"({"levelData": [{"levelNumber": 1.5}]})", "levelData[0].levelNumber: expected a whole number"},
        {R"({"levelData": [{"levelNumber": 4294967296}]})",
         "levelData[0].levelNumber: expected a whole number"},
        {R"({"levelData": [7]})", "levelData[0]: expected an object"},
        {R"({"levelData": [{"chunkInfo": [{"totalNumber": -1}]}]})",
         "levelData[0].chunkInfo[0].totalNumber: expected a whole number of at least 0"},
        {R"({"levelData": [{"chunkInfo": [{"totalNumber": 2, "patchPos": [[0,0,0]], "patchRot": [[0,0,0],[0,0,0]]}]}]})",
         "levelData[0].chunkInfo[0]: places 2 copies but has 1 patchPos and 2 patchRot entries"},
        {R"({"levelData": [{"chunkInfo": [{"patchPos": [[0, 0]]}]}]})",
         "levelData[0].chunkInfo[0].patchPos[0]: expected [x, y, z]"},
        {R"({"levelData": [{"chunkInfo": [{"patchRot": [[0, "90", 0]]}]}]})",
         "levelData[0].chunkInfo[0].patchRot[0][1]: expected a number from -100000 to 100000"},
        {R"({"levelData": [{"chunkInfo": [{"patchPos": [[0, 1e39, 0]]}]}]})",
         "levelData[0].chunkInfo[0].patchPos[0][1]: expected a number from -100000 to 100000"},
        {R"({"objectiveDetails": [{"levelImgs": ["a", "b"], "guideTxts": ["x"]}]})",
         "objectiveDetails[0]: has 2 levelImgs but only 1 guideTxts"},
        {R"({"multipleChoiceTests": [{"answers": [{"optionNumber": 3}]}]})",
         "multipleChoiceTests[0].answers[0].optionNumber: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new string for each case, so a message from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_EQ(SpawnerObjects::FromJson(c.json, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(LevelCatalogueTest, RegisteredFromAFileOrNotAtAllWithAnError) {
    std::string good = dataDir() + "/catalogue.json";
    std::string bad = dataDir() + "/broken.json";
    ASSERT_TRUE(engine::WriteFileAtomic(good, kCatalogue));
    // Valid JSON of the wrong shape, so the failure comes from the catalogue's own checks and not
    // from the parser.
    ASSERT_TRUE(engine::WriteFileAtomic(bad, R"({"cars": 5})"));

    // No name is given here or to Get below, so both use the default one.
    ASSERT_TRUE(SpawnerObjects::RegisterFromFile(good));
    auto loaded = SpawnerObjects::Get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SpawnerObjects::Get(), loaded); // one shared asset
    EXPECT_EQ(loaded->levelsInfo.size(), 3u);

    // A name of its own keeps this failure apart from the catalogue registered above, and lets the
    // end of the test show that nothing was stored under it.
    EXPECT_FALSE(SpawnerObjects::RegisterFromFile(bad, "Data/Other"));
    EXPECT_TRUE(Logged("Level catalogue '" + bad + "' not loaded: cars: expected a list of texts"));
    // A file that cannot be read is reported in the same form as one with bad content.
    EXPECT_FALSE(SpawnerObjects::RegisterFromFile(dataDir() + "/missing.json", "Data/Other"));
    EXPECT_TRUE(Logged("missing.json' not loaded"));
    // The lookup returns null and also logs the name it was asked for.
    EXPECT_EQ(SpawnerObjects::Get("Data/Other"), nullptr);
    EXPECT_TRUE(Logged("No level catalogue registered at 'Data/Other'"));
}

} // namespace
