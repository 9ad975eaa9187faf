/*
 * Declares the list's events, the services they use and the hooks PagedListBloc calls for data and
 * states. The services are shared, so a running request can hold its own reference beyond this
 * object's life.
 */
#pragma once

#include "app/utils/list_screen/paged_list_bloc.h"
#include "status_history/src/interactor/events/status_history_event.h"
#include "status_history/src/interactor/states/status_history_state.h"

#include <QMetaObject>

#include <memory>

// Forward declarations are enough for the shared pointers below; the source file includes the full
// types, which it needs to call them.
class BatteryChargeService;
class ExportStatusHistoryService;
class LoadStatusHistoryService;
class ScheduleStatusSavingService;

// The status history's state holder: pages, filters and exports of
// status_history, and every reading the recording stores while page 1 is
// shown without filters, on top.
class StatusHistoryBloc
    : public PagedListBloc<StatusHistoryEvent, StatusHistoryState, StatusModel, StatusHistoryFilters>
{
public:
    // The saving and charge services may be null, which turns off live rows and the charge
    // estimate. The load and export services are called without a test, so they must be set before
    // their events arrive.
    StatusHistoryBloc(std::shared_ptr<LoadStatusHistoryService> load,
                      std::shared_ptr<ExportStatusHistoryService> exporter,
                      std::shared_ptr<ScheduleStatusSavingService> saving,
                      std::shared_ptr<BatteryChargeService> charge);
    ~StatusHistoryBloc() override;

    void close() override;

protected:
    QCoro::Task<Page> fetch(const DataTableControl &control, const TablePageRequest &request) override;
    StatePtr loadingState() const override;
    StatePtr successState(const Page &page, const Filters &filters) const override;
    StatePtr errorState() const override;

private:
    QCoro::Task<> _loadStatusHistoryEvent(const LoadStatusHistoryEvent &event);
    QCoro::Task<> _exportStatusHistoryEvent(const ExportStatusHistoryEvent &event);
    void _handleUpdateStatusListEvent(const UpdateStatusListEvent &event);

    std::shared_ptr<LoadStatusHistoryService> m_load;
    std::shared_ptr<ExportStatusHistoryService> m_export;
    std::shared_ptr<ScheduleStatusSavingService> m_saving;
    std::shared_ptr<BatteryChargeService> m_charge;
    // Kept so that both close() and the destructor can end the signal; it stays empty when there
    // is no saving service.
    QMetaObject::Connection _subscription;
};
