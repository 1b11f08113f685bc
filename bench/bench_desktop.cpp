// Frame cost of the desktop window on a city-like scene: a road grid with buildings, thirty cars,
// street lamps, a cloudy sky, a rear-view camera and a driving HUD, the camera driving down a road.
// Needs a display (run under xvfb-run for the software renderer); counters give frame-time
// percentiles and resident memory. BENCH_RENDER_SCALE and BENCH_PNG: see BM_CityFrame.
#include "sdl_gl/Desktop.h"
#include "sdl_gl/FrameTimes.h"
#include "sdl_gl/PngFile.h"
#include "sdl_gl/ScreenShaders.h"

#include "engine/Log.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

using namespace engine;

// Position and scale are local, so with a parent the box is placed in the parent's space and moves
// along with it.
Entity* Box(World& w, PrimitiveType t, Vector3 pos, Vector3 scale, Color c, const char* texture = nullptr,
            Entity* parent = nullptr) {
    Entity* e = CreatePrimitive(w, t, "", parent);
    e->transform.localPosition = pos;
    e->transform.localScale = scale;
    auto m = e->GetComponent<MeshRenderer>()->sharedMaterial();
    m->SetColor(c);
    if (texture) m->SetTexture("_BaseMap", texture);
    return e;
}

// Both anchors and the pivot share one point, so size is the element's own size and pos is the
// offset from that point of the parent. With anchor {1, 0} and pos {-40, 40}, the bottom right
// corner sits 40 units in from both edges.
RectTransform* Place(Entity* e, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Raw pointers to what the frame loop changes. The world owns the entities, so these are good only
// while it lives.
struct City {
    Entity* eye = nullptr;
    Text* speed = nullptr;
    std::vector<Entity*> cars;
};

City BuildCity(World& w) {
    City city;
    World::BuildScope scope(w);
    // The fixed seed repeats the same city on every run of one build. The draws are shared in
    // sequence, so an extra u(rng) call changes everything placed after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->SetColor("_SkyTint", Color(0.25f, 0.45f, 0.85f, 1));
    sky->SetFloat("_CloudCoverage", 0.4f);
    sky->SetFloat("_CloudOpacity", 0.8f);
    RenderSettings::skybox = sky;
    Entity* sun = w.CreateEntity("Sun");
    sun->transform.localRotation = QuaternionFromEuler({50, 30, 0});
    sun->AddComponent<Light>();

    Box(w, PrimitiveType::Plane, {0, 0, 0}, {40, 1, 40}, Color(0.35f, 0.6f, 0.3f, 1), "grass");
    for (int i = -5; i <= 5; ++i) {
        // Eleven roads each way, 36 apart, from -180 to 180. This set lies 0.01 lower than the
        // crossing one, so their top faces don't coincide and flicker where they cross.
        Box(w, PrimitiveType::Cube, {i * 36.0f, 0.02f, 0}, {10, 0.05f, 400}, Color(0.3f, 0.3f, 0.32f, 1),
            "road");
        Box(w, PrimitiveType::Cube, {0, 0.03f, i * 36.0f}, {400, 0.05f, 10}, Color(0.3f, 0.3f, 0.32f, 1),
            "road");
    }
    for (int x = -5; x < 5; ++x)
        for (int z = -5; z < 5; ++z)
            for (int k = 0; k < 2; ++k) {
                float h = 8 + u(rng) * 30;
                // Two buildings per block, centred 12 and 24 from the road on the left. At 9 wide
                // they span 7.5 to 16.5 and 19.5 to 28.5, clear of road edges at 5 and 31.
                // Centring at h / 2 stands them on the ground.
                Box(w, PrimitiveType::Cube, {x * 36.0f + 12 + k * 12, h / 2, z * 36.0f + 18}, {9, h, 14},
                    Color(0.5f + u(rng) * 0.4f, 0.5f + u(rng) * 0.3f, 0.5f + u(rng) * 0.3f, 1), "building");
            }
    for (int i = 0; i < 30; ++i) {
        Entity* car = w.CreateEntity("Car");
        // Ten columns by three rows, each car 2.5 right of a road's centre line. Car 17 gets x = 2
        // * 36 + 2.5 = 74.5 and z between 0 and 20.
        car->transform.localPosition = {(i % 10 - 5) * 36.0f + 2.5f, 0, (i / 10 - 1) * 60.0f + u(rng) * 20};
        Color paint(u(rng), u(rng), u(rng), 1);
        Box(w, PrimitiveType::Cube, {0, 0.7f, 0}, {1.8f, 0.8f, 4.2f}, paint, nullptr, car);
        Box(w, PrimitiveType::Cube, {0, 1.35f, -0.2f}, {1.6f, 0.6f, 2.2f}, Color(0.2f, 0.25f, 0.3f, 1),
            nullptr, car);
        for (float sx : {-0.9f, 0.9f})
            for (float sz : {-1.4f, 1.4f}) {
                Entity* wheel = Box(w, PrimitiveType::Cylinder, {sx, 0.35f, sz}, {0.7f, 0.15f, 0.7f},
                                    Color(0.1f, 0.1f, 0.1f, 1), nullptr, car);
                // A quarter turn about z lays the cylinder's axis along x, as an axle; its y scale
                // of 0.15 then sets the wheel's width.
                wheel->transform.localRotation = QuaternionFromEuler({0, 0, 90});
            }
        city.cars.push_back(car);
    }
    for (int i = 0; i < 40; ++i) {
        // Six left of a road's centre puts the pole one unit outside the 10 wide road.
        Vector3 p{(i % 10 - 5) * 36.0f - 6, 0, (i / 10 - 2) * 36.0f + 10};
        Box(w, PrimitiveType::Cylinder, p + Vector3(0, 3, 0), {0.2f, 3, 0.2f}, Color(0.3f, 0.3f, 0.3f, 1));
        Entity* lamp = w.CreateEntity("Lamp");
        lamp->transform.localPosition = p + Vector3(0, 6, 0);
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 12;
        l->color = Color(1, 0.85f, 0.6f, 1);
    }

    city.eye = w.CreateEntity("Main Camera");
    city.eye->tag = "MainCamera";
    auto* cam = city.eye->AddComponent<Camera>();
    cam->farClipPlane = 400;
    // As a child of the main camera it follows the drive, and the half turn about y makes it look
    // back. The scene is therefore drawn a second time, into a strip from 0.35 to 0.65 across.
    Entity* mirror = w.CreateEntity("RearView", city.eye);
    mirror->transform.localRotation = QuaternionFromEuler({0, 180, 0});
    auto* rear = mirror->AddComponent<Camera>();
    rear->depth = 1;
    rear->rect = Rect(0.35f, 0.82f, 0.3f, 0.16f);
    rear->farClipPlane = 150;

    Entity* canvas = w.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Entity* speed = w.CreateEntity("Speed", canvas);
    Place(speed, {1, 0}, {-40, 40}, {240, 120});
    city.speed = speed->AddComponent<Text>();
    city.speed->fontSize = 72;
    const char* sprites[] = {"btn_pause", "btn_camera", "btn_left",     "btn_right",
                             "btn_gas",   "btn_brake",  "btn_horn",     "btn_home",
                             "icon_star", "icon_coin",  "btn_settings", "btn_music"};
    for (int i = 0; i < 12; ++i) {
        Entity* b = w.CreateEntity(sprites[i], canvas);
        // Six columns by two rows; a step of 110 leaves 14 between the 96 wide buttons. Button 7
        // lands at (150, 150).
        Place(b, {0, 0}, {40.0f + (i % 6) * 110, 40.0f + (i / 6) * 110}, {96, 96});
        b->AddComponent<Image>()->sprite = sprites[i];
        b->AddComponent<Button>();
    }
    Entity* bar = w.CreateEntity("Fuel", canvas);
    Place(bar, {0, 1}, {40, -40}, {300, 24});
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.7f;
    fill->color = Color(0.2f, 0.8f, 0.3f, 1);
    Entity* coins = w.CreateEntity("Coins", canvas);
    Place(coins, {1, 1}, {-40, -40}, {300, 60});
    coins->AddComponent<Text>()->text = "12,500";
    coins->GetComponent<Text>()->fontSize = 40;
    return city;
}

void BM_CityFrame(benchmark::State& state) {
    std::string why;
    if (!sdl_gl::Desktop::DisplayAvailable(&why)) {
        state.SkipWithError(("run under xvfb-run: " + why).c_str());
        return;
    }
    Log::SetConsole(nullptr);
    sdl_gl::Desktop desktop;
    sdl_gl::DesktopOptions o;
    o.vsync = false;
    o.sound = false;
    // The picture is captured after the last Swap, so it has to be kept when one is asked for.
    o.keepPicture = getenv("BENCH_PNG") != nullptr;
    // BENCH_RENDER_SCALE=F draws the 3D picture at that scale instead of the window's own choice.
    if (const char* scale = getenv("BENCH_RENDER_SCALE")) o.renderScale = std::strtof(scale, nullptr);
    if (!desktop.Open(o, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    sdl_gl::ScreenShaders::Register();
    World world;
    AddStandardSystems(world);
    desktop.Attach(world);
    City city = BuildCity(world);
    // Untimed frames first, so that first-frame hooks and other first-use work stay out of the
    // percentiles.
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0 / 60);
    sdl_gl::FrameTimes times;
    double z = -150;
    int frame = 0;
    for (auto _ : state) {
        // The benchmark library reports an average over the iterations, so each frame is also
        // timed here for the percentiles. The span covers moving the scene, events, the world's
        // frame and the swap.
        auto t0 = std::chrono::steady_clock::now();
        z += 0.3;
        // The camera follows the road at x = 0 on its right side, the same line as cars 5, 15 and
        // 25. Those have odd indexes and drive ahead at 0.2 a frame, so the camera, at 0.3, closes
        // only 30 units in 300 frames and stays behind them.
        city.eye->transform.localPosition = {2.5f, 1.6f, static_cast<float>(z)};
        for (size_t i = 0; i < city.cars.size(); ++i)
            city.cars[i]->transform.localPosition += Vector3(0, 0, i % 2 ? 0.2f : -0.2f);
        // Runs through 40 to 59 and starts over, so the text differs from the previous frame's
        // every time.
        city.speed->text = std::to_string(40 + frame++ % 20);
        desktop.PumpEvents(world);
        world.Frame(1.0 / 60);
        desktop.Swap();
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // BENCH_PNG=file keeps the last frame as a picture.
    if (const char* shot = getenv("BENCH_PNG")) {
        sdl_gl::Pixels px;
        std::string e;
        desktop.Capture(&px);
        sdl_gl::PngFile::Write(shot, px, &e);
    }
    state.counters["p50_ms"] = times.Percentile(50);
    state.counters["p95_ms"] = times.Percentile(95);
    state.counters["p99_ms"] = times.Percentile(99);
    state.counters["rss_MB"] = sdl_gl::ResidentMegabytes();
    state.counters["draws"] = desktop.renderer().stats().meshDraws;
    state.counters["calls"] = desktop.renderer().stats().meshCalls;
    // The world is declared after the desktop and so destroyed first; detaching here happens while
    // both still exist.
    desktop.Detach(world);
}

} // namespace

// A fixed count makes every run cover the same stretch, z from -150 to -60. A count chosen by
// elapsed time would show different views on faster and slower machines, and the percentiles could
// not be compared.
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_MAIN();
