#pragma once

#include "app/core/models/status_model.h"

#include <QMetaObject>

#include <functional>
#include <optional>

class GetConnectionStateService;
class GetStatusService;
class QObject;

// A screen's hold on the UPS connection and the status stream, from
// construction until end() or destruction: says at once that the port is
// closed (the connection stream reports changes only), then every change
// of the connection and every reading. Calls arrive on `context`'s thread
// and stop when `context` goes.
class UpsReadingSubscription
{
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void()> disconnected;
        std::function<void(const std::optional<StatusModel> &)> reading;
    };

    UpsReadingSubscription(GetConnectionStateService &connection, GetStatusService &status, QObject *context,
                           Handlers handlers);
    ~UpsReadingSubscription();
    UpsReadingSubscription(const UpsReadingSubscription &) = delete;
    UpsReadingSubscription &operator=(const UpsReadingSubscription &) = delete;

    // Ends both subscriptions; nothing is called afterwards.
    void end();
    // Whether either subscription is still in force.
    bool isActive() const { return bool(m_connection) || bool(m_readings); }

private:
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_readings;
};
