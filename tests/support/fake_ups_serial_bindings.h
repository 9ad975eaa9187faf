/*
 * Plays the native serial library from a script: reads come off a queue in the order they were
 * pushed, while writes are logged byte by byte with their times. One mutex guards the queue, the
 * logs, the counters and the flags, and a condition variable lets a read wait while the test holds
 * it. The public settings are plain fields that a test sets without that mutex, so set them before
 * a worker can call in.
 */
#pragma once

#include "ups_serial/ups_serial_bindings.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A scripted stand-in for the native library, for tests that need no device.
// Thread-safe: the port calls it from pool workers.
//
//   fake.ports = {{"/dev/ttyUSB0", "USB VID:PID=0403:6001"}};
//   fake.openResult = 3;                       // handle, or a negative code
//   fake.pushRead("(218.0 ...");               // next read_port chunk
//   fake.pushReadResult(-1);                   // next read_port result
//   fake.failWriteCall = 1;                    // the 2nd write_port fails
//   fake.holdReads(true) / fake.holdReads(false)  // park reads, then let go
class FakeUpsSerialBindings final : public UpsSerialBindings
{
public:
    // With nullHardwareId set, getPortInfo() reports a null pointer, which is not the same as an
    // empty hardwareId.
    struct Port
    {
        std::string name;
        std::string hardwareId;
        bool nullHardwareId = false;
    };
    // One entry per byte, not per call: writing "T 5" in a single call gives three entries.
    struct Write
    {
        char byte;
        std::chrono::steady_clock::time_point at;
    };

    std::vector<Port> ports;
    std::int64_t openResult = 3;
    // The default of -1 matches no call, as counting starts at 0.
    int failWriteCall = -1;       // index of the write_port call that fails
    bool throwOnList = false;     // the listing fails as a missing library does

    // Empty bytes count as a bare result, so pushing them makes that read return 0.
    void pushRead(const QByteArray &bytes)
    {
        std::lock_guard lock(m_mutex);
        m_reads.push_back(Read{bytes, 0});
    }
    void pushReadResult(std::int64_t result)
    {
        std::lock_guard lock(m_mutex);
        m_reads.push_back(Read{{}, result});
    }
    // While held, read_port waits (until released) before answering.
    void holdReads(bool hold)
    {
        {
            std::lock_guard lock(m_mutex);
            m_hold = hold;
        }
        m_changed.notify_all();
    }
    // Whether a read_port call is parked by holdReads(true) now.
    bool isReadParked() const
    {
        std::lock_guard lock(m_mutex);
        return m_parked;
    }

    std::vector<Write> writes() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }
    QByteArray written() const
    {
        std::lock_guard lock(m_mutex);
        QByteArray bytes;
        for (const Write &w : m_writes)
            bytes.append(w.byte);
        return bytes;
    }
    int flushes() const { std::lock_guard lock(m_mutex); return m_flushes; }
    int closes() const { std::lock_guard lock(m_mutex); return m_closes; }
    int reads() const { std::lock_guard lock(m_mutex); return m_readCalls; }
    std::vector<std::chrono::steady_clock::time_point> readTimes() const
    {
        std::lock_guard lock(m_mutex);
        return m_readTimes;
    }
    std::vector<std::string> opened() const { std::lock_guard lock(m_mutex); return m_opened; }
    // Whether flush/write/read were called after close_port.
    bool usedAfterClose() const { std::lock_guard lock(m_mutex); return m_usedAfterClose; }

    int listPorts() override
    {
        if (throwOnList)
            throw std::runtime_error("libups_serial.so: cannot open shared object file");
        return int(ports.size());
    }
    void getPortInfo(int index, UserPortInfo *info) override
    {
        const Port &port = ports.at(std::size_t(index));
        // These pointers reach into `ports`, so they hold only while that list is left unchanged.
        info->portName = port.name.c_str();
        info->description = "fake";
        info->hardwareId = port.nullHardwareId ? nullptr : port.hardwareId.c_str();
    }
    std::int64_t openPort(const char *portName, int, std::uint32_t, std::uint32_t) override
    {
        std::lock_guard lock(m_mutex);
        m_opened.emplace_back(portName);
        // Only a positive result reopens the port; a failed open after a close leaves it closed,
        // though its name is still logged.
        if (openResult > 0)
            m_closed = false;
        return openResult;
    }
    std::int64_t readPort(std::int64_t, std::uint8_t *buffer, std::size_t capacity) override
    {
        // A unique_lock, because the wait below must give the mutex up for holdReads() and the
        // getters to get in.
        std::unique_lock lock(m_mutex);
        // Judged on entry, so a port closed while this read is parked does not count as used after
        // close.
        m_usedAfterClose |= m_closed;
        ++m_readCalls;
        m_readTimes.push_back(std::chrono::steady_clock::now());
        // Set on every read, but seen by isReadParked() only while the wait has released the
        // mutex, that is, while reads are held.
        m_parked = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_hold; });
        m_parked = false;
        // Checked after the hold, so chunks pushed while the read was parked are still delivered.
        // With nothing scripted the read fails.
        if (m_reads.empty())
            return -1;
        Read read = m_reads.front();
        m_reads.pop_front();
        if (read.bytes.isEmpty())
            return read.result;
        // A longer chunk is cut, not continued: 50 bytes read with a capacity of 32 return 32, and
        // the other 18 are gone with the popped entry.
        const std::size_t n = std::min<std::size_t>(capacity, std::size_t(read.bytes.size()));
        std::memcpy(buffer, read.bytes.constData(), n);
        return std::int64_t(n);
    }
    std::int64_t writePort(std::int64_t, const std::uint8_t *data, std::size_t length, std::int8_t) override
    {
        std::lock_guard lock(m_mutex);
        m_usedAfterClose |= m_closed;
        // Failed calls are counted too, so just one call fails: with failWriteCall = 1 the calls
        // compare 0, 1, 2 and only the second returns -1, logging no bytes.
        if (m_writeCalls++ == failWriteCall)
            return -1;
        for (std::size_t i = 0; i < length; ++i)
            m_writes.push_back({char(data[i]), std::chrono::steady_clock::now()});
        return std::int64_t(length);
    }
    void flush(std::int64_t) override
    {
        std::lock_guard lock(m_mutex);
        m_usedAfterClose |= m_closed;
        ++m_flushes;
    }
    void closePort(std::int64_t) override
    {
        std::lock_guard lock(m_mutex);
        ++m_closes;
        m_closed = true;
    }

private:
    // `result` matters only when `bytes` is empty; otherwise the read returns the number of bytes
    // copied.
    struct Read
    {
        QByteArray bytes;
        std::int64_t result;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Read> m_reads;
    std::vector<Write> m_writes;
    std::vector<std::chrono::steady_clock::time_point> m_readTimes;
    std::vector<std::string> m_opened;
    int m_writeCalls = 0;
    int m_readCalls = 0;
    int m_flushes = 0;
    int m_closes = 0;
    bool m_hold = false;
    bool m_parked = false;
    bool m_closed = false;
    // Stays set once raised, even if the port is opened again.
    bool m_usedAfterClose = false;
};
