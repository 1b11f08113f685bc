// The project's physics layers: their names and which layers collide, read from physics.json.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Process-wide, like an engine's project settings. Starts as the game's content/assets/physics.json
// (baked into the build) and goes back to it on ResetProcessState.
//
// File format:
//   { "layers": { "0": "Default", "6": "Player", ... },
//     "ignoreCollisions": [ ["StopCollider", "*"], ["Checkpoint", "TrafficCar"] ],
//     "collidesOnlyWith": { "PlayerZone": ["Player"] } }
// Every pair of layers collides unless listed; "*" stands for every layer. A layer under
// "collidesOnlyWith" collides with the layers it lists and no other (those may still be ignored).
class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    // Replaces names and matrix; on malformed input keeps the current settings and says why.
    static bool LoadJson(const std::string& text, std::string* error = nullptr);
    static bool LoadFile(const std::string& path, std::string* error = nullptr);
    static void ResetToDefaults();

    // "" for an unnamed or out-of-range layer; -1 for an unknown name.
    static const std::string& LayerName(int layer);
    static int LayerIndex(const std::string& name);

    static bool LayersCollide(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Bit n set: `layer` collides with layer n.
    static uint32_t CollisionMask(int layer);

    // Rises on every change, so the physics system knows to re-filter its pairs.
    static uint32_t Revision();

    // The settings text baked into the build.
    static const char* DefaultJson();
};

} // namespace engine
