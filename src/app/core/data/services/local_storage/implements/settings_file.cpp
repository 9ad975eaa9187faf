#include "app/core/data/services/local_storage/implements/settings_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

QString tempPattern(const QString &path)
{
    return path + QStringLiteral(".tmp-");
}

// Partly written files of a write that was cut short (the program killed).
void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({info.fileName() + QStringLiteral(".tmp-*"), info.fileName() + QStringLiteral(".last-good.tmp-*")},
                      QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        dir.remove(name);
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

SettingsFile::LoadResult SettingsFile::readPath(const QString &path)
{
    LoadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = LoadResult::unreadable;
        result.detail = file.errorString();
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        result.outcome = LoadResult::read;
        result.values = document.object();
        return result;
    }
    result.outcome = LoadResult::damaged;
    result.detail = error.error == QJsonParseError::NoError ? QStringLiteral("not a JSON object")
                                                             : error.errorString();
    return result;
}

SettingsFile::LoadResult SettingsFile::read() const
{
    return readPath(m_path);
}

SettingsFile::LoadResult SettingsFile::load() const
{
    removeLeftovers(m_path);
    LoadResult result = readPath(m_path);
    if (result.outcome == LoadResult::absent) {
        // A file gone (removed by hand, lost with its folder's entry) is
        // taken back from its last good copy when there is one.
        result.detail = QStringLiteral("the settings file is missing");
        return withLastGood(std::move(result));
    }
    if (result.outcome != LoadResult::damaged)
        return result;
    // Keep the damaged file for inspection instead of overwriting it with
    // the next save.
    QString aside = m_path + QStringLiteral(".damaged");
    if (QFile::exists(aside))
        aside += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMddHHmmsszzz"));
    if (QFile::rename(m_path, aside)) {
        result.keptCopy = aside;
        return withLastGood(std::move(result));
    }
    result.detail += QStringLiteral("; cannot be renamed aside");
    // It cannot be moved (a read-only folder): the last good copy is read
    // all the same, and the damaged file is only replaced by a whole write.
    LoadResult restored = withLastGood(result);
    if (restored.outcome == LoadResult::restored)
        return restored;
    // Neither can be read: it stays, and nothing is written over it.
    result.outcome = LoadResult::unreadable;
    return result;
}

SettingsFile::LoadResult SettingsFile::withLastGood(LoadResult result) const
{
    const LoadResult lastGood = readPath(lastGoodPath());
    if (lastGood.outcome == LoadResult::read) {
        result.outcome = LoadResult::restored;
        result.values = lastGood.values;
    } else if (lastGood.outcome != LoadResult::absent) {
        // The settings were there and are lost.
        result.outcome = LoadResult::damaged;
        result.detail += QStringLiteral("; the last good copy cannot be read either (%1)").arg(lastGood.detail);
    }
    return result;
}

std::optional<QString> SettingsFile::write(const QByteArray &contents) const
{
    if (auto failed = writeWhole(m_path, contents))
        return failed;
    // Only a document that reached the file whole becomes the last good one.
    if (auto failed = writeWhole(lastGoodPath(), contents))
        return QStringLiteral("last good copy: ") + *failed;
    return std::nullopt;
}

std::optional<QString> SettingsFile::writeWhole(const QString &path, const QByteArray &contents)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
    QByteArray temp = QFile::encodeName(tempPattern(path)) + "XXXXXX";
    // mkstemp makes the file readable by its owner only, as settings should be.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return systemError("create");
    const auto abandon = [&](const char *step) {
        const QString why = systemError(step);
        ::close(fd);
        ::unlink(temp.constData());
        return why;
    };
    qint64 done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + done, static_cast<size_t>(contents.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return abandon("write");
        }
        done += n;
    }
    // A full disk may only show when the data is laid out: the bytes count as
    // written once they are synced.
    if (::fsync(fd) != 0)
        return abandon("sync");
    if (::close(fd) != 0) {
        const QString why = systemError("close");
        ::unlink(temp.constData());
        return why;
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = systemError("rename");
        ::unlink(temp.constData());
        return why;
    }
    // The new name itself reaches the disk with the folder.
    const int dirFd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}
