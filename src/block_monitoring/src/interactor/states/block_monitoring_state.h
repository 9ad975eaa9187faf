#pragma once

#include "block_monitoring/src/interactor/models/block_monitoring_model.h"

// Namesakes of the home screen's states, kept apart in their own namespace.
namespace BlockMonitoring {

// What the block diagram shows.
class BlockMonitoringState
{
public:
    virtual ~BlockMonitoringState() = default;
};

// Waiting for a reading with a charge estimate.
class LoadingState final : public BlockMonitoringState
{
};

// The graded values of the latest reading.
class ConnectedState final : public BlockMonitoringState
{
public:
    explicit ConnectedState(BlockMonitoringModel model) : model(std::move(model)) {}

    const BlockMonitoringModel model;
};

// No UPS port is open.
class DisconnectedState final : public BlockMonitoringState
{
};

} // namespace BlockMonitoring
