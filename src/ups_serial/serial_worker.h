#pragma once

#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The one thread that the serial link's blocking library calls run on. It is
// the link's own: background work of the rest of the program (mail, files)
// never waits in front of a poll, whatever the number of processors. It never
// expires, so each exchange wakes the same warm thread, and a call's outcome
// comes back with one queued event to the thread that made the worker, where
// the awaiting coroutine resumes.
//
// Destroying the worker waits for a call still running; the port's read and
// write time-outs bound that wait. A job must not hold the worker itself.
class SerialWorker
{
public:
    template<typename Result>
    class Call;

    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // `co_await worker.call(job)`: runs `job` on the worker thread and gives
    // its result (or rethrows its exception) on the maker's thread.
    template<typename Result>
    Call<Result> call(std::function<Result()> job)
    {
        return Call<Result>(*this, std::move(job));
    }

private:
    // Lives on the maker's thread: the outcomes are queued to it.
    QObject m_home;
    QThreadPool m_thread;
};

template<typename Result>
class SerialWorker::Call
{
public:
    Call(SerialWorker &worker, std::function<Result()> job) : m_worker(worker), m_job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_worker.m_thread.start([this, waiting, home = &m_worker.m_home] {
            try {
                m_result.emplace(m_job());
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(home, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        });
    }

    Result await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return std::move(*m_result);
    }

private:
    SerialWorker &m_worker;
    std::function<Result()> m_job;
    std::optional<Result> m_result;
    std::exception_ptr m_error;
};
