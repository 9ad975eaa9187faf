#pragma once

#include "block_monitoring/src/interactor/models/block_monitoring_model.h"

#include <optional>

// The home screen's state holder has events of the same names: these live in
// their own namespace so that both screens link into one program.
namespace BlockMonitoring {

// What the block diagram's state holder reacts to.
class BlockMonitoringEvent
{
public:
    virtual ~BlockMonitoringEvent() = default;
};

// The UPS port opened.
class ConnectedEvent final : public BlockMonitoringEvent
{
};

// The UPS port is closed.
class DisconnectedEvent final : public BlockMonitoringEvent
{
};

// The status stream delivered a reading (already graded), or none.
class UpdateStatusEvent final : public BlockMonitoringEvent
{
public:
    explicit UpdateStatusEvent(std::optional<BlockMonitoringModel> model = std::nullopt) : model(std::move(model)) {}

    const std::optional<BlockMonitoringModel> model;
};

} // namespace BlockMonitoring
