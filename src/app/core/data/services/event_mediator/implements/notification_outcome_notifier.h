#pragma once

#include "app/core/data/services/event_mediator/outcome_notifier.h"

class AppNotifier;
class NotificationMediator;

// The event engine's outcomes through the notification dispatch: events to
// every enabled channel, failures to the in-app error stream.
class NotificationOutcomeNotifier : public OutcomeNotifier
{
public:
    NotificationOutcomeNotifier(NotificationMediator &mediator, AppNotifier &appNotifier)
        : m_mediator(mediator), m_appNotifier(appNotifier)
    {
    }

    QCoro::Task<void> notify(Event event) override;
    void reportError(std::exception_ptr error) override;

private:
    NotificationMediator &m_mediator;
    AppNotifier &m_appNotifier;
};
