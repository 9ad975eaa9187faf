/*
 * Checks that SerialWorker runs jobs one after another on a single thread of its own and brings
 * results and exceptions back to the thread that made it. Small coroutines await one call each, so
 * a test can start several and wait for them in a chosen order. A timed call is released by its
 * clock time, by a hurry flag followed by a nudge, or by a deadline marked by hand. Jobs write to
 * the tests' locals by reference, so each task must be awaited before those locals go out of
 * scope.
 */
#include "support/wait_for_task.h"
#include "ups_serial/serial_worker.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace {

// Records where the job ran and where the awaiting coroutine continued, so a test can compare the
// two threads.
struct CallSides
{
    QThread *job = nullptr;
    QThread *resumed = nullptr;
    int value = 0;
};

QCoro::Task<CallSides> callOnce(SerialWorker &worker, int value)
{
    CallSides sides;
    // Capturing sides by reference works because it lives in the coroutine frame, which remains
    // while the call is awaited.
    auto call = worker.call<int>([&sides, value] {
        sides.job = QThread::currentThread();
        return value;
    });
    sides.value = co_await call;
    sides.resumed = QThread::currentThread();
    co_return sides;
}

QCoro::Task<int> failingCall(SerialWorker &worker)
{
    // The explicit return type is needed: a lambda that only throws would be deduced as returning
    // void.
    auto call = worker.call<int>([]() -> int { throw std::runtime_error("Failed to read port"); });
    co_return co_await call;
}

} // namespace

TEST(SerialWorker, EveryCallRunsOnTheSameThreadOfItsOwnAndResumesOnTheMakersThread)
{
    SerialWorker worker;
    const CallSides first = waitForTask(callOnce(worker, 7));
    const CallSides second = waitForTask(callOnce(worker, 8));
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(second.value, 8);
    EXPECT_NE(first.job, QThread::currentThread());
    EXPECT_EQ(first.job, second.job) << "each call woke another thread";
    EXPECT_EQ(first.resumed, QThread::currentThread());
    EXPECT_EQ(second.resumed, QThread::currentThread());
}

TEST(SerialWorker, AJobsExceptionReachesTheCallerWithItsMessage)
{
    SerialWorker worker;
    try {
        waitForTask(failingCall(worker));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Failed to read port");
    }
}

namespace {

// A QCoro task runs at once up to its first suspension, so the call is already under way when this
// returns. The call is taken by value to keep it in the coroutine frame; a reference to the
// temporary would dangle after that.
template<typename Result>
QCoro::Task<Result> startedAt(SerialWorker::Call<Result> call)
{
    co_return co_await call;
}

} // namespace

TEST(SerialWorker, ACallGivenATimeWaitsOnTheWorkerWhileCallsGivenMeanwhileGoFirst)
{
    using Clock = SerialWorker::Clock;
    SerialWorker worker;
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(300);
    // Both jobs append on the worker's one thread, and the test reads the list only after awaiting
    // them, so no lock is needed.
    QStringList order;
    auto late = startedAt(worker.callAt<Clock::time_point>(WallDeadline(due), nullptr, [&order] {
        order << QStringLiteral("timed");
        return Clock::now();
    }));
    auto now = startedAt(worker.call<Clock::time_point>([&order] {
        order << QStringLiteral("plain");
        return Clock::now();
    }));
    waitForTask(std::move(now));
    // The job returns the time at which it ran, so this measures its start and not when the result
    // arrived.
    EXPECT_GE(waitForTask(std::move(late)), due);
    EXPECT_EQ(order, (QStringList{QStringLiteral("plain"), QStringLiteral("timed")}));
}

TEST(SerialWorker, AHurriedCallStartsAtOnceAndTimesThatCameRunInTheOrderGiven)
{
    using Clock = SerialWorker::Clock;
    SerialWorker worker;
    // The flag is shared with the waiting call, which looks at it from the worker's thread.
    auto hurry = std::make_shared<std::atomic_bool>(false);
    QStringList order;
    auto record = [&order](const char *name) {
        return [&order, name] {
            order << QString::fromLatin1(name);
            return Clock::now();
        };
    };
    // An hour away: only the hurry can start it within the wait below.
    auto distant = startedAt(worker.callAt<Clock::time_point>(WallDeadline(Clock::now() + std::chrono::hours(1)), hurry,
                                                              record("distant")));
    // Both times have come almost as soon as they are given, so "first" must run before "second"
    // although neither has to wait.
    auto first = startedAt(worker.callAt<Clock::time_point>(WallDeadline(Clock::now()), nullptr, record("first")));
    auto second = startedAt(worker.callAt<Clock::time_point>(WallDeadline(Clock::now()), nullptr, record("second")));
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    // The flag is set before the nudge, so the woken worker finds it set; in the other order it
    // could look too early and wait on.
    hurry->store(true);
    worker.nudge();
    waitForTask(std::move(distant));
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("distant")}));
}

TEST(SerialWorker, ACallGivenADeadlineDrivenByHandStartsOnlyOnceItIsMarkedCome)
{
    SerialWorker worker;
    const WallDeadline due = WallDeadline::byHand(false);
    // Atomic because the test reads it while the timed job might be writing it on the worker's
    // thread.
    std::atomic_bool ran = false;
    auto timed = startedAt(worker.callAt<bool>(due, nullptr, [&ran] { return ran = true; }));
    // Calls given meanwhile go; the timed one still waits.
    waitForTask(startedAt(worker.call<bool>([] { return true; })));
    EXPECT_FALSE(ran);
    // Marking the deadline is enough to start the job; no nudge follows.
    due.markCome();
    EXPECT_TRUE(waitForTask(std::move(timed)));
}

namespace {

// Tells on which thread it ended.
class EndsOnThread
{
public:
    explicit EndsOnThread(QThread *&endedOn) : m_endedOn(endedOn) {}
    ~EndsOnThread() { m_endedOn = QThread::currentThread(); }

private:
    QThread *&m_endedOn;
};

} // namespace

TEST(SerialWorker, WhatAHandBackHoldsEndsOnTheMakersThread)
{
    // The hand-back is posted from the worker thread; when the maker runs it
    // before the worker has let go of its own hold, the worker's letting go
    // frees it. What the hand-back holds must still end on the maker's
    // thread: it may hold the worker itself. A main thread that takes its
    // events as fast as it can makes that order likely.
    SerialWorker worker;
    // The order in question depends on thread timing, so a single round could pass by luck.
    for (int round = 0; round < 2000; ++round) {
        QThread *endedOn = nullptr;
        bool handed = false;
        auto held = std::make_shared<EndsOnThread>(endedOn);
        worker.submit(std::nullopt, nullptr, [] { return 1; }, [held, &handed](int) { handed = true; });
        // From here only the hand-back keeps the object alive, so its end shows where the
        // hand-back was freed.
        held.reset();
        while (!handed)
            QCoreApplication::processEvents();
        // The flag is set while the hand-back is still running, so one more pass lets a release
        // posted to this thread take place before the check.
        QCoreApplication::processEvents();
        ASSERT_EQ(endedOn, QThread::currentThread()) << "round " << round;
    }
}
