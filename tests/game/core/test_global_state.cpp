// Process-wide game state: the lazily made GlobalManager and GameConstraints, and Singleton components.
#include "core/GameConstraints.h"
#include "core/GlobalManager.h"
#include "core/Singleton.h"

#include "engine/ProcessState.h"
#include "support/SceneFixture.h"

namespace {

TEST(GlobalManager, OneInstanceWithFreshDefaultsUntilTheProcessIsReset) {
    engine::ResetProcessState();
    GlobalManager& g = GlobalManager::Instance();
    EXPECT_EQ(&GlobalManager::Instance(), &g);

    EXPECT_TRUE(g.isOverTaken);
    for (int v : {g.rewardType, g.totalCashEarned, g.careerlevelNumber, g.controlSelected, g.ruleFollowed,
                  g.cashValue, g.totalFine})
        EXPECT_EQ(v, 0);
    for (bool b : {g.firstTimeRule, g.isAmountAdded, g.isComingFromLevelSel, g.isColorBtnPressed,
                   g.trainAllow, g.shipAllow, g.isValetParking, g.isCareerMode, g.isEaseMode})
        EXPECT_FALSE(b);
    EXPECT_EQ(g.newColorSelected, engine::Color(0, 0, 0, 0));

    // Scene changes do not touch it; only a new process (a reset, in tests) starts over.
    g.totalFine = 200;
    g.isOverTaken = false;
    EXPECT_EQ(GlobalManager::Instance().totalFine, 200);
    engine::ResetProcessState();
    EXPECT_EQ(GlobalManager::Instance().totalFine, 0);
    EXPECT_TRUE(GlobalManager::Instance().isOverTaken);
}

TEST(GameConstraints, OneInstanceStartingUninitialised) {
    engine::ResetProcessState();
    EXPECT_FALSE(GameConstraints::Instance().Initialized);
    GameConstraints::Instance().Initialized = true;
    EXPECT_EQ(&GameConstraints::Instance(), &GameConstraints::Instance());
    EXPECT_TRUE(GameConstraints::Instance().Initialized);
    engine::ResetProcessState();
    EXPECT_FALSE(GameConstraints::Instance().Initialized);
}

// A front-end service in the style of the sound and ads front ends.
class ProbeService : public Singleton<ProbeService> {
public:
    int served = 0;
};

class SingletonTest : public testsupport::SceneFixture {};

TEST_F(SingletonTest, SecondCopyInALaterSceneDestroysItselfAndTheFirstKeepsServing) {
    auto sceneWithService = [](engine::World& w) {
        engine::World::BuildScope scope(w);
        w.CreateEntity("Service")->AddComponent<ProbeService>();
    };
    int first = world().RegisterScene("First", sceneWithService);
    int second = world().RegisterScene("Second", sceneWithService);

    world().LoadSceneImmediate(first);
    ProbeService* original = ProbeService::Instance();
    ASSERT_NE(original, nullptr);
    original->served = 3;

    world().LoadSceneImmediate(second);
    Frames(1); // the duplicate's destruction is flushed at the end of the frame
    EXPECT_EQ(ProbeService::Instance(), original);
    EXPECT_EQ(ProbeService::Instance()->served, 3);
    EXPECT_EQ(world().FindObjectsOfType<ProbeService>(true).size(), 1u);
    EXPECT_EQ(world().FindAllNamed("Service", true).size(), 1u);
}

TEST_F(SingletonTest, InstanceFindsTheSceneCopyOrMakesOneNamedAfterTheType) {
    Build([](engine::World& w) { w.CreateEntity("Service")->AddComponent<ProbeService>(); });
    ProbeService* found = ProbeService::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->entity()->name, "Service");

    // Once it is gone, the next access makes a new one rather than handing out a dead pointer.
    world().Destroy(found->entity());
    Frames(1);
    ProbeService* made = ProbeService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entity()->name, "ProbeService");
    EXPECT_EQ(ProbeService::Instance(), made);
    EXPECT_EQ(world().FindObjectsOfType<ProbeService>(true).size(), 1u);
}

} // namespace
