// The shipped data files: complete, consistent with each other and with the rules the screens apply,
// and a broken file is reported by name instead of passing unnoticed.
#include "content/GameData.h"

#include "audio/SoundHolder.h"
#include "core/SpawnerObjects.h"
#include "engine/Assets.h"
#include "engine/Picture.h"
#include "engine/PlatformTestSupport.h"
#include "engine/physics/PhysicsSettings.h"
#include "services/adsManager.h"
#include "support/SceneFixture.h"
#include "traffic/RoadGraph.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// These tests only read the shipped files as they are and require the whole load to succeed.
// Damaged files are handled by the GameDataFaults tests, which work on copies in a temporary
// folder and so need no fixture.
class GameData : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        engine::Assets::Clear();
        // The load result is asserted, so one faulty data file stops every test of this fixture
        // before its body, with the folder printed to show which data was used.
        ASSERT_TRUE(content::LoadGameData(content::AssetDir())) << "asset folder: " << content::AssetDir();
        catalogue = SpawnerObjects::Get();
        ASSERT_NE(catalogue, nullptr);
        frontend = engine::Assets::Load<content::FrontendData>(content::FrontendData::kAssetPath);
        ASSERT_NE(frontend, nullptr);
    }
    // A picture counts as present when Assets can deliver it as an engine::Picture, so a name
    // registered nowhere gives false.
    static bool PictureExists(const std::string& name) {
        return engine::Assets::Load<engine::Picture>(name) != nullptr;
    }

    std::shared_ptr<SpawnerObjects> catalogue;
    std::shared_ptr<content::FrontendData> frontend;
};

TEST_F(GameData, EveryCareerLessonHasObjectivesWithAGuideRowPerPicture) {
    // The count is fixed because the loop below asks for lessons 0 to 29 by number. Adding lessons
    // to the catalogue means changing both.
    ASSERT_EQ(catalogue->levelsInfo.size(), 30u);
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE("lesson " + std::to_string(level));
        std::optional<std::string> text = catalogue->ShowObjectives(level);
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->empty());
        int rows = 0;
        // objectiveDetails is one flat list for all lessons. Entries are picked by levelNumber,
        // and the rows of several entries for the same lesson are added together.
        for (const auto& o : catalogue->objectiveDetails) {
            if (o.levelNumber != level) continue;
            // Pictures and guide texts belong together by index, so the two lists of an entry must
            // have the same length.
            EXPECT_EQ(o.guideTxts.size(), o.levelImgs.size());
            for (size_t i = 0; i < o.guideTxts.size(); ++i) {
                EXPECT_FALSE(o.guideTxts[i].empty());
                EXPECT_TRUE(PictureExists(o.levelImgs[i])) << o.levelImgs[i];
                ++rows;
            }
        }
        // Entries with empty lists would pass the loops untouched; this count makes sure that the
        // lesson really shows something.
        EXPECT_GE(rows, 1);
    }
}

TEST_F(GameData, ParkingGridsHaveTenLevelsEach) {
    EXPECT_EQ(catalogue->valetParkingLevel.size(), 10u);
    EXPECT_EQ(catalogue->easeParkingLevels.size(), 10u);
    // Both lists go into one set, which drops duplicates. A name used twice, within one grid or
    // across the two, would leave 19 entries instead of 20.
    std::set<std::string> unique(catalogue->valetParkingLevel.begin(), catalogue->valetParkingLevel.end());
    unique.insert(catalogue->easeParkingLevels.begin(), catalogue->easeParkingLevels.end());
    EXPECT_EQ(unique.size(), 20u) << "every parking level has its own entry";
}

TEST_F(GameData, QuizQuestionsHaveDistinctOptionsWithPicturesAndOneRightAnswer) {
    ASSERT_GE(catalogue->multipleChoiceTests.size(), 24u);
    std::set<int> numbers;
    std::set<std::string> texts;
    for (const auto& q : catalogue->multipleChoiceTests) {
        SCOPED_TRACE("question " + std::to_string(q.questionNo));
        // insert returns false in second when the value is already there, so inserting and
        // checking for repeats are one step, here and for the texts and option keys below.
        EXPECT_TRUE(numbers.insert(q.questionNo).second) << "question numbers are unique";
        EXPECT_TRUE(texts.insert(q.questionTxt).second) << "no question is asked twice";
        // The quiz screen has three answer buttons.
        ASSERT_EQ(q.answers.size(), 3u);
        // The keys are collected anew for each question: options must differ within a question but
        // may repeat from one question to the next.
        std::set<std::string> keys;
        int right = 0;
        for (const auto& a : q.answers) {
            EXPECT_TRUE(keys.insert(a.optionNumber).second);
            EXPECT_TRUE(PictureExists(a.optionImg)) << a.optionImg;
            // The comparison counts as 0 or 1, so right is the number of options that match
            // correctAns. A key that matches none leaves 0, which fails just as two matches would.
            right += a.optionNumber == q.correctAns;
        }
        EXPECT_EQ(right, 1);
    }
}

// The tables here are tied to rules stated by position, so reordering slices or days in the data
// breaks them even if the values stay the same. For the hints, changes at 1.7 s and 3.4 s fall
// within the 5 s bar and one at 5.1 s does not, so three hints are enough to avoid a repeat.
TEST_F(GameData, WheelSlicesAndDailyRewardsFitThePayOutRules) {
    // Slices 0, 1, 2, 3 and 6 pay their coins; 4 and 7 give a spin; 5 gives nothing.
    ASSERT_EQ(frontend->spinWheelItems.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("slice " + std::to_string(i));
        const item& slice = frontend->spinWheelItems[static_cast<size_t>(i)];
        const bool coins = i <= 3 || i == 6;
        // The check works both ways: paying slices need an amount above 0, and slices 4, 5 and 7
        // must not have one.
        EXPECT_EQ(slice.amount > 0, coins);
        // A paying slice shows its own amount, so 50 coins must be labelled "50". Of the others,
        // slice 5 reads "None" and slices 4 and 7 read "Spin".
        EXPECT_EQ(slice.label, coins ? std::to_string(slice.amount) : (i == 5 ? "None" : "Spin"));
        EXPECT_TRUE(PictureExists(slice.icon)) << slice.icon;
    }
    ASSERT_EQ(frontend->rewardIcons.size(), 2u);
    for (const auto& icon : frontend->rewardIcons)
        EXPECT_TRUE(PictureExists(icon)) << icon;

    // Day 8 is the spin day: its amount is one spin; the other days pay coins.
    ASSERT_EQ(frontend->dailyRewards.size(), 8u);
    // Days count from 1 and the list from 0, hence day - 1. Day 1 pays 100 coins, day 7 pays 700,
    // and day 8 gives 1 spin instead of 800 coins.
    for (int day = 1; day <= 8; ++day) {
        const auto& r = frontend->dailyRewards[static_cast<size_t>(day - 1)];
        EXPECT_EQ(r.label, day == 8 ? "spin" : "coins") << day;
        EXPECT_EQ(r.amount, day == 8 ? 1 : day * 100) << day;
    }
    // The 5 s loading bar changes its hint every 1.7 s.
    EXPECT_GE(frontend->loadingHints.size(), 3u);
    EXPECT_FALSE(frontend->quizRemarks.empty());
    EXPECT_GT(frontend->startingCoins, 0);
}

TEST_F(GameData, EveryEffectClipAndTwoTracksPerMusicListAreRegisteredWithLengths) {
    auto holder = engine::Assets::Load<SoundHolder>(content::kSoundHolderPath);
    ASSERT_NE(holder, nullptr);
    const SfxSound& s = holder->sfxSounds;
    // Pointers to the clip fields let one loop check them all. The list is kept by hand, so an
    // effect added to SfxSound is checked only once it is entered here too.
    const SfxSound::Clip* clips[] = {
        &s.buttonClick,        &s.warningSounds,   &s.engineStart,    &s.indicatorSound,
        &s.ruleViolationSound, &s.ruleFollowSound, &s.gearShiftSound, &s.gameVictory,
        &s.rainSound,          &s.levelFail,       &s.spinWheel,      &s.bonusSound,
        &s.failureSound,       &s.panelOpen,       &s.loadingSound,   &s.carUnlockSound};
    for (const auto* clip : clips) {
        // clip points to a field that is itself a pointer to the clip. The field is asserted first
        // because the next line reads through it.
        ASSERT_NE(*clip, nullptr);
        EXPECT_GT((*clip)->length, 0.0f) << (*clip)->name;
    }
    EXPECT_GE(holder->musicClip.mainMenuClip.size(), 2u);
    EXPECT_GE(holder->musicClip.gamePlayClip.size(), 2u);
}

TEST_F(GameData, AdUnitsAndRemoteSwitchesAreReadable) {
    auto services = engine::Assets::Load<content::ServicesData>(content::ServicesData::kAssetPath);
    ASSERT_NE(services, nullptr);
    // adsManager is a component and needs an entity to live on, so a throwaway one is created just
    // to run its settings reader over the shipped ad units.
    Build([&](engine::World& w) {
        auto* ads = w.CreateEntity("probe")->AddComponent<adsManager>();
        // The component is switched off before the settings are read, as the test wants nothing
        // from it but the parsing.
        ads->SetEnabled(false);
        EXPECT_TRUE(ads->LoadAdUnitSettings(services->adUnits));
        EXPECT_FALSE(ads->RewardedVideoAdID.empty());
    });
    ASSERT_EQ(services->remoteConfigKeys.size(), 2u) << "valet open and ease open";
    for (const auto& k : services->remoteConfigKeys)
        EXPECT_FALSE(k.name.empty());
}

// Each case swaps one good file for a bad or missing one, loads the folder, looks for the file's
// name among the errors and puts the good file back, so the cases do not affect one another.
TEST(GameDataFaults, AMissingOrBrokenFileIsReportedByName) {
    platformtest::TempFolder dir;
    for (const char* file : {"frontend.json", "services.json", "sounds.json", "catalogue.json"})
        std::filesystem::copy_file(std::filesystem::path(content::AssetDir()) / file,
                                   std::filesystem::path(dir.path()) / file);
    struct Case {
        const char* file;
        const char* contents; // nullptr: the file is missing
    } cases[] = {
        {"frontend.json", nullptr},
        {"sounds.json", "{\"clips\": [{\"path\": \"Sounds/x\", \"seconds\": 0}], \"soundHolder\": {}}"},
        {"catalogue.json", "{\"objectiveDetails\": [{\"levelNumber\": \"one\"}]}"},
        {"services.json", "[1, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path target = std::filesystem::path(dir.path()) / c.file;
        // The good file waits beside the bad one under a longer name, such as sounds.json.keep,
        // which no longer ends in .json.
        const std::filesystem::path keep = target.string() + ".keep";
        std::filesystem::rename(target, keep);
        // A case without contents writes nothing, so after the rename the file is simply absent.
        // Otherwise the temporary stream closes at the end of the statement and the text is
        // complete before the load.
        if (c.contents) std::ofstream(target) << c.contents;
        // A new harness for every case keeps errors of earlier cases out of the search, and it has
        // to exist before the load so that it catches the messages.
        testsupport::SceneHarness harness; // captures the log
        engine::Assets::Clear();
        EXPECT_FALSE(content::LoadGameData(dir.path()));
        // LoadGameData answers for the folder as a whole, so it takes the file name in an error
        // line to tie the failure to this case.
        bool named = false;
        for (const auto& line : harness.log().Texts(engine::LogLevel::Error))
            named = named || line.find(c.file) != std::string::npos;
        EXPECT_TRUE(named) << "the error names the file";
        // remove returns false instead of throwing when there is no such file, which covers the
        // case where the file was never written.
        std::filesystem::remove(target);
        std::filesystem::rename(keep, target);
    }
}

// A field of the wrong type or beyond its range is an error naming the file, the entry and the field;
// loading never throws.
TEST(GameDataFaults, AFieldOfTheWrongTypeIsNamedAndNothingThrows) {
    platformtest::TempFolder dir;
    // All JSON files are copied here, since the cases below reach into most of the data and every
    // other file should load as shipped.
    for (const auto& entry : std::filesystem::directory_iterator(content::AssetDir()))
        if (entry.path().extension() == ".json")
            std::filesystem::copy_file(entry.path(),
                                       std::filesystem::path(dir.path()) / entry.path().filename());
    // breakIt changes the parsed document in place, and said is a fragment that one error line
    // must contain. It spells out the path to the field, so changing the wording or the limits of
    // a message means changing it here.
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;
        std::string said;
    };
    // The lambdas name real entries of the shipped files: cars[9], for instance, needs at least
    // ten cars. With nlohmann::json the non-const operator[] adds a missing key and fills missing
    // array elements with null, so a stale name or index would not stop the lambda but would
    // damage something other than intended. Values such as 1e20 and 1e308 are valid JSON numbers
    // and test the range rather than the type.
    const Case cases[] = {
        {"frontend.json", [](nlohmann::json& j) { j["dailyRewards"][0]["amount"] = "100"; },
         "Content: frontend.json: dailyRewards[0].amount: expected a whole number from 0 to 1000000000"},
        {"frontend.json", [](nlohmann::json& j) { j["startingCoins"] = 1e20; },
         "Content: frontend.json: startingCoins: expected a whole number from 0 to 1000000000"},
        {"services.json", [](nlohmann::json& j) { j["remoteConfigKeys"][0]["name"] = 7; },
         "Content: services.json: remoteConfigKeys[0].name: expected a text"},
        {"parking.json",
         [](nlohmann::json& j) { j["environments"]["valetParking"]["pieces"][0]["shape"] = 3; },
         "Content: parking.json: environments.valetParking.pieces[0].shape: expected a text"},
        {"parking.json",
         [](nlohmann::json& j) {
             // The nested braces become an object with a list under "to" and 0 under "seconds".
             // The target is well formed, so the zero duration is the only fault to report.
             j["ease"]["levels"][2]["hurdles"][0]["moves"] = {{"to", {1, 0, 2}}, {"seconds", 0}};
         },
         "Content: parking.json: ease.levels[2].hurdles[0].moves.seconds: expected a number above 0"},
        {"cars.json", [](nlohmann::json& j) { j["cars"][9]["steerLock"] = 75; },
         "Content: cars.json: cars[9].steerLock: expected a number above 0 and at most 60"},
        {"sounds.json", [](nlohmann::json& j) { j["clips"][0]["seconds"] = 1e308; },
         "Content: sounds.json: clips[0].seconds: expected a number above 0 and at most 86400"},
        {"sounds.json", [](nlohmann::json& j) { j["mix"]["Sounds/horn"] = 2; },
         "Content: sounds.json: mix.Sounds/horn: expected a number from 0 to 1"},
        {"sounds.json", [](nlohmann::json& j) { j["mix"].erase("Sounds/horn"); },
         "Content: sounds.json: mix: has no level for 'Sounds/horn'; it plays at full level"},
        {"sounds.json", [](nlohmann::json& j) { j["mix"]["Sounds/hron"] = 0.5; },
         "Content: sounds.json: mix.Sounds/hron: mixes a clip that is not listed"},
        {"services.json", [](nlohmann::json& j) { j["adUnits"]["adsType"] = "Free"; },
         "Content: services.json: adUnits.adsType: \"Free\" is not \"TestAds\" or \"LiveAds\""},
        {"city.json", [](nlohmann::json& j) { j["bridge"]["riverWidth"] = 1e308; },
         "Content: city.json: bridge.riverWidth: expected a number above 0 and at most 1000"},
        {"city.json", [](nlohmann::json& j) { j["traffic"]["carCount"] = -3; },
         "Content: city.json: traffic.carCount: expected a whole number from 0 to 1000"},
        {"lessons.json", [](nlohmann::json& j) { j["lessons"][3]["checkpoints"][0]["position"][0] = "x"; },
         "lessons.json: lessons[3].checkpoints[0].position[0]: expected a number from -100000 to 100000"},
        {"catalogue.json", [](nlohmann::json& j) { j["objectiveDetails"][2]["levelTxt"] = 5; },
         "catalogue.json' not loaded: objectiveDetails[2].levelTxt: expected a text"},
        {"cutscenes.json", [](nlohmann::json& j) { j["sequences"][0]["cutSceneTime"] = -1; },
         "Content: cutscenes.json: sequences[0].cutSceneTime: expected a number from 0 to 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const std::filesystem::path target = std::filesystem::path(dir.path()) / c.file;
        std::ifstream in(target);
        const nlohmann::json good = nlohmann::json::parse(in);
        // The reader is closed before the same path is opened again for writing.
        in.close();
        // The change is made on a copy, so good still holds the shipped content for restoring the
        // file afterwards.
        nlohmann::json broken = good;
        c.breakIt(broken);
        std::ofstream(target) << broken.dump();
        testsupport::SceneHarness harness; // captures the log
        engine::Assets::Clear();
        // The return value is not checked: a clip without a mix level is reported as an error
        // although the message says that it still plays. What counts here is that nothing throws
        // and that the message appears.
        EXPECT_NO_THROW(content::LoadGameData(dir.path()));
        bool said = false;
        for (const auto& line : harness.log().Texts(engine::LogLevel::Error))
            said = said || line.find(c.said) != std::string::npos;
        EXPECT_TRUE(said);
        // The file gets its content back, though not its bytes: dump writes it without the
        // original layout, which makes no difference to a JSON reader.
        std::ofstream(target) << good.dump();
    }
}

// Every data file is refused, by name and with the reason, when it nests deeper than any of them
// needs, like a file that is not JSON at all; the other files still load. The physics settings,
// compiled into the build but read by the same rule, and the road graph built from the city are
// refused the same way.
TEST(GameDataFaults, AFileNestedTooDeepIsRefusedByNameWithTheReason) {
    // The text is well-formed JSON, an object around 100000 nested arrays, so depth is the only
    // reason to refuse it. It is far beyond the limit of 64, deep enough to endanger the stack of
    // a reader that calls itself once per level.
    const std::string tooDeep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    platformtest::TempFolder dir;
    for (const auto& entry : std::filesystem::directory_iterator(content::AssetDir()))
        if (entry.path().extension() == ".json")
            std::filesystem::copy_file(entry.path(),
                                       std::filesystem::path(dir.path()) / entry.path().filename());
    // The files are listed by hand, so a new data file comes under the depth rule in this test
    // only when its name is added.
    for (const char* file : {"frontend.json", "services.json", "sounds.json", "catalogue.json", "cars.json",
                             "city.json", "lessons.json", "cutscenes.json", "parking.json"}) {
        SCOPED_TRACE(file);
        const std::filesystem::path target = std::filesystem::path(dir.path()) / file;
        const std::filesystem::path keep = target.string() + ".keep";
        std::filesystem::rename(target, keep);
        std::ofstream(target) << tooDeep;
        testsupport::SceneHarness harness; // captures the log
        engine::Assets::Clear();
        EXPECT_FALSE(content::LoadGameData(dir.path()));
        bool said = false;
        // Name and reason must stand in the same line; two separate errors that each hold one of
        // them do not count.
        for (const auto& line : harness.log().Texts(engine::LogLevel::Error))
            said = said || (line.find(file) != std::string::npos &&
                            line.find("nested more than 64 levels deep") != std::string::npos);
        EXPECT_TRUE(said) << "an error names the file and the reason";
        std::filesystem::remove(target);
        std::filesystem::rename(keep, target);
    }

    std::string error;
    // The physics settings take the text itself and not a file, so the message is checked for the
    // reason alone.
    EXPECT_FALSE(engine::PhysicsSettings::LoadJson(tooDeep, &error));
    EXPECT_NE(error.find("nested more than 64 levels deep"), std::string::npos) << error;
    // The settings are changed through static calls and would carry over into later tests, so they
    // are put back to their defaults.
    engine::PhysicsSettings::ResetToDefaults();
    // The message is emptied between the two checks; otherwise the physics text, which holds the
    // same words, could satisfy the road graph check.
    error.clear();
    EXPECT_EQ(traffic::RoadGraph::FromJson(tooDeep, &error), nullptr);
    EXPECT_NE(error.find("nested more than 64 levels deep"), std::string::npos) << error;
}

} // namespace
