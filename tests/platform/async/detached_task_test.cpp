// The code base starts coroutines without keeping their task (discovery,
// the request queue's runner). These pin down the coroutine library's
// behaviour that this relies on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

QCoro::Task<void> setAfterSleep(bool &done)
{
    co_await QCoro::sleepFor(20ms);
    done = true;
}

QCoro::Task<void> throwAfterSleep(bool &reached)
{
    co_await QCoro::sleepFor(20ms);
    reached = true;
    throw std::runtime_error("dropped with the detached frame");
}

bool spinUntil(const bool &flag)
{
    for (int i = 0; i < 500 && !flag; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTimer timer;
        timer.start(10);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return flag;
}

} // namespace

TEST(DetachedTask, KeepsRunningAfterItsTaskObjectIsGone)
{
    bool done = false;
    {
        QCoro::Task<void> task = setAfterSleep(done);
    } // task destroyed while the coroutine is suspended
    EXPECT_FALSE(done);
    EXPECT_TRUE(spinUntil(done));
}

TEST(DetachedTask, AnExceptionInADetachedCoroutineIsDroppedNotFatal)
{
    bool reached = false;
    throwAfterSleep(reached);
    EXPECT_TRUE(spinUntil(reached));
    QCoreApplication::processEvents();
}

// QCoro 0.8's waitFor never returns for a task that throws; tests use
// waitForTask (tests/support/wait_for_task.h) instead.
#include "support/wait_for_task.h"

namespace {
QCoro::Task<int> failsLater()
{
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("boom");
}
} // namespace

TEST(DetachedTask, WaitForTaskRethrowsTheTaskError)
{
    EXPECT_THROW(waitForTask(failsLater()), std::runtime_error);
}
