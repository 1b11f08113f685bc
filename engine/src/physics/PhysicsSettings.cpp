// PhysicsSettings: layer names and the collision matrix, parsed from the physics.json text.
#include "engine/physics/PhysicsSettings.h"

#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Holds the layer names and the collision matrix for the whole process, starting from the built-in
// JSON on first use. Text is parsed into a fresh Settings that replaces the live one only when all
// of it is valid. Each successful load or matrix edit raises a revision number, and
// PhysicsSystem's step refilters its fixtures when that number differs from the one it last saw.
struct Settings {
    std::array<std::string, PhysicsSettings::kLayerCount> names;
    // Bit b of masks[a] is set when layers a and b collide. Every write here clears or sets both
    // masks[a] bit b and masks[b] bit a, so the matrix stays symmetric.
    std::array<uint32_t, PhysicsSettings::kLayerCount> masks;
};

uint32_t revision = 1;

// Starts with every pair colliding and then only clears bits, so the sections add up: a pair
// removed by ignoreCollisions stays removed whatever collidesOnlyWith lists. Layers are read first
// because both later sections look names up. On failure *out is untouched; error may be null.
bool Parse(const std::string& text, Settings* out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Checked on the raw text, so text nested too deeply never reaches the parser.
    if (!JsonNestedWithin(text))
        return fail("physics settings are nested more than " + std::to_string(kMaxJsonNesting) +
                    " levels deep");
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("physics settings are not a JSON object");
    Settings s;
    s.masks.fill(0xffffffffu);
    if (j.contains("layers")) {
        const auto& layers = j["layers"];
        if (!layers.is_object()) return fail("\"layers\" must map layer numbers to names");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int index = -1;
            try {
                size_t used = 0;
                index = std::stoi(it.key(), &used);
                // stoi stops at the first character it can't use: "3x" gives 3 with used at 1, not
                // 2, and is refused. Text with no number, or one too large for int, throws and
                // lands in the catch.
                if (used != it.key().size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= PhysicsSettings::kLayerCount)
                return fail("layer number '" + it.key() + "' is not between 0 and 31");
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                return fail("layer " + it.key() + " needs a name");
            std::string name = it.value().get<std::string>();
            for (const auto& other : s.names)
                if (other == name) return fail("layer name '" + name + "' is used twice");
            s.names[static_cast<size_t>(index)] = name;
        }
    }
    auto indexOf = [&s](const std::string& name) {
        for (int i = 0; i < PhysicsSettings::kLayerCount; ++i)
            if (s.names[static_cast<size_t>(i)] == name) return i;
        return -1;
    };
    if (j.contains("ignoreCollisions")) {
        const auto& pairs = j["ignoreCollisions"];
        if (!pairs.is_array()) return fail("\"ignoreCollisions\" must be a list of layer-name pairs");
        for (const auto& p : pairs) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                return fail("each ignored collision is a pair of layer names");
            std::string an = p[0].get<std::string>(), bn = p[1].get<std::string>();
            if (an == "*" && bn == "*") return fail("\"*\" may stand for one side of a pair only");
            // Puts the star second, so only one wildcard case is left to handle.
            if (an == "*") std::swap(an, bn);
            int a = indexOf(an);
            if (a < 0) return fail("unknown layer '" + an + "' in ignoreCollisions");
            if (bn == "*") {
                // Runs over the layer itself too: with a = 3, masks[3] ends at 0 and bit 3 is
                // cleared in every other mask.
                for (int b = 0; b < PhysicsSettings::kLayerCount; ++b) {
                    s.masks[static_cast<size_t>(a)] &= ~(1u << b);
                    s.masks[static_cast<size_t>(b)] &= ~(1u << a);
                }
                continue;
            }
            int b = indexOf(bn);
            if (b < 0) return fail("unknown layer '" + bn + "' in ignoreCollisions");
            s.masks[static_cast<size_t>(a)] &= ~(1u << b);
            s.masks[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }
    if (j.contains("collidesOnlyWith")) {
        const auto& only = j["collidesOnlyWith"];
        if (!only.is_object())
            return fail("\"collidesOnlyWith\" must map a layer name to a list of layer names");
        for (auto it = only.begin(); it != only.end(); ++it) {
            int a = indexOf(it.key());
            if (a < 0) return fail("unknown layer '" + it.key() + "' in collidesOnlyWith");
            if (!it.value().is_array())
                return fail("collidesOnlyWith '" + it.key() + "' needs a list of layer names");
            // Layers 0 and 5 in the list give keep = 0x21; the loop below then clears the other 30
            // pairs, including the layer with itself unless it is listed. An empty list leaves the
            // layer colliding with nothing.
            uint32_t keep = 0;
            for (const auto& n : it.value()) {
                int b = n.is_string() ? indexOf(n.get<std::string>()) : -1;
                if (b < 0)
                    return fail("unknown layer " + n.dump() + " in collidesOnlyWith '" + it.key() + "'");
                keep |= 1u << b;
            }
            for (int b = 0; b < PhysicsSettings::kLayerCount; ++b) {
                if ((keep >> b) & 1u) continue;
                s.masks[static_cast<size_t>(a)] &= ~(1u << b);
                s.masks[static_cast<size_t>(b)] &= ~(1u << a);
            }
        }
    }
    *out = std::move(s);
    return true;
}

// Built on first call, so it is ready even for a caller running during static initialization.
// Should the defaults fail to parse, every pair collides and only layer 0 has a name.
Settings& CurrentSettings() {
    static Settings s = [] {
        Settings d;
        std::string error;
        if (!Parse(PhysicsSettings::DefaultJson(), &d, &error)) {
            Log::Error("Built-in physics settings are broken: " + error);
            d.masks.fill(0xffffffffu);
            d.names[0] = "Default";
        }
        return d;
    }();
    return s;
}

[[maybe_unused]] const bool kPhysicsSettingsRegistered =
    RegisterProcessStateReset([] { PhysicsSettings::ResetToDefaults(); });

bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsSettings::kLayerCount;
}

} // namespace

// On failure the live settings and the revision stay as they were. On success the whole matrix is
// replaced, dropping earlier IgnoreLayerCollision edits.
bool PhysicsSettings::LoadJson(const std::string& text, std::string* error) {
    Settings s;
    if (!Parse(text, &s, error)) return false;
    CurrentSettings() = std::move(s);
    ++revision;
    return true;
}

bool PhysicsSettings::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadJson(text.str(), error);
}

void PhysicsSettings::ResetToDefaults() {
    std::string error;
    LoadJson(DefaultJson(), &error);
}

const std::string& PhysicsSettings::LayerName(int layer) {
    // Gives the out-of-range case something lasting to refer to, since the function returns a
    // reference. An unnamed layer in range also yields an empty string.
    static const std::string none;
    return ValidLayer(layer) ? CurrentSettings().names[static_cast<size_t>(layer)] : none;
}

int PhysicsSettings::LayerIndex(const std::string& name) {
    // Unnamed layers hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = CurrentSettings().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

bool PhysicsSettings::LayersCollide(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    // One side is enough to read, as the matrix is symmetric.
    return (CurrentSettings().masks[static_cast<size_t>(a)] >> b) & 1u;
}

// With ignore false the pair collides again, even if the loaded JSON had separated it. Layers out
// of range change nothing; otherwise the revision rises even when the bits already matched.
void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = CurrentSettings().masks;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    ++revision;
}

// An out-of-range layer gets 0, a mask that collides with nothing.
uint32_t PhysicsSettings::CollisionMask(int layer) {
    return ValidLayer(layer) ? CurrentSettings().masks[static_cast<size_t>(layer)] : 0;
}

uint32_t PhysicsSettings::Revision() {
    return revision;
}

} // namespace engine
