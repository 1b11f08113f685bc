// LayerCheck: finds includes that cross into a library the including target does not declare.
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace layercheck {
namespace {

// Empty items are dropped, so an empty field gives an empty list rather than one blank name, and
// "a,,b" gives two items.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

} // namespace

bool ReadManifest(const std::string& path, std::vector<Layer>& layers, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '|'))
            fields.push_back(field);
        // getline yields no last field when the text ends on its delimiter. For "core|core||" the
        // loop collects three fields, and this adds the empty fourth that the count check below
        // expects.
        if (line.back() == '|') fields.emplace_back();
        if (fields.size() != 4 || fields[0].empty()) {
            error = path + ":" + std::to_string(number) + ": expected target|prefix|deps|files";
            return false;
        }
        // Layers are appended as lines are read, so after a malformed line the ones before it are
        // already in the list; the return value decides whether the list may be used.
        layers.push_back({fields[0], fields[1], SplitList(fields[2]), SplitList(fields[3])});
    }
    return true;
}

std::vector<std::string> Check(const std::vector<Layer>& layers) {
    std::map<std::string, std::string> targetOfPrefix;
    for (const Layer& layer : layers)
        if (!layer.prefix.empty()) targetOfPrefix[layer.prefix] = layer.target;

    // Both spellings count: an angle-bracket include of our own folder would dodge a quote-only scan.
    static const std::regex include(R"(^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/)");
    std::vector<std::string> faults;
    for (const Layer& layer : layers) {
        std::set<std::string> declared(layer.deps.begin(), layer.deps.end());
        std::set<std::string> used;
        for (const std::string& file : layer.files) {
            std::ifstream in(file);
            if (!in) {
                // The other files are still checked. Includes of the unreadable one are not seen,
                // so a library that it alone uses is also reported as unused below.
                faults.push_back(file + ": cannot be read");
                continue;
            }
            std::string line;
            int number = 0;
            std::smatch m;
            while (std::getline(in, line)) {
                ++number;
                // The match captures the first folder: "core/util/X.h" gives core. An include
                // without a slash does not match and is skipped.
                if (!std::regex_search(line, m, include)) continue;
                auto owner = targetOfPrefix.find(m[1].str());
                // Folders that no layer claims, such as those of outside libraries, are ignored,
                // and so are a target's includes of its own headers.
                if (owner == targetOfPrefix.end() || owner->second == layer.target) continue;
                used.insert(owner->second);
                if (!declared.count(owner->second))
                    faults.push_back(file + ":" + std::to_string(number) + ": includes " + m[1].str() +
                                     "/, but " + layer.target + " does not declare " + owner->second);
            }
        }
        for (const std::string& dep : layer.deps) {
            // A dependency with no prefix, or one the manifest does not list, cannot be recognised
            // from an include line, so it is not reported as unused.
            bool includable = std::any_of(layers.begin(), layers.end(), [&](const Layer& other) {
                return other.target == dep && !other.prefix.empty();
            });
            if (includable && !used.count(dep))
                faults.push_back(layer.target + " declares " + dep + " but includes none of its headers");
        }
    }
    return faults;
}

} // namespace layercheck
