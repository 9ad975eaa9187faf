#pragma once

#include "app/core/data/services/event_mediator/event_run.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class EventMediator;
class Timekeeper;

// Notifies that a shutdown action has started, then counts down the time
// during which it counts as running.
class ShutdownTrackingService
{
public:
    // How long after its start an action that shuts the computer down (in
    // one minute) may still find the program running before it counts as
    // failed.
    static constexpr std::chrono::seconds computerShutdownDeadline{6 * 60};

    explicit ShutdownTrackingService(Timekeeper &timekeeper);

    void setMediator(EventMediator *mediator) { m_mediator = mediator; }

    // Completes when the countdown ends. Never throws.
    QCoro::Task<void> call(std::shared_ptr<EventRun> run);
    void cancel(EventRun &run);

private:
    QCoro::Task<void> countDown(std::shared_ptr<EventRun> run);

    Timekeeper &m_timekeeper;
    EventMediator *m_mediator = nullptr;
};
