/*
 * Checks SerialPort against a scripted fake library: a test queues read results, runs a command as
 * a coroutine task and then inspects what the fake recorded. An exchange flushes, writes the
 * command and a CR one character at a time, pauses, and reads up to the reply's CR. The fake is
 * held by shared_ptr, so its counters can still be read once the port is gone. Because the work
 * runs on another thread, disposal can overlap it, and several tests check that the handle is
 * closed once and not used afterwards.
 */
#include "platform/errors/argument_error.h"
#include "platform/errors/file_system_error.h"
#include "platform/errors/state_error.h"
#include "platform/errors/timeout_error.h"
#include "support/fake_ups_serial_bindings.h"
#include "support/wait_for_task.h"
#include "ups_serial/serial_port.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Turns the outcome of a task into text, so one comparison checks both the error type and its
// message. A reply gives "no error" and an exception of another type gets the prefix "wrong error:
// ", so neither can match an expected message. The handler for E stands first because the
// std::exception handler would also take anything derived from that class.
template<typename E>
std::string messageOf(QCoro::Task<QString> task)
{
    try {
        waitForTask(std::move(task));
    } catch (const E &e) {
        return e.what();
    } catch (const std::exception &e) {
        return std::string("wrong error: ") + e.what();
    }
    return "no error";
}

struct FramingCase
{
    const char *name;
    // Each element is handed to the fake as one read result, so the splits decide where the reply
    // is broken up.
    std::vector<QByteArray> chunks;
    QString reply;
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes.
    friend void PrintTo(const FramingCase &c, std::ostream *os) { *os << c.name; }
};

class SerialPortFraming : public ::testing::TestWithParam<FramingCase>
{
};

} // namespace

// Runs two exchanges on one port. With "AB\rCD\rE" the first returns "AB", and the second must
// return "Z" rather than "CD" or "EZ", which shows that leftovers do not survive into the next
// command.
TEST_P(SerialPortFraming, ReplyEndsAtCarriageReturnAndTheNextCommandDropsTheRest)
{
    const FramingCase &c = GetParam();
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    for (const QByteArray &chunk : c.chunks)
        fake->pushRead(chunk);
    SerialPort port(QStringLiteral("/dev/fake"), fake);

    EXPECT_EQ(waitForTask(port.sendAndRead(QStringLiteral("Q1"))), c.reply);
    // Nothing received before this command belongs to its reply.
    fake->pushRead("Z\r");
    EXPECT_EQ(waitForTask(port.sendAndRead(QStringLiteral("Q1"))), QStringLiteral("Z"));
}

// The Latin-1 case uses 0xE9, which is not valid UTF-8 on its own, so it passes only if each byte
// becomes one character. The lambda supplies the test names, which GoogleTest requires to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Chunks, SerialPortFraming,
    ::testing::Values(
        FramingCase{"threeChunks", {"(21", "8.0 00", "1\r"}, QStringLiteral("(218.0 001")},
        FramingCase{"restAfterTheCarriageReturn", {"ABC\rXY"}, QStringLiteral("ABC")},
        FramingCase{"twoRepliesInOneChunk", {"AB\rCD\rE"}, QStringLiteral("AB")},
        FramingCase{"strayCarriageReturnAtTheEnd", {"AB\r\r"}, QStringLiteral("AB")},
        FramingCase{"bytesAreLatin1", {QByteArray("\xe9\x01\r", 3)}, QString::fromLatin1("\xe9\x01", 2)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SerialPort, OpensWith2400BaudAndMapsOpenFailures)
{
    struct Case
    {
        std::int64_t result;
        std::string message;
    };
    // The codes -1 to -3 each have their own exception type. Zero and the remaining negative codes
    // share a plain runtime_error with one message.
    const std::vector<Case> cases = {
        {-1, "Invalid argument (portName): Invalid port name"},
        {-2, "Port /dev/ttyUSB3 is already open"},
        {-3, "Too many file handles open"},
        {0, "Failed to open port"},
        {-4, "Failed to open port"},
        {-100, "Failed to open port"},
    };
    for (const Case &c : cases) {
        auto fake = std::make_shared<FakeUpsSerialBindings>();
        fake->openResult = c.result;
        // The specific types are caught before std::runtime_error, which would otherwise take any
        // of them that derives from it. Their handlers also compare the code, so a specific type
        // raised for the wrong result fails.
        try {
            SerialPort port(QStringLiteral("/dev/ttyUSB3"), fake);
            ADD_FAILURE() << "open result " << c.result << " did not fail";
        } catch (const ArgumentError &e) {
            EXPECT_EQ(c.result, -1);
            EXPECT_EQ(e.name(), QStringLiteral("portName"));
        } catch (const StateError &e) {
            EXPECT_EQ(c.result, -2);
            EXPECT_EQ(e.what(), c.message);
        } catch (const FileSystemError &e) {
            EXPECT_EQ(c.result, -3);
            EXPECT_EQ(e.message().toStdString(), c.message);
            // The error carries no path, although a port name was given.
            EXPECT_TRUE(e.path().isEmpty());
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(e.what(), c.message) << "open result " << c.result;
        }
        EXPECT_EQ(fake->closes(), 0) << "a port that did not open is never closed";
    }
}

TEST(SerialPort, SendFlushesOnceThenWritesEachCharacterTenMillisecondsApart)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    SerialPort port(QStringLiteral("/dev/fake"), fake);
    waitForTask(port.send(QStringLiteral("S01R0001")));

    EXPECT_EQ(fake->flushes(), 1);
    // The caller passes the command without its CR; send adds it.
    EXPECT_EQ(fake->written(), QByteArray("S01R0001\r"));
    // Nine characters give eight gaps. Only a lower bound is checked, because a busy machine may
    // stretch a gap.
    const auto writes = fake->writes();
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].at - writes[i - 1].at, 10ms) << "between characters " << i - 1 << " and " << i;
}

TEST(SerialPort, AnExchangeReadsOnlyAfterThePauseThatFollowsItsCarriageReturn)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    SerialPort port(QStringLiteral("/dev/fake"), fake);
    fake->pushRead("(2");
    fake->pushRead("18.0\r");
    EXPECT_EQ(waitForTask(port.sendAndRead(QStringLiteral("Q1"))), QStringLiteral("(218.0"));

    EXPECT_EQ(fake->flushes(), 1);
    EXPECT_EQ(fake->written(), QByteArray("Q1\r"));
    const auto writes = fake->writes();
    // The three writes are 'Q', '1' and the CR, one call each.
    ASSERT_EQ(writes.size(), 3u);
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].at - writes[i - 1].at, 10ms) << "between characters " << i - 1 << " and " << i;
    const auto reads = fake->readTimes();
    ASSERT_EQ(reads.size(), 2u);
    // The pause also applies after the CR, so the first read starts at least 10 ms after the last
    // write.
    EXPECT_GE(reads.front() - writes.back().at, 10ms);
}

TEST(SerialPort, APortDisposedWhileItsCommandIsWrittenIsNotRead)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    auto port = std::make_unique<SerialPort>(QStringLiteral("/dev/fake"), fake);
    fake->pushRead("late\r");
    // Half a second of paced writes: the worker is still writing.
    auto exchange = port->sendAndRead(QString(50, QLatin1Char('Q')));
    // The exchange is not awaited first, so disposal arrives while the fifty characters, at 10 ms
    // each, are still going out.
    port->dispose();
    // Waiting for the task comes before the counters are checked, because the worker may still be
    // writing until it ends.
    EXPECT_EQ(messageOf<StateError>(std::move(exchange)), "Port is not open");
    // The queued "late\r" stays unread: the port notices the disposal before it starts reading.
    EXPECT_EQ(fake->reads(), 0);
    EXPECT_EQ(fake->closes(), 1);
    EXPECT_FALSE(fake->usedAfterClose());
}

TEST(SerialPort, AnExchangeGivenATimeIsWrittenThenAndDisposingEndsItsWaitUnwritten)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    auto port = std::make_unique<SerialPort>(QStringLiteral("/dev/fake"), fake);
    fake->pushRead("(218.0\r");
    const auto due = std::chrono::steady_clock::now() + 200ms;
    EXPECT_EQ(waitForTask(port->sendAndRead(QStringLiteral("Q1"), WallDeadline(due))), QStringLiteral("(218.0"));
    ASSERT_FALSE(fake->writes().empty());
    // The time given holds back the very first character, not just the reading of the reply.
    EXPECT_GE(fake->writes().front().at, due);

    // An hour away: disposing must end the wait, not the hour.
    auto waiting = port->sendAndRead(QStringLiteral("Q1"), WallDeadline(std::chrono::steady_clock::now() + 1h));
    port->dispose();
    EXPECT_EQ(messageOf<StateError>(std::move(waiting)), "Port is not open");
    // This is still the output of the first exchange alone; the second ended without writing a
    // character.
    EXPECT_EQ(fake->written(), QByteArray("Q1\r"));
    EXPECT_EQ(fake->closes(), 1);
    EXPECT_FALSE(fake->usedAfterClose());
}

TEST(SerialPort, WriteFailureStopsTheCommand)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    // Calls count from zero: call 0 sends 'Q' and call 1 fails on '1', so the CR is not sent
    // either.
    fake->failWriteCall = 1;
    SerialPort port(QStringLiteral("/dev/fake"), fake);
    try {
        waitForTask(port.send(QStringLiteral("Q1")));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Failed to write port");
    }
    EXPECT_EQ(fake->written(), QByteArray("Q"));
}

// Three exchanges share one port, and the first two end early. If partial text were kept, the
// third would return "ABCDE" instead of "DE". It also shows that the port can still be used after
// a timeout and after a read result of 0.
TEST(SerialPort, AReplyCutShortByAReadFailureIsNotFinishedByTheNextCommand)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    SerialPort port(QStringLiteral("/dev/fake"), fake);

    // The end of the reply arrives only after the read timed out.
    fake->pushRead("AB");
    // A result of -1 becomes a TimeoutError, while the 0 queued further down becomes a StateError.
    fake->pushReadResult(-1);
    EXPECT_EQ(messageOf<TimeoutError>(port.sendAndRead(QStringLiteral("Q1"))), "Failed to read port");
    fake->pushRead("C");
    fake->pushReadResult(0);
    EXPECT_EQ(messageOf<StateError>(port.sendAndRead(QStringLiteral("Q1"))), "Port is not open");
    fake->pushRead("DE\r");
    EXPECT_EQ(waitForTask(port.sendAndRead(QStringLiteral("Q1"))), QStringLiteral("DE"));
}

TEST(SerialPort, EndlessReplyWithoutTerminatorIsCappedAndDropped)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    SerialPort port(QStringLiteral("/dev/fake"), fake);
    // Each chunk is a full buffer without a CR, so the exchange has to give up by itself. It
    // reports this with the same error as a timeout, and no 'x' may appear in the next reply.
    for (int i = 0; i < 5; ++i)
        fake->pushRead(QByteArray(SerialPort::BufferSize, 'x'));
    EXPECT_EQ(messageOf<TimeoutError>(port.sendAndRead(QStringLiteral("Q1"))), "Failed to read port");
    fake->pushRead("OK\r");
    EXPECT_EQ(waitForTask(port.sendAndRead(QStringLiteral("Q1"))), QStringLiteral("OK"));
}

TEST(SerialPort, DisposeDuringAReadClosesOnlyAfterTheReadReturns)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    auto port = std::make_unique<SerialPort>(QStringLiteral("/dev/fake"), fake);
    fake->holdReads(true);
    fake->pushRead("late\r");
    auto exchange = port->sendAndRead(QStringLiteral("Q1"));
    // Without this wait, disposal could come before the read has begun and the test would miss the
    // overlap it is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->isReadParked(); }, 10000));

    port->dispose();
    port.reset(); // the read's buffer must outlive the port object
    // Closing is put off while the read is parked, since the worker is still using the handle.
    EXPECT_EQ(fake->closes(), 0);
    fake->holdReads(false);

    // The read does return "late\r" once released, but the caller gets the disposal error instead
    // of the text.
    EXPECT_EQ(messageOf<StateError>(std::move(exchange)), "Port is not open");
    EXPECT_EQ(fake->closes(), 1);
    EXPECT_FALSE(fake->usedAfterClose());
}

TEST(SerialPort, DisposedPortIsNotTouchedAgain)
{
    auto fake = std::make_shared<FakeUpsSerialBindings>();
    SerialPort port(QStringLiteral("/dev/fake"), fake);
    port.dispose();
    // A second dispose has no effect, so the close count stays at one.
    port.dispose();
    EXPECT_EQ(fake->closes(), 1);
    EXPECT_EQ(messageOf<StateError>(port.sendAndRead(QStringLiteral("Q1"))), "Port is not open");
    EXPECT_FALSE(fake->usedAfterClose());
    // A command on a disposed port is refused before the flush that normally starts an exchange.
    EXPECT_EQ(fake->flushes(), 0);
}

TEST(SerialPort, ListsPortsInLibraryOrder)
{
    FakeUpsSerialBindings fake;
    // The order given differs from alphabetical order, where ttyS0 would come first, so sorting
    // the listing would fail here.
    fake.ports = {{"/dev/ttyUSB0", "USB VID:PID=0403:6001 SER=A1"}, {"/dev/ttyS0", "n/a"}};
    const QList<PortInfo> ports = SerialPort::listPorts(fake);
    ASSERT_EQ(ports.size(), 2);
    EXPECT_EQ(ports[0].portName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ports[0].vendorId, 0x0403);
    EXPECT_EQ(ports[1].portName, QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ports[1].vendorId, -1);
}

TEST(SerialPort, NullTextInListingFailsTheWholeListing)
{
    FakeUpsSerialBindings fake;
    // The third field marks the entry whose text is null. The valid first port is not returned on
    // its own; the call throws.
    fake.ports = {{"/dev/ttyUSB0", "USB VID:PID=0403:6001"}, {"/dev/ttyUSB1", "", true}};
    EXPECT_THROW(SerialPort::listPorts(fake), std::runtime_error);
}
