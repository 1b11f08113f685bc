// Audio source playback on unscaled time: ends, loops, delays, pauses and what the backend is told.
#include "engine/audio/AudioSource.h"

#include "engine/Assets.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Turns what the audio code tells its backend into short strings in call order, so a test can
// compare text instead of sound. Source, start position and one-shot scale are dropped.
class RecordingBackend : public AudioBackend {
public:
    std::vector<std::string> calls;
    void Play(const AudioSource&, const AudioClip& c, double) override { calls.push_back("play " + c.name); }
    void PlayOneShot(const AudioSource&, const AudioClip& c, float) override {
        calls.push_back("shot " + c.name);
    }
    void Stop(const AudioSource&) override { calls.push_back("stop"); }
    void Pause(const AudioSource&) override { calls.push_back("pause"); }
    void UnPause(const AudioSource&) override { calls.push_back("unpause"); }
    void ParametersChanged(const AudioSource& s) override {
        // The cast truncates to whole percent: an effective volume of 0.25 is recorded as "volume
        // 25".
        calls.push_back("volume " + std::to_string(static_cast<int>(s.EffectiveVolume() * 100)));
    }
    void ListenerPaused(bool p) override { calls.push_back(p ? "listener paused" : "listener resumed"); }
};

class AudioTest : public testsupport::SceneFixture {
protected:
    AudioTest() {
        // The member initialiser of `backend` has already run when the constructor body starts, so
        // the system gets a live recorder that the test keeps sharing.
        world().GetOrAddSystem<AudioSystem>().SetBackend(backend);
        // The length of 1 s is what the expected times in the tests below are worked out from.
        clip = AudioClip::Create("Sounds/beep", 1.0f);
    }

    // A source that does not start by itself.
    AudioSource* MakeSource(bool looping = false) {
        AudioSource* s = nullptr;
        // The fields are set inside the callback because a source with playOnAwake left on is
        // already playing when Build returns.
        Build([&](World& w) {
            s = w.CreateEntity("Speaker")->AddComponent<AudioSource>();
            s->clip = clip;
            s->loop = looping;
            s->playOnAwake = false;
        });
        return s;
    }

    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    std::shared_ptr<AudioClip> clip;
};

} // namespace

TEST_F(AudioTest, OneSecondClipEndsAfterOneSecondOfUnscaledTimeEvenWhenTheGameIsPaused) {
    AudioSource* s = MakeSource();
    s->Play();
    Tick(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);

    // The clip stands at 0.5 s here. The 0.4 s tick brings it to 0.9 and the 0.2 s tick past 1.0,
    // where the position reads 0 again.
    Time::SetTimeScale(0);
    Tick(0.4);
    EXPECT_TRUE(s->isPlaying()) << "time scale 0 does not hold sound";
    EXPECT_NEAR(s->time(), 0.9f, 1e-4f);
    Tick(0.2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(backend->calls.back(), "stop") << "the backend hears of the end";
}

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = MakeSource(true);
    s->Play();
    // 2.5 s is two whole rounds of the 1 s clip plus 0.5 s.
    Tick(2.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

// The sign of the pitch does not change the duration: -2 lasts 1 / 2 = 0.5 s, just like 2.
TEST_F(AudioTest, ClipLastsLengthOverPitch) {
    struct Case {
        float pitch;
        double lasts;
    };
    for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{-2, 0.5}, Case{0.5f, 2.0}}) {
        AudioSource* s = MakeSource();
        s->pitch = c.pitch;
        s->Play();
        // Checks at 90 % and 110 % of the duration bracket the end. For pitch 0.5 these are 1.8 s
        // and 2.2 s around an end at 2.0 s.
        Tick(c.lasts * 0.9);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        Tick(c.lasts * 0.2);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    }
}

// On the test's own clock the sound starts at 0.5 s and ends at 1.5 s. The checks fall at 0.3,
// 0.7, 1.4 and 1.6 s.
TEST_F(AudioTest, PlayDelayedStartsLate) {
    AudioSource* s = MakeSource();
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying()) << "a scheduled play counts as playing";
    Tick(0.3);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(backend->calls.size(), 1u) << "only the first volume report, no play yet";
    Tick(0.4);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    // Index 0 holds the volume report, so the play call is the second entry.
    EXPECT_EQ(backend->calls[1], "play Sounds/beep");
    Tick(0.7);
    EXPECT_TRUE(s->isPlaying());
    Tick(0.2);
    EXPECT_FALSE(s->isPlaying()) << "ends one clip length after its late start";
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = MakeSource();
    s->Play();
    Tick(0.3);
    s->Pause();
    Tick(1.0);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    s->UnPause();
    Tick(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.6f, 1e-4f);

    // A delay paused half way keeps the other half.
    s->PlayDelayed(0.4f);
    // Half of the 0.4 s delay is used up here. The paused second does not count, the next 0.1 s
    // leaves 0.1 s to wait, and the last 0.2 s ends 0.1 s into the clip.
    Tick(0.2);
    s->Pause();
    Tick(1.0);
    s->UnPause();
    Tick(0.1);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Tick(0.2);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
    AudioSource* s = MakeSource();
    s->Play();
    Tick(0.25);
    // The flag is static and applies to all sources, so it is set back before the test goes on.
    AudioListener::pause = true;
    // Two seconds would finish the clip if time ran on. The position stays at 0.25 s and the last
    // tick takes it to 0.5 s.
    Tick(2.0);
    AudioListener::pause = false;
    Tick(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    EXPECT_NE(std::find(backend->calls.begin(), backend->calls.end(), "listener paused"),
              backend->calls.end());
    EXPECT_EQ(backend->calls.back(), "listener resumed");
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryEnableAndDisablingStops) {
    AudioSource* s = MakeSource();
    // Set after Build, so it has no effect until the entity is next switched on.
    s->playOnAwake = true;
    s->entity()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->entity()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Tick(0.5);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "enabling starts from the beginning";
    // One play came from activating the entity and one from enabling the component.
    EXPECT_EQ(s->playCount(), 2);

    // Play on an inactive entity is refused with a log message and leaves the source stopped.
    s->entity()->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Logged("can not play a disabled audio source"));
}

TEST_F(AudioTest, OneShotsAreCountedAndLeaveTheMainClipAlone) {
    auto click = AudioClip::Create("Sounds/click", 0.1f);
    AudioSource* s = MakeSource();
    s->PlayOneShot(click, 0.5f);
    s->PlayOneShot(click);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(s->lastOneShotClip(), click);
    // The second call passed no scale, so the default of 1 replaces the earlier 0.5.
    EXPECT_FLOAT_EQ(s->lastOneShotVolumeScale(), 1.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip, clip);
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "shot Sounds/click"), 2);
    EXPECT_EQ(Assets::Load<AudioClip>("Sounds/click"), click) << "clips are found by path";
}

TEST_F(AudioTest, RestartSwapAndVolumeReports) {
    AudioSource* s = MakeSource(true);
    s->Play();
    Tick(0.4);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "Play restarts";

    s->clip = AudioClip::Create("Sounds/other", 3.0f);
    EXPECT_FALSE(s->isPlaying()) << "a new clip stops the old one";

    // Earlier plays and stops are dropped so that the comparison at the end sees volume reports
    // alone.
    backend->calls.clear();
    s->volume = 1.5f;
    Frames(1);
    EXPECT_TRUE(backend->calls.empty()) << "still full volume after clamping";
    s->mute = true;
    Frames(1);
    AudioListener::volume = 0.5f;
    // Three values change before the next frame, yet one report follows, with 0.5 * 0.5 = 0.25.
    s->mute = false;
    s->volume = 0.5f;
    Frames(1);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"volume 0", "volume 25"}));
}

// No AudioSystem is added here, so the end of the clip has to show from the clock when isPlaying
// is asked.
TEST(AudioWithoutSystem, SourcesStillEndWhenRead) {
    testsupport::SceneHarness h;
    AudioSource* s = nullptr;
    h.Build([&](World& w) {
        s = w.CreateEntity("Speaker")->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>("tone", 1.0f);
    });
    EXPECT_TRUE(s->isPlaying());
    h.Tick(1.1);
    EXPECT_FALSE(s->isPlaying());
}
