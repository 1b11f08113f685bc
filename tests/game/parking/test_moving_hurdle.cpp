// MovingHurdle: its round out, a wait, back and a wait, and the place it will be some seconds on.
#include "parking/MovingHurdle.h"

#include "support/SceneFixture.h"

#include "engine/Entity.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

TEST(MovingHurdle, GoesToAndFroWaitingAtEachEndAndSaysWhereItWillBe) {
    testsupport::SceneHarness h;
    MovingHurdle* m = nullptr;
    h.Build([&](engine::World& w) {
        engine::Entity* parent = w.CreateEntity("level");
        parent->transform.SetPosition({100, 0, 0});
        m = w.CreateEntity("trolley", parent)->AddComponent<MovingHurdle>();
        m->from = {0, 0, 0};
        m->to = {8, 0, 0};
        m->travelSeconds = 2;
        m->pauseSeconds = 1;
    });
    ASSERT_NE(m, nullptr);
    struct Case {
        float in;
        float x;
    };
    // Out in 2 s, 1 s at the far end, back in 2 s, 1 s at home: a round of 6 s.
    for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{2, 8}, Case{2.9f, 8}, Case{4, 4}, Case{5.5f, 0},
                          Case{6, 0}, Case{7, 4}})
        EXPECT_NEAR(m->LocalPositionIn(c.in).x, c.x, 0.05f) << "in " << c.in << " s";
    EXPECT_NEAR(m->PositionIn(1).x, 104, 0.05f) << "in the world, from its parent";
    const float predicted = m->LocalPositionIn(1.0f).x;
    h.Tick(1.0);
    EXPECT_NEAR(m->transform().localPosition.x, predicted, 0.15f) << "it goes where it said";
}

} // namespace
