// The headless runner's service commands: ad fill/watch/close, net, save and events.
#include "ServicesFixture.h"

#include "services/ServiceCommands.h"

#include "core/QX_SaveLoad.h"
#include "engine/Device.h"
#include "engine/FileIO.h"

#include <sstream>

using servicestest::ServicesFixture;

namespace {

class ServiceCommands : public ServicesFixture {
protected:
    // Runs script lines and returns what the runner printed.
    std::string Run(const std::string& script) {
        std::istringstream in(script);
        std::vector<std::string> errors;
        auto lines = engine::headless::ParseScript(in, &errors);
        // Only malformed script text fails here. Wrong arguments still parse and are reported by
        // the runner in its output, which the tests compare.
        EXPECT_TRUE(errors.empty());
        // The stream is a member shared by all calls; emptying it makes each call return its own
        // output only.
        out.str("");
        // The runner is new for each call, so line numbers in errors start at 1 again, but the
        // world and the table persist and one script's effects carry over to the next.
        engine::headless::Runner runner(world(), table, out);
        runner.Run(lines);
        return out.str();
    }

    void SetUp() override {
        // The base set-up comes first because Run needs its world, and both command sets go into
        // one table so that a script can mix ad commands with frames.
        ServicesFixture::SetUp();
        engine::headless::RegisterEngineCommands(table);
        RegisterServiceCommands(table);
    }

    engine::headless::CommandTable table;
    std::ostringstream out;
};

TEST_F(ServiceCommands, FillAndNetworkSwitches) {
    EXPECT_EQ(Run("ad fill off\nnet off\n"), "");
    EXPECT_FALSE(ads::AdNetwork::Fill());
    EXPECT_EQ(engine::Device::internetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Run("ad fill on\nnet on\n"), "");
    EXPECT_TRUE(ads::AdNetwork::Fill());
    EXPECT_NE(engine::Device::internetReachability(), engine::NetworkReachability::NotReachable);

    // A bad line does not stop the script: five lines give five errors. A wrong number of
    // arguments is caught before the command runs ("wrong arguments for"), while "ad spin" and "ad
    // fill" pass that check and are refused by the command itself.
    EXPECT_EQ(Run("ad fill maybe\nnet\nad\nad spin\nad fill\n"),
              "error: line 1: expected on or off, not 'maybe'\n"
              "error: line 2: wrong arguments for 'net': usage: net on|off\n"
              "error: line 3: wrong arguments for 'ad': usage: ad fill on|off | ad watch | ad close\n"
              "error: line 4: usage: ad fill on|off | ad watch | ad close\n"
              "error: line 5: usage: ad fill on|off\n");
}

TEST_F(ServiceCommands, WatchPaysOnTheNextFrameAndCloseEarnsNothing) {
    EXPECT_EQ(Run("ad watch\nad close\n"),
              "error: line 1: no ad is on screen\nerror: line 2: no ad is on screen\n");
    Enter("MainMenu");
    UntilVideoLoaded();
    GlobalManager::Instance().rewardType = 1;
    const int cash = SaveData::Instance->TotalCash;
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(Run("ad watch\n"), "");
    // The command only raises the notices; the coins arrive when the next command runs a frame.
    EXPECT_EQ(SaveData::Instance->TotalCash, cash);
    EXPECT_EQ(Run("frames 1\n"), "");
    EXPECT_EQ(SaveData::Instance->TotalCash, cash + 500);

    UntilVideoLoaded();
    // The reward type is still 1, so the unchanged balance below is due to the early close and not
    // to a missing type.
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(Run("ad close\nframes 2\n"), "");
    EXPECT_EQ(SaveData::Instance->TotalCash, cash + 500);
}

TEST_F(ServiceCommands, SaveAndEventsPrintTheFilesAsOnDisk) {
    EXPECT_EQ(Run("save\n"), "error: line 1: no file at " + QX_SaveLoad::GetSavePath() + "\n");
    EXPECT_EQ(Run("events\n"), "") << "no events yet: nothing to print";

    ASSERT_TRUE(QX_SaveLoad::SaveProgress());
    ads->LogEvent("main_menu");
    // Both files are read before the commands run, so the output is compared with exactly what was
    // on disk.
    const std::string saved = engine::ReadFile(QX_SaveLoad::GetSavePath()).value();
    const std::string events = engine::ReadFile(dir / "analytics.jsonl").value();
    // The command adds a newline only when the file does not end in one: {} prints as {} plus a
    // newline, and a file that already ends in one prints unchanged.
    EXPECT_EQ(Run("save\n"), saved + (saved.back() == '\n' ? "" : "\n"));
    EXPECT_EQ(Run("events\n"), events);
    EXPECT_NE(events.find(R"({"name":"main_menu")"), std::string::npos);
}

} // namespace
