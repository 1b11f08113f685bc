// Models from glTF files: what the reader makes of a file (nodes, placements mirrored into the
// engine's space, materials, pictures, triangles facing out), the stand-in for a missing or broken
// file, and putting a model into a scene whole, folded, and repainted.
#include "engine/render/Model.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Models.h"
#include "engine/render/Texture2D.h"
#include "support/SceneFixture.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Writes glTF files for the tests: float accessors in one buffer.
class SampleFile {
public:
    tinygltf::Model m;

    SampleFile() {
        m.asset.version = "2.0";
        m.buffers.emplace_back();
    }
    int Floats(const std::vector<float>& values, int type) {
        return Accessor(values.data(), values.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                        values.size() / static_cast<size_t>(
                                            tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type))));
    }
    int Indices(const std::vector<uint16_t>& values) {
        return Accessor(values.data(), values.size() * sizeof(uint16_t),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, values.size());
    }
    int Material(const std::string& name, std::vector<double> linear) {
        tinygltf::Material mat;
        mat.name = name;
        mat.pbrMetallicRoughness.baseColorFactor = std::move(linear);
        m.materials.push_back(mat);
        return static_cast<int>(m.materials.size()) - 1;
    }
    void Write(const std::string& file) {
        tinygltf::TinyGLTF writer;
        ASSERT_TRUE(writer.WriteGltfSceneToFile(&m, file, true, true, false, true)) << file;
    }

private:
    int Accessor(const void* data, size_t bytes, int component, int type, size_t count) {
        auto& buffer = m.buffers[0].data;
        while (buffer.size() % 4)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        buffer.resize(buffer.size() + bytes);
        std::memcpy(buffer.data() + view.byteOffset, data, bytes);
        m.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
        a.componentType = component;
        a.type = type;
        a.count = count;
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    }
};

// A body with a glass quad and a painted triangle, and a wheel turned a quarter round y carrying a
// lit, pictured triangle: the shapes of a car file, small.
void WriteSample(const std::string& file, bool farLook = false) {
    SampleFile f;
    const int glass = f.Material("Glass", {0.05, 0.1, 0.2, 1});
    const int paint = f.Material("Paint", {0.5, 0.5, 0.5, 1});
    const int lamp = f.Material("Lamp", {1, 1, 1, 1});
    f.m.materials[static_cast<size_t>(lamp)].emissiveFactor = {1, 0, 0};
    f.m.materials[static_cast<size_t>(lamp)].pbrMetallicRoughness.baseColorTexture.index = 0;

    tinygltf::Image image;
    image.name = "plate";
    image.mimeType = "image/png";
    image.width = image.height = 2;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.image = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    f.m.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = 0;
    f.m.textures.push_back(texture);

    // A quad in the z = 0.5 plane facing +z, corners counter-clockwise seen from the front.
    tinygltf::Mesh body;
    body.name = "BodyMesh";
    tinygltf::Primitive quad;
    quad.attributes["POSITION"] =
        f.Floats({-1, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f, -1, 1, 0.5f}, TINYGLTF_TYPE_VEC3);
    quad.attributes["NORMAL"] = f.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
    quad.indices = f.Indices({0, 1, 2, 0, 2, 3});
    quad.material = glass;
    quad.mode = TINYGLTF_MODE_TRIANGLES;
    body.primitives.push_back(quad);
    tinygltf::Primitive roof;
    roof.attributes["POSITION"] = f.Floats({-1, 1, -0.5f, 1, 1, -0.5f, 0, 1, 0.5f}, TINYGLTF_TYPE_VEC3);
    roof.attributes["NORMAL"] = f.Floats({0, 1, 0, 0, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    roof.indices = f.Indices({0, 2, 1});
    roof.material = paint;
    roof.mode = TINYGLTF_MODE_TRIANGLES;
    body.primitives.push_back(roof);
    f.m.meshes.push_back(body);

    tinygltf::Mesh wheel;
    wheel.name = "WheelMesh";
    tinygltf::Primitive disc;
    disc.attributes["POSITION"] = f.Floats({0, 0, 0, 0.3f, 0, 0, 0, 0.3f, 0}, TINYGLTF_TYPE_VEC3);
    disc.attributes["NORMAL"] = f.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
    disc.attributes["TEXCOORD_0"] = f.Floats({0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC2);
    disc.indices = f.Indices({0, 1, 2});
    disc.material = lamp;
    disc.mode = TINYGLTF_MODE_TRIANGLES;
    wheel.primitives.push_back(disc);
    f.m.meshes.push_back(wheel);

    tinygltf::Node bodyNode;
    bodyNode.name = "Body";
    bodyNode.mesh = 0;
    bodyNode.translation = {1, 0.5, 2};
    bodyNode.children = {1};
    tinygltf::Node wheelNode;
    wheelNode.name = "Wheel_FL";
    wheelNode.mesh = 1;
    wheelNode.translation = {0.8, 0, 1.2};
    wheelNode.rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)}; // a quarter turn round +y
    f.m.nodes = {bodyNode, wheelNode};
    tinygltf::Scene scene;
    scene.nodes = {0};
    if (farLook) {
        // A far look: one painted triangle (the roof's mesh again) under a node of that name.
        tinygltf::Node lod;
        lod.name = "Lod";
        tinygltf::Mesh lodMesh;
        lodMesh.name = "LodMesh";
        lodMesh.primitives.push_back(roof);
        f.m.meshes.push_back(lodMesh);
        lod.mesh = static_cast<int>(f.m.meshes.size()) - 1;
        f.m.nodes.push_back(lod);
        scene.nodes.push_back(static_cast<int>(f.m.nodes.size()) - 1);
    }
    f.m.scenes.push_back(scene);
    f.m.defaultScene = 0;
    f.Write(file);
}

class Models : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/driveschool-models-XXXXXX";
        folder_ = mkdtemp(tmpl);
        std::filesystem::create_directories(folder_ + "/Test");
        engine::Models::SetFolder(folder_);
    }
    void TearDown() override {
        engine::Models::SetFolder("");
        Assets::Clear();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string folder_;
};

bool Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    return glm::length(a - b) <= tol;
}

TEST_F(Models, AFileGivesItsNodesMirroredIntoTheEnginesSpaceWithTheirMeshesAndMaterials) {
    WriteSample(folder_ + "/Test/Sample.glb");
    LogCapture log;
    std::shared_ptr<Model> model = engine::Models::Load("Test/Sample");
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->standIn);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0)
        << testing::PrintToString(log.Texts());

    ASSERT_EQ(model->nodes.size(), 2u);
    const ModelNode& body = model->nodes[0];
    const ModelNode& wheel = model->nodes[static_cast<size_t>(model->FindNode("Wheel_FL"))];
    EXPECT_EQ(body.name, "Body");
    EXPECT_EQ(body.parent, -1);
    EXPECT_EQ(wheel.parent, 0);
    // glTF's right (-x) is the engine's +x: the body's +1 along glTF x is 1 m to the left here.
    EXPECT_TRUE(Near(body.position, {-1, 0.5f, 2})) << testing::PrintToString(body.position);
    EXPECT_TRUE(Near(wheel.position, {-0.8f, 0, 1.2f}));
    // The quarter turn takes the front (+z) to glTF +x, which is the engine's -x.
    EXPECT_TRUE(Near(wheel.rotation * Vector3(0, 0, 1), {-1, 0, 0}))
        << testing::PrintToString(wheel.rotation * Vector3(0, 0, 1));
    EXPECT_TRUE(Near(Vector3(model->NodeMatrix(1) * Vector4(0, 0, 0, 1)), {-1.8f, 0.5f, 3.2f}));

    // The painted part comes first whatever the file's order, so slot 0 of a renderer is the paint.
    const Mesh& mesh = *model->meshes[static_cast<size_t>(body.mesh)];
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    const auto& slots = model->meshMaterials[static_cast<size_t>(body.mesh)];
    EXPECT_EQ(model->materials[static_cast<size_t>(slots[0])]->name, "Paint");
    EXPECT_EQ(model->materials[static_cast<size_t>(slots[1])]->name, "Glass");
    EXPECT_EQ(mesh.subMeshes[0].indexCount, 3u);
    EXPECT_EQ(mesh.subMeshes[1].indexCount, 6u);
    // Every triangle still faces the way its normals say.
    for (const SubMesh& sm : mesh.subMeshes)
        for (uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; i += 3) {
            const Vector3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                          c = mesh.vertices[mesh.indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[i]]), 0)
                << "triangle at " << i;
        }
    EXPECT_TRUE(Near(mesh.boundsMin, {-1, 0, -0.5f}));
    EXPECT_TRUE(Near(mesh.boundsMax, {1, 1, 0.5f}));

    // Linear colours become display colours; emission and the picture come along.
    const Material* paint = model->FindMaterial("Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_NEAR(paint->color().r, 0.7354f, 0.001f);
    const Material* lamp = model->FindMaterial("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetColor("_EmissionColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(lamp->GetTexture("_BaseMap"), "Models/Test/Sample#0");
    auto picture = Assets::Find<Texture2D>("Models/Test/Sample#0");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 2);
    EXPECT_EQ(picture->rgba[0], 255);
    EXPECT_EQ(picture->rgba[1], 0);
    EXPECT_EQ(picture->rgba[5], 255) << "the second pixel is green";
    EXPECT_EQ(model->meshes[1]->uv.size(), 3u);

    // The registry knows the model and its meshes by path, without reading the file again.
    EXPECT_EQ(Assets::Load<Model>("Models/Test/Sample"), model);
    EXPECT_EQ(Assets::Find<Mesh>("Models/Test/Sample/BodyMesh"), model->meshes[0]);
    EXPECT_TRUE(Near(model->boundsMin, {-2, 0.5f, 1.5f})) << testing::PrintToString(model->boundsMin);
}

TEST_F(Models, AMissingOrBrokenFileIsAnErrorNamingItAndAMarkedBoxStandsIn) {
    {
        std::ofstream broken(folder_ + "/Test/Broken.glb", std::ios::binary);
        broken << "glTF this is not";
    }
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"Test/Missing", "Missing.glb"}, {"Test/Broken", "Broken.glb"}, {"../Outside", "plain relative"}};
    for (const Case& c : cases) {
        LogCapture log;
        std::shared_ptr<Model> model = engine::Models::Load(c.path);
        ASSERT_TRUE(model) << c.path;
        EXPECT_TRUE(model->standIn) << c.path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.path;
        const std::string line = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // What stands in can be seen: a metre-high box in a colour nothing else has.
        ASSERT_EQ(model->nodes.size(), 1u);
        EXPECT_EQ(model->nodes[0].name, "StandIn");
        EXPECT_TRUE(Near(model->Size(), {1, 1, 1}));
        EXPECT_EQ(model->materials[0]->color(), Color(1, 0, 1, 1));
        // Asked again, it is the same stand-in and no second error.
        EXPECT_EQ(engine::Models::Load(c.path), model);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.path;
    }
}

TEST_F(Models, InstantiatedWholeEveryNodeIsAnEntityShowingItsMeshWithTheSharedMaterials) {
    WriteSample(folder_ + "/Test/Sample.glb");
    auto model = engine::Models::Load("Test/Sample");
    Entity* root = nullptr;
    Build([&](World& w) { root = model->Instantiate(w, "Car"); });
    ASSERT_EQ(root->ChildCount(), 1);
    Entity* body = root->GetChild(0);
    EXPECT_EQ(body->name, "Body");
    Entity* wheel = root->Find("Body/Wheel_FL");
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Near(wheel->transform.position(), {-1.8f, 0.5f, 3.2f}));
    auto* filter = body->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh, model->meshes[0]);
    auto* renderer = body->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterial()->name, "Paint");
    EXPECT_EQ(renderer->sharedMaterials[1]->name, "Glass");
}

TEST_F(Models, FoldedOnlyTheKeptNodesAreEntitiesAndTheRestJoinsTheirMeshByMaterial) {
    WriteSample(folder_ + "/Test/Sample.glb");
    auto model = engine::Models::Load("Test/Sample");
    Entity* scenery = nullptr;
    Entity* kept = nullptr;
    Build([&](World& w) {
        scenery = model->InstantiateMerged(w, "Scenery", nullptr, {});
        kept = model->InstantiateMerged(w, "Kept", nullptr, {"Wheel_FL"});
    });
    // Everything in one mesh on the root: three materials, three sub-meshes, paint first.
    EXPECT_EQ(scenery->ChildCount(), 0);
    auto* all = scenery->GetComponent<MeshFilter>();
    ASSERT_TRUE(all && all->mesh);
    EXPECT_EQ(all->mesh->subMeshes.size(), 3u);
    EXPECT_EQ(all->mesh->triangleCount(), 4u);
    EXPECT_EQ(scenery->GetComponent<MeshRenderer>()->sharedMaterial()->name, "Paint");
    // The folded parts sit where their nodes put them: the wheel's corner at the wheel's place.
    EXPECT_TRUE(Near(all->mesh->boundsMin, model->boundsMin));
    EXPECT_TRUE(Near(all->mesh->boundsMax, model->boundsMax));

    // Keeping the wheel: the root shows the body, the wheel is its own entity at its place.
    ASSERT_EQ(kept->ChildCount(), 1);
    Entity* wheel = kept->GetChild(0);
    EXPECT_EQ(wheel->name, "Wheel_FL");
    EXPECT_TRUE(Near(wheel->transform.position(), {-1.8f, 0.5f, 3.2f}));
    EXPECT_TRUE(Near(wheel->transform.rotation() * Vector3(0, 0, 1), {-1, 0, 0}));
    EXPECT_EQ(wheel->GetComponent<MeshFilter>()->mesh, model->meshes[1]) << "its own mesh as it is";
    EXPECT_EQ(kept->GetComponent<MeshFilter>()->mesh->triangleCount(), 3u);
}

TEST_F(Models, RepaintingGivesOnlyThatInstancesPaintSlotsTheirOwnColour) {
    WriteSample(folder_ + "/Test/Sample.glb");
    auto model = engine::Models::Load("Test/Sample");
    Entity* a = nullptr;
    Entity* b = nullptr;
    Build([&](World& w) {
        a = model->Instantiate(w, "A");
        b = model->Instantiate(w, "B");
    });
    const Color shared = model->FindMaterial("Paint")->color();
    EXPECT_EQ(SetModelMaterialColor(a, "Paint", Color(0, 0, 1, 1)), 1);
    auto* bodyA = a->GetChild(0)->GetComponent<MeshRenderer>();
    auto* bodyB = b->GetChild(0)->GetComponent<MeshRenderer>();
    EXPECT_EQ(bodyA->sharedMaterial()->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(bodyA->sharedMaterials[1]->name, "Glass") << "the glass is left alone";
    EXPECT_EQ(bodyB->sharedMaterial()->color(), shared) << "the other car keeps its paint";
    EXPECT_EQ(model->FindMaterial("Paint")->color(), shared);
    // Painting again changes the copy it already has.
    EXPECT_EQ(SetModelMaterialColor(a, "Paint", Color(0, 1, 0, 1)), 1);
    EXPECT_EQ(bodyA->sharedMaterial()->color(), Color(0, 1, 0, 1));
    EXPECT_TRUE(IsModelMaterial(*bodyA->sharedMaterial(), "Paint"));
    EXPECT_FALSE(IsModelMaterial(*bodyA->sharedMaterials[1], "Paint"));
}

// A node called "Lod" is the far look: left out of the model as it is put in a scene, and given as a
// mesh of its own in the slots of the whole; baked, the plain materials become one sub-mesh whose
// vertices carry their colours, the lit and pictured lamp staying apart.
TEST_F(Models, TheFarLookStaysOutOfTheSceneAndPlainMaterialsBakeIntoOneDraw) {
    WriteSample(folder_ + "/Test/Far.glb", true);
    auto model = engine::Models::Load("Test/Far");
    ASSERT_TRUE(model && !model->standIn);
    ASSERT_TRUE(model->HasNode("Lod"));
    Entity* whole = nullptr;
    Build([&](World& w) { whole = model->Instantiate(w, "Whole"); });
    EXPECT_EQ(whole->ChildCount(), 1) << "the far look is not an entity";
    std::vector<std::shared_ptr<Material>> slots;
    std::shared_ptr<Mesh> near = model->WholeMesh(&slots);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->triangleCount(), 4u) << "the body's and the wheel's triangles only";
    std::shared_ptr<Mesh> far = model->FarMesh();
    ASSERT_TRUE(far);
    ASSERT_EQ(far->subMeshes.size(), near->subMeshes.size()) << "the whole's slots";
    EXPECT_EQ(far->triangleCount(), 1u);
    for (size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(far->subMeshes[k].indexCount, slots[k]->name == "Paint" ? 3u : 0u) << slots[k]->name;

    std::vector<std::shared_ptr<Material>> baked;
    std::shared_ptr<Mesh> farBaked;
    std::shared_ptr<Mesh> bakedNear = model->BakedMeshes(&baked, &farBaked);
    ASSERT_TRUE(bakedNear && farBaked);
    ASSERT_EQ(baked.size(), 2u) << "the plain paint and glass as one, the lamp apart";
    EXPECT_EQ(baked[0]->name, "Baked");
    EXPECT_EQ(baked[1]->name, "Lamp");
    ASSERT_EQ(bakedNear->subMeshes.size(), 2u);
    EXPECT_EQ(bakedNear->subMeshes[0].indexCount, 9u);
    EXPECT_EQ(bakedNear->subMeshes[1].indexCount, 3u);
    // The paint's colour is in its corners now.
    const Color paint = model->FindMaterial("Paint")->color();
    const uint32_t corner = bakedNear->indices[bakedNear->subMeshes[0].firstIndex];
    const Color glass = model->FindMaterial("Glass")->color();
    const Color got = bakedNear->colors[corner];
    EXPECT_TRUE(got == paint || got == glass) << testing::PrintToString(got);
    EXPECT_EQ(farBaked->subMeshes.size(), 2u);
    EXPECT_EQ(farBaked->subMeshes[0].indexCount, 3u);
    EXPECT_EQ(farBaked->subMeshes[1].indexCount, 0u);
}

} // namespace
