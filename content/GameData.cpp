// Reading the game's authoring data files into the asset registry.
#include "content/GameData.h"

#include "content/SceneBuilders.h"

#include "audio/SoundHolder.h"
#include "core/SpawnerObjects.h"
#include "engine/Assets.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/ShippedData.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#ifndef DRIVESCHOOL_CONTENT_ASSETS
// Reads the JSON files of the asset folder, checks them field by field and registers the results
// in the asset registry, where other code finds them by path. LoadGameData runs the loaders in
// turn; those in this namespace gather their faults in a JsonFaults, log them at the end and
// return whether there were none. A bad field or entry does not stop a load, so false can still
// mean that much of the data is registered. The order matters for pictures: sizes from the
// front-end file go in before placeholders for the catalogue's names. The folder set by
// SetAssetDir is the one piece of state kept here.
#define DRIVESCHOOL_CONTENT_ASSETS ""
#endif

namespace content {

namespace {

// A static inside a function is built on first use, so the folder can be set or read even while
// other globals are still being set up. It is returned by reference so that SetAssetDir can write
// to it.
std::string& OverrideDir() {
    static std::string dir;
    return dir;
}

// Each fault of a file that is read in part is logged by file, entry and field; the loader goes on
// with the field at its default or the entry left out.
bool LogFaults(const engine::JsonFaults& faults) {
    faults.LogAll("Content: ");
    // Loaders return this directly, so it has to be the last step: a fault added after it would be
    // neither logged nor counted.
    return faults.Empty();
}

// The starting coins and a reward are counts of coins: never negative, never past what a balance holds.
constexpr int kMaxCoins = 1000000000;

bool LoadFrontend(const std::string& dir) {
    engine::JsonFaults faults("frontend.json");
    std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults);
    // ReadDataDocument has already put the reason into the faults, so this logs it and returns
    // false, with nothing registered.
    if (!doc) return LogFaults(faults);
    const engine::JsonIn j(*doc, faults);
    auto data = std::make_shared<FrontendData>();
    data->startingCoins = j["startingCoins"].Count(0, kMaxCoins);
    data->loadingHints = j["loadingHints"].Strings();
    data->quizRemarks = j["quizRemarks"].Strings();
    data->moreGamesLink = j["moreGamesLink"].String();
    data->privacyUrlPath = j["privacyUrlPath"].String();
    data->rateUsUrlPath = j["rateUsUrlPath"].String();
    // Present is asked first, so a file may leave the whole block out; only a block that is there
    // has to be an object.
    if (const engine::JsonIn wheel = j["spinWheel"]; wheel.Present() && wheel.ExpectObject()) {
        data->rewardIcons = wheel["rewardIcons"].Strings();
        const engine::JsonIn items = wheel["items"];
        if (items.Present() && items.ExpectList())
            for (size_t i = 0; i < items.Size(); ++i) {
                const engine::JsonIn s = items[i];
                // A skipped entry closes the gap: if the second of three items is no object, the
                // third lands at index 1. Positions in the loaded list can therefore differ from
                // those in the file.
                if (s.ExpectObject())
                    data->spinWheelItems.push_back(
                        {s["label"].String(), s["icon"].String(), s["amount"].Count(0, kMaxCoins)});
            }
    }
    if (const engine::JsonIn days = j["dailyRewards"]; days.Present() && days.ExpectList())
        for (size_t i = 0; i < days.Size(); ++i) {
            const engine::JsonIn d = days[i];
            if (d.ExpectObject())
                data->dailyRewards.push_back(
                    {d["amount"].Count(0, kMaxCoins), d["label"].String(), d["sprite"].String()});
        }
    if (const engine::JsonIn pictures = j["pictures"]; pictures.Present() && pictures.ExpectList())
        for (size_t i = 0; i < pictures.Size(); ++i) {
            const engine::JsonIn p = pictures[i];
            if (!p.ExpectObject()) continue;
            const std::string name = p.Need("name").String();
            // Both sizes are read before the empty name is turned away, so faults in them are
            // reported even for an entry that is then dropped.
            const int width = p["width"].Count(0, 4096), height = p["height"].Count(0, 4096);
            if (name.empty()) continue;
            engine::Assets::Register<engine::Picture>(
                name, std::make_shared<engine::Picture>(engine::Picture{name, width, height}));
        }
    // The record is registered even when some fields had faults, so screens find one with defaults
    // in those places. The pictures above are already in the registry by now.
    engine::Assets::Register<FrontendData>(FrontendData::kAssetPath, data);
    return LogFaults(faults);
}

bool LoadServices(const std::string& dir) {
    engine::JsonFaults faults("services.json");
    std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults);
    if (!doc) return LogFaults(faults);
    const engine::JsonIn j(*doc, faults);
    auto data = std::make_shared<ServicesData>();
    // The ad units are rebuilt from the fields the ads manager knows, each checked here, rather
    // than handed on as whatever the file holds.
    if (const engine::JsonIn units = j["adUnits"]; units.Present() && units.ExpectObject()) {
        // Without an adUnits block the member stays JSON null; with one it becomes an object, even
        // if no known key follows.
        data->adUnits = nlohmann::json::object();
        // A key the file lacks is not added, so it stays distinguishable from one given as an
        // empty text.
        for (const char* key :
             {"BannerAdID", "InterstitialAdID", "InterstitialAdID2", "RewardedVideoAdID", "RectBannerAdID"})
            if (units.Has(key)) data->adUnits[key] = units[key].String();
        // TestAds stands in for a value that is neither of the two. When the key is missing
        // altogether, adsType is not set at all.
        if (units.Has("adsType"))
            data->adUnits["adsType"] = units["adsType"].OneOf({"TestAds", "LiveAds"}, "TestAds");
    }
    if (const engine::JsonIn keys = j["remoteConfigKeys"]; keys.Present() && keys.ExpectList())
        for (size_t i = 0; i < keys.Size(); ++i) {
            const engine::JsonIn k = keys[i];
            if (!k.ExpectObject()) continue;
            // The count is taken before the entry's fields are read. If it has grown afterwards,
            // one of them was faulty and the whole key is dropped rather than kept half filled.
            const size_t before = faults.Count();
            RemoteConfigKeys key{k.Need("name").String(), k["defaultValue"].String()};
            if (faults.Count() == before) data->remoteConfigKeys.push_back(std::move(key));
        }
    engine::Assets::Register<ServicesData>(ServicesData::kAssetPath, data);
    return LogFaults(faults);
}

bool LoadSounds(const std::string& dir) {
    engine::JsonFaults faults("sounds.json");
    std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults);
    if (!doc) return LogFaults(faults);
    const engine::JsonIn j(*doc, faults);
    // The paths accepted from this file. The mix table is checked against this list, so it cannot
    // set the level of a clip that only other code registered.
    std::vector<std::string> listed;
    if (const engine::JsonIn clips = j["clips"]; clips.Present() && clips.ExpectList())
        for (size_t i = 0; i < clips.Size(); ++i) {
            const engine::JsonIn c = clips[i];
            if (!c.ExpectObject()) continue;
            const size_t before = faults.Count();
            const std::string path = c.Need("path").String();
            // No clip of ours is longer than a day; a length beyond it is a typing error.
            const float seconds = c.Need("seconds").Positive(0, 24 * 3600.0f);
            if (faults.Count() != before || path.empty()) {
                // An empty path can be read without a fault, so one is added by hand; otherwise
                // the entry would vanish without a word. The inner test keeps an entry that
                // already has a fault from being reported twice.
                if (faults.Count() == before) c["path"].Fault("expected a clip path");
                continue; // left out
            }
            engine::Assets::Register<engine::AudioClip>(path,
                                                        std::make_shared<engine::AudioClip>(path, seconds));
            listed.push_back(path);
        }
    // The mix table: every clip's level, in one place.
    const engine::JsonIn mix = j["mix"];
    if (mix.Present() && mix.ExpectObject())
        for (const std::string& path : mix.Keys()) {
            const engine::JsonIn level = mix[path];
            // The list is searched first and the registry asked only for a listed path. The loaded
            // clip is the shared one, so setting its volume below changes it for whoever loads it
            // later.
            auto clip = std::find(listed.begin(), listed.end(), path) != listed.end()
                            ? engine::Assets::Load<engine::AudioClip>(path)
                            : nullptr;
            if (!clip)
                level.Fault("mixes a clip that is not listed");
            else
                clip->volume = level.Float(1, 0, 1);
        }
    // The reverse of the check above: a listed clip without a level is a fault too. The clip stays
    // registered, but LoadSounds returns false.
    for (const std::string& path : listed)
        if (!mix.Has(path.c_str())) mix.Fault("has no level for '" + path + "'; it plays at full level");
    const engine::JsonIn holder = j.Need("soundHolder");
    // LogFaults stands on the left so that it runs before the result is forced to false; the other
    // way round, && would skip the logging.
    if (!holder.Present()) return LogFaults(faults) && false;
    engine::Assets::Register<SoundHolder>(kSoundHolderPath, SoundHolder::FromJson(holder));
    return LogFaults(faults);
}

// Each picture the catalogue names (objective rows, quiz options) gets a registered placeholder of
// the size its widget shows it at, so layouts can size to it until the artwork exists.
void RegisterCataloguePictures() {
    auto catalogue = engine::Assets::Load<SpawnerObjects>(SpawnerObjects::kAssetPath);
    // Nothing is reported here, because a catalogue that failed to load has already counted
    // against LoadGameData's result.
    if (!catalogue) return;
    auto add = [](const std::string& name, int width, int height) {
        // A picture already registered keeps its size, so one listed in frontend.json wins over
        // the placeholder. Among placeholders the first use wins: a name used by both an objective
        // and a quiz answer stays at 96 x 96.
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
    // Set before the read, so the caller has the path for its message even when reading fails.
    if (path) *path = full;
    std::optional<std::string> text = engine::ReadFile(full);
    if (!text) engine::Log::Error("Content: cannot read " + full);
    return text;
}

nlohmann::json ReadDataJson(const std::string& dir, const std::string& file, std::string* path) {
    std::string full;
    std::optional<std::string> text = ReadDataText(dir, file, &full);
    if (path) *path = full;
    // ReadDataText has logged the failure already. The nullptr returned here and below becomes a
    // JSON null, which callers have to test for.
    if (!text) return nullptr;
    // The depth is measured on the raw text, so a file nested too deep is turned away before the
    // parser builds anything from it.
    if (!engine::JsonNestedWithin(*text)) {
        engine::Log::Error("Content: " + full + " is nested more than " +
                           std::to_string(engine::kMaxJsonNesting) + " levels deep");
        return nullptr;
    }
    // The nullptr means no callback and the false means no exceptions: broken text gives a
    // discarded value, which the next line tests. A valid file with a list at the top, such as [1,
    // 2], is refused there as well.
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error("Content: " + full + " is not a JSON object");
        return nullptr;
    }
    return data;
}

// The file's name comes from the faults object, so the file opened and the one named in the
// messages are the same. Unlike ReadDataText it logs nothing itself; the caller has to log the
// faults.
std::optional<engine::JsonData> ReadDataDocument(const std::string& dir, engine::JsonFaults& faults,
                                                 std::string* path) {
    const std::string full = (std::filesystem::path(dir) / faults.File()).string();
    if (path) *path = full;
    std::optional<std::string> text = engine::ReadFile(full);
    if (!text) {
        faults.Add("", "cannot read " + full);
        return std::nullopt;
    }
    return engine::ParseJsonDocument(*text, faults);
}

// The search runs again on each call, so a changed override or environment variable counts from
// the next call on.
std::string AssetDir() {
    if (!OverrideDir().empty()) return OverrideDir();
    // A variable that is set but empty counts as not set. The pointer is tested first, since
    // getenv returns null for an unknown name.
    if (const char* env = std::getenv("DRIVESCHOOL_ASSETS"); env && *env) return env;
    if (std::string shipped = engine::ShippedFolder("assets"); !shipped.empty()) return shipped;
    return DRIVESCHOOL_CONTENT_ASSETS;
}

void SetAssetDir(const std::string& dir) {
    // Only later calls of AssetDir see the change; data already registered stays until
    // LoadGameData runs with the new folder.
    OverrideDir() = dir;
}

bool LoadGameData(const std::string& dir) {
    bool ok = LoadFrontend(dir);
    // The loader stands to the left of && so that it runs even after an earlier failure. Written
    // as ok && LoadServices(dir), the first broken file would stop the rest from loading and from
    // reporting their faults.
    ok = LoadServices(dir) && ok;
    ok = LoadSounds(dir) && ok;
    const std::string catalogue = (std::filesystem::path(dir) / "catalogue.json").string();
    ok = SpawnerObjects::RegisterFromFile(catalogue) && ok;
    // Has to follow both LoadFrontend, whose picture sizes take precedence, and the catalogue,
    // whose names it walks. It has no result to add to ok.
    RegisterCataloguePictures();
    ok = RegisterCarAssets(dir) && ok;
    ok = RegisterCareerAssets(dir) && ok;
    ok = RegisterParkingAssets(dir) && ok;
    ok = RegisterCutSceneAssets(dir) && ok;
    return ok;
}

} // namespace content
