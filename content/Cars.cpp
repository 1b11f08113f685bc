// The ten cars: templates, factory paints, prices and the paint colours, read from cars.json.
#include "content/Cars.h"
#include "content/Shapes.h"

#include "content/GameData.h"
#include "content/SceneBuilders.h"

#include "career/CarBehavior.h"
#include "career/DirectionalArrow.h"
#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"
#include "vehicle/CarController.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::PrimitiveType;
using engine::Vector3;
using engine::World;
using nlohmann::json;

constexpr const char* kFile = "cars.json";
// The clip the car's own source plays on the finish spot.
constexpr const char* kFinishMusic = "Sounds/gameVictory";
constexpr float kWheelRadius = 0.34f;
constexpr float kClearance = 0.2f;

const Color kTyre{0.08f, 0.08f, 0.08f, 1};
const Color kGlass{0.15f, 0.2f, 0.25f, 1};
const Color kAmber{1.0f, 0.6f, 0.05f, 1};
const Color kLampWhite{1.0f, 0.97f, 0.85f, 1};
const Color kBrakeRed{0.9f, 0.05f, 0.05f, 1};
const Color kSkin{0.85f, 0.65f, 0.5f, 1};
const Color kShirt{0.2f, 0.3f, 0.55f, 1};
const Color kArrowGreen{0.1f, 0.9f, 0.3f, 1};

// Logs a fault of the file; false, for the reader to return.
bool Fault(const std::string& what) {
    engine::Log::Error(std::string("Content: ") + kFile + " " + what);
    return false;
}

bool ReadColor(const json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
        if (c[i] < 0 || c[i] > 1) return false;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool ReadVector(const json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number() || j[i].get<float>() <= 0) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

bool ReadPositive(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true; // the default stays
    if (!it->is_number() || it->get<float>() <= 0) return false;
    out = it->get<float>();
    return true;
}

bool ReadCar(const json& j, size_t index, CarModel& car) {
    const std::string where = "car " + std::to_string(index);
    if (!j.is_object()) return Fault(where + " is not an object");
    auto number = j.find("number");
    if (number == j.end() || !number->is_number_integer() || number->get<int>() != static_cast<int>(index))
        return Fault(where + " must have \"number\": " + std::to_string(index));
    car.number = static_cast<int>(index);
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) return Fault(where + " has no name");
    car.name = name->get<std::string>();
    auto price = j.find("price");
    if (price == j.end() || !price->is_number_integer() || price->get<int>() < 0)
        return Fault(where + " has no price of zero or more coins");
    car.price = price->get<int>();
    auto color = j.find("color");
    if (color == j.end() || !ReadColor(*color, car.color))
        return Fault(where + " has no colour [r, g, b] in 0..1");
    if (auto size = j.find("size"); size != j.end() && !ReadVector(*size, car.size))
        return Fault(where + " has a size that is not three positive numbers");
    if (auto cabin = j.find("cabin"); cabin != j.end() && !ReadVector(*cabin, car.cabin))
        return Fault(where + " has a cabin that is not three positive numbers");
    if (car.cabin.x > 1 || car.cabin.y >= 1 || car.cabin.z > 1)
        return Fault(where + " has a cabin larger than the car");
    if (!ReadPositive(j, "mass", car.mass) || !ReadPositive(j, "maxspeed", car.maxspeed) ||
        !ReadPositive(j, "torque", car.torque))
        return Fault(where + " has a mass, maxspeed or torque that is not positive");
    return true;
}

// The file's data, or nullptr with every fault logged.
std::shared_ptr<CarData> ReadCarData(const std::string& dir) {
    std::string path;
    const json j = ReadDataJson(dir, kFile, &path);
    if (j.is_null()) return nullptr;
    auto data = std::make_shared<CarData>();
    bool ok = true;
    auto cars = j.find("cars");
    if (cars == j.end() || !cars->is_array() || cars->size() != CarData::kCarCount) {
        Fault("needs a \"cars\" list of exactly " + std::to_string(CarData::kCarCount) + " cars");
        ok = false;
    } else {
        for (size_t i = 0; i < cars->size(); ++i) {
            CarModel car;
            if (ReadCar((*cars)[i], i, car))
                data->cars.push_back(car);
            else
                ok = false;
        }
    }
    auto paints = j.find("paints");
    if (paints == j.end() || !paints->is_array() || paints->size() != CarData::kPaintCount) {
        Fault("needs a \"paints\" list of exactly " + std::to_string(CarData::kPaintCount) + " colours");
        ok = false;
    } else {
        for (size_t i = 0; i < paints->size(); ++i) {
            const json& p = (*paints)[i];
            PaintColour paint;
            const bool good = p.is_object() && p.contains("name") && p["name"].is_string() &&
                              p.contains("price") && p["price"].is_number_integer() &&
                              p["price"].get<int>() >= 0 && p.contains("color") &&
                              ReadColor(p["color"], paint.color);
            if (!good) {
                Fault("paint " + std::to_string(i) + " needs a name, a price of zero or more and a colour");
                ok = false;
                continue;
            }
            paint.name = p["name"].get<std::string>();
            paint.price = p["price"].get<int>();
            data->paints.push_back(paint);
        }
    }
    auto swatches = j.find("swatches");
    if (swatches == j.end() || !swatches->is_array() || swatches->empty()) {
        Fault("needs a non-empty \"swatches\" list");
        ok = false;
    } else {
        for (size_t i = 0; i < swatches->size(); ++i) {
            Color c;
            if (ReadColor((*swatches)[i], c)) {
                data->swatches.push_back(c);
            } else {
                Fault("swatch " + std::to_string(i) + " is not a colour [r, g, b] in 0..1");
                ok = false;
            }
        }
    }
    return ok ? data : nullptr;
}

float ShellHeight(const CarModel& s) {
    return (s.size.y - kClearance) * (1 - s.cabin.y);
}

// The painted shell: one box over the wheels, in the factory paint.
Entity* Shell(World& w, const std::string& name, Entity* parent, const CarModel& s) {
    const float h = ShellHeight(s);
    return Solid(w, PrimitiveType::Cube, name, parent, {0, kClearance + h / 2, 0}, {s.size.x, h, s.size.z},
                 s.color);
}

// The cabin and the four wheels, under `parent`.
void Details(World& w, Entity* parent, const CarModel& s) {
    const float shell = ShellHeight(s);
    const float cabinHeight = (s.size.y - kClearance) * s.cabin.y;
    Solid(w, PrimitiveType::Cube, "Cabin", parent,
          {0, kClearance + shell + cabinHeight / 2, -0.05f * s.size.z},
          {s.size.x * s.cabin.x, cabinHeight, s.size.z * s.cabin.z}, kGlass);
    const float x = s.size.x / 2 - 0.04f; // the tyres stand just proud of the shell
    const float z = s.size.z / 2 - 0.75f;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vector3 at[] = {
        {-x, kWheelRadius, z}, {x, kWheelRadius, z}, {-x, kWheelRadius, -z}, {x, kWheelRadius, -z}};
    for (int i = 0; i < 4; ++i) {
        Entity* wheel = Solid(w, PrimitiveType::Cylinder, names[i], parent, at[i],
                              {2 * kWheelRadius, 0.12f, 2 * kWheelRadius}, kTyre);
        wheel->transform.localRotation = engine::QuaternionFromEuler({0, 0, 90});
    }
}

// A pair of lamps left and right (or one, for an indicator) at the front or back of the car.
Entity* Lamps(World& w, const std::string& name, Entity* car, const CarModel& s, bool front, int side,
              Color c) {
    Entity* group = w.CreateEntity(name, car);
    const float z = (front ? 1 : -1) * (s.size.z / 2 + 0.01f);
    const float y = kClearance + ShellHeight(s) * 0.7f;
    const float x = s.size.x / 2 - 0.25f;
    for (int i = -1; i <= 1; i += 2) {
        if (side != 0 && i != side) continue;
        // An indicator blinks at both ends of its side.
        const int ends = side != 0 ? 2 : 1;
        for (int e = 0; e < ends; ++e) {
            const float zz = side != 0 ? (e == 0 ? z : -z) : z;
            Solid(w, PrimitiveType::Cube, "Lamp" + std::to_string(group->ChildCount()), group,
                  {static_cast<float>(i) * x, y, zz}, {0.3f, 0.12f, 0.05f}, c);
        }
    }
    group->SetActive(false);
    return group;
}

// A trigger box inside the body, tagged for the zones that look for one end of the car.
Entity* Sensor(World& w, const std::string& name, Entity* car, const char* tag, float z, float depth,
               const CarModel& s, int layer) {
    Entity* e = w.CreateEntity(name, car);
    e->tag = tag;
    e->layer = layer;
    e->transform.localPosition = {0, s.size.y / 2, z};
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {s.size.x - 0.2f, 1.0f, depth};
    return e;
}

} // namespace

std::string CarTemplatePath(int number) {
    return "Cars/Car" + std::to_string(number);
}

Entity* BuildDrivableCar(World& w, Entity* parent, const CarModel& s) {
    Entity* car = w.CreateEntity("PlayerCar", parent);
    car->tag = "Player";
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    car->layer = playerLayer < 0 ? 0 : playerLayer;
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = s.mass;
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->size = s.size;
    box->center = {0, s.size.y / 2, 0};
    auto* controller = car->AddComponent<vehicle::CarController>();
    controller->maxspeed = s.maxspeed;
    controller->maxEngineTorque = s.torque;
    controller->wheelRadius = kWheelRadius;
    controller->wheelbase = s.size.z - 1.5f;
    auto* finishMusic = car->AddComponent<engine::AudioSource>();
    finishMusic->playOnAwake = false;
    finishMusic->clip = engine::Assets::Load<engine::AudioClip>(kFinishMusic);
    auto* behavior = car->AddComponent<CarBehavior>();
    behavior->gameFinishMusic = finishMusic;

    // 0: the body; its first child is the painted shell the levels colour.
    Entity* body = w.CreateEntity("Body", car);
    Entity* paint = Shell(w, "Paint", body, s);
    behavior->carBody = paint->GetComponent<engine::MeshRenderer>();
    Details(w, body, s);

    // 1-4: the lamps, all off until switched.
    behavior->indicators = {Lamps(w, "IndicatorLeft", car, s, true, -1, kAmber),
                            Lamps(w, "IndicatorRight", car, s, true, 1, kAmber)};
    Entity* headLights = Lamps(w, "HeadLights", car, s, true, 0, kLampWhite);
    auto* beam = headLights->AddComponent<engine::Light>();
    beam->type = engine::LightType::Point;
    beam->color = kLampWhite;
    beam->range = 20;
    behavior->headLights = headLights;
    behavior->BrakeLight = Lamps(w, "BrakeLights", car, s, false, 0, kBrakeRed);

    // 5: the wipers on the windscreen; CarBehavior stops them on activation.
    Entity* wipers = w.CreateEntity("Wipers", car);
    const float screenY = kClearance + ShellHeight(s) + 0.05f;
    const float screenZ = s.size.z * (s.cabin.z / 2 - 0.05f);
    for (int i = -1; i <= 1; i += 2)
        Solid(w, PrimitiveType::Cube, i < 0 ? "WiperLeft" : "WiperRight", wipers,
              {static_cast<float>(i) * 0.3f, screenY, screenZ}, {0.5f, 0.03f, 0.03f}, kTyre);
    auto* wiperAnim = wipers->AddComponent<engine::Animator>();
    wiperAnim->runtimeAnimatorController = "Wipers";
    wiperAnim->defaultState = "Stopped";
    behavior->wiperAnimator = wiperAnim;

    // 6: the route arrow above the roof; its first child turns towards the next target.
    Entity* arrow = w.CreateEntity("Arrow", car);
    arrow->transform.localPosition = {0, s.size.y + 0.9f, 0};
    arrow->AddComponent<DirectionalArrow>();
    Solid(w, PrimitiveType::Cube, "Pointer", arrow, {0, 0, 0}, {0.25f, 0.1f, 0.9f}, kArrowGreen);

    // 7: the checkpoint effect.
    Entity* particles = w.CreateEntity("Particles", car);
    particles->transform.localPosition = {0, s.size.y, 0};
    auto* sparks = particles->AddComponent<engine::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->loop = false;
    sparks->duration = 1.5f;
    particles->SetActive(false);
    behavior->particleEffect = particles;

    // 8: the finish camera, circling the car after the finish.
    Entity* finalCam = w.CreateEntity("FinalCamera", car);
    finalCam->transform.localPosition = {0, s.size.y + 1.5f, -(s.size.z + 3)};
    finalCam->AddComponent<engine::Camera>()->depth = 5;
    finalCam->SetActive(false);
    behavior->finalCamera = finalCam;

    // 9-10: the driver, as first-person hands or a seated figure.
    const float seatY = kClearance + ShellHeight(s);
    Entity* hands = w.CreateEntity("DriverHand", car);
    Solid(w, PrimitiveType::Cube, "Hands", hands, {-0.35f, seatY, 0.25f * s.size.z * s.cabin.z},
          {0.35f, 0.08f, 0.08f}, kSkin);
    behavior->driverHand = hands;
    Entity* figure = w.CreateEntity("DriverFullBody", car);
    Solid(w, PrimitiveType::Capsule, "Figure", figure, {-0.4f, seatY + 0.1f, 0}, {0.4f, 0.35f, 0.4f}, kShirt);
    behavior->driverFullBody = figure;

    // 11-13: the ends of the car for the overtaking zones, and the front that knocks pedestrians down.
    Sensor(w, "FrontCollider", car, "PlayerColliderF", s.size.z / 2 - 0.4f, 0.6f, s, car->layer);
    Sensor(w, "BackCollider", car, "PlayerColliderB", -(s.size.z / 2 - 0.4f), 0.6f, s, car->layer);
    Sensor(w, "PedestrianHit", car, "AiHumanDead", s.size.z / 2 - 0.25f, 0.4f, s, car->layer);
    return car;
}

Entity* BuildCarModel(World& w, const std::string& name, Entity* parent, const CarModel& s) {
    Entity* car = w.CreateEntity(name, parent);
    Shell(w, "Body", car, s);
    Details(w, car, s);
    return car;
}

bool RegisterCarAssets(const std::string& dir) {
    std::shared_ptr<CarData> data = ReadCarData(dir);
    if (!data) return false;
    for (const CarModel& model : data->cars)
        engine::Assets::RegisterTemplate(CarTemplatePath(model.number), [model](World& w, Entity* parent) {
            return BuildDrivableCar(w, parent, model);
        });
    engine::Assets::Register<CarData>(CarData::kAssetPath, data);
    return true;
}

} // namespace content
