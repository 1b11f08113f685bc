// Recipes: how each of the game's models is made. models.json lists the models by path with the
// recipe that makes each; a car's model takes its size from the car in cars.json that names it.
#pragma once

#include "ModelDesc.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace modelgen {

// A car of cars.json: its size (width, height, length), cabin shares and factory paint.
struct CarEntry {
    int number = 0;
    std::string name;
    std::string model;
    vec3 size{1.8f, 1.5f, 4.2f};
    vec3 cabin{0.9f, 0.5f, 0.5f};
    vec4 color{0.8f, 0.1f, 0.1f, 1};
};

struct Request {
    std::string path;
    std::string recipe;
    const nlohmann::json* entry = nullptr; // the models.json entry, for a recipe's own settings
    const CarEntry* car = nullptr;         // the car whose model this is, for "car"
};

// Makes the model; false with the reason when the recipe is unknown or cannot be made.
bool Make(const Request& request, ModelDesc& out, std::string* error);
bool HasRecipe(const std::string& recipe);

// The recipes, by family.
bool MakeVehicle(const Request& r, ModelDesc& m, std::string* error);
bool MakeTown(const Request& r, ModelDesc& m, std::string* error);
bool MakeProp(const Request& r, ModelDesc& m, std::string* error);
bool MakePerson(const Request& r, ModelDesc& m, std::string* error);

// The recipes each family knows.
const std::vector<std::string>& VehicleRecipes();
const std::vector<std::string>& TownRecipes();
const std::vector<std::string>& PropRecipes();
const std::vector<std::string>& PersonRecipes();

// Shared looks.
namespace look {
inline const vec4 kTyre{0.09f, 0.09f, 0.1f, 1};
inline const vec4 kRim{0.78f, 0.8f, 0.83f, 1};
inline const vec4 kGlass{0.16f, 0.22f, 0.3f, 0.62f}; // see-through, drawn after the solid parts
inline const vec4 kTrim{0.12f, 0.12f, 0.13f, 1};
inline const vec4 kChrome{0.85f, 0.87f, 0.9f, 1};
inline const vec4 kLamp{1, 1, 1, 1};
} // namespace look

} // namespace modelgen
