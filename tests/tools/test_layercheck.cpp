// The include check against a small tree of three libraries: what it lets through and what it reports.
#include "LayerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Writes small source trees into a temporary folder and checks the faults that layercheck returns
// for them. Tree supplies a chain of three libraries in which only parking's source and declared
// dependencies vary, so a test can provoke one fault at a time. The last test feeds manifests and
// unreadable files instead.
class LayerCheckTest : public ::testing::Test {
protected:
    // Named after the running test, so tests of this suite do not share files. gtest has already
    // set the current test when it constructs the fixture.
    fs::path root =
        fs::temp_directory_path() /
        ("layercheck_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }

    std::string Write(const std::string& name, const std::string& text) {
        fs::path file = root / name;
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(file) << text;
        return file.string();
    }

    // core <- career <- parking, with parking's file as given.
    std::vector<layercheck::Layer> Tree(const std::string& parkingText,
                                        std::vector<std::string> parkingDeps) {
        // The fields are name, include prefix, declared dependencies and files. engine_ext is
        // declared but is no layer of this tree, which makes it the external dependency; core
        // never includes it, and that must not count as unused.
        return {
            {"game_core",
             "core",
             {"engine_ext"},
             {Write("Save.cpp", "#include \"core/Save.h\"\n#include <vector>\n")}},
            {"game_career", "career", {"game_core"}, {Write("Car.h", "#include \"core/Save.h\"\n")}},
            {"game_parking", "parking", std::move(parkingDeps), {Write("Park.cpp", parkingText)}},
        };
    }
};

TEST_F(LayerCheckTest, DeclaredIncludesPassAndExternalDepsAreIgnored) {
    auto faults =
        layercheck::Check(Tree("#include \"career/Car.h\"\n#include \"parking/Park.h\"\n", {"game_career"}));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(LayerCheckTest, ReportsUndeclaredAndUnusedLibraries) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> deps;
        std::string fault;
    };
    const Case cases[] = {
        // Reaching a library through another one's public link is still undeclared.
        {"transitive",
         "#include \"career/Car.h\"\n#include \"core/Save.h\"\n",
         {"game_career"},
         "Park.cpp:2: includes core/, but game_parking does not declare game_core"},
        {"angle brackets",
         "  #  include <career/Car.h>\n",
         {},
         "Park.cpp:1: includes career/, but game_parking"},
        {"unused", "// nothing\n", {"game_career"}, "game_parking declares game_career but includes none"},
    };
    for (const Case& c : cases) {
        // Each case writes the same three file names again, replacing the sources of the case
        // before it.
        auto faults = layercheck::Check(Tree(c.text, c.deps));
        // Must come before faults[0]: a failed ASSERT leaves the test, so an empty list is never
        // indexed.
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
}

TEST_F(LayerCheckTest, AnUpwardIncludeIsReported) {
    // Parking declares career and includes it, so it adds no fault and the upward include is the
    // only one left.
    auto layers = Tree("#include \"career/Car.h\"\n", {"game_career"});
    layers[0].files.push_back(Write("Upward.cpp", "#include \"parking/Park.h\"\n"));
    auto faults = layercheck::Check(layers);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Upward.cpp:1: includes parking/, but game_core does not declare game_parking"),
              std::string::npos);
}

TEST_F(LayerCheckTest, ManifestRoundTripAndErrors) {
    std::vector<layercheck::Layer> layers;
    std::string error;
    // Four fields split by bars: name, prefix, dependencies, files. The first line has an empty
    // prefix and two dependencies split at the comma; the second ends in an empty field, which
    // must give no files rather than one with an empty name.
    ASSERT_TRUE(layercheck::ReadManifest(Write("ok.txt", "app||content,engine|a.cpp\nengine|engine||\n"),
                                         layers, error))
        << error;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].prefix, "");
    EXPECT_EQ(layers[0].deps, (std::vector<std::string>{"content", "engine"}));
    EXPECT_TRUE(layers[1].files.empty());

    // Three fields where four are needed: the error names the file and the line, here 1.
    EXPECT_FALSE(layercheck::ReadManifest(Write("bad.txt", "only|three|fields\n"), layers, error));
    EXPECT_NE(error.find("bad.txt:1"), std::string::npos) << error;
    EXPECT_FALSE(layercheck::ReadManifest((root / "missing.txt").string(), layers, error));

    // A listed source that does not exist comes back as a fault of its own, without a line number.
    auto faults = layercheck::Check({{"lib", "lib", {}, {(root / "gone.cpp").string()}}});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("gone.cpp: cannot be read"), std::string::npos);
}

} // namespace
