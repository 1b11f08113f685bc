// No two surfaces fight: in the built scenes no two upward faces of different looks lie at the same
// height where they overlap (the depth test cannot tell them apart, and the picture flickers
// between them as the camera moves). Every drawn box counts: shapes, and model parts and scenery
// copies that are slabs.
#include "content/support/GameStart.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"
#include "support/SceneFixture.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::Vector3;

// Heights closer than this fight in a 24-bit depth buffer at the distances the cameras see.
constexpr float kSameHeight = 0.005f;
// Faces that overlap by less than this only touch.
constexpr float kTouch = 0.01f;

// The top face of a drawn box, where that face is level.
struct Top {
    std::string name;
    engine::Color colour; // of its (first) material: faces of one look fight unseen
    float y;
    glm::vec2 centre, axis[2]; // the face on the ground plane: centre and half axes
};

// The top of the box [lo, hi] placed by `model`, if one of its axes stands upright.
bool TopOf(const engine::Matrix4& model, Vector3 lo, Vector3 hi, const std::string& name, Top* out) {
    const Vector3 half = (hi - lo) * 0.5f, mid = (hi + lo) * 0.5f;
    int up = -1;
    for (int k = 0; k < 3; ++k) {
        const Vector3 axis(model[k]);
        if (glm::length(axis) > 1e-6f && std::abs(glm::normalize(axis).y) > 0.999f) up = k;
    }
    if (up < 0) return false;
    const Vector3 centre(model * glm::vec4(mid, 1));
    const Vector3 upAxis = Vector3(model[up]) * half[up];
    out->name = name;
    out->y = centre.y + std::abs(upAxis.y);
    out->centre = {centre.x, centre.z};
    int i = 0;
    for (int k = 0; k < 3; ++k)
        if (k != up) {
            const Vector3 a = Vector3(model[k]) * half[k];
            out->axis[i++] = {a.x, a.z};
        }
    return true;
}

// How deep two level faces overlap on the ground plane (separating axes; <= 0 apart).
float Overlap(const Top& a, const Top& b) {
    float depth = 1e9f;
    for (const Top* t : {&a, &b})
        for (const glm::vec2& axis : t->axis) {
            const float len = glm::length(axis);
            if (len < 1e-6f) continue;
            const glm::vec2 n = axis / len;
            auto reach = [&](const Top& f) {
                return std::abs(glm::dot(f.axis[0], n)) + std::abs(glm::dot(f.axis[1], n));
            };
            const float gap = std::abs(glm::dot(a.centre - b.centre, n));
            depth = std::min(depth, reach(a) + reach(b) - gap);
        }
    return depth;
}

// A model part's box is no face unless the part is a slab (a kerb, a paving tile, a deck): the
// top of a car's glass only meets its roof at a line.
constexpr float kSlab = 0.5f;

engine::Color ColourOf(const engine::MeshRenderer& mr) {
    const auto& m = mr.sharedMaterials;
    return !m.empty() && m.front() ? m.front()->GetColor("_Color") : engine::Color::White();
}

// Every level top face the scene draws.
std::vector<Top> TopsOf(engine::World& w) {
    std::vector<Top> tops;
    for (engine::MeshRenderer* mr : w.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        Entity* e = mr->entity();
        const engine::Matrix4 model = e->transform.localToWorldMatrix();
        Top t;
        t.colour = ColourOf(*mr);
        auto slab = [](const engine::Matrix4& m, const engine::Mesh& mesh) {
            const Vector3 size = mesh.boundsMax - mesh.boundsMin;
            const float height =
                std::abs(m[0].y) * size.x + std::abs(m[1].y) * size.y + std::abs(m[2].y) * size.z;
            return height < kSlab;
        };
        if (auto* copies = e->GetComponent<engine::MeshInstances>(); copies && copies->enabled()) {
            if (!copies->mesh) continue;
            for (size_t i = 0; i < copies->placements.size(); ++i)
                if (slab(model * copies->placements[i], *copies->mesh) &&
                    TopOf(model * copies->placements[i], copies->mesh->boundsMin, copies->mesh->boundsMax,
                          e->name + "#" + std::to_string(i), &t))
                    tops.push_back(t);
            continue;
        }
        auto* filter = e->GetComponent<engine::MeshFilter>();
        if (!filter) continue;
        Vector3 lo, hi;
        if (filter->mesh) {
            if (!slab(model, *filter->mesh)) continue;
            lo = filter->mesh->boundsMin;
            hi = filter->mesh->boundsMax;
        } else {
            switch (filter->primitive) {
            case engine::PrimitiveType::Plane:
                lo = {-5, 0, -5}, hi = {5, 0, 5};
                break;
            case engine::PrimitiveType::Quad:
                lo = {-0.5f, -0.5f, 0}, hi = {0.5f, 0.5f, 0};
                break;
            case engine::PrimitiveType::Cube:
                lo = Vector3(-0.5f), hi = Vector3(0.5f);
                break;
            default:
                continue; // round shapes have no level top
            }
        }
        std::string path = e->name;
        for (Entity* p = e->Parent(); p; p = p->Parent())
            path = p->name + "/" + path;
        if (TopOf(model, lo, hi, path, &t)) tops.push_back(t);
    }
    return tops;
}

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f;
}

// "a / b at y" for every pair of level faces at one height that overlap.
std::vector<std::string> FightingSurfaces(engine::World& w) {
    std::vector<Top> tops = TopsOf(w);
    std::sort(tops.begin(), tops.end(), [](const Top& a, const Top& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = i + 1; j < tops.size() && tops[j].y - tops[i].y < kSameHeight; ++j)
            if (Overlap(tops[i], tops[j]) > kTouch && !Near(tops[i].colour, tops[j].colour))
                out.push_back(tops[i].name + " / " + tops[j].name + " at " + std::to_string(tops[i].y));
    return out;
}

class Surfaces : public testsupport::SceneFixture {
protected:
    Entity* Box(const char* name, Vector3 at, Vector3 size, float yaw = 0) {
        Entity* e = engine::CreatePrimitive(world(), engine::PrimitiveType::Cube, name);
        e->transform.localPosition = at;
        e->transform.localScale = size;
        e->transform.SetEulerAngles({0, yaw, 0});
        return e;
    }
};

// The finder itself: faces at one height that overlap are found; raised apart, side by side or
// only touching corners they are not.
TEST_F(Surfaces, LevelFacesAtOneHeightThatOverlapAreFound) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 size;
        float yaw;
        bool fights;
    };
    const Case cases[] = {
        {"a slab on the ground, tops level", {1, -0.02f, 1}, {4, 0.04f, 4}, 0, true},
        {"the same slab turned", {1, -0.02f, 1}, {4, 0.04f, 4}, 30, true},
        {"raised 2 cm above it", {1, 0.0f, 1}, {4, 0.04f, 4}, 0, false},
        {"beside it, touching", {7, -0.02f, 0}, {4, 0.04f, 4}, 0, false},
        {"far off", {40, -0.02f, 0}, {4, 0.04f, 4}, 0, false},
        {"raised 4 mm only", {1, -0.016f, 1}, {4, 0.04f, 4}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* ground = Box("ground", {0, -0.05f, 0}, {10, 0.1f, 10});
        Entity* slab = Box("slab", c.at, c.size, c.yaw);
        slab->GetComponent<engine::MeshRenderer>()->material()->SetColor(engine::Color(0.2f, 0.2f, 0.2f, 1));
        const auto found = FightingSurfaces(world());
        EXPECT_EQ(!found.empty(), c.fights) << (found.empty() ? "" : found.front());
        world().Destroy(ground);
        world().Destroy(slab);
        Frames(1);
    }
}

class SceneSurfaces : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        testsupport::StartGame(*this);
        ASSERT_NE(SaveData::Instance, nullptr);
        SaveData& save = *SaveData::Instance;
        save.FirstStart = false;
        save.Mode1_UnlockedLevel = {0};
        save.Mode2_UnlockedLevel = {0};
        save.Mode3_UnlockedLevel = {0};
        engine::Device::OverrideSystemMemory(4096); // the full town: trees, lamps and benches
    }
    void Enter(const std::string& scene) {
        world().LoadSceneImmediate(world().SceneIndexOf(scene));
        Frames(2);
        ASSERT_EQ(world().ActiveScene().name, scene);
    }
    void ExpectNoFighting(const std::string& where) {
        const auto found = FightingSurfaces(world());
        for (size_t i = 0; i < found.size() && i < 10; ++i)
            ADD_FAILURE() << where << ": " << found[i];
        EXPECT_TRUE(found.empty()) << where << ": " << found.size() << " pairs";
        EXPECT_GT(TopsOf(world()).size(), 20u) << where << ": the scene was built";
    }
};

TEST_F(SceneSurfaces, NoSurfacesFightOnTheParkingGrounds) {
    struct Level {
        bool valet;
        int number;
    };
    for (const Level l : {Level{true, 0}, Level{true, 9}, Level{false, 0}, Level{false, 9}}) {
        GlobalManager::Instance().isValetParking = l.valet;
        (l.valet ? SaveData::Instance->ValetLevelNumber : SaveData::Instance->easeParkingLevelNumber) =
            l.number;
        Enter("ParkingMode");
        ExpectNoFighting(std::string(l.valet ? "valet " : "ease ") + std::to_string(l.number));
    }
}

TEST_F(SceneSurfaces, NoSurfacesFightInTheTownOrTheGarage) {
    for (int lesson : {0, 8}) {
        SaveData::Instance->Level = lesson;
        Enter("CareerMode");
        ExpectNoFighting("lesson " + std::to_string(lesson));
    }
    Enter("Garage");
    ExpectNoFighting("garage");
}

} // namespace
