/*
 * Starts the program twice over one temporary home and checks that the second process leaves with
 * code 0 while the first keeps running and reports showing its window. The two share data and
 * config folders through `sandbox`, which is what lets the second find the first's lock.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QProcessEnvironment sandbox(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return environment;
}

// Reads the kernel's mask of caught signals, a hexadecimal number where signal n is bit n - 1:
// SIGTERM is 15, so a mask of 4000 gives 1 after a shift by 14. A process that is gone gives
// false.
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Files in /proc report size zero, so the content is read whole instead of looping until the
    // end by size.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

TEST(Program, ASecondStartExitsWithZeroAndTheFirstShowsItsWindow)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString entry = home.filePath(QStringLiteral("config/autostart/vantelo.desktop"));
    QProcess first;
    first.setProcessEnvironment(sandbox(home));
    first.setProgram(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"));
    first.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray firstOutput;
    // The output may come in pieces, so it is gathered here and searched as a whole later.
    QObject::connect(&first, &QProcess::readyRead, &first, [&] { firstOutput += first.readAll(); });
    first.start();
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance holds the lock once its entry is written and the
    // lock file stands (the entry comes first, then the guard).
    const QString lock = home.filePath(QStringLiteral("data/vantelo/vantelo.lock"));
    // Until the handler is in place, SIGTERM would simply kill the process and the exit code at
    // the end would mean nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catchesSigterm(first.processId()); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(entry) && QFile::exists(lock); }, 20000));
    // With the entry gone, finding it again later can only be the work of a start after this
    // point.
    QFile::remove(entry);

    QProcess second;
    second.setProcessEnvironment(sandbox(home));
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(entry)); // written again by the second start
    EXPECT_EQ(first.state(), QProcess::Running);
    // Asked by the second start, the running one shows its window.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return firstOutput.contains("showing the window: the program was started again"); }, 20000))
        << firstOutput.toStdString();

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
}
