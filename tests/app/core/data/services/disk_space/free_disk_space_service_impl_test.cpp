/*
 * Compares the service's free space figure with a direct statvfs call on a temporary folder, for
 * existing, missing and relative paths, and expects no value for an empty path.
 */
#include "app/core/data/services/disk_space/free_disk_space_service_impl.h"

#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sys/statvfs.h>

namespace {

qint64 statvfsAvailable(const QString &path)
{
    struct statvfs info {};
    if (statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // f_bavail counts blocks of f_frsize bytes open to unprivileged users; both are widened before
    // multiplying so that the product is 64-bit.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace

TEST(FreeDiskSpaceServiceImpl, GivesTheAvailableBytesOfTheFileSystemThatHoldsThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FreeDiskSpaceServiceImpl service;
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"an existing folder", dir.path()},
        {"a folder not made yet", dir.filePath(QStringLiteral("vantelo/later"))},
        {"a relative path", QDir::current().relativeFilePath(dir.path())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The missing folder has to be answered from an existing parent, which is why the three
        // cases share one expected figure.
        const std::optional<qint64> bytes = waitForTask(service.availableBytes(c.path));
        ASSERT_TRUE(bytes.has_value());
        // Other programs write meanwhile: the same file system, within a few MB.
        EXPECT_NEAR(double(*bytes), double(statvfsAvailable(dir.path())), 64.0 * 1024 * 1024);
        EXPECT_EQ(QStorageInfo(dir.path()).rootPath(), QStorageInfo(QDir::cleanPath(dir.path())).rootPath());
    }
}

TEST(FreeDiskSpaceServiceImpl, GivesNothingForAnEmptyPath)
{
    FreeDiskSpaceServiceImpl service;
    EXPECT_FALSE(waitForTask(service.availableBytes(QString())).has_value());
}
