// The lesson sequences and the "CutScenes" scene from the shipped data: every lesson gets its
// objectives and a sequence that plays, broken sequence data is reported by name, and a lesson
// played from the objectives through its sequence into the driving scene.
#include "content/GameData.h"
#include "content/SceneBuilders.h"

#include "audio/SoundHolder.h"
#include "audio/SoundManager.h"
#include "cameras/SmoothFollowCam.h"
#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "core/SpawnerObjects.h"
#include "cutscenes/CutScene.h"
#include "cutscenes/CutSceneController.h"
#include "cutscenes/DelayInCarCutScene.h"
#include "engine/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameservices/ServiceWorker.h"
#include "spline/SplineMover.h"
#include "support/SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The career lesson whose sequence is skipped by the controller.
constexpr int kLessonWithoutSequence = CutSceneController::kLevelWithoutSequence;

// Each test gets the shipped data loaded afresh in SetUp. It then either instantiates sequence
// templates straight from Assets or drives the real scenes through EnterCutScenes. TearDown adds a
// check that no test spells out: a log line above Info level that mentions sequences, objectives,
// movers or the catalogue fails the test, unless its index lies in the provoked range.
class CutScenesContent : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
        // Assets is reached through static calls and so outlives a single test. Clearing it before
        // the load means the lookups below find what this load registered.
        engine::Assets::Clear();
        content::LoadGameData(content::AssetDir()); // other parts' faults are theirs to report
        catalogue = SpawnerObjects::Get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // catalogue without a null check and rely on at least one lesson.
        ASSERT_NE(catalogue, nullptr);
        lessons = static_cast<int>(catalogue->levelsInfo.size());
        ASSERT_GT(lessons, 0);
    }
    // Nothing about the sequences, the objectives or their movers is reported missing or broken.
    void TearDown() override {
        const auto& lines = log().Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            // The provoked range is half open. With both bounds at their default of 0 it is empty,
            // so a test that never sets them has its whole log examined.
            if (lines[i].level == engine::LogLevel::Info || (i >= provokedFrom && i < provokedTo)) continue;
            // The search is case-sensitive, which is why "bjective" lacks its first letter: it
            // matches both "Objective" and "objective".
            for (const char* word : {"cutscene", "CutScene", "bjective", "SplineMover", "catalogue"})
                if (lines[i].text.find(word) != std::string::npos) {
                    // The break below ends the word loop only, so a line that holds several of the
                    // words is reported once and the scan goes on to the next line.
                    ADD_FAILURE() << lines[i].text;
                    break;
                }
        }
    }

    // The game's build order with the real loading and cutscene scenes; the driving scene is a
    // probe that counts its loads.
    void RegisterSceneTable() {
        world().RegisterScene("Loading", [](engine::World& w) { content::BuildLoadingScene(w); });
        // These scenes stay empty because no test here looks inside them; they hold their places
        // in the order, which puts "CutScenes" fifth, after "Loading" and these three.
        for (const char* name : {"MainMenu", "LevelMenu", "Garage"})
            world().RegisterScene(name, [](engine::World&) {});
        world().RegisterScene("CutScenes", [](engine::World& w) { content::BuildCutScenes(w); });
        // The lambda captures the fixture, so the count lives in a member that the test can still
        // read after scenes have changed. A second load shows up as 2 instead of passing unseen.
        world().RegisterScene("CareerMode", [this](engine::World&) { ++drivingLoads; });
        world().RegisterScene("ParkingMode", [](engine::World&) {});
    }

    // Starts the game (save file, sound front end), opens lessons 0..lesson and enters "CutScenes".
    void EnterCutScenes(int lesson) {
        // An ASSERT that fails in here returns from this helper only; the calling test carries on
        // with its next statement.
        RegisterSceneTable();
        // The first scene has to run before the save is touched, since SaveData::Instance is
        // expected to exist only once the game has started.
        world().LoadSceneImmediate(0);
        Frames(1);
        ASSERT_NE(SaveData::Instance, nullptr);
        // The list is emptied first so that it ends up holding exactly 0 to lesson whatever the
        // save started with: lesson 3 gives 0, 1, 2, 3.
        SaveData::Instance->Mode1_UnlockedLevel.clear();
        for (int i = 0; i <= lesson; ++i)
            SaveData::Instance->Mode1_UnlockedLevel.push_back(i);
        SaveData::Instance->GameVolume = 1;
        // LoadScene is given only a scene name, so the lesson travels through this global and has
        // to be set before the load.
        GlobalManager::Instance().careerlevelNumber = lesson;
        world().LoadScene("CutScenes");
        Frames(2);
        ASSERT_EQ(world().ActiveScene().name, "CutScenes");
        ASSERT_NE(CutSceneController::ins.Get(), nullptr);
    }

    // Runs until the driving scene is active or `seconds` have passed.
    void RunUntilDriving(double seconds) {
        // Time advances in steps of 0.1 s and the loop gives up silently, so callers check the
        // active scene themselves. Rounding can add a step: ten additions of 0.1 stay just below
        // 1, so a limit of 1 allows eleven ticks.
        for (double t = 0; t < seconds && world().ActiveScene().name != "CareerMode"; t += 0.1)
            Tick(0.1);
    }

    std::shared_ptr<SpawnerObjects> catalogue;
    int lessons = 0;
    int drivingLoads = 0;
    size_t provokedFrom = 0, provokedTo = 0; // log lines a test caused on purpose
};

// The templates are instantiated directly, without the "CutScenes" scene or its controller, so
// this checks how each sequence is built and wired before anything starts it.
TEST_F(CutScenesContent, EveryLessonHasASequenceThatPlaysAndMovesSomething) {
    for (int lesson = 0; lesson < lessons; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        const std::string path = CutSceneController::CutScenePath(lesson);
        ASSERT_NE(engine::Assets::Template(path), nullptr) << path;
        engine::Entity* root = nullptr;
        Build([&](engine::World& w) { root = w.Instantiate(path); });
        ASSERT_NE(root, nullptr);
        auto* sequence = root->GetComponent<CutScene>();
        ASSERT_NE(sequence, nullptr);
        engine::Entity* timeline = sequence->TimeLineData.Get();
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->transform.parent(), &root->transform);
        EXPECT_FALSE(timeline->activeSelf()) << "the sequence waits for OK";
        // For this lesson it is enough that the template, its CutScene and an inactive timeline
        // exist. It is not held to a running time, cameras or vehicles.
        if (lesson == kLessonWithoutSequence) continue;

        EXPECT_GT(sequence->cutSceneTime, 0.0f);
        // The timeline is still inactive at this point, so true is passed here and in the lookups
        // below to count inactive objects too.
        EXPECT_FALSE(timeline->GetComponentsInChildren<engine::Camera>(true).empty());
        // An empty result passes, since a sequence may use fixed cameras only; a follow camera
        // that does exist must have a target.
        for (auto* follow : timeline->GetComponentsInChildren<SmoothFollowCam>(true))
            EXPECT_TRUE(follow->target) << follow->entity()->name << " follows nothing";
        auto movers = timeline->GetComponentsInChildren<spline::SplineMover>(true);
        ASSERT_FALSE(movers.empty());
        for (auto* mover : movers) {
            // This one is an ASSERT because the next line reads the length through the path.
            ASSERT_TRUE(mover->path) << mover->entity()->name;
            EXPECT_GT(mover->path->Length(), 0.0f);
        }
        auto delayed = timeline->GetComponentsInChildren<DelayInCarCutScene>(true);
        ASSERT_FALSE(delayed.empty()) << "the lesson's car sets off after OK";
        for (auto* car : delayed) {
            ASSERT_TRUE(car->pathMover) << car->entity()->name;
            // DelayInCarCutScene has to find its mover disabled. A mover enabled from the start
            // would set off together with the timeline and leave nothing to delay.
            EXPECT_FALSE(car->pathMover->enabled()) << "held until its delay is over";
        }
        world().Destroy(root);
        Frames(1);
    }
}

// One world is led through all lessons in turn, loading "CutScenes" again from itself, so rows or
// text left over from the previous lesson would show up as a mismatch.
TEST_F(CutScenesContent, EachLessonsSceneShowsItsObjectivesAndItsSequence) {
    RegisterSceneTable();
    world().LoadSceneImmediate(0);
    Frames(1);
    ASSERT_NE(SaveData::Instance, nullptr);
    SaveData::Instance->Mode1_UnlockedLevel.clear();
    for (int i = 0; i < lessons; ++i)
        SaveData::Instance->Mode1_UnlockedLevel.push_back(i);
    for (int lesson = 0; lesson < lessons; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        GlobalManager::Instance().careerlevelNumber = lesson;
        world().LoadScene("CutScenes");
        Frames(2);
        ASSERT_EQ(world().ActiveScene().name, "CutScenes");
        // The controller is fetched again after each load, so the checks look at the scene just
        // built and not at the previous lesson's.
        CutSceneController* c = CutSceneController::ins.Get();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->cloneCutScene) << "the sequence was created";
        EXPECT_TRUE(Get("Canvas/objtivePanel")->activeInHierarchy());
        EXPECT_FALSE(Get("Canvas/loadingScreen")->activeSelf());
        EXPECT_EQ(c->objtiveTxt->text, catalogue->ShowObjectives(lesson).value_or("<none>"));

        // The expected rows come from the catalogue in its own order, and several entries for one
        // lesson add up: entries with 2 and 1 pictures make 3 rows. Texts are taken by picture
        // index, so both lists of an entry must be equally long.
        std::vector<std::pair<std::string, std::string>> expected; // picture, guide text
        for (const auto& o : catalogue->objectiveDetails)
            if (o.levelNumber == lesson)
                for (size_t j = 0; j < o.levelImgs.size(); ++j)
                    expected.emplace_back(o.levelImgs[j], o.guideTxts[j]);
        engine::Entity* rows = Get("Canvas/objtivePanel/Content/Rows");
        // The counts must agree before the loop, because the row number also indexes expected.
        ASSERT_EQ(rows->ChildCount(), static_cast<int>(expected.size()));
        ASSERT_FALSE(expected.empty());
        for (int j = 0; j < rows->ChildCount(); ++j) {
            engine::Entity* row = rows->GetChild(j);
            EXPECT_EQ(row->GetComponent<engine::Image>()->sprite, expected[static_cast<size_t>(j)].first);
            EXPECT_EQ(row->GetChild(0)->GetChild(0)->GetComponent<engine::Text>()->text,
                      expected[static_cast<size_t>(j)].second);
            if (j > 0) {
                // Stacked downwards, not on top of each other.
                auto* above = rows->GetChild(j - 1)->GetComponent<engine::RectTransform>();
                auto* here = row->GetComponent<engine::RectTransform>();
                // Lower rows have smaller y values, and the gap must exceed 40: below a row at
                // -100, a row at -150 passes and one at -140 does not.
                EXPECT_LT(here->anchoredPosition.y, above->anchoredPosition.y - 40);
            }
        }
    }
}

TEST_F(CutScenesContent, LessonOnePlaysFromItsObjectivesThroughTheSequenceIntoTheDrivingScene) {
    EnterCutScenes(1);
    EXPECT_TRUE(Get("Canvas/objtivePanel")->activeInHierarchy());
    EXPECT_EQ(TextOf("Canvas/objtivePanel/objtiveTxt"), catalogue->ShowObjectives(1).value_or("<none>"));
    EXPECT_GT(Get("Canvas/objtivePanel/Content/Rows")->ChildCount(), 0);
    // The pointer is borrowed from the scene and is good only while "CutScenes" is loaded; its
    // last use is the argument of RunUntilDriving, evaluated before the scene changes.
    CutScene* sequence = CutSceneController::ins->cloneCutScene.Get();
    ASSERT_NE(sequence, nullptr);
    EXPECT_FALSE(sequence->TimeLineData->activeSelf());

    Click("Canvas/objtivePanel/objtiveBtn");
    EXPECT_FALSE(Get("Canvas/objtivePanel")->activeSelf());
    EXPECT_TRUE(sequence->TimeLineData->activeSelf());
    auto holder = engine::Assets::Load<SoundHolder>(content::kSoundHolderPath);
    ASSERT_TRUE(holder && !holder->musicClip.gamePlayClip.empty());
    auto* music = SoundManager::Instance->MusicSource.Get();
    ASSERT_TRUE(music->isPlaying() && music->clip);
    // Clips are compared by name, against the first entry of the gameplay list. The emptiness
    // check above is what makes front() valid.
    EXPECT_EQ(music->clip->name, holder->musicClip.gamePlayClip.front()->name) << "the current driving track";

    engine::Entity* car = Get("CutScene/TimeLine/LearnerCar");
    const engine::Vector3 start = car->transform.position();
    // Half a second lies inside the one second delay. The later tick brings the total to 2 s,
    // leaving about one second of driving in which the car must cover more than one unit.
    Tick(0.5);
    EXPECT_EQ(car->transform.position(), start) << "the car waits a second after OK";
    Tick(1.5);
    EXPECT_GT(glm::length(car->transform.position() - start), 1.0f) << "then drives its path";
    EXPECT_EQ(world().ActiveScene().name, "CutScenes");

    // Two seconds have already passed since OK, so with 3 more on top of the full length the
    // sequence may end up to about 5 s late before this gives up.
    RunUntilDriving(sequence->cutSceneTime + 3);
    EXPECT_EQ(world().ActiveScene().name, "CareerMode");
    EXPECT_EQ(drivingLoads, 1);
}

TEST_F(CutScenesContent, TheSkipControlEndsTheSequenceOnce) {
    EnterCutScenes(3);
    // The length is copied now because the sequence belongs to the scene that the skip leaves, and
    // the value is needed again afterwards.
    const float length = CutSceneController::ins->cloneCutScene->cutSceneTime;
    Click("Canvas/objtivePanel/objtiveBtn");
    Tick(1);
    Click("CutScene/TimeLine/SkipCanvas/skipBtn");
    RunUntilDriving(1);
    EXPECT_EQ(world().ActiveScene().name, "CareerMode") << "well before the " << length << " s sequence ends";
    // Letting the whole original length pass shows that the timer of the skipped sequence does not
    // load the driving scene a second time.
    Tick(length);
    EXPECT_EQ(drivingLoads, 1);
}

// A broken sequence file is refused with the file and the fault named, and nothing half-read is used.
TEST_F(CutScenesContent, BrokenSequenceDataIsReportedByName) {
    // Lesson 0 gets the given entry and every other lesson a plain one of zero length, so that the
    // fault under test is not mixed with complaints about lessons that have no sequence.
    auto everyLesson = [&](const std::string& lessonZero, const std::string& rowPath = "UI/ObjectiveRow") {
        std::string s = R"({"objectiveRow": {"path": ")" + rowPath + R"("}, "sequences": [)" + lessonZero;
        for (int i = 1; i < lessons; ++i)
            s += R"(, {"level": )" + std::to_string(i) + R"(, "cutSceneTime": 0})";
        return s + "]}";
    };
    // A valid vehicle, with two points 9 units apart, shared by the camera cases so that only the
    // camera can be at fault.
    const std::string car = R"({"name": "LearnerCar", "speed": 5, "points": [[0, 0, 0], [0, 0, 9]]})";
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"a camera following no vehicle",
         everyLesson(R"({"level": 0, "cutSceneTime": 4, "vehicles": [)" + car +
                     R"(], "cameras": [{"name": "C", "mode": "follow", "target": "Bus"}]})"),
         "follows 'Bus'"},
        {"a path of one point",
         everyLesson(R"({"level": 0, "cutSceneTime": 4, "vehicles": [{"name": "A", "speed": 5,
                     "points": [[0, 0, 0]]}], "cameras": [{"name": "C", "mode": "fixed",
                     "position": [0, 5, 0], "lookAt": [0, 0, 9]}]})"),
         "needs at least two points"},
        {"a sequence without a camera",
         everyLesson(R"({"level": 0, "cutSceneTime": 4, "vehicles": [)" + car + "]}"), "needs a camera"},
        {"two sequences for one lesson", everyLesson(R"({"level": 1, "cutSceneTime": 0})"),
         "a second sequence for lesson 1"},
        {"a lesson without a sequence", R"({"objectiveRow": {"path": "UI/ObjectiveRow"}, "sequences": []})",
         "has no sequence for lesson 0"},
        {"a row template the catalogue does not name",
         everyLesson(R"({"level": 0, "cutSceneTime": 0})", "UI/Other"), "objTemplate"},
        {"not JSON", "{", "not valid JSON"},
    };
    // The range opens at the current log size, the index of the next line to be written, and
    // closes after the last case. Leaving the test early keeps provokedTo at 0, so the range is
    // empty and TearDown reports the provoked lines too.
    provokedFrom = log().Lines().size();
    const std::string dir = dataDir() + "/broken";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read below.
        std::ofstream(dir + "/cutscenes.json", std::ios::trunc) << c.text;
        // Errors pile up in one log across the cases, so the count taken here separates this
        // case's messages from earlier ones.
        const size_t before = log().Texts(engine::LogLevel::Error).size();
        EXPECT_FALSE(content::RegisterCutSceneAssets(dir));
        auto errors = log().Texts(engine::LogLevel::Error);
        ASSERT_GT(errors.size(), before);
        EXPECT_NE(errors.back().find("cutscenes.json"), std::string::npos) << errors.back();
        // All new errors are searched, not just the last, because one file can have two faults:
        // the case with two sequences for lesson 1 also leaves lesson 0 without any.
        bool named = false;
        for (size_t i = before; i < errors.size(); ++i)
            named = named || errors[i].find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << "expected '" << c.fault << "' in: " << errors.back();
    }
    provokedTo = log().Lines().size();
}

} // namespace
