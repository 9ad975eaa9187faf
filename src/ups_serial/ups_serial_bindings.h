#pragma once

#include <cstddef>
#include <cstdint>

// The port record that get_port_info fills: four pointers, 32 bytes. The texts
// belong to the library.
struct UserPortInfo
{
    const char *portName;
    const char *description;
    const char *hardwareId;
    void *reserved;
};
static_assert(sizeof(UserPortInfo) == 32);

// The table of the native serial library's functions. Any call may throw
// std::runtime_error when the library or the function cannot be loaded.
// Calls for one handle come from different threads, never two at once;
// implementations must allow that.
class UpsSerialBindings
{
public:
    virtual ~UpsSerialBindings() = default;

    virtual int listPorts() = 0;
    virtual void getPortInfo(int index, UserPortInfo *info) = 0;
    virtual std::int64_t openPort(const char *portName, int baud, std::uint32_t readTimeoutMs,
                                  std::uint32_t writeTimeoutMs) = 0;
    // The library returns size_t; these read it as signed.
    virtual std::int64_t readPort(std::int64_t handle, std::uint8_t *buffer, std::size_t capacity) = 0;
    virtual std::int64_t writePort(std::int64_t handle, const std::uint8_t *data, std::size_t length,
                                   std::int8_t flags) = 0;
    virtual void flush(std::int64_t handle) = 0;
    virtual void closePort(std::int64_t handle) = 0;
};
