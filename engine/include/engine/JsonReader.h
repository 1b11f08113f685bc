// JsonReader: reading designer data out of a JSON file with every fault named by its place in the file.
//
// One way for every content file: a JsonFaults collects the faults of one file, each as
// "lessons.json: lessons[3].checkpoints[2].position[0]: expected a number"; a JsonIn is one place in
// the parsed document (its value, or none where a key is absent) and its path. Reading a value asks
// for its type and range; a value that does not fit is a fault at its path, and the read gives the
// caller's fallback, so a loader goes on with what it could read and decides itself whether the
// entry is left out or the whole file refused. Numbers are checked before they are converted: a
// double beyond the float range, a whole number beyond int or a negative count never reaches a
// field. An absent key reads as the fallback without a word unless it was asked for with Need().
#pragma once

#include "engine/Math.h"

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Key order is kept: a few files list things (lessons, pieces) whose order the game shows.
using JsonData = nlohmann::ordered_json;

// The faults found while reading one file.
class JsonFaults {
public:
    explicit JsonFaults(std::string file) : file_(std::move(file)) {}

    // One fault at `path` (empty: the file as a whole), e.g. Add("lessons[3].index", "expected ...").
    void Add(const std::string& path, const std::string& what);

    const std::string& File() const { return file_; }
    // Each fault as "<file>: <path>: <what>".
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    // The first fault without the file name ("" when there is none), for one-line reasons.
    std::string FirstReason() const;
    // Logs every fault as an error, each line starting with `prefix` (e.g. "Content: ").
    void LogAll(const std::string& prefix) const;

private:
    std::string file_;
    std::vector<std::string> lines_;
    std::vector<std::string> reasons_;
};

// Parses `text` as one JSON document for `faults`' file: refused (nullopt, the reason added) when it
// nests deeper than kMaxJsonNesting, is not JSON, or is not an object when `wantObject`.
std::optional<JsonData> ParseJsonDocument(std::string_view text, JsonFaults& faults, bool wantObject = true);

// One place in a parsed document. It refers to the document and the fault list, which outlive it.
class JsonIn {
public:
    JsonIn(const JsonData& root, JsonFaults& faults) : value_(&root), faults_(&faults) {}

    const std::string& Path() const { return path_; }
    const JsonData* Raw() const { return value_; }
    JsonFaults& Faults() const { return *faults_; }

    bool Present() const { return value_ != nullptr; }
    bool IsObject() const { return value_ && value_->is_object(); }
    bool IsArray() const { return value_ && value_->is_array(); }
    bool IsNumber() const { return value_ && value_->is_number(); }
    bool IsString() const { return value_ && value_->is_string(); }
    bool Has(const char* key) const { return IsObject() && value_->contains(key); }

    // The value under `key` (absent when there is none or this is no object).
    JsonIn operator[](const char* key) const;
    JsonIn operator[](const std::string& key) const { return (*this)[key.c_str()]; }
    // The same, a fault "missing" when this is an object without it.
    JsonIn Need(const char* key) const;
    // Item `i` of a list (absent beyond its end or when this is no list).
    JsonIn operator[](std::size_t i) const;
    std::size_t Size() const; // items of a list, keys of an object, else 0
    // An object's keys in file order.
    std::vector<std::string> Keys() const;

    // Shape checks: true when the value is that; otherwise a fault here (an absent value too).
    bool ExpectObject() const;
    bool ExpectList(std::size_t minItems = 0) const;

    // Values. Absent: the fallback, silently. Present but not fitting: a fault here and the fallback.
    // Float and Double take finite numbers within [lo, hi]; Int and Count whole numbers (3.0 counts).
    float Float(float fallback, float lo = -std::numeric_limits<float>::max(),
                float hi = std::numeric_limits<float>::max()) const;
    double Double(double fallback, double lo = -std::numeric_limits<double>::max(),
                  double hi = std::numeric_limits<double>::max()) const;
    float Positive(float fallback, float hi = std::numeric_limits<float>::max()) const; // above 0
    int Int(int fallback, int lo = std::numeric_limits<int>::min(),
            int hi = std::numeric_limits<int>::max()) const;
    int Count(int fallback, int hi = std::numeric_limits<int>::max()) const { return Int(fallback, 0, hi); }
    bool Bool(bool fallback) const;
    std::string String(const std::string& fallback = {}) const;
    // One of `choices`; anything else is a fault naming them.
    std::string OneOf(const std::vector<std::string>& choices, const std::string& fallback) const;
    // [x, y, z] (or [x, y] for Vec2) of finite numbers within +-limit.
    Vector3 Vec3(const Vector3& fallback, float limit = std::numeric_limits<float>::max()) const;
    Vector2 Vec2(const Vector2& fallback, float limit = std::numeric_limits<float>::max()) const;
    // [r, g, b] or [r, g, b, a], each 0..1.
    Color Colour(const Color& fallback) const;
    // A list of texts; an item that is not one is a fault and left out.
    std::vector<std::string> Strings() const;
    // A list of numbers within [lo, hi]; an item that does not fit is a fault and left out.
    std::vector<float> Floats(float lo = -std::numeric_limits<float>::max(),
                              float hi = std::numeric_limits<float>::max()) const;

    // Adds a fault at this place (for a loader's own checks: "must lie before the bridge").
    void Fault(const std::string& what) const;

private:
    JsonIn(const JsonData* value, std::string path, JsonFaults* faults)
        : value_(value), path_(std::move(path)), faults_(faults) {}
    bool Numbers(std::size_t count, float limit, float* out, const char* shape) const;

    const JsonData* value_ = nullptr;
    std::string path_;
    JsonFaults* faults_ = nullptr;
};

} // namespace engine
