// Model: bounds, node look-ups and putting a model into a scene, whole or folded into fewer entities.
#include "engine/render/Model.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <set>

namespace engine {

// What InstantiateMerged makes for one set of kept nodes, worked out once per set.
struct Model::Folded {
    // One kept node, as an entity to be made. Parts are stored parents first, and the transform is
    // relative to the parent part, or to the root, not to the node's direct parent.
    struct Part {
        std::string name;
        int parent = -1; // an earlier part, or -1 for the root entity
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        std::shared_ptr<Mesh> mesh;
        // One index into the model's materials per sub-mesh of `mesh`, in the same order.
        std::vector<int> materials;
    };
    std::shared_ptr<Mesh> rootMesh;
    std::vector<int> rootMaterials;
    std::vector<Part> parts;
};

namespace {

Matrix4 Trs(const Vector3& t, const Quaternion& r, const Vector3& s) {
    return glm::translate(Matrix4(1), t) * glm::mat4_cast(r) * glm::scale(Matrix4(1), s);
}

// Skew and perspective are dropped, so a matrix sheared by an unevenly scaled parent comes back
// only approximately. If glm can't split the matrix, the position is kept and rotation and scale
// fall back to identity.
void Decompose(const Matrix4& m, Vector3* t, Quaternion* r, Vector3* s) {
    Vector3 skew;
    Vector4 perspective;
    if (!glm::decompose(m, *s, *r, *t, skew, perspective)) {
        *t = Vector3(m[3]);
        *r = Quaternion(1, 0, 0, 0);
        *s = Vector3(1);
    }
}

void Show(Entity* e, const std::shared_ptr<Mesh>& mesh, const std::vector<int>& slots,
          const std::vector<std::shared_ptr<Material>>& materials) {
    // Without a mesh the entity gets no components and serves as a bare transform for its
    // children.
    if (!mesh) return;
    e->AddComponent<MeshFilter>()->mesh = mesh;
    std::vector<std::shared_ptr<Material>> list;
    // A bad index becomes a null entry instead of being skipped, so later materials stay lined up
    // with their sub-meshes.
    for (int m : slots)
        list.push_back(m >= 0 && m < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(m)]
                                                                        : nullptr);
    e->AddComponent<MeshRenderer>()->SetMaterials(std::move(list));
}

// One mesh placed in another's space, to be folded into it.
struct Contribution {
    // Borrowed pointers: the mesh and its material list must outlive the call to Join.
    const Mesh* mesh;
    const std::vector<int>* materials;
    Matrix4 transform;
};

// The contributions joined into one mesh, one sub-mesh per material, "Paint" first so that a
// renderer's main material is the paint wherever there is one.
void Join(const std::vector<Contribution>& parts, const std::vector<std::shared_ptr<Material>>& materials,
          const std::string& name, std::shared_ptr<Mesh>* outMesh, std::vector<int>* outMaterials,
          const std::vector<int>* order = nullptr) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // If one contribution has uvs or colours, each vertex of the joined mesh needs an entry. The
    // ones without get (0, 0) or white, which keeps the arrays as long as `vertices`.
    bool anyUv = false, anyColor = false;
    for (const Contribution& c : parts) {
        anyUv = anyUv || !c.mesh->uv.empty();
        anyColor = anyColor || !c.mesh->colors.empty();
    }
    std::vector<int> seen;
    std::map<int, std::vector<uint32_t>> byMaterial;
    for (const Contribution& c : parts) {
        const Mesh& m = *c.mesh;
        // Taken before this contribution's vertices go in. With 100 vertices already joined, its
        // index 3 becomes 103.
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling. It doesn't keep their length, hence the division below.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(c.transform)));
        // A negative determinant means the transform mirrors, which turns triangles inside out.
        // Swapping the last two corners of each one restores the side it faces.
        const bool mirrored = glm::determinant(glm::mat3(c.transform)) < 0;
        for (size_t v = 0; v < m.vertices.size(); ++v) {
            mesh->vertices.push_back(Vector3(c.transform * Vector4(m.vertices[v], 1)));
            Vector3 n = v < m.normals.size() ? normalMat * m.normals[v] : Vector3(0, 1, 0);
            const float len = glm::length(n);
            mesh->normals.push_back(len > 0 ? n / len : Vector3(0, 1, 0));
            if (anyUv) mesh->uv.push_back(v < m.uv.size() ? m.uv[v] : Vector2(0));
            if (anyColor) mesh->colors.push_back(v < m.colors.size() ? m.colors[v] : Color::White());
        }
        for (size_t s = 0; s < m.subMeshes.size(); ++s) {
            // Sub-meshes beyond the end of the material list are gathered under -1, which Show
            // later turns into a null material.
            const int material = s < c.materials->size() ? (*c.materials)[s] : -1;
            // A material met before keeps its list, so sub-meshes from different contributions end
            // up in one. `seen` remembers the order of first meeting, which the map, sorted by
            // index, would lose.
            auto [it, fresh] = byMaterial.try_emplace(material);
            if (fresh) seen.push_back(material);
            const SubMesh& sm = m.subMeshes[s];
            // Whole triangles only: with an indexCount of 7, i takes 0 and 3 and the seventh index
            // is dropped.
            for (uint32_t i = 0; i + 2 < sm.indexCount; i += 3) {
                const uint32_t a = m.indices[sm.firstIndex + i], b = m.indices[sm.firstIndex + i + 1],
                               d = m.indices[sm.firstIndex + i + 2];
                it->second.insert(it->second.end(),
                                  {base + a, mirrored ? base + d : base + b, mirrored ? base + b : base + d});
            }
        }
    }
    // Stable, so the paint materials and the rest each keep the order in which they were met.
    std::stable_partition(seen.begin(), seen.end(), [&](int m) {
        return m >= 0 && m < static_cast<int>(materials.size()) && materials[static_cast<size_t>(m)] &&
               IsModelMaterial(*materials[static_cast<size_t>(m)], "Paint");
    });
    // A given order (another mesh's slots) wins; what it lacks is left out.
    for (int material : order ? *order : seen) {
        // For a material in `order` that no contribution uses, this makes an empty list. The
        // sub-mesh is still added, with no indices, so slot numbers match the other mesh's.
        const auto& list = byMaterial[material];
        mesh->subMeshes.push_back(
            {static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(list.size())});
        mesh->indices.insert(mesh->indices.end(), list.begin(), list.end());
        outMaterials->push_back(material);
    }
    mesh->RecalculateBounds();
    *outMesh = std::move(mesh);
}

} // namespace

// Works out the model's box from the boxes of its nodes' meshes. Nodes and meshes must be in place
// and each mesh's own bounds up to date before this runs. Nodes of the far look count too.
void Model::Finish() {
    bool any = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int m = nodes[i].mesh;
        if (m < 0 || m >= static_cast<int>(meshes.size()) || !meshes[static_cast<size_t>(m)]) continue;
        const Mesh& mesh = *meshes[static_cast<size_t>(m)];
        if (mesh.vertices.empty()) continue;
        const Matrix4 at = NodeMatrix(static_cast<int>(i));
        // The three bits of c choose max or min per axis: c = 5 takes max x, min y, max z. All
        // eight corners are needed because a rotation can make any of them the outermost.
        for (int c = 0; c < 8; ++c) {
            const Vector3 corner((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                 (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                 (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            const Vector3 p(at * Vector4(corner, 1));
            // The first corner replaces whatever the bounds held, so the box isn't stretched to
            // include the origin or an older result.
            boundsMin = any ? glm::min(boundsMin, p) : p;
            boundsMax = any ? glm::max(boundsMax, p) : p;
            any = true;
        }
    }
    if (!any) boundsMin = boundsMax = Vector3(0);
}

// Where names repeat, the earliest node in the list wins; -1 means there is none.
int Model::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result is borrowed from the model, which shares ownership of it. Null entries are passed
// over, and the name must match exactly.
const Material* Model::FindMaterial(const std::string& name) const {
    for (const auto& m : materials)
        if (m && m->name == name) return m.get();
    return nullptr;
}

// Takes the node's space to the model's by walking up and multiplying each ancestor on the left. A
// node at x = 1 under a parent at x = 5 with scale 2 lands at 5 + 2 * 1 = 7. An index out of range
// gives the identity. The parent chain must end, or the walk would not.
Matrix4 Model::NodeMatrix(int node) const {
    Matrix4 m(1);
    for (int i = node; i >= 0 && i < static_cast<int>(nodes.size());
         i = nodes[static_cast<size_t>(i)].parent) {
        const ModelNode& n = nodes[static_cast<size_t>(i)];
        m = Trs(n.position, n.rotation, n.scale) * m;
    }
    return m;
}

// Makes one entity per node under a new root, with the node's local transform copied over. The
// entities share the model's meshes and materials.
Entity* Model::Instantiate(World& world, const std::string& name, Entity* parent) const {
    Entity* root = world.CreateEntity(name, parent);
    std::vector<Entity*> made(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        // Leaves a null in `made`. No later node picks it up as a parent, because whatever hangs
        // below a far look node is skipped as well.
        if (InFarLook(static_cast<int>(i))) continue;
        // A parent has to come earlier in the list to have an entity by now. A node whose parent
        // index is missing or points forward goes directly under the root.
        Entity* up =
            n.parent >= 0 && n.parent < static_cast<int>(i) ? made[static_cast<size_t>(n.parent)] : root;
        Entity* e = world.CreateEntity(n.name, up);
        e->transform.localPosition = n.position;
        e->transform.localRotation = n.rotation;
        e->transform.localScale = n.scale;
        // Only the mesh index is checked, so `meshMaterials` must have an entry for each entry of
        // `meshes`.
        if (n.mesh >= 0 && n.mesh < static_cast<int>(meshes.size()))
            Show(e, meshes[static_cast<size_t>(n.mesh)], meshMaterials[static_cast<size_t>(n.mesh)],
                 materials);
        made[i] = e;
    }
    return root;
}

// Folds the nodes around the kept names in three steps: find each node's world matrix and owning
// part, gather the meshes by owner, then join each group. The result stays in `folded_`, so later
// changes to nodes or meshes don't reach a set already folded.
const Model::Folded& Model::FoldedFor(const std::vector<std::string>& keepList) const {
    // The set sorts the names and drops duplicates, so {"b", "a", "a"} and {"a", "b"} share the
    // key "a\nb\n" and one result.
    std::set<std::string> keep(keepList.begin(), keepList.end());
    std::string key;
    for (const std::string& k : keep)
        key += k + '\n';
    if (auto it = folded_.find(key); it != folded_.end()) return *it->second;

    auto f = std::make_shared<Folded>();
    // Which part (or -1, the root) each node's mesh ends up in.
    std::vector<int> owner(nodes.size(), -1);
    std::vector<int> partOf(nodes.size(), -1); // the node of each part
    std::vector<Matrix4> world(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        // One pass is enough only because parents come before children. A parent index pointing
        // forward is treated as no parent, as in Instantiate.
        const bool hasParent = n.parent >= 0 && n.parent < static_cast<int>(i);
        if (InFarLook(static_cast<int>(i))) continue;
        world[i] = (hasParent ? world[static_cast<size_t>(n.parent)] : Matrix4(1)) *
                   Trs(n.position, n.rotation, n.scale);
        // The part of the nearest kept ancestor, since nodes that aren't kept pass their owner on
        // to their children.
        const int up = hasParent ? owner[static_cast<size_t>(n.parent)] : -1;
        if (keep.count(n.name)) {
            Folded::Part part;
            part.name = n.name;
            part.parent = up;
            const Matrix4 upWorld =
                up >= 0 ? world[static_cast<size_t>(partOf[static_cast<size_t>(up)])] : Matrix4(1);
            // Relative to the part above, so the transforms of dropped nodes in between are folded
            // in. With part A at x = 2, a dropped node 3 further on and this node 1 beyond that,
            // the position is x = 4.
            Decompose(glm::inverse(upWorld) * world[i], &part.position, &part.rotation, &part.scale);
            // Must be written before the push below, while the size of `parts` is still this
            // part's index.
            partOf[f->parts.size()] = static_cast<int>(i);
            owner[i] = static_cast<int>(f->parts.size());
            f->parts.push_back(std::move(part));
        } else {
            owner[i] = up;
        }
    }
    // Shifted by one: entry 0 is the root's, and entry s belongs to part s - 1.
    std::vector<std::vector<Contribution>> gathered(f->parts.size() + 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int m = nodes[i].mesh;
        if (m < 0 || m >= static_cast<int>(meshes.size()) || !meshes[static_cast<size_t>(m)]) continue;
        if (InFarLook(static_cast<int>(i))) continue;
        const int slot = owner[i];
        const Matrix4 slotWorld =
            slot >= 0 ? world[static_cast<size_t>(partOf[static_cast<size_t>(slot)])] : Matrix4(1);
        // Takes the mesh from its node's space to the owner's. For the root the owner's matrix is
        // the identity, so its mesh ends up in model space.
        gathered[static_cast<size_t>(slot + 1)].push_back({meshes[static_cast<size_t>(m)].get(),
                                                           &meshMaterials[static_cast<size_t>(m)],
                                                           glm::inverse(slotWorld) * world[i]});
    }
    for (size_t s = 0; s < gathered.size(); ++s) {
        const auto& parts = gathered[s];
        // Nothing to show: the mesh pointer stays null and Show adds no components.
        if (parts.empty()) continue;
        std::shared_ptr<Mesh>* mesh = s == 0 ? &f->rootMesh : &f->parts[s - 1].mesh;
        std::vector<int>* mats = s == 0 ? &f->rootMaterials : &f->parts[s - 1].materials;
        // A kept node with only its own mesh shows that mesh as it is.
        const int node = s == 0 ? -1 : partOf[s - 1];
        // The root has no node of its own, so its meshes go through Join even when there is just
        // one.
        const int own = node >= 0 ? nodes[static_cast<size_t>(node)].mesh : -1;
        if (parts.size() == 1 && own >= 0 && parts[0].mesh == meshes[static_cast<size_t>(own)].get()) {
            *mesh = meshes[static_cast<size_t>(own)];
            *mats = meshMaterials[static_cast<size_t>(own)];
            // The shared mesh keeps its sub-mesh order here, so "Paint" isn't necessarily first as
            // it is after Join.
            continue;
        }
        Join(parts, materials, path + (s == 0 ? std::string() : "/" + f->parts[s - 1].name), mesh, mats);
    }
    return *folded_.emplace(key, std::move(f)).first->second;
}

// Makes one entity for the root and one per kept node found, while the other nodes' meshes are
// folded into those. Repeated calls with the same names reuse the same folded meshes.
Entity* Model::InstantiateMerged(World& world, const std::string& name, Entity* parent,
                                 const std::vector<std::string>& keep) const {
    const Folded& f = FoldedFor(keep);
    Entity* root = world.CreateEntity(name, parent);
    Show(root, f.rootMesh, f.rootMaterials, materials);
    std::vector<Entity*> made;
    made.reserve(f.parts.size());
    for (const Folded::Part& p : f.parts) {
        // A part's parent has a lower index, so its entity is already in `made`.
        Entity* e = world.CreateEntity(p.name, p.parent >= 0 ? made[static_cast<size_t>(p.parent)] : root);
        e->transform.localPosition = p.position;
        e->transform.localRotation = p.rotation;
        e->transform.localScale = p.scale;
        Show(e, p.mesh, p.materials, materials);
        made.push_back(e);
    }
    return root;
}

// With no names kept, the meshes outside the far look all go to the root, joined in model space.
// Returns null, with `slots` emptied, if there are none. Otherwise `slots` gets one material per
// sub-mesh, null where the index is bad.
std::shared_ptr<Mesh> Model::WholeMesh(std::vector<std::shared_ptr<Material>>* slots) const {
    const Folded& f = FoldedFor({});
    if (slots) {
        slots->clear();
        for (int m : f.rootMaterials)
            slots->push_back(m >= 0 && m < static_cast<int>(materials.size())
                                 ? materials[static_cast<size_t>(m)]
                                 : nullptr);
    }
    return f.rootMesh;
}

// True for the far look node itself and for its descendants, since it checks the names all the way
// up the parent chain.
bool Model::InFarLook(int node) const {
    for (int i = node; i >= 0 && i < static_cast<int>(nodes.size()); i = nodes[static_cast<size_t>(i)].parent)
        if (nodes[static_cast<size_t>(i)].name == kFarLookNode) return true;
    return false;
}

std::shared_ptr<Mesh> Model::FarMesh() const {
    // A flag and not a test of `far_`, so that a model without a far look is searched only once.
    if (farMade_) return far_;
    farMade_ = true;
    std::vector<Contribution> parts;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int m = nodes[i].mesh;
        if (m < 0 || m >= static_cast<int>(meshes.size()) || !meshes[static_cast<size_t>(m)] ||
            !InFarLook(static_cast<int>(i)))
            continue;
        parts.push_back({meshes[static_cast<size_t>(m)].get(), &meshMaterials[static_cast<size_t>(m)],
                         NodeMatrix(static_cast<int>(i))});
    }
    if (parts.empty()) return nullptr;
    // The far mesh takes its slots from WholeMesh, so one material list serves both. Far triangles
    // in a material the whole mesh doesn't use are left out.
    const Folded& whole = FoldedFor({});
    std::vector<int> slots;
    Join(parts, materials, path + "/" + kFarLookNode, &far_, &slots, &whole.rootMaterials);
    return far_;
}

namespace {

// Tells whether a material can be replaced by plain white with its colour moved into the vertices.
// That rules out null, unlit, textured, cutoff, glowing and see-through materials, because a
// vertex colour can't carry those.
bool Plain(const Material* m) {
    if (!m) return false;
    if (m->shaderName().find("Unlit") != std::string::npos) return false;
    if (m->HasProperty("_BaseMap") || m->HasProperty("_MainTex") || m->HasProperty("_CutoffHeight"))
        return false;
    const Color e = m->GetColor("_EmissionColor");
    if (e.r > 0 || e.g > 0 || e.b > 0) return false;
    return m->GetColor("_Color").a >= 0.999f;
}

// `mesh` with the sub-meshes whose slot `bake` says merged into one, their material's colour in the
// vertices; it takes the place of the first of them. slotOf gives each sub-mesh's slot in `out`.
std::shared_ptr<Mesh> Bake(const Mesh& mesh, const std::vector<const Material*>& slotMaterials,
                           const std::vector<bool>& bake, int bakedSlot, const std::vector<int>& slotOf) {
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name + " (baked)";
    std::map<int, std::vector<uint32_t>> bySlot;
    std::vector<int> order;
    // `bake`, `slotMaterials` and `slotOf` are read by sub-mesh index, so each must be at least as
    // long as the mesh's sub-mesh list.
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const SubMesh& sm = mesh.subMeshes[s];
        const int slot = bake[s] ? bakedSlot : slotOf[s];
        auto [it, fresh] = bySlot.try_emplace(slot);
        if (fresh) order.push_back(slot);
        // Sub-meshes that aren't baked keep their material, so their vertex colours are multiplied
        // by white and stay as they are.
        const Color tint =
            bake[s] && slotMaterials[s] ? slotMaterials[s]->GetColor("_Color") : Color::White();
        // A window's corners keep half alpha: the renderer lights them from inside after dark.
        const float mark =
            bake[s] && slotMaterials[s] && IsModelMaterial(*slotMaterials[s], "Window") ? 0.5f : 1.0f;
        for (uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; ++i) {
            // Every corner its own vertex: a vertex two materials share takes two colours.
            const uint32_t v = mesh.indices[i];
            // The new vertex's own number, which no other corner uses: 36 indices in the source
            // give 36 vertices here.
            it->second.push_back(static_cast<uint32_t>(out->vertices.size()));
            out->vertices.push_back(mesh.vertices[v]);
            out->normals.push_back(v < mesh.normals.size() ? mesh.normals[v] : Vector3(0, 1, 0));
            if (!mesh.uv.empty()) out->uv.push_back(v < mesh.uv.size() ? mesh.uv[v] : Vector2(0));
            const Color c = v < mesh.colors.size() ? mesh.colors[v] : Color::White();
            // Multiplied with any colour the vertex already had: red 0.5 under a tint of 0.8 gives
            // 0.4.
            out->colors.push_back(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * mark));
        }
    }
    std::sort(order.begin(), order.end());
    for (int slot : order) {
        const auto& list = bySlot[slot];
        // Fills skipped slot numbers with empty sub-meshes so that sub-mesh n is slot n. If only
        // slots 0 and 2 are used, an empty one goes in at 1.
        while (static_cast<int>(out->subMeshes.size()) < slot)
            out->subMeshes.push_back({static_cast<uint32_t>(out->indices.size()), 0});
        out->subMeshes.push_back(
            {static_cast<uint32_t>(out->indices.size()), static_cast<uint32_t>(list.size())});
        out->indices.insert(out->indices.end(), list.begin(), list.end());
    }
    out->RecalculateBounds();
    return out;
}

} // namespace

// Builds the baked near and far meshes on the first call and hands out the stored ones afterwards.
// One slot list serves both, and `slots` and `far` may each be null if not wanted.
std::shared_ptr<Mesh> Model::BakedMeshes(std::vector<std::shared_ptr<Material>>* slots,
                                         std::shared_ptr<Mesh>* far) const {
    if (!baked_) {
        baked_ = true;
        std::vector<std::shared_ptr<Material>> whole;
        std::shared_ptr<Mesh> near = WholeMesh(&whole);
        if (near) {
            // The slots: the baked white one first where any is baked, then the others in order.
            std::vector<bool> bake(near->subMeshes.size());
            std::vector<const Material*> mats(near->subMeshes.size());
            bool any = false;
            for (size_t s = 0; s < bake.size(); ++s) {
                mats[s] = s < whole.size() ? whole[s].get() : nullptr;
                // Plain refuses null, so a slot without a material keeps a slot of its own.
                bake[s] = Plain(mats[s]);
                any = any || bake[s];
            }
            std::vector<int> slotOf(bake.size(), 0);
            if (any) {
                auto white = std::make_shared<Material>("Standard");
                white->name = "Baked";
                white->SetColor(Color::White());
                // Goes in before the others and so becomes slot 0, the number passed to Bake as
                // the baked slot.
                bakedSlots_.push_back(white);
            }
            for (size_t s = 0; s < bake.size(); ++s)
                if (!bake[s]) {
                    // Numbered by the list's current length. With three sub-meshes of which the
                    // first and third are plain, the white one is slot 0 and the second sub-mesh
                    // gets 1; with none plain, numbering starts at 0.
                    slotOf[s] = static_cast<int>(bakedSlots_.size());
                    bakedSlots_.push_back(s < whole.size() ? whole[s] : nullptr);
                }
            bakedNear_ = Bake(*near, mats, bake, 0, slotOf);
            // The far look's sub-meshes stand in WholeMesh's slots: bake it the same way.
            if (std::shared_ptr<Mesh> f = FarMesh()) bakedFar_ = Bake(*f, mats, bake, 0, slotOf);
        }
    }
    if (slots) *slots = bakedSlots_;
    if (far) *far = bakedFar_;
    return bakedNear_;
}

// Makes a model that shares meshes, textures and the other materials with this one. Folded and
// baked results aren't copied, so the new model works out its own, with the new colour in the
// baked vertices.
std::shared_ptr<Model> Model::Recoloured(const std::string& materialName, const Color& colour) const {
    auto copy = std::make_shared<Model>();
    copy->path = path;
    copy->nodes = nodes;
    copy->meshes = meshes;
    copy->meshMaterials = meshMaterials;
    copy->textures = textures;
    copy->standIn = standIn;
    copy->boundsMin = boundsMin;
    copy->boundsMax = boundsMax;
    for (const auto& m : materials) {
        // An exact match, unlike IsModelMaterial: a name with a copy suffix isn't recoloured.
        if (m && m->name == materialName) {
            auto paint = std::make_shared<Material>(*m);
            // Only red, green and blue change; the material keeps its own alpha.
            paint->SetColor(Color(colour.r, colour.g, colour.b, m->color().a));
            copy->materials.push_back(std::move(paint));
        } else {
            copy->materials.push_back(m);
        }
    }
    return copy;
}

// Accepts the name itself or the name followed by one or more " (Instance)" suffixes and nothing
// else.
bool IsModelMaterial(const Material& material, const std::string& materialName) {
    const std::string& n = material.name;
    if (n.compare(0, materialName.size(), materialName) != 0) return false;
    static const std::string kCopy = " (Instance)";
    // Steps through the rest 11 characters at a time. "Paint (Instance) (Instance)" matches, while
    // "Paint2" fails at the first step.
    for (size_t at = materialName.size(); at < n.size(); at += kCopy.size())
        if (n.compare(at, kCopy.size(), kCopy) != 0) return false;
    return true;
}

// Returns the number of slots changed, not of distinct materials: two slots holding the same
// material count as two. A null root gives 0.
int SetModelMaterialColor(Entity* root, const std::string& materialName, const Color& color,
                          const std::string& property) {
    if (!root) return 0;
    int changed = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
        for (size_t i = 0; i < r->sharedMaterials.size(); ++i)
            if (r->sharedMaterials[i] && IsModelMaterial(*r->sharedMaterials[i], materialName)) {
                r->MaterialAt(i)->SetColor(property, color);
                ++changed;
            }
    return changed;
}

} // namespace engine
