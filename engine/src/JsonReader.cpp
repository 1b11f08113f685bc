// JsonReader: typed reads of designer data with faults named by their path in the file.
#include "engine/JsonReader.h"

#include "engine/JsonNesting.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// A bound as a designer would write it: 40, 0.5, 1e+06; the largest floats say so in words.
std::string Bound(double v) {
    // The largest float stands for "no limit" and would otherwise print as 3.40282e+38.
    if (v >= static_cast<double>(std::numeric_limits<float>::max())) return "any size";
    if (v <= -static_cast<double>(std::numeric_limits<float>::max())) return "any size";
    char text[32];
    // %g keeps six significant digits, so a whole 1234567 would come out as 1.23457e+06; "%.0f"
    // keeps every digit.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Names only the ends that limit something: a whole number from 0 to the largest int becomes
// "expected a whole number of at least 0".
std::string RangeWords(const char* what, double lo, double hi) {
    // The int extremes count as open too, because Int passes its bounds through here. A float
    // range that reaches past them is worded as open as well.
    const bool anyLow = lo <= -static_cast<double>(std::numeric_limits<float>::max()) ||
                        lo <= static_cast<double>(std::numeric_limits<int>::min());
    const bool anyHigh = hi >= static_cast<double>(std::numeric_limits<float>::max()) ||
                         hi >= static_cast<double>(std::numeric_limits<int>::max());
    std::string s = std::string("expected ") + what;
    if (anyLow && anyHigh) return s;
    if (anyHigh) return s + " of at least " + Bound(lo);
    if (anyLow) return s + " of at most " + Bound(hi);
    return s + " from " + Bound(lo) + " to " + Bound(hi);
}

} // namespace

// ==== JsonFaults ====

void JsonFaults::Add(const std::string& path, const std::string& what) {
    // Each fault is kept in two forms, with the file name for the log and without it for
    // FirstReason. An empty path means the document as a whole and drops the "path: " part.
    std::string reason = path.empty() ? what : path + ": " + what;
    lines_.push_back(file_ + ": " + reason);
    reasons_.push_back(std::move(reason));
}

std::string JsonFaults::FirstReason() const {
    return reasons_.empty() ? std::string() : reasons_.front();
}

void JsonFaults::LogAll(const std::string& prefix) const {
    for (const std::string& line : lines_)
        Log::Error(prefix + line);
}

// Each failure adds one fault with an empty path and returns nullopt. Without wantObject, a list
// or a bare value at the top is accepted too.
std::optional<JsonData> ParseJsonDocument(std::string_view text, JsonFaults& faults, bool wantObject) {
    if (!JsonNestedWithin(text)) {
        faults.Add("", "nested more than " + std::to_string(kMaxJsonNesting) + " levels deep");
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // looks for.
    JsonData doc = JsonData::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        faults.Add("", "not valid JSON");
        return std::nullopt;
    }
    if (wantObject && !doc.is_object()) {
        faults.Add("", "not a JSON object");
        return std::nullopt;
    }
    return doc;
}

// ==== JsonIn ====

JsonIn JsonIn::operator[](const char* key) const {
    // A missing key still yields a child, with a null value and its full path, so lookups can be
    // chained and a later fault names the whole way, such as a.b.c.
    std::string path = path_.empty() ? std::string(key) : path_ + "." + key;
    const JsonData* child = nullptr;
    if (IsObject())
        if (auto it = value_->find(key); it != value_->end()) child = &*it;
    return JsonIn(child, std::move(path), faults_);
}

// The fault is added only if this value is an object; a parent of the wrong type would otherwise
// add one more fault for each key asked of it.
JsonIn JsonIn::Need(const char* key) const {
    JsonIn child = (*this)[key];
    if (IsObject() && !child.Present()) child.Fault("missing");
    return child;
}

// An index past the end gives an absent child, not an error; its path still reads like points[2].
JsonIn JsonIn::operator[](std::size_t i) const {
    const JsonData* child = IsArray() && i < value_->size() ? &(*value_)[i] : nullptr;
    return JsonIn(child, path_ + "[" + std::to_string(i) + "]", faults_);
}

std::size_t JsonIn::Size() const {
    // Anything but a list or an object counts as 0, so loops over an absent value do not run.
    return IsArray() || IsObject() ? value_->size() : 0;
}

std::vector<std::string> JsonIn::Keys() const {
    std::vector<std::string> keys;
    if (IsObject())
        for (auto it = value_->begin(); it != value_->end(); ++it)
            keys.push_back(it.key());
    return keys;
}

// const, because the fault goes to the collector that the children share, not into this view.
void JsonIn::Fault(const std::string& what) const {
    faults_->Add(path_, what);
}

// Here an absent value is a fault, whereas the typed readers below quietly take their fallback for
// it.
bool JsonIn::ExpectObject() const {
    if (IsObject()) return true;
    Fault(Present() ? "expected an object" : "missing");
    return false;
}

bool JsonIn::ExpectList(std::size_t minItems) const {
    if (IsArray() && value_->size() >= minItems) return true;
    if (!Present())
        Fault("missing");
    else if (!IsArray())
        Fault("expected a list");
    else
        Fault("expected a list of at least " + std::to_string(minItems));
    return false;
}

// An absent value gives the fallback without a fault; a wrong type or a value out of range gives
// the fallback and a fault. Both bounds are inclusive, and the fallback itself is not held to
// them.
double JsonIn::Double(double fallback, double lo, double hi) const {
    if (!Present()) return fallback;
    // The parser refuses 1e400, but a document built in code can hold an infinity.
    if (!IsNumber() || !std::isfinite(value_->get<double>())) {
        Fault(RangeWords("a number", lo, hi));
        return fallback;
    }
    const double v = value_->get<double>();
    if (v < lo || v > hi) {
        Fault(RangeWords("a number", lo, hi));
        return fallback;
    }
    return v;
}

// The range is tested on the double before narrowing: 1e39 is refused against a float bound
// instead of overflowing in the cast.
float JsonIn::Float(float fallback, float lo, float hi) const {
    return static_cast<float>(Double(fallback, lo, hi));
}

float JsonIn::Positive(float fallback, float hi) const {
    if (!Present()) return fallback;
    // A value that is not a number becomes 0, which the next test refuses, so one branch reports
    // every case.
    const double v = IsNumber() ? value_->get<double>() : 0;
    if (!std::isfinite(v) || !(v > 0) || v > hi) {
        Fault(std::string("expected a number above 0") +
              (hi < std::numeric_limits<float>::max() ? " and at most " + Bound(hi) : std::string()));
        return fallback;
    }
    return static_cast<float>(v);
}

// Judged by value, not by spelling: 3.0 reads as 3, while 3.5 is a fault.
int JsonIn::Int(int fallback, int lo, int hi) const {
    if (!Present()) return fallback;
    const std::string words = RangeWords("a whole number", lo, hi);
    if (!IsNumber()) {
        Fault(words);
        return fallback;
    }
    // Unsigned values above INT64_MAX and doubles are judged as doubles: exact enough for a range.
    double v = 0;
    // is_number_integer() is true for unsigned values as well, hence the second test. Read as
    // int64, 18446744073709551615 would turn into -1 and could pass the range.
    if (value_->is_number_integer() && !value_->is_number_unsigned())
        v = static_cast<double>(value_->get<std::int64_t>());
    else if (value_->is_number_unsigned())
        v = static_cast<double>(value_->get<std::uint64_t>());
    else
        v = value_->get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) {
        Fault(words);
        return fallback;
    }
    // v is whole and lies between two ints here, so the cast loses nothing.
    return static_cast<int>(v);
}

// Nothing is converted: 0, 1 and the text "true" are faults.
bool JsonIn::Bool(bool fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_boolean()) {
        Fault("expected true or false");
        return fallback;
    }
    return value_->get<bool>();
}

std::string JsonIn::String(const std::string& fallback) const {
    if (!Present()) return fallback;
    if (!IsString()) {
        Fault("expected a text");
        return fallback;
    }
    return value_->get<std::string>();
}

std::string JsonIn::OneOf(const std::vector<std::string>& choices, const std::string& fallback) const {
    if (!Present()) return fallback;
    const std::string v = String(fallback);
    // String has already reported the wrong type; going on would compare the fallback with the
    // choices and could add a second fault.
    if (!IsString()) return fallback;
    for (const std::string& c : choices)
        if (c == v) return v;
    std::string list;
    // Three choices are joined as "a", "b" or "c".
    for (size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + ("\"" + choices[i] + "\"");
    Fault("\"" + v + "\" is not " + list);
    return fallback;
}

bool JsonIn::Numbers(std::size_t count, float limit, float* out, const char* shape) const {
    if (!IsArray() || value_->size() != count) {
        Fault(std::string("expected ") + shape);
        return false;
    }
    // Float returns a plain number and reports trouble only through the faults, so comparing the
    // count before and after shows whether an element failed. Each bad element gets its own fault,
    // with its index in the path.
    const std::size_t before = faults_->Count();
    for (std::size_t i = 0; i < count; ++i)
        out[i] = (*this)[i].Float(0, -limit, limit);
    return faults_->Count() == before;
}

Vector3 JsonIn::Vec3(const Vector3& fallback, float limit) const {
    if (!Present()) return fallback;
    // Needs no initial values: Numbers returns true only after writing all three.
    float v[3];
    return Numbers(3, limit, v, "[x, y, z]") ? Vector3(v[0], v[1], v[2]) : fallback;
}

Vector2 JsonIn::Vec2(const Vector2& fallback, float limit) const {
    if (!Present()) return fallback;
    float v[2];
    return Numbers(2, limit, v, "[x, z]") ? Vector2(v[0], v[1]) : fallback;
}

Color JsonIn::Colour(const Color& fallback) const {
    if (!Present()) return fallback;
    // Alpha starts at 1, so a colour of three numbers is opaque.
    float c[4] = {0, 0, 0, 1};
    if (!IsArray() || (value_->size() != 3 && value_->size() != 4)) {
        Fault("expected [r, g, b] or [r, g, b, a]");
        return fallback;
    }
    const std::size_t before = faults_->Count();
    for (std::size_t i = 0; i < value_->size(); ++i)
        c[i] = (*this)[i].Float(0, 0, 1);
    // One bad channel discards the whole colour, so file values and fallback are never mixed.
    return faults_->Count() == before ? Color(c[0], c[1], c[2], c[3]) : fallback;
}

std::vector<std::string> JsonIn::Strings() const {
    std::vector<std::string> out;
    if (!Present()) return out;
    if (!IsArray()) {
        Fault("expected a list of texts");
        return out;
    }
    // An item that is not a text is reported and left out while the rest are kept, so positions in
    // the result can differ from those in the file.
    for (std::size_t i = 0; i < value_->size(); ++i) {
        JsonIn item = (*this)[i];
        if (item.IsString())
            out.push_back(item.String());
        else
            item.Fault("expected a text");
    }
    return out;
}

std::vector<float> JsonIn::Floats(float lo, float hi) const {
    std::vector<float> out;
    if (!Present()) return out;
    if (!IsArray()) {
        Fault("expected a list of numbers");
        return out;
    }
    for (std::size_t i = 0; i < value_->size(); ++i) {
        // Counted anew for each item, so a bad number is dropped instead of entering the list as
        // the fallback 0.
        const std::size_t before = faults_->Count();
        const float v = (*this)[i].Float(0, lo, hi);
        if (faults_->Count() == before) out.push_back(v);
    }
    return out;
}

} // namespace engine
