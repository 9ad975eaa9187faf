#pragma once

#include "app/core/data/services/get_status/ups_reading_subscription.h"
#include "platform/bloc/bloc.h"
#include "ups_status_monitoring/src/interactor/events/ups_status_monitoring_event.h"
#include "ups_status_monitoring/src/interactor/states/ups_status_monitoring_state.h"

#include <memory>

class BatteryChargeService;
class GetConnectionStateService;
class GetStatusService;
class InternetConnectionService;

// The home screen's state holder: follows the UPS connection and the status
// stream from construction until close, and grades each reading with the
// charge estimate and the reachability answer known at that moment.
class UpsStatusMonitoringBloc : public Bloc<UpsStatusMonitoringEvent, UpsStatusMonitoringState>
{
    Q_OBJECT

public:
    UpsStatusMonitoringBloc(std::shared_ptr<GetConnectionStateService> connectionStateService,
                            std::shared_ptr<GetStatusService> statusService,
                            std::shared_ptr<BatteryChargeService> batteryChargeService,
                            std::shared_ptr<InternetConnectionService> internetConnectionService);
    ~UpsStatusMonitoringBloc() override;

    // Ends both subscriptions, then the holder.
    void close() override;

private:
    void _handleConnectedEvent(const ConnectedEvent &event);
    void _handleDisconnectedEvent(const DisconnectedEvent &event);
    void _handleUpdateStatusEvent(const UpdateStatusEvent &event);

    std::shared_ptr<GetConnectionStateService> m_connectionStateService;
    std::shared_ptr<GetStatusService> m_statusService;
    std::shared_ptr<BatteryChargeService> m_batteryChargeService;
    std::shared_ptr<InternetConnectionService> m_internetConnectionService;
    std::unique_ptr<UpsReadingSubscription> m_readings;
};
