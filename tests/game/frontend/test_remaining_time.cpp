// The timed free spin: due at once on a first start, one spin only when none is left, the countdown
// across a restart, an unreadable stored time, and the stored text form.
#include "MenuFixture.h"

#include "core/QX_SaveLoad.h"

#include <gtest/gtest.h>

namespace {

using namespace menutest;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// Tests move the fixture's clock through now and read the result from the on-screen label, so what
// the player sees is checked along with the record.
class RemainingTimeTest : public MenuFixture {
public:
    std::string Timer() { return TextOf("Canvas/timerTxt"); }
};

struct DueCase {
    const char* name;
    std::string lastSpinTime; // "": none stored yet; "past": due an hour ago
    int spins;
    int spinsAfter;
};

// Joins the menu fixture with the case table, so each case starts from its own fixture.
class DueOnStart : public RemainingTimeTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueOnStart, AFreeSpinIsGivenOnlyToAPlayerWithNone) {
    const DueCase& c = GetParam();
    record().spinAvailable = c.spins;
    // "past" is turned into a time here because now belongs to the fixture and does not exist yet
    // when the case table is written out.
    record().lastSpinTime = c.lastSpinTime == "past" ? WallClock::ToText(now - hours(1)) : c.lastSpinTime;
    EnterMainMenu();
    // Runs on well after the start, so a spin granted again on later frames would show in the
    // count.
    Tick(2);
    EXPECT_EQ(record().spinAvailable, c.spinsAfter);
    EXPECT_EQ(Timer(), "Available: " + std::to_string(c.spinsAfter));
    // The log entry must appear exactly when the count rose: going from 0 to 1 logs it, staying at
    // 2 does not.
    EXPECT_EQ(Logged("Reward Given"), c.spinsAfter > c.spins);
    if (c.spinsAfter > c.spins) {
        EXPECT_EQ(SavedFile()["spinAvailable"], c.spinsAfter);
    }
    // With nothing stored, a time one second in the past is written, which counts as already due.
    // This holds even for the player who keeps the starting spin and is given none.
    if (c.lastSpinTime.empty()) {
        EXPECT_EQ(record().lastSpinTime, WallClock::ToText(now - seconds(1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, DueOnStart,
                         ::testing::Values(DueCase{"firstStartWithNoSpin", "", 0, 1},
                                           DueCase{"newPlayerWithTheStartingSpin", "", 1, 1},
                                           DueCase{"dueWithNoSpin", "past", 0, 1},
                                           DueCase{"dueWithSpinsLeft", "past", 2, 2}),
                         [](const ::testing::TestParamInfo<DueCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(RemainingTimeTest, CountdownResumesAcrossARestartToTheSecondAndPaysWhenDue) {
    record().spinAvailable = 0;
    record().lastSpinTime = WallClock::ToText(now - hours(1));
    EnterMainMenu(); // due: the spin is given
    ASSERT_EQ(record().spinAvailable, 1);
    record().spinAvailable = 0;     // used on the wheel...
    main.timer->OnBtnRewardClick(); // ...as a plain spin, which restarts the period
    // Saved by hand so that Restart below has the new due time to load.
    QX_SaveLoad::SaveProgress();
    const WallClock::TimePoint due = now + hours(24);
    EXPECT_EQ(record().lastSpinTime, WallClock::ToText(due));

    // The extra half second leaves 22:59:59.5 of the 24 hours, and the label drops the fraction.
    now += hours(1) + milliseconds(500);
    Frames(2); // the frame after the restart notices it, the next one counts
    EXPECT_EQ(Timer(), "22:59:59");

    Restart();
    EnterMainMenu();
    EXPECT_EQ(Timer(), "22:59:59");
    // The stored text holds whole seconds, so this exact match also relies on the clock having
    // been on a whole second when the period began.
    EXPECT_EQ(main.timer->dueTime(), due);

    now += minutes(30);
    Frames(1);
    EXPECT_EQ(Timer(), "22:29:59");
    EXPECT_EQ(record().spinAvailable, 0);

    // A clock moved forward shortens the wait.
    now = due + seconds(1);
    Frames(1);
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_EQ(Timer(), "Available: 1");
    EXPECT_EQ(SavedFile()["spinAvailable"], 1);
    // More frames past the due time, now with a spin in hand, must not pay again.
    Tick(1);
    EXPECT_EQ(record().spinAvailable, 1) << "one free spin per period";
}

TEST_F(RemainingTimeTest, TestingPeriodIsThirtySeconds) {
    record().spinAvailable = 0;
    // Five hours ahead, so nothing is due on entry and the spin at the end can come only from the
    // short period.
    record().lastSpinTime = WallClock::ToText(now + hours(5));
    EnterMainMenu();
    // Set before the click, because the click is what fixes the next due time.
    main.timer->testing = true;
    main.timer->OnBtnRewardClick();
    EXPECT_EQ(main.timer->dueTime(), now + seconds(30));
    now += seconds(20);
    Frames(1);
    EXPECT_EQ(Timer(), "00:00:10");
    // 31 seconds after the click, one past the due time.
    now += seconds(11);
    Frames(1);
    EXPECT_EQ(record().spinAvailable, 1);
}

class UnreadableTime : public RemainingTimeTest, public ::testing::WithParamInterface<const char*> {};

// Text that cannot be read leads to a warning, then to the same path as a first start: the spin is
// given and a time one second ago is stored.
TEST_P(UnreadableTime, CountsAsDueNowWithAWarning) {
    record().spinAvailable = 0;
    record().lastSpinTime = GetParam();
    EnterMainMenu();
    EXPECT_TRUE(Logged("is not a date and time"));
    EXPECT_EQ(record().spinAvailable, 1);
    EXPECT_EQ(record().lastSpinTime, WallClock::ToText(now - seconds(1))) << "replaced by a readable time";
}

// Besides plain garbage, these break the form in one way at a time: other separators or field
// order, month 13, 30 February, missing seconds and a trailing PM.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableTime,
                         ::testing::Values("garbage", "2026-12-23T10:00:00", "23.12.2026 10:00:00",
                                           "13/01/2026 10:00:00", "02/30/2026 10:00:00", "12/23/2026 10:00",
                                           "12/23/2026 10:00:00 PM",
                                           // real dates the clock cannot count to
                                           "12/31/9999 23:59:59", "01/01/0001 00:00:00"));

TEST(WallClockText, RoundTripsToTheSecondInTheFixedForm) {
    // The 750 milliseconds tell dropping the fraction from rounding it, which would give the next
    // second.
    const WallClock::TimePoint t = WallClock::TimePoint(seconds(1798000000) + milliseconds(750));
    const std::string text = WallClock::ToText(t);
    // Ten characters of date, a space and eight of time.
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[2], '/');
    EXPECT_EQ(text[5], '/');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(WallClock::FromText(text), std::chrono::floor<seconds>(t));
    EXPECT_TRUE(WallClock::FromText("02/29/2028 23:59:59").has_value()) << "a leap day";
    EXPECT_FALSE(WallClock::FromText("02/29/2027 23:59:59").has_value());
}

TEST(RemainingTimeText, ShowsHoursMinutesAndSecondsWithoutDays) {
    const std::pair<std::chrono::system_clock::duration, const char*> cases[] = {
        {seconds(86398), "23:59:58"},
        {hours(25), "01:00:00"},
        {seconds(59) + milliseconds(999), "00:00:59"},
        {milliseconds(900), "00:00:00"},
    };
    for (auto [wait, shown] : cases)
        EXPECT_EQ(RemainingTime::CountdownText(wait), shown);
}

} // namespace
