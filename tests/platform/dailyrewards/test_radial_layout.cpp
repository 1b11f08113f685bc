// Radial layout: children on a circle, evenly round a full turn or end to end on an arc.
#include "dailyrewards/RadialLayout.h"

#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Checks where the layout puts its children by reading their anchored positions back as angles and
// distances. Make builds a wheel with n slices; a test then sets the layout's fields and runs a
// frame before it reads any position.
class RadialLayoutTest : public testsupport::SceneFixture {
protected:
    dailyrewards::RadialLayout* layout = nullptr;
    std::vector<RectTransform*> items;

    void Make(int n) {
        Build([&](World& w) {
            Entity* wheel = w.CreateEntity("Circle");
            wheel->AddComponent<RectTransform>();
            layout = wheel->AddComponent<dailyrewards::RadialLayout>();
            for (int i = 0; i < n; ++i) {
                auto* rt = w.CreateEntity("slice", wheel)->AddComponent<RectTransform>();
                // Stretched anchors give the layout something to change: the test expects them at
                // the centre afterwards.
                rt->anchorMin = {0, 0};
                rt->anchorMax = {1, 1};
                items.push_back(rt);
            }
        });
    }
    static float AngleOf(const RectTransform* rt) {
        float a = glm::degrees(std::atan2(rt->anchoredPosition.y, rt->anchoredPosition.x));
        // atan2 gives negative angles for the lower half, so -90 becomes 270. The small tolerance
        // keeps a rounding error just below zero from reading as 360.
        return a < -0.01f ? a + 360 : a;
    }
};

TEST_F(RadialLayoutTest, FullCircleSharesOutTheChildrenEvenly) {
    Make(8);
    layout->distance = 173;
    Frames(1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::length(items[i]->anchoredPosition), 173, 1e-3);
        // The step is 360 / 8 = 45; dividing by 7 would put the last child on the first.
        EXPECT_NEAR(AngleOf(items[i]), 45.0f * i, 1e-3);
        EXPECT_EQ(items[i]->anchorMin, Vector2(0.5f));
        EXPECT_EQ(items[i]->anchorMax, Vector2(0.5f));
    }
}

TEST_F(RadialLayoutTest, ArcPutsTheEndsOnItsBoundsAndSkipsInactiveChildren) {
    Make(4);
    layout->minAngle = 0;
    layout->maxAngle = 180;
    layout->startAngle = 90;
    // Three children remain, so the step is 180 / (3 - 1) = 90. Adding the start angle of 90 gives
    // 90, 180 and 270.
    items[1]->entity()->SetActive(false);
    Frames(1);
    EXPECT_NEAR(AngleOf(items[0]), 90, 1e-3);
    EXPECT_NEAR(AngleOf(items[2]), 180, 1e-3);
    EXPECT_NEAR(AngleOf(items[3]), 270, 1e-3);
}

} // namespace
