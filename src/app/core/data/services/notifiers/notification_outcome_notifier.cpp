/*
 * Hands an event to the mediator and waits until its channels have it in hand; errors go straight
 * to the in-app notifier, past the mediator.
 */
#include "app/core/data/services/notifiers/notification_outcome_notifier.h"

#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_mediator.h"

QCoro::Task<void> NotificationOutcomeNotifier::notify(Event event)
{
    auto dispatching = m_mediator.call(std::move(event));
    co_await dispatching;
}

void NotificationOutcomeNotifier::reportError(std::exception_ptr error)
{
    m_appNotifier.addError(std::move(error));
}
