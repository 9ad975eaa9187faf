/*
 * Polls the last status once a second until its test bit clears or readings stay away too long,
 * then derives an outcome from the elapsed time or the battery estimate. `call` wraps `follow` and
 * swallows its exceptions; `follow` needs the mediator set beforehand and returns at once without
 * it. The run is shared: `cancel` only flags it, and the loop notices after its next sleep and
 * leaves before any outcome is saved or notified. Storing the start, saving a passed test and
 * notifying are launched detached, so tracking waits for none of them.
 */
#include "app/core/data/services/event_tracking/test_tracking_service.h"

#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/utils/run_detached.h"
#include "platform/timing/timekeeper.h"

using namespace std::chrono_literals;

TestTrackingService::TestTrackingService(GetStatusService &status, AutonomyTestsHandlerService &autonomyTests,
                                         BatteryChargeService &batteryCharge, Timekeeper &timekeeper)
    : m_status(status), m_autonomyTests(autonomyTests), m_batteryCharge(batteryCharge), m_timekeeper(timekeeper)
{
}

void TestTrackingService::cancel(EventRun &run)
{
    run.cancelled = true;
    run.outcome = EventRun::Outcome::canceled;
}

QString TestTrackingService::durationText(qint64 seconds)
{
    // Pads to two digits: 3725 seconds become "01:02:05".
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two((seconds % 3600) / 60) + QLatin1Char(':') + two(seconds % 60);
}

QString TestTrackingService::nominalDuration(const TestEvent &event, std::optional<double> minutes)
{
    if (dynamic_cast<const QuickTestEvent *>(&event))
        return durationText(10);
    // The cast drops fractions of a minute, as `nominalMs` does: 2.9 gives "00:02:00".
    return durationText(qint64(minutes.value_or(0)) * 60);
}

qint64 TestTrackingService::nominalMs(const TestEvent &event, std::optional<double> minutes)
{
    if (dynamic_cast<const QuickTestEvent *>(&event))
        return 10000;
    if (dynamic_cast<const MinutesTestEvent *>(&event))
        return qint64(minutes.value_or(0)) * 60000;
    return 0; // until low battery: no length known beforehand
}

QCoro::Task<void> TestTrackingService::call(std::shared_ptr<EventRun> run)
{
    try {
        co_await follow(std::move(run));
    } catch (...) {
        // The mediator clears the run whatever happens here.
    }
}

QCoro::Task<void> TestTrackingService::follow(std::shared_ptr<EventRun> run)
{
    auto *event = dynamic_cast<TestEvent *>(run->event);
    if (!event || !m_mediator)
        co_return;

    // A run that already carries a start keeps it and is not stored again.
    if (!run->start) {
        run->start = m_timekeeper.now();
        run->stopwatchStartMs = m_timekeeper.monotonicMs();
        runDetached(m_mediator->save(*run, *run->start));
    }

    // When the test should be over, for a stall to be told from a long
    // test: on the monotonic clock, from the stored start when resuming.
    const qint64 trackedFromMs = m_timekeeper.monotonicMs();
    // A stopwatch value means nothing in another program run, so a resumed test subtracts the wall
    // time already spent: 5 minutes, started 2 minutes ago, ends 180000 ms from now.
    const qint64 nominalEndMs = run->resumed
        ? trackedFromMs + nominalMs(*event, run->minutes) - run->start->msecsTo(m_timekeeper.now())
        : run->stopwatchStartMs + nominalMs(*event, run->minutes);
    qint64 lastReadingMs = trackedFromMs;
    // Context object of the connection. Declared after `lastReadingMs`, it is destroyed first,
    // which disconnects the lambda before its captured reference dangles; keep this order.
    QObject readings;
    QObject::connect(&m_status, &GetStatusService::statusReceived, &readings,
                     [this, &lastReadingMs](const std::optional<StatusModel> &reading) {
                         if (reading)
                             lastReadingMs = m_timekeeper.monotonicMs();
                     });

    // With the sleep inside the loop, the first check comes about two seconds in; a status without
    // the test bit at that point ends the tracking as unknown.
    co_await m_timekeeper.sleep(1s);
    bool sawTest = false;
    bool stalled = false;
    for (;;) {
        co_await m_timekeeper.sleep(1s);
        if (run->cancelled)
            co_return;
        const std::optional<StatusModel> last = m_status.lastStatus();
        if (last && !(last->status & StatusModel::TestBit))
            break;
        if (last)
            sawTest = true;
        // No reading (the UPS silent or away) well past the test's end: its
        // result cannot be known, and the actions must not stay blocked.
        const qint64 nowMs = m_timekeeper.monotonicMs();
        // Both waits must be over. A quick test whose last reading came at 5 s gives up at about
        // 70 s, 60 s past its nominal end. The low battery test has nominal length 0, so a minute
        // without readings is enough once its first minute has passed.
        if (nowMs - nominalEndMs >= stallLimitMs && nowMs - lastReadingMs >= stallLimitMs) {
            stalled = true;
            break;
        }
    }

    // A resumed test is measured from its stored start; one begun here on
    // the monotonic clock, which a clock change cannot distort.
    const qint64 elapsedMs = run->resumed ? run->start->msecsTo(m_timekeeper.now())
                                          : m_timekeeper.monotonicMs() - run->stopwatchStartMs;
    const double seconds = double(elapsedMs) / 1000.0;
    const double minutes = seconds / 60.0;

    // Tested before the kinds, since elapsed time proves nothing when the test was never seen or
    // its end was missed.
    if (!sawTest || stalled) {
        // No reading of this run showed the test: the command never reached
        // the UPS, or the test had ended before a resumed run began.
        run->outcome = EventRun::Outcome::unknown;
    } else if (dynamic_cast<QuickTestEvent *>(event)) {
        run->outcome = seconds >= 10 ? EventRun::Outcome::success : EventRun::Outcome::failed;
    } else if (dynamic_cast<MinutesTestEvent *>(event)) {
        run->outcome = minutes >= run->minutes.value_or(0) ? EventRun::Outcome::success : EventRun::Outcome::failed;
    } else {
        // The low battery test passes on the charge estimate, not on time: 10 or less is a
        // success, 11 means it stopped too early, and no estimate leaves the outcome unknown.
        const std::optional<double> estimate = m_batteryCharge.lastValue();
        if (!estimate)
            run->outcome = EventRun::Outcome::unknown;
        else
            run->outcome = *estimate > 10 ? EventRun::Outcome::failed : EventRun::Outcome::success;
    }

    if (run->outcome == EventRun::Outcome::success) {
        // Only the low battery test stores its measured time; a quick test that took 14 s is still
        // stored as "00:00:10".
        const QString duration = dynamic_cast<LowBatteryTestEvent *>(event)
            ? durationText(qint64(seconds))
            : nominalDuration(*event, run->minutes);
        runDetached(m_autonomyTests.save(run->description, duration));
    }

    const std::optional<QString> value = dynamic_cast<MinutesTestEvent *>(event)
        ? std::optional<QString>(QString::number(int(run->minutes.value_or(0))))
        : std::nullopt;
    // Each branch above sets `outcome`, which this dereference relies on; a new kind of test must
    // do so too.
    switch (*run->outcome) {
    case EventRun::Outcome::success:
        runDetached(m_mediator->notify(*run, Event{event->success(), value}));
        break;
    case EventRun::Outcome::failed:
        runDetached(m_mediator->notify(*run, Event{event->failed(), value}));
        break;
    case EventRun::Outcome::unknown:
        runDetached(m_mediator->notify(*run, Event{EventType::unknownTestResult, run->description}));
        break;
    case EventRun::Outcome::canceled:
        break;
    }
}
