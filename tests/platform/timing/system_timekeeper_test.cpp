// A task detached by a service may still be pausing when the services and
// their timekeeper are torn down (a battery test followed second by second
// while the program closes): the pause must then never resume it.
#include "platform/timing/system_timekeeper.h"

#include <gtest/gtest.h>

#include <QTest>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

QCoro::Task<void> setAfterPause(Timekeeper &timekeeper, std::shared_ptr<bool> resumed)
{
    co_await timekeeper.sleep(20ms);
    *resumed = true;
}

TEST(SystemTimekeeperTest, APauseResumesItsTaskOnTheEventLoop)
{
    SystemTimekeeper timekeeper;
    auto resumed = std::make_shared<bool>(false);
    QCoro::Task<void> task = setAfterPause(timekeeper, resumed);
    EXPECT_FALSE(*resumed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return *resumed; }, 2000));
}

TEST(SystemTimekeeperTest, APausePendingWhenTheTimekeeperGoesNeverResumes)
{
    auto timekeeper = std::make_unique<SystemTimekeeper>();
    auto resumed = std::make_shared<bool>(false);
    // The task outlives the timekeeper, as a detached frame does; its pause
    // is dropped with it afterwards.
    QCoro::Task<void> task = setAfterPause(*timekeeper, resumed);
    timekeeper.reset();
    QTest::qWait(100);
    EXPECT_FALSE(*resumed);
}

TEST(SystemTimekeeperTest, ARepeatingTimerStopsWithTheTimekeeper)
{
    auto timekeeper = std::make_unique<SystemTimekeeper>();
    auto ticks = std::make_shared<int>(0);
    std::unique_ptr<TimerHandle> handle = timekeeper->start(10ms, true, [ticks] { ++*ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return *ticks >= 2; }, 2000));
    timekeeper.reset();
    EXPECT_FALSE(handle->isActive());
    const int before = *ticks;
    QTest::qWait(60);
    EXPECT_EQ(*ticks, before);
    handle.reset(); // stopping what has already gone is harmless
}

} // namespace
