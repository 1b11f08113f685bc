// The gallery of models: every model the build generates, drawn alone on a plain floor under the sun
// from a three-quarter front view, kept as <artefacts>/model_<folder>_<name>.png; each must load
// without a stand-in and cover a fair part of its picture.
#include "backends/sdl_gl/DesktopFixture.h"

#include "content/ModelKit.h"

#include "engine/Entity.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Models.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace engine;

namespace {

struct Listed {
    std::string path;
    std::string kind;
};

std::vector<Listed> ModelList() {
    std::vector<Listed> out;
    auto text = ReadFile(DRIVESCHOOL_MODELS_JSON);
    if (!text) return out;
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("models")) return out;
    for (const auto& m : j["models"])
        out.push_back({m.value("path", std::string()), m.value("kind", std::string())});
    return out;
}

class ModelGallery : public testsupport::DesktopFixture {};

TEST_F(ModelGallery, EveryModelIsDrawnWhereItStandsAndNoneIsAStandIn) {
    const std::vector<Listed> list = ModelList();
    ASSERT_GT(list.size(), 40u) << DRIVESCHOOL_MODELS_JSON;
    const Color background(0.55f, 0.7f, 0.9f, 1);
    for (const Listed& listed : list) {
        const std::string& path = listed.path;
        SCOPED_TRACE(path);
        LogCapture log;
        std::shared_ptr<Model> model = Models::Load(path);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->standIn);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());
        // Vehicles are seen from the front left and again from the back right.
        const bool vehicle = listed.kind == "car" || listed.kind == "vehicle" || listed.kind == "train";
        for (int view = 0; view < (vehicle ? 2 : 1); ++view) {
            Camera* camera = nullptr;
            Build([&](World& w) {
                RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.58f, 1);
                Entity* sun = w.CreateEntity("Sun");
                sun->transform.localRotation = QuaternionFromEuler({50, -40, 0});
                sun->AddComponent<Light>()->intensity = 0.9f;
                Entity* floor = CreatePrimitive(w, PrimitiveType::Cube, "Floor");
                const Vector3 size = model->Size();
                const float reach = std::max({size.x, size.y, size.z, 1.0f});
                floor->transform.localScale = {reach * 6, 0.02f, reach * 6};
                floor->transform.localPosition = {0, -0.011f, 0};
                floor->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.6f, 0.6f, 0.62f, 1));
                model->Instantiate(w, "Model");
                // From the front left, a little above, far enough for the whole model.
                const Vector3 centre = (model->boundsMin + model->boundsMax) * 0.5f;
                const Vector3 dir =
                    glm::normalize(view == 0 ? Vector3(-0.75f, 0.45f, 1.0f) : Vector3(1.0f, 0.35f, -0.6f));
                const float radius = glm::length(size) * 0.5f;
                Entity* cam = w.CreateEntity("Camera");
                cam->transform.localPosition = centre + dir * (radius / std::tan(glm::radians(20.0f)) + 0.5f);
                cam->transform.LookAt(centre);
                camera = cam->AddComponent<Camera>();
                camera->fieldOfView = 45;
                camera->nearClipPlane = 0.05f;
                camera->farClipPlane = 1000;
                camera->clearFlags = CameraClearFlags::SolidColor;
                camera->backgroundColor = background;
            });
            std::string name = path;
            std::replace(name.begin(), name.end(), '/', '_');
            sdl_gl::Pixels p = Shot("model_" + name + (view == 1 ? "_back" : ""));
            // The model (not the floor or the sky) shows in the middle of the picture: a good share
            // of it, or for a thin one (a lamp post, a sign) at least a clear part. The floor's own
            // colour is read at the picture's bottom corner, which the model never reaches.
            const Color floorShown = p.AtScreen(8, 8);
            int other = 0, total = 0;
            for (int y = kHeight / 4; y < kHeight * 3 / 4; y += 6)
                for (int x = kWidth / 4; x < kWidth * 3 / 4; x += 6, ++total) {
                    const Color c = p.AtScreen(x, y);
                    other +=
                        !testsupport::Near(c, background, 0.06f) && !testsupport::Near(c, floorShown, 0.05f);
                }
            const bool thin = listed.kind == "street_lamp" || listed.kind == "sign" ||
                              listed.kind == "traffic_light" || listed.kind == "marking";
            EXPECT_GT(other, total / (thin ? 60 : 10)) << "little of the model shows";
            // The next model gets a scene of its own.
            for (Entity* e : std::vector<Entity*>(world().Roots()))
                world().Destroy(e);
            Frames(1);
            RenderSettings::Reset();
        }
    }
}

} // namespace

namespace {

// A car whose model file is missing: an error names the file and a magenta box the car's size stands in.
TEST_F(ModelGallery, ACarWhoseModelIsMissingShowsAMarkedBoxOfItsSize) {
    LogCapture log;
    Camera* camera = nullptr;
    Entity* car = nullptr;
    Build([&](World& w) {
        w.CreateEntity("Sun")->AddComponent<Light>();
        car = content::VehicleModel(w, "Cars/NoSuchCar", "Car", nullptr, {1.8f, 1.5f, 4.2f});
        Entity* cam = w.CreateEntity("Camera");
        cam->transform.localPosition = {4, 3, 6};
        cam->transform.LookAt({0, 0.7f, 0});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.2f, 0.25f, 0.3f, 1);
    });
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("NoSuchCar.glb"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    ASSERT_EQ(car->ChildCount(), 1);
    EXPECT_EQ(car->GetChild(0)->name, "Body") << "painting still finds the body";
    sdl_gl::Pixels p = Shot("model_missing_stand_in");
    const Vector3 s = camera->WorldToScreenPoint({0, 0.75f, 0});
    const Color c = p.AtScreen(int(s.x), int(s.y));
    EXPECT_GT(c.r, 0.5f) << testing::PrintToString(c);
    EXPECT_GT(c.b, 0.5f);
    EXPECT_LT(c.g, 0.3f) << "magenta";
}

} // namespace
