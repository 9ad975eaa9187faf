/*
 * Finds the bytes available to the user on the file system holding a path, climbing to the nearest
 * folder that exists and measuring there, on a worker thread when called through availableBytes.
 */
#include "app/core/data/services/disk_space/free_disk_space_service_impl.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

std::optional<qint64> FreeDiskSpaceServiceImpl::measure(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        // The root is its own parent, so equality means there is nothing left to climb.
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return std::nullopt;
        existing = parent;
    }
    QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    const qint64 bytes = storage.bytesAvailable();
    if (bytes < 0)
        return std::nullopt;
    return bytes;
}

QCoro::Task<std::optional<qint64>> FreeDiskSpaceServiceImpl::availableBytes(QString path)
{
    auto future = QtConcurrent::run([path] { return measure(path); });
    co_return co_await future;
}
