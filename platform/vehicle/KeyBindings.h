// KeyBindings: which keyboard keys drive the car, two per action, as the player chose them on the
// controls page; kept in the preferences ("KeyBinding.<Action>": the keys, space-separated) and
// applied to the input's virtual axes, so every reader of the keys follows them.
#pragma once

#include <string>
#include <vector>

namespace vehicle {

enum class DriveAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake };

class KeyBindings {
public:
    static constexpr int kActions = 5;
    static constexpr int kSlots = 2;

    static const char* Name(DriveAction a); // "Throttle", "Brake", "Steer left", "Steer right", "Handbrake"
    // The key in a slot ("" when none).
    static std::string Key(DriveAction a, int slot);
    // Puts the key in the slot and keeps it in the preferences. A key another action has too stays
    // there as well: the page shows the two as in conflict. False for an unknown key or slot.
    static bool Bind(DriveAction a, int slot, const std::string& key);
    // The other actions with this slot's key in one of theirs.
    static std::vector<DriveAction> ConflictsOf(DriveAction a, int slot);
    static void ResetToDefaults();
    // Reads the preferences once and applies the bindings; every call after the first does nothing.
    static void EnsureLoaded();
};

} // namespace vehicle
