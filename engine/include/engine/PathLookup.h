// Finds an entity by a '/'-separated path from a root, or by a bare name among active entities.
#pragma once

#include <string>

namespace engine {

class Entity;
class World;

// On failure returns nullptr and says why in *error ("no entity ...", "ambiguous ...").
// A full path reaches inactive entities too; a bare name only active ones.
Entity* ResolveEntityPath(const World& world, const std::string& path, std::string* error);

} // namespace engine
