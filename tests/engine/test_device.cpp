// Device facts: memory (real and overridden), reachability, vibration count, screen size, and their reset.
#include "engine/Device.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <gtest/gtest.h>

using engine::Device;
using engine::NetworkReachability;

namespace {
// Device keeps its facts for the whole process, so each test begins and ends with a reset.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};
} // namespace

TEST_F(DeviceTest, MemoryComesFromTheSystemUnlessOverridden) {
    // Read before any override, so it is the machine's own figure and serves as the reference for
    // the checks below.
    const int real = Device::systemMemorySize();
    EXPECT_GT(real, 0);

    Device::OverrideSystemMemory(1000);
    EXPECT_EQ(Device::systemMemorySize(), 1000);
    Device::OverrideSystemMemory(0);
    EXPECT_EQ(Device::systemMemorySize(), real);
    // Sets a valid override first, so that the -3 has something to cancel; otherwise the check
    // would pass even if the call did nothing.
    Device::OverrideSystemMemory(512);
    Device::OverrideSystemMemory(-3);
    EXPECT_EQ(Device::systemMemorySize(), real) << "a non-positive override restores the system value";

    Device::OverrideSystemMemory(2048);
    engine::ResetProcessState();
    EXPECT_EQ(Device::systemMemorySize(), real);
}

TEST_F(DeviceTest, ReachabilityVibrationAndScreenStartFreshAfterReset) {
    // Compared with NotReachable alone, which leaves open the kind of connection reported.
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::VibrateCount(), 0);
    EXPECT_EQ(Device::screenWidth(), 1280);
    EXPECT_EQ(Device::screenHeight(), 720);

    Device::SetInternetReachable(false);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::SetInternetReachable(true);
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
    // Left unreachable on purpose, so that the check after the reset has a change to undo.
    Device::SetInternetReachable(false);

    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::VibrateCount(), 2);

    Device::SetScreenSize(1920, 1080);
    EXPECT_EQ(Device::screenWidth(), 1920);
    EXPECT_EQ(Device::screenHeight(), 1080);
    {
        engine::Log::SetConsole(nullptr);
        engine::LogCapture log;
        // The pair is refused as a whole: the height of 500 would be valid by itself, but the size
        // stays 1920 x 1080 and does not become 1920 x 500.
        Device::SetScreenSize(0, 500); // nonsense is ignored, with a warning
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        engine::Log::SetConsole(stderr);
    }
    EXPECT_EQ(Device::screenWidth(), 1920);
    EXPECT_EQ(Device::screenHeight(), 1080);

    engine::ResetProcessState();
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::VibrateCount(), 0);
    EXPECT_EQ(Device::screenWidth(), 1280);
    EXPECT_EQ(Device::screenHeight(), 720);
}
