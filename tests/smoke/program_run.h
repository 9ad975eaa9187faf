#pragma once

#include "support/simulator_process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

// What the smoke tests share to run the real program against the simulator.
namespace ProgramRun {

// Commands the program may send without anyone asking for an action.
inline const QStringList harmlessCommands{QStringLiteral("I"), QStringLiteral("F"), QStringLiteral("Q1")};

// The test's environment with the program's folders inside `home`, the
// simulator offered to discovery and the `shutdown` stand-in recording to
// home/shutdown.log.
inline QProcessEnvironment environment(const QTemporaryDir &home, const SimulatorProcess &simulator)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("UPS_SERIAL_EXTRA_PORTS"), simulator.portEntry());
    environment.insert(QStringLiteral("VANTELO_SHUTDOWN_LOG"), home.filePath(QStringLiteral("shutdown.log")));
    return environment;
}

// The program's history file under `home`.
inline QString databasePath(const QTemporaryDir &home)
{
    return home.filePath(QStringLiteral("data/vantelo/corvane_nobreak_management_service.db"));
}

// Starts the built program with `environment`; false when it did not start
// within 10 s.
inline bool start(QProcess &program, const QProcessEnvironment &environment, QProcess::ProcessChannelMode channels)
{
    program.setProcessEnvironment(environment);
    program.setProgram(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"));
    program.setProcessChannelMode(channels);
    program.start();
    return program.waitForStarted(10000);
}

// Sends `signal` to the program and waits for it to end; false when it had
// already ended or still ran 30 s later.
inline bool end(QProcess &program, int signal = SIGTERM)
{
    ::kill(static_cast<pid_t>(program.processId()), signal);
    return program.waitForFinished(30000);
}

} // namespace ProgramRun
