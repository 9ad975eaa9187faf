/*
 * Turns connection changes and status readings into the state the home screen shows. The
 * subscription's callbacks do no work themselves: they add events, and the handlers registered in
 * the constructor answer each with a new state. A reading becomes a ConnectedState only when the
 * port is open and the charge estimate and reachability are known too.
 */
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/internet_connection/internet_connection_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/utils/severity_utils.h"

UpsStatusMonitoringBloc::UpsStatusMonitoringBloc(std::shared_ptr<GetConnectionStateService> connectionStateService,
                                                 std::shared_ptr<GetStatusService> statusService,
                                                 std::shared_ptr<BatteryChargeService> batteryChargeService,
                                                 std::shared_ptr<InternetConnectionService> internetConnectionService)
    : Bloc(std::make_shared<LoadingState>()), m_connectionStateService(std::move(connectionStateService)),
      m_statusService(std::move(statusService)), m_batteryChargeService(std::move(batteryChargeService)),
      m_internetConnectionService(std::move(internetConnectionService))
{
    // The handlers are registered before the subscription is created, so an event raised as soon
    // as it starts already finds its handler.
    on<DisconnectedEvent>(&UpsStatusMonitoringBloc::_handleDisconnectedEvent);
    on<UpdateStatusEvent>(&UpsStatusMonitoringBloc::_handleUpdateStatusEvent);
    on<ConnectedEvent>(&UpsStatusMonitoringBloc::_handleConnectedEvent);

    m_readings = std::make_unique<UpsReadingSubscription>(
        *m_connectionStateService, *m_statusService, this,
        UpsReadingSubscription::Handlers{
            .connected = [this] { add<ConnectedEvent>(); },
            .disconnected = [this] { add<DisconnectedEvent>(); },
            .reading = [this](const std::optional<StatusModel> &status) { add<UpdateStatusEvent>(status); },
        });
}

UpsStatusMonitoringBloc::~UpsStatusMonitoringBloc() = default;

void UpsStatusMonitoringBloc::close()
{
    // The subscription's callbacks add events to this object, so they must stop before the base
    // closes.
    m_readings->end();
    Bloc::close();
}

// An open port has no values to show yet; the cards wait for the first complete reading.
void UpsStatusMonitoringBloc::_handleConnectedEvent(const ConnectedEvent &)
{
    emitState<LoadingState>();
}

void UpsStatusMonitoringBloc::_handleDisconnectedEvent(const DisconnectedEvent &)
{
    emitState<DisconnectedState>();
}

void UpsStatusMonitoringBloc::_handleUpdateStatusEvent(const UpdateStatusEvent &event)
{
    // A reading that was under way when the port went can arrive after the
    // disconnection: the screen stays on the no-connection view.
    if (!m_connectionStateService->isConnected()) {
        emitState<DisconnectedState>();
        return;
    }
    const std::optional<double> charge = m_batteryChargeService->value();
    const std::optional<bool> reachable = m_internetConnectionService->isConnected();
    // Tests for missing answers, not for their values: a charge of 0 or a reachability of false is
    // an answer and goes on to be graded. If one is missing, the screen returns to loading even
    // when cards were showing.
    if (!charge || !event.status || !reachable) {
        emitState<LoadingState>();
        return;
    }
    const StatusModel &status = *event.status;
    const bool onPowerGrid = status.powerSource() != PowerSource::battery;
    // The estimate replaces the reading's own charge: with 100 in the reading and an estimate of
    // 80, the battery card is graded from 80.
    const auto model = UpsStatusMonitoringModel::fromBlocCall(*reachable, status)
                           .copyWith(SeverityUtils::battery(onPowerGrid, *charge));
    emitState<ConnectedState>(model);
}
