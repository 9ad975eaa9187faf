#pragma once

#include "app/core/data/services/notifiers/i_notifier.h"
#include "app/core/data/services/notifiers/notification_configuration_observer.h"

#include <QList>

#include <deque>
#include <memory>

class AppNotifier;
class NotificationConfiguration;

// Hands each event to the in-app channel and to the channels the user
// enabled and selected the event for.
//
//     co_await notificationMediator.call(Event{EventType::gridFailure});
//
// Each channel delivers on its own: it takes its events one after the other,
// in the order they were raised, so a mail server that never answers holds
// back only the mails, never the Telegram or Oberix message of the same
// event. A failure of the request client inside a channel is dropped, any
// other goes to AppNotifier::addError; the call itself never fails.
class NotificationMediator : public NotificationConfigurationObserver
{
public:
    // `notifiers`: e-mail, Telegram and Oberix; the in-app notifier is appended.
    NotificationMediator(NotificationConfiguration &email, NotificationConfiguration &telegram,
                         NotificationConfiguration &oberix, QList<INotifier *> notifiers, AppNotifier &appNotifier);
    ~NotificationMediator() override;

    NotificationMediator(const NotificationMediator &) = delete;
    NotificationMediator &operator=(const NotificationMediator &) = delete;

    // Completes once every channel that takes the event has it in hand: a
    // channel that answers at once has delivered it by then, a slow one goes
    // on by itself.
    QCoro::Task<void> call(Event event);

    void onUpdate(const NotificationConfigs &configs) override;

    // The channels served, in order.
    QList<INotifier *> activeNotifiers() const { return m_active; }

private:
    // One channel's events still to be delivered, in order. Shared with the
    // delivery under way, which outlives the mediator at quit and then stops.
    struct Lane {
        INotifier *notifier;
        AppNotifier *appNotifier;
        std::deque<Event> waiting;
        bool delivering = false;
    };
    static QCoro::Task<void> deliver(std::shared_ptr<Lane> lane);
    static void report(AppNotifier &appNotifier, NotificationType type, std::exception_ptr failure);
    std::shared_ptr<Lane> laneOf(INotifier *notifier) const;

    QList<INotifier *> m_notifiers;
    QList<std::shared_ptr<Lane>> m_lanes;
    NotificationConfigs m_configs;
    QList<INotifier *> m_active;
};
