// GltfReader: glTF 2.0 (binary .glb or text .gltf) into a Model through the tinygltf library.
//
// glTF is right-handed with +y up and the front towards +z; the engine is left-handed with x to the
// right. Mirroring x maps one onto the other: positions and normals lose the sign of x, rotations
// that of their y and z parts, and every triangle turns its corners round so it still faces out.
// glTF colours are linear; the engine's materials hold display colours, so they are converted.
#include "GltfReader.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Models.h"
#include "engine/render/Texture2D.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {
namespace {

// Loads a glTF file and rebuilds it as a Model in a fixed order: images, materials, meshes, then
// the node tree. ReadMaterial looks up textures already stored in the model, and nodes refer to
// meshes by index, so each stage needs the earlier ones finished. Images, meshes and the file's
// own materials keep their glTF positions, which lets the file's indices be used unchanged. Vertex
// and index data pass through AccessorReader, which checks its range once when built. An
// unreadable mesh or a broken tree ends the load with a null result and a reason, while an
// unreadable image only leaves an empty slot.
float ToDisplay(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    // The sRGB curve: a straight line near black and a power above it. Linear 0.5 becomes 1.055 *
    // 0.5^(1/2.4) - 0.055, about 0.735.
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// One element of an accessor as floats (normalised integers scaled to 0..1, as glTF defines them).
class AccessorReader {
public:
    // Every early return leaves ok_ false, so a missing, sparse or out-of-range accessor is
    // reported through ok() instead of an exception. At and Index may be called only once ok() is
    // true.
    AccessorReader(const tinygltf::Model& m, int index) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size())) return;
        a_ = &m.accessors[static_cast<size_t>(index)];
        if (a_->sparse.isSparse || a_->bufferView < 0 ||
            a_->bufferView >= static_cast<int>(m.bufferViews.size()))
            return;
        const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a_->bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return;
        const tinygltf::Buffer& buffer = m.buffers[static_cast<size_t>(view.buffer)];
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a_->type));
        size_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a_->componentType));
        // For a view that states no stride the library gives the packed element size, so
        // interleaved and tight data are read alike.
        const int stride = a_->ByteStride(view);
        if (components_ <= 0 || size_ <= 0 || stride <= 0) return;
        stride_ = static_cast<size_t>(stride);
        const size_t start = view.byteOffset + a_->byteOffset;
        // The last element needs only its own bytes, not a full stride. Three float triples at
        // stride 32 need 32 * 2 + 12 = 76 bytes; asking for 96 would refuse valid interleaved
        // data.
        const size_t need = a_->count == 0 ? 0
                                           : stride_ * (a_->count - 1) + static_cast<size_t>(components_) *
                                                                             static_cast<size_t>(size_);
        // The data must end inside both the whole buffer and its own view, as a view can be
        // shorter than what is left of the buffer.
        if (start + need > buffer.data.size() || a_->byteOffset + need > view.byteLength) return;
        data_ = buffer.data.data() + start;
        ok_ = true;
    }
    bool ok() const { return ok_; }
    size_t count() const { return ok_ ? a_->count : 0; }
    int components() const { return components_; }
    // Does no range check: the element must be below count() and the component below components().
    // Multi-byte values are copied out with memcpy because their address in the byte buffer need
    // not be aligned.
    float At(size_t element, int component) const {
        const unsigned char* p = data_ + element * stride_ + static_cast<size_t>(component * size_);
        switch (a_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, sizeof f);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return a_->normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<signed char>(*p);
            // Signed values have one more step below zero than above: -128 / 127 is about -1.008,
            // so it is held at -1.
            return a_->normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return a_->normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            return a_->normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return static_cast<float>(v);
        }
        default:
            return 0;
        }
    }
    // Reads indices without passing through float, which cannot hold every integer above 16777216.
    // It looks at the first component alone, so callers check that there is just one.
    uint32_t Index(size_t element) const {
        const unsigned char* p = data_ + element * stride_;
        switch (a_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default:
            return 0;
        }
    }

private:
    // Both pointers lead into the tinygltf model, which must outlive the reader and keep its
    // buffers unchanged meanwhile.
    const tinygltf::Accessor* a_ = nullptr;
    const unsigned char* data_ = nullptr;
    size_t stride_ = 0;
    int components_ = 0;
    int size_ = 0;
    bool ok_ = false;
};

// The -1 for an absent attribute is an index AccessorReader refuses, so optional attributes need
// no test of their own before a reader is built.
int Attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

// Widens one to four channels to RGBA. A null result is stored by the caller as it is, so later
// images keep their index.
std::shared_ptr<Texture2D> ReadImage(const tinygltf::Image& image, const std::string& name) {
    if (image.width <= 0 || image.height <= 0 || image.component < 1 || image.component > 4) return nullptr;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const int bytes = image.bits == 16 ? 2 : 1;
    // This check covers every read in the loop below. A 4 by 4 picture with three 16-bit channels
    // needs 16 * 3 * 2 = 96 bytes.
    if (image.image.size() < pixels * static_cast<size_t>(image.component * bytes)) return nullptr;
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    t->width = image.width;
    t->height = image.height;
    t->rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        // 16-bit pictures keep their high bytes (stored little-endian by the library).
        auto channel = [&](int c) {
            // Adding bytes - 1 picks the high byte of a 16-bit channel and nothing extra for 8
            // bits. Pixel 2, channel 1 of a three-channel 16-bit picture is at (2 * 3 + 1) * 2 + 1
            // = 15.
            return image.image[(i * static_cast<size_t>(image.component) + static_cast<size_t>(c)) *
                                   static_cast<size_t>(bytes) +
                               static_cast<size_t>(bytes - 1)];
        };
        const unsigned char grey = channel(0);
        t->rgba[i * 4 + 0] = grey;
        t->rgba[i * 4 + 1] = image.component >= 3 ? channel(1) : grey;
        t->rgba[i * 4 + 2] = image.component >= 3 ? channel(2) : grey;
        // Two channels mean grey with alpha, so alpha is then channel 1. One or three channels
        // carry none and become opaque.
        t->rgba[i * 4 + 3] = image.component == 4 ? channel(3) : image.component == 2 ? channel(1) : 255;
    }
    return t;
}

std::shared_ptr<Material> ReadMaterial(const tinygltf::Material& m, const Model& model,
                                       const std::vector<int>& imageOfTexture) {
    const bool unlit = m.extensions.count("KHR_materials_unlit") > 0;
    auto out = std::make_shared<Material>(unlit ? "Unlit/Color" : "Standard");
    out->name = m.name.empty() ? "Material" : m.name;
    const auto& pbr = m.pbrMetallicRoughness;
    const auto& f = pbr.baseColorFactor;
    // The base colour's alpha is used only in BLEND mode; in other modes the material colour is
    // given alpha 1. Alpha is not a light value, so it skips ToDisplay.
    const float alpha = m.alphaMode == "BLEND" && f.size() == 4 ? static_cast<float>(f[3]) : 1.0f;
    if (f.size() >= 3) out->SetColor(Color(ToDisplay(f[0]), ToDisplay(f[1]), ToDisplay(f[2]), alpha));
    // Strength multiplies the factor while it is still linear, before the curve is applied: 0.1 at
    // strength 5 is 0.5, displayed as about 0.735.
    double strength = 1;
    if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
        if (it->second.Has("emissiveStrength"))
            strength = it->second.Get("emissiveStrength").GetNumberAsDouble();
    const auto& e = m.emissiveFactor;
    // A black emissive factor sets nothing, so the property stays as the shader's defaults left
    // it.
    if (e.size() >= 3 && (e[0] > 0 || e[1] > 0 || e[2] > 0))
        out->SetColor("_EmissionColor", Color(ToDisplay(e[0] * strength), ToDisplay(e[1] * strength),
                                              ToDisplay(e[2] * strength), 1));
    out->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    // Smoothness is the complement of roughness: roughness 0.25 gives 0.75.
    out->SetFloat("_Smoothness", static_cast<float>(1.0 - pbr.roughnessFactor));
    const int texture = pbr.baseColorTexture.index;
    if (texture >= 0 && texture < static_cast<int>(imageOfTexture.size())) {
        // Two steps lead to the picture: the material names a texture, and that texture names its
        // source image. Either may be absent, and the image may have failed to read; the material
        // then simply has no base map.
        const int image = imageOfTexture[static_cast<size_t>(texture)];
        if (image >= 0 && image < static_cast<int>(model.textures.size()) &&
            model.textures[static_cast<size_t>(image)])
            out->SetTexture("_BaseMap", model.textures[static_cast<size_t>(image)]->name);
    }
    return out;
}

// One glTF mesh: a sub-mesh per triangle primitive; false with the reason when it cannot be read.
bool ReadMesh(const tinygltf::Model& gm, const tinygltf::Mesh& gmesh, Mesh& mesh, std::vector<int>& materials,
              std::string* error) {
    // All primitives share the mesh's vertex and index arrays. After a failure the mesh is only
    // partly filled, and the caller drops it.
    mesh.name = gmesh.name;
    for (const tinygltf::Primitive& p : gmesh.primitives) {
        // A skipped primitive adds neither a sub-mesh nor a material entry, so the two lists stay
        // in step.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue; // lines and points draw nothing
        AccessorReader pos(gm, Attribute(p, "POSITION"));
        if (!pos.ok() || pos.components() != 3) {
            *error = "mesh '" + gmesh.name + "' has a primitive without readable positions";
            return false;
        }
        AccessorReader nor(gm, Attribute(p, "NORMAL"));
        AccessorReader tex(gm, Attribute(p, "TEXCOORD_0"));
        AccessorReader col(gm, Attribute(p, "COLOR_0"));
        // The file numbers vertices from 0 within each primitive. Adding base moves them into the
        // shared array: with 24 vertices already stored, index 2 becomes 26.
        const size_t base = mesh.vertices.size();
        const size_t n = pos.count();
        for (size_t i = 0; i < n; ++i) {
            mesh.vertices.emplace_back(-pos.At(i, 0), pos.At(i, 1), pos.At(i, 2));
            // Zero is a placeholder where normals are missing or do not match the positions in
            // count. Facings can be worked out only once the triangles are known, further down.
            mesh.normals.push_back(nor.ok() && nor.count() == n && nor.components() == 3
                                       ? Vector3(-nor.At(i, 0), nor.At(i, 1), nor.At(i, 2))
                                       : Vector3(0));
        }
        const bool hasUv = tex.ok() && tex.count() == n && tex.components() == 2;
        if (hasUv || !mesh.uv.empty()) {
            // The array stays empty until some primitive has coordinates, then earlier vertices
            // are filled in with zeros. If 24 vertices came before, 24 zeros go first so that
            // entry i still belongs to vertex i.
            mesh.uv.resize(base, Vector2(0));
            for (size_t i = 0; i < n; ++i)
                mesh.uv.push_back(hasUv ? Vector2(tex.At(i, 0), tex.At(i, 1)) : Vector2(0));
        }
        const bool hasColor =
            col.ok() && col.count() == n && (col.components() == 3 || col.components() == 4);
        if (hasColor || !mesh.colors.empty()) {
            // The same back-filling as for texture coordinates, with white for vertices without a
            // colour.
            mesh.colors.resize(base, Color::White());
            for (size_t i = 0; i < n; ++i)
                mesh.colors.push_back(hasColor ? Color(ToDisplay(col.At(i, 0)), ToDisplay(col.At(i, 1)),
                                                       ToDisplay(col.At(i, 2)),
                                                       col.components() == 4 ? col.At(i, 3) : 1.0f)
                                               : Color::White());
        }
        // Holds indices local to this primitive. Without an index accessor, the vertices are taken
        // in stored order, three to a triangle.
        std::vector<uint32_t> corners;
        if (p.indices >= 0) {
            AccessorReader idx(gm, p.indices);
            if (!idx.ok() || idx.components() != 1) {
                *error = "mesh '" + gmesh.name + "' has unreadable indices";
                return false;
            }
            for (size_t i = 0; i < idx.count(); ++i)
                corners.push_back(idx.Index(i));
        } else {
            for (size_t i = 0; i < n; ++i)
                corners.push_back(static_cast<uint32_t>(i));
        }
        SubMesh sub;
        sub.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        // One or two leftover corners are ignored: 8 corners give 2 triangles. Writing i + 2 on
        // the left avoids size() - 2, which would wrap round for an empty list.
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            // Checked before base is added, since a local index of n or more could otherwise land
            // on a vertex of another primitive.
            if (corners[i] >= n || corners[i + 1] >= n || corners[i + 2] >= n) {
                *error = "mesh '" + gmesh.name + "' has an index past its vertices";
                return false;
            }
            // Mirrored: the corners run the other way round.
            mesh.indices.insert(mesh.indices.end(), {static_cast<uint32_t>(base + corners[i]),
                                                     static_cast<uint32_t>(base + corners[i + 2]),
                                                     static_cast<uint32_t>(base + corners[i + 1])});
        }
        sub.indexCount = static_cast<uint32_t>(mesh.indices.size()) - sub.firstIndex;
        // A file without normals is shaded flat: each corner takes its triangle's facing.
        if (!(nor.ok() && nor.count() == n && nor.components() == 3))
            for (uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
                const Vector3& a = mesh.vertices[mesh.indices[i]];
                // The corners are already mirrored and swapped, so this product faces outwards. A
                // triangle (0,0,0), (1,0,0), (0,1,0) faces +z in the file; it is stored as
                // (0,0,0), (0,1,0), (-1,0,0), and the cross product is again (0,0,1).
                const Vector3 face = glm::cross(mesh.vertices[mesh.indices[i + 1]] - a,
                                                mesh.vertices[mesh.indices[i + 2]] - a);
                // A triangle with no area has no facing; it gets straight up instead of a division
                // by zero.
                const float len = glm::length(face);
                for (int k = 0; k < 3; ++k)
                    mesh.normals[mesh.indices[i + static_cast<uint32_t>(k)]] =
                        len > 0 ? face / len : Vector3(0, 1, 0);
            }
        mesh.subMeshes.push_back(sub);
        // Pushed together with the sub-mesh, so entry s is the material of sub-mesh s. It may be
        // -1 here; the caller replaces that.
        materials.push_back(p.material);
    }
    // Optional arrays end up either empty or with one entry per vertex.
    if (!mesh.uv.empty()) mesh.uv.resize(mesh.vertices.size(), Vector2(0));
    if (!mesh.colors.empty()) mesh.colors.resize(mesh.vertices.size(), Color::White());
    mesh.RecalculateBounds();
    return true;
}

} // namespace

// The error pointer must not be null, since failures write through it unchecked; warnings may be
// null. A model half built when an error occurs is released on return.
std::shared_ptr<Model> ReadGltfFile(const std::string& file, const std::string& path, std::string* error,
                                    std::string* warnings) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gm;
    std::string err, warn;
    // The ending alone chooses the parser. The length test comes first because size() - 4 would
    // wrap round for a shorter name.
    const bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&gm, &err, &warn, file)
                           : loader.LoadASCIIFromFile(&gm, &err, &warn, file);
    // Copied before the result is tested, so the warnings reach the caller even when loading
    // fails.
    if (warnings) *warnings = warn;
    if (!ok) {
        *error = err.empty() ? "not a glTF file" : err;
        // Trims line ends and spaces from the end of the library's message so it can be shown
        // inside other text.
        while (!error->empty() && (error->back() == '\n' || error->back() == ' '))
            error->pop_back();
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->path = path;

    for (size_t i = 0; i < gm.images.size(); ++i)
        model->textures.push_back(
            ReadImage(gm.images[i], std::string(Models::kAssetPrefix) + path + "#" + std::to_string(i)));
    std::vector<int> imageOfTexture;
    for (const auto& t : gm.textures)
        imageOfTexture.push_back(t.source);
    for (const auto& m : gm.materials)
        model->materials.push_back(ReadMaterial(m, *model, imageOfTexture));

    for (const auto& gmesh : gm.meshes) {
        auto mesh = std::make_shared<Mesh>();
        std::vector<int> slots;
        if (!ReadMesh(gm, gmesh, *mesh, slots, error)) return nullptr;
        if (mesh->name.empty()) mesh->name = "Mesh" + std::to_string(model->meshes.size());
        // The paint goes first, so a renderer's main material is the paint wherever there is one.
        for (size_t s = 1; s < slots.size(); ++s) {
            const int m = slots[s];
            if (m < 0 || m >= static_cast<int>(model->materials.size()) ||
                !IsModelMaterial(*model->materials[static_cast<size_t>(m)], "Paint"))
                continue;
            // Moves entry s to the front and shifts those before it by one: A, B, Paint, C becomes
            // Paint, A, B, C. Both lists must turn alike. The indices stay put, as each sub-mesh
            // carries its own range. Only the first paint found after slot 0 is moved.
            std::rotate(mesh->subMeshes.begin(), mesh->subMeshes.begin() + static_cast<long>(s),
                        mesh->subMeshes.begin() + static_cast<long>(s) + 1);
            std::rotate(slots.begin(), slots.begin() + static_cast<long>(s),
                        slots.begin() + static_cast<long>(s) + 1);
            break;
        }
        // A primitive without a material gets a plain white one.
        for (int& m : slots)
            if (m < 0 || m >= static_cast<int>(model->materials.size())) {
                // Added at the end, so the indices of materials already in the list do not shift.
                auto plain = std::make_shared<Material>("Standard");
                plain->name = "Default";
                model->materials.push_back(plain);
                m = static_cast<int>(model->materials.size()) - 1;
            }
        model->meshes.push_back(mesh);
        model->meshMaterials.push_back(slots);
    }

    // The scene's nodes, parents first.
    int sceneIndex = gm.defaultScene >= 0 ? gm.defaultScene : 0;
    std::vector<int> roots;
    if (sceneIndex < static_cast<int>(gm.scenes.size())) {
        roots = gm.scenes[static_cast<size_t>(sceneIndex)].nodes;
    } else {
        // No scene: every node no other node holds is a root.
        std::vector<bool> held(gm.nodes.size(), false);
        for (const auto& n : gm.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(held.size())) held[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < gm.nodes.size(); ++i)
            if (!held[i]) roots.push_back(static_cast<int>(i));
    }
    // A node may be reached once only. This catches both a node with two parents and a loop, which
    // would otherwise recurse without end.
    std::vector<bool> seen(gm.nodes.size(), false);
    // Adds a node and then everything below it, depth first. It is a std::function so that the
    // lambda can call itself by name.
    std::function<bool(int, int)> add = [&](int index, int parent) {
        if (index < 0 || index >= static_cast<int>(gm.nodes.size()) || seen[static_cast<size_t>(index)]) {
            *error = "its node tree is broken (a node out of range or held twice)";
            return false;
        }
        // Marked before its children are visited: with 0 holding 1 and 1 holding 0, the second
        // visit to 0 is refused.
        seen[static_cast<size_t>(index)] = true;
        const tinygltf::Node& n = gm.nodes[static_cast<size_t>(index)];
        ModelNode node;
        node.name = n.name.empty() ? "Node" + std::to_string(index) : n.name;
        // An index into the model's nodes, not the file's. If root 5 has child 2, they become
        // nodes 0 and 1, and the child's parent is 0.
        node.parent = parent;
        Vector3 t(0), s(1);
        Quaternion r(1, 0, 0, 0);
        // Sixteen numbers mean a whole matrix, stored column by column in both glTF and glm, so
        // they are copied straight across.
        if (n.matrix.size() == 16) {
            Matrix4 m;
            for (int k = 0; k < 16; ++k)
                glm::value_ptr(m)[k] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
            // Asked for by decompose but then dropped, because the node keeps only position,
            // rotation and scale.
            Vector3 skew;
            Vector4 perspective;
            glm::decompose(m, s, r, t, skew, perspective);
        } else {
            if (n.translation.size() == 3)
                t = Vector3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                            static_cast<float>(n.translation[2]));
            // glTF stores x, y, z, w, while this constructor takes w first.
            if (n.rotation.size() == 4)
                r = Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                               static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3)
                s = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                            static_cast<float>(n.scale[2]));
        }
        node.position = Vector3(-t.x, t.y, t.z);
        // Mirroring x keeps turns about x and reverses those about y and z: a quarter turn about
        // y, (0.707, 0, 0.707, 0) with w first, becomes (0.707, 0, -0.707, 0). Normalising evens
        // out rotations that are not quite unit length.
        node.rotation = glm::normalize(Quaternion(r.w, r.x, -r.y, -r.z));
        // Scale along the axes is the same on both sides of the mirror, so no sign changes.
        node.scale = s;
        node.mesh = n.mesh >= 0 && n.mesh < static_cast<int>(model->meshes.size()) ? n.mesh : -1;
        // Taken before the push, this is the index the node is about to get. Children are given
        // the index because the vector may move its elements as it grows.
        const int me = static_cast<int>(model->nodes.size());
        model->nodes.push_back(std::move(node));
        for (int c : n.children)
            if (!add(c, me)) return false;
        return true;
    };
    for (int r : roots)
        if (!add(r, -1)) return nullptr;
    // Reached when the chosen scene lists no nodes or the file has none.
    if (model->nodes.empty()) {
        *error = "it holds no nodes to show";
        return nullptr;
    }
    model->Finish();
    return model;
}

} // namespace engine
