#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The UPS simulator (build/bin/ups-simulator) running on a pseudo-terminal in a
// private temporary folder.
//
//   SimulatorProcess sim;                 // nothing runs yet
//   ASSERT_TRUE(sim.start());             // terminal linked at sim.linkPath()
//   sim.control("set load 045");          // one control line, see docs/serial_link.md
//   sim.waitForCommand("Q1");             // the UPS received "Q1"
//   sim.receivedCommands();               // every command received, in order
//   sim.unplug(); sim.replug();           // the terminal goes away / comes back
//
// Discovery finds it through UPS_SERIAL_EXTRA_PORTS: portEntry() gives this
// simulator's entry ("PATH=0403:6001" by default); UpsSimulatorFixture sets
// the variable for a test. Every call waits with generous time-outs and
// reports failures through its result, never by hanging.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(QString name = QStringLiteral("ttyUPS"));
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Starts the simulator and waits until its terminal is linked.
    bool start();
    // Ends it (the link disappears).
    void stop();
    bool isRunning() const;

    // Sends one control line and returns the simulator's answer line
    // ("ok", "ok <value>", "error: ..."; empty when none came).
    QString control(const QString &line);
    // control() that must answer "ok...": a gtest failure otherwise.
    bool set(const QString &line);

    bool unplug() { return set(QStringLiteral("unplug")); }
    bool replug() { return set(QStringLiteral("replug")); }
    // The status line the simulator would answer to "Q1" now.
    QString statusLine();

    // Commands received so far (without CR), oldest first.
    QStringList receivedCommands() const;
    // Waits until `command` has been received at least `count` times in all.
    bool waitForCommand(const QString &command, int count = 1, int timeoutMs = 10000) const;
    // Forgets the commands received so far (receivedCommands() starts afresh).
    void clearReceived();

    QString linkPath() const;
    QString logPath() const;
    QString directory() const;
    // This simulator as an UPS_SERIAL_EXTRA_PORTS entry with the given ids.
    QString portEntry(const QString &ids = QStringLiteral("0403:6001")) const;

    static QString executable();

private:
    QString m_name;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_skipLines = 0;
};

// A test fixture with one running simulator offered to discovery: sets
// UPS_SERIAL_EXTRA_PORTS to it for the test and restores the variable after.
class UpsSimulatorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces what discovery sees (e.g. several simulators).
    static void setExtraPorts(const QStringList &entries);

    SimulatorProcess simulator;

private:
    QByteArray m_savedExtraPorts;
    bool m_hadExtraPorts = false;
};
