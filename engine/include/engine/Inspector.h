// Collects a component's plain-data fields by name, for the headless runner's `show` and for tests.
#pragma once

#include "engine/Math.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Gathers named values of different types into one JSON object through overloads of Field. Names
// keep the order in which they were first added, and a repeated name overwrites the earlier value
// in place.
class Inspector {
public:
    void Field(const std::string& name, bool v) { fields_[name] = v; }
    void Field(const std::string& name, int v) { fields_[name] = v; }
    void Field(const std::string& name, float v) { fields_[name] = v; }
    void Field(const std::string& name, double v) { fields_[name] = v; }
    void Field(const std::string& name, const std::string& v) { fields_[name] = v; }
    // Without this overload a string literal would pick the bool version, since pointer to bool
    // beats the conversion to std::string. The pointer must not be null.
    void Field(const std::string& name, const char* v) { fields_[name] = std::string(v); }
    void Field(const std::string& name, const Vector3& v) { fields_[name] = {v.x, v.y, v.z}; }
    void Field(const std::string& name, const Color& c) { fields_[name] = {c.r, c.g, c.b, c.a}; }
    template <class T>
    void Field(const std::string& name, const std::vector<T>& v) {
        fields_[name] = v;
    }

    const nlohmann::ordered_json& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }

private:
    // Starts as an empty object because a default-constructed JSON value is null, not {}.
    nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

} // namespace engine
