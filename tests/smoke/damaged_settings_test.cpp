/*
 * Starts a shutdown with a simulated mains failure, kills the program with SIGKILL, halves its
 * settings file and checks that the next start carries on from the last good copy. Both tests call
 * start(), failMainsAndKillBeforeTheUpsCommand(), start() again and finally kill(), over one
 * temporary folder and one simulator. They judge the program from outside: by the commands the
 * simulator received, shutdown.log, the event rows in the database and the printed text, which
 * only kill() collects.
 */
#include "smoke/program_run.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// The real program with the automatic shutdown on (one minute for the
// computer, one for the UPS), its settings file cut in half while it is down
// or just before it is killed.
class DamagedSettingsRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(simulator.start());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences()).absolutePath()));
        QFile file(preferences());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"is_shutdown_enabled_key": true, "awake_time_key": 1, "shutdown_timer": 1,
                       "shutdown_popup": 5})");
    }
    void TearDown() override
    {
        // end() signals processId(), which is 0 once the program is gone, and kill(0) would reach
        // the test's own process group.
        if (program.state() != QProcess::NotRunning)
            ProgramRun::end(program);
    }

    QString preferences() const { return home.filePath(QStringLiteral("data/vantelo/preferences.json")); }
    QString database() const { return ProgramRun::databasePath(home); }

    void start()
    {
        const int polls = simulator.receivedCommands().count(QStringLiteral("Q1"));
        ASSERT_TRUE(ProgramRun::start(program, ProgramRun::environment(home, simulator), QProcess::MergedChannels));
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), polls + 2, 30000));
    }
    // Dies without a word, as on a power cut of its own.
    void kill()
    {
        ASSERT_TRUE(ProgramRun::end(program, SIGKILL));
        output += QString::fromLocal8Bit(program.readAll());
    }
    void cutInHalf()
    {
        QFile file(preferences());
        // ReadWrite keeps the contents, where WriteOnly would empty the file before its size is
        // read. A file of 130 bytes becomes 65, so the JSON loses its end.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        ASSERT_GT(size, 20);
        ASSERT_TRUE(file.resize(size / 2));
    }
    // The mains fail and the program is killed once the shutdown under way
    // is stored, `before` the UPS command falls due (a minute after).
    void failMainsAndKillBeforeTheUpsCommand(std::chrono::seconds before, bool damageFirst)
    {
        ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
        // Started before the waits so that their time counts: with `before` at 12 s the kill comes
        // 48 s after the mains failure, with 50 s it comes after 10 s. Once the deadline has
        // passed, remainingTime() is 0 and nothing more is waited.
        QDeadlineTimer due(60s - before);
        ASSERT_TRUE(waitUntil([&] { return shutdownCalls() == QStringList{"+1"}; }, 20s));
        ASSERT_TRUE(waitUntil(
            [&] {
                // The copy must already hold the shutdown under way, or restoring it would bring
                // back settings without one.
                QFile copy(preferences() + QStringLiteral(".last-good"));
                return copy.open(QIODevice::ReadOnly) && copy.readAll().contains("running_shutdown_key");
            },
            20s));
        QTest::qWait(static_cast<int>(due.remainingTime()));
        if (damageFirst)
            cutInHalf();
        kill();
        if (!damageFirst)
            cutInHalf();
    }
    QStringList shutdownCalls() const
    {
        QFile file(home.filePath(QStringLiteral("shutdown.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int shutdownRecords(const char *text) const
    {
        SQLite::Database db(database().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT COUNT(*) FROM events_and_failures WHERE event_description = 'Shutdown' "
                                    "AND alert_description = ?");
        query.bind(1, text);
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }
    // Call it after kill(), the only place where `output` grows; the count covers both runs of a
    // test.
    int restoredTold() const { return output.count(QStringLiteral("restored from the last good copy")); }

    // Declared first and so destroyed last: the folder outlives the program and the simulator.
    QTemporaryDir home;
    SimulatorProcess simulator;
    QProcess program;
    QString output;
};

TEST_F(DamagedSettingsRun, KilledJustBeforeTheUpsCommandAndCutInHalfTheShutdownGoesOnAtItsDeadline)
{
    start();
    failMainsAndKillBeforeTheUpsCommand(12s, false);
    // Forgets the first run, so the single S01 counted below comes from the second.
    simulator.clearReceived();
    start();
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("S01"), 1, 30000)) << output.toStdString();
    kill();
    EXPECT_EQ(simulator.receivedCommands().count(QStringLiteral("S01")), 1);
    EXPECT_EQ(shutdownCalls(), QStringList{"+1"});
    EXPECT_EQ(shutdownRecords("Shutdown iniciado"), 1);
    EXPECT_EQ(restoredTold(), 1) << output.toStdString();
    EXPECT_TRUE(QFile::exists(preferences() + QStringLiteral(".damaged")));
}

TEST_F(DamagedSettingsRun, DamagedWhileRunningThenKilledTheMainsReturnTakesTheShutdownBack)
{
    start();
    failMainsAndKillBeforeTheUpsCommand(50s, true);
    // Set while the program is down: the next run finds the mains back with a shutdown still
    // pending, and has to cancel it with -c.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    simulator.clearReceived();
    start();
    ASSERT_TRUE(waitUntil([&] { return shutdownCalls() == QStringList({"+1", "-c"}); }, 30s))
        << shutdownCalls().join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return shutdownRecords("Shutdown não executado") == 1; }, 10s));
    kill();
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("S01")));
    EXPECT_EQ(restoredTold(), 1) << output.toStdString();
}

} // namespace
