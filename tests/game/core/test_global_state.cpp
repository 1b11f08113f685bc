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

// A front-end service in the style of the sound and ads front ends; `setUps` counts the derived
// set-up that only the kept instance runs.
class ProbeService : public Singleton<ProbeService> {
public:
    int served = 0;
    int setUps = 0;
    void Awake() override {
        if (!KeepFirst()) return;
        ++setUps;
    }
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
    ProbeService* original = ProbeService::Instance.Get();
    ASSERT_NE(original, nullptr);
    original->served = 3;

    world().LoadSceneImmediate(second);
    world().LoadSceneImmediate(first);
    Frames(1); // the duplicates' destruction is flushed at the end of the frame
    EXPECT_EQ(ProbeService::Instance.Get(), original);
    EXPECT_EQ(ProbeService::Instance->served, 3);
    EXPECT_EQ(original->setUps, 1) << "the copies stopped before their own set-up";
    EXPECT_EQ(world().FindObjectsOfType<ProbeService>(true).size(), 1u);
    EXPECT_EQ(world().FindAllNamed("Service", true).size(), 1u);
}

TEST_F(SingletonTest, InstanceIsNullUntilOneWakesAndAfterItGoesAndAResetForgetsIt) {
    EXPECT_EQ(ProbeService::Instance.Get(), nullptr) << "nothing is made on demand";
    Build([](engine::World& w) { w.CreateEntity("Service")->AddComponent<ProbeService>(); });
    ProbeService* first = ProbeService::Instance.Get();
    ASSERT_NE(first, nullptr);

    // Once it is gone the handle reads null rather than handing out a dead pointer, and the next
    // one to wake takes over.
    world().Destroy(first->entity());
    Frames(1);
    EXPECT_EQ(ProbeService::Instance.Get(), nullptr);
    Build([](engine::World& w) { w.CreateEntity("Later")->AddComponent<ProbeService>(); });
    ProbeService* later = ProbeService::Instance.Get();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->entity()->name, "Later");
    EXPECT_EQ(later->setUps, 1);

    // A fresh process knows no instance, even while the old object is still around.
    engine::ResetProcessState();
    EXPECT_EQ(ProbeService::Instance.Get(), nullptr);
}

} // namespace
