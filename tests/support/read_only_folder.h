#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

// A folder made read-only for one scope by a read-only bind mount of itself
// (needs root; root ignores the folder's permissions, not a read-only mount).
//
//   ReadOnlyFolder readOnly(folder);
//   if (!readOnly.isMounted()) GTEST_SKIP() << readOnly.failure().toStdString();
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString folder) : m_folder(std::move(folder))
    {
        const QByteArray path = QFile::encodeName(m_folder);
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_failure = describe("bind");
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m_failure = describe("remount read-only");
            release();
        }
    }
    ~ReadOnlyFolder() { release(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isMounted() const { return m_mounted; }
    QString failure() const { return m_failure; }

    // Writable again.
    void release()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_mounted = false;
    }

private:
    QString describe(const char *step) const
    {
        return QStringLiteral("cannot %1 %2: %3")
            .arg(QLatin1String(step), m_folder, QString::fromLocal8Bit(std::strerror(errno)));
    }

    QString m_folder;
    bool m_mounted = false;
    QString m_failure;
};
