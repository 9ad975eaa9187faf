/*
 * Turns the UPS connection and its readings into the three states the block diagram draws. The
 * subscription's callbacks only queue events; the handlers below are what emit states. A reading
 * is graded before it is queued, while the charge estimate is fetched when the event is handled.
 */
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/utils/severity_utils.h"

using namespace BlockMonitoring;

BlockMonitoringBloc::BlockMonitoringBloc(std::shared_ptr<GetConnectionStateService> connectionStateService,
                                         std::shared_ptr<GetStatusService> statusService,
                                         std::shared_ptr<BatteryChargeService> batteryChargeService)
    : Bloc(std::make_shared<LoadingState>()), m_connectionStateService(std::move(connectionStateService)),
      m_statusService(std::move(statusService)), m_batteryChargeService(std::move(batteryChargeService))
{
    // Registered before the subscription is made, so an event added as soon as it starts already
    // has its handler.
    on<DisconnectedEvent>(&BlockMonitoringBloc::_handleDisconnectedEvent);
    on<ConnectedEvent>(&BlockMonitoringBloc::_handleConnectedEvent);
    on<UpdateStatusEvent>(&BlockMonitoringBloc::_handleUpdateStatusEvent);

    // Declared as the last member, so it is destroyed before the shared pointers to the services
    // it works on.
    m_readings = std::make_unique<UpsReadingSubscription>(
        *m_connectionStateService, *m_statusService, this,
        UpsReadingSubscription::Handlers{
            .connected = [this] { add<ConnectedEvent>(); },
            .disconnected = [this] { add<DisconnectedEvent>(); },
            .reading =
                [this](const std::optional<StatusModel> &status) {
                    if (status)
                        add<UpdateStatusEvent>(BlockMonitoringModel::fromStatusModel(*status));
                    else
                        add<UpdateStatusEvent>();
                },
        });
}

BlockMonitoringBloc::~BlockMonitoringBloc() = default;

void BlockMonitoringBloc::close()
{
    // Goes first, so that no callback adds an event to a holder that has closed.
    m_readings->end();
    Bloc::close();
}

void BlockMonitoringBloc::_handleConnectedEvent(const ConnectedEvent &)
{
    emitState<LoadingState>();
}

void BlockMonitoringBloc::_handleDisconnectedEvent(const DisconnectedEvent &)
{
    emitState<DisconnectedState>();
}

void BlockMonitoringBloc::_handleUpdateStatusEvent(const UpdateStatusEvent &event)
{
    // A reading that was under way when the port went can arrive after the
    // disconnection: the screen stays on the no-connection view.
    if (!m_connectionStateService->isConnected()) {
        emitState<DisconnectedState>();
        return;
    }
    // The estimate as it stands now; nothing here waits for one.
    const std::optional<double> charge = m_batteryChargeService->value();
    // Tests presence, not value: an estimate of 0 still counts as one and leads to the connected
    // state.
    if (!charge || !event.model) {
        emitState<LoadingState>();
        return;
    }
    const BlockMonitoringModel &model = *event.model;
    // Replaces only the battery slot, graded again from the estimate; the other slots stay as the
    // reading gave them.
    emitState<ConnectedState>(model.copyWith(SeverityUtils::battery(!model.onBattery(), *charge)));
}
