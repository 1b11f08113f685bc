// Reading the game's authoring data files into the asset registry.
#include "content/GameData.h"

#include "content/SceneBuilders.h"

#include "audio/SoundHolder.h"
#include "core/SpawnerObjects.h"
#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#ifndef DRIVESCHOOL_CONTENT_ASSETS
#define DRIVESCHOOL_CONTENT_ASSETS ""
#endif

namespace content {

namespace {

std::string& OverrideDir() {
    static std::string dir;
    return dir;
}

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

// Reads fields of one file; a field of the wrong type is reported by file, entry and field, and
// reads as its default. An absent field reads as its default without a word.
struct Fields {
    const char* file;
    bool ok = true;

    void Wrong(const std::string& entry, const char* key, const char* expected) {
        engine::Log::Error(std::string("Content: ") + file + ": " + (entry.empty() ? "" : entry + ".") + key +
                           " is not " + expected + "; using the default");
        ok = false;
    }
    std::vector<std::string> Strings(const nlohmann::json& j, const char* key,
                                     const std::string& entry = "") {
        std::vector<std::string> out;
        auto it = j.find(key);
        if (it == j.end()) return out;
        if (!it->is_array()) {
            Wrong(entry, key, "a list of texts");
            return out;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            if ((*it)[i].is_string())
                out.push_back((*it)[i].get<std::string>());
            else
                Wrong(entry, (std::string(key) + "[" + std::to_string(i) + "]").c_str(), "a text");
        }
        return out;
    }
    std::string String(const nlohmann::json& j, const char* key, const std::string& entry = "") {
        auto it = j.find(key);
        if (it == j.end()) return {};
        if (!it->is_string()) {
            Wrong(entry, key, "a text");
            return {};
        }
        return it->get<std::string>();
    }
    int Int(const nlohmann::json& j, const char* key, const std::string& entry = "") {
        auto it = j.find(key);
        if (it == j.end()) return 0;
        if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<int>::min() ||
            it->get<long long>() > std::numeric_limits<int>::max() ||
            (it->is_number_unsigned() && it->get<unsigned long long>() > std::numeric_limits<int>::max())) {
            Wrong(entry, key, "a whole number in range");
            return 0;
        }
        return it->get<int>();
    }
};

bool LoadFrontend(const std::string& dir) {
    nlohmann::json j = ReadDataJson(dir, "frontend.json");
    if (j.is_null()) return false;
    auto data = std::make_shared<FrontendData>();
    Fields f{"frontend.json"};
    data->startingCoins = f.Int(j, "startingCoins");
    data->loadingHints = f.Strings(j, "loadingHints");
    data->quizRemarks = f.Strings(j, "quizRemarks");
    data->moreGamesLink = f.String(j, "moreGamesLink");
    data->privacyUrlPath = f.String(j, "privacyUrlPath");
    data->rateUsUrlPath = f.String(j, "rateUsUrlPath");
    if (auto it = j.find("spinWheel"); it != j.end() && it->is_object()) {
        data->rewardIcons = f.Strings(*it, "rewardIcons", "spinWheel");
        if (auto items = it->find("items"); items != it->end() && items->is_array())
            for (size_t i = 0; i < items->size(); ++i) {
                const auto& s = (*items)[i];
                const std::string at = "spinWheel.items[" + std::to_string(i) + "]";
                if (s.is_object())
                    data->spinWheelItems.push_back(
                        {f.String(s, "label", at), f.String(s, "icon", at), f.Int(s, "amount", at)});
            }
    }
    if (auto it = j.find("dailyRewards"); it != j.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& d = (*it)[i];
            const std::string at = "dailyRewards[" + std::to_string(i) + "]";
            if (d.is_object())
                data->dailyRewards.push_back(
                    {f.Int(d, "amount", at), f.String(d, "label", at), f.String(d, "sprite", at)});
        }
    if (auto it = j.find("pictures"); it != j.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            const std::string at = "pictures[" + std::to_string(i) + "]";
            if (!p.is_object()) continue;
            const std::string name = f.String(p, "name", at);
            const int width = f.Int(p, "width", at), height = f.Int(p, "height", at);
            engine::Assets::Register<engine::Picture>(
                name, std::make_shared<engine::Picture>(engine::Picture{name, width, height}));
        }
    engine::Assets::Register<FrontendData>(FrontendData::kAssetPath, data);
    return true;
}

bool LoadServices(const std::string& dir) {
    nlohmann::json j = ReadDataJson(dir, "services.json");
    if (j.is_null()) return false;
    auto data = std::make_shared<ServicesData>();
    Fields f{"services.json"};
    // Moved, not copied: the document is not needed after this.
    if (auto it = j.find("adUnits"); it != j.end()) data->adUnits = std::move(*it);
    if (auto it = j.find("remoteConfigKeys"); it != j.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& k = (*it)[i];
            const std::string at = "remoteConfigKeys[" + std::to_string(i) + "]";
            if (k.is_object())
                data->remoteConfigKeys.push_back({f.String(k, "name", at), f.String(k, "defaultValue", at)});
        }
    engine::Assets::Register<ServicesData>(ServicesData::kAssetPath, data);
    return true;
}

bool LoadSounds(const std::string& dir) {
    nlohmann::json j = ReadDataJson(dir, "sounds.json");
    if (j.is_null()) return false;
    Fields f{"sounds.json"};
    bool ok = true;
    if (auto it = j.find("clips"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            const std::string path = c.is_object() ? f.String(c, "path") : std::string();
            auto seconds = c.is_object() ? c.find("seconds") : c.end();
            // Checked as a double: a length beyond the float range has no float to become.
            if (path.empty() || seconds == c.end() || !seconds->is_number() ||
                !(seconds->get<double>() > 0) || seconds->get<double>() > 24 * 3600.0) {
                engine::Log::Error("Content: sounds.json has a clip without a path or a positive length");
                ok = false;
                continue;
            }
            engine::Assets::Register<engine::AudioClip>(
                path, std::make_shared<engine::AudioClip>(path, seconds->get<float>()));
        }
    }
    auto holder = j.find("soundHolder");
    if (holder == j.end()) {
        engine::Log::Error("Content: sounds.json has no soundHolder");
        return false;
    }
    engine::Assets::Register<SoundHolder>(kSoundHolderPath, SoundHolder::FromJson(*holder));
    return ok;
}

// Each picture the catalogue names (objective rows, quiz options) gets a registered placeholder of
// the size its widget shows it at, so layouts can size to it until the artwork exists.
void RegisterCataloguePictures() {
    auto catalogue = engine::Assets::Load<SpawnerObjects>(SpawnerObjects::kAssetPath);
    if (!catalogue) return;
    auto add = [](const std::string& name, int width, int height) {
        if (!engine::Assets::Load<engine::Picture>(name))
            engine::Assets::Register<engine::Picture>(
                name, std::make_shared<engine::Picture>(engine::Picture{name, width, height}));
    };
    for (const auto& o : catalogue->objectiveDetails)
        for (const auto& img : o.levelImgs)
            add(img, 96, 96);
    for (const auto& q : catalogue->multipleChoiceTests)
        for (const auto& a : q.answers)
            add(a.optionImg, 220, 160);
}

} // namespace

std::optional<std::string> ReadDataText(const std::string& dir, const std::string& file, std::string* path) {
    const std::string full = (std::filesystem::path(dir) / file).string();
    if (path) *path = full;
    std::optional<std::string> text = engine::ReadFile(full);
    if (!text) engine::Log::Error("Content: cannot read " + full);
    return text;
}

nlohmann::json ReadDataJson(const std::string& dir, const std::string& file, std::string* path) {
    std::string full;
    std::optional<std::string> text = ReadDataText(dir, file, &full);
    if (path) *path = full;
    if (!text) return nullptr;
    if (!engine::JsonNestedWithin(*text)) {
        engine::Log::Error("Content: " + full + " is nested more than " +
                           std::to_string(engine::kMaxJsonNesting) + " levels deep");
        return nullptr;
    }
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error("Content: " + full + " is not a JSON object");
        return nullptr;
    }
    return data;
}

std::string AssetDir() {
    if (!OverrideDir().empty()) return OverrideDir();
    if (const char* env = std::getenv("DRIVESCHOOL_ASSETS"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path next = exe.parent_path() / "assets";
        if (IsFolder(next)) return next.string();
    }
    return DRIVESCHOOL_CONTENT_ASSETS;
}

void SetAssetDir(const std::string& dir) {
    OverrideDir() = dir;
}

bool LoadGameData(const std::string& dir) {
    bool ok = LoadFrontend(dir);
    ok = LoadServices(dir) && ok;
    ok = LoadSounds(dir) && ok;
    const std::string catalogue = (std::filesystem::path(dir) / "catalogue.json").string();
    ok = SpawnerObjects::RegisterFromFile(catalogue) && ok;
    RegisterCataloguePictures();
    ok = RegisterCarAssets(dir) && ok;
    ok = RegisterCareerAssets(dir) && ok;
    ok = RegisterParkingAssets(dir) && ok;
    ok = RegisterCutSceneAssets(dir) && ok;
    return ok;
}

} // namespace content
