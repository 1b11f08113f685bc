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

using BindingSlots = std::array<std::string, KeyBindings::kSlots>;

// Rows are indexed by the numeric value of DriveAction, as are the names and preference keys
// below, so the three tables and the enum must keep one order. An empty string is a free slot.
const std::array<BindingSlots, KeyBindings::kActions> kDefaultBindings = {{
    {"w", "up"},
    {"s", "down"},
    {"a", "left"},
    {"d", "right"},
    {"space", ""},
}};

const char* const kActionNames[] = {"Throttle", "Brake", "Steer left", "Steer right", "Handbrake"};
const char* const kPrefKeys[] = {"KeyBinding.Throttle", "KeyBinding.Brake", "KeyBinding.SteerLeft",
                                 "KeyBinding.SteerRight", "KeyBinding.Handbrake"};

struct BindingsState {
    bool loaded = false;
    std::array<BindingSlots, KeyBindings::kActions> keys = kDefaultBindings;
};

// One process-wide record, built on first use with the default keys. The process state reset
// assigns a fresh one, which also clears loaded, so the next EnsureLoaded reads the preferences
// again.
BindingsState& Bindings() {
    static BindingsState s;
    return s;
}

[[maybe_unused]] const bool bindingsReset =
    engine::RegisterProcessStateReset([] { Bindings() = BindingsState{}; });

std::vector<std::string> KeysOf(DriveAction a) {
    std::vector<std::string> out;
    for (const std::string& k : Bindings().keys[static_cast<size_t>(a)])
        if (!k.empty()) out.push_back(k);
    return out;
}

// The input's axes and the handbrake's button take the keys.
void ApplyBindings() {
    // The first key list drives the axis up and the second down: VehicleInput reads positive
    // Vertical as throttle and negative as brake. Horizontal is positive to the right, hence
    // SteerRight goes first.
    engine::Input::SetButtonKeys("Vertical", KeysOf(DriveAction::Throttle), KeysOf(DriveAction::Brake));
    engine::Input::SetButtonKeys("Horizontal", KeysOf(DriveAction::SteerRight),
                                 KeysOf(DriveAction::SteerLeft));
    engine::Input::SetButtonKeys("Jump", KeysOf(DriveAction::Handbrake));
}

void KeepBinding(DriveAction a) {
    const BindingSlots& slots = Bindings().keys[static_cast<size_t>(a)];
    // Both slots go into one string, so the default handbrake becomes "space" and a trailing
    // blank. EnsureLoaded splits at whitespace, so key names must not contain any.
    engine::PlayerPrefs::SetString(kPrefKeys[static_cast<size_t>(a)], slots[0] + " " + slots[1]);
    engine::PlayerPrefs::Save();
}

} // namespace

const char* KeyBindings::Name(DriveAction a) {
    return kActionNames[static_cast<size_t>(a)];
}

std::string KeyBindings::Key(DriveAction a, int slot) {
    EnsureLoaded();
    if (slot < 0 || slot >= kSlots) return "";
    return Bindings().keys[static_cast<size_t>(a)][static_cast<size_t>(slot)];
}

bool KeyBindings::Bind(DriveAction a, int slot, const std::string& key) {
    // Loading has to come first: a later first load would overwrite the new key with the stored
    // ones.
    EnsureLoaded();
    // An empty key is accepted and frees the slot. A refused call changes neither the bindings nor
    // the preferences.
    if (slot < 0 || slot >= kSlots || (!key.empty() && !engine::Input::IsKnownKey(key))) return false;
    Bindings().keys[static_cast<size_t>(a)][static_cast<size_t>(slot)] = key;
    ApplyBindings();
    KeepBinding(a);
    return true;
}

std::vector<DriveAction> KeyBindings::ConflictsOf(DriveAction a, int slot) {
    const std::string key = Key(a, slot);
    std::vector<DriveAction> out;
    // Free slots all hold the same empty string and would otherwise count as conflicts with each
    // other. Key also gives an empty string for a slot out of range, so that ends here too.
    if (key.empty()) return out;
    for (int other = 0; other < kActions; ++other) {
        if (other == static_cast<int>(a)) continue;
        for (const std::string& k : Bindings().keys[static_cast<size_t>(other)])
            if (k == key) {
                out.push_back(static_cast<DriveAction>(other));
                // An action is listed once even if both its slots hold the key.
                break;
            }
    }
    return out;
}

void KeyBindings::ResetToDefaults() {
    Bindings().loaded = true;
    Bindings().keys = kDefaultBindings;
    ApplyBindings();
    // The entries are deleted, not rewritten with the defaults, because EnsureLoaded takes a
    // missing entry to mean the default keys.
    for (int a = 0; a < kActions; ++a)
        engine::PlayerPrefs::DeleteKey(kPrefKeys[a]);
    engine::PlayerPrefs::Save();
}

void KeyBindings::EnsureLoaded() {
    BindingsState& s = Bindings();
    if (s.loaded) return;
    s.loaded = true;
    for (size_t a = 0; a < kActions; ++a) {
        if (!engine::PlayerPrefs::HasKey(kPrefKeys[a])) continue;
        std::istringstream words(engine::PlayerPrefs::GetString(kPrefKeys[a]));
        BindingSlots slots;
        std::string word;
        bool ok = true;
        // Reads at most kSlots words and ignores the rest; a slot without a word stays empty. An
        // entry of blanks alone therefore leaves the action with no keys.
        for (int i = 0; i < kSlots && words >> word; ++i) {
            ok = ok && engine::Input::IsKnownKey(word);
            slots[static_cast<size_t>(i)] = word;
        }
        // One unknown word rejects the whole entry, so this action keeps both defaults while the
        // other actions still load theirs.
        if (!ok) {
            engine::Log::Warning(std::string("KeyBindings: ") + kPrefKeys[a] +
                                 " names an unknown key; the default keys drive");
            continue;
        }
        s.keys[a] = slots;
    }
    ApplyBindings();
}

} // namespace vehicle
