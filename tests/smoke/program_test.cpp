/*
 * Runs the built binary against a simulated UPS once per start-up condition, waits until it has
 * polled, then ends it with SIGTERM and checks the exit and what it did meanwhile. Each case has
 * its own simulator and temporary home, so nothing carries over. `prepare` changes the data folder
 * and the environment before the process starts, since a child gets its environment at the start.
 */
#include "smoke/program_run.h"
#include "support/simulator_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <vector>

// The program finds the simulator and polls it, whatever a start-up read gives
// (a failing one degrades one service and never stops the start), and quits
// on SIGTERM with code 0, sending no UPS command and running no `shutdown`.
TEST(Program, PollsTheUpsAndQuitsCleanlyOnSigterm)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &dataHome, QProcessEnvironment &environment)> prepare;
    };
    const std::vector<Case> cases{
        {"a fresh start", [](const QString &, QProcessEnvironment &) {}},
        {"a damaged preferences file and no keyring",
         [](const QString &dataHome, QProcessEnvironment &environment) {
             QDir().mkpath(dataHome + QStringLiteral("/vantelo"));
             QFile file(dataHome + QStringLiteral("/vantelo/preferences.json"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The text stops inside the literal `true`, so it is not valid JSON.
             file.write("{\"awake_time_key\": tr");
             environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                QStringLiteral("unix:path=/nonexistent/bus"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatorProcess simulator;
        ASSERT_TRUE(simulator.start());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = ProgramRun::environment(home, simulator);
        c.prepare(home.filePath(QStringLiteral("data")), environment);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
        // The signal waits for the polling, so the exit checked below is that of a running
        // program, not of one still starting.
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), 3, 30000));

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000));
        // A process ended by an uncaught SIGTERM is reported as CrashExit, so this shows that the
        // program caught the signal and returned by itself.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        for (const QString &command : simulator.receivedCommands())
            EXPECT_TRUE(ProgramRun::harmlessCommands.contains(command)) << command.toStdString();
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("shutdown.log"))));
    }
}
