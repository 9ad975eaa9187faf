#pragma once

#include "ups_serial/ups_serial_bindings.h"

#include <QString>

#include <atomic>
#include <mutex>

// The bindings to libups_serial.so, opened by name through the dynamic loader
// on first use. Each function is looked up on its first call; a library or a
// function that cannot be found fails that call with the loader's message,
// and the next call looks for the library again.
class NativeUpsSerialBindings final : public UpsSerialBindings
{
public:
    static constexpr const char *DefaultLibrary = "libups_serial.so";

    explicit NativeUpsSerialBindings(QString libraryName = QString::fromLatin1(DefaultLibrary));
    ~NativeUpsSerialBindings() override;
    NativeUpsSerialBindings(const NativeUpsSerialBindings &) = delete;
    NativeUpsSerialBindings &operator=(const NativeUpsSerialBindings &) = delete;

    int listPorts() override;
    void getPortInfo(int index, UserPortInfo *info) override;
    std::int64_t openPort(const char *portName, int baud, std::uint32_t readTimeoutMs,
                          std::uint32_t writeTimeoutMs) override;
    std::int64_t readPort(std::int64_t handle, std::uint8_t *buffer, std::size_t capacity) override;
    std::int64_t writePort(std::int64_t handle, const std::uint8_t *data, std::size_t length,
                           std::int8_t flags) override;
    void flush(std::int64_t handle) override;
    void closePort(std::int64_t handle) override;

private:
    enum Function { ListPorts, GetPortInfo, OpenPort, ReadPort, WritePort, Flush, ClosePort, FunctionCount };

    void *library();
    void *function(Function which);

    QString m_libraryName;
    std::mutex m_loadMutex;
    void *m_library = nullptr;
    std::atomic<void *> m_functions[FunctionCount] = {};
};
