#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A 2 MB tmpfs mounted on a folder for one scope (needs root), which a test
// can fill up to the last byte and empty again: a disk that refuses writes.
//
//   SmallDisk disk(folder);
//   if (!disk.isMounted()) GTEST_SKIP() << disk.failure().toStdString();
//   disk.fill();   // every write on it now fails with ENOSPC
//   disk.empty();  // room again
class SmallDisk
{
public:
    explicit SmallDisk(QString folder) : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=2m,mode=0700") == 0)
            m_mounted = true;
        else
            m_failure = QStringLiteral("cannot mount a tmpfs on %1: %2")
                            .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString failure() const { return m_failure; }
    QString folder() const { return m_folder; }

    // Writes a filler file until the disk takes no more.
    void fill()
    {
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, '\0');
        while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
        }
        // Down to the last bytes, so that not even a small file fits.
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    void empty() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_folder;
    bool m_mounted = false;
    QString m_failure;
};
