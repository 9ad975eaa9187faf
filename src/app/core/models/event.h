#pragma once

#include "app/utils/event_type.h"

#include <QMetaType>
#include <QString>

#include <optional>

// One notified event: its kind and the value that fills the kind's "_".
struct Event {
    EventType type;
    std::optional<QString> value;

    QString description() const { return type.getDescription(value); }
    QString alertDescription() const { return type.getAlertDescription(value); }
    QString notificationMessage() const { return type.getNotificationMessage(value); }

    bool operator==(const Event &) const = default;
};

Q_DECLARE_METATYPE(Event)
