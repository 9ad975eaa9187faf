// The simulator stands in for the UPS in every link test: check that it acts
// on the commands the way the program expects a UPS to.
#include "support/simulator_process.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstring>

namespace {

// Sends commands through the program's own serial bindings and reads the outcome from the
// simulator's status line. The port is opened after the base set-up, because the link path comes
// from the simulator, and closed before the base tear-down.
class UpsSimulatorBehaviour : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        handle = bindings.openPort(simulator.linkPath().toUtf8().constData(), 2400, 500, 500);
        ASSERT_GT(handle, 0);
    }
    void TearDown() override
    {
        bindings.closePort(handle);
        UpsSimulatorFixture::TearDown();
    }
    // Ends the text with a carriage return and waits until the simulator reports having received
    // it. Counting per text matters for repeats: the second "Q" waits for receipt number 2 and
    // cannot be satisfied by the first.
    void command(const char *text)
    {
        const std::string line = std::string(text) + "\r";
        ASSERT_EQ(bindings.writePort(handle, reinterpret_cast<const std::uint8_t *>(line.data()), line.size(), 0),
                  std::int64_t(line.size()));
        ASSERT_TRUE(simulator.waitForCommand(QString::fromLatin1(text), ++sent[text]));
    }
    // Field i of the status line: 0 input, 1 fault, 2 output, 3 load, 4 frequency,
    // 5 battery, 6 temperature, 7 bits.
    QString field(int i) { return simulator.statusLine().mid(1).split(QLatin1Char(' ')).value(i); }
    // The bits are written highest first, so bit n sits at index 7 - n. In "00000001" bit 0 is the
    // last character and is the one set.
    bool bit(int n) { return field(7).at(7 - n) == QLatin1Char('1'); }
    // Allows ten seconds of real time and keeps Qt's events running meanwhile; simulated time
    // depends on the timescale.
    bool eventually(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }

    NativeUpsSerialBindings bindings;
    std::int64_t handle = 0;
    std::map<std::string, int> sent;
};

} // namespace

TEST_F(UpsSimulatorBehaviour, StatusLineHasTheFixedWidthForm)
{
    EXPECT_EQ(simulator.statusLine(), QStringLiteral("(218.0 218.0 219.0 021 60.0 13.6 30.0 00000001"));
    // The fault voltage also accepts this non-numeric form of the same width. A load of 7 is
    // padded to 007, while "12" lacks the five-character form and is refused.
    ASSERT_TRUE(simulator.set(QStringLiteral("set fault @@@.@")));
    ASSERT_TRUE(simulator.set(QStringLiteral("set load 7")));
    EXPECT_EQ(simulator.statusLine(), QStringLiteral("(218.0 @@@.@ 219.0 007 60.0 13.6 30.0 00000001"));
    EXPECT_TRUE(simulator.control(QStringLiteral("set fault 12")).startsWith(QLatin1String("error")));
}

// Bit 2 is set while a battery test runs. The timescale is raised to let a test run out and
// lowered to catch one still in progress.
TEST_F(UpsSimulatorBehaviour, TestsRunForTheirLengthWithTheBatteryFalling)
{
    command("T");
    EXPECT_TRUE(bit(2));
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1000")));
    EXPECT_TRUE(eventually([&] { return !bit(2); }));

    // Back to normal speed, so that the test is still running when the cancel arrives.
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1")));
    command("T05");
    EXPECT_TRUE(bit(2));
    command("CT");
    EXPECT_FALSE(bit(2));

    command("TL");
    // A moderate speed first, so the voltage can be seen below 13.5 while the test is still on;
    // the faster one then brings it to its end.
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 20")));
    EXPECT_TRUE(eventually([&] { return field(5).toDouble() < 13.5; }));
    EXPECT_TRUE(bit(2));
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1000")));
    EXPECT_TRUE(eventually([&] { return !bit(2); })) << "ends at low battery";
}

TEST_F(UpsSimulatorBehaviour, ShutdownTurnsTheOutputOffAfterItsDelayAndCancelRestores)
{
    command("S.5");
    // The shutdown bit is set as soon as the command is taken, while the output stays on until the
    // delay has passed.
    EXPECT_TRUE(bit(1));
    EXPECT_EQ(field(2), QStringLiteral("219.0"));
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1000")));
    EXPECT_TRUE(eventually([&] { return field(2) == QLatin1String("000.0"); }));
    EXPECT_EQ(field(3), QStringLiteral("000"));
    // The cancel is sent after the output went off, so it has to bring the output back as well as
    // clear the bit.
    command("C");
    EXPECT_FALSE(bit(1));
    EXPECT_EQ(field(2), QStringLiteral("219.0"));

    // One minute off lasts 60 / 100 = 0.6 s here; at timescale 1000 it would be 0.06 s, which
    // polling could miss.
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 100"))); // off for 0.6 s
    command("S01R0001");
    EXPECT_TRUE(eventually([&] { return field(2) == QLatin1String("000.0"); }));
    EXPECT_TRUE(eventually([&] { return field(2) == QLatin1String("219.0") && !bit(1); })) << "restored";
}

TEST_F(UpsSimulatorBehaviour, BeeperToggleAndMainsFailure)
{
    // The beeper bit starts set, so the first toggle clears it.
    command("Q");
    EXPECT_FALSE(bit(0));
    command("Q");
    EXPECT_TRUE(bit(0));

    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    EXPECT_TRUE(bit(7));
    EXPECT_EQ(field(0), QStringLiteral("000.0"));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    EXPECT_FALSE(bit(7));
    EXPECT_EQ(field(0), QStringLiteral("218.0"));
}

TEST_F(UpsSimulatorBehaviour, ALongOutageStopsAtTheCutOffAndTheMainsRecharge)
{
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1000")));
    // Half an hour of outage and more: far past what the battery holds.
    EXPECT_TRUE(eventually([&] { return field(5) == QLatin1String("10.5"); }));
    // At this timescale two seconds are 2000 simulated ones, enough to show that the voltage stays
    // at 10.5 and does not merely pass through it.
    QTest::qWait(2000);
    EXPECT_EQ(field(5), QStringLiteral("10.5"));
    EXPECT_TRUE(bit(6)) << "battery low";
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    EXPECT_TRUE(eventually([&] { return field(5) == QLatin1String("13.6"); })) << "recharged";
    EXPECT_FALSE(bit(6));
}
