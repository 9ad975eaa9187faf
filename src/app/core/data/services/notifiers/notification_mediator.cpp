#include "app/core/data/services/notifiers/notification_mediator.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/notification_channel_error.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_configuration.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "vantelo.notifications")

NotificationMediator::NotificationMediator(NotificationConfiguration &email, NotificationConfiguration &telegram,
                                           NotificationConfiguration &oberix, QList<INotifier *> notifiers,
                                           AppNotifier &appNotifier)
    : m_notifiers(std::move(notifiers))
    , m_appNotifier(appNotifier)
{
    email.addObserver(this);
    telegram.addObserver(this);
    oberix.addObserver(this);
    m_notifiers.append(&appNotifier);
    // The in-app channel each configuration holds from its construction:
    // events raised before the stores have been read still reach the user.
    onUpdate(email.enabledConfigs());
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
        try {
            Event copy = event;
            co_await notifier->send(std::move(copy));
        } catch (const HttpClientException &) {
            // Unreachable hosts and time-outs are not worth a dialog.
        } catch (const TitledException &) {
            m_appNotifier.addError(std::current_exception());
        } catch (const std::exception &e) {
            // An internal failure, with an English text: the user reads the
            // channel's own Portuguese one.
            qCWarning(lcNotifications).noquote() << "channel failed:" << QString::fromLocal8Bit(e.what());
            m_appNotifier.addError(channelError(notifier->type()));
        } catch (...) {
            m_appNotifier.addError(channelError(notifier->type()));
        }
    }
}
