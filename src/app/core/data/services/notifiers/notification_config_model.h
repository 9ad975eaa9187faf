#pragma once

#include "app/core/data/services/notifiers/notification_type.h"
#include "app/utils/event_type.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <utility>
#include <vector>

// One channel's rule. Shared by reference between its configuration, which
// changes it in place, and the mediator, which reads it at every dispatch.
struct NotificationConfigModel {
    bool isEnabled = false;
    QList<EventType> enabledEventAlerts;

    // Keys "isEnabled" (bool) and "enabledEventAlerts" (QList<EventType>).
    static std::shared_ptr<NotificationConfigModel> fromMap(const QVariantMap &map);
};

// Channel -> rule, in insertion order; putting an existing key keeps its place.
using NotificationConfigs = std::vector<std::pair<NotificationType, std::shared_ptr<NotificationConfigModel>>>;

inline void putConfig(NotificationConfigs &configs, NotificationType type, std::shared_ptr<NotificationConfigModel> model)
{
    for (auto &entry : configs) {
        if (entry.first == type) {
            entry.second = std::move(model);
            return;
        }
    }
    configs.emplace_back(type, std::move(model));
}

inline std::shared_ptr<NotificationConfigModel> findConfig(const NotificationConfigs &configs, NotificationType type)
{
    for (const auto &entry : configs) {
        if (entry.first == type)
            return entry.second;
    }
    return nullptr;
}

Q_DECLARE_METATYPE(QList<EventType>)
