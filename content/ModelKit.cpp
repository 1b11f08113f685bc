// ModelKit: placing models and lighting their lamps.
#include "content/ModelKit.h"

#include "content/ModelNodes.h"

#include "world/WalkCycle.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Models.h"
#include "engine/render/PrimitiveType.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iterator>

namespace content {

namespace {

// How much bigger a lit copy is than its lens: enough to cover it, too little to be seen as bigger.
constexpr float kGlowGrowth = 1.12f;
constexpr const char* kTrafficLightModel = "Town/TrafficLight";
constexpr const char* kPersonModel = "People/Pedestrian";
// Metres from the camera beyond which scenery with a far look shows it.
constexpr float kFarLookDistance = 130;

// The nodes of a road vehicle that stay entities of their own.
const std::vector<std::string>& VehicleParts() {
    // The lambda fills the list once, on the first call, and later calls share it by reference.
    // VehicleModel passes it to InstantiateMerged as the nodes to keep apart, so a part the game
    // must move, light or paint has to be listed here for FindParts to find it.
    static const std::vector<std::string> parts = [] {
        using namespace nodes;
        std::vector<std::string> p = {kBody, kGlass};
        for (const char* n : kWheels)
            p.push_back(n);
        // With body, glass, four wheels and two wipers, plus five light nodes for each of the two
        // sides, the list comes to 18 names. Mirrors, bumpers and plates are absent because they
        // are folded in.
        p.insert(p.end(), {kWipers[0], kWipers[1]});
        for (int side = 0; side < 2; ++side)
            p.insert(p.end(), {kHeadLights[side], kBrakeLights[side], kIndicators[side],
                               kIndicatorLamps[side][0], kIndicatorLamps[side][1]});
        return p;
    }();
    return parts;
}

} // namespace

std::shared_ptr<engine::Model> ModelAt(const std::string& path) {
    return engine::Models::Load(path);
}

engine::Vector3 FitScale(const engine::Model& m, engine::Vector3 size) {
    const engine::Vector3 s = m.Size();
    // An axis of 0.0001 or less keeps a scale of 1, which avoids dividing by zero for a flat
    // model. Otherwise a wanted 4.5 over a model's 3 gives 1.5.
    auto axis = [](float want, float have) { return have > 1e-4f ? want / have : 1.0f; };
    return {axis(size.x, s.x), axis(size.y, s.y), axis(size.z, s.z)};
}

engine::Entity* PlaceScenery(engine::World& w, const std::string& path, const std::string& name,
                             engine::Entity* parent, engine::Vector3 position, float yaw,
                             engine::Vector3 scale) {
    std::shared_ptr<engine::Model> model = ModelAt(path);
    // The empty list asks for no node to be kept apart, so nothing inside the result can be moved
    // on its own afterwards.
    engine::Entity* e = model->InstantiateMerged(w, name, parent, {});
    e->transform.localPosition = position;
    e->transform.localRotation = engine::QuaternionFromEuler({0, yaw, 0});
    e->transform.localScale = scale;
    return e;
}

engine::Entity* VehicleModel(engine::World& w, const std::string& path, const std::string& name,
                             engine::Entity* parent, engine::Vector3 size, const engine::Color* paint) {
    std::shared_ptr<engine::Model> model = ModelAt(path);
    if (model->standIn) {
        // The marked box, the car's size, as the body the paint code looks for.
        engine::Entity* root = w.CreateEntity(name, parent);
        engine::Entity* body = model->InstantiateMerged(w, nodes::kBody, root, {});
        body->transform.localScale = FitScale(*model, size);
        if (auto* r = body->GetComponent<engine::MeshRenderer>(); r && paint) r->material()->SetColor(*paint);
        return root;
    }
    engine::Entity* root = model->InstantiateMerged(w, name, parent, VehicleParts());
    // The body first: the garage and the levels paint the first child's renderer.
    engine::Entity* body = root->Find(nodes::kBody);
    if (body) body->SetAsFirstSibling();
    // Its own paint, exactly the data's colour (the file holds it as a linear colour).
    if (auto* r = body ? body->GetComponent<engine::MeshRenderer>() : nullptr; r && paint)
        r->material()->SetColor(*paint);
    return root;
}

engine::Entity* FittedVehicle(engine::World& w, const std::string& path, const std::string& name,
                              engine::Entity* parent, engine::Vector3 size, const engine::Color* paint) {
    std::shared_ptr<engine::Model> model = ModelAt(path);
    engine::Entity* root = VehicleModel(w, path, name, parent, size, paint);
    if (!model->standIn) root->transform.localScale = FitScale(*model, size);
    return root;
}

SignalLamps TrafficLightModel(engine::World& w, engine::Entity* parent, float yaw) {
    using namespace nodes;
    std::shared_ptr<engine::Model> model = ModelAt(kTrafficLightModel);
    // The three lenses are kept as entities so that FindParts can find them below and AddLampGlow
    // can copy their meshes and poses.
    engine::Entity* light = model->InstantiateMerged(w, "TrafficLight", parent,
                                                     {kSignalLamps[0], kSignalLamps[1], kSignalLamps[2]});
    light->transform.localRotation = engine::QuaternionFromEuler({0, yaw, 0});
    // These names, the glow colours and kSignalLamps are all read with the same index k, so the
    // three must keep the order red, yellow, green.
    const char* names[3] = {"redLight", "yellowLight", "greenLight"};
    const engine::Color glow[3] = {{1.0f, 0.12f, 0.08f, 1}, {1.0f, 0.75f, 0.1f, 1}, {0.15f, 1.0f, 0.35f, 1}};
    engine::Entity* lit[3] = {};
    for (int k = 0; k < 3; ++k) {
        // The groups hang from `parent` and not from the turned `light`. AddLampGlow copies world
        // poses, so the light has to be turned before this loop for the copies to land on the
        // lenses.
        engine::Entity* group = w.CreateEntity(names[k], parent);
        AddLampGlow(w, group, FindParts(light, {kSignalLamps[k]}), glow[k]);
        // A light whose model has no such lens still shows its colour where the head would be.
        if (group->ChildCount() == 0) {
            // No children means that the lens node was not found, or that AddLampGlow skipped it
            // for want of a mesh or renderer. The spheres then sit at heights 5.0, 4.55 and 4.1
            // for red, yellow and green.
            engine::Entity* dot = engine::CreatePrimitive(w, engine::PrimitiveType::Sphere, "Lamp", group);
            dot->transform.localPosition = {0, 5.0f - 0.45f * static_cast<float>(k), 0.3f};
            dot->transform.localScale = engine::Vector3(0.4f);
            dot->GetComponent<engine::MeshRenderer>()->material()->SetColor("_EmissionColor", glow[k]);
        }
        group->SetActive(k == 0);
        lit[k] = group;
    }
    return {lit[0], lit[1], lit[2]};
}

// The colours depend on `look` alone, so the same number gives the same person each time.
engine::Entity* PersonModel(engine::World& w, const std::string& name, engine::Entity* parent, uint32_t look,
                            engine::Entity* walker) {
    using namespace nodes;
    static const engine::Color shirts[] = {
        {0.85f, 0.2f, 0.18f, 1}, {0.2f, 0.45f, 0.8f, 1},   {0.25f, 0.65f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1},
        {0.92f, 0.92f, 0.9f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.55f, 0.3f, 0.7f, 1}};
    static const engine::Color trousers[] = {{0.15f, 0.2f, 0.35f, 1},
                                             {0.1f, 0.1f, 0.12f, 1},
                                             {0.45f, 0.45f, 0.48f, 1},
                                             {0.45f, 0.32f, 0.2f, 1},
                                             {0.7f, 0.62f, 0.45f, 1}};
    static const engine::Color hair[] = {{0.08f, 0.06f, 0.05f, 1},
                                         {0.35f, 0.22f, 0.12f, 1},
                                         {0.85f, 0.7f, 0.4f, 1},
                                         {0.6f, 0.6f, 0.6f, 1},
                                         {0.55f, 0.25f, 0.12f, 1}};
    std::shared_ptr<engine::Model> model = ModelAt(kPersonModel);
    engine::Entity* person =
        model->standIn
            ? model->InstantiateMerged(w, name, parent, {})
            : model->InstantiateMerged(w, name, parent, {kBody, kArms[0], kArms[1], kLegs[0], kLegs[1]});
    if (model->standIn) person->transform.localScale = FitScale(*model, {0.5f, 1.75f, 0.3f});
    // The product wraps at 32 bits, and the odd factor spreads neighbouring looks over the whole
    // range. Each colour then reads from a different bit position, so shirt, trousers and hair
    // don't change in step. Look 0 takes the first entry of each table; look 1 gives 2654435761,
    // hence shirt 5, trousers 4 and hair 3, counted from 0.
    const uint32_t mix = look * 2654435761u;
    engine::SetModelMaterialColor(person, "Shirt", shirts[mix % std::size(shirts)]);
    engine::SetModelMaterialColor(person, "Trousers", trousers[(mix >> 8) % std::size(trousers)]);
    engine::SetModelMaterialColor(person, "Hair", hair[(mix >> 16) % std::size(hair)]);
    // The cycle goes on the walker, the entity that moves, and is given the limbs found under the
    // person. FindParts keeps the order asked, so left comes before right when both are there.
    if (walker && !model->standIn) {
        auto* cycle = walker->AddComponent<WalkCycle>();
        for (engine::Entity* leg : FindParts(person, {kLegs[0], kLegs[1]}))
            cycle->legs.emplace_back(leg);
        for (engine::Entity* arm : FindParts(person, {kArms[0], kArms[1]}))
            cycle->arms.emplace_back(arm);
    }
    return person;
}

// Finds the group for this parent, model and paint, or appends a new one. The reference points
// into groups_, so it holds only until the next group is added; both callers use it at once.
SceneryBatch::Group& SceneryBatch::GroupFor(engine::Entity* parent, const std::string& path,
                                            const std::string& material, const engine::Color& colour) {
    // Alpha is left out, so two paints that differ only in alpha share a group and the first one's
    // colour is used.
    auto same = [](const engine::Color& a, const engine::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    // Few groups a parent: a look back through them beats a map, and keeps the order.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        if (it->parent == parent && it->path == path && it->material == material &&
            (material.empty() || same(it->colour, colour)))
            return *it;
    groups_.push_back({parent, path, material, colour, {}});
    return groups_.back();
}

void SceneryBatch::Add(engine::Entity* parent, const std::string& path, engine::Vector3 position, float yaw,
                       engine::Vector3 scale) {
    // An empty material marks the group as unpainted, and its white is then never compared. The
    // matrix, read from the right, scales the copy, turns it and then moves it to its place in the
    // parent's space.
    GroupFor(parent, path, "", engine::Color::White())
        .placements.push_back(glm::translate(engine::Matrix4(1), position) *
                              glm::mat4_cast(engine::QuaternionFromEuler({0, yaw, 0})) *
                              glm::scale(engine::Matrix4(1), scale));
    ++copies_;
}

// Painted copies take no scale. Each different colour makes a group of its own, and so an entity
// of its own in Flush.
void SceneryBatch::AddPainted(engine::Entity* parent, const std::string& path, const std::string& material,
                              const engine::Color& colour, engine::Vector3 position, float yaw) {
    GroupFor(parent, path, material, colour)
        .placements.push_back(glm::translate(engine::Matrix4(1), position) *
                              glm::mat4_cast(engine::QuaternionFromEuler({0, yaw, 0})));
    ++copies_;
}

namespace {

// A model with one material in another paint, made once per model, material and paint: its baked
// meshes are kept with it, so the next town built reuses them. Held while its source model is the
// one loaded for the path.
std::shared_ptr<engine::Model> Painted(const std::shared_ptr<engine::Model>& model,
                                       const std::string& material, const engine::Color& colour) {
    struct Entry {
        // Held weakly so that this cache does not keep the source loaded. Once the source is gone,
        // lock() gives null and the entry can't match a live model, even one loaded again from the
        // same path.
        std::weak_ptr<engine::Model> source;
        std::string material;
        engine::Color colour;
        std::shared_ptr<engine::Model> painted;
    };
    static std::vector<Entry> made;
    for (const Entry& e : made)
        if (e.source.lock() == model && e.material == material && e.colour.r == colour.r &&
            e.colour.g == colour.g && e.colour.b == colour.b)
            return e.painted;
    // Entries of models no longer loaded go before a new one is made.
    made.erase(std::remove_if(made.begin(), made.end(), [](const Entry& e) { return e.source.expired(); }),
               made.end());
    // The colour is stored with the entry because it is part of the key: the same model and
    // material in another colour gets its own recoloured model.
    made.push_back({model, material, colour, model->Recoloured(material, colour)});
    return made.back().painted;
}

} // namespace

// Turns each gathered group into one entity and then empties the list, so the batch can be filled
// again. Draw distances are read here, so they must be set before this call; they and the copy
// count carry over to later rounds.
void SceneryBatch::Flush(engine::World& w) {
    for (Group& g : groups_) {
        std::shared_ptr<engine::Model> model = ModelAt(g.path);
        if (!g.material.empty()) model = Painted(model, g.material, g.colour);
        // Scenery never changes its looks: its plain materials are baked into one draw.
        std::vector<std::shared_ptr<engine::Material>> slots;
        std::shared_ptr<engine::Mesh> farLook;
        std::shared_ptr<engine::Mesh> mesh = model->BakedMeshes(&slots, &farLook);
        // A model without a mesh gets no entity, though its copies are still counted in copies().
        if (!mesh) continue;
        // The group stands where its copies are on average, so it belongs where they do.
        engine::Vector3 middle(0);
        // Column 3 of a placement is its translation. The division below never meets a zero count,
        // because Add and AddPainted push a placement as soon as they have the group.
        for (const engine::Matrix4& at : g.placements)
            middle += engine::Vector3(at[3]);
        middle /= static_cast<float>(g.placements.size());
        // "Town/StreetLamp" becomes "StreetLamps". Without a slash, rfind gives npos, which wraps
        // to 0 when 1 is added, so the whole path is used.
        engine::Entity* e = w.CreateEntity(g.path.substr(g.path.rfind('/') + 1) + "s", g.parent);
        e->transform.localPosition = middle;
        auto* copies = e->AddComponent<engine::MeshInstances>();
        copies->mesh = mesh;
        // Moving the entity to the middle has to be undone in each placement, or the copies would
        // shift by that much. Copies at x 10 and 30 give a middle of 20 and become -10 and 10;
        // their turn and scale are untouched.
        const engine::Matrix4 back = glm::translate(engine::Matrix4(1), -middle);
        for (engine::Matrix4& at : g.placements)
            at = back * at;
        copies->placements = std::move(g.placements);
        // A path that was given no distance leaves the component's own default in place.
        if (auto d = distances_.find(g.path); d != distances_.end()) copies->drawDistance = d->second;
        // Far off, a model with a far look shows that.
        if ((copies->farMesh = farLook)) copies->farDistance = kFarLookDistance;
        // A street lamp's head lights the road round it after dark.
        if (const int lamp = model->FindNode("Lamp"); lamp >= 0 && g.path == "Town/StreetLamp") {
            // The light sits 0.3 below the lamp node, so a node at height 6 would put it at 5.7.
            copies->lampOffset = engine::Vector3(model->NodeMatrix(lamp)[3]) - engine::Vector3(0, 0.3f, 0);
            copies->lampRange = 16;
        }
        e->AddComponent<engine::MeshRenderer>()->SetMaterials(slots);
    }
    groups_.clear();
}

// Collects the vehicle and everything under it, then looks up each name in that list. A null
// vehicle gives an empty result.
std::vector<engine::Entity*> FindParts(engine::Entity* vehicle, const std::vector<std::string>& names) {
    std::vector<engine::Entity*> out;
    if (!vehicle) return out;
    std::vector<engine::Entity*> all;
    // An explicit stack walks the tree depth first. The last child pushed is visited first, which
    // decides the match when two entities share a name.
    std::vector<engine::Entity*> stack = {vehicle};
    while (!stack.empty()) {
        engine::Entity* e = stack.back();
        stack.pop_back();
        all.push_back(e);
        for (engine::Entity* c : e->Children())
            stack.push_back(c);
    }
    // The names form the outer loop, so results follow the order asked, with one entity at most
    // for each name. As missing names leave no gap, a result's index need not match the name's;
    // TrafficLightModel asks for one lens at a time for that reason.
    for (const std::string& n : names)
        for (engine::Entity* e : all)
            if (e->name == n) {
                out.push_back(e);
                break;
            }
    return out;
}

void AddLampGlow(engine::World& w, engine::Entity* group, const std::vector<engine::Entity*>& lenses,
                 engine::Color emission) {
    for (engine::Entity* lens : lenses) {
        auto* filter = lens->GetComponent<engine::MeshFilter>();
        auto* renderer = lens->GetComponent<engine::MeshRenderer>();
        // Without both a mesh and a renderer there is nothing to copy, so the lens is passed over
        // and the group may end up empty.
        if (!filter || !filter->mesh || !renderer) continue;
        engine::Entity* glow = w.CreateEntity(lens->name, group);
        // World position and rotation are copied because the group need not be the lens's parent
        // or share its place.
        glow->transform.SetPosition(lens->transform.position());
        glow->transform.SetRotation(lens->transform.rotation());
        glow->transform.localScale = lens->transform.lossyScale() * kGlowGrowth;
        glow->AddComponent<engine::MeshFilter>()->mesh = filter->mesh;
        // The material is copied by value, so making it glow leaves the lens's own shared material
        // dark. A lens with no material starts from a plain "Standard" one.
        auto lit = std::make_shared<engine::Material>(
            renderer->sharedMaterial() ? *renderer->sharedMaterial() : engine::Material("Standard"));
        lit->name = "LampLit";
        lit->SetColor(emission);
        lit->SetColor("_EmissionColor", emission);
        glow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(lit);
    }
}

} // namespace content
