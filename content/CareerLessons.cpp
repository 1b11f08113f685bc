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
#include "effects/ArrowEffect.h"
#include "effects/FlareAnim1.h"
#include "world/PedestrianCrossing.h"
#include "world/TrafficManager.h"
#include "world/TrafficPole.h"

#include "engine/Assets.h"
#include "engine/JsonReader.h"
#include "engine/QualitySettings.h"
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
#include <set>

namespace content {

namespace {

using engine::Entity;
using engine::Vector3;
using engine::World;

// --- reading ---------------------------------------------------------------------------------

using engine::JsonIn;

// Every place and size in a lesson lies within the town; anything beyond is a typing error.
constexpr float kMaxMetres = 100000;

// Positions and sizes in the lessons file all come through here, so the kMaxMetres limit applies
// to each of them. The fallback stands in for a missing key.
Vector3 Vec(const JsonIn& j, const Vector3& fallback = Vector3(0)) {
    return j.Vec3(fallback, kMaxMetres);
}

// A box size: each side above 0.
Vector3 Size(const JsonIn& j, const Vector3& fallback) {
    const Vector3 v = Vec(j, fallback);
    // Only a size written in the file is checked; a missing one takes the caller's fallback
    // without complaint. The test is a negated "all sides above 0", so one zero or negative side
    // is enough to fail it.
    if (j.Present() && !(v.x > 0 && v.y > 0 && v.z > 0)) j.Fault("expected a size [w, h, d] above 0");
    // A faulty size is still returned and reading goes on. FromJson looks at the collected faults
    // at the end and then drops the whole record.
    return v;
}

CareerLessons::Placement Place(const JsonIn& j) {
    // Anything but an object gives a placement at the origin with yaw 0, and no keys are looked up
    // in it.
    if (!j.ExpectObject()) return {};
    return {Vec(j.Need("position")), j["yaw"].Float(0, -3600, 3600)};
}

CareerLessons::Zone ZoneOf(const JsonIn& j) {
    CareerLessons::Zone z;
    // The zone's position and yaw stand beside its size and text, not in a nested placement, so
    // the same object is handed to Place.
    z.at = Place(j);
    // The struct's own initial value serves as the fallback, so a zone without "size" stays 7 by 3
    // by 4. The same pattern is used for the other optional sizes, which keeps the defaults in the
    // header alone.
    z.size = Size(j["size"], z.size);
    z.text = j["text"].String();
    return z;
}

CareerLessons::Piece PieceOf(const JsonIn& j) {
    CareerLessons::Piece p;
    if (!j.ExpectObject()) return p;
    // These names must match the ones BuildPiece compares against. A kind listed here without a
    // branch there would build a plain trigger box with no rule on it.
    p.kind = j.Need("kind").OneOf(
        {"turn", "signal", "stopLine", "reward", "fine", "wrongLanePair", "crossing"}, "");
    p.size = Size(j["size"], p.size);
    // A turn needs one of exactly two tags because BuildPiece copies it onto the trigger entity.
    // The other kinds may carry any tag, which BuildPiece does not read.
    p.tag = p.kind == "turn" ? j.Need("tag").OneOf({"Left", "Right"}, "") : j["tag"].String();
    p.text = j["text"].String();
    p.poleSearchRadius = j["poleSearchRadius"].Positive(p.poleSearchRadius, 1000);
    if (p.kind == "wrongLanePair") {
        const JsonIn zones = j.Need("zones");
        // BuildPiece indexes zones[0] and zones[1] without checking, so a list of any other length
        // has to fault here.
        if (zones.Present() && (!zones.IsArray() || zones.Size() != 2)) zones.Fault("expected two positions");
        // The cap at two keeps an overlong list, already reported above, from adding further
        // boxes.
        for (size_t k = 0; k < zones.Size() && k < 2; ++k)
            p.zones.push_back(Vec(zones[k]));
        p.switchAt = Vec(j.Need("switch"));
        p.switchSize = Size(j["switchSize"], p.switchSize);
    }
    if (p.kind == "crossing") {
        // The zebra's place must be given for a crossing, while its size may be left out and is
        // then 14 by 0.05 by 4.
        p.zebraAt = Vec(j.Need("zebra"));
        p.zebraSize = Size(j["zebraSize"], p.zebraSize);
    }
    return p;
}

CareerLessons::Lesson LessonOf(const JsonIn& j) {
    CareerLessons::Lesson l;
    if (!j.ExpectObject()) return l;
    // The fallback of -1 equals no list position, so a lesson without a usable index also fails
    // the comparison in FromJson.
    l.index = j.Need("index").Count(-1, 1000);
    l.title = j["title"].String();
    l.speedLimit = j["speedLimit"].Int(l.speedLimit, 5, 200);
    l.maxRules = j["maxRules"].Count(0, 1000);
    l.start = Place(j.Need("start"));
    const JsonIn cps = j.Need("checkpoints");
    if (cps.Present() && (!cps.IsArray() || cps.Size() == 0)) cps.Fault("expected at least one checkpoint");
    // The IsArray test keeps a value of the wrong type, which can still have a size, from being
    // walked by number.
    for (size_t k = 0; k < cps.Size() && cps.IsArray(); ++k)
        l.checkpoints.push_back(Place(cps[k]));
    l.finish = Place(j.Need("finish"));
    if (const JsonIn alert = j["alert"]; alert.Present()) {
        l.alert = ZoneOf(alert);
        // The text is checked here and not in ZoneOf because the slow car's noOvertaking zone is
        // read by the same function and needs no text.
        if (l.alert->text.empty()) alert["text"].Fault("expected the alert's text");
    }
    if (const JsonIn t = j["trafficCar"]; t.Present() && t.ExpectObject()) {
        CareerLessons::SlowCar car;
        const JsonIn path = t.Need("path");
        // BuildRoute puts the car at path.front(), so an empty path must not get through; two
        // points are asked for so that there is a stretch to drive.
        if (path.Present() && path.ExpectList(2))
            for (size_t k = 0; k < path.Size(); ++k)
                car.path.push_back(Vec(path[k]));
        car.speed = t["speed"].Positive(car.speed, 50);
        car.zoneSize = Size(t["zoneSize"], car.zoneSize);
        // Without this key the optional stays empty, and BuildRoute then makes no KeepBehind zone.
        if (t.Has("noOvertaking")) car.noOvertaking = ZoneOf(t["noOvertaking"]);
        l.trafficCar = car;
    }
    if (const JsonIn walkers = j["pedestrians"]; walkers.Present() && walkers.ExpectList())
        for (size_t k = 0; k < walkers.Size(); ++k) {
            const JsonIn w = walkers[k];
            if (w.ExpectObject()) l.pedestrians.push_back({Vec(w.Need("from")), Vec(w.Need("to"))});
        }
    l.night = j["night"].Bool(false);
    l.rain = j["rain"].Bool(false);
    // Traffic is on unless the lesson turns it off, the opposite of night and rain.
    l.traffic = j["traffic"].Bool(true);
    return l;
}

// --- building --------------------------------------------------------------------------------

engine::Quaternion Yaw(float degrees) {
    return engine::QuaternionFromEuler({0, degrees, 0});
}

// Used for what lessons.json places in town coordinates: gates, finish and zones. The parts of a
// road piece are set through localPosition instead, so they follow the piece wherever it is put.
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
    // Callers get the entity back to turn it or add to it; a primitive without a renderer is
    // simply left uncoloured.
    if (auto* r = e->GetComponent<engine::MeshRenderer>()) r->material()->SetColor("_Color", c);
    return e;
}

Entity* Particles(World& w, const std::string& name, Entity* parent, engine::Color c) {
    Entity* e = w.CreateEntity(name, parent);
    auto* ps = e->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->main.startColor = c;
    // The entity is off and playOnAwake is false, so nothing is emitted until other code shows and
    // plays it.
    e->SetActive(false);
    return e;
}

// Builds one lesson's route under a single root, whose LevelInfo holds the limits and points at
// the gates, the finish and the slow car made below. Alert and slow car appear only if the lesson
// has them.
Entity* BuildRoute(World& w, Entity* parent, const CareerLessons::Lesson& l) {
    Entity* root = w.CreateEntity("Route" + std::to_string(l.index), parent);
    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = engine::Assets::Load<engine::AudioClip>("Sounds/bonusSound");
    auto* route = root->AddComponent<LevelInfo>();
    route->levelSpeed = l.speedLimit;
    route->maxRules = l.maxRules;

    Entity* group = w.CreateEntity("CheckPoints", root);
    // Two fields with similar names: checkPoint is the parent of all gates, checkPoints the list
    // of single gates filled in the loop below.
    route->checkPoint = group;
    const engine::Color gate(0.2f, 0.6f, 1.0f, 0.6f);
    // The route's moving marks cost a little each frame: none at the lowest quality.
    const bool fancy = engine::QualitySettings::GetQualityLevel() > 0;
    for (size_t k = 0; k < l.checkpoints.size(); ++k) {
        Entity* cp = Volume(w, "CheckPoint" + std::to_string(k), group, {8, 3, 2});
        Put(cp, l.checkpoints[k]);
        cp->AddComponent<CheckPoint>();
        Paint(w, "Gate", cp, engine::PrimitiveType::Cube, {8, 0.05f, 0.6f}, {0, 0.02f, 0}, gate);
        // Arrows painted through each gate run the way to drive (from the second-lowest quality up).
        if (fancy) {
            Entity* arrows = Paint(w, "RouteArrows", cp, engine::PrimitiveType::Quad, {2.4f, 7, 1},
                                   {0, 0.04f, 0}, engine::Color(1, 1, 1, 0.85f));
            // The turn of 90 degrees about x lays the quad flat, so its side of 7 runs along the
            // gate's z axis, 3.5 m before and behind the middle of a trigger only 2 m deep.
            arrows->transform.localRotation = engine::QuaternionFromEuler({90, 0, 0});
            if (auto* r = arrows->GetComponent<engine::MeshRenderer>())
                r->material()->SetTexture(ArrowEffect::kTextureProperty, "arrow");
            arrows->AddComponent<ArrowEffect>()->speed = 0.012f;
        }
        // The gates keep the order of lessons.json, so list position k is the entity CheckPoint k.
        route->checkPoints.emplace_back(cp);
    }

    // The parking spot at the kerb: the "Parking" trigger ends the lesson, and the engine stops there.
    Entity* finish = Volume(w, "Finish", root, {3, 3, 5});
    finish->tag = "Parking";
    Put(finish, l.finish);
    finish->AddComponent<LevelFinish>();
    // The marker covers the same 3 by 5 m as the trigger, so the paint shows where the lesson
    // ends. Paint returns the entity, which lets the quad be laid flat in the same statement.
    Paint(w, "Marker", finish, engine::PrimitiveType::Quad, {3, 5, 1}, {0, 0.03f, 0},
          engine::Color(1, 0.85f, 0.1f, 0.8f))
        ->transform.localRotation = engine::QuaternionFromEuler({90, 0, 0});
    Paint(w, "Arrow", finish, engine::PrimitiveType::Cube, {0.6f, 0.6f, 1.4f}, {0, 3, 0},
          engine::Color(1, 0.85f, 0.1f, 1));
    Particles(w, "Particles", finish, engine::Color(1, 0.85f, 0.1f, 1));
    // Four lamps round the bay blink in pairs, so the finish shows from afar.
    if (fancy) {
        Entity* lamps = w.CreateEntity("Flares", finish);
        auto* blink = lamps->AddComponent<FlareAnim1>();
        const engine::Color glow(1, 0.55f, 0.1f, 1);
        // Neighbouring entries are diagonal opposites: 0 and 1 are front left and back right, 2
        // and 3 the other diagonal. Each corner lies 0.4 m outside the 3 by 5 m bay (1.9 against
        // 1.5, 2.9 against 2.5). The lamps join the Flares list in this order, so reordering
        // changes which ones are neighbours there.
        const Vector3 corners[] = {
            {-1.9f, 0.5f, 2.9f}, {1.9f, 0.5f, -2.9f}, {1.9f, 0.5f, 2.9f}, {-1.9f, 0.5f, -2.9f}};
        for (int i = 0; i < 4; ++i) {
            // With corner height 0.5 the post is centred at 0.25 and reaches up to 0.75. The lamp,
            // centred at 0.85 with a radius of 0.17, starts at 0.68, so it sits on the post
            // without a gap.
            Paint(w, "FlarePost" + std::to_string(i), lamps, engine::PrimitiveType::Cube, {0.12f, 1, 0.12f},
                  corners[i] - Vector3(0, 0.25f, 0), engine::Color(0.2f, 0.2f, 0.22f, 1));
            Entity* flare = Paint(w, "Flare" + std::to_string(i), lamps, engine::PrimitiveType::Sphere,
                                  {0.34f, 0.34f, 0.34f}, corners[i] + Vector3(0, 0.35f, 0), glow);
            if (auto* r = flare->GetComponent<engine::MeshRenderer>())
                r->material()->SetColor("_EmissionColor", glow);
            blink->Flares.emplace_back(flare);
        }
    }
    route->finishLine = finish;

    if (l.alert) {
        Entity* alert = Volume(w, "RuleAlert", root, l.alert->size);
        Put(alert, l.alert->at);
        alert->AddComponent<RuleAlert>()->instructionTxt = l.alert->text;
    }

    if (l.trafficCar) {
        const CareerLessons::SlowCar& slow = *l.trafficCar;
        // The path hangs on a holder of its own under the route and not under the car, which moves
        // along it.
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
        // Being a child of the car, this zone travels with it. The default length of 9 leaves 2.4
        // m in front of and behind the 4.2 m car.
        Entity* zone = Volume(w, "OverTakingZone", car, slow.zoneSize);
        zone->AddComponent<OverTakingRule>();
        route->trafficCar = car;
        if (slow.noOvertaking) {
            // Unlike the overtaking zone, this one belongs to the route's root and stays where the
            // lesson puts it while the car drives on.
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
    // The place is relative to the signal zone: 5.5 m to its side and 5 m further along the lane.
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
    // The zone is given the same lamp entities as the pole, so what it looks at is what the
    // manager switches.
    zone->redLight = lights->redLight;
    zone->yellowLight = lights->yellowLight;
    zone->greenLight = lights->greenLight;
    return pole;
}

Entity* BuildPiece(World& w, Entity* parent, const std::string& path, const CareerLessons::Piece& p) {
    // The entity takes the last part of the template path: "A/B/Turn" becomes "Turn". Without a
    // slash rfind gives npos, adding 1 wraps to 0, and the whole key is used.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (p.kind == "wrongLanePair") {
        // This kind returns early because its root is only a holder: the piece's size goes to both
        // warning boxes, and the switch has a size of its own.
        Entity* root = w.CreateEntity(name, parent);
        Entity* first = Volume(w, "WrongLane0", root, p.size);
        first->transform.localPosition = p.zones[0];
        first->AddComponent<WarningPopUp>();
        Entity* second = Volume(w, "WrongLane1", root, p.size);
        second->transform.localPosition = p.zones[1];
        second->AddComponent<WarningPopUp>();
        // The pair starts with only the first box active. Both are handed to the lane switch
        // below, first one first.
        second->SetActive(false);
        Entity* change = Volume(w, "LaneSwitch", root, p.switchSize);
        change->transform.localPosition = p.switchAt;
        auto* swap = change->AddComponent<WarningColliderOnOff>();
        swap->colliders = {first, second};
        return root;
    }
    // For the remaining kinds the piece itself is the trigger box, and the branches add the rule
    // component and any paint to it.
    Entity* e = Volume(w, name, parent, p.size);
    const engine::Color line(1, 1, 1, 0.9f);
    if (p.kind == "turn") {
        e->tag = p.tag;
        e->AddComponent<RuleFollowed>();
    } else if (p.kind == "signal") {
        auto* zone = e->AddComponent<SignalFollowed>();
        auto* link = e->AddComponent<LessonSignalLink>();
        link->searchRadius = p.poleSearchRadius;
        // The pole is built for every signal zone and handed to the link, which also gets the
        // radius within which to search for one of the city's.
        link->ownPole = StandInPole(w, e, zone);
    } else if (p.kind == "stopLine") {
        e->AddComponent<StopRuleTrigger>();
        // The line is as wide as the zone and lies at its far edge along the lane: with a depth of
        // 4 it is painted at z = 2.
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
        // Each bar takes twice its width, so a zebra 14 m wide gets 14 bars. The cast drops a
        // leftover part, and max keeps one bar on a zebra narrower than a metre.
        const int bars = std::max(1, static_cast<int>(p.zebraSize.x / (2 * bar)));
        for (int k = 0; k < bars; ++k) {
            // Gives the bar's centre, counted from the zebra's left edge. For 14 m, bar 0 is at -7
            // + 0.5 = -6.5 and bar 13 at -7 + 13.5 = 6.5, so the row is centred.
            const float x = -p.zebraSize.x / 2 + bar * (2 * static_cast<float>(k) + 1);
            Paint(w, "Bar" + std::to_string(k), zebra, engine::PrimitiveType::Cube,
                  {bar, 0.05f, p.zebraSize.z}, {x, 0.02f, 0}, line);
        }
    }
    return e;
}

} // namespace

std::shared_ptr<CareerLessons> CareerLessons::FromJson(const std::string& text, std::string* error) {
    // All or nothing: the catalogue's lesson numbers refer to these by index, so a lesson left out
    // would shift every one after it.
    engine::JsonFaults faults(kFileName);
    // Parsing reports into the same fault list as the field checks, so a text that cannot be
    // parsed skips the block below and is refused by the common test at the end.
    std::optional<engine::JsonData> doc = engine::ParseJsonDocument(text, faults);
    auto out = std::make_shared<CareerLessons>();
    if (doc) {
        const JsonIn j(*doc, faults);
        const JsonIn pieces = j.Need("pieces");
        if (pieces.Present() && pieces.ExpectObject())
            for (const std::string& key : pieces.Keys())
                out->pieces[key] = PieceOf(pieces[key]);
        const JsonIn lessons = j.Need("lessons");
        if (lessons.Present() && lessons.ExpectList(1))
            for (size_t k = 0; k < lessons.Size(); ++k) {
                Lesson l = LessonOf(lessons[k]);
                // Register and the scene look lessons up by index in this list, so index and
                // position must agree. An index of 3 on the third entry, where k is 2, is a fault.
                if (l.index != static_cast<int>(k))
                    lessons[k]["index"].Fault("is " + std::to_string(l.index) +
                                              "; lessons are listed by index from 0");
                out->lessons.push_back(std::move(l));
            }
    }
    // One fault anywhere refuses the whole file. Only the first reason is passed on, and error may
    // be null if the caller does not want it.
    if (!faults.Empty()) {
        if (error) *error = faults.FirstReason();
        return nullptr;
    }
    return out;
}

std::shared_ptr<CareerLessons> CareerLessons::Get() {
    // Looks up what Register stored under the same path, so it has to run after the lessons are
    // registered.
    return engine::Assets::Load<CareerLessons>(kAssetPath);
}

std::string CareerLessons::RoutePath(int index) {
    // Index 3 gives "Routes/Level3". RegisterCareerAssets compares the catalogue's levelsInfo with
    // this form, so a change here must be made in the catalogue too.
    return "Routes/Level" + std::to_string(index);
}

void CareerLessons::Register(const std::shared_ptr<CareerLessons>& lessons) {
    engine::Assets::Register<CareerLessons>(kAssetPath, lessons);
    // The templates hold the record itself, so a later registration does not change them.
    for (const Lesson& l : lessons->lessons) {
        // The index serves as the position in the list, which holds for records from FromJson
        // because it refuses any other numbering.
        const size_t at = static_cast<size_t>(l.index);
        // The template captures the shared pointer and the position by value, so the record lives
        // as long as the template does. A reference to the loop's lesson would not keep it alive.
        engine::Assets::RegisterTemplate(RoutePath(l.index), [lessons, at](World& w, Entity* parent) {
            return BuildRoute(w, parent, lessons->lessons[at]);
        });
    }
    for (const auto& [path, piece] : lessons->pieces) {
        // The template gets a copy of the key and looks the piece up in the captured record each
        // time it builds. The key comes from that same map, so at() finds it as long as the record
        // is left unchanged.
        const std::string key = path;
        engine::Assets::RegisterTemplate(key, [lessons, key](World& w, Entity* parent) {
            return BuildPiece(w, parent, key, lessons->pieces.at(key));
        });
    }
}

} // namespace content
