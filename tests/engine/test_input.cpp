// Input: key edges last exactly one frame, unknown names warn once, axes, touches, mouse and tilt.
#include "support/SceneFixture.h"

#include "engine/Input.h"

namespace {

using namespace engine;

// Records what game code sees of one key in each phase hook.
class InputKeyWatcher : public Component {
public:
    // The name is looked up on each Now() call, so it can be changed after the component is added.
    std::string key = "space";
    // The order held, down, up matters, because the tests fill rows with plain braces. The
    // defaulted comparison lets a whole vector of frames be checked at once.
    struct Seen {
        bool held, down, up;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    std::vector<Seen> updates;
    std::vector<Seen> fixedSteps;
    Seen Now() const { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }
    void Update() override { updates.push_back(Now()); }
    void FixedUpdate() override { fixedSteps.push_back(Now()); }
};

class InputTest : public testsupport::SceneFixture {
public:
    Input& input() { return world().GetOrAddSystem<Input>(); }
};

TEST_F(InputTest, KeyEdgesLastExactlyTheFrameThatHandledThem) {
    InputKeyWatcher* w = nullptr;
    Build([&](World& world) { w = world.CreateEntity("Watcher")->AddComponent<InputKeyWatcher>(); });
    Frames(1);
    // Drops the frame that ran after the build; otherwise it would stand as an extra first row in
    // the expected list.
    w->updates.clear();
    w->fixedSteps.clear();

    EXPECT_TRUE(Key("space", true));
    Frames(2);
    EXPECT_TRUE(Key("space", false));
    Frames(1);
    using S = InputKeyWatcher::Seen;
    // Five rows for five frames: each Key call runs one frame itself, so the sum is 1 + 2 + 1 + 1.
    // In the release frame the key already reads as not held while its up edge shows.
    EXPECT_EQ(w->updates, (std::vector<S>{{true, true, false},
                                          {true, false, false},
                                          {true, false, false},
                                          {false, false, true},
                                          {false, false, false}}));
    // Physics steps run before the input step: they never see an edge of an earlier frame.
    for (const S& s : w->fixedSteps) {
        EXPECT_FALSE(s.down);
        EXPECT_FALSE(s.up);
    }

    // Down and up between two frames: both edges in one frame, and the key is not held.
    w->updates.clear();
    // Queued directly, because Key would run a frame after each change and split the two edges.
    input().QueueKey("space", true);
    input().QueueKey("space", false);
    Frames(2);
    EXPECT_EQ(w->updates, (std::vector<S>{{false, true, true}, {false, false, false}}));
}

TEST_F(InputTest, UnknownKeyNamesAnswerFalseAndWarnOncePerName) {
    EXPECT_FALSE(Input::GetKey("jump"));
    EXPECT_FALSE(Input::GetKeyDown("jump"));
    EXPECT_FALSE(Key("jump", true));
    EXPECT_FALSE(Input::GetKey("W")) << "names are lower case";
    // Three uses of "jump", two queries and one press, give one warning, and "W" gives the second.
    EXPECT_EQ(log().Count(LogLevel::Warning), 2);
    EXPECT_TRUE(Logged("unknown key name 'jump'"));
    EXPECT_TRUE(Key("left shift", true));
    EXPECT_TRUE(Input::GetKey("left shift"));
}

TEST_F(InputTest, AxesFollowArrowsAndWasd) {
    EXPECT_TRUE(Key("d", true));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // One frame of a sixtieth of a second has passed, so the smoothed axis has moved one step,
    // while the raw axis is already at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), Input::kAxisSpeed / 60.0f, 1e-5f);
    Frames(30); // half a second at 3 units per second
    // 31 steps of 0.05 would reach 1.55; the value is held at 1, so an exact comparison works.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    EXPECT_TRUE(Key("left", true));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "opposite keys cancel";
    EXPECT_TRUE(Key("d", false));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // The axis stood at 1 two frames ago and moves only 0.05 a frame. Without the snap it would
    // still be far above 0 here.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -Input::kAxisSpeed / 60.0f, 1e-5f)
        << "reversing snaps through 0";
    EXPECT_TRUE(Input::GetButton("Horizontal"));

    EXPECT_TRUE(Key("w", true));
    EXPECT_TRUE(Key("down", true));
    EXPECT_TRUE(Key("w", false));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    // The edge belongs to the single key: "down" still holds the axis, yet the release of "w" is
    // reported. "down" was pressed a frame earlier, so its own edge is over.
    EXPECT_TRUE(Input::GetButtonUp("Vertical")) << "w went up this frame";
    EXPECT_FALSE(Input::GetButtonDown("Vertical"));
}

TEST_F(InputTest, TouchesShowEachPhaseForAtLeastOneFrame) {
    input().QueueTouch(3, TouchPhase::Began, {100, 100});
    input().QueueTouch(3, TouchPhase::Moved, {110, 105}); // waits: the touch began this frame
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    input().QueueTouch(3, TouchPhase::Moved, {120, 110}); // adds up with the waiting move
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 110));
    // Measured from the position shown in the frame before, so both moves count: (120, 110) -
    // (100, 100) = (20, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 10));

    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    input().QueueTouch(3, TouchPhase::Ended, {120, 110});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // An index past the end gives a touch with finger 0 and a log line, not the finger 3 that was
    // there before.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Logged("out of range"));
}

TEST_F(InputTest, MouseAndTilt) {
    input().QueueMousePosition({100, 50});
    Frames(1);
    input().QueueMousePosition({130, 40});
    input().QueueMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 40, 0));
    // The first position is the baseline. The move of (30, -10) from it reads as (3, -1), a tenth
    // of the distance.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    // Takes effect at once with no frame in between, unlike the queued events above.
    input().SetAcceleration({0.3f, -0.9f, 0});
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.9f, 0));
}

} // namespace
