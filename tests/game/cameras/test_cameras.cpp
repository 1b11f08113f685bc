// Follow and look-at cameras: the follow camera behind a car (in front of one reversing fast), its
// dampings and soft follow, and entities facing a camera.
#include "cameras/LookAtCamera.h"
#include "cameras/SmoothFollowCam.h"

#include "engine/Entity.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "support/SceneFixture.h"

#include <cmath>

using namespace engine;

namespace {

// Places a follow camera or a look-at entity in a small scene, moves the car or the camera, runs
// frames and compares positions and headings. Dampings of 1000 make the follow camera snap to its
// wanted place, 0 freezes its heading and height, and isStore turns on the soft follow that closes
// the gap in steps. Tests on FollowCamTest must call Scene first; the table tests build a fresh
// harness for each row so that no motion carries over.
float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

class FollowCamTest : public testsupport::SceneFixture {
protected:
    // These three are null until Scene has built the world.
    Entity* car = nullptr;
    Rigidbody* body = nullptr;
    SmoothFollowCam* cam = nullptr;

    void Scene(Vector3 camAt, float damping, bool soft = false) {
        Build([&](World& w) {
            car = w.CreateEntity("car");
            body = car->AddComponent<Rigidbody>();
            Entity* ce = w.CreateEntity("followCam");
            // The starting place matters when damping is 0, because the camera then keeps the
            // heading and height it begins with.
            ce->transform.localPosition = camAt;
            cam = ce->AddComponent<SmoothFollowCam>();
            cam->target = car;
            cam->rotationDamping = damping;
            cam->heightDamping = damping;
            cam->isStore = soft;
        });
    }
    Vector3 CamPos() const { return cam->transform().position(); }
};

TEST(FollowCam, ReversingFasterThan10KmhSwingsTheCameraInFrontOfTheCar) {
    struct Row {
        float kmh;
        float side; // +1 in front of the car, -1 behind
    };
    // -9 and -11 lie on either side of the 10 km/h limit, so slow reversing must leave the camera
    // behind the car.
    for (const Row& r : {Row{20, -1}, Row{-9, -1}, Row{-11, 1}}) {
        SCOPED_TRACE(r.kmh);
        testsupport::SceneHarness fresh;
        Entity* c = nullptr;
        Rigidbody* rb = nullptr;
        SmoothFollowCam* follow = nullptr;
        fresh.Build([&](World& w) {
            c = w.CreateEntity("car");
            rb = c->AddComponent<Rigidbody>();
            follow = w.CreateEntity("followCam")->AddComponent<SmoothFollowCam>();
            follow->target = c;
            follow->rotationDamping = 1000; // snap, to see the wanted heading
            follow->heightDamping = 1000;
        });
        // Velocity is in metres per second: -11 km/h becomes about -3.06. The speed read back
        // below keeps its sign, which is how reversing is told from driving on.
        rb->velocity = Vector3(0, 0, r.kmh / 3.6f); // the car faces +z
        fresh.Frames(3);
        EXPECT_NEAR(follow->speed, r.kmh, 0.05f);
        // Taken relative to the car, which keeps moving during the three frames. For the -11 row z
        // must be +10, ahead of a car facing +z; for the other two it is -10.
        const Vector3 rel = follow->transform().position() - c->transform.position();
        EXPECT_NEAR(rel.z, r.side * 10, 0.01f);
        EXPECT_NEAR(rel.x, 0, 0.01f);
        EXPECT_NEAR(rel.y, 2, 0.01f);
        EXPECT_NEAR(follow->wantedHeight, 2, 1e-4f);
        // Looking at the car.
        const Vector3 toCar = glm::normalize(c->transform.position() - follow->transform().position());
        EXPECT_NEAR(glm::dot(follow->transform().forward(), toCar), 1, 1e-3f);
    }
}

TEST_F(FollowCamTest, WithBothDampingsZeroTheCameraKeepsItsHeadingAndHeightAndFollowsThePosition) {
    Scene(Vector3(0, 7, -10), 0);
    car->transform.SetEulerAngles(Vector3(0, 90, 0)); // the car turns; the camera does not
    // 8 m/s for 2 s takes the car to about x = 16, so the camera should be near (16, 7, -10). Had
    // it turned with the car, it would be near x = 6, z = 0.
    body->velocity = Vector3(8, 0, 0);
    Tick(2);
    const Vector3 p = car->transform.position();
    EXPECT_GT(p.x, 10);
    EXPECT_NEAR(CamPos().y, 7, 1e-3f);
    EXPECT_NEAR(CamPos().x, p.x, 0.01f) << "still due south of the car";
    EXPECT_NEAR(CamPos().z, p.z - 10, 0.01f);
}

TEST_F(FollowCamTest, SoftFollowClosesFortyPercentOfTheGapEachFrame) {
    Scene(Vector3(30, 2, 0), 1000, true);
    // Wanted: 10 behind the car at the origin, facing +z.
    const Vector3 wanted(0, 2, -10);
    // The start is sqrt(30² + 10²), about 31.6 away. One frame leaves about 19.0 and five leave
    // about 2.5; ten more bring it to about 0.015, under the 0.05 asked for at the end.
    float gap = Flat(CamPos(), wanted);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        const float now = Flat(CamPos(), wanted);
        EXPECT_NEAR(now, gap * 0.6f, 0.02f) << "frame " << i;
        // Each frame is measured against the one before, so small errors do not add up over the
        // loop.
        gap = now;
    }
    Frames(10);
    EXPECT_LT(Flat(CamPos(), wanted), 0.05f) << "settled";
}

TEST(LookAtCameraTest, FacesTheMainCameraEveryFrameOrOnlyOnce) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "once" : "every frame");
        testsupport::SceneHarness fresh;
        Entity* cameraEntity = nullptr;
        LookAtCamera* s = nullptr;
        fresh.Build([&](World& w) {
            cameraEntity = w.CreateEntity("Main Camera");
            cameraEntity->tag = "MainCamera";
            cameraEntity->AddComponent<Camera>();
            cameraEntity->transform.localPosition = Vector3(0, 0, 10);
            s = w.CreateEntity("sign")->AddComponent<LookAtCamera>();
            s->lookOnlyOnAwake = once;
        });
        fresh.Frames(1);
        // The test never assigns lookAtCamera; the component has found the camera tagged
        // MainCamera by itself.
        EXPECT_TRUE(s->lookAtCamera.Get() == cameraEntity->GetComponent<Camera>());
        EXPECT_NEAR(glm::dot(s->transform().forward(), Vector3(0, 0, 1)), 1, 1e-4f);
        cameraEntity->transform.localPosition = Vector3(10, 0, 0);
        fresh.Frames(1);
        // The sign stands at the origin, so its forward should be the direction to the camera.
        // With lookOnlyOnAwake it keeps +z, where the camera was at first, after the camera has
        // moved to +x.
        const Vector3 expected = once ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        EXPECT_NEAR(glm::dot(s->transform().forward(), expected), 1, 1e-4f);
    }
}

} // namespace
