// Reading lessons.json and building the lessons' route and road-piece templates from it.
#include "content/CareerLessons.h"
#include "content/ModelKit.h"

#include "content/LessonSignalLink.h"

#include "career/CheckPoint.h"
#include "career/GivePenality.h"
#include "career/GiveReward.h"
#include "career/LevelFinish.h"
#include "career/LevelInfo.h"
#include "career/OverTakeRuleFollowed.h"
#include "career/OverTakingRule.h"
#include "career/RuleAlert.h"
#include "career/RuleFollowed.h"
#include "career/SignalFollowed.h"
#include "career/StopRuleTrigger.h"
#include "career/WarningColliderOnOff.h"
#include "career/WarningPopUp.h"
#include "world/PedestrianCrossing.h"
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"

#include "engine/Assets.h"
#include "engine/JsonNesting.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveType.h"
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace content {

namespace {

using engine::Entity;
using engine::Vector3;
using engine::World;
using json = nlohmann::json;

// --- reading ---------------------------------------------------------------------------------

// Thrown only inside FromJson and caught there: the first fault names its place in the file.
struct Fault {
    std::string what;
};

Vector3 Vec(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw Fault{where + " is not an [x, y, z] vector"};
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

const json& Need(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) throw Fault{where + " has no \"" + key + "\""};
    return *it;
}

float Number(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Fault{where + "." + key + " is not a number"};
    return it->get<float>();
}

std::string Text(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) throw Fault{where + "." + key + " is not a string"};
    return it->get<std::string>();
}

bool Flag(const json& j, const char* key, bool fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw Fault{where + "." + key + " is not true or false"};
    return it->get<bool>();
}

CareerLessons::Placement Place(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault{where + " is not a placement"};
    return {Vec(Need(j, "position", where), where + ".position"), Number(j, "yaw", 0, where)};
}

CareerLessons::Zone ZoneOf(const json& j, const std::string& where) {
    CareerLessons::Zone z;
    z.at = Place(j, where);
    if (j.contains("size")) z.size = Vec(j["size"], where + ".size");
    z.text = Text(j, "text", where);
    return z;
}

const std::set<std::string> kKinds = {"turn", "signal",        "stopLine", "reward",
                                      "fine", "wrongLanePair", "crossing"};

CareerLessons::Piece PieceOf(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault{where + " is not an object"};
    CareerLessons::Piece p;
    p.kind = Text(j, "kind", where);
    if (!kKinds.count(p.kind)) throw Fault{where + ".kind \"" + p.kind + "\" is not a known kind"};
    if (j.contains("size")) p.size = Vec(j["size"], where + ".size");
    p.tag = Text(j, "tag", where);
    if (p.kind == "turn" && p.tag != "Left" && p.tag != "Right")
        throw Fault{where + ".tag must be \"Left\" or \"Right\""};
    p.text = Text(j, "text", where);
    p.poleSearchRadius = Number(j, "poleSearchRadius", p.poleSearchRadius, where);
    if (p.kind == "wrongLanePair") {
        const json& zones = Need(j, "zones", where);
        if (!zones.is_array() || zones.size() != 2) throw Fault{where + ".zones must hold two positions"};
        for (size_t k = 0; k < zones.size(); ++k)
            p.zones.push_back(Vec(zones[k], where + ".zones[" + std::to_string(k) + "]"));
        p.switchAt = Vec(Need(j, "switch", where), where + ".switch");
        if (j.contains("switchSize")) p.switchSize = Vec(j["switchSize"], where + ".switchSize");
    }
    if (p.kind == "crossing") {
        p.zebraAt = Vec(Need(j, "zebra", where), where + ".zebra");
        if (j.contains("zebraSize")) p.zebraSize = Vec(j["zebraSize"], where + ".zebraSize");
    }
    return p;
}

CareerLessons::Lesson LessonOf(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault{where + " is not an object"};
    CareerLessons::Lesson l;
    const json& index = Need(j, "index", where);
    if (!index.is_number_integer()) throw Fault{where + ".index is not a whole number"};
    l.index = index.get<int>();
    l.title = Text(j, "title", where);
    l.speedLimit = static_cast<int>(Number(j, "speedLimit", static_cast<float>(l.speedLimit), where));
    l.maxRules = static_cast<int>(Number(j, "maxRules", 0, where));
    l.start = Place(Need(j, "start", where), where + ".start");
    const json& cps = Need(j, "checkpoints", where);
    if (!cps.is_array() || cps.empty()) throw Fault{where + " needs at least one checkpoint"};
    for (size_t k = 0; k < cps.size(); ++k)
        l.checkpoints.push_back(Place(cps[k], where + ".checkpoints[" + std::to_string(k) + "]"));
    l.finish = Place(Need(j, "finish", where), where + ".finish");
    if (j.contains("alert")) {
        l.alert = ZoneOf(j["alert"], where + ".alert");
        if (l.alert->text.empty()) throw Fault{where + ".alert has no text"};
    }
    if (j.contains("trafficCar")) {
        const json& t = j["trafficCar"];
        const std::string at = where + ".trafficCar";
        CareerLessons::SlowCar car;
        const json& path = Need(t, "path", at);
        if (!path.is_array() || path.size() < 2) throw Fault{at + ".path needs two points or more"};
        for (size_t k = 0; k < path.size(); ++k)
            car.path.push_back(Vec(path[k], at + ".path[" + std::to_string(k) + "]"));
        car.speed = Number(t, "speed", car.speed, at);
        if (t.contains("zoneSize")) car.zoneSize = Vec(t["zoneSize"], at + ".zoneSize");
        if (t.contains("noOvertaking")) car.noOvertaking = ZoneOf(t["noOvertaking"], at + ".noOvertaking");
        l.trafficCar = car;
    }
    if (j.contains("pedestrians")) {
        const json& walkers = j["pedestrians"];
        if (!walkers.is_array()) throw Fault{where + ".pedestrians is not a list"};
        for (size_t k = 0; k < walkers.size(); ++k) {
            const std::string at = where + ".pedestrians[" + std::to_string(k) + "]";
            l.pedestrians.push_back({Vec(Need(walkers[k], "from", at), at + ".from"),
                                     Vec(Need(walkers[k], "to", at), at + ".to")});
        }
    }
    l.night = Flag(j, "night", false, where);
    l.rain = Flag(j, "rain", false, where);
    l.traffic = Flag(j, "traffic", true, where);
    return l;
}

// --- building --------------------------------------------------------------------------------

engine::Quaternion Yaw(float degrees) {
    return engine::QuaternionFromEuler({0, degrees, 0});
}

void Put(Entity* e, const CareerLessons::Placement& at) {
    e->transform.SetPosition(at.position);
    e->transform.SetRotation(Yaw(at.yaw));
}

// A trigger box on the "Checkpoint" layer, which the AI traffic passes through.
Entity* Volume(World& w, const std::string& name, Entity* parent, const Vector3& size) {
    Entity* e = w.CreateEntity(name, parent);
    e->layer = engine::LayerMask::NameToLayer("Checkpoint");
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return e;
}

// A flat painted shape on the road, for the driver to see where a zone or gate is.
Entity* Paint(World& w, const std::string& name, Entity* parent, engine::PrimitiveType shape,
              const Vector3& scale, const Vector3& at, engine::Color c) {
    Entity* e = engine::CreatePrimitive(w, shape, name, parent);
    e->transform.localPosition = at;
    e->transform.localScale = scale;
    if (auto* r = e->GetComponent<engine::MeshRenderer>()) r->material()->SetColor("_Color", c);
    return e;
}

Entity* Particles(World& w, const std::string& name, Entity* parent, engine::Color c) {
    Entity* e = w.CreateEntity(name, parent);
    auto* ps = e->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->main.startColor = c;
    e->SetActive(false);
    return e;
}

Entity* BuildRoute(World& w, Entity* parent, const CareerLessons::Lesson& l) {
    Entity* root = w.CreateEntity("Route" + std::to_string(l.index), parent);
    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = engine::Assets::Load<engine::AudioClip>("Sounds/bonusSound");
    auto* route = root->AddComponent<LevelInfo>();
    route->levelSpeed = l.speedLimit;
    route->maxRules = l.maxRules;

    Entity* group = w.CreateEntity("CheckPoints", root);
    route->checkPoint = group;
    const engine::Color gate(0.2f, 0.6f, 1.0f, 0.6f);
    for (size_t k = 0; k < l.checkpoints.size(); ++k) {
        Entity* cp = Volume(w, "CheckPoint" + std::to_string(k), group, {8, 3, 2});
        Put(cp, l.checkpoints[k]);
        cp->AddComponent<CheckPoint>();
        Paint(w, "Gate", cp, engine::PrimitiveType::Cube, {8, 0.05f, 0.6f}, {0, 0.02f, 0}, gate);
        route->checkPoints.emplace_back(cp);
    }

    // The parking spot at the kerb: the "Parking" trigger ends the lesson, and the engine stops there.
    Entity* finish = Volume(w, "Finish", root, {3, 3, 5});
    finish->tag = "Parking";
    Put(finish, l.finish);
    finish->AddComponent<LevelFinish>();
    Paint(w, "Marker", finish, engine::PrimitiveType::Quad, {3, 5, 1}, {0, 0.03f, 0},
          engine::Color(1, 0.85f, 0.1f, 0.8f))
        ->transform.localRotation = engine::QuaternionFromEuler({90, 0, 0});
    Paint(w, "Arrow", finish, engine::PrimitiveType::Cube, {0.6f, 0.6f, 1.4f}, {0, 3, 0},
          engine::Color(1, 0.85f, 0.1f, 1));
    Particles(w, "Particles", finish, engine::Color(1, 0.85f, 0.1f, 1));
    route->finishLine = finish;

    if (l.alert) {
        Entity* alert = Volume(w, "RuleAlert", root, l.alert->size);
        Put(alert, l.alert->at);
        alert->AddComponent<RuleAlert>()->instructionTxt = l.alert->text;
    }

    if (l.trafficCar) {
        const CareerLessons::SlowCar& slow = *l.trafficCar;
        Entity* pathHolder = w.CreateEntity("SlowCarPath", root);
        auto* path = pathHolder->AddComponent<spline::SplinePath>();
        path->points = slow.path;
        // A kinematic body driven along its path: it pushes, it is not pushed. Tagged as traffic, so
        // ramming it costs what ramming any other car does.
        Entity* car = w.CreateEntity("trafficCar", root);
        car->tag = "TrafficCar";
        car->layer = engine::LayerMask::NameToLayer("TrafficCar");
        car->transform.SetPosition(slow.path.front());
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->mass = 1500;
        car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
        auto* mover = car->AddComponent<spline::SplineMover>();
        mover->path = path;
        mover->speed = slow.speed;
        // A slow delivery van to overtake, as big as its box.
        FittedVehicle(w, "Traffic/DeliveryTruck", "Body", car, {1.8f, 2.2f, 4.2f});
        Entity* zone = Volume(w, "OverTakingZone", car, slow.zoneSize);
        zone->AddComponent<OverTakingRule>();
        route->trafficCar = car;
        if (slow.noOvertaking) {
            Entity* behind = Volume(w, "KeepBehind", root, slow.noOvertaking->size);
            Put(behind, slow.noOvertaking->at);
            behind->AddComponent<OverTakeRuleFollowed>();
        }
    }
    return root;
}

// A traffic light of the zone's own, used when the city has no pole at this approach: one pole that
// its manager gives a go phase in turn.
Entity* StandInPole(World& w, Entity* parent, SignalFollowed* zone) {
    Entity* pole = w.CreateEntity("Pole", parent);
    pole->transform.localPosition = {5.5f, 0, 5};
    auto* lights = pole->AddComponent<TrafficPole>();
    // Facing the learner coming up the lesson's road (-z), its head over the road on its left.
    const SignalLamps lamps = TrafficLightModel(w, pole, 180);
    lights->redLight = lamps.red;
    lights->yellowLight = lamps.yellow;
    lights->greenLight = lamps.green;
    lights->redLight->SetActive(false);
    auto* manager = pole->AddComponent<TrafficManager>();
    manager->poles = {lights};
    manager->timeTakenBetweenTrafficLight = 20;
    zone->redLight = lights->redLight;
    zone->yellowLight = lights->yellowLight;
    zone->greenLight = lights->greenLight;
    return pole;
}

Entity* BuildPiece(World& w, Entity* parent, const std::string& path, const CareerLessons::Piece& p) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (p.kind == "wrongLanePair") {
        Entity* root = w.CreateEntity(name, parent);
        Entity* first = Volume(w, "WrongLane0", root, p.size);
        first->transform.localPosition = p.zones[0];
        first->AddComponent<WarningPopUp>();
        Entity* second = Volume(w, "WrongLane1", root, p.size);
        second->transform.localPosition = p.zones[1];
        second->AddComponent<WarningPopUp>();
        second->SetActive(false);
        Entity* change = Volume(w, "LaneSwitch", root, p.switchSize);
        change->transform.localPosition = p.switchAt;
        auto* swap = change->AddComponent<WarningColliderOnOff>();
        swap->colliders = {first, second};
        return root;
    }
    Entity* e = Volume(w, name, parent, p.size);
    const engine::Color line(1, 1, 1, 0.9f);
    if (p.kind == "turn") {
        e->tag = p.tag;
        e->AddComponent<RuleFollowed>();
    } else if (p.kind == "signal") {
        auto* zone = e->AddComponent<SignalFollowed>();
        auto* link = e->AddComponent<LessonSignalLink>();
        link->searchRadius = p.poleSearchRadius;
        link->ownPole = StandInPole(w, e, zone);
    } else if (p.kind == "stopLine") {
        e->AddComponent<StopRuleTrigger>();
        Paint(w, "Line", e, engine::PrimitiveType::Cube, {p.size.x, 0.05f, 0.4f}, {0, 0.02f, p.size.z / 2},
              line);
    } else if (p.kind == "reward") {
        e->AddComponent<GiveReward>()->popupText = p.text;
        Paint(w, "Coins", e, engine::PrimitiveType::Cylinder, {0.8f, 0.1f, 0.8f}, {0, 1, 0},
              engine::Color(1, 0.8f, 0.1f, 1));
    } else if (p.kind == "fine") {
        e->AddComponent<GivePenality>()->ruleTxt = p.text;
    } else if (p.kind == "crossing") {
        auto* crossing = e->AddComponent<PedestrianCrossing>();
        crossing->zebraCentre = p.zebraAt;
        crossing->zebraSize = p.zebraSize;
        // The zebra's bars run along the road, a bar's width apart, across the whole of it.
        Entity* zebra = w.CreateEntity("Zebra", e);
        zebra->transform.localPosition = p.zebraAt;
        const float bar = 0.5f;
        const int bars = std::max(1, static_cast<int>(p.zebraSize.x / (2 * bar)));
        for (int k = 0; k < bars; ++k) {
            const float x = -p.zebraSize.x / 2 + bar * (2 * static_cast<float>(k) + 1);
            Paint(w, "Bar" + std::to_string(k), zebra, engine::PrimitiveType::Cube,
                  {bar, 0.05f, p.zebraSize.z}, {x, 0.02f, 0}, line);
        }
    }
    return e;
}

} // namespace

std::shared_ptr<CareerLessons> CareerLessons::FromJson(const std::string& text, std::string* error) {
    if (!engine::JsonNestedWithin(text)) {
        if (error) *error = "nested more than " + std::to_string(engine::kMaxJsonNesting) + " levels deep";
        return nullptr;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    auto out = std::make_shared<CareerLessons>();
    try {
        const json& pieces = Need(j, "pieces", "the file");
        if (!pieces.is_object()) throw Fault{"\"pieces\" is not an object"};
        for (auto it = pieces.begin(); it != pieces.end(); ++it)
            out->pieces[it.key()] = PieceOf(it.value(), "pieces[\"" + it.key() + "\"]");
        const json& lessons = Need(j, "lessons", "the file");
        if (!lessons.is_array() || lessons.empty()) throw Fault{"\"lessons\" is not a list of lessons"};
        for (size_t k = 0; k < lessons.size(); ++k) {
            Lesson l = LessonOf(lessons[k], "lessons[" + std::to_string(k) + "]");
            if (l.index != static_cast<int>(k))
                throw Fault{"lessons[" + std::to_string(k) + "] has index " + std::to_string(l.index) +
                            "; lessons are listed by index from 0"};
            out->lessons.push_back(std::move(l));
        }
    } catch (const Fault& f) {
        if (error) *error = f.what;
        return nullptr;
    }
    return out;
}

std::shared_ptr<CareerLessons> CareerLessons::Get() {
    return engine::Assets::Load<CareerLessons>(kAssetPath);
}

std::string CareerLessons::RoutePath(int index) {
    return "Routes/Level" + std::to_string(index);
}

void CareerLessons::Register(const std::shared_ptr<CareerLessons>& lessons) {
    engine::Assets::Register<CareerLessons>(kAssetPath, lessons);
    // The templates hold the record itself, so a later registration does not change them.
    for (const Lesson& l : lessons->lessons) {
        const size_t at = static_cast<size_t>(l.index);
        engine::Assets::RegisterTemplate(RoutePath(l.index), [lessons, at](World& w, Entity* parent) {
            return BuildRoute(w, parent, lessons->lessons[at]);
        });
    }
    for (const auto& [path, piece] : lessons->pieces) {
        const std::string key = path;
        engine::Assets::RegisterTemplate(key, [lessons, key](World& w, Entity* parent) {
            return BuildPiece(w, parent, key, lessons->pieces.at(key));
        });
    }
}

} // namespace content
