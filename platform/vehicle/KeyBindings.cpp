// KeyBindings: the driving keys, their defaults and their keeping in the preferences.
#include "vehicle/KeyBindings.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProcessState.h"

#include <array>
#include <sstream>

namespace vehicle {

namespace {

using Slots = std::array<std::string, KeyBindings::kSlots>;

const std::array<Slots, KeyBindings::kActions> kDefaults = {{
    {"w", "up"},
    {"s", "down"},
    {"a", "left"},
    {"d", "right"},
    {"space", ""},
}};

const char* const kNames[] = {"Throttle", "Brake", "Steer left", "Steer right", "Handbrake"};
const char* const kPrefKeys[] = {"KeyBinding.Throttle", "KeyBinding.Brake", "KeyBinding.SteerLeft",
                                 "KeyBinding.SteerRight", "KeyBinding.Handbrake"};

struct State {
    bool loaded = false;
    std::array<Slots, KeyBindings::kActions> keys = kDefaults;
};

State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const bool registered = engine::RegisterProcessStateReset([] { S() = State{}; });

std::vector<std::string> Keys(DriveAction a) {
    std::vector<std::string> out;
    for (const std::string& k : S().keys[static_cast<size_t>(a)])
        if (!k.empty()) out.push_back(k);
    return out;
}

// The input's axes and the handbrake's button take the keys.
void Apply() {
    engine::Input::SetButtonKeys("Vertical", Keys(DriveAction::Throttle), Keys(DriveAction::Brake));
    engine::Input::SetButtonKeys("Horizontal", Keys(DriveAction::SteerRight), Keys(DriveAction::SteerLeft));
    engine::Input::SetButtonKeys("Jump", Keys(DriveAction::Handbrake));
}

void Keep(DriveAction a) {
    const Slots& slots = S().keys[static_cast<size_t>(a)];
    engine::PlayerPrefs::SetString(kPrefKeys[static_cast<size_t>(a)], slots[0] + " " + slots[1]);
    engine::PlayerPrefs::Save();
}

} // namespace

const char* KeyBindings::Name(DriveAction a) {
    return kNames[static_cast<size_t>(a)];
}

std::string KeyBindings::Key(DriveAction a, int slot) {
    EnsureLoaded();
    if (slot < 0 || slot >= kSlots) return "";
    return S().keys[static_cast<size_t>(a)][static_cast<size_t>(slot)];
}

bool KeyBindings::Bind(DriveAction a, int slot, const std::string& key) {
    EnsureLoaded();
    if (slot < 0 || slot >= kSlots || (!key.empty() && !engine::Input::IsKnownKey(key))) return false;
    S().keys[static_cast<size_t>(a)][static_cast<size_t>(slot)] = key;
    Apply();
    Keep(a);
    return true;
}

std::vector<DriveAction> KeyBindings::ConflictsOf(DriveAction a, int slot) {
    const std::string key = Key(a, slot);
    std::vector<DriveAction> out;
    if (key.empty()) return out;
    for (int other = 0; other < kActions; ++other) {
        if (other == static_cast<int>(a)) continue;
        for (const std::string& k : S().keys[static_cast<size_t>(other)])
            if (k == key) {
                out.push_back(static_cast<DriveAction>(other));
                break;
            }
    }
    return out;
}

void KeyBindings::ResetToDefaults() {
    S().loaded = true;
    S().keys = kDefaults;
    Apply();
    for (int a = 0; a < kActions; ++a)
        engine::PlayerPrefs::DeleteKey(kPrefKeys[a]);
    engine::PlayerPrefs::Save();
}

void KeyBindings::EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    s.loaded = true;
    for (size_t a = 0; a < kActions; ++a) {
        if (!engine::PlayerPrefs::HasKey(kPrefKeys[a])) continue;
        std::istringstream words(engine::PlayerPrefs::GetString(kPrefKeys[a]));
        Slots slots;
        std::string word;
        bool ok = true;
        for (int i = 0; i < kSlots && words >> word; ++i) {
            ok = ok && engine::Input::IsKnownKey(word);
            slots[static_cast<size_t>(i)] = word;
        }
        if (!ok) {
            engine::Log::Warning(std::string("KeyBindings: ") + kPrefKeys[a] +
                                 " names an unknown key; the default keys drive");
            continue;
        }
        s.keys[a] = slots;
    }
    Apply();
}

} // namespace vehicle
