// Recipes: choosing the family that makes a recipe.
#include "Recipes.h"

#include <algorithm>

namespace modelgen {
namespace {

bool In(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

// Asks the same four lists as Make, so a new family has to be added to both.
bool HasRecipe(const std::string& recipe) {
    return In(VehicleRecipes(), recipe) || In(TownRecipes(), recipe) || In(PropRecipes(), recipe) ||
           In(PersonRecipes(), recipe);
}

// The first family that lists the name decides, and its failure is returned without trying the
// others. The error pointer must not be null, as the unknown-recipe path writes through it.
bool Make(const Request& r, ModelDesc& out, std::string* error) {
    if (In(VehicleRecipes(), r.recipe)) return MakeVehicle(r, out, error);
    if (In(TownRecipes(), r.recipe)) return MakeTown(r, out, error);
    if (In(PropRecipes(), r.recipe)) return MakeProp(r, out, error);
    if (In(PersonRecipes(), r.recipe)) return MakePerson(r, out, error);
    *error = "no recipe '" + r.recipe + "'";
    return false;
}

} // namespace modelgen
