/*
 * Sends the event's `emitted` notification detached, then sleeps second by second until a limit
 * chosen by event type runs out or `cancel` flags the shared run. `call` swallows whatever
 * `countDown` throws, so its awaiter only sees completion. The mediator must be set beforehand:
 * without it the run ends at once, unnotified.
 */
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/utils/run_detached.h"
#include "platform/timing/timekeeper.h"

using namespace std::chrono_literals;

ShutdownTrackingService::ShutdownTrackingService(Timekeeper &timekeeper) : m_timekeeper(timekeeper) {}

void ShutdownTrackingService::cancel(EventRun &run)
{
    run.cancelled = true;
    run.outcome = EventRun::Outcome::canceled;
}

QCoro::Task<void> ShutdownTrackingService::call(std::shared_ptr<EventRun> run)
{
    try {
        co_await countDown(std::move(run));
    } catch (...) {
    }
}

QCoro::Task<void> ShutdownTrackingService::countDown(std::shared_ptr<EventRun> run)
{
    auto *event = dynamic_cast<ShutdownEvent *>(run->event);
    if (!event || !m_mediator)
        co_return;

    qint64 limit;
    // Minutes become whole seconds: 2.5 gives 150, and a run without minutes counts 60.
    if (dynamic_cast<ShutdownUPSEvent *>(event))
        limit = qint64(run->minutes.value_or(1) * 60);
    else if (dynamic_cast<RestartUPSEvent *>(event))
        limit = 120;
    else
        limit = computerShutdownDeadline.count();

    runDetached(m_mediator->notify(*run, Event{event->emitted(), std::nullopt}));

    qint64 counter = 0;
    // The flag is read after each sleep, so a cancel takes effect within about a second.
    do {
        co_await m_timekeeper.sleep(1s);
        ++counter;
    } while (counter < limit && !run->cancelled);

    if (!run->cancelled && event->shutsComputerDown()) {
        // The computer should have gone down minutes ago.
        run->outcome = EventRun::Outcome::failed;
        m_mediator->reportFailure(*run, QStringLiteral("o computador não foi desligado no horário previsto"));
    }
}
