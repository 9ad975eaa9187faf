#include "support/wait_for_task.h"
#include "ups_serial/serial_worker.h"

#include <QThread>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace {

struct CallSides
{
    QThread *job = nullptr;
    QThread *resumed = nullptr;
    int value = 0;
};

QCoro::Task<CallSides> callOnce(SerialWorker &worker, int value)
{
    CallSides sides;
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
