#pragma once

#include "app/core/models/status_model.h"

#include <QObject>

#include <optional>

// The heartbeat: the latest UPS reading and the broadcast stream of readings.
class GetStatusService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~GetStatusService() override = default;

    // The latest reading, or none while no UPS answers (also once refused
    // replies have dropped the link, until a reply is recognised).
    virtual std::optional<StatusModel> lastStatus() const = 0;

    // Ends the stream: nothing is published afterwards.
    virtual void close() = 0;

signals:
    // The stream: one reading per poll, delivered to listeners in the order
    // they connected, after `lastStatus` has been updated. Readings carry no
    // charge estimate, id or time. A poll whose reply is refused publishes
    // nothing. Listeners must not throw.
    void statusReceived(const std::optional<StatusModel> &status);
};
