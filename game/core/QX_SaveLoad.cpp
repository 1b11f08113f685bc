// QX_SaveLoad: the save file's text form, its tamper hash, and crash-safe writing and checked loading.
#include "core/QX_SaveLoad.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json;

// Every key in record order. One list serves writing and reading, so the two cannot drift apart.
// LastRewardTime is memory-only and deliberately absent.
template <class D, class V>
requires std::is_same_v<std::remove_const_t<D>, SaveData>
void VisitFields(D& d, V&& v) {
    v("Level", d.Level);
    v("ValetLevelNumber", d.ValetLevelNumber);
    v("easeParkingLevelNumber", d.easeParkingLevelNumber);
    v("spinAvailable", d.spinAvailable);
    v("TotalCash", d.TotalCash);
    v("Music", d.Music);
    v("CarReward", d.CarReward);
    v("hashOfSaveData", d.hashOfSaveData);
    v("LevelPlayed", d.LevelPlayed);
    v("ruleAlert", d.ruleAlert);
    v("QualitySetting", d.QualitySetting);
    v("FirstStart", d.FirstStart);
    v("GameVolume", d.GameVolume);
    v("isMusicOn", d.isMusicOn);
    v("isSoundEffectOn", d.isSoundEffectOn);
    v("GameSounds", d.GameSounds);
    v("lastSpinTime", d.lastSpinTime);
    v("ControlSelected", d.ControlSelected);
    v("valetModeUnlock", d.valetModeUnlock);
    v("EaseModeUnlocked", d.EaseModeUnlocked);
    v("DebugHours", d.DebugHours);
    v("Mode2_LastSelectedLevel", d.Mode2_LastSelectedLevel);
    v("Mode3_LastSelectedLevel", d.Mode3_LastSelectedLevel);
    v("Mode4_LastSelectedLevel", d.Mode4_LastSelectedLevel);
    v("currentCamera", d.currentCamera);
    v("isShowTutorial", d.isShowTutorial);
    v("isLastLevelPlayed_mode2", d.isLastLevelPlayed_mode2);
    v("isLastLevelPlayed_mode3", d.isLastLevelPlayed_mode3);
    v("Mode1_UnlockedLevel", d.Mode1_UnlockedLevel);
    v("colorUnlocked", d.colorUnlocked);
    v("Mode2_UnlockedLevel", d.Mode2_UnlockedLevel);
    v("Mode3_UnlockedLevel", d.Mode3_UnlockedLevel);
    v("PlayerUnlockNumber", d.PlayerUnlockNumber);
    v("TempPlayerNumbers", d.TempPlayerNumbers);
    v("selectedCar", d.selectedCar);
    v("allCarsColors", d.allCarsColors);
}

template <class C, class V>
void VisitFields(C& c, V&& v) requires std::is_same_v<std::remove_const_t<C>, CarColors> {
    v("carUnlockColors", c.carUnlockColors);
    v("LastSelectedColor", c.LastSelectedColor);
    v("CheckColor", c.CheckColor);
    v("ColorChanged", c.ColorChanged);
}

// --- writing ---

// A float is written with its shortest decimal form ("0.1", not the widened double 0.100000001...)
// whenever that form reads back as the same float; otherwise with the exact widened value.
Json FloatValue(float f) {
    if (!std::isfinite(f)) return Json(static_cast<double>(f));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double shortest = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    // Near the top of the float range the short form can lie just beyond FLT_MAX; keep to the range
    // the reader accepts.
    if (std::fabs(shortest) <= static_cast<double>(std::numeric_limits<float>::max()) &&
        static_cast<float>(shortest) == f)
        return Json(shortest);
    return Json(static_cast<double>(f));
}

Json ToValue(int v) {
    return Json(v);
}
Json ToValue(bool v) {
    return Json(v);
}
Json ToValue(float v) {
    return FloatValue(v);
}
Json ToValue(const std::string& v) {
    return Json(v);
}
Json ToValue(const std::vector<int>& v) {
    return Json(v);
}
Json ToValue(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool b : v)
        a.push_back(b);
    return a;
}
Json ToValue(const CarColors& c);
Json ToValue(const std::vector<CarColors>& v) {
    Json a = Json::array();
    for (const CarColors& c : v)
        a.push_back(ToValue(c));
    return a;
}
Json ToValue(const CarColors& c) {
    Json o = Json::object();
    VisitFields(c, [&](const char* key, const auto& field) { o[key] = ToValue(field); });
    return o;
}

Json ToDocument(const SaveData& d) {
    Json o = Json::object();
    VisitFields(d, [&](const char* key, const auto& field) { o[key] = ToValue(field); });
    return o;
}

// The one layout used for both the hashed text and the stored text. Invalid UTF-8 in a string is
// replaced rather than thrown on; game code raises no exceptions.
std::string Dump(const Json& doc) {
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

// --- reading: a value must have the field's JSON type, or the file is not the record ---

struct Reader {
    std::string error;

    bool Fail(const std::string& where, const char* expected) {
        error = "'" + where + "' is not " + expected;
        return false;
    }

    bool Read(const Json& j, int& out, const std::string& where) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Fail(where, "an int in range");
            out = static_cast<int>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return Fail(where, "an int in range");
            out = static_cast<int>(v);
            return true;
        }
        return Fail(where, "an integer");
    }
    bool Read(const Json& j, bool& out, const std::string& where) {
        if (!j.is_boolean()) return Fail(where, "true or false");
        out = j.get<bool>();
        return true;
    }
    bool Read(const Json& j, float& out, const std::string& where) {
        if (!j.is_number()) return Fail(where, "a number");
        double v = j.get<double>();
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
            return Fail(where, "a number in float range");
        out = static_cast<float>(v);
        return true;
    }
    bool Read(const Json& j, std::string& out, const std::string& where) {
        if (!j.is_string()) return Fail(where, "a string");
        out = j.get<std::string>();
        return true;
    }
    template <class T>
    bool Read(const Json& j, std::vector<T>& out, const std::string& where) {
        if (!j.is_array()) return Fail(where, "an array");
        std::vector<T> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            if (!Read(j[i], item, where + "[" + std::to_string(i) + "]")) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    bool Read(const Json& j, std::vector<bool>& out, const std::string& where) {
        if (!j.is_array()) return Fail(where, "an array");
        std::vector<bool> items;
        for (size_t i = 0; i < j.size(); ++i) {
            bool b = false;
            if (!Read(j[i], b, where + "[" + std::to_string(i) + "]")) return false;
            items.push_back(b);
        }
        out = std::move(items);
        return true;
    }
    // Each record starts from a fresh CarColors; keys absent from it keep those defaults.
    bool Read(const Json& j, CarColors& out, const std::string& where) {
        if (!j.is_object()) return Fail(where, "an object");
        return ReadObject(j, out, where + ".");
    }

    template <class Record>
    bool ReadObject(const Json& o, Record& rec, const std::string& prefix) {
        bool ok = true;
        VisitFields(rec, [&](const char* key, auto& field) {
            if (!ok) return;
            auto it = o.find(key);
            if (it != o.end()) ok = Read(*it, field, prefix + key);
        });
        return ok;
    }
};

// Set when a save file that could not be read could not be moved aside either: writing would replace
// it. Cleared by the next load.
bool savesHeld = false;
// Set by a failed save and cleared by the next good one, so a run of failures is reported once.
bool savesFailing = false;

} // namespace

std::string QX_SaveLoad::GetSavePath() {
    return engine::PathJoin(engine::Application::persistentDataPath(), kFileName);
}

SaveData QX_SaveLoad::SaveObjectCreator() {
    SaveData copy;
    const SaveData* live = SaveData::Live();
    if (!live) return copy;
    copy = *live;
    copy.hashOfSaveData.clear();
    copy.LevelPlayed.clear();
    copy.LastRewardTime = SaveData().LastRewardTime;
    return copy;
}

std::string QX_SaveLoad::HashGenerator(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        // Only a broken crypto library gets here; an empty hash never matches a stored one.
        engine::Log::Error("HashGenerator: SHA-256 failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

std::string QX_SaveLoad::ToJson(const SaveData& data) {
    return Dump(ToDocument(data));
}

bool QX_SaveLoad::FromJson(const std::string& text, SaveData& data, std::string* error) {
    // Checked before parsing: the parser itself runs out of stack on a file nested deep enough.
    if (!engine::JsonNestedWithin(text)) {
        if (error) *error = "nested more than " + std::to_string(engine::kMaxJsonNesting) + " levels deep";
        return false;
    }
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    Reader reader;
    if (!reader.ReadObject(doc, data, "")) {
        if (error) *error = reader.error;
        return false;
    }
    return true;
}

bool QX_SaveLoad::SaveProgress() {
    SaveData* live = SaveData::Live();
    if (!live) {
        engine::Log::Error("SaveProgress: there is no save record to write");
        return false;
    }
    if (savesHeld) return false;
    // The hashed text is the record with an empty hash and an empty LevelPlayed (the hash copy).
    Json doc = ToDocument(*live);
    Json levelPlayed = std::move(doc["LevelPlayed"]);
    doc["hashOfSaveData"] = "";
    doc["LevelPlayed"] = Json::array();
    std::string hashed = Dump(doc);
    std::string hash = HashGenerator(hashed);
    // The stored text differs from the hashed one only by the hash inside its empty quotes (the key
    // comes before any string value, so the first match is the key), and hex digits need no
    // escaping: splice it in rather than serialising a second time.
    static const std::string kEmptyHash = "\"hashOfSaveData\": \"\"";
    const size_t at = hashed.find(kEmptyHash);
    std::string text;
    if (levelPlayed.empty() && at != std::string::npos) {
        text = std::move(hashed);
        text.insert(at + kEmptyHash.size() - 1, hash);
    } else {
        doc["hashOfSaveData"] = hash;
        doc["LevelPlayed"] = std::move(levelPlayed);
        text = Dump(doc);
    }

    const std::string path = GetSavePath();
    std::string error;
    bool replaced = false;
    const bool written = engine::WriteFileAtomic(path, text, &error, &replaced);
    if (written || replaced) {
        live->hashOfSaveData = hash;
        // The file is in place but its folder could not be synced: the record on disk is the new one.
        if (!written) engine::Log::Warning("Saved progress, but it may not survive a power cut: " + error);
        if (savesFailing) engine::Log::Info("Saving progress works again --> " + path);
        savesFailing = false;
        return true;
    }
    // Full or read-only storage fails every save until it is mended: one line when it starts, one
    // when it ends, not one per save.
    if (!savesFailing)
        engine::Log::Error("Could not save progress, keeping the previous save file: " + error);
    savesFailing = true;
    return false;
}

void QX_SaveLoad::LoadProgress() {
    savesHeld = false;
    savesFailing = false;
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    // On a first start the data folder may not exist yet. If it cannot be made, saves fail and say
    // so, and the game runs on with its progress in memory.
    std::string folderError;
    if (!engine::Application::PrepareDataFolder(&folderError))
        engine::Log::Error("Progress cannot be saved: " + folderError);
    const std::string path = GetSavePath();
    // Only a file that is not there makes a new game; one that cannot even be looked at (a folder
    // without search permission, an I/O error) is taken to the unreadable case below.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        engine::Log::Info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }

    std::string reason;
    bool valid = false;
    auto text = engine::ReadFile(path, &reason);
    if (!text) {
        // Not a verdict on the content: the player's progress may be intact behind a permission or
        // a failing disk. Keep it under a name that says so and play on a new progress.
        SaveData::Instance = std::make_unique<SaveData>();
        std::string asideError;
        if (auto aside = engine::KeepAside(path, ".unreadable", &asideError)) {
            engine::Log::Error("Save file could not be read (" + reason + "); kept it as " + *aside +
                               " and started a new progress");
            SaveProgress();
        } else {
            // Saving now would replace the only copy of the progress.
            savesHeld = true;
            engine::Log::Error("Save file could not be read (" + reason + ") nor set aside (" + asideError +
                               "); playing on a new progress that is not saved, so the file stays as it is");
        }
        engine::Log::Info("Game Load Successful --> " + path);
        return;
    }
    if (FromJson(*text, *SaveData::Instance, &reason)) {
        std::string hash = HashGenerator(ToJson(SaveObjectCreator()));
        valid = !hash.empty() && hash == SaveData::Instance->hashOfSaveData;
    } else {
        engine::Log::Error("Save file is not a readable record (" + reason + ")");
    }

    if (!valid) {
        SaveData::Instance = std::make_unique<SaveData>();
        DeleteProgress();
        SaveProgress();
        engine::Log::Warning("Save file modification detected, Resetting your progress !");
    } else {
        // A file with a valid hash is used as it is, but short lists would leave indexes out of
        // range later; pad them in memory, and the next save writes the full form.
        SaveData& d = *SaveData::Instance;
        size_t cars = d.allCarsColors.size();
        if (d.Normalize())
            engine::Log::Warning(
                "Save file had " + std::to_string(cars) +
                " car colour records or colour slots of the wrong length; filled in the defaults");
        // A spin count below 0 would need several won spins before the wheel turned again.
        if (d.spinAvailable < 0) {
            engine::Log::Warning("Save file had " + std::to_string(d.spinAvailable) + " spins; read as 0");
            d.spinAvailable = 0;
        }
    }
    engine::Log::Info("Game Load Successful --> " + path);
}

void QX_SaveLoad::DeleteProgress() {
    const std::string path = GetSavePath();
    if (!engine::FileExists(path)) return;
    std::string error;
    if (!engine::DeleteFile(path, &error)) engine::Log::Error("Could not delete the save file: " + error);
}
