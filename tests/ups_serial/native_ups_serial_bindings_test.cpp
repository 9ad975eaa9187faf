/*
 * Runs NativeUpsSerialBindings against the simulated UPS that UpsSimulatorFixture provides, so the
 * results checked here come from real port calls. A typical test opens the simulator's link path,
 * writes a command ending in CR and reads until a CR or a result of zero or less. A path can be
 * opened again only after its handle is closed, so each test closes what it opened. The last test
 * uses no simulator and names a library that cannot be loaded.
 */
#include "support/simulator_process.h"
#include "ups_serial/native_ups_serial_bindings.h"
#include "ups_serial/serial_port.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <cstring>

namespace {

class NativeLibrary : public UpsSimulatorFixture
{
protected:
    // Reads until a CR or a failure; returns the text before the CR, or the
    // failing result as text.
    std::string readLine(std::int64_t handle)
    {
        std::string line;
        std::uint8_t buffer[64];
        // The cap bounds the loop: a device that never sends CR gives at most 50 * 64 = 3200
        // characters.
        for (int i = 0; i < 50; ++i) {
            const std::int64_t n = bindings.readPort(handle, buffer, sizeof buffer);
            // Text gathered so far is discarded, so "AB" followed by a timeout also comes back as
            // "result -1".
            if (n <= 0)
                return "result " + std::to_string(n);
            for (std::int64_t k = 0; k < n; ++k) {
                // Whatever follows the CR in the same chunk is lost with the buffer.
                if (buffer[k] == '\r')
                    return line;
                line += char(buffer[k]);
            }
        }
        return line;
    }
    void writeText(std::int64_t handle, const char *text)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(bindings.writePort(handle, reinterpret_cast<const std::uint8_t *>(text), std::strlen(text), 0),
                  std::int64_t(std::strlen(text)));
    }
    std::int64_t open(const QString &path)
    {
        // The temporary from toUtf8() lives until the call returns, so the pointer stays valid
        // throughout openPort.
        return bindings.openPort(path.toUtf8().constData(), 2400, 500, 500);
    }

    NativeUpsSerialBindings bindings;
};

} // namespace

TEST_F(NativeLibrary, ListsTheExtraPortsWithTheirUsbIds)
{
    // The ids after "=" are hexadecimal: "0483:5740" becomes product 0x5740. Entries without
    // readable ids are left out of the listing.
    setExtraPorts({simulator.portEntry(), QStringLiteral("no-ids-here"), QStringLiteral("/tmp/other=0483:5740"),
                   QStringLiteral("/tmp/bad=zz:1")});
    const QList<PortInfo> ports = SerialPort::listPorts(bindings);
    const auto find = [&](const QString &name) {
        return std::find_if(ports.begin(), ports.end(), [&](const PortInfo &p) { return p.portName == name; });
    };
    const auto sim = find(simulator.linkPath());
    ASSERT_NE(sim, ports.end());
    EXPECT_EQ(sim->vendorId, 0x0403);
    EXPECT_EQ(sim->productId, 0x6001);
    const auto other = find(QStringLiteral("/tmp/other"));
    ASSERT_NE(other, ports.end());
    EXPECT_EQ(other->productId, 0x5740);
    EXPECT_EQ(find(QStringLiteral("no-ids-here")), ports.end());
    EXPECT_EQ(find(QStringLiteral("/tmp/bad")), ports.end());
}

TEST_F(NativeLibrary, RawRoundTripAndExclusiveOpen)
{
    const std::int64_t handle = open(simulator.linkPath());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(open(simulator.linkPath()), -2) << "a port already open is refused";

    writeText(handle, "I\r");
    EXPECT_EQ(readLine(handle).rfind("#", 0), 0u) << "CR must not turn into LF";
    bindings.closePort(handle);

    const std::int64_t again = open(simulator.linkPath());
    EXPECT_GT(again, 0) << "closing releases the port";
    bindings.closePort(again);
}

TEST_F(NativeLibrary, OpeningAMissingPortFails)
{
    const std::int64_t result = open(simulator.directory() + QStringLiteral("/missing"));
    // -1, -2 and -3 each have a meaning of their own, so a missing path must give another failing
    // code.
    EXPECT_TRUE(result == 0 || result < -3) << result;
    EXPECT_EQ(open(QString()), -1);
}

TEST_F(NativeLibrary, SilenceTimesOutAndUnplugReadsAsGone)
{
    const std::int64_t handle = open(simulator.linkPath());
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(simulator.set(QStringLiteral("mode silent")));
    writeText(handle, "Q1\r");
    // -1 is a read that timed out; after the unplug the same read gives 0, which SerialPort
    // reports differently.
    EXPECT_EQ(readLine(handle), "result -1");

    ASSERT_TRUE(simulator.unplug());
    EXPECT_EQ(readLine(handle), "result 0");
    bindings.closePort(handle);
}

TEST_F(NativeLibrary, FlushDiscardsUnreadInput)
{
    const std::int64_t handle = open(simulator.linkPath());
    ASSERT_GT(handle, 0);
    writeText(handle, "F\r");
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("F")));
    QThread::msleep(300); // let the reply land in the input queue
    bindings.flush(handle);
    writeText(handle, "I\r");
    // A reply to F left in the queue would be read first, ahead of the answer to I.
    EXPECT_EQ(readLine(handle).find("BVOLT"), std::string::npos);
    bindings.closePort(handle);
}

TEST(NativeLibraryLoading, MissingLibraryFailsEachCallWithTheLoaderMessage)
{
    // Construction must not throw, since it stands outside the try; the load failure appears at
    // the first call.
    NativeUpsSerialBindings missing(QStringLiteral("libups_serial_missing.so"));
    try {
        missing.listPorts();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("libups_serial_missing.so"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SerialPort(QStringLiteral("/dev/null"), std::make_shared<NativeUpsSerialBindings>(
                                                              QStringLiteral("libups_serial_missing.so"))),
                 std::runtime_error);
}
