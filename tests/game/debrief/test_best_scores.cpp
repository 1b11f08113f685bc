// The attempt's stars and the best scores kept between runs in their own file of the data folder.
#include "debrief/AttemptRecord.h"
#include "debrief/BestScores.h"
#include "debrief/LessonBestStars.h"

#include "support/SceneFixture.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using debrief::BestScores;

class BestScoresTest : public testsupport::SceneFixture {
protected:
    engine::LogCapture logs;
    std::string Path() const { return dataDir() + "/" + BestScores::kFileName; }
    // A new process on the same data folder.
    void Restart() {
        // The reset makes the next lookup depend on the file instead of on scores held in memory.
        // The data path is set after it, so that the new process reads the same folder.
        engine::ResetProcessState();
        engine::Application::SetPersistentDataPath(dataDir());
    }
};

// With a par of 60 s, each fine and a late finish cost one star from three. 1 fine at 61 s gives 3
// - 1 - 1 = 1; 3 fines at 59 s would give 0 and are lifted to 1, as are 9 fines at 600 s.
TEST(Stars, ThreeForACleanDriveWithinParOneLessForEachShortcomingNeverBelowOne) {
    struct Case {
        int broken;
        float seconds;
        int stars;
    } cases[] = {
        {0, 59, 3}, {0, 61, 2}, {1, 59, 2}, {2, 59, 2}, {3, 59, 1}, {1, 61, 1}, {9, 600, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(debrief::StarsFor(c.broken, c.seconds, 60), c.stars)
            << c.broken << " fines, " << c.seconds << " s";
}

// Stars and time are kept independently, and an offer returns true when it improves either. The
// best goes from 2 stars/80 s to 3/80 and then 3/70, a pair no single attempt reached; 2 stars at
// 90 s beats neither half and is refused.
TEST_F(BestScoresTest, KeepsTheHigherStarsAndTheLowerTimeApartAcrossARestart) {
    Restart();
    EXPECT_FALSE(BestScores::Lesson(3));
    EXPECT_TRUE(BestScores::OfferLesson(3, 2, 80));
    EXPECT_TRUE(BestScores::OfferLesson(3, 3, 95)) << "more stars, slower";
    EXPECT_TRUE(BestScores::OfferLesson(3, 1, 70)) << "quicker, fewer stars";
    EXPECT_FALSE(BestScores::OfferLesson(3, 2, 90)) << "better at nothing";
    // Level 0 is a real lesson and not a marker for "none". Lesson 1, which was not offered, must
    // still come back empty after the restart.
    EXPECT_TRUE(BestScores::OfferLesson(0, 1, 40));

    Restart();
    const auto best = BestScores::Lesson(3);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->stars, 3);
    EXPECT_FLOAT_EQ(best->seconds, 70);
    ASSERT_TRUE(BestScores::Lesson(0));
    EXPECT_FALSE(BestScores::Lesson(1));
    EXPECT_FALSE(engine::FileExists(dataDir() + "/SavedGame.json")) << "the save file is not touched";
}

TEST_F(BestScoresTest, AFileThatIsNotOursIsKeptAsideWithAWarningAndNotWrittenOver) {
    // One file for each ground of refusal: text that does not parse, another format name, a
    // version other than 1, and a well-formed file whose star count of 7 is beyond the three a
    // lesson can earn.
    const char* files[] = {
        "not json",
        R"({"format": "something else", "version": 1, "lessons": []})",
        R"({"format": "driveschool best scores", "version": 2, "lessons": []})",
        R"({"format": "driveschool best scores", "version": 1, "lessons": [{"level": 0, "stars": 7, "seconds": 1}]})",
    };
    for (const char* text : files) {
        // Each round starts from an empty folder, or the .corrupt file of the round before could
        // satisfy the checks. remove_all deletes the folder itself too, so it has to be created
        // again before the write.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        ASSERT_TRUE(engine::WriteFileAtomic(Path(), text));
        Restart();
        // Cleared after the restart, so the warnings looked for below must come from the lookup on
        // the next line, which is what reads the file.
        logs.Clear();
        EXPECT_FALSE(BestScores::Lesson(0)) << text;
        EXPECT_TRUE(logs.Contains("BestScores: " + Path())) << text;
        EXPECT_TRUE(logs.Contains("kept aside as " + Path() + ".corrupt")) << text;
        EXPECT_EQ(engine::ReadFile(Path() + ".corrupt").value_or(""), text) << "what the player had is kept";
        // A finish after it writes a fresh file of ours, and the one kept aside stays.
        EXPECT_TRUE(BestScores::OfferLesson(0, 3, 50));
        // Forces the new score to be read back from disk, which proves that the fresh file is
        // accepted where the refused one was not.
        Restart();
        ASSERT_TRUE(BestScores::Lesson(0)) << text;
        EXPECT_EQ(engine::ReadFile(Path() + ".corrupt").value_or(""), text);
    }
}

// Lessons are stored under a zero-based index but logged counting from one: index 4 appears as
// "lesson 5" in the log and as Lesson(4) in the best scores. One broken rule within par leaves 3 -
// 1 = 2 stars, and Finish both returns them and offers them.
TEST_F(BestScoresTest, AnAttemptLogsEachEventAndItsResultAndOffersItsStars) {
    Restart();
    debrief::AttemptRecord::Begin(4, {{0, 0}, {0, 100}});
    debrief::AttemptRecord::Note({true, "Used Indicator", 12.5f, 24, 500, {1.3f, 30}});
    debrief::AttemptRecord::Note({false, "Speed Limit Increase", 20, 63, -100, {0, 60}});
    EXPECT_EQ(debrief::AttemptRecord::Finish(40), 2) << "one fine, within par";
    // Finish closes the record, so a late event changes neither the list nor the result already
    // logged; the count stays at 2.
    debrief::AttemptRecord::Note({false, "after the finish", 41, 0, 0, {0, 0}});
    EXPECT_EQ(debrief::AttemptRecord::Events().size(), 2u) << "nothing is taken after the result";
    EXPECT_TRUE(
        logs.Contains("lesson 5 rule kept: Used Indicator at 12.50 s, 24 km/h, +500 coins, x 1.3 z 30.0"));
    EXPECT_TRUE(logs.Contains(
        "lesson 5 rule broken: Speed Limit Increase at 20.00 s, 63 km/h, -100 coins, x 0.0 z 60.0"));
    EXPECT_TRUE(logs.Contains("lesson 5 result: 40.00 s, 2 rule events, 1 broken, 2 stars"));
    ASSERT_TRUE(BestScores::Lesson(4));
    EXPECT_EQ(BestScores::Lesson(4)->stars, 2);
}

// A level tile's star slot: lit to the lesson's best when the tile shows, dim before a first finish.
TEST_F(BestScoresTest, ATileStarSlotLightsTheLessonsBestStarsAndShowsItsBestTime) {
    Restart();
    // Offered before the tiles are built, because a slot takes its stars and time when it shows.
    ASSERT_TRUE(BestScores::OfferLesson(2, 2, 75.5f));
    LessonBestStars* slot = nullptr;
    LessonBestStars* fresh = nullptr;
    Build([&](engine::World& w) {
        auto tile = [&w](const std::string& name, int level) {
            engine::Entity* e = w.CreateEntity(name);
            auto* s = e->AddComponent<LessonBestStars>();
            s->level = level;
            // The order of the images matters: they light from index 0 upwards, so 2 stars light
            // the first two and leave the third dim.
            for (int i = 0; i < 3; ++i)
                s->stars.emplace_back(
                    w.CreateEntity("star" + std::to_string(i), e)->AddComponent<engine::Image>());
            s->bestTime = w.CreateEntity("best", e)->AddComponent<engine::Text>();
            return s;
        };
        slot = tile("tile2", 2);
        fresh = tile("tile3", 3);
    });
    // No frame is run before these checks, so a slot must have filled itself by the time Build
    // returns. The time is split into minutes and seconds: 75.5 s is 1 minute and 15.5 s, shown as
    // 1:15.5.
    const engine::Color gold = engine::palette::kGold;
    EXPECT_EQ(slot->stars[0]->color, gold);
    EXPECT_EQ(slot->stars[1]->color, gold);
    EXPECT_NE(slot->stars[2]->color, gold);
    EXPECT_EQ(slot->bestTime->text, "1:15.5");
    for (const auto& star : fresh->stars)
        EXPECT_NE(star->color, gold) << "no finish yet";
    EXPECT_EQ(fresh->bestTime->text, "");
}

} // namespace
