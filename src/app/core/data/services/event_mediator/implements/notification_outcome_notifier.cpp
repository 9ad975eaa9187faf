#include "app/core/data/services/event_mediator/implements/notification_outcome_notifier.h"

#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_mediator.h"

QCoro::Task<void> NotificationOutcomeNotifier::notify(Event event)
{
    // The dispatch never fails towards its caller, so an engine path that
    // awaits this cannot be broken by a channel.
    auto dispatching = m_mediator.call(std::move(event));
    co_await dispatching;
}

void NotificationOutcomeNotifier::reportError(std::exception_ptr error)
{
    m_appNotifier.addError(std::move(error));
}
