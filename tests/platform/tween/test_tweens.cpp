// Tweens: reaching their end on time, delays, time scale, loops, killing and dying with the target.
#include "tween/Ease.h"
#include "tween/Tweens.h"

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts tweens on one box entity, its RectTransform and its Image, ticks simulated time, and
// checks the animated values, the handles and the completion callbacks. SetUp builds the box for
// each test, and CountCompletion gives a callback that adds to completions, so a test can tell a
// tween that completed from one that was merely killed. Tests that run several cases on the same
// box must reset that count, and where it matters the position, between them.
class TweenTest : public testsupport::SceneFixture {
protected:
    Entity* box = nullptr;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
    int completions = 0;

    void SetUp() override {
        Build([&](World& w) {
            box = w.CreateEntity("box");
            rect = box->AddComponent<RectTransform>();
            image = box->AddComponent<Image>();
        });
    }
    std::function<void()> CountCompletion() {
        return [this] { ++completions; };
    }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop counts up to InOutBounce, so a curve placed after it in the enum is not checked
    // until this bound moves.
    for (int i = 0; i <= static_cast<int>(tween::Ease::InOutBounce); ++i) {
        auto e = static_cast<tween::Ease>(i);
        SCOPED_TRACE(tween::EaseName(e));
        EXPECT_NEAR(tween::Evaluate(e, 0), 0, 1e-5);
        EXPECT_NEAR(tween::Evaluate(e, 1), 1, 1e-5);
        // Two-sided curves pass the middle at the middle.
        if (std::string(tween::EaseName(e)).starts_with("InOut")) {
            EXPECT_NEAR(tween::Evaluate(e, 0.5f), 0.5f, 1e-5);
        }
    }
}

TEST_F(TweenTest, EachKindReachesItsEndValueAtItsDurationAndNotBefore) {
    struct Case {
        const char* name;
        std::function<tween::Tween()> start;
        std::function<float()> progress; // 0 at the start value, 1 at the end value
    };
    float value = 0;
    // The cases run in turn on the same box and image, so each reads a part that the earlier ones
    // left at its start value. Move leaves x at 10, for example, but LocalMove reads only y. Each
    // start is a function so that its tween begins only when its case is reached.
    const std::vector<Case> cases = {
        {"Move",
         [&] {
             return tween::Move(box->transform, {10, 0, 0}, 1);
         },
         [&] { return box->transform.position().x / 10; }},
        {"LocalMove",
         [&] {
             return tween::LocalMove(box->transform, {0, 4, 0}, 1);
         },
         [&] { return box->transform.localPosition.y / 4; }},
        {"Scale", [&] { return tween::Scale(box->transform, 3.0f, 1); },
         [&] { return (box->transform.localScale.z - 1) / 2; }},
        {"Rotate",
         [&] {
             return tween::Rotate(box->transform, {0, 90, 0}, 1);
         },
         [&] { return box->transform.eulerAngles().y / 90; }},
        {"AnchorPos",
         [&] {
             return tween::AnchorPos(*rect, {0, -200}, 1);
         },
         [&] { return rect->anchoredPosition.y / -200; }},
        {"Fade", [&] { return tween::Fade(*image, 0, 1); }, [&] { return 1 - image->color.a; }},
        {"Tint", [&] { return tween::Tint(*image, Color(1, 0, 1, 1), 1); },
         [&] { return 1 - image->color.g; }},
        {"Fill", [&] { return tween::Fill(*image, 0.25f, 1); },
         [&] { return (1 - static_cast<float>(image->fillAmount)) / 0.75f; }},
        {"Value", [&] { return tween::Value(*image, 0, 8, 1, [&](float v) { value = v; }); },
         [&] { return value / 8; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        // Linear easing makes progress equal to the share of the duration that has passed. With a
        // 0.5 s delay and a 1 s duration, the ticks below land at the end of the delay, halfway,
        // and one frame past the end at 1.5 s.
        tween::Tween t = c.start().SetEase(tween::Ease::Linear).SetDelay(0.5f).OnComplete(CountCompletion());
        Tick(0.5);
        EXPECT_NEAR(c.progress(), 0, 1e-4) << "still in its delay";
        Tick(0.5);
        EXPECT_NEAR(c.progress(), 0.5f, 0.02f);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completions, 0);
        Tick(0.5 + 1.0 / 60);
        EXPECT_NEAR(c.progress(), 1, 1e-4);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ScaledTweensStopWhilePausedAndRealTimeOnesRunOn) {
    tween::Tween scaled = tween::Move(box->transform, {10, 0, 0}, 1).SetEase(tween::Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it finishes while the time scale is 0.
    tween::Tween real = tween::Fade(*image, 0, 1).SetEase(tween::Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Tick(2.0);
    EXPECT_EQ(box->transform.position().x, 0);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FALSE(real.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        tween::LoopType type;
        float midSecondLoopX;
        float endX;
    };
    for (Case c : {Case{tween::LoopType::Restart, 2, 4}, Case{tween::LoopType::Yoyo, 2, 4},
                   Case{tween::LoopType::Incremental, 6, 12}}) {
        // The tween starts from wherever the box stands, and the case before left it at 4 or 12.
        box->transform.SetPosition({0, 0, 0});
        completions = 0;
        tween::Move(box->transform, {4, 0, 0}, 0.5f)
            .SetEase(tween::Ease::Linear)
            .SetLoops(3, c.type)
            .OnComplete(CountCompletion());
        // 0.75 s is halfway through the second 0.5 s loop: Restart is at 2 again, Yoyo is at 2 on
        // its way back, and Incremental is at 4 + 2 = 6. The extra frame moves the box about 0.13
        // units, inside the 0.2 tolerance. Three loops then end at 4, 4 and 12.
        Tick(0.75 + 1.0 / 60);
        EXPECT_NEAR(box->transform.position().x, c.midSecondLoopX, 0.2);
        Tick(1.0);
        EXPECT_EQ(completions, 1);
        EXPECT_NEAR(box->transform.position().x, c.endX, 1e-4);
    }

    // Endless yoyo never completes and keeps swinging between the two ends.
    box->transform.SetPosition({0, 0, 0});
    completions = 0;
    tween::Tween endless = tween::Move(box->transform, {4, 0, 0}, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
    Tick(10.0);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_GE(box->transform.position().x, 0);
    EXPECT_LE(box->transform.position().x, 4);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetAndCompleteJumpsToTheEnd) {
    tween::Move(box->transform, {10, 0, 0}, 1).SetEase(tween::Ease::Linear).OnComplete(CountCompletion());
    tween::Tween fade = tween::Fade(*image, 0, 1).SetEase(tween::Ease::Linear);
    Tick(0.5);
    float x = box->transform.position().x;
    // Kill returns how many tweens it stopped. The fade has the image as its target, so it is not
    // counted and runs on.
    EXPECT_EQ(tween::Kill(box->transform), 1);
    Tick(1.0);
    EXPECT_EQ(box->transform.position().x, x);
    EXPECT_EQ(completions, 0) << "a plain kill does not complete";
    EXPECT_FALSE(fade.IsActive()) << "the other target's tween ran to its end";
    EXPECT_FLOAT_EQ(image->color.a, 0);

    // SetRelative makes {0, 0, 5} an offset from the present position, hence the end at (x, 0, 5).
    tween::Move(box->transform, {0, 0, 5}, 1).SetRelative().OnComplete(CountCompletion());
    Frames(2);
    // Passing the entity also finds the tween on its transform, and completing it both sets the
    // end value and runs the callback.
    EXPECT_EQ(tween::Kill(*box, /*complete=*/true), 1);
    EXPECT_EQ(box->transform.position(), Vector3(x, 0, 5));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenEndsQuietlyWhenItsTargetIsDestroyed) {
    tween::Tween fade = tween::Fade(*image, 0, 1).OnComplete(CountCompletion());
    tween::Tween move = tween::Move(box->transform, {10, 0, 0}, 1).OnComplete(CountCompletion());
    Frames(2);
    // Only the component goes, so the fade loses its target while the move, which acts on the
    // box's transform, carries on.
    Destroy(image);
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
    Destroy(box);
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    move.SetEase(tween::Ease::OutBack).Kill(true); // a stale handle does nothing
    // Neither losing the target nor Kill(true) on the ended tween may run a completion callback.
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionCallbackMayChainAnotherTween) {
    // The second tween is started from inside the first one's completion. The two take 0.5 s each,
    // and the tick of 1.2 s leaves room for the frames between them. Only the inner one counts, so
    // completions ends at 1.
    tween::Move(box->transform, {2, 0, 0}, 0.5f).OnComplete([this] {
        tween::Move(box->transform, {2, 3, 0}, 0.5f).OnComplete(CountCompletion());
    });
    Tick(1.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box->transform.position(), Vector3(2, 3, 0));
}

} // namespace
