// Path lookup shared by the headless runner and the test fixture.
#include "engine/PathLookup.h"

#include "engine/World.h"

namespace engine {

// Turns a bare name or a slash-separated path into a single entity, or returns null and, if the
// caller passed an error string, the reason. A bare name must match exactly one active entity,
// while a path with a slash is walked down from the world's roots.
Entity* ResolveEntityPath(const World& world, const std::string& pathIn, std::string* error) {
    std::string path = pathIn;
    bool fromRoot = !path.empty() && path[0] == '/';
    if (fromRoot) path = path.substr(1);
    if (path.empty()) {
        if (error) *error = "empty path";
        return nullptr;
    }
    if (path.find('/') == std::string::npos && !fromRoot) {
        auto matches = world.FindAllNamed(path, false);
        if (matches.size() == 1) return matches[0];
        if (error) {
            if (matches.empty()) {
                // The second search includes inactive entities just to tell an unknown name from
                // an inactive one.
                auto inactive = world.FindAllNamed(path, true);
                *error = inactive.empty() ? "no entity named '" + path + "'"
                                          : "'" + path + "' is not active (give its full path to reach it)";
            } else {
                *error = "'" + path + "' is ambiguous: " + std::to_string(matches.size()) +
                         " active entities have that name (" + matches[0]->Path() + ", " +
                         matches[1]->Path() + (matches.size() > 2 ? ", ..." : "") + ")";
            }
        }
        return nullptr;
    }
    auto slash = path.find('/');
    // For "/Car/Wheel" this gives "Car", leaving "Wheel" for Find. For "/Car" no slash remains, so
    // the whole text is the root's name and the root itself is the result.
    std::string rootName = path.substr(0, slash);
    Entity* found = nullptr;
    int count = 0;
    for (Entity* r : world.Roots()) {
        if (r->name != rootName || r->IsDestroyMarked()) continue;
        Entity* e = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
        // Same-named roots count only if the rest of the path resolves under them.
        if (e) {
            if (!found) found = e;
            ++count;
        }
    }
    if (count > 1) {
        if (error)
            *error =
                "'" + pathIn + "' is ambiguous: " + std::to_string(count) + " roots named '" + rootName + "'";
        return nullptr;
    }
    if (!found && error) *error = "no entity at path '" + pathIn + "'";
    return found;
}

} // namespace engine
