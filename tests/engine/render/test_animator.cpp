// Animator triggers and states, and particle playback on scaled time.
#include "engine/render/Animator.h"

#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"

using namespace engine;

// Drives an animator and a particle system through small scenes built per test. The Build callback
// creates the entity and sets its fields, Frames or Tick then moves the scene on, and the
// expectations read the resulting state. Trigger checks depend on the frame count, because a set
// trigger acts only when the animator next updates. Particle checks depend on the time scale,
// which the last test sets to zero and then restores.
class AnimatorTest : public testsupport::SceneFixture {};

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator* anim = nullptr;
    Build([&](World& w) {
        anim = w.CreateEntity("Barrier")->AddComponent<Animator>();
        anim->defaultState = "Closed";
        // Entries read as source state, trigger, target state. An empty source matches whatever
        // state is current: the second entry later fires from Opened.
        anim->transitions = {{"Closed", "Open", "Opened"}, {"", "Dead", "Dying"}};
    });
    EXPECT_EQ(anim->currentState(), "Closed");

    // Dead is set before Open and still loses the first frame, so the order of the SetTrigger
    // calls does not decide the winner.
    anim->SetTrigger("Dead");
    anim->SetTrigger("Open");
    EXPECT_TRUE(anim->GetTrigger("Open"));
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Opened") << "the first matching transition in list order wins";
    EXPECT_FALSE(anim->GetTrigger("Open"));
    EXPECT_TRUE(anim->GetTrigger("Dead")) << "one transition a frame";
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Dying");
    EXPECT_FALSE(anim->GetTrigger("Dead"));

    // No transition uses it from here: it stays readable until reset.
    anim->SetTrigger("Open");
    Frames(3);
    EXPECT_TRUE(anim->GetTrigger("Open"));
    anim->ResetTrigger("Open");
    EXPECT_FALSE(anim->GetTrigger("Open"));
    // Counts the two SetTrigger calls for Open so far; neither consuming the trigger nor resetting
    // it lowers the number.
    EXPECT_EQ(anim->triggerSetCount("Open"), 2);

    // A disabled animator consumes nothing.
    anim->Play("Closed");
    anim->SetEnabled(false);
    anim->SetTrigger("Open");
    Frames(2);
    EXPECT_TRUE(anim->GetTrigger("Open"));
    EXPECT_EQ(anim->currentState(), "Closed");
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Opened");
}

TEST_F(AnimatorTest, ParametersKeepTheirValues) {
    Animator* anim = nullptr;
    Build([&](World& w) { anim = w.CreateEntity("Wiper")->AddComponent<Animator>(); });
    anim->SetBool("Move_Stop", true);
    anim->SetFloat("Speed", 2.5f);
    anim->SetInteger("Lane", 3);
    // Switching the entity off and on would expose any re-initialisation that wiped the three
    // values.
    anim->entity()->SetActive(false);
    anim->entity()->SetActive(true);
    EXPECT_TRUE(anim->GetBool("Move_Stop"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(anim->GetInteger("Lane"), 3);
    EXPECT_FALSE(anim->GetBool("Unknown"));
}

TEST_F(AnimatorTest, ParticlesPlayOnScaledTimeAndStopAfterOneCycleWithoutLoop) {
    ParticleSystem* sparks = nullptr;
    Build([&](World& w) {
        sparks = w.CreateEntity("Sparks")->AddComponent<ParticleSystem>();
        sparks->loop = false;
        sparks->duration = 1;
    });
    EXPECT_TRUE(sparks->isPlaying()) << "plays on enable";
    Tick(0.5);
    Time::SetTimeScale(0);
    // Half of the one-second cycle has played. At scale 0 these 2 seconds add nothing; unscaled
    // they would reach 2.5 and end it. The later 0.6 brings the total to 1.1, past the duration.
    Tick(2);
    EXPECT_TRUE(sparks->isPlaying()) << "a paused game freezes particles";
    Time::SetTimeScale(1);
    Tick(0.6);
    EXPECT_TRUE(sparks->isStopped());

    sparks->Play();
    sparks->Pause();
    EXPECT_TRUE(sparks->isPaused());
    sparks->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // The two plays are the automatic one on enable and the Play after the stop.
    EXPECT_EQ(sparks->playCount(), 2) << "resuming a paused system is not a new play";
}
