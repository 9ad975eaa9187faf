#pragma once


#include "platform/timing/wall_deadline.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

// The one thread that the serial link's blocking library calls run on: the
// port's writes and reads never wait behind other background work (mail,
// files), whatever the number of processors.
//
// A call may be given a deadline not to start before: the thread itself waits
// for it, so the caller's thread sleeps until the outcome. Calls given
// meanwhile go ahead of a call still waiting for its time; calls whose time
// has come run in the order they were given. A call's outcome comes back to
// the thread that made the worker as one posted event, the call itself.
//
// What this shape buys the status poll, measured side by side against a bare
// C poll of the same simulator (docs/serial_link.md): a thread of its own
// rather than Qt's shared pool, 47 system calls a second down to 20; the poll
// handing each second to this thread rather than waking its own for it,
// 1.84x the C poll down to 1.33x; the thread expecting the next timed call
// at the interval of the last ones, so that handing it over wakes nothing,
// 1.62x down to 1.42x; a call posted back as itself, 2,470 instructions a
// reading on this thread down to 1,720.
//
// Destroying the worker waits for the calls that may start now; the port's
// read and write time-outs bound that wait. A job must not hold the worker
// itself.
class SerialWorker
{
public:
    using Clock = std::chrono::steady_clock;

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
        return Call<Result>(*this, std::move(job), std::nullopt, nullptr);
    }

    // As call(), but not before `notBefore`, unless `hurry` is set meanwhile
    // (and nudge() called): then at once.
    template<typename Result>
    Call<Result> callAt(WallDeadline notBefore, std::shared_ptr<const std::atomic_bool> hurry,
                        std::function<Result()> job)
    {
        return Call<Result>(*this, std::move(job), notBefore, std::move(hurry));
    }

    // As callAt (or call, without `notBefore`), the result handed to `done`
    // on the maker's thread rather than awaited. `job` must not throw; what
    // it uses may be kept alive by `done`. When the worker goes first, `done`
    // is never called.
    template<typename Job, typename Done>
    void submit(std::optional<WallDeadline> notBefore, std::shared_ptr<const std::atomic_bool> hurry, Job job,
                Done done)
    {
        post(Entry{std::make_unique<TaskOf<Job, Done>>(std::move(job), std::move(done)), notBefore, std::move(hurry)});
    }

    // Has a waiting call look at its hurry flag again.
    void nudge();

private:
    // A call: made on the maker's thread, its job run on the worker's, then
    // posted back as it is, one event, to hand its result over. Qt deletes a
    // posted event on the thread it is sent to, so that the task and all it
    // holds end on the maker's thread, whichever thread lets go of it; and
    // the worker's thread neither allocates nor frees for it.
    struct Task : QEvent
    {
        Task() : QEvent(type()) {}
        // On the worker's thread.
        virtual void runJob() = 0;
        // On the maker's thread, once.
        virtual void handBack() = 0;
        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }
    };

    template<typename Job, typename Done>
    struct TaskOf final : Task
    {
        using Result = std::invoke_result_t<Job &>;
        TaskOf(Job job, Done done) : job(std::move(job)), done(std::move(done)) {}
        void runJob() override { result.emplace(job()); }
        void handBack() override { done(std::move(*result)); }
        Job job;
        Done done;
        std::optional<Result> result;
    };

    // Lives on the maker's thread and runs the outcomes posted to it.
    class Home : public QObject
    {
    public:
        bool event(QEvent *event) override;
    };

    struct Entry
    {
        std::unique_ptr<Task> task;
        std::optional<WallDeadline> notBefore;
        std::shared_ptr<const std::atomic_bool> hurry;

        bool mayStart(Clock::time_point now) const
        {
            return !notBefore || notBefore->hasCome(now + Tolerance) || (hurry && hurry->load());
        }
    };

    // A timed call may start this much ahead of its time rather than cost a
    // second wake-up of the thread.
    static constexpr std::chrono::milliseconds Tolerance{1};
    // The longest interval between timed calls that is expected to repeat.
    static constexpr std::chrono::seconds LongestCadence{2};

    void post(Entry entry);
    void loop();
    // Under the lock: when the idle thread should look at its queue again
    // (none: only when given something).
    std::optional<Clock::time_point> nextLook(Clock::time_point now) const;

    // The tasks run are posted back to it.
    Home m_home;
    // What a deadline driven by hand wakes the thread through, while the
    // worker is there.
    const std::shared_ptr<SerialWorker *> m_alive = std::make_shared<SerialWorker *>(this);
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    bool m_stopping = false;
    // The thread's wait, while it waits: till when (none: untimed).
    bool m_waiting = false;
    std::optional<Clock::time_point> m_waitUntil;
    // The time of the last timed call started, and the interval since the
    // one before, when it may repeat.
    std::optional<Clock::time_point> m_lastTimed;
    std::optional<Clock::duration> m_cadence;
    // Started with the first call.
    std::unique_ptr<QThread> m_thread;
};

template<typename Result>
class SerialWorker::Call
{
public:
    Call(SerialWorker &worker, std::function<Result()> job, std::optional<WallDeadline> notBefore,
         std::shared_ptr<const std::atomic_bool> hurry)
        : m_worker(worker), m_job(std::move(job)), m_notBefore(notBefore), m_hurry(std::move(hurry))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The result is left here by the worker thread; the queued hand-back
        // orders that before the resumption.
        m_worker.submit(
            m_notBefore, m_hurry,
            [this] {
                try {
                    m_result.emplace(m_job());
                } catch (...) {
                    m_error = std::current_exception();
                }
                return true;
            },
            [waiting](bool) { waiting.resume(); });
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
    std::optional<WallDeadline> m_notBefore;
    std::shared_ptr<const std::atomic_bool> m_hurry;
    std::optional<Result> m_result;
    std::exception_ptr m_error;
};
