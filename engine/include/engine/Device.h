// Device facts: memory, network reachability, vibration, screen size.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    // System memory in MB, read from the OS unless overridden (--device-memory).
    static int systemMemorySize();
    static void OverrideSystemMemory(int megabytes); // <= 0 restores the OS value
    static NetworkReachability internetReachability();
    static void SetInternetReachable(bool reachable); // --offline, `net on|off`
    static void Vibrate();
    static int VibrateCount();
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
};

} // namespace engine
