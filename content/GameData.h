// The game's authoring data outside the level catalogue: front-end texts and tables, ad units and
// remote switches, and the sound lists. Read from JSON files in the asset folder at start-up and
// shared through the asset registry, so a designer changes them without touching code.
#pragma once

#include "dailyrewards/DailyRewards.h"
#include "frontend/item.h"
#include "services/RemoteConfigKeys.h"

#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct FrontendData {
    int startingCoins = 0;
    std::vector<std::string> loadingHints;
    std::vector<std::string> quizRemarks;
    std::string moreGamesLink;
    std::string privacyUrlPath;
    std::string rateUsUrlPath;
    std::vector<std::string> rewardIcons; // spin wheel: 0 coins, 1 extra spin
    std::vector<item> spinWheelItems;
    std::vector<dailyrewards::Reward> dailyRewards;

    static constexpr const char* kAssetPath = "Data/Frontend";
};

struct ServicesData {
    nlohmann::json adUnits; // adsManager::LoadAdUnitSettings layout
    std::vector<RemoteConfigKeys> remoteConfigKeys;

    static constexpr const char* kAssetPath = "Data/Services";
};

// Where the sound lists are registered (a SoundHolder).
inline constexpr const char* kSoundHolderPath = "Data/SoundHolder";

// The asset folder: SetAssetDir's folder when set, else $DRIVESCHOOL_ASSETS, else "assets" next to
// the executable or in an installed copy's share/driveschool/ (engine::ShippedFolder), else the
// source tree's content/assets compiled in.
std::string AssetDir();
void SetAssetDir(const std::string& dir); // empty goes back to the search

// The text of `file` in the data folder `dir`; nullopt with "cannot read <path>" logged. `path`, when
// given, receives the file's full path for the caller's own messages.
std::optional<std::string> ReadDataText(const std::string& dir, const std::string& file,
                                        std::string* path = nullptr);
// The same parsed as a JSON object; null with an error naming the file when it is not one.
nlohmann::json ReadDataJson(const std::string& dir, const std::string& file, std::string* path = nullptr);

// The file `faults.File()` of the data folder `dir` parsed as a JSON object for the typed reader;
// nullopt with the reason added to `faults` when it cannot be read, nests too deep or is no object.
std::optional<engine::JsonData> ReadDataDocument(const std::string& dir, engine::JsonFaults& faults,
                                                 std::string* path = nullptr);

// Reads every data file of the folder and registers clips, pictures and data records. Each fault
// is logged as an error naming the file; false when any file was missing or broken.
bool LoadGameData(const std::string& dir);

} // namespace content
