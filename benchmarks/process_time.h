#pragma once

// Processor time (user + system) of this process and of others, for the
// idle benchmarks, which set the program beside the floors and the X server
// over the same spans. Counted exactly: the scheduler's nanoseconds of run
// time, summed over a process's threads by the kernel's process clock (which
// keeps what threads that ended had run), never /proc's 10 ms ticks, which
// read a floor of a few milliseconds a minute as one tick or none.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <ctime>
#include <sys/types.h>

namespace benchmark {

inline double seconds(const timespec &ts)
{
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double processorSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return seconds(ts);
}

// The sum of the first field (run time in ns) of every live thread's
// /proc/<pid>/task/<tid>/schedstat: where the process clock cannot be read.
inline double schedstatSecondsOf(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    if (!tasks.exists())
        return -1;
    qint64 ns = 0;
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (file.open(QIODevice::ReadOnly))
            ns += file.readAll().split(' ').value(0).toLongLong();
    }
    return double(ns) / 1e9;
}

// Processor seconds of another process; -1 without one.
inline double processorSecondsOf(qint64 pid)
{
    if (pid <= 0)
        return -1;
    clockid_t clock{};
    timespec ts{};
    if (clock_getcpuclockid(pid_t(pid), &clock) == 0 && clock_gettime(clock, &ts) == 0)
        return seconds(ts);
    return schedstatSecondsOf(pid);
}

// The processes named by these environment variables, measured beside the
// program: the simulator it polls, the floor in C and the one in Python
// (each on a simulator of its own), the X server it draws on.
struct Others {
    qint64 simulator = qEnvironmentVariableIntValue("UPS_SIMULATOR_PID");
    qint64 floor = qEnvironmentVariableIntValue("IDLE_FLOOR_PID");
    qint64 pythonFloor = qEnvironmentVariableIntValue("IDLE_PYTHON_FLOOR_PID");
    qint64 xServer = qEnvironmentVariableIntValue("X_SERVER_PID");
};

// Processor seconds of the program and of the others over one span.
struct Spent {
    double program = 0;
    double simulator = -1;
    double floor = -1;
    double pythonFloor = -1;
    double xServer = -1;

    static Spent now(const Others &others)
    {
        return {processorSeconds(), processorSecondsOf(others.simulator), processorSecondsOf(others.floor),
                processorSecondsOf(others.pythonFloor), processorSecondsOf(others.xServer)};
    }
    Spent operator-(const Spent &start) const
    {
        auto less = [](double a, double b) { return a >= 0 && b >= 0 ? a - b : -1; };
        return {program - start.program, less(simulator, start.simulator), less(floor, start.floor),
                less(pythonFloor, start.pythonFloor), less(xServer, start.xServer)};
    }
};

} // namespace benchmark
