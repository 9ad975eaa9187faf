/*
 * Forwards a Qt writer's bytes to an ExportTargetFile, turning an exception into a -1 result.
 */
#include "app/core/data/services/export_data/writers/export_target_device.h"

ExportTargetDevice::ExportTargetDevice(ExportTargetFile &file) : m_file(file) {}

void ExportTargetDevice::rethrowIfFailed() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

qint64 ExportTargetDevice::readData(char *, qint64) { return -1; }

qint64 ExportTargetDevice::writeData(const char *data, qint64 size)
{
    // Nothing reaches the file after a failure, so the kept exception remains the first cause.
    if (m_failure)
        return -1;
    try {
        m_file.write(QByteArrayView(data, size));
        return size;
    } catch (...) {
        m_failure = std::current_exception();
        return -1;
    }
}
