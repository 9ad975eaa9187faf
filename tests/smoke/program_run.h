#pragma once

#include "support/simulator_process.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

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

} // namespace ProgramRun
