// Each of the ten cars through the window: seen as the garage's camera sees it, its wheels, glass and
// paint show where its model puts them; its head lamps light white when switched on and, seen from
// behind, its brake lamps glow red and brighter than the body. Pictures: <artefacts>/car_<n>_*.png.
#include "backends/sdl_gl/DesktopFixture.h"

#include "content/Cars.h"
#include "content/GameData.h"
#include "content/ModelNodes.h"

#include "career/CarBehavior.h"
#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class CarPictures : public testsupport::DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Assets::Clear();
        content::LoadGameData(content::AssetDir());
        cars = Assets::Load<content::CarData>(content::CarData::kAssetPath);
    }
    void TearDown() override {
        RenderSettings::Reset();
        DesktopFixture::TearDown();
    }

    // The average colour of a small square round a point of the world, as the camera shows it.
    Color Around(const sdl_gl::Pixels& p, const Vector3& world, int half = 2) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx, ++n) {
                const Color c = p.AtScreen(int(s.x) + dx, int(s.y) + dy);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        return Color(r / float(n), g / float(n), b / float(n), 1);
    }
    // The middle of a part's mesh in the world.
    static Vector3 Middle(Entity* part) {
        auto* f = part->GetComponent<MeshFilter>();
        if (!f || !f->mesh) return part->transform.position();
        return part->transform.TransformPoint((f->mesh->boundsMin + f->mesh->boundsMax) * 0.5f);
    }
    // The camera at a point of the car's own space, looking at another.
    void Look(Entity* car, const Vector3& from, const Vector3& at) {
        camera->transform().SetPosition(car->transform.TransformPoint(from));
        camera->transform().LookAt(car->transform.TransformPoint(at));
    }

    std::shared_ptr<content::CarData> cars;
    Camera* camera = nullptr;
};

TEST_F(CarPictures, EachCarShowsItsWheelsGlassAndPaintAndItsLampsLightWhenOn) {
    ASSERT_TRUE(cars);
    ASSERT_EQ(cars->cars.size(), 10u);
    for (const content::CarModel& model : cars->cars) {
        SCOPED_TRACE(model.name);
        Entity* car = nullptr;
        Build([&](World& w) {
            RenderSettings::ambientLight = Color(0.45f, 0.47f, 0.52f, 1);
            Entity* sun = w.CreateEntity("Sun");
            sun->transform.localRotation = QuaternionFromEuler({50, -30, 0});
            sun->AddComponent<Light>()->intensity = 1.0f;
            Entity* floor = CreatePrimitive(w, PrimitiveType::Cube, "Floor");
            floor->transform.localScale = {40, 0.1f, 40};
            floor->transform.localPosition = {0, -0.05f, 0};
            floor->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.35f, 0.36f, 0.4f, 1));
            car = w.Instantiate(content::CarTemplatePath(model.number));
            car->transform.localRotation = QuaternionFromEuler({0, 35, 0});
            Entity* cam = w.CreateEntity("GarageCamera");
            camera = cam->AddComponent<Camera>();
            camera->fieldOfView = 50;
            camera->clearFlags = CameraClearFlags::SolidColor;
            camera->backgroundColor = Color(0.2f, 0.22f, 0.28f, 1);
        });
        ASSERT_NE(car, nullptr);
        auto* behavior = car->GetComponent<CarBehavior>();
        ASSERT_NE(behavior, nullptr);
        Entity* body = car->GetChild(0);
        auto find = [&](const char* name) {
            Entity* e = nullptr;
            for (Entity* c : body->Children())
                if (c->name == name) e = c;
            return e;
        };
        // The garage's view (its camera stands 2 m to the side of the car's middle, 4.5 m in front of
        // it, the car turned 35 degrees): that is the car's front left.
        const Vector3 garageEye =
            car->transform.InverseTransformPoint(Vector3(2.0f, 1.8f, model.size.z / 2 + 4.5f));
        Look(car, garageEye, car->transform.InverseTransformPoint(Vector3(0, 0.7f, 0)));
        const int near = garageEye.x < 0 ? 0 : 1; // the side the camera sees: 0 left, 1 right
        const float side = near == 0 ? -1.0f : 1.0f;
        Entity* wheel = find(content::nodes::kWheels[near]);
        Entity* glass = find(content::nodes::kGlass);
        Entity* head = find(content::nodes::kHeadLights[near]);
        Entity* brake = find(content::nodes::kBrakeLights[near]);
        ASSERT_TRUE(wheel && glass && head && brake);

        behavior->HeadLightOnOff(false);
        const sdl_gl::Pixels off = Shot("car_" + std::to_string(model.number) + "_garage");
        // The tyre below the hub.
        const float tyreDrop = (wheel->GetComponent<MeshFilter>()->mesh->boundsMax.y) * 0.8f;
        const Color tyre = Around(off, wheel->transform.position() - Vector3(0, tyreDrop, 0));
        EXPECT_LT(Luma(tyre), 0.22f) << "a dark tyre at the wheel " << testing::PrintToString(tyre);
        // Side glass: half way up the windows on the near side, over the middle of the glass.
        auto* glassMesh = glass->GetComponent<MeshFilter>()->mesh.get();
        const Vector3 glassMid = (glassMesh->boundsMin + glassMesh->boundsMax) * 0.5f;
        const Vector3 window = car->transform.TransformPoint(
            Vector3(side * glassMesh->boundsMax.x * 0.85f, glassMid.y, glassMid.z));
        const Color pane = Around(off, window);
        EXPECT_GT(pane.b, pane.r) << "blue-dark glass " << testing::PrintToString(pane);
        EXPECT_LT(Luma(pane), 0.5f) << testing::PrintToString(pane);
        // The paint half way up the door below it.
        const Vector3 door = car->transform.TransformPoint(Vector3(side * (model.size.x / 2 - 0.04f),
                                                                   glassMesh->boundsMin.y * 0.6f,
                                                                   glassMid.z + 0.06f * model.size.z));
        const Color paint = Around(off, door);
        const Color want = model.color;
        if (Luma(want) > 0.2f) {
            const Vector3 a = glm::normalize(Vector3(paint.r, paint.g, paint.b) + 1e-3f);
            const Vector3 b = glm::normalize(Vector3(want.r, want.g, want.b) + 1e-3f);
            EXPECT_GT(glm::dot(a, b), 0.95f)
                << "the car's own paint on its door " << testing::PrintToString(paint);
        } else {
            EXPECT_LT(Luma(paint), 0.3f) << testing::PrintToString(paint);
        }

        // Head lamps on: the lens turns white and brighter.
        behavior->HeadLightOnOff(true);
        const sdl_gl::Pixels on = Shot("car_" + std::to_string(model.number) + "_headlights");
        const Color lampOff = Around(off, Middle(head), 1), lampOn = Around(on, Middle(head), 1);
        EXPECT_GT(Luma(lampOn), Luma(lampOff) + 0.05f) << testing::PrintToString(lampOn);
        EXPECT_GT(std::min({lampOn.r, lampOn.g, lampOn.b}), 0.8f)
            << "white light " << testing::PrintToString(lampOn);
        behavior->HeadLightOnOff(false);

        // Painted blue and seen from behind: the brake lamps glow red when braking, brighter than the
        // body beside them.
        ASSERT_GE(cars->paints.size(), 3u);
        behavior->carBody->material()->SetColor(cars->paints[2].color);
        Look(car, Vector3(side * 2.5f, 1.6f, -(model.size.z / 2 + 5.0f)), Vector3(0, 0.6f, 0));
        behavior->BrakeLightReference(false);
        const sdl_gl::Pixels dark = Shot("car_" + std::to_string(model.number) + "_rear");
        behavior->BrakeLightReference(true);
        const sdl_gl::Pixels lit = Shot("car_" + std::to_string(model.number) + "_braking");
        const Color brakeOff = Around(dark, Middle(brake), 1), brakeOn = Around(lit, Middle(brake), 1);
        EXPECT_GT(brakeOn.r, 0.8f) << testing::PrintToString(brakeOn);
        EXPECT_LT(std::max(brakeOn.g, brakeOn.b), 0.45f) << "red " << testing::PrintToString(brakeOn);
        EXPECT_GT(Luma(brakeOn), Luma(brakeOff) + 0.05f) << "brighter lit than dark";
        // The tail between the lamps, level with them.
        const Color backPaint =
            Around(lit, Middle(brake) + car->transform.TransformDirection(Vector3(-side * 0.4f, 0, 0)));
        EXPECT_GT(Luma(brakeOn), Luma(backPaint) + 0.05f)
            << "brighter than the body " << testing::PrintToString(backPaint);

        for (Entity* e : std::vector<Entity*>(world().Roots()))
            world().Destroy(e);
        Frames(1);
    }
}

} // namespace
