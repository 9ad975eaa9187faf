/*
 * Tests the lock file that decides whether this start is the first instance. Guards on the same
 * path compete inside one process: the holder keeps the lock until it is destroyed, and later
 * guards are told that another instance runs. A lock that cannot be created has its own outcome,
 * with a text in failure().
 */
#include "app/root/single_instance_guard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

TEST(SingleInstanceGuard, OnlyTheFirstHolderIsTheFirstInstanceUntilItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantelo.lock"));
    // Held by pointer so that the holder can be ended in the middle of the test.
    auto first = std::make_unique<SingleInstanceGuard>(path);
    EXPECT_TRUE(first->isFirstInstance());
    EXPECT_TRUE(first->isFirstInstance()); // asking again keeps the answer
    SingleInstanceGuard second(path);
    EXPECT_FALSE(second.isFirstInstance());
    first.reset();
    // The refused guard is still alive here, so this also shows that a refusal leaves nothing
    // locked.
    SingleInstanceGuard third(path);
    EXPECT_TRUE(third.isFirstInstance());
}

TEST(SingleInstanceGuard, ALockThatCannotBeMadeIsAFailureNotAnotherInstance)
{
    QTemporaryDir dir;
    // A file where the folder should be: no lock can be made there, not even
    // by root.
    const QString notAFolder = dir.filePath(QStringLiteral("data"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SingleInstanceGuard guard(notAFolder + QStringLiteral("/vantelo.lock"));
    EXPECT_EQ(guard.acquire(), SingleInstanceGuard::Outcome::failed);
    EXPECT_FALSE(guard.failure().isEmpty());

    // The same call on a usable path, to tell a held lock from an impossible one.
    const QString path = dir.filePath(QStringLiteral("vantelo.lock"));
    SingleInstanceGuard first(path);
    ASSERT_EQ(first.acquire(), SingleInstanceGuard::Outcome::firstInstance);
    SingleInstanceGuard second(path);
    EXPECT_EQ(second.acquire(), SingleInstanceGuard::Outcome::anotherInstance);
}

TEST(SingleInstanceGuard, AMissingDataFolderThatCannotBeMadeIsAFailure)
{
    QTemporaryDir dir;
    // A null value means the variable was unset, which differs from set but empty, so the restore
    // below can bring back either state.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    const QString notAFolder = dir.filePath(QStringLiteral("share"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", notAFolder.toLocal8Bit());
    // The variable is restored before acquire() runs, so the case relies on the path being settled
    // at construction.
    SingleInstanceGuard guard;
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(guard.acquire(), SingleInstanceGuard::Outcome::failed);
    EXPECT_TRUE(guard.failure().contains(QStringLiteral("vantelo"))) << guard.failure().toStdString();
}
