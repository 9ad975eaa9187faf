#pragma once

#include "app/core/models/status_model.h"

#include <optional>

// What the home screen's state holder reacts to.
class UpsStatusMonitoringEvent
{
public:
    virtual ~UpsStatusMonitoringEvent() = default;
};

// The UPS port opened.
class ConnectedEvent final : public UpsStatusMonitoringEvent
{
};

// The UPS port is closed.
class DisconnectedEvent final : public UpsStatusMonitoringEvent
{
};

// The status stream delivered a reading, or none.
class UpdateStatusEvent final : public UpsStatusMonitoringEvent
{
public:
    explicit UpdateStatusEvent(std::optional<StatusModel> status = std::nullopt) : status(std::move(status)) {}

    const std::optional<StatusModel> status;
};
