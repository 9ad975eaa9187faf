#include "app/utils/scheduler.h"

#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QObject>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

namespace {

// A job that runs until released.
class Gate : public QObject
{
    Q_OBJECT
public:
    void open() { m_open = true; emit opened(); }
    QCoro::Task<void> wait()
    {
        if (!m_open)
            co_await qCoro(this, &Gate::opened);
    }
signals:
    void opened();

private:
    bool m_open = false;
};

QCoro::Task<int> valueAfter(Gate &gate, int value, std::vector<int> &log)
{
    co_await gate.wait();
    log.push_back(value);
    if (value < 0)
        throw std::runtime_error("job " + std::to_string(value) + " failed");
    co_return value;
}

} // namespace

TEST(Scheduler, RunsJobsOneAtATimeInQueueOrderEachWithItsOwnOutcome)
{
    Scheduler scheduler;
    Gate first, second, third;
    std::vector<int> order;
    auto a = scheduler.call<int>([&] { return valueAfter(first, 1, order); });
    auto b = scheduler.call<int>([&] { return valueAfter(second, -2, order); });
    auto c = scheduler.call<int>([&] { return valueAfter(third, 3, order); });
    EXPECT_EQ(scheduler.waitingCount(), 2);

    // Released in reverse: the queue still runs them in the order they came.
    third.open();
    second.open();
    first.open();
    EXPECT_EQ(waitForTask(std::move(a)), 1);
    EXPECT_THROW(waitForTask(std::move(b)), std::runtime_error);
    EXPECT_EQ(waitForTask(std::move(c)), 3);
    EXPECT_EQ(order, (std::vector<int>{1, -2, 3}));
    EXPECT_FALSE(scheduler.isRunning());
}

TEST(Scheduler, RefusesWhileFiveWaitAndAcceptsAgainOnceOneStarts)
{
    Scheduler scheduler;
    std::vector<Gate> gates(7);
    std::vector<int> order;
    std::vector<QCoro::Task<int>> tasks;
    for (int i = 0; i < 6; ++i) // one running, five waiting
        tasks.push_back(scheduler.call<int>([&, i] { return valueAfter(gates[i], i, order); }));
    EXPECT_EQ(scheduler.waitingCount(), 5);

    auto refused = scheduler.call<int>([&] { return valueAfter(gates[6], 6, order); });
    try {
        waitForTask(std::move(refused));
        ADD_FAILURE() << "a sixth waiting job was accepted";
    } catch (const StateError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Max queue size reached! There may be too many requests being made as "
                                              "an error. If not, try increasing the max queue size."));
    }
    EXPECT_THROW(scheduler.enqueue([]() -> QCoro::Task<void> { co_return; }), StateError);

    gates[0].open();
    EXPECT_EQ(waitForTask(std::move(tasks[0])), 0);
    EXPECT_EQ(scheduler.waitingCount(), 4);
    tasks.push_back(scheduler.call<int>([&] { return valueAfter(gates[6], 6, order); }));

    for (auto &gate : gates)
        gate.open();
    for (std::size_t i = 1; i < tasks.size(); ++i)
        waitForTask(std::move(tasks[i]));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// The serial link leaves a poll to the link thread only while the queue is
// idle; the poll that follows a reading is asked from that reading's own
// continuation, which must not take the queue for busy with the job that
// just handed it over.
TEST(Scheduler, ACallerResumedWithItsOutcomeFindsTheQueueIdleUnlessOthersWait)
{
    Scheduler scheduler;
    Gate first, second;
    std::vector<int> order;
    std::vector<std::pair<bool, int>> seen; // isRunning, waitingCount, as each caller resumed
    auto caller = [&](Gate &gate, int value) -> QCoro::Task<void> {
        QCoro::Task<int> queued = scheduler.call<int>([&gate, value, &order] { return valueAfter(gate, value, order); });
        co_await queued;
        seen.emplace_back(scheduler.isRunning(), scheduler.waitingCount());
    };
    QCoro::Task<void> a = caller(first, 1);
    QCoro::Task<void> b = caller(second, 2);
    EXPECT_TRUE(scheduler.isRunning());
    first.open();
    waitForTask(std::move(a));
    second.open();
    waitForTask(std::move(b));
    // The first resumed with the second still waiting; the second with none.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 1}, {false, 0}}));
    EXPECT_FALSE(scheduler.isRunning());
}

TEST(Scheduler, OutlivesItsOwnerWhileAJobRuns)
{
    Gate gate;
    std::vector<int> order;
    QCoro::Task<int> task = [&] {
        Scheduler scheduler;
        return scheduler.call<int>([&] { return valueAfter(gate, 7, order); });
    }();
    gate.open();
    EXPECT_EQ(waitForTask(std::move(task)), 7);
}

#include "scheduler_test.moc"
