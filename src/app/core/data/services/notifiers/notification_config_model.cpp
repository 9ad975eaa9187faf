/*
 * Builds a channel's rule from a map; a missing entry leaves the channel disabled or its event
 * list empty.
 */
#include "app/core/data/services/notifiers/notification_config_model.h"

std::shared_ptr<NotificationConfigModel> NotificationConfigModel::fromMap(const QVariantMap &map)
{
    auto model = std::make_shared<NotificationConfigModel>();
    model->isEnabled = map.value(QStringLiteral("isEnabled")).toBool();
    model->enabledEventAlerts = map.value(QStringLiteral("enabledEventAlerts")).value<QList<EventType>>();
    return model;
}
