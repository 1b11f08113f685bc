// model_gen: writes every model that models.json lists as a glTF 2.0 binary file.
//   model_gen <models.json> <cars.json> <output folder>
// A model "Cars/Hatchback" becomes <output folder>/Cars/Hatchback.glb. A car's model is shaped to
// the size of the car in cars.json whose "model" names it.
#include "GlbWriter.h"
#include "Recipes.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Always returns 1, so main can print the reason and leave with a failing exit code in one
// statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "model_gen: %s\n", message.c_str());
    return 1;
}

// Model paths come from the data file: keep them to plain relative names inside the output folder.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Iterating a path yields its parts between slashes, so "Cars/../x" is refused for its ".."
    // part while a name such as "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

// Null doubles as the failure sign. A root that isn't an object is refused, so a successful read
// can't be mistaken for one.
nlohmann::json Read(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot read " + file;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; bad syntax comes back as a discarded value,
    // tested next.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = file + " is not a JSON object";
        return nullptr;
    }
    return j;
}

glm::vec3 Vec3(const nlohmann::json& j, glm::vec3 fallback) {
    // A missing key arrives here as null and takes the fallback, as does a list shorter than
    // three; elements after the third are ignored.
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: model_gen <models.json> <cars.json> <output folder>");
    const std::filesystem::path out = argv[3];
    std::string error;
    const nlohmann::json models = Read(argv[1], &error);
    if (models.is_null()) return Fail(error);
    const nlohmann::json carsDoc = Read(argv[2], &error);
    if (carsDoc.is_null()) return Fail(error);

    std::map<std::string, modelgen::CarEntry> carByModel;
    if (auto cars = carsDoc.find("cars"); cars != carsDoc.end() && cars->is_array())
        for (const auto& c : *cars) {
            // An unusable car is skipped, whereas a malformed model entry below ends the run.
            if (!c.is_object() || !c.contains("model") || !c["model"].is_string()) continue;
            modelgen::CarEntry car;
            car.number = c.value("number", 0);
            car.name = c.value("name", std::string());
            car.model = c["model"].get<std::string>();
            // The new entry's own size is the fallback, so a car without one keeps CarEntry's
            // default.
            car.size = Vec3(c.value("size", nlohmann::json()), car.size);
            car.cabin = Vec3(c.value("cabin", nlohmann::json()), car.cabin);
            const glm::vec3 colour = Vec3(c.value("color", nlohmann::json()), glm::vec3(0.8f, 0.1f, 0.1f));
            car.color = glm::vec4(colour, 1);
            // If two cars name the same model, the later one in the list wins.
            carByModel[car.model] = car;
        }

    auto list = models.find("models");
    if (list == models.end() || !list->is_array())
        return Fail(std::string(argv[1]) + " has no \"models\" list");
    int written = 0;
    // The first failure stops the run, and files written by earlier turns stay on disk.
    for (const auto& entry : *list) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("recipe") || !entry["recipe"].is_string())
            return Fail(std::string(argv[1]) + ": a model without a path or a recipe");
        modelgen::Request r;
        r.path = entry["path"].get<std::string>();
        r.recipe = entry["recipe"].get<std::string>();
        r.entry = &entry;
        if (!SafeRelative(r.path)) return Fail("model path '" + r.path + "' is not a plain relative name");
        // The pointer stays valid because the map no longer changes; without a match, r.car keeps
        // its default.
        if (auto it = carByModel.find(r.path); it != carByModel.end()) r.car = &it->second;
        modelgen::ModelDesc model;
        if (!modelgen::Make(r, model, &error)) return Fail(r.path + ": " + error);
        // The suffix is appended rather than swapped in, so a dotted name survives: "Cars/Mk1.5"
        // gives "Cars/Mk1.5.glb".
        const std::filesystem::path file = out / (r.path + ".glb");
        std::error_code ec;
        // A folder that already exists is no error, so models can share one.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Fail("cannot make " + file.parent_path().string() + ": " + ec.message());
        if (!modelgen::WriteGlb(model, file.string(), &error)) return Fail(r.path + ": " + error);
        ++written;
    }
    // An empty list also gets here, reporting 0 models and success.
    std::printf("model_gen: wrote %d models to %s\n", written, out.string().c_str());
    return 0;
}
