/*
 * Forwards each serial call to a C function found by name in a shared library. A call goes through
 * function(), which returns a cached address or has library() open the library and then looks the
 * symbol up; the address is cast to the matching C signature and called. Opening is serialised by
 * a mutex, while the cached addresses are atomics, so a repeated call takes no lock. Failures to
 * load or to find a symbol are thrown as std::runtime_error before the C function is entered.
 */
#include "ups_serial/native_ups_serial_bindings.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

// Indexed by the Function enum, so both must keep the same order: ReadPort is 3 and has to meet
// "read_port". A swapped pair would still load, but would be called through the wrong signature.
const char *const functionNames[] = {"list_ports", "get_port_info", "open_port", "read_port",
                                     "write_port", "flush",         "close_port"};

using ListPortsFn = int (*)();
using GetPortInfoFn = void (*)(int, UserPortInfo *);
using OpenPortFn = std::int64_t (*)(const char *, int, std::uint32_t, std::uint32_t);
using ReadPortFn = std::size_t (*)(std::int64_t, std::uint8_t *, std::size_t);
using WritePortFn = std::size_t (*)(std::int64_t, const std::uint8_t *, std::size_t, std::int8_t);
using HandleFn = void (*)(std::int64_t);

} // namespace

NativeUpsSerialBindings::NativeUpsSerialBindings(QString libraryName) : m_libraryName(std::move(libraryName)) {}

NativeUpsSerialBindings::~NativeUpsSerialBindings()
{
    // Null when no call ever loaded the library. Closing it leaves the cached addresses dangling,
    // so no call may still be running on another thread.
    if (m_library)
        dlclose(m_library);
}

void *NativeUpsSerialBindings::library()
{
    // Not loaded yet: every call tries again, so a library installed while
    // the program runs is used from the next discovery pass on.
    const std::lock_guard<std::mutex> lock(m_loadMutex);
    // Tested under the lock, so that two first calls at once open the library a single time.
    // RTLD_NOW below makes an unresolved symbol fail the opening, not a later call.
    if (m_library)
        return m_library;
    // The executable's run path leads to the build's own library.
    m_library = dlopen(m_libraryName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        const char *error = dlerror();
        throw std::runtime_error(error ? std::string(error)
                                       : (m_libraryName + QStringLiteral(": cannot be loaded")).toStdString());
    }
    return m_library;
}

void *NativeUpsSerialBindings::function(Function which)
{
    // The acquire pairs with the release store below. Two threads may both miss and look the
    // symbol up; they store the same address, so no lock is needed.
    if (void *cached = m_functions[which].load(std::memory_order_acquire))
        return cached;
    void *lib = library();
    // Clears an older message, so that the one read after a failed dlsym belongs to this lookup.
    dlerror();
    void *symbol = dlsym(lib, functionNames[which]);
    if (!symbol) {
        const char *error = dlerror();
        throw std::runtime_error(error ? error : functionNames[which]);
    }
    m_functions[which].store(symbol, std::memory_order_release);
    return symbol;
}

int NativeUpsSerialBindings::listPorts()
{
    return reinterpret_cast<ListPortsFn>(function(ListPorts))();
}

void NativeUpsSerialBindings::getPortInfo(int index, UserPortInfo *info)
{
    reinterpret_cast<GetPortInfoFn>(function(GetPortInfo))(index, info);
}

std::int64_t NativeUpsSerialBindings::openPort(const char *portName, int baud, std::uint32_t readTimeoutMs,
                                               std::uint32_t writeTimeoutMs)
{
    return reinterpret_cast<OpenPortFn>(function(OpenPort))(portName, baud, readTimeoutMs, writeTimeoutMs);
}

std::int64_t NativeUpsSerialBindings::readPort(std::int64_t handle, std::uint8_t *buffer, std::size_t capacity)
{
    // The unsigned result is read as signed: with a 64-bit size_t, a value with all bits set
    // becomes -1. SerialPort relies on this, ending its reads at zero or less and treating a
    // negative write as failed.
    return static_cast<std::int64_t>(reinterpret_cast<ReadPortFn>(function(ReadPort))(handle, buffer, capacity));
}

std::int64_t NativeUpsSerialBindings::writePort(std::int64_t handle, const std::uint8_t *data, std::size_t length,
                                                std::int8_t flags)
{
    return static_cast<std::int64_t>(
        reinterpret_cast<WritePortFn>(function(WritePort))(handle, data, length, flags));
}

void NativeUpsSerialBindings::flush(std::int64_t handle)
{
    reinterpret_cast<HandleFn>(function(Flush))(handle);
}

void NativeUpsSerialBindings::closePort(std::int64_t handle)
{
    reinterpret_cast<HandleFn>(function(ClosePort))(handle);
}
