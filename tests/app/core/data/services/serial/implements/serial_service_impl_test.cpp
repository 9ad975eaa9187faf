/*
 * Checks how a UPS is recognised on a serial port, how a port is chosen among several, and how
 * queued exchanges end when the port is disposed. The first two tests run tables of samples
 * through static predicates. The discovery tests use the native bindings on ports of simulator
 * processes, offered through an environment variable, and look at which commands arrived on which
 * port. The remaining tests use fake bindings, which can fail the listing or hold a read at a
 * chosen moment.
 */
#include "app/core/data/services/serial/implements/serial_service_impl.h"
#include "platform/errors/state_error.h"
#include "support/fake_ups_serial_bindings.h"
#include "support/simulator_process.h"
#include "support/wait_for_task.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(SerialServiceIdentification, AcceptsOnlyTheUpsLine)
{
    struct Case
    {
        const char *reply;
        bool accepted;
    };
    const Case cases[] = {
        {"#             Corvane Quellin - VORANT       2.1.0", true},
        {"# Corvane Quellin - VORANT 2.1.0.7", true},
        {"#\tCorvane Quellin - VORANT\t10.20.30", true},
        {"#             Corvane Quellin - VORANT       2.1", false},   // two numbers
        {"#             Corvane Quellin - VORANT       2.1.0 ", false}, // text after the version
        {"#             Corvane Quellin - VORANT       2.1.0.1.2", false},
        {"#             Corvane Quellin - VORANT       2.1.0\n", false},
        {"#Corvane Quellin - VORANT 2.1.0", false},                      // no blank after "#"
        {"# Corvane Quellin - VORANT2.1.0", false},
        {"# corvane quellin - vorant 2.1.0", false},
        {" # Corvane Quellin - VORANT 2.1.0", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SerialServiceImpl::isIdentification(QString::fromLatin1(c.reply)), c.accepted) << c.reply;
}

TEST(SerialServiceDevices, TriesTheFourSupportedIdPairsOnly)
{
    struct Case
    {
        int vendor;
        int product;
        bool supported;
    };
    // The four accepted rows cross two vendors with two products. 0x0403 with 0x6015 is refused
    // although its vendor is in the accepted rows, so vendor and product both have to match.
    const Case cases[] = {
        {0x0403, 0x6001, true}, {0x0403, 0x5740, true}, {0x0483, 0x6001, true}, {0x0483, 0x5740, true},
        {0x0403, 0x6015, false}, {0x1a86, 0x7523, false}, {-1, -1, false},
    };
    for (const Case &c : cases) {
        PortInfo info(QStringLiteral("/dev/x"), QString());
        info.vendorId = c.vendor;
        info.productId = c.product;
        EXPECT_EQ(SerialServiceImpl::isSupportedDevice(info), c.supported) << std::hex << c.vendor << ":" << c.product;
    }
}

class SerialServiceDiscovery : public ::testing::Test
{
protected:
    // The variable belongs to the whole process: left set, it would offer this test's ports to
    // later discoveries.
    void TearDown() override { qunsetenv("UPS_SERIAL_EXTRA_PORTS"); }
    static void offer(const QStringList &entries)
    {
        qputenv("UPS_SERIAL_EXTRA_PORTS", entries.join(QLatin1Char(',')).toLocal8Bit());
    }
    std::shared_ptr<NativeUpsSerialBindings> bindings = std::make_shared<NativeUpsSerialBindings>();
};

TEST_F(SerialServiceDiscovery, KeepsTheFirstPortThatIdentifiesAndClosesTheOthers)
{
    SimulatorProcess other(QStringLiteral("ttyOther")), ups(QStringLiteral("ttyUps")), foreign(QStringLiteral("ttyForeign"));
    ASSERT_TRUE(other.start() && ups.start() && foreign.start());
    // This port is offered under an accepted id pair, 0483:6001, so its reply to "I" is what has
    // to rule it out.
    ASSERT_TRUE(other.set(QStringLiteral("ident # Some Other Device 1.0.0")));
    offer({foreign.portEntry(QStringLiteral("1a86:7523")), other.portEntry(QStringLiteral("0483:6001")),
           ups.portEntry(QStringLiteral("0483:5740"))});

    auto found = waitForTask(SerialServiceImpl::find(bindings));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->portName(), ups.linkPath());
    EXPECT_EQ(other.receivedCommands(), QStringList{QStringLiteral("I")});
    EXPECT_TRUE(foreign.receivedCommands().isEmpty()) << "ports of other ids are not touched";

    // The rejected port was closed, the kept one stays open.
    const std::int64_t reopened = bindings->openPort(other.linkPath().toUtf8().constData(), 2400, 500, 500);
    EXPECT_GT(reopened, 0);
    bindings->closePort(reopened);
    // The port kept by the search is still held through found, so a second open is refused with
    // -2. This needs found to stay alive up to here.
    EXPECT_EQ(bindings->openPort(ups.linkPath().toUtf8().constData(), 2400, 500, 500), -2);

    EXPECT_EQ(waitForTask(found->sendAndRead(QStringLiteral("F"))), QStringLiteral("#BVOLT 220.0 10.0 12.00 60.0"));
}

TEST_F(SerialServiceDiscovery, SilentOrMissingPortsAreSkippedAndNoneIsFound)
{
    SimulatorProcess silent;
    ASSERT_TRUE(silent.start());
    ASSERT_TRUE(silent.set(QStringLiteral("mode silent")));
    // The missing path comes first in the list: a port that cannot be opened must not end the
    // search before the silent one gets its "I".
    offer({silent.directory() + QStringLiteral("/missing=0403:6001"), silent.portEntry()});
    EXPECT_EQ(waitForTask(SerialServiceImpl::find(bindings)), nullptr);
    EXPECT_EQ(silent.receivedCommands(), QStringList{QStringLiteral("I")});
}

TEST(SerialServiceListing, AFailedListingFailsThePass)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    fake->throwOnList = true;
    // An error while listing has to reach the caller, and not look like a search that found no
    // UPS, which gives null.
    EXPECT_THROW(waitForTask(SerialServiceImpl::find(fake)), std::runtime_error);
}

TEST(SerialServiceQueue, ExchangesQueuedOnADisposedPortFailWithoutTouchingIt)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    auto port = std::make_shared<SerialPort>(QStringLiteral("/dev/fake"), fake);
    SerialServiceImpl service(port);
    // Reads are held before the first exchange is queued, so that Q1 cannot finish before the
    // dispose below.
    fake->holdReads(true);
    fake->pushRead("(first\r");
    auto running = service.sendAndRead(QStringLiteral("Q1"));
    auto waiting = service.sendAndRead(QStringLiteral("F"));
    service.send(QStringLiteral("T"));
    // Once the read is parked, Q1 has been written. Disposing earlier could leave nothing written
    // and break the check of written().
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->isReadParked(); }, 10000));

    service.dispose();
    fake->holdReads(false);
    EXPECT_THROW(waitForTask(std::move(running)), StateError);
    EXPECT_THROW(waitForTask(std::move(waiting)), StateError);
    // F and T were queued behind Q1 and never reach the port. The command goes out with a carriage
    // return added.
    EXPECT_EQ(fake->written(), QByteArray("Q1\r"));
    EXPECT_EQ(fake->closes(), 1);
    EXPECT_FALSE(fake->usedAfterClose());
}
