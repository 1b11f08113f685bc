// The consent and loading screen: first-start seeding until the player accepts, the loading sound,
// the hints and the bar.
#include "MenuFixture.h"

#include "core/QX_SaveLoad.h"

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace menutest;

// Records, after every frame's updates, what the loading screen shows.
class LoadingProbe : public engine::Component {
public:
    struct Sample {
        float time;
        std::string hint;
        float fill;
        float fraction;
    };
    static inline std::vector<Sample> samples;
    Ref<InitLoadingManager> manager;

    void LateUpdate() override {
        InitLoadingManager* m = manager.Get();
        if (!m) return;
        samples.push_back({engine::Time::time(), m->loadTxt->text, m->loadingBar->fillAmount, m->fraction()});
    }
};

class LoadingScreenTest : public MenuFixture {
protected:
    // Loads the first scene with a probe watching it; no frame has run yet.
    void StartLoading() {
        LoadingProbe::samples.clear();
        world().LoadSceneImmediate(0);
        Build([this](World& w) { w.CreateEntity("Probe")->AddComponent<LoadingProbe>()->manager = loading; });
    }
    // Frames until the main menu has replaced the loading scene (at most `limit` seconds).
    void RunUntilMainMenu(double limit = 8) {
        for (double t = 0; t < limit && world().ActiveScene().name != "MainMenu"; t += 1.0 / 60)
            Frames(1);
    }
};

TEST_F(LoadingScreenTest, FirstStartSeedsAgainUntilAcceptedWithoutDuplicates) {
    record().TotalCash = 9999; // a save that never got past the consent panel
    record().Mode2_UnlockedLevel = {0, 1};
    record().TempPlayerNumbers = {3, 7};
    record().GameVolume = 0; // the loading sound after accepting plays whatever the setting

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        EnterLoading();
        EXPECT_TRUE(Shown("Canvas/privacyPanel"));
        EXPECT_FALSE(Shown("Canvas/loadingPanel"));
        EXPECT_EQ(record().TotalCash, 250);
        EXPECT_EQ(record().spinAvailable, start);
        EXPECT_EQ(record().Mode1_UnlockedLevel, std::vector<int>{0});
        EXPECT_EQ(record().Mode2_UnlockedLevel, (std::vector<int>{0, 1}));
        EXPECT_EQ(record().Mode3_UnlockedLevel, std::vector<int>{0});
        EXPECT_EQ(record().TempPlayerNumbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(SavedFile()["spinAvailable"], start);
        EXPECT_EQ(SavedFile()["FirstStart"], true);
        EXPECT_EQ(ClipOf(effects()), "");
        // The bar waits for the player.
        Tick(6);
        EXPECT_EQ(world().ActiveScene().name, "Loading");
        record().TotalCash = 9999;
        QX_SaveLoad::SaveProgress();
        Restart(); // the player closes the game before accepting
    }

    EnterLoading();
    Click("Canvas/privacyPanel/acceptBtn");
    EXPECT_FALSE(record().FirstStart);
    EXPECT_EQ(SavedFile()["FirstStart"], false);
    EXPECT_FALSE(Shown("Canvas/privacyPanel"));
    EXPECT_TRUE(Shown("Canvas/loadingPanel"));
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
    EXPECT_EQ(ClipOf(effects()), "loadingSound");
    EXPECT_TRUE(effects().isPlaying());
    Tick(5.1);
    EXPECT_EQ(world().ActiveScene().name, "MainMenu");
}

struct ReturningCase {
    float gameVolume;
    bool hearsLoadingSound;
};

class ReturningPlayer : public LoadingScreenTest, public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(ReturningPlayer, LoadingSoundFollowsTheMusicSetting) {
    record().FirstStart = false;
    record().spinAvailable = 3;
    record().GameVolume = GetParam().gameVolume;
    EnterLoading();
    EXPECT_FALSE(Shown("Canvas/privacyPanel"));
    EXPECT_TRUE(Shown("Canvas/loadingPanel"));
    EXPECT_EQ(effects().isPlaying() && ClipOf(effects()) == "loadingSound", GetParam().hearsLoadingSound);
    EXPECT_EQ(record().spinAvailable, 3); // no seeding
    EXPECT_TRUE(loading->isAllow);
}

INSTANTIATE_TEST_SUITE_P(Volumes, ReturningPlayer,
                         ::testing::Values(ReturningCase{1, true}, ReturningCase{0, false}));

struct HintCase {
    std::vector<std::string> hints;
    std::vector<std::string> order; // the hints in the order shown; empty: any order
    std::vector<float> at;          // when each hint appears, in seconds
};

class LoadingHints : public LoadingScreenTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LoadingHints, HintsChangeEvery1_7SecondsEachOnceAndTheBarStopsAtFull) {
    hints = GetParam().hints;
    record().FirstStart = false;
    StartLoading();
    RunUntilMainMenu();
    ASSERT_EQ(world().ActiveScene().name, "MainMenu");

    std::vector<std::string> shown;
    std::vector<float> at;
    for (const auto& s : LoadingProbe::samples)
        if (!s.hint.empty() && (shown.empty() || shown.back() != s.hint)) {
            shown.push_back(s.hint);
            at.push_back(s.time);
        }
    if (!GetParam().order.empty()) {
        EXPECT_EQ(shown, GetParam().order);
    }
    ASSERT_EQ(at.size(), GetParam().at.size());
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], GetParam().at[i], 0.1) << "hint " << i; // each wait ends a frame late
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "a hint came twice";

    // The frame that asks for the main menu has run past maxTime; the bar shows full, not more.
    const LoadingProbe::Sample& last = LoadingProbe::samples.back();
    EXPECT_GE(last.fraction, 1.0f);
    EXPECT_EQ(last.fill, 1.0f);
    EXPECT_NEAR(last.time, 5.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LoadingHints,
    ::testing::Values(
        // Five hints in a 5 s run: three are shown; the last entry only comes once it is alone.
        HintCase{{"h0", "h1", "h2", "h3", "h4"}, {}, {0.0f, 1.7f, 3.4f}},
        // Two hints: the first, then the last; after that the last one stays.
        HintCase{{"first", "last"}, {"first", "last"}, {0.0f, 1.7f}},
        // No hints: the text stays as authored.
        HintCase{{}, {}, {}}));

TEST_F(LoadingScreenTest, FiveHintsShowThreeDistinctAndNeverTheLast) {
    record().FirstStart = false;
    for (uint64_t seed : {1u, 2u, 3u, 42u}) {
        engine::Random::InitState(seed);
        StartLoading();
        RunUntilMainMenu();
        std::set<std::string> shown;
        for (const auto& s : LoadingProbe::samples)
            shown.insert(s.hint);
        EXPECT_EQ(shown.size(), 3u) << "seed " << seed;
        EXPECT_EQ(shown.count("h4"), 0u) << "seed " << seed;
    }
}

TEST_F(LoadingScreenTest, MoreGamesOpensTheLink) {
    EnterLoading();
    Click("Canvas/privacyPanel/moreGamesBtn");
    ASSERT_FALSE(engine::Application::OpenedUrls().empty());
    EXPECT_EQ(engine::Application::OpenedUrls().back(), "https://example.com/more-games");
    EXPECT_EQ(ClipOf(clicks()), "buttonClick");
}

} // namespace
