// The generated models: every file models.json lists is made by the build, loads without a fault
// and has the nodes the game moves, lights and paints; the cars follow cars.json's sizes with ten
// different silhouettes; and the generator writes the same bytes every time.
#include "content/ModelNodes.h"

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Models.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace engine;

namespace {

// Checks the model files made by the build against the two JSON files that describe them. The
// fixture points the loader at the build's output; the tests then walk models.json or cars.json,
// load each entry and measure it, mostly through NodeBox, which gives a node's extent in model
// space. The last test needs no loader: it runs the generator again in a temporary folder and
// compares files. Front is +z, up is +y and the left side is negative x throughout.
nlohmann::json ReadJson(const std::string& file) {
    auto text = ReadFile(file);
    if (!text) return nullptr;
    return nlohmann::json::parse(*text, nullptr, false);
}

const nlohmann::json& ModelList() {
    // Read once, on first use, and shared by the tests that walk the list.
    static const nlohmann::json list =
        ReadJson(DRIVESCHOOL_MODELS_JSON).value("models", nlohmann::json::array());
    return list;
}

class GeneratedModels : public testing::Test {
protected:
    // Models are loaded by the paths in models.json, without folder or extension, so the loader
    // must know the folder before the first Load.
    void SetUp() override { Models::SetFolder(DRIVESCHOOL_MODELS_DIR); }
    void TearDown() override { Models::SetFolder(""); }
};

// The box of a node's mesh in the model's space.
bool NodeBox(const Model& m, const std::string& name, Vector3* lo, Vector3* hi) {
    // Gives false, with lo and hi untouched, when the node is missing or carries no mesh. Callers
    // must check this before using the box.
    const int n = m.FindNode(name);
    if (n < 0 || m.nodes[static_cast<size_t>(n)].mesh < 0) return false;
    const Mesh& mesh = *m.meshes[static_cast<size_t>(m.nodes[static_cast<size_t>(n)].mesh)];
    // The node's place in the model, not just relative to its parent, so boxes of different nodes
    // can be compared with each other.
    const Matrix4 at = m.NodeMatrix(n);
    *lo = Vector3(1e9f);
    *hi = Vector3(-1e9f);
    for (const Vector3& v : mesh.vertices) {
        // Each vertex is moved before measuring, which keeps the box tight for a turned node. The
        // 1 as fourth component makes the node's translation count.
        const Vector3 p(at * Vector4(v, 1));
        *lo = glm::min(*lo, p);
        *hi = glm::max(*hi, p);
    }
    return true;
}

TEST_F(GeneratedModels, EveryListedModelIsGeneratedLoadsCleanlyAndHasTheNodesTheGameNeeds) {
    // An empty or unreadable list would let the loop pass without checking a thing; this stops
    // that.
    ASSERT_GT(ModelList().size(), 40u) << DRIVESCHOOL_MODELS_JSON;
    for (const auto& entry : ModelList()) {
        const std::string path = entry.value("path", std::string());
        const std::string kind = entry.value("kind", std::string());
        SCOPED_TRACE(path + " (" + kind + ")");
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::string(DRIVESCHOOL_MODELS_DIR) + "/" + path + ".glb"));
        // Created anew for each entry and before the load, so messages are counted against the
        // model that caused them.
        LogCapture log;
        std::shared_ptr<Model> model = Models::Load(path);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->standIn);
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0)
            << testing::PrintToString(log.Texts());
        const std::vector<std::string> required = content::RequiredModelNodes(kind);
        // A single "?" is the answer for a kind without a node list. A new kind in models.json has
        // to be added there first.
        EXPECT_NE(required, std::vector<std::string>{"?"}) << "an unknown kind";
        for (const std::string& node : required)
            EXPECT_TRUE(model->HasNode(node)) << "no node " << node;
        // Something to see, standing on the ground, no bigger than a town's building.
        size_t triangles = 0;
        for (const auto& mesh : model->meshes)
            triangles += mesh->triangleCount();
        EXPECT_GT(triangles, 10u);
        EXPECT_LT(triangles, 60000u) << "too heavy for the software renderer";
        if (kind != "marking") {
            EXPECT_GT(model->Size().y, 0.05f) << "road paint alone lies flat";
        }
        EXPECT_LT(model->Size().x, 60.0f);
        // The lowest point depends on the kind. At -0.5 a ship passes, since its hull must go
        // below -0.3, and so does a prop or bridge leaf with its slack of 1; any other model fails
        // beyond 0.12.
        if (kind == "ship")
            EXPECT_LT(model->boundsMin.y, -0.3f) << "its hull reaches under the water line";
        else
            EXPECT_NEAR(model->boundsMin.y, 0.0f, kind == "bridge_leaf" || kind == "prop" ? 1.0f : 0.12f);
    }
}

TEST_F(GeneratedModels, NoModelFileIsLeftOverThatTheListDoesNotName) {
    // The reverse of the test above: that one finds listed models without a file, this one files
    // without an entry, such as those left behind when a model is renamed.
    std::set<std::string> listed;
    for (const auto& entry : ModelList())
        listed.insert(entry.value("path", std::string()) + ".glb");
    for (const auto& f : std::filesystem::recursive_directory_iterator(DRIVESCHOOL_MODELS_DIR)) {
        if (!f.is_regular_file()) continue;
        // Made relative to the models folder, so files in subfolders compare equal to the listed
        // paths.
        const std::string rel = std::filesystem::relative(f.path(), DRIVESCHOOL_MODELS_DIR).string();
        EXPECT_TRUE(listed.count(rel)) << rel << " is not in models.json";
    }
}

// Each car's model, as cars.json names it: its size, wheels on the ground, the lamps at the ends
// and sides their names say, the paint a material of its own.
TEST_F(GeneratedModels, CarModelsFollowTheCarsDataWithWheelsLampsAndPaintWhereTheyBelong) {
    const nlohmann::json cars = ReadJson(std::string(DRIVESCHOOL_CONTENT_ASSETS) + "/cars.json");
    ASSERT_TRUE(cars.contains("cars"));
    std::set<std::string> models;
    for (const auto& car : cars["cars"]) {
        const std::string path = car.value("model", std::string());
        SCOPED_TRACE(car.value("name", std::string()) + " -> " + path);
        models.insert(path);
        std::shared_ptr<Model> m = Models::Load(path);
        ASSERT_TRUE(m && !m->standIn);
        const Vector3 size(car["size"][0].get<float>(), car["size"][1].get<float>(),
                           car["size"][2].get<float>());
        // The car fills its size, roof rails and mirrors beyond the body's sides allowed for.
        const Vector3 got = m->Size();
        Vector3 bodyLo, bodyHi;
        ASSERT_TRUE(NodeBox(*m, content::nodes::kBody, &bodyLo, &bodyHi));
        // Width is taken from the body node, because mirrors stick out and would widen the whole
        // model. Height and length use the full model. A car 2 wide may be off by 0.1.
        EXPECT_NEAR(bodyHi.x - bodyLo.x, size.x, size.x * 0.05f) << "width";
        EXPECT_NEAR(got.y, size.y, size.y * 0.05f) << "height";
        EXPECT_NEAR(got.z, size.z, size.z * 0.03f) << "length";
        for (int i = 0; i < 4; ++i) {
            Vector3 lo, hi;
            ASSERT_TRUE(NodeBox(*m, content::nodes::kWheels[i], &lo, &hi));
            EXPECT_NEAR(lo.y, 0, 0.03f) << content::nodes::kWheels[i] << " stands on the ground";
            // The wheel names must be ordered front left, front right, rear left, rear right: even
            // indices lie at negative x, the first two at positive z.
            EXPECT_EQ((lo.x + hi.x) / 2 < 0, i % 2 == 0) << content::nodes::kWheels[i] << " is on its side";
            EXPECT_EQ((lo.z + hi.z) / 2 > 0, i < 2) << content::nodes::kWheels[i] << " is at its end";
        }
        for (int side = 0; side < 2; ++side) {
            Vector3 lo, hi;
            ASSERT_TRUE(NodeBox(*m, content::nodes::kHeadLights[side], &lo, &hi));
            // For a car 4 long the nose is at 2, and the lamp must reach beyond 1.68.
            EXPECT_GT(hi.z, size.z * 0.42f) << "head lamps at the front";
            // Testing the larger x means that the left lamp lies wholly left of the middle.
            EXPECT_EQ(hi.x < 0, side == 0);
            ASSERT_TRUE(NodeBox(*m, content::nodes::kBrakeLights[side], &lo, &hi));
            EXPECT_LT(lo.z, -size.z * 0.42f) << "brake lamps at the back";
            EXPECT_EQ(hi.x < 0, side == 0);
            for (int end = 0; end < 2; ++end) {
                ASSERT_TRUE(NodeBox(*m, content::nodes::kIndicatorLamps[side][end], &lo, &hi));
                EXPECT_EQ(hi.x < 0, side == 0) << content::nodes::kIndicatorLamps[side][end];
                // Index 0 is the front end, and its smaller z must be positive, so no part of that
                // lamp reaches behind the car's middle.
                EXPECT_EQ(lo.z > 0, end == 0) << content::nodes::kIndicatorLamps[side][end];
            }
        }
        for (const char* material : {"Paint", "Glass", "Tyre", "Rim", "Lamp", "Chrome"})
            EXPECT_NE(m->FindMaterial(material), nullptr) << material;
        // The body's first sub-mesh is the paint: a renderer's main material is what the garage paints.
        const int body = m->FindNode(content::nodes::kBody);
        // A mesh keeps one material index per sub-mesh, in sub-mesh order, so the first slot is
        // the one to look at.
        const auto& slots = m->meshMaterials[static_cast<size_t>(m->nodes[static_cast<size_t>(body)].mesh)];
        EXPECT_EQ(m->materials[static_cast<size_t>(slots[0])]->name, "Paint");
    }
    // The set drops repeats: if two of ten cars shared a model, it would hold nine.
    EXPECT_EQ(models.size(), cars["cars"].size()) << "every car has a model of its own";
}

// Ten silhouettes: where the glass sits (how long the cabin is, where it starts and ends, how tall
// it is, against the car's size) differs between every two cars.
TEST_F(GeneratedModels, NoTwoCarsShareTheirSilhouette) {
    const nlohmann::json cars = ReadJson(std::string(DRIVESCHOOL_CONTENT_ASSETS) + "/cars.json");
    std::vector<std::pair<std::string, std::vector<float>>> shapes;
    for (const auto& car : cars["cars"]) {
        std::shared_ptr<Model> m = Models::Load(car.value("model", std::string()));
        ASSERT_TRUE(m);
        Vector3 lo, hi;
        ASSERT_TRUE(NodeBox(*m, content::nodes::kGlass, &lo, &hi));
        const Vector3 s = m->Size();
        // Six proportions: the glass's rear and front ends, its lower edge, the car's height and
        // width against its length, and where its tail lies. Dividing by the car's own size means
        // that a scaled copy of another car still counts as the same shape.
        shapes.push_back({car.value("name", std::string()),
                          {lo.z / s.z, hi.z / s.z, lo.y / s.y, s.y / s.z, s.x / s.z, m->boundsMin.z / s.z}});
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            // One clear difference is enough, so the largest of the six counts. Glass starting at
            // -0.30 of the length in one car and -0.25 in the other differs by 0.05 and passes.
            float most = 0;
            for (size_t k = 0; k < shapes[a].second.size(); ++k)
                most = std::max(most, std::fabs(shapes[a].second[k] - shapes[b].second[k]));
            EXPECT_GT(most, 0.03f) << shapes[a].first << " and " << shapes[b].first << " look alike";
        }
}

TEST(ModelGenerator, WritesTheSameBytesEveryTime) {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/driveschool-modelgen-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The same list and car data as the build used, written to the new folder. Only standard
    // output is dropped, so the generator's error messages still show.
    const std::string command = std::string(DRIVESCHOOL_MODEL_GEN) + " " + DRIVESCHOOL_MODELS_JSON + " " +
                                DRIVESCHOOL_CONTENT_ASSETS + "/cars.json " + dir + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& entry : ModelList()) {
        const std::string rel = entry.value("path", std::string()) + ".glb";
        auto fresh = ReadFile(dir + "/" + rel);
        auto built = ReadFile(std::string(DRIVESCHOOL_MODELS_DIR) + "/" + rel);
        ASSERT_TRUE(fresh && built) << rel;
        // Compared inside EXPECT_TRUE, so a mismatch names the file instead of printing two whole
        // binaries.
        EXPECT_TRUE(*fresh == *built) << rel << " came out different";
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(ModelList().size()));
    std::error_code ec;
    // With an error code passed in, a failed clean-up neither throws nor fails the test.
    std::filesystem::remove_all(dir, ec);
}

} // namespace
