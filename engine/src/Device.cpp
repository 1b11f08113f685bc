// Device facts: memory from /proc/meminfo (or an override), reachability, vibration count, screen size.
#include "engine/Device.h"

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// Keeps process-wide device facts in one set of atomics that the static Device methods read and
// write. Memory is worked out on demand: a positive override wins, then the cached figure, then
// /proc/meminfo, then sysconf. Reachability, vibration count and screen size simply hold what the
// calls here last stored. A registered reset puts the fields back to their starting values.
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

// Atomics: service threads may ask about reachability while the frame sets it.
struct DeviceState {
    std::atomic<int> memoryOverride{0};
    std::atomic<int> osMemory{0}; // 0 until first read
    std::atomic<bool> reachable{true};
    std::atomic<int> vibrateCount{0};
    std::atomic<int> width{kDefaultWidth};
    std::atomic<int> height{kDefaultHeight};
};

DeviceState& DeviceGlobals() {
    static DeviceState state;
    return state;
}

// The bool exists only to run the registration during static initialisation. A field added to
// DeviceState needs a line here too, or its value survives a reset.
[[maybe_unused]] const bool kDeviceRegistered = RegisterProcessStateReset([] {
    DeviceState& s = DeviceGlobals();
    s.memoryOverride = 0;
    s.osMemory = 0;
    s.reachable = true;
    s.vibrateCount = 0;
    s.width = kDefaultWidth;
    s.height = kDefaultHeight;
});

// MemTotal in MB; 0 when the line is missing or malformed.
int MemTotalFromMeminfo(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // Offset 9 skips "MemTotal:", and strtoll skips the padding and stops at the unit.
        // "MemTotal: 2048000 kB" gives 2048000, returned as 2000 MB.
        long long kb = std::strtoll(line.c_str() + 9, nullptr, 10);
        return kb > 0 ? static_cast<int>(kb / 1024) : 0;
    }
    return 0;
}

int ReadOsMemory() {
    std::string error;
    if (auto text = ReadFile("/proc/meminfo", &error)) {
        if (int mb = MemTotalFromMeminfo(*text); mb > 0) return mb;
        error = "/proc/meminfo has no MemTotal line";
    }
    // Without /proc (some sandboxes) the page count still gives the physical size.
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    // Multiplied as long long because long can be 32 bits: 1048576 pages of 4096 bytes overflow
    // that, but give 4096 MB here.
    int mb = pages > 0 && pageSize > 0
                 ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024LL))
                 : 0;
    Log::Warning("Device: " + error + "; system memory taken from sysconf: " + std::to_string(mb) + " MB");
    return mb;
}

} // namespace

int Device::systemMemorySize() {
    DeviceState& s = DeviceGlobals();
    if (int forced = s.memoryOverride; forced > 0) return forced;
    // 0 doubles as "not read yet", so a failed read is tried again on the next call.
    if (s.osMemory == 0) s.osMemory = ReadOsMemory();
    return s.osMemory;
}

void Device::OverrideSystemMemory(int megabytes) {
    // Zero or a negative value removes the override.
    DeviceGlobals().memoryOverride = megabytes > 0 ? megabytes : 0;
}

NetworkReachability Device::internetReachability() {
    return DeviceGlobals().reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
}

void Device::SetInternetReachable(bool reachable) {
    DeviceGlobals().reachable = reachable;
}

void Device::Vibrate() {
    ++DeviceGlobals().vibrateCount;
}

int Device::VibrateCount() {
    return DeviceGlobals().vibrateCount;
}

int Device::screenWidth() {
    return DeviceGlobals().width;
}

int Device::screenHeight() {
    return DeviceGlobals().height;
}

void Device::SetScreenSize(int width, int height) {
    // One bad dimension rejects the pair, so the previous size stays in force.
    if (width <= 0 || height <= 0) {
        Log::Warning("Device: ignored screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    DeviceState& s = DeviceGlobals();
    s.width = width;
    s.height = height;
}

} // namespace engine
