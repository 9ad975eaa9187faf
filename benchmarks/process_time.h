#pragma once

// Processor time (user + system) of this process and of others, for the
// idle benchmarks, which set the program beside the floor and the X server
// over the same spans.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/resource.h>
#include <unistd.h>

namespace benchmark {

inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User + system time of another process, from /proc; -1 without one.
inline double processorSecondsOf(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // Fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th of them.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The processes named by these environment variables, measured beside the
// program: the simulator it polls, the floor, the X server it draws on.
struct Others {
    qint64 simulator = qEnvironmentVariableIntValue("UPS_SIMULATOR_PID");
    qint64 floor = qEnvironmentVariableIntValue("IDLE_FLOOR_PID");
    qint64 xServer = qEnvironmentVariableIntValue("X_SERVER_PID");
};

// Processor seconds of the program and of the others over one span.
struct Spent {
    double program = 0;
    double simulator = -1;
    double floor = -1;
    double xServer = -1;

    static Spent now(const Others &others)
    {
        return {processorSeconds(), processorSecondsOf(others.simulator), processorSecondsOf(others.floor),
                processorSecondsOf(others.xServer)};
    }
    Spent operator-(const Spent &start) const
    {
        auto less = [](double a, double b) { return a >= 0 && b >= 0 ? a - b : -1; };
        return {program - start.program, less(simulator, start.simulator), less(floor, start.floor),
                less(xServer, start.xServer)};
    }
};

} // namespace benchmark
