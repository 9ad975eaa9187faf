#pragma once

#include "app/core/data/services/notifiers/notification_type.h"
#include "app/core/models/event.h"

#include <QCoroTask>

// One notification channel.
class INotifier
{
public:
    virtual ~INotifier() = default;
    virtual NotificationType type() const = 0;
    // Completes when the channel has done its work for the event; throws on failure.
    virtual QCoro::Task<void> send(Event event) = 0;
};
