// The preferences store: typed values in memory, read lazily from prefs.json and written back atomically.
//
// prefs.json holds one object per type, so a value keeps its type across runs:
//
//   {
//     "float":  { "Value1": 2.5 },
//     "int":    { "levelReached": 3 },
//     "string": { "playerName": "Sam" }
//   }
//
// A key lives in exactly one of the three. Floats are written as the shortest decimal that reads back
// bit for bit; NaN and the infinities, which JSON numbers cannot hold, are written as the strings
// "NaN", "Infinity" and "-Infinity". A file that does not have this shape is not guessed at: it is
// renamed to prefs.json.corrupt (or .corrupt.1, .corrupt.2, ... when that is taken) and the store
// starts empty, so a later Save never overwrites what the player had.
//
// The store belongs to the main thread. Set the data folder before the first access: the file is
// read once, on the first get or set, and again only after ResetProcessState().
#include "engine/Preferences.h"

#include "engine/Application.h"
#include "engine/FileIO.h"
#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <variant>

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";

struct PrefsState {
    bool loaded = false;
    bool dirty = false;   // changed since the last load or successful save
    bool failing = false; // the last save failed: said once, not at every save until it works
    std::map<std::string, Value> values;
};

PrefsState& PrefsGlobals() {
    static PrefsState state;
    return state;
}

[[maybe_unused]] const bool kPreferencesRegistered = RegisterProcessStateReset([] {
    PrefsState& s = PrefsGlobals();
    s.loaded = false;
    s.dirty = false;
    s.failing = false;
    s.values.clear();
});

std::string PrefsPath() {
    return PathJoin(Application::persistentDataPath(), kFileName);
}

Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (text == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (text == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool IntFromJson(const Json& j, int& out) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

// Fills `values` from the document, or explains in `reason` why the document is not a prefs file.
bool Decode(const Json& doc, std::map<std::string, Value>& values, std::string& reason) {
    if (!doc.is_object()) {
        reason = "is not a JSON object";
        return false;
    }
    for (const auto& [section, entries] : doc.items()) {
        if (section != "int" && section != "float" && section != "string") {
            reason = "has an unknown section " + Quoted(section);
            return false;
        }
        if (!entries.is_object()) {
            reason = "section " + Quoted(section) + " is not an object";
            return false;
        }
        for (const auto& [key, j] : entries.items()) {
            Value v;
            bool ok = false;
            if (section == "int") {
                int i = 0;
                ok = IntFromJson(j, i);
                v = i;
            } else if (section == "float") {
                float f = 0.0f;
                ok = FloatFromJson(j, f);
                v = f;
            } else if (j.is_string()) {
                v = j.get<std::string>();
                ok = true;
            }
            if (!ok) {
                reason = "has a bad " + section + " value for " + Quoted(key);
                return false;
            }
            if (!values.emplace(key, std::move(v)).second) {
                reason = "has " + Quoted(key) + " in more than one section";
                return false;
            }
        }
    }
    return true;
}

// Moves an unusable prefs file out of the way so nothing overwrites it, and says so once.
void SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    if (auto aside = KeepAside(path, ".corrupt", &error))
        Log::Warning("PlayerPrefs: " + path + " " + reason + "; kept aside as " + *aside +
                     ", starting with empty preferences");
    else
        Log::Warning("PlayerPrefs: " + path + " " + reason + "; could not keep it aside (" + error +
                     "), starting with empty preferences");
}

void Load(PrefsState& s) {
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    std::string path = PrefsPath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return; // first run: nothing saved yet

    std::string error;
    auto text = ReadFile(path, &error);
    if (!text) {
        SetAside(path, "cannot be read (" + error + ")");
        return;
    }
    if (!JsonNestedWithin(*text)) {
        SetAside(path, "is nested more than " + std::to_string(kMaxJsonNesting) + " levels deep");
        return;
    }
    Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        SetAside(path, "is not valid JSON");
        return;
    }
    std::map<std::string, Value> values;
    std::string reason;
    if (!Decode(doc, values, reason)) {
        SetAside(path, reason);
        return;
    }
    s.values = std::move(values);
}

PrefsState& Loaded() {
    PrefsState& s = PrefsGlobals();
    if (!s.loaded) Load(s);
    return s;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue; // stored with another type
}

void Set(const std::string& key, Value value) {
    PrefsState& s = Loaded();
    s.values[key] = std::move(value);
    s.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = Loaded();
    if (s.values.erase(key) != 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = Loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

std::string PlayerPrefs::ToJson(int indent) {
    PrefsState& s = Loaded();
    Json doc = {{"float", Json::object()}, {"int", Json::object()}, {"string", Json::object()}};
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value))
            doc["int"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["float"][key] = FloatToJson(*f);
        else
            doc["string"][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string would make the writer throw; it is replaced by U+FFFD instead.
    return doc.dump(indent, ' ', false, Json::error_handler_t::replace);
}

void PlayerPrefs::Save() {
    PrefsState& s = PrefsGlobals();
    // Nothing read and nothing changed: writing would only risk replacing the file with less.
    if (!s.loaded || !s.dirty) return;
    std::string path = PrefsPath();
    std::string error;
    // Full or read-only storage fails every save until it is mended: one line when it starts, one
    // when it works again.
    auto fail = [&](const std::string& why) {
        if (!s.failing) Log::Error("PlayerPrefs: cannot save " + path + ": " + why);
        s.failing = true;
    };
    if (!Application::PrepareDataFolder(&error)) return fail(error);
    std::string text = ToJson(2) + "\n";
    if (!WriteFileAtomic(path, text, &error)) return fail(error);
    if (s.failing) Log::Info("PlayerPrefs: saving works again --> " + path);
    s.failing = false;
    s.dirty = false;
}

} // namespace engine
