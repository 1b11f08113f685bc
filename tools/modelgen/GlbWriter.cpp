// GlbWriter: ModelDesc to .glb.
#include "GlbWriter.h"

#include <png.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace modelgen {
namespace {

// libpng hands over the encoded file in pieces; each is appended to the vector that EncodePng
// registered as the io pointer.
void PngToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a function must be given: with a null one libpng falls back to its
// own flush, which treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// Writes 8-bit RGBA rows in stored order, top row first. The picture's rgba must hold width *
// height * 4 bytes, because the row pointers are computed without a check.
bool EncodePng(const Picture& p, std::vector<unsigned char>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, which then returns nonzero. A failure
    // in any call below therefore ends in this branch, which frees the structs and returns false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, PngToMemory, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, const_cast<png_bytep>(p.rgba.data() +
                                                 static_cast<size_t>(y) * static_cast<size_t>(p.width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Collects the glTF model around one binary buffer. Accessor and Indices store their data through
// View, and all three return the index of what they appended, which is how glTF objects refer to
// each other. Entries must therefore not be removed or reordered once an index has been handed
// out.
class Writer {
public:
    tinygltf::Model m;

    Writer() {
        m.asset.version = "2.0";
        m.asset.generator = "driveschool model_gen";
        m.buffers.emplace_back();
    }

    // Pads the buffer to a multiple of 4 before appending, since glTF wants accessor data aligned
    // to its component size and floats and 32-bit indices need 4. A buffer of 10 bytes grows to
    // 12, and the view starts at offset 12.
    int View(const void* data, size_t bytes, int target) {
        auto& buffer = m.buffers[0].data;
        while (buffer.size() % 4)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding and before the resize, so it is exactly where the copy below
        // begins.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        buffer.resize(buffer.size() + bytes);
        std::memcpy(buffer.data() + view.byteOffset, data, bytes);
        m.bufferViews.push_back(view);
        return static_cast<int>(m.bufferViews.size()) - 1;
    }
    // Values are packed without gaps, so the element count is the number of floats divided by the
    // components of the type: 12 floats of VEC3 make 4 elements.
    int Accessor(const std::vector<float>& values, int type, bool bounds) {
        const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / static_cast<size_t>(comps);
        if (bounds) {
            // Positions carry their box, as the format asks.
            a.minValues.assign(static_cast<size_t>(comps), 1e30);
            a.maxValues.assign(static_cast<size_t>(comps), -1e30);
            for (size_t i = 0; i < values.size(); ++i) {
                // The remainder picks the axis: with three components, value 4 is the y of the
                // second vertex.
                const size_t c = i % static_cast<size_t>(comps);
                a.minValues[c] = std::min(a.minValues[c], static_cast<double>(values[i]));
                a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(values[i]));
            }
        }
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    }
    int Indices(const std::vector<uint32_t>& values, size_t vertexCount) {
        tinygltf::Accessor a;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = values.size();
        // At 65535 vertices the highest index is 65534, so the 16-bit value 65535, which glTF
        // reserves for primitive restart, does not occur. One vertex more switches to 32-bit
        // indices.
        if (vertexCount <= 65535) {
            std::vector<uint16_t> small(values.begin(), values.end());
            a.bufferView =
                View(small.data(), small.size() * sizeof(uint16_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            a.bufferView =
                View(values.data(), values.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    }
};

// Alpha is coverage rather than light, so it is passed on unconverted.
std::vector<double> Linear(vec4 c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

} // namespace

// The sRGB curve: a straight line near black and a power above it, so 0.5 becomes about 0.214. The
// input is clamped first, so an emission above 1 is written as 1.
float ToLinear(float display) {
    const float c = std::clamp(display, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Pictures, materials and nodes are each written one for one and in order, so the indices used in
// the ModelDesc hold in the file as well. Skipping an entry in one of those loops would shift
// every later reference. On failure the reason goes through error, which must not be null.
bool WriteGlb(const ModelDesc& model, const std::string& file, std::string* error) {
    Writer w;
    bool unlitUsed = false;
    for (const Picture& p : model.pictures) {
        std::vector<unsigned char> png;
        if (!EncodePng(p, &png)) {
            *error = "cannot encode the picture " + p.name;
            return false;
        }
        tinygltf::Image image;
        image.name = p.name;
        image.mimeType = "image/png";
        // Target 0 marks bytes that are neither vertices nor indices.
        image.bufferView = w.View(png.data(), png.size(), 0);
        w.m.bufferViews.back().target = 0;
        w.m.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = static_cast<int>(w.m.images.size()) - 1;
        // All textures share sampler 0, which is added once after this loop when there is at least
        // one picture.
        texture.sampler = 0;
        w.m.textures.push_back(texture);
    }
    if (!model.pictures.empty()) {
        tinygltf::Sampler s;
        s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        w.m.samplers.push_back(s);
    }
    for (const Material& mat : model.materials) {
        tinygltf::Material out;
        out.name = mat.name;
        out.pbrMetallicRoughness.baseColorFactor = Linear(mat.color);
        out.pbrMetallicRoughness.metallicFactor = mat.metallic;
        out.pbrMetallicRoughness.roughnessFactor = mat.roughness;
        out.emissiveFactor = {ToLinear(mat.emission.r), ToLinear(mat.emission.g), ToLinear(mat.emission.b)};
        if (mat.color.a < 0.999f) out.alphaMode = "BLEND";
        // Each picture adds exactly one texture, so its picture index is also its texture index.
        if (mat.picture >= 0) out.pbrMetallicRoughness.baseColorTexture.index = mat.picture;
        if (mat.unlit) {
            out.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
            unlitUsed = true;
        }
        w.m.materials.push_back(out);
    }
    // glTF requires an extension used anywhere to be listed at the top level, once however many
    // materials use it.
    if (unlitUsed) w.m.extensionsUsed.push_back("KHR_materials_unlit");

    tinygltf::Scene scene;
    std::vector<std::vector<int>> children(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Node& n = model.nodes[i];
        tinygltf::Node out;
        out.name = n.name;
        // Mirrored into glTF's space: x changes sign, and so do the y and z parts of rotations.
        if (n.position != vec3(0)) out.translation = {-n.position.x, n.position.y, n.position.z};
        // The glm constructor takes w first, so this compares with the identity, while glTF stores
        // w last. Values equal to the glTF defaults are left out.
        if (n.rotation != quat(1, 0, 0, 0))
            out.rotation = {n.rotation.x, -n.rotation.y, -n.rotation.z, n.rotation.w};
        if (n.scale != vec3(1)) out.scale = {n.scale.x, n.scale.y, n.scale.z};
        if (!n.mesh.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = n.name;
            // Each material's bucket becomes one primitive, and its map key is used directly as
            // the glTF material index. Buckets without indices are skipped, so no empty accessors
            // are written.
            for (const auto& [material, bucket] : n.mesh) {
                if (bucket.indices.empty()) continue;
                // Corners shared by flat faces (same place, facing, picture point and colour) are
                // written once.
                std::vector<Vertex> unique;
                std::vector<uint32_t> remap(bucket.vertices.size());
                // Vertices merge only when all twelve floats compare equal. A flat quad given as
                // six corners shrinks to four, while a cube's corner keeps one vertex per face
                // because the normals differ.
                std::map<std::vector<float>, uint32_t> seen;
                for (size_t k = 0; k < bucket.vertices.size(); ++k) {
                    const Vertex& v = bucket.vertices[k];
                    std::vector<float> key = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                              v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y,
                                              v.color.r,    v.color.g,    v.color.b,    v.color.a};
                    // The size of unique before the push is the index a new vertex will get; for a
                    // known one, the entry already in the map is returned unchanged.
                    auto [it, fresh] = seen.try_emplace(std::move(key), static_cast<uint32_t>(unique.size()));
                    if (fresh) unique.push_back(v);
                    remap[k] = it->second;
                }
                std::vector<float> pos, nor, uv, col;
                bool anyUv = false, anyColor = false;
                for (const Vertex& v : unique) {
                    pos.insert(pos.end(), {-v.position.x, v.position.y, v.position.z});
                    nor.insert(nor.end(), {-v.normal.x, v.normal.y, v.normal.z});
                    uv.insert(uv.end(), {v.uv.x, v.uv.y});
                    col.insert(col.end(),
                               {ToLinear(v.color.r), ToLinear(v.color.g), ToLinear(v.color.b), v.color.a});
                    // A primitive whose uvs are all zero or whose colours are all white gets no
                    // such attribute. Leaving out white is harmless, since glTF multiplies vertex
                    // colour into the base colour.
                    anyUv = anyUv || v.uv != vec2(0);
                    anyColor = anyColor || v.color != vec4(1);
                }
                // The mirror turns every triangle over: its corners run the other way round.
                std::vector<uint32_t> idx;
                for (uint32_t i : bucket.indices)
                    idx.push_back(remap[i]);
                // Swapping the last two corners turns (0, 1, 2) into (0, 2, 1), so faces still
                // point outwards after x changed sign.
                for (size_t k = 0; k + 2 < idx.size(); k += 3)
                    std::swap(idx[k + 1], idx[k + 2]);
                tinygltf::Primitive p;
                p.mode = TINYGLTF_MODE_TRIANGLES;
                p.material = material;
                p.attributes["POSITION"] = w.Accessor(pos, TINYGLTF_TYPE_VEC3, true);
                p.attributes["NORMAL"] = w.Accessor(nor, TINYGLTF_TYPE_VEC3, false);
                if (anyUv) p.attributes["TEXCOORD_0"] = w.Accessor(uv, TINYGLTF_TYPE_VEC2, false);
                if (anyColor) p.attributes["COLOR_0"] = w.Accessor(col, TINYGLTF_TYPE_VEC4, false);
                // The count after merging decides the index width, so a bucket with many repeated
                // corners can still fit in 16 bits.
                p.indices = w.Indices(idx, unique.size());
                mesh.primitives.push_back(p);
            }
            if (!mesh.primitives.empty()) {
                w.m.meshes.push_back(mesh);
                out.mesh = static_cast<int>(w.m.meshes.size()) - 1;
            }
        }
        w.m.nodes.push_back(out);
        // A parent counts only when it comes earlier in the list; any other value, -1 included,
        // makes the node a root of the scene. This also rules out cycles.
        if (n.parent >= 0 && n.parent < static_cast<int>(i))
            children[static_cast<size_t>(n.parent)].push_back(static_cast<int>(i));
        else
            scene.nodes.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < children.size(); ++i)
        w.m.nodes[i].children = children[i];
    w.m.scenes.push_back(scene);
    w.m.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, turn pretty printing off and choose the binary
    // container.
    if (!writer.WriteGltfSceneToFile(&w.m, file, true, true, false, true)) {
        *error = "cannot write " + file;
        return false;
    }
    return true;
}

} // namespace modelgen
