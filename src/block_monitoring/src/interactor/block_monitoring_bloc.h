#pragma once

#include "app/core/data/services/get_status/ups_reading_subscription.h"
#include "block_monitoring/src/interactor/events/block_monitoring_event.h"
#include "block_monitoring/src/interactor/states/block_monitoring_state.h"
#include "platform/bloc/bloc.h"

#include <memory>

class BatteryChargeService;
class GetConnectionStateService;
class GetStatusService;

// The block diagram's state holder: follows the UPS connection and the
// status stream from construction until close, and puts the charge estimate
// known at the moment a reading arrives into its model.
class BlockMonitoringBloc
    : public Bloc<BlockMonitoring::BlockMonitoringEvent, BlockMonitoring::BlockMonitoringState>
{
    Q_OBJECT

public:
    BlockMonitoringBloc(std::shared_ptr<GetConnectionStateService> connectionStateService,
                        std::shared_ptr<GetStatusService> statusService,
                        std::shared_ptr<BatteryChargeService> batteryChargeService);
    ~BlockMonitoringBloc() override;

    // Ends the status subscription, then the connection one, then the holder.
    void close() override;

    // Whether either subscription to the core's streams is still in force.
    bool isSubscribed() const { return m_readings && m_readings->isActive(); }

private:
    void _handleConnectedEvent(const BlockMonitoring::ConnectedEvent &event);
    void _handleDisconnectedEvent(const BlockMonitoring::DisconnectedEvent &event);
    void _handleUpdateStatusEvent(const BlockMonitoring::UpdateStatusEvent &event);

    std::shared_ptr<GetConnectionStateService> m_connectionStateService;
    std::shared_ptr<GetStatusService> m_statusService;
    std::shared_ptr<BatteryChargeService> m_batteryChargeService;
    std::unique_ptr<UpsReadingSubscription> m_readings;
};
