#include "app/core/data/services/notifiers/notification_mediator.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/notification_channel_error.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_configuration.h"
#include "app/core/utils/run_detached.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "vantelo.notifications")

NotificationMediator::NotificationMediator(NotificationConfiguration &email, NotificationConfiguration &telegram,
                                           NotificationConfiguration &oberix, QList<INotifier *> notifiers,
                                           AppNotifier &appNotifier)
    : m_notifiers(std::move(notifiers))
{
    email.addObserver(this);
    telegram.addObserver(this);
    oberix.addObserver(this);
    m_notifiers.append(&appNotifier);
    for (INotifier *notifier : std::as_const(m_notifiers))
        m_lanes.append(std::make_shared<Lane>(Lane{notifier, &appNotifier, {}}));
    // The in-app channel each configuration holds from its construction:
    // events raised before the stores have been read still reach the user.
    onUpdate(email.enabledConfigs());
}

NotificationMediator::~NotificationMediator()
{
    // A delivery still under way ends after its send, reporting to no one.
    for (const std::shared_ptr<Lane> &lane : std::as_const(m_lanes)) {
        lane->notifier = nullptr;
        lane->appNotifier = nullptr;
        lane->waiting.clear();
    }
}

void NotificationMediator::onUpdate(const NotificationConfigs &configs)
{
    for (const auto &[type, model] : configs)
        putConfig(m_configs, type, model);
    m_active.clear();
    for (const auto &entry : m_configs) {
        for (INotifier *notifier : std::as_const(m_notifiers)) {
            if (notifier->type() == entry.first) {
                m_active.append(notifier);
                break;
            }
        }
    }
}

namespace {

// Any other failure of the e-mail channel is its family's "something went
// wrong"; the other channels name themselves.
std::exception_ptr channelError(NotificationType type)
{
    if (type == NotificationType::email)
        return std::make_exception_ptr(InternalEmailServerError());
    return std::make_exception_ptr(NotificationChannelError(type));
}

} // namespace

std::shared_ptr<NotificationMediator::Lane> NotificationMediator::laneOf(INotifier *notifier) const
{
    for (const std::shared_ptr<Lane> &lane : m_lanes) {
        if (lane->notifier == notifier)
            return lane;
    }
    return nullptr;
}

QCoro::Task<void> NotificationMediator::call(Event event)
{
    // A rebuild of the list during this dispatch does not disturb it.
    const QList<INotifier *> active = m_active;
    for (INotifier *notifier : active) {
        const std::shared_ptr<NotificationConfigModel> model = findConfig(m_configs, notifier->type());
        if (!model || !model->isEnabled)
            continue;
        if (!model->enabledEventAlerts.contains(event.type) && event.type != EventType::criticalFailure)
            continue;
        const std::shared_ptr<Lane> lane = laneOf(notifier);
        if (!lane)
            continue;
        lane->waiting.push_back(event);
        // Starts at once when the channel is idle; otherwise the delivery
        // under way takes this event after the ones before it.
        runDetached(deliver(lane));
    }
    co_return;
}

QCoro::Task<void> NotificationMediator::deliver(std::shared_ptr<Lane> lane)
{
    if (lane->delivering)
        co_return;
    lane->delivering = true;
    while (!lane->waiting.empty() && lane->notifier) {
        Event event = std::move(lane->waiting.front());
        lane->waiting.pop_front();
        const NotificationType type = lane->notifier->type();
        std::exception_ptr failure;
        try {
            // Named, not a temporary: GCC 12 mishandles temporaries inside co_await.
            QCoro::Task<void> sending = lane->notifier->send(std::move(event));
            co_await sending;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && lane->appNotifier)
            report(*lane->appNotifier, type, failure);
    }
    lane->delivering = false;
}

void NotificationMediator::report(AppNotifier &appNotifier, NotificationType type, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpClientException &) {
        // Unreachable hosts and time-outs are not worth a dialog.
    } catch (const TitledException &) {
        appNotifier.addError(std::current_exception());
    } catch (const std::exception &e) {
        // An internal failure, with an English text: the user reads the
        // channel's own Portuguese one.
        qCWarning(lcNotifications).noquote() << "channel failed:" << QString::fromLocal8Bit(e.what());
        appNotifier.addError(channelError(type));
    } catch (...) {
        appNotifier.addError(channelError(type));
    }
}
