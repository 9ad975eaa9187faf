#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

// The one thread that the serial link's blocking library calls run on. It is
// the link's own: background work of the rest of the program (mail, files)
// never waits in front of a poll, whatever the number of processors. It never
// expires, so each exchange wakes the same warm thread.
//
// Destroying the worker waits for a call still running; the port's read and
// write time-outs bound that wait. A job must not hold the worker itself.
class SerialWorker
{
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    template<typename Function>
    auto run(Function &&function)
    {
        return QtConcurrent::run(&m_thread, std::forward<Function>(function));
    }

private:
    QThreadPool m_thread;
};
