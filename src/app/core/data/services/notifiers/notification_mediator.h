#pragma once

#include "app/core/data/services/notifiers/i_notifier.h"
#include "app/core/data/services/notifiers/notification_configuration_observer.h"

#include <QList>

class AppNotifier;
class NotificationConfiguration;

// Hands each event to the in-app channel and to the channels the user
// enabled and selected the event for, one after the other.
//
//     co_await notificationMediator.call(Event{EventType::gridFailure});
//
// The call never fails: a failure of the request client inside a channel is
// dropped, any other goes to AppNotifier::addError, and the next channel is
// served either way.
class NotificationMediator : public NotificationConfigurationObserver
{
public:
    // `notifiers`: e-mail, Telegram and Oberix; the in-app notifier is appended.
    NotificationMediator(NotificationConfiguration &email, NotificationConfiguration &telegram,
                         NotificationConfiguration &oberix, QList<INotifier *> notifiers, AppNotifier &appNotifier);

    QCoro::Task<void> call(Event event);

    void onUpdate(const NotificationConfigs &configs) override;

    // The channels served, in order.
    QList<INotifier *> activeNotifiers() const { return m_active; }

private:
    QList<INotifier *> m_notifiers;
    AppNotifier &m_appNotifier;
    NotificationConfigs m_configs;
    QList<INotifier *> m_active;
};
