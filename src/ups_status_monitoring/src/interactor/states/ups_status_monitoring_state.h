#pragma once

#include "ups_status_monitoring/src/interactor/models/ups_status_monitoring_model.h"

// What the home screen shows.
class UpsStatusMonitoringState
{
public:
    virtual ~UpsStatusMonitoringState() = default;
};

// Waiting for a reading with a charge estimate and a reachability answer.
class LoadingState final : public UpsStatusMonitoringState
{
};

// The graded values of the latest reading.
class ConnectedState final : public UpsStatusMonitoringState
{
public:
    explicit ConnectedState(UpsStatusMonitoringModel model) : model(std::move(model)) {}

    const UpsStatusMonitoringModel model;
};

// No UPS port is open.
class DisconnectedState final : public UpsStatusMonitoringState
{
};
