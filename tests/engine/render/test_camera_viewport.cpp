// A camera's viewport rectangle: its pixels, its aspect and the screen points inside it.
#include "engine/render/Camera.h"

#include "engine/Device.h"
#include "engine/render/RenderTexture.h"
#include "support/SceneFixture.h"

#include <memory>

using namespace engine;

namespace {

class CameraViewport : public testsupport::SceneFixture {};

TEST_F(CameraViewport, RectPlacesTheViewAndScreenPointsInsideIt) {
    Device::SetScreenSize(1280, 720);
    Camera* cam = nullptr;
    Build([&](World& w) { cam = w.CreateEntity("Mirror")->AddComponent<Camera>(); });
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1280, 720)) << "the whole screen by default";

    // A rear-view strip along the top middle.
    cam->rect = Rect(0.25f, 0.8f, 0.5f, 0.2f);
    EXPECT_EQ(cam->pixelRect(), Rect(320, 576, 640, 144));
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 144);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 144.0f);
    cam->transform().SetPosition({0, 0, -10});
    Vector3 ahead = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(ahead.x, 640, 1e-3f) << "the view's middle is the strip's middle";
    EXPECT_NEAR(ahead.y, 648, 1e-3f);
    Ray r = cam->ScreenPointToRay({640, 648, 0});
    EXPECT_NEAR(r.direction.x, 0, 1e-5f);
    EXPECT_NEAR(r.direction.y, 0, 1e-5f);

    // Rectangles reaching past the target are cut to it; a render texture is the target when set.
    cam->rect = Rect(0.9f, -0.5f, 0.5f, 1);
    EXPECT_EQ(cam->pixelRect(), Rect(1152, 0, 128, 360));
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    cam->rect = Rect(0, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 100, 100));
}

} // namespace
