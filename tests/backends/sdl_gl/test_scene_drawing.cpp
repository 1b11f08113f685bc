// The 3D picture: cameras and their viewports, render textures, the sky, lights and materials.
#include "DesktopFixture.h"

#include "engine/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include "engine/Time.h"

using namespace engine;
using testsupport::Near;

namespace {

// Renders small 3D scenes and judges each picture by sampling its pixels. A test calls BuildBasic
// or Build, changes cameras, materials or global render settings through the pointers it kept, and
// takes a Shot after each change to compare. AtScreen counts y from the bottom, as
// WorldToScreenPoint does, so a world position can be looked up directly in the picture. Plain
// backgrounds are compared with Near, while lit surfaces get loose bounds because shading alters
// their colour. The camera and cube pointers stay null until a build has set them.
class SceneDrawing : public testsupport::DesktopFixture {
protected:
    Camera* camera = nullptr;
    Entity* cube = nullptr;

    // A camera 5 m in front of a red cube, lit from above and behind the camera.
    void BuildBasic() {
        Build([&](World& w) {
            Entity* cam = w.CreateEntity("Main Camera");
            cam->tag = "MainCamera";
            cam->transform.localPosition = {0, 0, -5};
            camera = cam->AddComponent<Camera>();
            camera->clearFlags = CameraClearFlags::SolidColor;
            camera->backgroundColor = Color(0.1f, 0.2f, 0.6f, 1);
            Entity* sun = w.CreateEntity("Sun");
            // Tilted 30 degrees downwards, the light reaches the cube's top and the face towards
            // the camera but not its back. The rear-view test relies on that dark back.
            sun->transform.localRotation = QuaternionFromEuler({30, 0, 0});
            sun->AddComponent<Light>();
            cube = CreatePrimitive(w, PrimitiveType::Cube, "Box");
            cube->transform.localScale = {2, 2, 2};
            cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.9f, 0.1f, 0.1f, 1));
        });
    }
};

TEST_F(SceneDrawing, CameraDrawsLitMaterialColourOverItsBackground) {
    BuildBasic();
    sdl_gl::Pixels p = Shot("scene_basic");
    ASSERT_EQ(p.width, kWidth);
    // The centre pixel falls on the cube, the corner one well clear of it.
    Color centre = p.AtScreen(kWidth / 2, kHeight / 2), corner = p.AtScreen(10, 10);
    EXPECT_TRUE(Near(corner, Color(0.1f, 0.2f, 0.6f))) << testing::PrintToString(corner);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_LT(centre.b, 0.2f);
}

TEST_F(SceneDrawing, MaterialPropertiesChangeThePicture) {
    BuildBasic();
    // The material is edited in place and each change stays until it is overwritten, so the steps
    // below build on one another and cannot be reordered freely.
    Material& m = *cube->GetComponent<MeshRenderer>()->sharedMaterial();
    const int cx = kWidth / 2, cy = kHeight / 2;

    // Emission lights an unlit-black object.
    m.SetColor(Color::Black());
    Color dark = Shot("material_black").AtScreen(cx, cy);
    // Emission is added on top of the lighting, so it shows even where the base colour is black
    // and reflects nothing.
    m.SetColor("_EmissionColor", Color(0, 0.8f, 0, 1));
    Color glowing = Shot("material_emission").AtScreen(cx, cy);
    EXPECT_LT(dark.g, 0.08f); // only the light's highlight
    EXPECT_GT(glowing.g, 0.7f);

    // A "_BaseMap" picture moves with its offset.
    m.SetColor(Color(0.3f, 0.3f, 0.3f, 1));
    // The green glow of the last step is switched off again, so that the grey-tinted texture alone
    // decides what the next two shots show.
    m.SetColor("_EmissionColor", Color::Black());
    m.SetTexture("_BaseMap", "RoadArrow");
    sdl_gl::Pixels a = Shot("material_arrow_0");
    m.SetTextureOffset("_BaseMap", {0, 0.25f});
    sdl_gl::Pixels b = Shot("material_arrow_1");
    // The grid has 200 / 4 = 50 points a side, 2500 in all, and more than 50 of them must change
    // visibly.
    int changed = 0;
    for (int y = cy - 100; y < cy + 100; y += 4)
        for (int x = cx - 100; x < cx + 100; x += 4)
            changed += !Near(a.AtScreen(x, y), b.AtScreen(x, y), 0.1f);
    EXPECT_GT(changed, 50) << "the offset moved the arrows";

    // Everything above "_CutoffHeight" is cut away: the top of the cube shows the background.
    m.SetFloat("_CutoffHeight", 0);
    // Cube and camera are both centred on height 0, so the cut runs through the middle of the
    // picture: 60 pixels above it the background shows, 60 pixels below it the cube is still
    // there.
    sdl_gl::Pixels cut = Shot("material_cutoff");
    EXPECT_TRUE(Near(cut.AtScreen(cx, cy + 60), Color(0.1f, 0.2f, 0.6f))) << "above the cut";
    EXPECT_FALSE(Near(cut.AtScreen(cx, cy - 60), Color(0.1f, 0.2f, 0.6f))) << "below the cut";
}

TEST_F(SceneDrawing, SeeThroughColourBlendsWithWhatIsBehindAndCullingMaskHides) {
    BuildBasic();
    Entity* glass = nullptr;
    Entity* hidden = nullptr;
    // This Build adds to the scene made by BuildBasic and does not replace it; the red cube and
    // the camera are still needed below.
    Build([&](World& w) {
        glass = CreatePrimitive(w, PrimitiveType::Quad, "Glass");
        // At z = -2 the quad stands between the camera at -5 and the cube around 0, so the cube
        // must show through it.
        glass->transform.localPosition = {0, 0, -2};
        glass->transform.localScale = {1, 1, 1};
        glass->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0, 1, 0, 0.5f));
        hidden = CreatePrimitive(w, PrimitiveType::Sphere, "OnAnotherLayer");
        hidden->transform.localPosition = {-2.5f, 0, 0};
        hidden->layer = 9;
        hidden->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color::White());
    });
    // 1 << 9 is the bit of layer 9. Inverted, the mask keeps all the other layers, so the cube and
    // the glass stay visible.
    camera->cullingMask = ~(1 << 9);
    sdl_gl::Pixels p = Shot("scene_transparent");
    Color mixed = p.AtScreen(kWidth / 2, kHeight / 2);
    EXPECT_GT(mixed.r, 0.2f) << "the red cube shows through";
    EXPECT_GT(mixed.g, 0.3f) << "the green glass tints it";
    // The camera itself says where the sphere would appear. Background at that very pixel shows
    // that the sphere was skipped and not merely looked for in the wrong place.
    Vector3 s = camera->WorldToScreenPoint(hidden->transform.position());
    EXPECT_TRUE(Near(p.AtScreen(int(s.x), int(s.y)), Color(0.1f, 0.2f, 0.6f))) << "layer 9 is not drawn";
}

TEST_F(SceneDrawing, SecondCameraDrawsInItsViewportRectangleOverTheFirst) {
    BuildBasic();
    Build([&](World& w) {
        Entity* mirror = w.CreateEntity("RearView");
        mirror->transform.localPosition = {0, 0, 5};
        // Turned half round behind the cube, this camera looks back at the side the sun does not
        // reach.
        mirror->transform.localRotation = QuaternionFromEuler({0, 180, 0});
        Camera* rear = mirror->AddComponent<Camera>();
        // A greater depth than the main camera's makes this one draw later, so the first picture
        // does not cover the strip.
        rear->depth = 1;
        // The rectangle is x, y, width and height as fractions of the window from the bottom left,
        // so it spans 0.35 to 0.65 across and 0.80 to 0.98 upwards. The samples at 0.36 and 0.97
        // lie just inside, those at 0.34 and 0.78 just outside.
        rear->rect = Rect(0.35f, 0.8f, 0.3f, 0.18f);
        rear->clearFlags = CameraClearFlags::SolidColor;
        rear->backgroundColor = Color(1, 0.9f, 0.1f, 1);
    });
    sdl_gl::Pixels p = Shot("scene_rear_view");
    // Inside the strip: its own background, and the cube's unlit back, smaller.
    EXPECT_TRUE(Near(p.AtScreen(int(kWidth * 0.36f), int(kHeight * 0.97f)), Color(1, 0.9f, 0.1f)));
    // 0.89 is the middle of the strip's height, (0.80 + 0.98) / 2, where the cube appears. Its
    // back is dim, so red is compared with green and not with a fixed value.
    Color back = p.AtScreen(kWidth / 2, int(kHeight * 0.89f));
    EXPECT_GT(back.r, back.g + 0.1f) << testing::PrintToString(back);
    EXPECT_LT(back.g, 0.2f);
    // Just outside it the main camera's picture is untouched.
    EXPECT_TRUE(Near(p.AtScreen(int(kWidth * 0.34f), int(kHeight * 0.9f)), Color(0.1f, 0.2f, 0.6f)));
    EXPECT_TRUE(Near(p.AtScreen(int(kWidth * 0.5f), int(kHeight * 0.78f)), Color(0.1f, 0.2f, 0.6f)));
}

TEST_F(SceneDrawing, CameraWithTargetTextureDrawsThereNotOnTheScreen) {
    BuildBasic();
    auto target = std::make_shared<RenderTexture>(64, 32, 24);
    Build([&](World& w) {
        Entity* e = w.CreateEntity("MapCamera");
        Camera* c = e->AddComponent<Camera>();
        c->depth = 2;
        c->targetTexture = target;
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(1, 0, 1, 1);
        e->transform.localPosition = {0, 50, 0};
        // Looking straight down from 50 m, the camera sees the cube small in the middle, so a
        // corner of the texture holds nothing but the clear colour.
        e->transform.localRotation = QuaternionFromEuler({90, 0, 0});
    });
    sdl_gl::Pixels screen = Shot("scene_with_texture_camera");
    sdl_gl::Pixels tex;
    ASSERT_TRUE(desktop().renderer().ReadTexture(*target, &tex));
    EXPECT_EQ(tex.width, 64);
    EXPECT_EQ(tex.height, 32);
    EXPECT_TRUE(Near(tex.At(1, 1), Color(1, 0, 1)));
    // The map camera comes after the main one in depth, so its magenta would cover this corner if
    // it were drawn to the window.
    EXPECT_TRUE(Near(screen.AtScreen(10, 10), Color(0.1f, 0.2f, 0.6f)));
}

TEST_F(SceneDrawing, SkyboxMaterialDrawsSkyAboveAndGroundBelowTheHorizon) {
    BuildBasic();
    camera->clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->SetColor("_SkyTint", Color(0.1f, 0.3f, 0.9f, 1));
    sky->SetColor("_GroundColor", Color(0.5f, 0.3f, 0.1f, 1));
    // The sky is a global setting shared by all cameras; a camera takes part only through its
    // clear flags.
    RenderSettings::skybox = sky;
    sdl_gl::Pixels day = Shot("sky_day");
    // The level camera has the horizon at half height, so the top rows look up and the bottom rows
    // down. Column 20 keeps clear of the cube.
    Color up = day.AtScreen(20, kHeight - 5), down = day.AtScreen(20, 5);
    EXPECT_GT(up.b, up.r + 0.2f) << testing::PrintToString(up);
    EXPECT_GT(down.r, down.b + 0.1f) << testing::PrintToString(down);

    // The lightning flash brightens the whole sky.
    sky->SetFloat("_FlashIntensity", 0.5f);
    // The material was changed after it had been assigned, so the renderer has to read its values
    // afresh for this picture.
    Color flash = Shot("sky_flash").AtScreen(20, kHeight - 5);
    EXPECT_GT(flash.r, up.r + 0.3f);
}

TEST_F(SceneDrawing, AmbientAndLampsLightAGreyFloor) {
    Entity* floor = nullptr;
    Light* lamp = nullptr;
    Build([&](World& w) {
        Entity* cam = w.CreateEntity("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 6, -6};
        // From 6 m up and 6 m back, a view 45 degrees down meets the floor at the origin.
        cam->transform.localRotation = QuaternionFromEuler({45, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        floor = CreatePrimitive(w, PrimitiveType::Plane, "Floor");
        floor->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
        Entity* l = w.CreateEntity("StreetLamp");
        l->transform.localPosition = {2, 1, 0};
        lamp = l->AddComponent<Light>();
        lamp->type = LightType::Point;
        // The floor right under the lamp is 1 m away and is lit. The point at x = -3 is 5 m to the
        // side and 1 m down, about 5.1 m away, and so beyond the range.
        lamp->range = 3;
        lamp->color = Color(1, 0.8f, 0.3f, 1);
        lamp->intensity = 2;
    });
    // Purely blue ambient light keeps the sources apart: red on the floor can come only from the
    // lamp. Out of its range, 0.4 blue on 0.8 grey gives about 0.32, above the bound of 0.25 used
    // below.
    RenderSettings::ambientLight = Color(0, 0, 0.4f, 1);
    sdl_gl::Pixels p = Shot("scene_lamp");
    Vector3 under = camera->WorldToScreenPoint({2, 0, 0}), far = camera->WorldToScreenPoint({-3, 0, 0});
    Color lit = p.AtScreen(int(under.x), int(under.y)), dark = p.AtScreen(int(far.x), int(far.y));
    EXPECT_GT(lit.r, 0.5f) << "under the lamp";
    EXPECT_LT(dark.r, 0.05f) << "out of the lamp's range";
    EXPECT_GT(dark.b, 0.25f) << "ambient light only";

    // Switching off the component leaves everything else alone, so the same pixel must lose its
    // red.
    lamp->SetEnabled(false);
    Color off = Shot("scene_lamp_off").AtScreen(int(under.x), int(under.y));
    EXPECT_LT(off.r, 0.05f);
}

// Pixels of a picture brighter than the black background, in the rectangle x0..x1, y0..y1.
int LitPixels(const sdl_gl::Pixels& p, int x0, int y0, int x1, int y1) {
    // Every second pixel in both directions is looked at, so the result is about a quarter of the
    // true number. The upper bounds x1 and y1 are not included.
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2)
            n += p.AtScreen(x, y).r + p.AtScreen(x, y).g + p.AtScreen(x, y).b > 0.25f;
    return n;
}

TEST_F(SceneDrawing, RainAndSparksAreDrawnAsTheirSystemsPlayPauseAndStop) {
    ParticleSystem* rain = nullptr;
    ParticleSystem* sparks = nullptr;
    Build([&](World& w) {
        Entity* cam = w.CreateEntity("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        // A curtain ahead of the camera, with the stock look: streaks falling through a wide box.
        Entity* r = w.CreateEntity("RainDrops", cam);
        r->transform.localPosition = {0, 2, 8};
        rain = r->AddComponent<ParticleSystem>();
        rain->emission.rateOverTimeMultiplier = 9.85f;
        // Sparks rising in yellow, off to the right and out of the rain's way.
        Entity* s = w.CreateEntity("Sparks");
        // 40 m to the side at 10 m ahead is far out of view, yet the system is already running and
        // only has to be moved later to be seen.
        s->transform.localPosition = {40, -3, 10};
        sparks = s->AddComponent<ParticleSystem>();
        sparks->main.startColor = Color(1, 0.9f, 0.1f, 1);
        sparks->main.startSize = 0.4f;
        sparks->shape.randomDirectionAmount = 0.4f;
    });
    // Off the view to the right at first: only rain.
    sdl_gl::Pixels p = Shot("particles_rain", 80);
    // With every second row and column skipped, 200 hits stand for roughly 800 lit pixels.
    const int streaks = LitPixels(p, 0, 0, kWidth, kHeight);
    EXPECT_GT(streaks, 200) << "the rain falls in front of the camera";
    const auto stats = desktop().renderer().stats();
    EXPECT_GE(stats.particles, 1000) << "a downpour, not a drizzle";
    EXPECT_GE(stats.meshCalls, 1);
    Color c = p.AtScreen(kWidth / 2, kHeight / 2);
    EXPECT_LT(c.r, 0.9f) << "drops are see-through, not white sheets";

    // Paused, the drops hang where they were.
    Time::SetTimeScale(0);
    // Frames still run at time scale 0. The second shot is given more of them than the first, so
    // drops that ignored the scale would be caught moving.
    sdl_gl::Pixels a = Shot("particles_paused_a", 1);
    sdl_gl::Pixels b = Shot("particles_paused_b", 3);
    int moved = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            moved += !Near(a.AtScreen(x, y), b.AtScreen(x, y), 0.02f);
    EXPECT_EQ(moved, 0);
    // The scale is global. It must be back at 1 here, or the sparks would hang still as well.
    Time::SetTimeScale(1);

    // Stopped rain is gone; the sparks, brought into view, show as yellow spots.
    rain->Stop();
    sparks->entity()->transform.localPosition = {0, -3, 10};
    sdl_gl::Pixels s = Shot("particles_sparks", 60);
    // Ten a second living 1.5 s each: fifteen in the air, give or take the one being born.
    EXPECT_NEAR(desktop().renderer().stats().particles, 15, 1);
    int yellow = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            Color q = s.AtScreen(x, y);
            // Yellow means red and green together with blue below half of red. Measuring blue
            // against red lets dimmer sparks count too.
            yellow += q.r > 0.3f && q.g > 0.3f && q.b < q.r * 0.5f;
        }
    EXPECT_GT(yellow, 20);
    // The sparks rise in the middle of the view, so light in the left quarter could only be rain;
    // up to four stray samples are let through.
    EXPECT_LT(LitPixels(s, 0, 0, kWidth / 4, kHeight), 5) << "no rain left at the left edge";
}

} // namespace

namespace {

// A quad of a mesh asset in the z = 0 plane facing the camera (at -z), from x0 to x1 and y0 to y1.
void AddQuad(Mesh& m, float x0, float x1, float y0, float y1, Color vertexColor) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    m.normals.insert(m.normals.end(), 4, Vector3(0, 0, -1));
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.colors.insert(m.colors.end(), 4, vertexColor);
    // Facing -z: (b - a) x (c - a) points at the camera.
    m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    m.subMeshes.push_back({static_cast<uint32_t>(m.indices.size()) - 6, 6});
}

} // namespace

// A mesh asset draws each sub-mesh with the renderer's material of its slot, its vertex colours
// tinting them, and a material naming a registered picture shows that picture.
TEST_F(SceneDrawing, MeshAssetsDrawEverySubMeshWithItsSlotsMaterialVertexColoursAndPicture) {
    BuildBasic();
    auto picture = std::make_shared<Texture2D>();
    picture->name = "Test/BluePicture";
    picture->width = picture->height = 2;
    picture->rgba.assign(16, 0);
    for (int i = 0; i < 4; ++i) {
        picture->rgba[static_cast<size_t>(i * 4 + 2)] = 255;
        picture->rgba[static_cast<size_t>(i * 4 + 3)] = 255;
    }
    Assets::Register<Texture2D>(picture->name, picture);
    auto mesh = std::make_shared<Mesh>();
    AddQuad(*mesh, -2.4f, -0.9f, -0.7f, 0.7f, Color::White());     // slot 0: red
    AddQuad(*mesh, -0.75f, 0.75f, -0.7f, 0.7f, Color(1, 1, 0, 1)); // slot 1: white, tinted yellow
    AddQuad(*mesh, 0.9f, 2.4f, -0.7f, 0.7f, Color::White());       // slot 2: the picture
    mesh->RecalculateBounds();
    Build([&](World& w) {
        cube->SetActive(false);
        Entity* e = w.CreateEntity("Panel");
        e->transform.localPosition = {0, 0, 0};
        e->AddComponent<MeshFilter>()->mesh = mesh;
        auto make = [](Color c, const char* texture) {
            auto m = std::make_shared<Material>("Unlit/Color");
            m->SetColor(c);
            if (texture) m->SetTexture("_BaseMap", texture);
            return m;
        };
        e->AddComponent<MeshRenderer>()->SetMaterials({make(Color(1, 0, 0, 1), nullptr),
                                                       make(Color::White(), nullptr),
                                                       make(Color::White(), "Test/BluePicture")});
    });
    sdl_gl::Pixels p = Shot("scene_mesh_asset");
    auto at = [&](float x) {
        Vector3 s = camera->WorldToScreenPoint(Vector3(x, 0, 0));
        return p.AtScreen(int(s.x), int(s.y));
    };
    EXPECT_TRUE(Near(at(-1.6f), Color(1, 0, 0), 0.06f)) << testing::PrintToString(at(-1.6f));
    EXPECT_TRUE(Near(at(0), Color(1, 1, 0), 0.06f)) << testing::PrintToString(at(0));
    EXPECT_TRUE(Near(at(1.6f), Color(0, 0, 1), 0.06f)) << testing::PrintToString(at(1.6f));
    EXPECT_TRUE(Near(at(2.8f), Color(0.1f, 0.2f, 0.6f))) << "the background beyond the mesh";
    Assets::Clear();
}

// Copies of one mesh from one entity: each drawn at its own placement, and only those in view cost a
// draw (the rest are culled one by one).
TEST_F(SceneDrawing, MeshInstancesDrawEveryCopyWhereItsPlacementPutsIt) {
    BuildBasic();
    auto mesh = std::make_shared<Mesh>();
    AddQuad(*mesh, -0.4f, 0.4f, -0.4f, 0.4f, Color::White());
    mesh->RecalculateBounds();
    MeshInstances* copies = nullptr;
    Build([&](World& w) {
        cube->SetActive(false);
        Entity* e = w.CreateEntity("Copies");
        e->transform.localPosition = {0, 0.5f, 0};
        copies = e->AddComponent<MeshInstances>();
        copies->mesh = mesh;
        copies->Add({-1.5f, 0, 0});
        copies->Add({1.5f, 0, 0}, 0, {1.5f, 1.5f, 1});
        copies->Add({0, 0, -40}); // behind the camera
        auto m = std::make_shared<Material>("Unlit/Color");
        m->SetColor(Color(1, 0.5f, 0, 1));
        e->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    });
    sdl_gl::Pixels p = Shot("scene_mesh_instances");
    auto at = [&](Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return p.AtScreen(int(s.x), int(s.y));
    };
    EXPECT_TRUE(Near(at({-1.5f, 0.5f, 0}), Color(1, 0.5f, 0), 0.06f))
        << testing::PrintToString(at({-1.5f, 0.5f, 0}));
    EXPECT_TRUE(Near(at({1.5f, 0.5f, 0}), Color(1, 0.5f, 0), 0.06f));
    // The second copy is half as big again: its corner reaches past where the first's would end.
    EXPECT_TRUE(Near(at({1.5f + 0.55f, 0.5f + 0.55f, 0}), Color(1, 0.5f, 0), 0.06f)) << "scaled";
    EXPECT_TRUE(Near(at({-1.5f + 0.55f, 0.5f + 0.55f, 0}), Color(0.1f, 0.2f, 0.6f))) << "not scaled";
    EXPECT_TRUE(Near(at({0, 0.5f, 0}), Color(0.1f, 0.2f, 0.6f))) << "nothing between them";
    const auto stats = desktop().renderer().stats();
    EXPECT_EQ(stats.meshDraws, 2) << "the copy behind the camera is not drawn";
    EXPECT_GE(stats.culled, 1);
}

// Copies beyond their draw distance are left out, and beyond the far distance show the far look.
TEST_F(SceneDrawing, MeshCopiesFarOffShowTheirFarLookOrNothing) {
    BuildBasic();
    auto near = std::make_shared<Mesh>();
    AddQuad(*near, -0.3f, 0.3f, -0.3f, 0.3f, Color::White());
    near->RecalculateBounds();
    auto far = std::make_shared<Mesh>();
    AddQuad(*far, -0.9f, 0.9f, -0.3f, 0.3f, Color::White()); // three times as wide
    far->RecalculateBounds();
    MeshInstances* copies = nullptr;
    Build([&](World& w) {
        cube->SetActive(false);
        Entity* e = w.CreateEntity("Copies");
        copies = e->AddComponent<MeshInstances>();
        copies->mesh = near;
        copies->farMesh = far;
        copies->farDistance = 8; // the camera stands 5 m from z = 0
        copies->drawDistance = 30;
        copies->Add({-1.5f, 0, 0}); // near: the narrow quad
        copies->Add({1.5f, 0, 6});  // 11 m off: the wide one
        copies->Add({0, 1.5f, 40}); // 45 m off: not drawn at all
        auto m = std::make_shared<Material>("Unlit/Color");
        m->SetColor(Color(0, 1, 0, 1));
        e->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    });
    sdl_gl::Pixels p = Shot("scene_mesh_far_looks");
    auto at = [&](Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return p.AtScreen(int(s.x), int(s.y));
    };
    const Color green(0, 1, 0), back(0.1f, 0.2f, 0.6f);
    EXPECT_TRUE(Near(at({-1.5f, 0, 0}), green, 0.06f));
    EXPECT_TRUE(Near(at({-1.5f + 0.6f, 0, 0}), back)) << "the near copy is narrow";
    EXPECT_TRUE(Near(at({1.5f + 0.6f, 0, 6}), green, 0.06f)) << "the far one wide";
    EXPECT_TRUE(Near(at({0, 1.5f, 40}), back)) << "too far to draw";
    EXPECT_EQ(desktop().renderer().stats().meshDraws, 2);
}
