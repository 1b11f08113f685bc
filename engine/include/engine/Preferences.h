// The preferences store: int, float and string values by key, kept in prefs.json in the data folder.
#pragma once

#include <string>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to prefs.json atomically; also done when the world shuts down.
    static void Save();
    // The whole store in the file's layout (indent < 0: one line).
    static std::string ToJson(int indent = -1);
};

} // namespace engine
