/*
 * Gathers output in a buffer, writes it to a uniquely named temporary file and renames that over
 * the target in commit(). write() flushes when the buffer is full, and releaseDescriptor() closes
 * the file early, in which case commit() reopens it to sync it. If a step before the rename
 * throws, the destructor unlinks the temporary file.
 */
#include "app/core/data/services/export_data/writers/export_target_file.h"

#include "app/core/data/errors/export_file_error.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype FlushThreshold = 256 * 1024;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

} // namespace

ExportTargetFile::ExportTargetFile(const QString &targetPath) : m_targetPath(targetPath)
{
    const QFileInfo info(targetPath);
    // For /data/out.csv a candidate looks like /data/.out.csv.1k9z.tmp. Being in the same
    // directory keeps it on the target's file system, which rename() needs.
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            stem + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".tmp");
        // 0666 so the finished file gets the usual umask-derived permissions.
        const int fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_tempPath = candidate;
            m_buffer.reserve(FlushThreshold);
            return;
        }
        // Only a taken name is worth another try; other errors would not go away with a new name.
        if (errno != EEXIST)
            throw ExportFileError(QStringLiteral("cannot create a file next to"), targetPath, errno);
    }
    throw ExportFileError(QStringLiteral("cannot create a file next to"), targetPath, EEXIST);
}

ExportTargetFile::~ExportTargetFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_tempPath.isEmpty())
        ::unlink(encoded(m_tempPath).constData());
}

void ExportTargetFile::write(QByteArrayView data)
{
    m_buffer.append(data);
    if (m_buffer.size() >= FlushThreshold)
        flush();
}

void ExportTargetFile::flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_fd < 0)
        throw ExportFileError(QStringLiteral("write to released"), m_tempPath, EBADF);
    const char *data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    // A write may take only part of the data: 100 of 300 bytes leave 200 for the next round.
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ExportFileError(QStringLiteral("cannot write"), m_tempPath, errno);
        }
        data += written;
        left -= written;
    }
    m_buffer.resize(0); // keeps its room: clear() would give it back
}

void ExportTargetFile::closeDescriptor()
{
    const int fd = m_fd;
    // Cleared before the close, so that after a throw the destructor does not close the same
    // number again.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw ExportFileError(QStringLiteral("cannot close"), m_tempPath, errno);
}

void ExportTargetFile::releaseDescriptor()
{
    if (m_fd < 0)
        return;
    flush();
    closeDescriptor();
}

void ExportTargetFile::commit()
{
    if (m_fd < 0) {
        // A read-only descriptor is enough for fsync().
        m_fd = ::open(encoded(m_tempPath).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw ExportFileError(QStringLiteral("cannot reopen"), m_tempPath, errno);
    } else {
        flush();
    }
    // The data is synced before the rename, so a crash cannot leave the target's name on contents
    // that never reached the disk.
    if (::fsync(m_fd) != 0)
        throw ExportFileError(QStringLiteral("cannot sync"), m_tempPath, errno);
    closeDescriptor();
    if (::rename(encoded(m_tempPath).constData(), encoded(m_targetPath).constData()) != 0)
        throw ExportFileError(QStringLiteral("cannot replace"), m_targetPath, errno);
    // Set only after the rename has succeeded; until then the destructor still removes the
    // temporary file.
    m_committed = true;
    // Best effort: make the new directory entry durable as well.
    const int dir = ::open(encoded(QFileInfo(m_targetPath).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
