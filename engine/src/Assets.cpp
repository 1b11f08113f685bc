// The asset registry: process-wide content, filled by the content layer at start-up.
#include "engine/Assets.h"

#include "engine/render/Model.h"
#include "engine/render/Models.h"

#include <map>
#include <utility>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, TemplateBuilder> templates;
    // The type is part of the key, so one path can hold assets of several types; with the pointers
    // stored as void, it is also the only record of what each one is.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
};

Registry& Reg() {
    static Registry r;
    return r;
}

} // namespace

void Assets::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    Reg().templates[path] = std::move(builder);
}

// The pointer leads into the map itself: adding other paths leaves it valid, registering the same
// path again changes the builder it shows, and Clear leaves it dangling.
const TemplateBuilder* Assets::Template(const std::string& path) {
    auto it = Reg().templates.find(path);
    return it == Reg().templates.end() ? nullptr : &it->second;
}

void Assets::Clear() {
    Reg().templates.clear();
    Reg().assets.clear();
}

void Assets::RegisterRaw(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
    Reg().assets[{type, path}] = std::move(asset);
}

std::shared_ptr<void> Assets::FindRaw(std::type_index type, const std::string& path) {
    auto it = Reg().assets.find({type, path});
    return it == Reg().assets.end() ? nullptr : it->second;
}

std::shared_ptr<void> Assets::LoadRaw(std::type_index type, const std::string& path) {
    // A registered asset wins over a model that the prefix below would load.
    if (auto found = FindRaw(type, path)) return found;
    const std::string prefix = Models::kAssetPrefix;
    // A path shorter than the prefix simply compares unequal. The loaded model is not added to the
    // registry here.
    if (type == std::type_index(typeid(Model)) && path.compare(0, prefix.size(), prefix) == 0)
        return Models::Load(path.substr(prefix.size()));
    return nullptr;
}

} // namespace engine
