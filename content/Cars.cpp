// The ten cars: templates, factory paints, prices and the paint colours, read from cars.json.
#include "content/Cars.h"
#include "content/ModelKit.h"
#include "content/ModelNodes.h"
#include "content/Shapes.h"

#include "content/GameData.h"
#include "content/SceneBuilders.h"

#include "audio/CarSounds.h"
#include "career/CarBehavior.h"
#include "career/DirectionalArrow.h"
#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/JsonReader.h"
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
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"
#include "vehicle/CarController.h"
#include "vehicle/WheelSpin.h"
#include "vehicle/WiperSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Entity;
using engine::PrimitiveType;
using engine::Vector3;
using engine::World;

constexpr const char* kFile = "cars.json";
// The clip the car's own source plays on the finish spot.
constexpr const char* kFinishMusic = "Sounds/gameVictory";
constexpr float kLargeEngineTorque = 400; // N m from which a car has the large engine's sound
// The driving model's wheel: the physics keeps it whatever the model's wheels measure.
constexpr float kWheelRadius = 0.34f;
constexpr const char* kDriverModel = "People/Pedestrian";

// How the lit lamps glow.
const Color kAmber{1.0f, 0.55f, 0.05f, 1};
const Color kLampWhite{1.0f, 0.97f, 0.85f, 1};
const Color kBrakeRed{1.0f, 0.28f, 0.2f, 1}; // a hot red, brighter than any paint beside it
const Color kSkin{0.85f, 0.65f, 0.5f, 1};
const Color kArrowGreen{0.1f, 0.9f, 0.3f, 1};

using engine::JsonIn;

// Sizes of a car in metres, its mass in kg, its speed in km/h and torque in N m: far inside these.
constexpr float kMaxSize = 20;
constexpr float kMaxMass = 100000;
constexpr float kMaxSpeed = 1000;
constexpr float kMaxTorque = 100000;
constexpr int kMaxPrice = 1000000000;

// Three numbers above 0.
Vector3 Positive3(const JsonIn& j, const Vector3& fallback, float hi) {
    const Vector3 v = j.Vec3(fallback, hi);
    if (j.Present() && !(v.x > 0 && v.y > 0 && v.z > 0)) {
        j.Fault("expected three numbers above 0");
        return fallback;
    }
    return v;
}

// A car, or false when it cannot be one (a fault logged at its place).
bool ReadCar(const JsonIn& j, size_t index, CarModel& car) {
    if (!j.ExpectObject()) return false;
    const std::size_t before = j.Faults().Count();
    const JsonIn number = j.Need("number");
    if (number.Int(-1) != static_cast<int>(index) && number.Present())
        number.Fault("expected " + std::to_string(index));
    car.number = static_cast<int>(index);
    car.name = j.Need("name").String();
    car.model = j.Need("model").String();
    if (j["model"].IsString() && car.model.empty())
        j["model"].Fault("expected the path of the car's 3D model");
    car.price = j.Need("price").Int(0, 0, kMaxPrice);
    car.color = j.Need("color").Colour(car.color);
    car.size = Positive3(j["size"], car.size, kMaxSize);
    car.cabin = Positive3(j["cabin"], car.cabin, 1);
    if (car.cabin.y >= 1) j["cabin"].Fault("a cabin larger than the car");
    car.mass = j["mass"].Positive(car.mass, kMaxMass);
    car.maxspeed = j["maxspeed"].Positive(car.maxspeed, kMaxSpeed);
    car.torque = j["torque"].Positive(car.torque, kMaxTorque);
    car.grip = j["grip"].Positive(car.grip, 5);
    car.steerLock = j["steerLock"].Positive(car.steerLock, 60);
    car.steerSpeed = j["steerSpeed"].Positive(car.steerSpeed, 100);
    return j.Faults().Count() == before;
}

// The file's data, or nullptr with every fault logged.
std::shared_ptr<CarData> ReadCarData(const std::string& dir) {
    engine::JsonFaults faults(kFile);
    std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults);
    if (!doc) {
        faults.LogAll("Content: ");
        return nullptr;
    }
    const JsonIn j(*doc, faults);
    auto data = std::make_shared<CarData>();
    const JsonIn cars = j.Need("cars");
    if (cars.ExpectList() && cars.Size() != CarData::kCarCount)
        cars.Fault("expected exactly " + std::to_string(CarData::kCarCount) + " cars");
    for (size_t i = 0; i < cars.Size(); ++i) {
        CarModel car;
        if (ReadCar(cars[i], i, car)) data->cars.push_back(car);
    }
    const JsonIn paints = j.Need("paints");
    if (paints.ExpectList() && paints.Size() != CarData::kPaintCount)
        paints.Fault("expected exactly " + std::to_string(CarData::kPaintCount) + " colours");
    for (size_t i = 0; i < paints.Size(); ++i) {
        const JsonIn p = paints[i];
        if (!p.ExpectObject()) continue;
        PaintColour paint;
        paint.name = p.Need("name").String();
        paint.price = p.Need("price").Int(0, 0, kMaxPrice);
        paint.color = p.Need("color").Colour(paint.color);
        data->paints.push_back(paint);
    }
    const JsonIn swatches = j.Need("swatches");
    swatches.ExpectList(1);
    for (size_t i = 0; i < swatches.Size(); ++i)
        data->swatches.push_back(swatches[i].Colour(Color::White()));
    faults.LogAll("Content: ");
    return faults.Empty() ? data : nullptr;
}

// Where the windscreen meets the bonnet: the front and foot of the glass; the driver sits behind it.
Vector3 WindscreenFoot(Entity* model, const CarModel& s) {
    std::vector<Entity*> glass = FindParts(model, {nodes::kGlass});
    auto* filter = glass.empty() ? nullptr : glass[0]->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) return {0, s.size.y * 0.55f, s.size.z * 0.2f};
    const Vector3 hi = filter->mesh->boundsMax, lo = filter->mesh->boundsMin;
    return glass[0]->transform.localPosition + Vector3(0, lo.y + 0.06f, hi.z - 0.18f);
}

// The wheels of a car's model roll and steer with the car (nothing to turn on a stand-in).
void AddWheelSpin(Entity* car, Entity* model, float scale = 1) {
    std::vector<Entity*> wheels =
        FindParts(model, {nodes::kWheels[0], nodes::kWheels[1], nodes::kWheels[2], nodes::kWheels[3]});
    if (wheels.size() != 4) return;
    auto* spin = car->AddComponent<vehicle::WheelSpin>();
    for (Entity* wheel : wheels)
        spin->wheels.emplace_back(wheel);
    if (auto* f = wheels[0]->GetComponent<engine::MeshFilter>(); f && f->mesh)
        spin->radius = f->mesh->boundsMax.y * scale;
    spin->wheelbase =
        std::max(1.0f, (wheels[0]->transform.localPosition.z - wheels[2]->transform.localPosition.z) * scale);
}

// A person sitting at `hips` (the foot of the windscreen level, the driver's side), legs forward,
// small enough for the roof.
void SeatedDriver(World& w, Entity* parent, Vector3 at, float roof) {
    std::shared_ptr<engine::Model> person = ModelAt(kDriverModel);
    const float hipsOverFeet = 0.88f, headOverHips = 0.9f;
    const float hips = at.y - 0.3f;
    const float scale = std::clamp((roof - 0.05f - hips) / headOverHips, 0.5f, 1.0f);
    Entity* driver = person->Instantiate(w, "Driver", parent);
    driver->transform.localPosition = {at.x, hips - hipsOverFeet * scale, at.z};
    driver->transform.localScale = Vector3(scale);
    for (const char* leg : nodes::kLegs)
        if (Entity* e = driver->Find(std::string(nodes::kBody) + "/" + leg))
            e->transform.localRotation = engine::QuaternionFromEuler({-85, 0, 0});
    for (const char* arm : nodes::kArms)
        if (Entity* e = driver->Find(std::string(nodes::kBody) + "/" + arm))
            e->transform.localRotation = engine::QuaternionFromEuler({-60, 0, 0});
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

// The single place where the path is formed, for example "Cars/Car3" for car 3. RegisterCarAssets
// registers the templates under it.
std::string CarTemplatePath(int number) {
    return "Cars/Car" + std::to_string(number);
}

namespace {

// Every car of the traffic takes the room of the traffic's usual box, its model brought to that
// length, so the traffic drives as it always has; the bus and the truck are as long as they are.
const Vector3 kTrafficCarBox{1.8f, 1.5f, 4.2f};
// The bus and the truck among every car's model.
const char* const kTrafficExtras[] = {"Traffic/Bus", "Traffic/DeliveryTruck"};

// The bus's and the truck's boxes: as big as their models.
Vector3 ExtraSize(const std::string& path) {
    const engine::Model& m = *ModelAt(path);
    return m.standIn ? Vector3(2.4f, 3.0f, 7.0f) : m.Size();
}

// A traffic vehicle: the model (body and wheels) in a box of its size.
Entity* BuildTrafficVehicle(World& w, Entity* parent, const std::string& model, Vector3 size) {
    Entity* e = w.CreateEntity("TrafficCar", parent);
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = {0, size.y / 2, 0};
    std::shared_ptr<engine::Model> m = ModelAt(model);
    std::vector<std::string> keep = {nodes::kBody};
    for (const char* wheel : nodes::kWheels)
        keep.push_back(wheel);
    Entity* look =
        m->standIn ? m->InstantiateMerged(w, "Model", e, {}) : m->InstantiateMerged(w, "Model", e, keep);
    if (m->standIn) look->transform.localScale = FitScale(*m, size);
    return e;
}

} // namespace

std::vector<std::string> TrafficTemplatePaths() {
    // Without the cars' data the traffic keeps its plain boxes.
    std::vector<std::string> out;
    auto data = engine::Assets::Load<CarData>(CarData::kAssetPath);
    if (!data) return out;
    for (const CarModel& car : data->cars)
        out.push_back("Traffic/" + car.model.substr(car.model.rfind('/') + 1));
    for (const char* extra : kTrafficExtras)
        out.push_back(extra);
    return out;
}

std::vector<Vector3> TrafficTemplateSizes() {
    std::vector<Vector3> out;
    auto data = engine::Assets::Load<CarData>(CarData::kAssetPath);
    if (!data) return out;
    out.assign(data->cars.size(), kTrafficCarBox);
    for (const char* extra : kTrafficExtras)
        out.push_back(ExtraSize(extra));
    return out;
}

std::vector<engine::Color> TrafficPaints() {
    std::vector<engine::Color> out;
    if (auto data = engine::Assets::Load<CarData>(CarData::kAssetPath)) {
        for (const CarModel& car : data->cars)
            out.push_back(car.color);
        for (const PaintColour& paint : data->paints)
            out.push_back(paint.color);
    }
    return out;
}

// The engine layers, tyres, horn and knocks (audio/CarSounds.h), their sources on a child of their
// own so the car's own source stays the finish music. A bigger engine (more torque) plays the
// large engine's loops, and deeper.
void AddCarSounds(World& w, Entity* car, float torque) {
    auto* sounds = car->AddComponent<CarSounds>();
    sounds->pitchScale = CarSounds::PitchScaleFor(torque);
    Entity* speaker = w.CreateEntity("CarSounds", car);
    auto source = [&](const std::string& clip) {
        auto* a = w.CreateEntity(clip, speaker)->AddComponent<engine::AudioSource>();
        a->playOnAwake = false;
        a->loop = true;
        a->clip = engine::Assets::Load<engine::AudioClip>("Sounds/" + clip);
        return a;
    };
    const std::string size = torque >= kLargeEngineTorque ? "Large" : "Small";
    sounds->lowOn = source("engine" + size + "LowOn");
    sounds->lowOff = source("engine" + size + "LowOff");
    sounds->highOn = source("engine" + size + "HighOn");
    sounds->highOff = source("engine" + size + "HighOff");
    sounds->tyres = source("tyreSqueal");
    sounds->horn = source("horn");
    sounds->oneShots = source("gearShiftSound");
    sounds->oneShots->loop = false;
    sounds->gearShiftClip = sounds->oneShots->clip;
    sounds->seatBeltClip = engine::Assets::Load<engine::AudioClip>("Sounds/seatBelt");
    sounds->impactClip = engine::Assets::Load<engine::AudioClip>("Sounds/impact");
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
    controller->tyreGrip = s.grip;
    controller->maxSteerAngle = s.steerLock;
    controller->highSpeedSteerAngle = std::min(controller->highSpeedSteerAngle, s.steerLock);
    controller->steerSpeed = s.steerSpeed;
    auto* finishMusic = car->AddComponent<engine::AudioSource>();
    finishMusic->playOnAwake = false;
    finishMusic->clip = engine::Assets::Load<engine::AudioClip>(kFinishMusic);
    auto* behavior = car->AddComponent<CarBehavior>();
    behavior->gameFinishMusic = finishMusic;

    // 0: the body, the car's model; its first child is the painted body the levels colour.
    Entity* body = VehicleModel(w, s.model, "Body", car, s.size, &s.color);
    Entity* paint = body->GetChild(0);
    paint->name = "Paint";
    behavior->carBody = paint->GetComponent<engine::MeshRenderer>();

    AddWheelSpin(car, body);

    // 1-4: lit copies of the lamps' lenses, all off until switched.
    auto group = [&](const char* name) {
        Entity* g = w.CreateEntity(name, car);
        g->SetActive(false);
        return g;
    };
    Entity* left = group("IndicatorLeft");
    Entity* right = group("IndicatorRight");
    AddLampGlow(w, left, FindParts(body, {nodes::kIndicatorLamps[0][0], nodes::kIndicatorLamps[0][1]}),
                kAmber);
    AddLampGlow(w, right, FindParts(body, {nodes::kIndicatorLamps[1][0], nodes::kIndicatorLamps[1][1]}),
                kAmber);
    behavior->indicators = {left, right};
    Entity* headLights = group("HeadLights");
    AddLampGlow(w, headLights, FindParts(body, {nodes::kHeadLights[0], nodes::kHeadLights[1]}), kLampWhite);
    // The beams: a spot light from the front of the car, dipped a little, lighting the road well
    // ahead.
    Entity* beamAt = w.CreateEntity("Beam", headLights);
    beamAt->transform.localPosition = {0, 0.8f, s.size.z * 0.5f};
    beamAt->transform.localRotation = engine::QuaternionFromEuler({3.5f, 0, 0});
    auto* beam = beamAt->AddComponent<engine::Light>();
    beam->type = engine::LightType::Spot;
    beam->color = kLampWhite;
    beam->intensity = 4.5f;
    beam->range = 75;
    beam->spotAngle = 56;
    behavior->headLights = headLights;
    Entity* brakeLights = group("BrakeLights");
    AddLampGlow(w, brakeLights, FindParts(body, {nodes::kBrakeLights[0], nodes::kBrakeLights[1]}), kBrakeRed);
    behavior->BrakeLight = brakeLights;

    // 5: the wipers on the windscreen; CarBehavior stops them on activation.
    Entity* wipers = w.CreateEntity("Wipers", car);
    for (Entity* blade : FindParts(body, {nodes::kWipers[0], nodes::kWipers[1]}))
        blade->SetParent(wipers, true);
    auto* wiperAnim = wipers->AddComponent<engine::Animator>();
    wiperAnim->runtimeAnimatorController = "Wipers";
    wiperAnim->defaultState = "Stopped";
    behavior->wiperAnimator = wiperAnim;
    wipers->AddComponent<vehicle::WiperSweep>();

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

    // 9-10: the driver, as first-person hands on the wheel or a person in the driver's seat.
    const Vector3 screen = WindscreenFoot(body, s);
    Entity* hands = w.CreateEntity("DriverHand", car);
    Solid(w, PrimitiveType::Cube, "Hands", hands, screen + Vector3(-0.38f, -0.12f, -0.45f),
          {0.35f, 0.08f, 0.08f}, kSkin);
    behavior->driverHand = hands;
    Entity* figure = w.CreateEntity("DriverFullBody", car);
    SeatedDriver(w, figure, screen + Vector3(-0.36f, 0, -0.75f), s.size.y);
    behavior->driverFullBody = figure;

    // 11-13: the ends of the car for the overtaking zones, and the front that knocks pedestrians down.
    Sensor(w, "FrontCollider", car, "PlayerColliderF", s.size.z / 2 - 0.4f, 0.6f, s, car->layer);
    Sensor(w, "BackCollider", car, "PlayerColliderB", -(s.size.z / 2 - 0.4f), 0.6f, s, car->layer);
    Sensor(w, "PedestrianHit", car, "AiHumanDead", s.size.z / 2 - 0.25f, 0.4f, s, car->layer);
    AddCarSounds(w, car, s.torque); // the last child: the layout above is what the levels count on
    return car;
}

CarFigures FiguresOf(const CarModel& car) {
    // The car's own driving model, as the drivable template sets it up.
    vehicle::CarController c;
    c.maxspeed = car.maxspeed;
    c.maxEngineTorque = car.torque;
    c.wheelRadius = kWheelRadius;
    CarFigures f;
    f.topSpeed = car.maxspeed;
    const float target = 100 / 3.6f, dt = 0.02f;
    float v = 0, t = 0;
    while (v < target && t < 99) {
        const float a = c.FullThrottleAcceleration(v, car.mass);
        if (a <= 0) {
            t = 99; // it never gets there
            break;
        }
        v += a * dt;
        t += dt;
    }
    f.zeroToHundred = std::min(t, 99.0f);
    // 0.8 of the car's weight in grip is a skittish 1, 1.4 a glued-down 10.
    f.handling = std::clamp(static_cast<int>(std::lround(1 + (car.grip - 0.8f) / 0.6f * 9)), 1, 10);
    return f;
}

std::string FiguresText(const CarFigures& f) {
    char zero[32];
    if (f.zeroToHundred >= 99)
        std::snprintf(zero, sizeof zero, "-");
    else
        std::snprintf(zero, sizeof zero, "%.1f s", static_cast<double>(f.zeroToHundred));
    return "Top speed " + std::to_string(static_cast<int>(std::lround(f.topSpeed))) + " km/h\n0-100 km/h " +
           zero + "\nHandling " + std::to_string(f.handling) + "/10";
}

Entity* BuildCarModel(World& w, const std::string& name, Entity* parent, const CarModel& s) {
    return VehicleModel(w, s.model, name, parent, s.size, &s.color);
}

bool RegisterCarAssets(const std::string& dir) {
    std::shared_ptr<CarData> data = ReadCarData(dir);
    if (!data) return false;
    for (const CarModel& model : data->cars) {
        engine::Assets::RegisterTemplate(CarTemplatePath(model.number), [model](World& w, Entity* parent) {
            return BuildDrivableCar(w, parent, model);
        });
        engine::Assets::RegisterTemplate(
            "Traffic/" + model.model.substr(model.model.rfind('/') + 1), [model](World& w, Entity* parent) {
                return BuildTrafficVehicle(w, parent, model.model, kTrafficCarBox);
            });
    }
    // The bus and the truck are as big as their models.
    for (const char* extra : kTrafficExtras)
        engine::Assets::RegisterTemplate(extra, [path = std::string(extra)](World& w, Entity* parent) {
            return BuildTrafficVehicle(w, parent, path, ExtraSize(path));
        });
    engine::Assets::Register<CarData>(CarData::kAssetPath, data);
    return true;
}

} // namespace content
