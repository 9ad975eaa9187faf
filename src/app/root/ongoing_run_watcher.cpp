/*
 * Counts each change the mediator announces and hands out tickets that pair the ongoing action
 * with that count. ongoingAction() binds such a ticket into the cancel it returns, and isOngoing()
 * refuses it once the count has moved on.
 */
#include "app/root/ongoing_run_watcher.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/shutdown_event.h"
#include "app/core/data/services/run_event/test_event.h"

OngoingRunWatcher::OngoingRunWatcher(EventMediator *mediator, QObject *parent) : QObject(parent), m_mediatorGuard(mediator), m_mediator(mediator)
{
    if (!m_mediator)
        return;
    connect(m_mediator, &EventMediator::ongoingEventChanged, this, [this](BaseEvent *event) {
        // Raised before the signal goes out, so a listener that calls current() already gets the
        // new count.
        ++m_run;
        emit ongoingEventChanged(event);
    });
}

EventMediator *OngoingRunWatcher::mediator() const
{
    // The guard turns null when the mediator is destroyed, while the raw pointer beside it would
    // dangle.
    return m_mediatorGuard ? m_mediator : nullptr;
}

BaseEvent *OngoingRunWatcher::ongoingEvent() const
{
    EventMediator *events = mediator();
    return events ? events->ongoingEvent() : nullptr;
}

OngoingRunWatcher::Ticket OngoingRunWatcher::current() const
{
    return {ongoingEvent(), m_run};
}

bool OngoingRunWatcher::isOngoing(const Ticket &ticket) const
{
    // The pointer alone does not tell runs apart: with ticket {A, 4}, A ending and starting again
    // moves m_run to 6, and the ticket fails although A is ongoing.
    return ticket.event && ticket.run == m_run && ongoingEvent() == ticket.event;
}

std::optional<RunningAction> OngoingRunWatcher::ongoingAction()
{
    BaseEvent *event = ongoingEvent();
    if (!event)
        return std::nullopt;
    RunningAction action;
    action.description = event->description();
    // An event that is not a ShutdownEvent gets the test warning.
    action.warning = dynamic_cast<ShutdownEvent *>(event) ? ApplicationClosingStatus::shutdownInProgress
                                                          : ApplicationClosingStatus::testInProgress;
    const Ticket ticket = current();
    QPointer<OngoingRunWatcher> self(this);
    action.cancel = [self, ticket]() -> QCoro::Task<void> {
        // A run that ended meanwhile is left alone: cancelling now would take
        // back whatever the same action started since.
        if (!self || !self->isOngoing(ticket))
            co_return;
        QCoro::Task<void> cancel = ticket.event->cancel();
        co_await cancel;
    };
    return action;
}
